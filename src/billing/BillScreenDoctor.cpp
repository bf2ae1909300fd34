// The referring doctor and the sales person: the doctor box and the sales-person box, both
// picked from the doctor list, and the add-doctor dialog's hand-over.
#include "billing/BillScreen.h"

#include "common/HandOver.h"
#include "common/NumberBox.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "data/TableSync.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/CellEditor.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <utility>

namespace kesta {

namespace {

const QString kSale = QStringLiteral("SALE");

struct DoctorRow {
    QString name;
    QVariant title;       // SN, may be missing
    QVariant commission;  // CPER, may be missing
    // The doctor as the boxes show and the bill stores one: title, blank, name; the name
    // alone without a title. A title of blanks is none: the master keeps an empty title as a
    // blank. The name is the master's without blanks around it (see findDoctor).
    QString shown() const
    {
        const QString t = title.isNull() ? QString() : Trim(title.toString());
        return t.isEmpty() ? name : t + QLatin1Char(' ') + name;
    }
};

// None when the master holds no such doctor, or cannot be read (then *error gets why).
// Blanks around the name count on neither side: a row the master kept with a blank before
// the name is the doctor its list offers and its box shows, and is found again at the save.
std::optional<DoctorRow> findDoctor(const QSqlDatabase& db, const QString& name, QString* error = nullptr)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT DR_NAME, SN, CPER FROM DNMK WHERE TRIM(DR_NAME) = ? COLLATE NOCASE "
                                              "ORDER BY rowid LIMIT 1"),
                           {Trim(name)}, error);
    if (!q.isActive() || !q.next())
        return std::nullopt;
    return DoctorRow{Trim(q.value(0).toString()), q.value(1), q.value(2)};
}

bool isSelf(const QString& entry) { return Trim(entry) == QLatin1String("SELF"); }

// Selects the box's whole text with the caret before it, so Shift+Home (the usual way to
// select a name typed) keeps it selected.
void selectWhole(QLineEdit* box) { box->setSelection(int(box->text().size()), -int(box->text().size())); }


// The list entry a box's typing reached: the one the list highlights when it holds the text
// typed, else the first that holds it; none when no entry does (every key was refused and
// the box still shows what it was given).
QString entryReached(const QListWidget* list, const QString& typed)
{
    const QString shown = highlightedEntry(list);
    if (!shown.isEmpty() && shown.contains(RTrim(typed), Qt::CaseInsensitive))
        return shown;
    const int i = findEntry(listEntries(list), typed, MatchMode::Substring);
    return i >= 0 ? list->item(i)->text() : QString();
}

// The list entry of a doctor as the boxes show one (title, blank, name; or the name alone),
// from the second entry on; -1 when the list holds none.
int entryOfShown(const QListWidget* list, const QString& shown)
{
    const QString t = Trim(shown);
    for (int i = 1; !t.isEmpty() && i < list->count(); ++i) {
        const QString e = Trim(list->item(i)->text());
        if (!e.isEmpty() && (t == e || t.endsWith(QLatin1Char(' ') + e)))
            return i;
    }
    return -1;
}

// After a refused key the list highlights what the box holds, never an entry another box
// matched last: the first entry holding the text, or none.
void highlightWhatIsTyped(QListWidget* list, const QString& typed)
{
    selectEntry(list, findEntry(listEntries(list), typed, MatchMode::Substring));
}

// The commission of a doctor row as a whole percentage (a half to the even neighbour); 0
// when it has none or it is no sensible percentage.
int16_t commissionOf(const DoctorRow& row)
{
    if (row.commission.isNull())
        return 0;
    return static_cast<int16_t>(toInt16(Val(row.commission.toString())).value_or(0));
}

// The click that gives a box the focus goes on to put the caret where it landed, after the
// box's got-focus handler has run: the handler runs again once the button is let go.
class EnteredAgainAfterClick : public QObject {
public:
    EnteredAgainAfterClick(QLineEdit* box, std::function<void()> entered) : QObject(box), entered_(std::move(entered))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            clicked_ = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::FocusOut:
            clicked_ = false;
            break;
        case QEvent::MouseButtonRelease:
            if (clicked_) {
                clicked_ = false;
                entered_();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> entered_;
    bool clicked_ = false;
};

}  // namespace

void BillScreen::enteredAgainAfterClick(QLineEdit* box, std::function<void()> entered)
{
    new EnteredAgainAfterClick(box, std::move(entered));
}

// ---- doctor box ----------------------------------------------------------------------------

void BillScreen::leadToLine(int row)
{
    gotoLine(row);
    MF2->setCellBackColor(row, billing::ColName, kFocusRed);
}

bool BillScreen::doctorShownAsTaken() const
{
    return !doctorTaken_.isEmpty() && SEL_TEXT == doctorTaken_ && TXTINV->text() == doctorTaken_;
}

void BillScreen::TXTINV_GotFocus()
{
    // A plain box keeps what it holds: nothing typed there is a search to show again.
    if (!opt_.plainDoctorBox)
        showSearchText(TXTINV, SEL_TEXT, false);
    // The doctor taken (a loaded bill's own, as a rule) is entered selected where the screen
    // says so: the first key typed starts a new choice in its place. Added to the title and
    // name shown, it would name no doctor of the list, so every key would be refused and
    // Enter keep the old one. Enter with nothing typed keeps the doctor as it stands.
    if (opt_.takenDoctorEnteredSelected && doctorShownAsTaken())
        selectWhole(TXTINV);
}

void BillScreen::plainDoctorKey(int& k)
{
    if (k == 8) {
        // The character goes as usual, and with it (where the screen says so) the doctor
        // taken: Enter opens the list.
        if (opt_.backspaceForgetsDoctor) {
            SEL_TEXT.clear();
            DLIST_FLAG = 0;
        }
        return;
    }
    if (k != 13) {
        // Where a key typed over the doctor taken starts a new choice, the doctor goes as
        // with Backspace, and the next Enter opens the list on what was typed.
        if (k >= 32 && opt_.takenDoctorEnteredSelected) {
            SEL_TEXT.clear();
            DLIST_FLAG = 0;
        }
        // Typed as in any box: typing chooses no doctor. With overtype on, a character
        // replaces the one after the caret.
        if (k > 32 && H().KEY_FLAG != 0 && !TXTINV->hasSelectedText()) {
            const int at = TXTINV->cursorPosition();
            if (at < TXTINV->text().size() && TXTINV->text().at(at) != QLatin1Char('\r'))
                TXTINV->setSelection(at, 1);
        }
        return;
    }
    k = 0;
    setBackColor(TXTINV, kWhite);
    if (Trim(SEL_TEXT).isEmpty() && DLIST_FLAG == 0) {
        // The list opens on the doctor taken last, else on its first entry; what was typed
        // stays until a doctor is taken. Where typing replaces the doctor, it opens on the
        // first doctor holding what was typed, else on the doctor the box stood on.
        SALES_PER_SEL = QStringLiteral("DOCTOR");
        int at = -1;
        if (opt_.takenDoctorEnteredSelected) {
            if (!Trim(TXTINV->text()).isEmpty())
                at = findEntry(listEntries(DLIST), TXTINV->text(), MatchMode::Substring);
            if (at < 0)
                at = entryOfShown(DLIST, doctorTaken_);
        }
        for (int i = 1; at < 0 && i < DLIST->count(); ++i)
            if (DLIST->item(i)->text() == SEL_DOCTOR)
                at = i;
        at = std::max(at, 0);
        DLIST->show();
        DLIST->raise();
        selectEntry(DLIST, at);
        DLIST->setFocus();
        return;
    }
    // A doctor was taken (or the bill's own loaded): the box shows it and the grid is next.
    // The doctor, and the commission new lines carry, stay the one taken.
    TXTINV->setText(SEL_TEXT);
    DLIST->hide();
    DLIST_FLAG = 0;
    leadToLine(1);
    placeEditor();
    MF2->setFocus();
}



void BillScreen::TXTINV_KeyDown(int& code, int)
{
    if (code == vbKey::Down) {
        code = 0;
        SALES_PER_SEL = QStringLiteral("DOCTOR");
        selectEntry(DLIST, entryForDown(DLIST));
        DLIST->show();
        DLIST->raise();
        DLIST->setFocus();
    } else if (code == vbKey::F3) {
        // The hint "F3 TO ADD" stands beside the box: F3 here adds a doctor as in the list.
        code = 0;
        int f3 = vbKey::F3;
        DLIST_KeyDown(f3, 0);
    }
}

void BillScreen::setDoctorCommission(const QString& entry)
{
    const auto row = isSelf(entry) ? std::nullopt : findDoctor(data(), entry);
    BILL_DRCP = row ? commissionOf(*row) : 0;
    db_.release();
    linesTakeDoctorsCommission();
}

void BillScreen::TXTINV_KeyPress(int& k)
{
    if (opt_.plainDoctorBox)
        return plainDoctorKey(k);
    if (k == 27) {
        // Esc takes the highlighted entry as it stands, when the typing reached it; with
        // nothing typed since, or nothing reached, the doctor taken stands.
        k = 0;
        const QString entry = SEL_TEXT == doctorTaken_ ? QString() : entryReached(DLIST, SEL_TEXT);
        if (entry.isEmpty()) {
            keepTakenDoctor();
        } else {
            SEL_TEXT = entry;
            SEL_DOCTOR = entry;
            TXTINV->setText(entry);
            setDoctorCommission(entry);
            doctorTaken_ = entry;
            DLIST_FLAG = -1;
        }
        DLIST->hide();
        leadToLine(opt_.doctorBoxLeadsToFirstLine ? 1 : firstFreeLine());
        MF2->setFocus();
        return;
    }
    if (k == 13) {
        k = 0;
        setBackColor(TXTINV, kWhite);
        if (!TXTINV->text().isEmpty() && DLIST_FLAG != 0 && SEL_TEXT == doctorTaken_) {
            leadToLine(opt_.doctorBoxLeadsToFirstLine ? 1 : firstFreeLine());
            MF2->setFocus();
            return;
        }
        if (TXTINV->text().isEmpty()) {
            DLIST->show();
            DLIST->raise();
            selectEntry(DLIST, 0);
            DLIST_FLAG = -1;
            const QString entry = currentEntry(DLIST);
            SEL_DOCTOR = entry;
            SEL_TEXT = entry;
            doctorTaken_ = entry;
            TXTINV->setText(entry);
            setDoctorCommission(entry);
            return;
        }
        // The typed text reached an entry: Enter takes it.
        const QString entry = entryReached(DLIST, SEL_TEXT);
        if (!entry.isEmpty()) {
            takeDoctorEntry(entry);
            return;
        }
        // Nothing was reached (every key typed was refused): the doctor taken stands.
        if (!doctorTaken_.isEmpty() && SEL_TEXT == doctorTaken_) {
            DLIST_FLAG = -1;
            DLIST->hide();
            leadToLine(opt_.doctorBoxLeadsToFirstLine ? 1 : firstFreeLine());
            MF2->setFocus();
            return;
        }
        const auto row = findDoctor(data(), SEL_TEXT);
        db_.release();
        if (!row)
            return;
        SEL_TEXT = row->shown();
        SEL_DOCTOR = row->name;
        doctorTaken_ = SEL_TEXT;
        BILL_DRCP = commissionOf(*row);
        doctorHandOff(!opt_.groupsFollowDoctorListOnly);
        return;
    }
    DLIST->show();
    DLIST->raise();
    // Typing here makes the list serve this box, whatever box it served before.
    SALES_PER_SEL = QStringLiteral("DOCTOR");
    // A key over the doctor standing selected replaces it; refused, it leaves it as it was.
    const bool overTaken = doctorShownAsTaken() && TXTINV->selectedText() == TXTINV->text();
    const int16_t flag = DLIST_FLAG;
    if (k != 8)
        DLIST_FLAG = 0;
    const bool taken = typeAheadKey(TXTINV, DLIST, MatchMode::Substring, SEL_TEXT, doctorMatched_, k);
    if (!taken)
        highlightWhatIsTyped(DLIST, SEL_TEXT);
    if (!taken && overTaken)
        DLIST_FLAG = flag;
    showSearchText(TXTINV, SEL_TEXT, false);
    if (!taken && overTaken)
        selectWhole(TXTINV);
}

void BillScreen::TXTINV_LostFocus()
{
    // Choosing in the list goes on with what was typed.
    if (DLIST.ifMade() && QApplication::focusWidget() == DLIST.ifMade())
        return;
    restoreUntakenDoctor();
}

void BillScreen::restoreUntakenDoctor()
{
    // A text typed but not taken never stays as the doctor: leaving the box keeps the doctor
    // taken. With none taken yet the text stays in sight, and the save names the box.
    if (SEL_TEXT == doctorTaken_ || doctorTaken_.isEmpty())
        return;
    keepTakenDoctor();
    DLIST->hide();
}

void BillScreen::keepTakenDoctor()
{
    SEL_TEXT = doctorTaken_;
    TXTINV->setText(SEL_TEXT);
    DLIST_FLAG = doctorTaken_.isEmpty() ? 0 : -1;
}

bool BillScreen::doctorStands(const QString& doctor)
{
    // No doctor named, SELF, or the doctor the stored bill was loaded with.
    if (Trim(doctor).isEmpty() || isSelf(doctor) || (!doctorOfBill_.isNull() && doctor == doctorOfBill_))
        return true;
    // A doctor of the master, as the boxes show one: title, blank and name, or the name alone.
    const QString shown = Trim(doctor);
    QStringList names{shown};
    for (int i = shown.indexOf(QLatin1Char(' ')); i > 0; i = shown.indexOf(QLatin1Char(' '), i + 1))
        names << Trim(shown.mid(i + 1));
    bool found = false;
    QString unread;
    for (const QString& name : names) {
        const auto row = name.isEmpty() ? std::nullopt : findDoctor(data(), name, &unread);
        if (row && (name == shown || Trim(row->shown()).compare(shown, Qt::CaseInsensitive) == 0)) {
            found = true;
            break;
        }
    }
    db_.release();
    if (found)
        return true;
    // A master that cannot be read (the server down, the link cut) is no answer about the
    // doctor: the save is told as failed with the reason, the screen kept as it is.
    if (!unread.isEmpty()) {
        MsgBox(saveFailedText(unread));
        return false;
    }
    MsgBox(QStringLiteral("DOCTOR NAME \"%1\" IS NOT A DOCTOR OF THE LIST: TAKE THE DOCTOR FROM THE LIST (OR SELF) "
                          "WITH ENTER")
               .arg(doctor));
    TXTINV->setFocus();
    return false;
}

// ---- doctor list ---------------------------------------------------------------------------

void BillScreen::DLIST_KeyDown(int& code, int)
{
    if (code != vbKey::F3)
        return;
    code = 0;
    db_.release();
    DLIST_FLAG = -1;
    FRMDA::openFor(this, [this](const NewDoctor& d) { takeNewDoctor(d.shown, d.name); });
}

// Leaving the list for another control than the box it serves is leaving that box.
void BillScreen::DLIST_LostFocus()
{
    QWidget* to = QApplication::focusWidget();
    if (to == TXTINV || to == TXT_SALES_PER)
        return;
    if (SALES_PER_SEL == kSale)
        restoreUntakenSalesPerson();
    else
        restoreUntakenDoctor();
}

void BillScreen::DLIST_KeyPress(int& k)
{
    if (escapes(k))
        return;
    if (k != 13)
        return;
    k = 0;
    const QString entry = currentEntry(DLIST);
    const auto row = findDoctor(data(), entry);

    if (SALES_PER_SEL == kSale) {
        // SELF, or a name the master no longer holds, as it stands.
        SALES_PER_TXT = row && !isSelf(entry) ? row->shown() : entry;
        TXT_SALES_PER->setText(SALES_PER_TXT);
        salesTaken_ = SALES_PER_TXT;
        salesTyped_ = false;
        DLIST->hide();
        salesPersonHandOff();
        return;
    }

    takeDoctorEntry(entry, true);
}

void BillScreen::takeDoctorEntry(const QString& entry, bool fromList)
{
    const auto found = findDoctor(data(), entry);
    const auto row = isSelf(entry) ? std::nullopt : found;
    db_.release();
    if (!row) {
        SEL_TEXT = entry;
        SEL_DOCTOR = entry;
        // SELF, or a name the master does not hold: no commission on this bill.
        BILL_DRCP = 0;
    } else {
        SEL_TEXT = row->shown();
        SEL_DOCTOR = row->name;
        BILL_DRCP = commissionOf(*row);
    }
    doctorTaken_ = SEL_TEXT;
    DLIST_FLAG = -1;
    // From the list, an entry the master does not hold (SELF as a rule) is only shown: no
    // doctor was taken for the test groups to follow.
    doctorHandOff(opt_.groupsFollowDoctorListOnly ? fromList : !fromList || found.has_value());
}

void BillScreen::doctorHandOff(bool offerGroups)
{
    linesTakeDoctorsCommission();
    TXTINV->setText(SEL_TEXT);
    DLIST->hide();
    leadToLine(opt_.doctorListLeadsToFirstLine ? 1 : firstFreeLine());
    editor_->placeOverCurrentCell();
    TEXT2->hide();
    if (offerGroups && on(S().G_TGP) && openPickList(List6))
        selectEntry(List6, 0);
    MF2->setFocus();
}

void BillScreen::takeNewDoctor(const QString& given, const QString& name)
{
    DLIST->hide();
    // The doctor as the master now holds it, shown as any doctor taken from the list.
    const auto row = findDoctor(data(), name);
    db_.release();
    const QString shown = row ? row->shown() : Trim(given);
    SEL_TEXT = shown;
    SEL_DOCTOR = name;
    doctorTaken_ = shown;
    // A new doctor has no commission yet.
    BILL_DRCP = 0;
    linesTakeDoctorsCommission();
    TXTINV->setText(shown);
    // The list keeps the entries it was loaded with: the new doctor is in the box already,
    // and the list names it from the next opening of the screen on.
    activateWindow();
    TXTINV->setFocus();
}

// ---- sales person --------------------------------------------------------------------------

void BillScreen::TXT_SALES_PER_GotFocus()
{
    // What the box holds on entering, with nothing typed since, is the sales person taken.
    if (!salesTyped_)
        salesTaken_ = SALES_PER_TXT;
    setBackColor(TXT_SALES_PER, kFocusRed);
    // Where the screen enters the doctor taken selected, the sales person taken is too: the
    // first key typed starts a new search instead of being added to the name shown.
    showSearchText(TXT_SALES_PER, SALES_PER_TXT, false);
    if (opt_.takenDoctorEnteredSelected && salesPersonShownAsTaken())
        selectWhole(TXT_SALES_PER);
}

bool BillScreen::salesPersonShownAsTaken() const
{
    return !salesTyped_ && !SALES_PER_TXT.isEmpty() && TXT_SALES_PER->text() == SALES_PER_TXT;
}

void BillScreen::TXT_SALES_PER_KeyDown(int& code, int)
{
    if (code != vbKey::Down)
        return;
    code = 0;
    SALES_PER_SEL = kSale;
    selectEntry(DLIST, entryForDown(DLIST));
    DLIST->show();
    DLIST->raise();
    DLIST->setFocus();
}

void BillScreen::TXT_SALES_PER_KeyPress(int& k)
{
    SALES_PER_SEL = kSale;
    if (k == 13) {
        k = 0;
        setBackColor(TXT_SALES_PER, kWhite);
        if (Trim(TXT_SALES_PER->text()).isEmpty()) {
            selectEntry(DLIST, 0);
            SALES_PER_TXT = currentEntry(DLIST);
        } else if (const QString entry = salesTyped_ ? entryReached(DLIST, SALES_PER_TXT) : QString();
                   !entry.isEmpty()) {
            // The entry this box's typing reached replaces the text typed. A text the box was
            // given (the bill's own, the one taken before) stands as it is, whatever entry
            // another box left highlighted in the list.
            const auto row = isSelf(entry) ? std::nullopt : findDoctor(data(), entry);
            db_.release();
            SALES_PER_TXT = row ? row->shown() : entry;
        }
        TXT_SALES_PER->setText(SALES_PER_TXT);
        salesTaken_ = SALES_PER_TXT;
        salesTyped_ = false;
        DLIST->hide();
        salesPersonHandOff();
        return;
    }
    DLIST->show();
    DLIST->raise();
    // A key over the sales person standing selected replaces it; refused, it leaves it as
    // it was.
    const bool overTaken = salesPersonShownAsTaken() && TXT_SALES_PER->selectedText() == TXT_SALES_PER->text();
    const bool taken = typeAheadKey(TXT_SALES_PER, DLIST, MatchMode::Substring, SALES_PER_TXT, salesMatched_, k);
    if (!taken)
        highlightWhatIsTyped(DLIST, SALES_PER_TXT);
    if (taken || !overTaken)
        salesTyped_ = true;
    showSearchText(TXT_SALES_PER, SALES_PER_TXT, false);
    if (!taken && overTaken)
        selectWhole(TXT_SALES_PER);
}

void BillScreen::TXT_SALES_PER_LostFocus()
{
    setBackColor(TXT_SALES_PER, kWhite);
    SALES_PER_SEL = kSale;
    if (DLIST.ifMade() && QApplication::focusWidget() == DLIST.ifMade())
        return;
    restoreUntakenSalesPerson();
}

void BillScreen::restoreUntakenSalesPerson()
{
    // Typing left unconfirmed gives way to the sales person taken.
    if (!salesTyped_)
        return;
    SALES_PER_TXT = salesTaken_;
    TXT_SALES_PER->setText(SALES_PER_TXT);
    salesTyped_ = false;
    DLIST->hide();
}

void BillScreen::salesPersonHandOff()
{
    if (!on(S().G_D_P_P)) {
        txtdisp->setFocus();
        return;
    }
    if (opt_.partyClearsAmounts) {
        txtdisp->setText(QStringLiteral("0"));
        TXTCOL_CH->setText(QStringLiteral("0"));
        txtpay->setText(QStringLiteral("0"));
        for (QLineEdit* box : {txtdisp, TXTCOL_CH, txtpay})
            forgetRefusedKeys(box);
    }
    SUNCAL();
    Command6->setFocus();
}

}  // namespace kesta
