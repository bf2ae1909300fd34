#include "billing/FRMBILLD.h"

#include "billing/BillCancel.h"
#include "billing/BillDelete.h"
#include "billing/BillRead.h"
#include "billing/BillTotals.h"
#include "billing/StoredBill.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "platform/widgets/TypeAhead.h"
#include "platform/forms/BackToIndex.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta {

namespace {

// The delete screen keeps the group list beside the grid: a group narrows the test list.
BillScreenOptions deleteScreenOptions()
{
    BillScreenOptions o = BillScreenOptions::viewingStoredBill();
    o.showsProfileList = true;
    // The box beside the name holds the collection centre the sample came from; a test added
    // is billed at its general price.
    o.generalPriceOnly = true;
    // The name shows in capitals however it is typed, as on the bill edit form.
    o.namesInCapitals = true;
    o.keys = deleteScreenKeys();
    o.fixedTitles = true;
    o.keepsWrongPassword = true;
    // The doctor box takes typing as a plain box; its Enter and the doctor list's lead to the
    // first line, and a test taken stays on its line.
    o.plainDoctorBox = true;
    o.doctorListLeadsToFirstLine = true;
    // A loaded bill's doctor is entered selected: letters typed over it make a new choice,
    // which Enter opens the doctor list on, instead of being dropped for the bill's doctor.
    o.takenDoctorEnteredSelected = true;
    o.takenTestStaysOnLine = true;
    // The totals are reckoned and shown as on the bill edit form.
    o.totalsShowZeros = true;
    return o;
}


const QString kEndMarker = QStringLiteral("NO");

// Keeps the reason a box last lost the focus for, so its LostFocus handler can tell the user
// leaving it (Tab, Shift+Tab, a click, a shortcut) from the screen moving the focus on.

}  // namespace

FRMBILLD::FRMBILLD() : ViewedBillScreen(forms::FRMBILLD, deleteScreenOptions())
{
    setWindowTitle(QStringLiteral("BILL DELETE"));
    Command6->setText(QStringLiteral("DELETE"));
    Command3->hide();
    // The frame "Previous Ref" at the top right; nothing here writes a number in it.
    addPreviousRefFrame(14550, 520, 1900, 700);
    // F3 in the collection-centre box adds a centre, as the caption beside its own says.
    Label19 = new QLabel(Label20->text(), this);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->setFont(Label20->font());
    Label19->setPalette(Label20->palette());
    setTwipsGeometry(Label19, 1850, 620, 1250, 300);
    for (QWidget* w : std::initializer_list<QWidget*>{TXT_MSG, cmd_clear, SEND, Label23, Label24})
        w->hide();
    for (QLineEdit* e : {TXTRDT, TXTREF}) {
        // Entered again after a look-up, the box is typed over, not added to.
        VbEvents::on(e).GotFocus = [e] { e->selectAll(); };
        // Another date or reference names another bill: DELETE waits for its look-up.
        VbEvents::on(e).Change = [this] {
            if (loaded_.billNo != 0 && (TXTREF->text() != loaded_.ref || TXTRDT->text() != loaded_.date))
                Command6->setEnabled(false);
        };
    }
    VbEvents::on(TXTRDT).KeyPress = [this](int& k) { TXTRDT_KeyPress(k); };
    VbEvents::on(TXTREF).KeyPress = [this](int& k) { TXTREF_KeyPress(k); };
    // The reference is only the key of the look-up here: leaving the box checks nothing.
    VbEvents::on(TXTREF).LostFocus = nullptr;
    VbEvents::on(Command6).Click = [this] { Command6_Click(); };

    // The bill number takes typing only after the supervisor password; a number typed there
    // is shown by Enter before DELETE can act on it.
    txtkot->setReadOnly(true);
    useFocusColour(txtkot, true);
    VbEvents::on(txtkot).KeyPress = [this](int& k) { txtkot_KeyPress(k); };
    VbEvents::on(txtkot).Change = [this] {
        if (loaded_.billNo != 0 && Trim(txtkot->text()) != QString::number(loaded_.billNo))
            Command6->setEnabled(false);
    };
    VbEvents::on(TXTPASS).KeyPress = [this](int& k) {
        BillScreen::TXTPASS_KeyPress(k);
        if (txtkot->isEnabled() && txtkot->hasFocus()) {
            txtkot->setReadOnly(false);
            txtkot->setFocusPolicy(Qt::StrongFocus);
            txtkot->selectAll();
        }
    };

    // Boxes of the stored bill that the delete screen shows but does not take typing in.
    for (QLineEdit* e : {TXTMDT, txtmob, TXTUHID, TXT_SALES_PER, TXTCOL_CH, TXTINVD}) {
        showOnly(e);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    // Tab walks the screen in its own order: the header from the collection centre on, the
    // grid with the profile list beside it, the date and the reference, the totals and the
    // buttons, then the supervisor password when it is open. The bill number takes its place
    // first once the password unlocks it. The total box, which leads into the discount however
    // it is left, is reached by Enter on the end mark below the lines or by the mouse: Tab
    // passes it by, so Shift+Tab from the discount does not bounce straight back.
    const QList<QWidget*> chain{txtkot, TXTSAMP, txtmr,  txtname, TXTINV,  txtage,   txtyfm,   MF2,      TEXT2,
                                List5.get(), TXTRDT, TXTREF, LBLTOT, txtdisp, txtpay, Command6, Command3, Command2,
                                TXTPASS};
    for (int i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));
    LBLTOT->setFocusPolicy(Qt::ClickFocus);
    // Enter in the discount goes on to the amount paid, as the screen has no collection charge
    // to type.
    VbEvents::on(txtdisp).KeyPress = [this](int& k) { storedBillDiscountKeyPress(k); };
    VbEvents::on(txtname).KeyPress = [this](int& k) { txtname_KeyPress(k); };
    VbEvents::on(TXTSAMP).KeyPress = [this](int& k) { TXTSAMP_KeyPress(k); };
    VbEvents::on(MF2).KeyPress = [this](int& k) { MF2_KeyPress(k); };
}

void FRMBILLD::Form_Load()
{
    ViewedBillScreen::Form_Load();
    // The reference box is the key of the look-up, also where bills are numbered at saving.
    for (QWidget* w : std::initializer_list<QWidget*>{txtkot, Label4, TXTREF, Label17})
        w->setVisible(true);
    // Shown plainly, but it takes no typing until the supervisor password, so the keys pass
    // it by.
    txtkot->setEnabled(true);
    txtkot->setReadOnly(true);
    txtkot->setFocusPolicy(Qt::ClickFocus);
    List2->hide();
    forget();
    centreListOpened_ = false;
    centreMatched_.clear();
    // The desk names the bill by its reference number first; the date box (today's date) is
    // one Up arrow away.
    TXTREF->setFocus();
}

void FRMBILLD::forget()
{
    CLEAR_FIELDS();
    txtkot->clear();
    loaded_ = Loaded{};
    Command6->setEnabled(false);
}

void FRMBILLD::TXTRDT_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        TXTREF->setFocus();
    }
}

void FRMBILLD::TXTREF_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        lookUp();
    }
}

void FRMBILLD::txtkot_KeyPress(int& k)
{
    if (txtkot->isReadOnly())
        return;
    if (k == 13) {
        k = 0;
        lookUpNumber();
    } else if (k >= 32 && !QChar(k).isDigit()) {
        k = 0;  // a bill number is digits only
    }
}

void FRMBILLD::txtname_KeyPress(int& k)
{
    // Esc leaves at once: nothing typed on this screen waits to be saved.
    if (k == 27) {
        k = 0;
        backToIndex(*this);
        return;
    }
    BillScreen::txtname_KeyPress(k);
}

void FRMBILLD::TXTSAMP_KeyPress(int& k)
{
    QString& typed = G().SAMPLE_TXT;
    if (k == 13) {
        k = 0;
        setBackColor(TXTSAMP, kWhite);
        if (TXTSAMP->text().isEmpty() && !centreListOpened_) {
            // The first Enter in the empty box shows the centres; the next one takes one.
            centreListOpened_ = true;
            SAMPLIST->show();
            SAMPLIST->raise();
            selectEntry(SAMPLIST, 0);
            return;
        }
        // The centre the list shows (the list holds the centre master's names). With the list
        // closed the box keeps what it shows (the bill's own centre): an entry the user cannot
        // see is not taken; the blank entry names no centre.
        if (SAMPLIST->isVisible()) {
            if (const QString centre = RTrim(currentEntry(SAMPLIST)); !centre.isEmpty()) {
                typed = centre;
                TXTSAMP->setText(typed);
            }
        }
        SAMPLIST->hide();
        txtmr->setFocus();
        return;
    }
    if (k < 32 && k != 8)
        return;
    SAMPLIST->show();
    SAMPLIST->raise();
    // A text the user selected whole gives way to the key.
    if (!TXTSAMP->text().isEmpty() && TXTSAMP->selectedText() == TXTSAMP->text()) {
        typed.clear();
        centreMatched_.clear();
    }
    if (k == 8) {
        typed = Trim(typed);
        typed.chop(1);
        centreMatched_ = typed;
    } else {
        // The centres are searched from the second entry on: the blank first one is no centre.
        const QString longer = typed + QChar(k);
        const int i = findEntry(listEntries(SAMPLIST), longer, MatchMode::Prefix, 1);
        if (i >= 0) {
            typed = longer;
            centreMatched_ = longer;
            I1 = i;
        } else {
            typed = centreMatched_;
        }
        selectEntry(SAMPLIST, I1);
    }
    k = 0;
    TXTSAMP->setText(typed);
    TXTSAMP->setCursorPosition(typed.size());
}

void FRMBILLD::MF2_KeyPress(int& k)
{
    // The line after the bill's last line holds the end marker; no key types over it.
    if (MF2->Col() == billing::ColName && MF2->Text() == kEndMarker) {
        k = 0;
        MsgBox(QStringLiteral("MF2 KEYPRESS"));
        List1->hide();
        TEXT2->hide();
        LBLTOT->setFocus();
        return;
    }
    BillScreen::MF2_KeyPress(k);
}

void FRMBILLD::showFound(const billing::BillDraft& bill, qint64 billNo)
{
    showBill(bill);
    // The patient-type box, entered, shows the type taken: the bill's own.
    G().SAMPLE_TXT = TXTSAMP->text();
    // The end marker follows the bill's last line.
    const int after = static_cast<int>(bill.rows.size()) + 1;
    if (after < MF2->Rows())
        MF2->setTextMatrix(after, billing::ColName, kEndMarker);
    loaded_ = Loaded{billNo, TXTREF->text(), TXTRDT->text(), Trim(bill.name)};
    showReceivedLater(billNo);
    // The look-up leaves the bill number locked again.
    txtkot->setReadOnly(true);
    txtkot->setFocusPolicy(Qt::ClickFocus);
    DLIST_FLAG = -1;
    Command6->setEnabled(true);
    Command6->setFocus();
}

void FRMBILLD::lookUpNumber()
{
    const QString typed = Trim(txtkot->text());
    const qint64 billNo = typed.toLongLong();
    QString error;
    std::optional<billing::BillDraft> bill;
    if (billNo > 0) {
        bill = billing::readBill(data(), billNo, &error);
        db_.release(FormDb::Release::Always);
    }
    if (!bill || bill->rows.isEmpty()) {
        forget();
        txtkot->setText(typed);
        MsgBox(bill || billNo <= 0 ? QStringLiteral("BILL/REG. NO NOT FOUND")
                                   : QStringLiteral("THE BILL COULD NOT BE READ: %1").arg(error));
        txtkot->setFocus();
        txtkot->selectAll();
        return;
    }
    showFound(*bill, billNo);
}

void FRMBILLD::lookUp()
{
    const QString date = TXTRDT->text();
    const QString ref = Trim(TXTREF->text());
    const auto day = readBillDate(date);
    if (!day) {
        MsgBox(QStringLiteral("DATE IS NOT CORRECT"));
        TXTRDT->setFocus();
        return;
    }
    QSqlDatabase d = data();
    const billing::BillMatch m = billing::findBillByRef(d, ref, billing::FindOptions{true, *day, false});
    std::optional<billing::BillDraft> bill;
    QString error = m.error;
    if (m.found())
        bill = billing::readBill(d, m.billNo, &error);
    db_.release(FormDb::Release::Always);

    if (!bill) {
        forget();
        if (m.status == billing::BillMatch::Status::Shared)
            MsgBox(billing::sharedRefText(ref, m.billNos));
        else if (m.status == billing::BillMatch::Status::Unknown)
            MsgBox(QStringLiteral("REF NO NOT FOUND"));
        else
            MsgBox(QStringLiteral("THE BILL COULD NOT BE READ: %1").arg(error));
        TXTREF->setFocus();
        return;
    }
    showFound(*bill, m.billNo);
}

void FRMBILLD::Command6_Click()
{
    if (loaded_.billNo == 0 || !Command6->isEnabled())
        return;
    if (!billing::mayCancelBills(G().LOGIN_USER_TYPE)) {
        MsgBox(users::NOT_AUTHORISED);
        return;
    }
    // The question names the money taken on the bill as it stands now, as the cancellation's
    // does, so the desk knows what was taken on a bill it takes out of the books.
    const billing::MoneyQuestion money = billing::moneyQuestion(data(), loaded_.billNo, on(S().G_D_DIS_PER),
                                                                billing::MoneyQuestion::For::Delete);
    db_.release(FormDb::Release::Always);
    // A bill taken out from under the screen is not asked about: the screen lets it go.
    if (money.gone) {
        forget();
        MsgBox(money.refusal);
        TXTREF->setFocus();
        return;
    }
    if (!money.ok()) {
        MsgBox(money.refusal);
        return;
    }
    const QString question = QStringLiteral("DELETE BILL\n\nBILL NO %1, REF. NO %2 OF %3\n%4\n%5\n\n%6")
                                 .arg(loaded_.billNo)
                                 .arg(Trim(loaded_.ref), loaded_.date, loaded_.name, money.line,
                                      billing::deletedAndKeptText(edition()));
    // Enter walks from the amount paid onto this button: one Enter more must not delete.
    if (!AskYesNoDefaultNo(question, Prompter::Icon::Question))
        return;
    const billing::DeleteResult r =
        billing::deleteBill(data(), loaded_.billNo, G().LOGIN_USER_TYPE, edition());
    db_.release(FormDb::Release::Always);
    const qint64 billNo = loaded_.billNo;
    switch (r.status) {
    case billing::DeleteResult::Status::Deleted:
        forget();
        MsgBox(QStringLiteral("BILL NO %1 IS DELETED: %2 ROWS\n\n%3").arg(billNo).arg(r.rows).arg(rowsText(r)));
        TXTREF->setFocus();
        break;
    case billing::DeleteResult::Status::NothingToDelete:
        forget();
        MsgBox(billing::deleteResultText(r, billNo));
        TXTREF->setFocus();
        break;
    default:  // refused or failed: the bill stays on the screen
        MsgBox(billing::deleteResultText(r, billNo));
        break;
    }
}

}  // namespace kesta
