#include "billing/rm.h"

#include "billing/BillCancel.h"
#include "billing/BillFigures.h"
#include "billing/BillRead.h"
#include "billing/BillTotals.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/NumberBox.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "platform/forms/BackToIndex.h"
#include "platform/report/Report.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kesta {

namespace {

const QColor kRemarkRed(192, 0, 0);


// What the desk is told after CANCEL: the screen's own words for a bill that stands cancelled
// (cancelled now or before: the mark is the same); a refusal or a failure in words that say so.
QString cancellationText(const billing::CancelResult& r, qint64 billNo)
{
    if (r.ok())
        return QStringLiteral("BILL IS CANCELLED SUCCESSFULY");
    return billing::cancelResultText(r, billNo);
}

BillScreenOptions cancellationOptions()
{
    BillScreenOptions o = BillScreenOptions::viewingStoredBill();
    // The box beside the name is the sample's centre ("Sample From"), typed freely here.
    o.generalPriceOnly = true;
    o.keys = cancellationKeys();
    // The doctor box takes typing as a plain box, and Backspace there only deletes: Enter
    // keeps the bill's doctor and goes to the first line.
    o.plainDoctorBox = true;
    o.backspaceForgetsDoctor = false;
    o.doctorListLeadsToFirstLine = true;
    // The totals are reckoned and shown as on the bill edit form.
    o.totalsShowZeros = true;
    return o;
}

}  // namespace

rm::rm() : ViewedBillScreen(forms::rm, cancellationOptions())
{
    setWindowTitle(QStringLiteral("CANCELL"));
    Command6->setText(QStringLiteral("PRINT PREVIEW"));
    Command3->setText(QStringLiteral("CANCEL"));
    // The doctor list adds no doctor here, so the "F3 TO ADD" hint goes too.
    for (QWidget* w : std::initializer_list<QWidget*>{TXT_MSG, cmd_clear, SEND, Label24, Label20})
        w->hide();
    // The hint line above the buttons says what the bill on the screen carries.
    QPalette p = Label23->palette();
    p.setColor(QPalette::WindowText, kRemarkRed);
    Label23->setPalette(p);
    VbEvents::on(txtkot).KeyPress = [this](int& k) { txtkot_KeyPress(k); };
    VbEvents::on(txtkot).LostFocus = [this] { txtkot_LostFocus(); };
    // Another number names another bill: CANCEL and PRINT PREVIEW wait for its look-up.
    VbEvents::on(txtkot).Change = [this] {
        const bool shown = loaded_.billNo != 0 && Trim(txtkot->text()) == QString::number(loaded_.billNo);
        Command3->setEnabled(shown);
        Command6->setEnabled(shown);
    };
    VbEvents::on(Command6).Click = [this] { Command6_Click(); };
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    // The supervisor password at the top right, beside the header.
    setTwipsGeometry(Frame1, 14550, 120, 3000, 620);
    setTwipsGeometry(TXTPASS, 1450, 120, 1450, 375);
    // A wrong supervisor password is told and stays in the box, to be put right.
    VbEvents::on(TXTPASS).KeyPress = [this](int& k) {
        const QString typed = TXTPASS->text();
        BillScreen::TXTPASS_KeyPress(k);
        if (Frame1->isVisible() && TXTPASS->text().isEmpty())
            TXTPASS->setText(typed);
    };

    // The header of this screen: date, name, sample, doctor, discount and payment take
    // typing; the other boxes show the stored bill only.
    for (QLineEdit* e : {TXTREF, TXTMDT, txtmob, txtmr, txtage, txtyfm, TXTUHID, TXT_SALES_PER, TXTCOL_CH, TXTINVD,
                         TXTGP, LBLTOT})
        showOnly(e);
    // Tab walks the boxes the desk types in, the buttons, then the sample box and the
    // supervisor password, which is there from the start; the boxes that only show the
    // stored bill are reached by a click.
    for (QLineEdit* e : {TXTREF, TXTMDT, txtmob, txtmr, txtage, txtyfm, TXTUHID, TXT_SALES_PER, TXTCOL_CH, TXTINVD,
                         TXTGP, LBLTOT})
        e->setFocusPolicy(Qt::ClickFocus);
    const QList<QWidget*> tabs{txtkot,   TXTRDT,   txtname, TXTINV,  MF2,    txtdisp, txtpay,
                               Command6, Command3, Command2, TXTSAMP, TXTPASS, TXTRDTW};
    for (int i = 0; i + 1 < tabs.size(); ++i)
        setTabOrder(tabs.at(i), tabs.at(i + 1));
    VbEvents::on(TXTRDT).KeyPress = [this](int& k) { TXTRDT_KeyPress(k); };
    VbEvents::on(TXTRDT).KeyUp = nullptr;
    VbEvents::on(txtname).KeyPress = [this](int& k) { txtname_KeyPress(k); };
    VbEvents::on(TXTSAMP).KeyPress = [this](int& k) { TXTSAMP_KeyPress(k); };
    VbEvents::on(TXTSAMP).KeyDown = nullptr;
    VbEvents::on(TXTSAMP).GotFocus = nullptr;
    VbEvents::on(txtdisp).KeyPress = [this](int& k) { storedBillDiscountKeyPress(k); };
    // The doctor list adds no doctor here: the screen changes no master.
    VbEvents::on(DLIST).KeyDown = nullptr;
    VbEvents::on(TXTINV).KeyDown = [this](int& code, int shift) {
        if (code != vbKey::F3)
            TXTINV_KeyDown(code, shift);
    };
    // The doctor list holds no doctor here and Enter in the doctor box shows the bill's doctor
    // again, so nothing typed there could ever stand: a character is refused as it is typed,
    // with a beep and a note under the box, rather than taken and dropped at Enter. Backspace
    // deletes as in any box, and Enter puts the bill's doctor back.
    signalRefusedKeys(TXTINV, [] {
        return BoxWords{QStringLiteral("DOCTOR"), {}, {},
                        QStringLiteral("THE BILL'S DOCTOR IS NOT CHANGED ON THIS SCREEN")};
    });
    VbEvents::on(TXTINV).KeyPress = [this](int& k) {
        if (k >= 32) {
            signalRefusedKey(TXTINV, QString(QChar(k)));
            k = 0;
            return;
        }
        TXTINV_KeyPress(k);
    };
}

void rm::Form_Load()
{
    ViewedBillScreen::Form_Load();
    for (QWidget* w : std::initializer_list<QWidget*>{txtkot, Label4})
        w->setVisible(true);
    List2->hide();
    // The supervisor password box is there from the start, in the Tab order after the sample.
    Frame1->show();
    // The test name needs no more room than the bill shows it in.
    MF2->setColWidth(1, 4000);
    // Nothing on this screen fills the test or the doctor list: a bill shown here is cancelled
    // and printed as stored, and no line or doctor taken on it would be kept.
    List1->clear();
    DLIST->clear();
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
    if (k == 13) {
        k = 0;
        if (loaded_.billNo == 0 || Trim(txtkot->text()) != QString::number(loaded_.billNo)) {
            if (!lookUp())
                return;
        }
        Command6->setFocus();
    } else if (k >= 32 && !QChar(k).isDigit()) {
        k = 0;  // a bill number is digits only
    }
}

void rm::txtkot_LostFocus()
{
    // Leaving the box shows the bill of the number in it, as Enter does. A number already
    // looked up, or tried in vain, is not looked up again, and an empty box names no bill.
    // Nor when the focus left with the screen itself (QUIT, Esc).
    if (!isVisible())
        return;
    const QString typed = Trim(txtkot->text());
    if (typed.isEmpty() || typed == QString::number(loaded_.billNo) || typed == tried_)
        return;
    if (lookUp())
        Command6->setFocus();
}

bool rm::lookUp()
{
    // The test list holds nothing here and takes no focus once a bill was looked for.
    List1->clear();
    List1->setEnabled(false);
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
        tried_ = typed;
        if (rows || billNo <= 0)
            MsgBox(QStringLiteral("BILL/REG. NO NOT FOUND"));
        else
            MsgBox(QStringLiteral("THE BILL COULD NOT BE READ: %1").arg(error));
        txtkot->setFocus();
        txtkot->selectAll();
        return false;
    }
    tried_.clear();
    billing::BillDraft bill = billing::billFromRows(*rows);
    // The lines stand in the order of their tests' codes.
    std::stable_sort(bill.rows.begin(), bill.rows.end(), [](const QStringList& a, const QStringList& b) {
        return Val(a.value(billing::ColTCode - 1)) < Val(b.value(billing::ColTCode - 1));
    });
    // The figures shown are the bill's as stored, with what was received on it since.
    showBill(bill);
    // The payment in the form of the totals beside it.
    txtpay->setText(Format(Val(bill.payment), QStringLiteral("######.00")));
    loaded_ = Loaded{billNo, Trim(bill.ref), bill.billDate, Trim(bill.name)};
    showReceivedLater(billNo);
    showRemark(rows->lines.value(0, QStringLiteral("RPT_REM")).toString());
    Command3->setEnabled(true);
    Command6->setEnabled(true);
    return true;
}

void rm::TXTRDT_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        txtname->setFocus();
        return;
    }
    // Any other key starts a date in the typing box laid over the date box.
    const QString typed = QString(QChar(k));
    k = 0;
    TXTRDT->hide();
    TXTRDTW->setGeometry(TXTRDT->geometry());
    TXTRDTW->setText(typed);
    TXTRDTW->show();
    TXTRDTW->raise();
    TXTRDTW->setFocus();
    TXTRDTW->setCursorPosition(typed.size());
}

void rm::txtname_KeyPress(int& k)
{
    setBackColor(txtname, kWhite);
    // Esc leaves at once: nothing typed on this screen waits to be saved.
    if (k == 27) {
        k = 0;
        backToIndex(*this);
    } else if (k == 13) {
        k = 0;
        TXTSAMP->setFocus();
    }
}

void rm::TXTSAMP_KeyPress(int& k)
{
    setBackColor(TXTSAMP, kWhite);
    if (k != 13)
        return;
    k = 0;
    DLIST->show();
    DLIST->raise();
    if (DLIST->count() > 0)
        DLIST->setCurrentRow(0);
    DLIST->setFocus();
}

std::unique_ptr<Report> rm::fillCancellationPrint(const billing::StoredBill& bill, Edition edition)
{
    auto rpt = billing::fillBill(bill, billing::BillLayout::Letterhead, edition);
    if (!rpt || bill.lines.rowCount() == 0)
        return rpt;
    // The bill on the bill form as the desk keeps it, not as the patient took it home: its
    // number where the bill carries its reference, its remark, and no letterhead, pictures,
    // bar code, age or closing line. Its figures stay whole, so they add up.
    auto head = rpt->sections(2);
    head.controls(QStringLiteral("lblref")).setCaption(QString::number(bill.billNo));
    head.controls(QStringLiteral("BILLREM")).setCaption(bill.lines.value(0, QStringLiteral("RPT_REM")).toString());
    for (const char* line : {"LBLHD1", "LBLHD2", "LBLHD3", "LBLHD4", "LBLHD5", "LBLAGE"})
        head.controls(QLatin1String(line)).setCaption(QString());
    for (const char* shown : {"IMG1", "IMG2", "LBL_BARCODE"})
        head.controls(QLatin1String(shown)).setVisible(false);
    rpt->sections(5).controls(QStringLiteral("LBLFOR")).setCaption(QString());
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
    // The question names the money taken on the bill as it stands now, so the desk knows
    // what is to be handed back; a bill that cannot be read, or was taken out from under the
    // screen, is not asked about.
    const billing::MoneyQuestion money = billing::moneyQuestion(data(), loaded_.billNo, on(S().G_D_DIS_PER),
                                                                billing::MoneyQuestion::For::Cancel);
    db_.release(FormDb::Release::Always);
    if (!money.ok()) {
        MsgBox(money.refusal);
        return;
    }
    const QString question = QStringLiteral("CANCELLATION CONFIRMED\n\nBILL NO %1, REF. NO %2 OF %3\n%4\n%5")
                                 .arg(loaded_.billNo)
                                 .arg(loaded_.ref, loaded_.date, loaded_.name, money.line);
    if (!AskYesNoDefaultNo(question, Prompter::Icon::Question))
        return;
    const billing::CancelResult r = billing::cancelBill(data(), loaded_.billNo, G().LOGIN_USER_TYPE);
    db_.release(FormDb::Release::Always);
    if (r.ok())
        showRemark(billing::kCancelledRemark);
    MsgBox(cancellationText(r, loaded_.billNo));
}

}  // namespace kesta
