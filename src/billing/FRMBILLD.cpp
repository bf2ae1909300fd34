#include "billing/FRMBILLD.h"

#include "billing/BillCancel.h"
#include "billing/BillDelete.h"
#include "billing/BillRead.h"
#include "billing/StoredBill.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Users.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kesta {

FRMBILLD::FRMBILLD() : BillScreen(forms::FRMBILLD, BillScreenOptions::viewingStoredBill())
{
    setWindowTitle(QStringLiteral("BILL DELETE"));
    Command6->setText(QStringLiteral("DELETE"));
    Command3->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{TXT_MSG, cmd_clear, SEND, Label23, Label24})
        w->hide();
    for (QLineEdit* e : {TXTRDT, TXTREF}) {
        e->setReadOnly(false);
        useFocusColour(e, true);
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
    VbEvents::on(Command6).Click = [this] { Command6_Click(); };
}

void FRMBILLD::Form_Load()
{
    BillScreen::Form_Load();
    // The reference box is the key of the look-up, also where bills are numbered at saving.
    for (QWidget* w : std::initializer_list<QWidget*>{txtkot, Label4, TXTREF, Label17})
        w->setVisible(true);
    // Shown plainly, but it takes no typing, so the keys pass it by.
    txtkot->setEnabled(true);
    txtkot->setFocusPolicy(Qt::ClickFocus);
    forget();
    TXTRDT->setFocus();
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
    if (k == 27) {
        k = 0;
        Command2_Click();
    } else if (k == 13) {
        k = 0;
        TXTREF->setFocus();
    }
}

void FRMBILLD::TXTREF_KeyPress(int& k)
{
    if (k == 27) {
        k = 0;
        Command2_Click();
    } else if (k == 13) {
        k = 0;
        lookUp();
    }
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
            MsgBox(QStringLiteral("NO BILL OF REF. NO %1 ON %2").arg(ref, dmySlash(*day)));
        else
            MsgBox(QStringLiteral("THE BILL COULD NOT BE READ: %1").arg(error));
        TXTREF->setFocus();
        return;
    }
    showBill(*bill);
    loaded_ = Loaded{m.billNo, TXTREF->text(), TXTRDT->text(), Trim(bill->name)};
    Command6->setEnabled(true);
    Command6->setFocus();
}

void FRMBILLD::Command6_Click()
{
    if (loaded_.billNo == 0 || !Command6->isEnabled())
        return;
    if (!billing::mayCancelBills(G().LOGIN_USER_TYPE)) {
        MsgBox(users::NOT_AUTHORISED);
        return;
    }
    const QString question = QStringLiteral("DELETE BILL\n\nBILL NO %1, REF. NO %2 OF %3\n%4\n\n"
                                            "ITS RESULTS, NOTES AND RECEIPTS GO WITH IT.")
                                 .arg(loaded_.billNo)
                                 .arg(Trim(loaded_.ref), loaded_.date, loaded_.name);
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
