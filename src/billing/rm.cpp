#include "billing/rm.h"

#include "billing/BillCancel.h"
#include "billing/BillRead.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Users.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/report/Report.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kesta {

namespace {

const QColor kRemarkRed(192, 0, 0);

}  // namespace

rm::rm() : BillScreen(forms::rm, BillScreenOptions::viewingStoredBill())
{
    setWindowTitle(QStringLiteral("CANCELL"));
    Command6->setText(QStringLiteral("PRINT PREVIEW"));
    Command3->setText(QStringLiteral("CANCEL"));
    for (QWidget* w : std::initializer_list<QWidget*>{TXT_MSG, cmd_clear, SEND, Label24})
        w->hide();
    // The hint line above the buttons says what the bill on the screen carries.
    QPalette p = Label23->palette();
    p.setColor(QPalette::WindowText, kRemarkRed);
    Label23->setPalette(p);
    txtkot->setReadOnly(false);
    useFocusColour(txtkot, true);
    VbEvents::on(txtkot).KeyPress = [this](int& k) { txtkot_KeyPress(k); };
    // Another number names another bill: CANCEL and PRINT PREVIEW wait for its look-up.
    VbEvents::on(txtkot).Change = [this] {
        if (loaded_.billNo != 0 && Trim(txtkot->text()) != QString::number(loaded_.billNo)) {
            Command3->setEnabled(false);
            Command6->setEnabled(false);
        }
    };
    VbEvents::on(Command6).Click = [this] { Command6_Click(); };
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
}

void rm::Form_Load()
{
    BillScreen::Form_Load();
    for (QWidget* w : std::initializer_list<QWidget*>{txtkot, Label4})
        w->setVisible(true);
    forget();
    txtkot->setEnabled(true);
    txtkot->setFocus();
}

void rm::forget()
{
    CLEAR_FIELDS();
    txtkot->clear();
    loaded_ = Loaded{};
    showRemark(QString());
    Command3->setEnabled(false);
    Command6->setEnabled(false);
}

void rm::showRemark(const QString& remark)
{
    const QString r = Trim(remark);
    Label23->setText(r.isEmpty() ? QString() : QStringLiteral("REMARK: %1").arg(r));
    Label23->setVisible(!r.isEmpty());
}

void rm::txtkot_KeyPress(int& k)
{
    if (k == 27) {
        k = 0;
        Command2_Click();
    } else if (k == 13) {
        k = 0;
        lookUp();
    } else if (k >= 32 && !QChar(k).isDigit()) {
        k = 0;  // a bill number is digits only
    }
}

void rm::lookUp()
{
    const QString typed = Trim(txtkot->text());
    const qint64 billNo = typed.toLongLong();
    std::optional<billing::StoredBillRows> rows;
    QString error;
    if (billNo > 0) {
        rows = billing::readBillRows(data(), billNo, &error);
        db_.release(FormDb::Release::Always);
    }
    if (!rows || rows->lines.rowCount() == 0) {
        forget();
        txtkot->setText(typed);
        if (rows || billNo <= 0)
            MsgBox(QStringLiteral("BILL/REG. NO NOT FOUND"));
        else
            MsgBox(QStringLiteral("THE BILL COULD NOT BE READ: %1").arg(error));
        txtkot->setFocus();
        txtkot->selectAll();
        return;
    }
    const billing::BillDraft bill = billing::billFromRows(*rows);
    showBill(bill);
    loaded_ = Loaded{billNo, Trim(bill.ref), bill.billDate, Trim(bill.name)};
    showRemark(rows->lines.value(0, QStringLiteral("RPT_REM")).toString());
    Command3->setEnabled(true);
    Command6->setEnabled(true);
    Command6->setFocus();
}

std::unique_ptr<Report> rm::fillCancellationPrint(const billing::StoredBill& bill, Edition edition)
{
    auto rpt = billing::fillBill(bill, billing::BillLayout::Letterhead, edition);
    if (!rpt || bill.lines.rowCount() == 0)
        return rpt;
    rpt->sections(2).controls(QStringLiteral("BILLREM")).setCaption(bill.lines.value(0, QStringLiteral("RPT_REM")).toString());
    billing::keepOneLineTextsInPlace(*rpt);
    return rpt;
}

void rm::Command6_Click()
{
    if (loaded_.billNo == 0 || !Command6->isEnabled())
        return;
    QString error;
    const auto bill = billing::readStoredBill(data(), loaded_.billNo, &error);
    db_.release(FormDb::Release::Always);
    if (!bill) {
        MsgBox(QStringLiteral("THE BILL COULD NOT BE READ: %1").arg(error));
        return;
    }
    if (bill->lines.rowCount() == 0) {
        MsgBox(QStringLiteral("BILL/REG. NO NOT FOUND"));
        return;
    }
    auto rpt = fillCancellationPrint(*bill, edition());
    if (!rpt) {
        MsgBox(QStringLiteral("THE BILL LAYOUT COULD NOT BE LOADED"));
        return;
    }
    rpt->show();
}

void rm::Command3_Click()
{
    if (loaded_.billNo == 0 || !Command3->isEnabled())
        return;
    if (!billing::mayCancelBills(G().LOGIN_USER_TYPE)) {
        MsgBox(users::NOT_AUTHORISED);
        return;
    }
    const QString question = QStringLiteral("CANCELLATION CONFIRMED\n\nBILL NO %1, REF. NO %2 OF %3\n%4")
                                 .arg(loaded_.billNo)
                                 .arg(loaded_.ref, loaded_.date, loaded_.name);
    if (!AskYesNoDefaultNo(question, Prompter::Icon::Question))
        return;
    const billing::CancelResult r = billing::cancelBill(data(), loaded_.billNo, G().LOGIN_USER_TYPE);
    db_.release(FormDb::Release::Always);
    if (r.ok())
        showRemark(billing::kCancelledRemark);
    MsgBox(billing::cancelResultText(r, loaded_.billNo));
}

}  // namespace kesta
