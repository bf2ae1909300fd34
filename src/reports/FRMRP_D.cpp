/*
 * Shows a pick list of the tests whose report type is Descriptive and opens the form that fits the
 * chosen entry. Form_Load fills the list from TNMK and resets the typing state, which the key
 * handlers then rely on. Typing in the box is matched against the list entries, and a character
 * that fits none is taken back. Enter or an access key pressed in the list goes through actOnName,
 * which opens a form by fixed name or by the test's template type. The current name is shared with
 * the other forms through G().CUR_TEST_NAME, rewritten on typing and on choosing.
 */
#include "reports/FRMRP_D.h"

#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Users.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlQuery>

namespace kesta {

namespace {
// The utility menu and the template restore are for administrators, whichever key leads there.
bool mayOpenUtilities()
{
    const QString& type = G().CUR_USER_TYPE;
    if (type == users::ADM || type == users::SADM || type == users::SUADM)
        return true;
    // The refusal is announced here, so callers just stop without a message of their own.
    MsgBox(QStringLiteral("You  are not Authorised"));
    return false;
}
}  // namespace

FRMRP_D::FRMRP_D() : VbForm(Name, Kind::MdiChild)
{
    Label1 = new QLabel(QStringLiteral("TEST NAME"), this);
    setTwipsGeometry(Label1, 240, 240, 3495, 300);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    setTwipsGeometry(Text1, 240, 720, 3495, 492);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    setTwipsGeometry(List1, 240, 1320, 3495, 7560);

    Frame1 = new QGroupBox(QStringLiteral("Report Type"), this);
    setTwipsGeometry(Frame1, 3960, 720, 2800, 1000);
    Option1 = new QRadioButton(QStringLiteral("On Printed Paper"), Frame1);
    setTwipsGeometry(Option1, 120, 300, 2500, 300);
    Option2 = new QRadioButton(QStringLiteral("On Plain Paper"), Frame1);
    setTwipsGeometry(Option2, 120, 620, 2500, 300);

    Frame2 = new QGroupBox(QStringLiteral("Signature"), this);
    setTwipsGeometry(Frame2, 3960, 1900, 2800, 2300);
    const char* captions[] = {" ( Technologist )", " ( Pathologist )", " ( Lab Incharge )",
                              " ( Authorised Signatory )", " None", "( Consultant Pathologist )"};
    // Paired with captions by position, so both arrays must keep the same order and length. The
    // last box starts at 300 + 5 * 320 = 1900 and ends at 2200, just inside the frame's height of
    // 2300.
    QCheckBox** boxes[] = {&Check1, &Check2, &Check3, &Check4, &Check5, &Check6};
    for (int i = 0; i < 6; ++i) {
        *boxes[i] = new QCheckBox(QString::fromLatin1(captions[i]), Frame2);
        setTwipsGeometry(*boxes[i], 120, 300 + i * 320, 2600, 300);
    }
    setTabOrder(Text1, List1);
    setTabOrder(List1, Option1);
    setTabOrder(Option1, Option2);

    // One of the first four signatures at a time; None and the consultant stand apart.
    const QList<QCheckBox*> exclusive{Check1, Check2, Check3, Check4};
    for (QCheckBox* c : exclusive)
        connect(c, &QCheckBox::toggled, this, [c, exclusive](bool on) {
            // Clearing the other boxes fires their toggled signal too. Without this return,
            // ticking Check2 while Check1 is on would clear Check1, whose handler would then clear
            // Check2 again.
            if (!on)
                return;
            for (QCheckBox* other : exclusive)
                if (other != c)
                    other->setChecked(false);
        });
    connect(Option2, &QRadioButton::clicked, this, [this] { List1->setFocus(); });

    VbEvents::on(Text1).KeyPress = [this](int& k) { Text1_KeyPress(k); };
    VbEvents::on(Text1).KeyDown = [this](int& k, int s) { Text1_KeyDown(k, s); };
    VbEvents::on(List1).KeyPress = [this](int& k) { List1_KeyPress(k); };
    Text1->setFocus();
}

// Cuts off the key and the dash, so it relies on keys of exactly one character: " -EXIT" gives
// "EXIT". A row outside the list gives an empty string.
QString FRMRP_D::entryName(int i) const
{
    const QListWidgetItem* item = List1->item(i);
    return item ? item->text().mid(2) : QString();
}

void FRMRP_D::Form_Load()
{
    setWindowTitle(QString());
    List1->clear();
    db_.reconnect();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT AKEY, TEST_NAME FROM TNMK WHERE RPT_TYPE = ? ORDER BY T_CODE"),
                           {QStringLiteral("Descriptive")});
    // A query that failed is not active, so the list then holds the EXIT entry alone.
    while (q.isActive() && q.next()) {
        // A test without an access key cannot make an entry.
        if (q.value(0).isNull() || q.value(1).isNull())
            continue;
        List1->addItem(q.value(0).toString() + QLatin1Char('-') + q.value(1).toString());
    }
    db_.release();
    List1->addItem(QStringLiteral(" -EXIT"));
    List1->setCurrentRow(0);
    // These three belong together: the row and text of the last accepted match, and the text being
    // typed. A row number kept from an earlier fill could point at a different test.
    lastMatch_ = 0;
    typed_.clear();
    searchText_.clear();
    Text1->clear();
}

void FRMRP_D::Form_Activate()
{
    setFormGeometry(100, 1, 7000, 10000);
    // Only the heights are set, with the same 720 and 1320 as in the constructor, so a change must
    // be made in both places.
    Text1->move(Text1->x(), tw(720));
    List1->move(List1->x(), tw(1320));
}

void FRMRP_D::showTyped()
{
    // The box always shows the typed name, the caret after it; the shared test name follows.
    G().CUR_TEST_NAME = typed_;
    Text1->setText(typed_);
    Text1->setCursorPosition(int(RTrim(typed_).size()));
}

void FRMRP_D::Text1_KeyPress(int& keyAscii)
{
    const int typed = keyAscii;
    // Zeroing the key keeps the box from inserting it; its text changes only through showTyped.
    keyAscii = 0;
    List1->setVisible(true);
    // A reference, so each change to name below changes typed_ itself.
    QString& name = typed_;
    if (typed == 13) {
        List1->setCurrentRow(0);
        return;
    }
    if (typed == 8) {
        const qsizetype n = Trim(name).size();
        name = n > 0 ? Trim(name).left(n - 1) : QString();
        searchText_ = name;
        showTyped();
        return;
    }
    if (typed < 32)
        return;
    name += QChar(typed);
    // The comparison covers the whole entry, key and dash included: "c-cb" finds "C-CBC", but "cb"
    // does not. Case is ignored and the first match in list order wins.
    const QString wanted = RTrim(name).toLower();
    const qsizetype n = wanted.size();
    for (int i = 1; i < List1->count(); ++i) {
        if (List1->item(i)->text().left(n).toLower() == wanted) {
            List1->setCurrentRow(i);
            // Trailing blanks are left out: after "C-CBC " the kept text is "C-CBC", so a refused
            // next character takes the blank away with it.
            searchText_ = name.left(n);
            lastMatch_ = i;
            showTyped();
            return;
        }
    }
    // No entry begins so: the character is refused.
    List1->setCurrentRow(lastMatch_);
    name = searchText_;
    showTyped();
}

void FRMRP_D::Text1_KeyDown(int& keyCode, int)
{
    switch (keyCode) {
    case vbKey::Down:
        keyCode = 0;
        // Enter in the box moves the list to row 0, so the last matched row is set again before
        // the list takes the focus.
        List1->setCurrentRow(lastMatch_);
        List1->setFocus();
        break;
    case vbKey::F3:
        keyCode = 0;
        // Checked before Unload, so a refused user keeps this form open.
        if (!mayOpenUtilities())
            break;
        Unload();
        Forms().show(QStringLiteral("FRMTEJ"));
        break;
    case vbKey::F6:
        keyCode = 0;
        if (!mayOpenUtilities())
            break;
        Unload();
        Forms().show(QStringLiteral("FRMUT"));
        break;
    case vbKey::F7:
        Unload();
        Forms().show(QStringLiteral("FRMDR"));
        break;
    case vbKey::Escape:
        keyCode = 0;
        if (AskYesNo(QStringLiteral("EXIT"))) {
            Unload();
            Forms().unload(QStringLiteral("FRMMAIN"));
        }
        break;
    default:
        break;
    }
}

// Takes the type from the first template line by T_CODE. No value means no line was found or the
// query failed; a line with a blank type still returns an empty string. It uses its own FormDb
// instead of db_, because the access key path gets here after the form was unloaded.
std::optional<QString> FRMRP_D::templateReportType(const QString& testName)
{
    FormDb db(DbRole::Data);
    db.reconnect();
    QSqlQuery q = db.exec(QStringLiteral("SELECT RPT_TYPE FROM TSDT WHERE TEST_NAME = ? ORDER BY T_CODE"), {testName});
    std::optional<QString> type;
    if (q.isActive() && q.next())
        type = Trim(q.value(0).toString());
    db.release();
    return type;
}

// A null self means the choice came by access key and the form is already unloaded, so self must
// be tested before use. The fixed names are compared with exact case before any template is looked
// up.
void FRMRP_D::actOnName(FRMRP_D* self, const QString& chosen)
{
    const bool byAccessKey = self == nullptr;
    const QString name = Trim(chosen);
    auto open = [](const char* form) { Forms().show(QString::fromLatin1(form)); };
    if (name == QLatin1String("BILL")) {
        if (self)
            self->Unload();
        open("FRMBILL");
    } else if (name == QLatin1String("UTILITY")) {
        if (mayOpenUtilities())
            open("FRMUT");
    } else if (name == QLatin1String("EXIT")) {
        if (self)
            self->Unload();
    } else if (name == QLatin1String("HISTOPATH")) {
        open("FRMHIST");
    } else if (name == QLatin1String("GENERAL")) {
        open("FRMGN");
    } else {
        const auto type = templateReportType(name);
        if (!byAccessKey) {
            // On Enter any template type will do; a test without template lines opens nothing and
            // the list stays up.
            if (type)
                open("FRMGN");
            return;
        }
        // Chosen by its key: a test without template lines is named, and one whose template
        // is not descriptive goes back to the main screen.
        if (!type)
            MsgBox(name);
        else if (type->compare(QLatin1String("Descriptive"), Qt::CaseInsensitive) == 0)
            open("FRMGN");
        else
            open("FRMI");
    }
}

void FRMRP_D::List1_KeyPress(int& keyAscii)
{
    const int typed = keyAscii;
    if (typed == 13) {
        keyAscii = 0;
        G().CUR_TEST_NAME = entryName(List1->currentRow());
        actOnName(this, G().CUR_TEST_NAME);
        return;
    }
    keyAscii = 0;
    G().CUR_TEST_NAME = QString(QChar(typed));
    const QString key = RTrim(QString(QChar(typed))).toLower();
    // A space trims to an empty key, which would equal no entry's first character, so the search
    // is skipped and the form closes below.
    for (int i = 1; i < List1->count() && !key.isEmpty(); ++i) {
        if (List1->item(i)->text().left(1).toLower() == key) {
            List1->setCurrentRow(i);
            G().CUR_TEST_NAME = entryName(i);
            // A local copy, so the choice does not depend on what unloading does to the shared
            // name.
            const QString name = G().CUR_TEST_NAME;
            Unload();
            actOnName(nullptr, name);
            return;
        }
    }
    List1->setCurrentRow(0);
    G().CUR_TEST_NAME = entryName(0);
    Unload();
}

}  // namespace kesta
