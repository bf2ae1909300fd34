/*
 * Edits one raw material through a set of text boxes, with the code box deciding which stored row
 * is meant. SAVE and UPDATE pass through CHECK_FIELDS, which fills empty figures, and then
 * typed(), which turns the boxes into a RawMaterial; the stock functions do the writing and answer
 * with a status that is turned into a message here. Each handler that needs the database calls
 * reconnect() first, so it works on a fresh connection, and the last one stays open until the form
 * unloads. After a successful write the boxes are cleared and BILLGEON proposes the next code.
 */
#include "stock/FRMRMA.h"

#include "common/Amounts.h"
#include "common/NumberBox.h"
#include "common/Vb.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta {

using namespace stock;

namespace {

const QString kNoCode = QStringLiteral("Product code shound not be empty");
const QString kNoName = QStringLiteral("Product Name is NOT mentioned");
const QString kNameExists = QStringLiteral("RAW MATERIAL NAME ALREADY EXSIST");
const QString kCodeExists = QStringLiteral("THIS CODE IS ALREADY SAVED: USE UPDATE TO CHANGE IT");
const QString kNoSuchCode = QStringLiteral("NO RAW MATERIAL HAS THIS CODE");

QLineEdit* row(QWidget* parent, const char* name, const QString& caption, int top)
{
    auto* l = new QLabel(caption, parent);
    setTwipsGeometry(l, 240, top, 2300, 330);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(e, 2640, top, 3300, 330);
    return e;
}

// Places buttons side by side, 1150 twips from one left edge to the next. Slot 4 starts at 60 + 4
// * 1150 = 4660 and ends at 5760, inside the frame's width of 5900.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int slot)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(b, 60 + slot * 1150, 200, 1100, 400);
    return b;
}

// Assigns the box's KeyPress handler, so a box gets either this or onFigureEnter: a second
// assignment would replace the first.
void onEnter(QLineEdit* box, QWidget* next)
{
    VbEvents::on(box).KeyPress = [next](int& k) {
        if (k == vbKey::Return) {
            k = 0;
            next->setFocus();
        }
    };
}

// A figure box: Enter reads it whole, as the save does. Written with digit groups it is
// written plain ("1,250" is 1250, as stored); a text that is no number is told now and stays,
// selected, to be mended.
void onFigureEnter(QLineEdit* box, const char* what, QWidget* next)
{
    VbEvents::on(box).KeyPress = [box, what, next](int& k) {
        if (k != vbKey::Return)
            return;
        k = 0;
        // Only NotAnAmount holds the user here; text of any other kind is rewritten below and the
        // focus moves on.
        if (readTypedAmount(box->text()).kind == TypedAmount::Kind::NotAnAmount) {
            MsgBox(QStringLiteral("ERROR %1 IS NOT A NUMBER").arg(QLatin1String(what)));
            box->setFocus();
            box->selectAll();
            return;
        }
        box->setText(plainAmountText(box->text()));
        next->setFocus();
    };
}

}  // namespace

FRMRMA::FRMRMA() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("RAW MATERIAL MASTER"));
    TXTCODE = row(this, "TXTCODE", QStringLiteral("RAW MATERIAL CODE "), 240);
    txtname = row(this, "txtname", QStringLiteral("RAW MATERIAL NAME"), 720);
    txtpr = row(this, "txtpr", QStringLiteral("PRICE"), 1200);
    txttx = row(this, "txttx", QStringLiteral("TAX"), 1680);
    TXTUN = row(this, "TXTUN", QStringLiteral("UNIT"), 2160);
    TXTOD = row(this, "TXTOD", QStringLiteral("MINIUM STOCK"), 2640);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    setTwipsGeometry(List1, 6000, 2160, 900, 1200);
    List1->hide();

    Frame1 = new QGroupBox(this);
    setTwipsGeometry(Frame1, 120, 3240, 5900, 720);
    Command1 = button(Frame1, "Command1", QStringLiteral("SAVE"), 0);
    Command2 = button(Frame1, "Command2", QStringLiteral("UPDATE"), 1);
    Command5 = button(Frame1, "Command5", QStringLiteral("FIND"), 2);
    Command3 = button(Frame1, "Command3", QStringLiteral("DELETE"), 3);
    Command4 = button(Frame1, "Command4", QStringLiteral("EXIT"), 4);

    // Tab and Enter take different paths. Tab goes from the unit to the buttons and reaches the
    // minimum stock last, while Enter goes from the unit to the minimum stock and then to SAVE.
    setTabOrder(TXTCODE, txtname);
    setTabOrder(txtname, txtpr);
    setTabOrder(txtpr, txttx);
    setTabOrder(txttx, TXTUN);
    setTabOrder(TXTUN, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command5);
    setTabOrder(Command5, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, TXTOD);

    onEnter(TXTCODE, txtname);
    onEnter(txtname, txtpr);
    onFigureEnter(txtpr, "PRICE", txttx);
    onFigureEnter(txttx, "TAX", TXTUN);
    onEnter(TXTUN, TXTOD);
    onFigureEnter(TXTOD, "MINIUM STOCK", Command1);
    // Leaving the code box by Enter, Tab or mouse runs the look-up, so the other boxes show the
    // stored row before they are edited.
    VbEvents::on(TXTCODE).LostFocus = [this] { TXTCODE_LostFocus(); };
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    VbEvents::on(Command4).Click = [this] { Command4_Click(); };
    VbEvents::on(Command5).Click = [this] { Command5_Click(); };
    setFormGeometry(1, 1, 7000, 6000);
}

// ---- procedures -------------------------------------------------------------------------------

void FRMRMA::CLEAR_FIELDS()
{
    // The unit and the minimum stock are left as they are, so they carry over to the next entry;
    // the tax starts again at 0.
    TXTCODE->clear();
    txtname->clear();
    txtpr->clear();
    txttx->setText(QStringLiteral("0"));
}

// For a code with no stored row: the name goes, while price, tax, unit and minimum stay in their
// boxes.
void FRMRMA::CLEAR_FIELDS1() { txtname->clear(); }

void FRMRMA::connect() { db_.connect(); }

void FRMRMA::reconnect()
{
    // On the first call there is nothing to close. Later calls drop the earlier connection before
    // opening the next.
    if (connOpen_)
        db_.close();
    connect();
    connOpen_ = true;
}

void FRMRMA::BILLGEON()
{
    reconnect();
    const auto code = nextRawMaterialCode(db_.database());
    // No proposal when the master cannot be read or no code is left: the user types one.
    TXTCODE->setText(code ? QString::number(*code) : QString());
}

void FRMRMA::FILLFIELDS(const FoundRow& picked)
{
    // The boxes are filled from the picked row without another read of the database, and the code
    // comes along, so a following UPDATE or DELETE acts on that row.
    TXTCODE->setText(picked.code);
    txtname->setText(picked.name);
    txtpr->setText(singleText(picked.price));
    txttx->setText(singleText(picked.tax));
    TXTUN->setText(picked.unit);
    TXTOD->setText(singleText(picked.minimum));
}

bool FRMRMA::CHECK_FIELDS()
{
    if (TXTCODE->text().isEmpty()) {
        MsgBox(kNoCode);
        TXTCODE->setFocus();
        return false;
    }
    if (txtname->text().isEmpty()) {
        MsgBox(kNoName, Prompter::Icon::Information);
        txtname->setFocus();
        return false;
    }
    // An empty figure counts as 0. The 0 is written into the box, so typed(), which runs after
    // this and refuses what is no number, finds one there.
    for (QLineEdit* e : {txtpr, txttx, TXTOD})
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    return true;
}

std::optional<RawMaterial> FRMRMA::typed()
{
    const struct {
        QLineEdit* box;
        const char* what;
    } figures[] = {{txtpr, "PRICE"}, {txttx, "TAX"}, {TXTOD, "MINIUM STOCK"}};
    // Each figure as it reads, digit groups and all, as its Enter takes it.
    for (const auto& f : figures)
        if (toNumber(plainAmountText(f.box->text())))
            f.box->setText(plainAmountText(f.box->text()));
    // The check is a second pass, so readable figures are already rewritten when one is refused.
    // With price "1,250" and tax "abc", the price box shows 1250 and the message names TAX.
    for (const auto& f : figures) {
        if (!toNumber(f.box->text())) {
            MsgBox(QStringLiteral("ERROR %1 IS NOT A NUMBER").arg(QLatin1String(f.what)));
            f.box->setFocus();
            return std::nullopt;
        }
    }
    RawMaterial m;
    m.code = TXTCODE->text();
    m.name = txtname->text();
    m.unit = TXTUN->text();
    // These three can be dereferenced without a test because the loop above has returned if one of
    // them did not read as a number.
    m.price = *toNumber(txtpr->text());
    m.tax = *toNumber(txttx->text());
    m.minimum = *toNumber(TXTOD->text());
    return m;
}

// ---- events -----------------------------------------------------------------------------------

void FRMRMA::Form_Load()
{
    CLEAR_FIELDS();
    reconnect();
    List1->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT UN_NAME FROM UNM ORDER BY UN_NAME"));
    while (q.next())
        List1->addItem(q.value(0).toString());
    // BILLGEON reconnects, which closes the connection the unit names came from, so it runs after
    // they have been read.
    BILLGEON();
    List1->hide();
    TXTCODE->setFocus();
}

void FRMRMA::Form_Activate() { setFormGeometry(1, 1, 7000, 6000); }

void FRMRMA::Form_Unload()
{
    // The flag is lowered with the close, so a second unload does not close again and a later
    // reconnect() starts afresh.
    if (connOpen_) {
        db_.close();
        connOpen_ = false;
    }
}

// Leaving the code box shows the raw material of that code, or empties the name.
void FRMRMA::TXTCODE_LostFocus()
{
    reconnect();
    QString error;
    const auto m = findRawMaterial(db_.database(), TXTCODE->text(), &error);
    if (!m) {
        // No row and no error text means that the code is simply unused, which is the normal case
        // for a new raw material, so nothing is told.
        if (!error.isEmpty())
            MsgBox(QStringLiteral("ERROR") + error);
        CLEAR_FIELDS1();
        return;
    }
    txtname->setText(m->name);
    TXTUN->setText(m->unit);
    txtpr->setText(singleText(m->price));
    txttx->setText(singleText(m->tax));
    // The minimum is optional in a stored row. Without one the box is empty, and CHECK_FIELDS
    // turns that into 0 at the next save.
    TXTOD->setText(m->minimum ? singleText(*m->minimum) : QString());
}

// SAVE: a new raw material under a code not yet used and a name no other has.
void FRMRMA::Command1_Click()
{
    if (!CHECK_FIELDS())
        return;
    const auto m = typed();
    if (!m)
        return;
    reconnect();
    const StoreResult r = saveRawMaterial(db_.database(), *m);
    switch (r.status) {
    case StoreResult::Status::Done:
        // Clearing empties the code box too, so the next code is proposed after it. On every other
        // outcome the boxes keep what was typed, to be corrected.
        CLEAR_FIELDS();
        BILLGEON();
        break;
    case StoreResult::Status::NameTaken: MsgBox(kNameExists); break;
    case StoreResult::Status::CodeTaken: MsgBox(kCodeExists); break;
    default: MsgBox(QStringLiteral("ERROR") + r.error); break;
    }
    TXTCODE->setFocus();
}

// UPDATE: the raw material of the code shown takes the boxes' values. A rename asks first
// when purchase, formulation or issue lines name the raw material by its old name: they
// keep that name.
void FRMRMA::Command2_Click()
{
    if (!CHECK_FIELDS())
        return;
    const auto m = typed();
    if (!m)
        return;
    reconnect();
    // The stored row is read before the write because the old name is needed to count the lines
    // that use it. When there is no such row the update still runs and its status tells the user.
    const auto stored = findRawMaterial(db_.database(), m->code);
    // The row's own code goes along with the name, so that a raw material keeping its name is not
    // taken for a clash with itself.
    if (rawMaterialNameTaken(db_.database(), m->name, m->code)) {
        MsgBox(kNameExists);
        return;
    }
    if (stored && stored->name != m->name) {
        const int refs = rawMaterialReferences(db_.database(), stored->name);
        // The question comes only for a changed name that other lines use. Changing just the
        // price, or renaming a material with 0 such lines, goes straight to the update.
        if (refs > 0
            && !AskYesNo(QStringLiteral("%1 PURCHASE, FORMULATION OR ISSUE LINES NAME \"%2\" AND KEEP THAT NAME.\n"
                                        "RENAME IT ALL THE SAME?")
                             .arg(refs)
                             .arg(stored->name)))
            return;
    }
    const StoreResult r = updateRawMaterial(db_.database(), *m);
    switch (r.status) {
    case StoreResult::Status::Done:
        MsgBox(QStringLiteral("DATA UPDATED"));
        CLEAR_FIELDS();
        TXTCODE->setFocus();
        BILLGEON();
        break;
    // Handled again although the name was tested above: another desk can take the name between
    // that test and the write.
    case StoreResult::Status::NameTaken: MsgBox(kNameExists); break;
    case StoreResult::Status::NoSuchCode: MsgBox(kNoSuchCode); break;
    default: MsgBox(QStringLiteral("ERROR") + r.error); break;
    }
}

// DELETE: asks first, naming the raw material and the lines that still name it.
void FRMRMA::Command3_Click()
{
    // The same check as for SAVE, so DELETE also wants a name in its box, although the row is
    // chosen by code alone.
    if (!CHECK_FIELDS())
        return;
    reconnect();
    const auto stored = findRawMaterial(db_.database(), TXTCODE->text());
    if (!stored) {
        MsgBox(kNoSuchCode);
        return;
    }
    // The question quotes the stored code and name, not the boxes, which may have been edited.
    // Both go in with one arg call, so a "%2" inside the code is not itself filled in.
    QString question = QStringLiteral("DELETE RAW MATERIAL %1 \"%2\"?").arg(stored->code, stored->name);
    const int refs = rawMaterialReferences(db_.database(), stored->name);
    if (refs > 0)
        question += QStringLiteral("\n%1 PURCHASE, FORMULATION OR ISSUE LINES STILL NAME IT.").arg(refs);
    if (!AskYesNoDefaultNo(question))
        return;
    const StoreResult r = deleteRawMaterial(db_.database(), stored->code);
    if (r.status == StoreResult::Status::Done)
        MsgBox(QStringLiteral("DATA DELETED"));
    else if (r.status == StoreResult::Status::NoSuchCode)
        MsgBox(kNoSuchCode);
    else {
        // Other failures keep the boxes for another try. A code that no longer exists goes on to
        // the clearing below, since there is no row left to show.
        MsgBox(QStringLiteral("ERROR") + r.error);
        return;
    }
    CLEAR_FIELDS();
    BILLGEON();
    TXTCODE->setFocus();
}

void FRMRMA::Command4_Click() { Unload(); }

// FIND: the look-up popup lists the raw materials by name; a pick comes back to FILLFIELDS.
void FRMRMA::Command5_Click()
{
    // The popup calls back with the picked row, which FILLFIELDS puts into the boxes. Without a
    // popup there is nothing to show or place.
    VbForm* popup = FRMFIND::loadFor(this, FindKey, [this](const FoundRow& r) { FILLFIELDS(r); });
    if (!popup)
        return;
    Forms().show(FRMFIND::Name);
    const QRect here = outerWindow()->geometry();
    // The popup is placed relative to this window, in twips: with the window's left edge at 1000,
    // the popup's is at 5000.
    popup->setFormGeometry(toTwips(here.x()) + 4000, toTwips(here.y()) + 900, 7000, 5000);
}

}  // namespace kesta
