// The totals of the bill screen, the notice text, and finishing a bill: saving, the print
// questions, clearing the screen and drawing the next numbers.
#include "billing/BillScreen.h"

#include "billing/BillPrint.h"
#include "billing/BillRead.h"
#include "billing/SmsNotice.h"

#include "common/HandOver.h"
#include "billing/BillTotals.h"
#include "common/Amounts.h"
#include "common/Dates.h"
#include "common/Globals.h"
#include "common/NumberBox.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "data/TableSync.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/CellEditor.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace kesta {

using namespace billing;

namespace {
const QString kTotalFormat = QStringLiteral("#######.00");
const QString kNoLines = QStringLiteral("NO TEST WITH AN AMOUNT ON THE BILL: NOTHING TO SAVE");
}  // namespace

// ---- totals ------------------------------------------------------------------------------

QList<TotalsLine> BillScreen::totalsLines() const
{
    QList<TotalsLine> rows;
    for (int r = 1; r < MF2->Rows(); ++r)
        rows << TotalsLine{MF2->TextMatrix(r, ColName), MF2->TextMatrix(r, ColAmount),
                           MF2->TextMatrix(r, ColShortDes), MF2->TextMatrix(r, ColPlace)};
    return rows;
}

void BillScreen::TOTCAL()
{
    const GrossTotals t = billing::TOTCAL(totalsLines());
    BILL_GROSS = t.gross;
    outsideAmount_ = t.outside;
    TXTINVD->setText(t.investigation);
    LBLTOT->setText(Format(t.gross, kTotalFormat));
    for (int r : markedRows_)
        if (!t.markedRows.contains(r))
            MF2->setCellBackColor(r, ColAmount, kGridBack);
    const QList<int> marked = opt_.totalsMarkNextAmount ? t.markedRows : QList<int>();
    markedRows_.clear();
    for (int r : marked) {
        // The end mark a screen writes below a stored bill's lines is no line wanting an amount.
        if (!opt_.tellsEndMark && MF2->TextMatrix(r, ColName) == QLatin1String("NO")) {
            MF2->setCellBackColor(r, ColAmount, kGridBack);
            continue;
        }
        MF2->setCellBackColor(r, ColAmount, kFocusRed);
        markedRows_ << r;
    }
}

TotalsInput BillScreen::totalsInput() const
{
    TotalsInput in;
    in.gross = BILL_GROSS;
    in.discount = txtdisp->text();
    in.collection = TXTCOL_CH->text();
    in.payment = txtpay->text();
    in.discountIsPercent = on(S().G_D_DIS_PER);
    in.received = paidSinceBilling();
    in.showsZeros = opt_.totalsShowZeros;
    return in;
}

void BillScreen::SUNCAL()
{
    const TotalsShown s = billing::SUNCAL(totalsInput());
    if (s.discountBox)
        txtdisp->setText(*s.discountBox);
    if (s.collectionBox)
        TXTCOL_CH->setText(*s.collectionBox);
    if (s.paymentBox)
        txtpay->setText(*s.paymentBox);
    if (s.discountCaption)
        LBLDIS_C->setText(*s.discountCaption);
    discountAmount_ = s.discountAmount;
    lbldisamt->setText(s.lbldisamt);
    LBLDISTOT->setText(s.LBLDISTOT);
    LBLCOL_CH->setText(s.LBLCOL_CH);
    lbldue->setText(s.lbldue);
    lblrefund->setText(s.lblrefund);
}

void BillScreen::totalLines()
{
    TOTCAL();
    if (opt_.totalsFollowLines)
        SUNCAL();
}

// The gross total is the sum of the bill's lines, on the screen as on the paper, in the
// stored summary and in every register: a total typed over it would give one bill two
// totals. On a screen that saves the bill, a typed total that is not that sum is refused,
// with the sum shown again; false then. A screen that only shows a stored bill takes what is
// typed, as it changes nothing stored.
bool BillScreen::takeTotal()
{
    if (opt_.viewOnly) {
        const auto typed = readAmount(LBLTOT->text());
        if (typed && toInt32(*typed)) {
            BILL_GROSS = *typed;
            LBLTOT->setText(Format(*typed, kTotalFormat));
        } else {
            LBLTOT->setText(Format(BILL_GROSS, kTotalFormat));
        }
        return true;
    }
    const double sum = billing::TOTCAL(totalsLines()).gross;
    const QString typedText = Trim(LBLTOT->text());
    const auto typed = readAmount(typedText);
    BILL_GROSS = sum;
    LBLTOT->setText(Format(sum, kTotalFormat));
    if (typedText.isEmpty() || (typed && toPaise(*typed) == toPaise(sum)))
        return true;
    MsgBox(totalIsTheLinesText(sum));
    return false;
}

void BillScreen::LBLTOT_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    // Taken or refused, Enter leads on to the discount: the refusal tells the user to give a
    // discount, and what is typed next must not land in the total again.
    takeTotal();
    txtdisp->setFocus();
}

void BillScreen::LBLTOT_LostFocus()
{
    takeTotal();
    // Where the total leads on to the discount, leaving it by any way the user takes (Tab
    // either way, a click) does. A move of the screen's own (a box hidden, the focus put
    // elsewhere by a handler) is left where it goes.
    const KeyRow* row = opt_.keys.find(QStringLiteral("LBLTOT"), Qt::Key_Backtab);
    if (row && row->does == KeyDoes::MovesTo && row->to == QLatin1String("txtdisp") && isVisible()
        && totalLeft_->byUser() && QApplication::focusWidget() != txtdisp
        && QApplication::activeWindow() == window())
        txtdisp->setFocus();
}

QString BillScreen::amountRefusal(const QLineEdit* box) const
{
    const TypedAmount a = readTypedMoney(box->text());
    if (box == TEXT2) {
        // A figure of a line; its rule keeps it within what the columns hold.
        const int c = MF2->Col();
        const bool figure = c == ColQty || c == ColRate || c == ColAmount;
        return figure && a.kind == TypedAmount::Kind::NotAnAmount ? notANumberText(numberBoxWords(box)) : QString();
    }
    const QString field = box == txtpay      ? QStringLiteral("PAYMENT")
                          : box == txtdisp   ? QStringLiteral("DISCP")
                          : box == TXTCOL_CH ? QStringLiteral("D_COL_CH")
                                             : QStringLiteral("TOT_AMT");
    if (a.kind == TypedAmount::Kind::NotAnAmount)
        return notAnAmountText(field, on(S().G_D_DIS_PER));
    // The charge is kept in a column of any size; the others in whole-number columns.
    if (a.kind == TypedAmount::Kind::TooLarge && field != QLatin1String("D_COL_CH"))
        return amountTooLargeText(field);
    return {};
}

bool BillScreen::amountTaken(QLineEdit* box)
{
    if (!numbersAsTyped({box}))
        return false;
    if (const QString refusal = amountRefusal(box); !refusal.isEmpty()) {
        MsgBox(refusal);
        box->setFocus();
        box->selectAll();
        return false;
    }
    if (box == TEXT2 && !(MF2->Col() == ColQty || MF2->Col() == ColRate || MF2->Col() == ColAmount))
        return true;
    const QString plain = plainAmountText(box->text());
    if (plain != box->text())
        box->setText(plain);
    return true;
}

QString BillScreen::billOnScreen() const
{
    const QString no = Trim(txtkot->text());
    const QString name = Trim(txtname->text());
    // A number the screen does not show (drawn only at the save) names no bill.
    const bool numbered = !txtkot->isHidden() && !no.isEmpty() && no != QLatin1String("0");
    if (numbered)
        return name.isEmpty() ? QStringLiteral("BILL NO %1").arg(no) : QStringLiteral("BILL NO %1 OF %2").arg(no, name);
    return name.isEmpty() ? QStringLiteral("THE BILL ON THE SCREEN") : QStringLiteral("THE BILL OF %1").arg(name);
}

QString BillScreen::unsavedBillText() const { return billOnScreen() + QStringLiteral(" IS NOT SAVED"); }

void BillScreen::takeAmountBox(QLineEdit* box, QWidget* next)
{
    if (!(amountOf(box->text()) > 0))
        box->setText(QStringLiteral("0"));
    SUNCAL();
    next->setFocus();
}

void BillScreen::txtdisp_KeyPress(int& k)
{
    setBackColor(txtdisp, kWhite);
    if (k == 27) {
        k = 0;
        ES_CALL2();
    } else if (k == 13) {
        k = 0;
        if (!amountTaken(txtdisp))
            return;
        // The discount is kept whole, and within the bill: a fraction, or a discount that
        // takes the net below 0, is told and stays in the box to be mended.
        if (isFractionalDiscount(txtdisp->text())) {
            MsgBox(notWholeText(on(S().G_D_DIS_PER)));
            txtdisp->setFocus();
            return;
        }
        if (netBelowZero(totalsInput())) {
            MsgBox(discountOverBillText(on(S().G_D_DIS_PER)));
            txtdisp->setFocus();
            return;
        }
        // A screen without the collection charge goes on to the amount paid.
        takeAmountBox(txtdisp, TXTCOL_CH->isHidden() ? static_cast<QWidget*>(txtpay) : TXTCOL_CH);
    }
}

void BillScreen::txtdisp_KeyDown(int& code, int)
{
    if (code != vbKey::F2)
        return;
    code = 0;
    finishBill(PrintPath::SaveKey);
}

void BillScreen::txtpay_KeyPress(int& k)
{
    if (k == 27) {
        k = 0;
        ES_CALL2();
    } else if (k == 13) {
        k = 0;
        if (amountTaken(txtpay))
            takeAmountBox(txtpay, Command6);
    }
}

void BillScreen::TXTCOL_CH_KeyPress(int& k)
{
    setBackColor(TXTCOL_CH, kWhite);
    if (escapes(k))
        return;
    if (k != 13)
        return;
    k = 0;
    if (!amountTaken(TXTCOL_CH))
        return;
    if (!(amountOf(TXTCOL_CH->text()) > 0))
        TXTCOL_CH->setText(QStringLiteral("0"));
    SUNCAL();
    setNoticeAmount();
    txtpay->setFocus();
}

// The notice ends with the amount to pay; a later Enter replaces that sentence rather than
// adding it again, so the patient gets it once.
void BillScreen::setNoticeAmount()
{
    QString msg = TXT_MSG->toPlainText();
    if (!noticeAmount_.isEmpty()) {
        const int at = msg.lastIndexOf(noticeAmount_);
        if (at >= 0)
            msg.remove(at, noticeAmount_.size());
    }
    noticeAmount_ = noticeAmount(LBLDISTOT->text());
    TXT_MSG->setPlainText(msg + noticeAmount_);
}

void BillScreen::rebuildNotice()
{
    QStringList tests;
    for (int r = 1; r < MF2->Rows(); ++r)
        if (!Trim(MF2->TextMatrix(r, ColName)).isEmpty() && !Trim(MF2->TextMatrix(r, ColShortDes)).isEmpty())
            tests << Trim(MF2->TextMatrix(r, ColShortDes));
    QString msg = noticeGreeting_ + noticeTests(tests);
    if (!noticeAmount_.isEmpty()) {
        // The amount sentence tells the amount of the lines now on the bill.
        SUNCAL();
        noticeAmount_ = noticeAmount(LBLDISTOT->text());
        msg += noticeAmount_;
    }
    TXT_MSG->setPlainText(msg);
}

// ---- saving --------------------------------------------------------------------------------

BillDraft BillScreen::draft() const
{
    BillDraft d;
    d.billNo = txtkot->text();
    d.billDate = TXTRDT->displayText();
    d.medDate = TXTMDT->displayText();
    d.ref = TXTREF->text();
    d.name = txtname->text();
    d.title = txtmr->text();
    d.age = txtage->text();
    d.sex = txtyfm->text();
    d.mobile = txtmob->text();
    d.patientType = TXTSAMP->text();
    d.doctor = TXTINV->text();
    d.salesPerson = TXT_SALES_PER->text();
    d.uhid = TXTUHID->text();
    d.uhidComposed = !uhidComposed_.isEmpty() && TXTUHID->text() == uhidComposed_;
    d.gross = LBLTOT->text();
    d.discountTyped = txtdisp->text();
    d.discountIsPercent = on(S().G_D_DIS_PER);
    d.discountAmount = discountAmount_;
    d.collection = TXTCOL_CH->text();
    d.net = LBLDISTOT->text();
    d.payment = txtpay->text();
    d.due = lbldue->text();
    d.refund = lblrefund->text();
    d.investigation = TXTINVD->text();
    d.outsideAmount = outsideAmount_;
    for (int r = 1; r < MF2->Rows(); ++r) {
        QStringList cells;
        for (int c = ColName; c <= BillLineCols; ++c)
            cells << MF2->TextMatrix(r, c);
        d.rows << cells;
    }
    d.userName = G().LOGIN_USER_NAME;
    d.userType = G().LOGIN_USER_TYPE;
    d.time = QTime::currentTime();
    d.today = QDate::currentDate();
    return d;
}

bool BillScreen::SAVE()
{
    // A screen that only shows a stored bill never stores what was typed over it.
    if (opt_.viewOnly)
        return false;
    // A refusal of what a box holds says which bill stays unsaved: the user may have left the
    // box for the button without Enter, and the next patient must not be typed over this one.
    const QString unsaved = unsavedBillText();
    if (!numbersAsTyped({txtage, txtmob, txtdisp, TXTCOL_CH, txtpay}, unsaved))
        return false;
    // The net total, due and refund are saved as shown: bring them up to the lines first.
    SUNCAL();
    SaveOptions o;
    o.network = numbersDrawnAtSave();
    o.refDaily = on(S().G_D_REF_DT);
    o.ownBillNo = ownBillNo_;
    o.composesUhid = edition() == Edition::Barcode;
    o.lastTry = unconfirmed_;
    const QString askedBillNo = Trim(txtkot->text());
    BillDraft bill = draft();
    if (!doctorStands(bill.doctor))
        return false;
    if (!beforeSave(bill))
        return false;
    const auto stored = storeBill(data(), bill, o);
    if (!stored)
        return false;
    const SaveResult r = *stored;
    unconfirmed_.reset();
    if (r.unconfirmed.isSet())
        unconfirmed_ = r;
    switch (r.status) {
    case SaveResult::Status::Saved:
        break;
    case SaveResult::Status::NoLines:
        MsgBox(kNoLines);
        return false;
    case SaveResult::Status::NoBillNo:
        MsgBox(QStringLiteral("CHECK BILL NO, DATE, NAME,TOTAL AMOUNT"));
        return false;
    case SaveResult::Status::BillNoTooLarge:
        MsgBox(billNoTooLargeText(askedBillNo));
        return false;
    case SaveResult::Status::BillNosUsedUp:
        MsgBox(billNosUsedUpText());
        return false;
    case SaveResult::Status::NoRef:
        MsgBox(QStringLiteral("REF NO SHOULD NOT EMPTY"));
        TXTREF->setFocus();
        return false;
    case SaveResult::Status::RefTaken:
        MsgBox(QStringLiteral("REF NO ALREADY EXSIST PLEASE ENTER ANOTHER REF NO"));
        TXTREF->setFocus();
        return false;
    case SaveResult::Status::BadDate:
        MsgBox(QStringLiteral("DATE IS NOT CORRECT"));
        (r.field == QLatin1String("M_DT") ? TXTMDT : TXTRDT)->setFocus();
        return false;
    case SaveResult::Status::TooLarge:
        MsgBox(amountTooLargeText(r.field) + QLatin1Char('\n') + unsaved);
        (r.field == QLatin1String("PAYMENT") ? txtpay : r.field == QLatin1String("DISCP") ? txtdisp : LBLTOT)
            ->setFocus();
        return false;
    case SaveResult::Status::NotAnAmount:
        MsgBox(notAnAmountText(r.field, bill.discountIsPercent) + QLatin1Char('\n') + unsaved);
        (r.field == QLatin1String("PAYMENT")    ? txtpay
         : r.field == QLatin1String("DISCP")    ? txtdisp
         : r.field == QLatin1String("D_COL_CH") ? TXTCOL_CH
                                                : LBLTOT)
            ->setFocus();
        return false;
    case SaveResult::Status::NotWhole:
        MsgBox(notWholeText(bill.discountIsPercent) + QLatin1Char('\n') + unsaved);
        txtdisp->setFocus();
        return false;
    case SaveResult::Status::DiscountOverBill:
        MsgBox(discountOverBillText(bill.discountIsPercent) + QLatin1Char('\n') + unsaved);
        txtdisp->setFocus();
        return false;
    case SaveResult::Status::Failed:
        MsgBox(saveFailedText(r.error));
        return false;
    }
    txtkot->setText(QString::number(r.billNo));
    TXTREF->setText(r.ref);
    if (TXTUHID->text() != r.uhid) {
        TXTUHID->setText(r.uhid);
        uhidComposed_ = r.uhid;
    }
    ownBillNo_ = r.billNo;
    if (r.foundStored)
        MsgBox(foundStoredText(r.billNo));
    if (r.billNoRedrawn)
        MsgBox(QStringLiteral("BILL NO %1 IS ALREADY USED BY ANOTHER BILL: THIS BILL IS SAVED AS BILL NO %2")
                   .arg(askedBillNo)
                   .arg(r.billNo));
    G().SAMPLE_TXT.clear();
    SEL_TEXT.clear();
    SEL_DOCTOR.clear();
    I1 = 1;
    afterSave(r);
    return true;
}

// ---- finishing a bill ----------------------------------------------------------------------

void BillScreen::tellPrintOutcome(const BillPrintResult& r)
{
    if (r.outcome == BillPrintResult::Outcome::Failed)
        MsgBox(QStringLiteral("COULD NOT PRINT: ") + r.error);
    else if (r.outcome == BillPrintResult::Outcome::Printed && !r.print.pdfPath.isEmpty())
        MsgBox(r.print.savedAsPdfText());
    if (!r.warning.isEmpty())
        MsgBox(r.warning);
}

void BillScreen::printSavedBill(PrintPath path)
{
    if (AskYesNo(QStringLiteral("PRINT BILL"), Prompter::Icon::Question)) {
        const bool headingImage = path == PrintPath::Preview && on(S().G_D_BILL_IMG);
        tellPrintOutcome(headingImage ? printBillUnderHeadingImage(data(), ownBillNo_) : printLetterheadBill(path));
        db_.release();
    }
    if (path == PrintPath::SaveKey || !on(S().G_D_REQ_P))
        return;
    if (AskYesNo(QStringLiteral("PRINT Requisition Slip"), Prompter::Icon::Question)) {
        const bool longSlip = AskYesNo(QStringLiteral("LONG REQUISITION"), Prompter::Icon::Question);
        tellPrintOutcome(printRequisition(data(), ownBillNo_, longSlip ? Requisition::Long : Requisition::Short));
        db_.release();
    }
}

BillPrintResult BillScreen::printLetterheadBill(PrintPath)
{
    return printBill(data(), ownBillNo_, edition());
}

QString BillScreen::lineAmountOf(const QString& quantity, const QString& rate) const
{
    return lineAmount(quantity, rate);
}

void BillScreen::showOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    VbEvents& ev = VbEvents::on(box);
    ev.KeyPress = nullptr;
    ev.KeyDown = nullptr;
    ev.KeyUp = nullptr;
    ev.Change = nullptr;
    ev.LostFocus = nullptr;
}

void BillScreen::storedBillDiscountKeyPress(int& k)
{
    setBackColor(txtdisp, kWhite);
    if (k != 13)
        return;
    k = 0;
    if (!amountTaken(txtdisp))
        return;
    if (isFractionalDiscount(txtdisp->text())) {
        MsgBox(notWholeText(on(S().G_D_DIS_PER)));
        txtdisp->setFocus();
        return;
    }
    if (!(billing::amountOf(txtdisp->text()) > 0))
        txtdisp->setText(QStringLiteral("0"));
    SUNCAL();
    txtpay->setFocus();
}

bool BillScreen::saveDatedBill()
{
    if (!readBillDate(TXTRDT->displayText())) {
        MsgBox(QStringLiteral("DATE IS NOT CORRECT"));
        TXTRDT->setFocus();
        return false;
    }
    // A bill that was not stored stays on the screen as typed.
    if (!SAVE())
        return false;
    MF2->setEnabled(false);
    return true;
}

void BillScreen::finishBill(PrintPath path)
{
    if (opt_.viewOnly || !saveDatedBill())
        return;
    printSavedBill(path);
    CLEAR_FIELDS();
    BILLGEON();
}

void BillScreen::Command3_Click() { finishBill(PrintPath::Print); }

void BillScreen::Command6_Click() { finishBill(PrintPath::Preview); }

void BillScreen::Command2_Click()
{
    // A half-typed bill is dropped only when the user says so, as closing the window asks.
    if (!Form_QueryUnload())
        return;
    db_.release();
    const QString next = opt_.quitShows;
    Unload();
    if (!next.isEmpty())
        Forms().show(next);
}

void BillScreen::cmd_clear_Click()
{
    TXT_MSG->clear();
    noticeGreeting_.clear();
    noticeAmount_.clear();
    TXT_MSG->setFocus();
}

// The notice goes as the message box reads; the button waits for the gateway's answer.
void BillScreen::SEND_Click()
{
    SEND->setEnabled(false);
    QPointer<QPushButton> button = SEND;
    sendBillNotice(txtmob->text(), TXT_MSG->toPlainText(), this, [button](const net::SmsResult&) {
        if (button)
            button->setEnabled(true);
    });
}

// ---- the next bill ----------------------------------------------------------------------

void BillScreen::CLEAR_FIELDS()
{
    txtkot->setText(QStringLiteral("0"));
    SEL_TEXT.clear();
    SEL_DOCTOR.clear();
    // Nothing that says who the patient is may reach the next bill: a title, age or sex
    // carried over would be confirmed by Enter onto the next patient (and a wrong sex gives
    // wrong reference ranges). Only the desk's values stay: dates, sales person,
    // collection charge.
    txtname->clear();
    TXTSAMP->clear();
    TXTUHID->clear();
    TXTINV->clear();
    txtmr->clear();
    txtage->clear();
    txtyfm->clear();
    TXTINVD->clear();
    H().SEL_MR.clear();
    H().SEL_AGE.clear();
    H().SEL_YFM.clear();
    PICK_LIST2.clear();
    titleTyped_.clear();
    doctorTaken_.clear();
    doctorOfBill_ = QString();
    salesTyped_ = false;
    for (QListWidget* l : {List4.ifMade(), List3.ifMade(), SAMPLIST.ifMade(), DLIST.ifMade(), List1.ifMade()})
        if (l)
            l->hide();
    BILL_GROSS = 0;
    LBLTOT->setText(Format(0, kTotalFormat));
    txtdisp->setText(QStringLiteral("0"));
    txtpay->setText(QStringLiteral("0"));
    for (QLabel* l : {lbldisamt, LBLDISTOT, lbldue, lblrefund})
        l->clear();
    DLIST_FLAG = 0;
    txtmob->clear();
    noticeGreeting_ = QStringLiteral("Hi ");
    TXT_MSG->setPlainText(noticeGreeting_);
    noticeAmount_.clear();

    // Every cell of every line goes, with its marks, so nothing of this bill (its
    // commission, its outside-laboratory mark) reaches the next.
    for (int r = 1; r < MF2->Rows(); ++r) {
        for (int c = ColName; c <= BillLineCols; ++c) {
            MF2->setTextMatrix(r, c, QString());
            MF2->setCellBackColor(r, c, kGridBack);
        }
        MF2->setCellForeColor(r, ColName, Qt::black);
    }
    MF2->setCellBackColor(1, ColName, kCellLeft);
    markedRows_.clear();
    BILL_DRCP = 0;
    GROUP_LIST_OPENED = 0;
    uhidComposed_.clear();
    ownBillNo_ = 0;
    unconfirmed_.reset();
    outsideAmount_ = 0;
    discountAmount_ = 0;
    MF2->setCell(1, ColName);
    BILL_ROW = 1;
    BILL_COL = ColName;
    // What the boxes hold now is the screen's, not what was typed into them.
    forgetRefusedKeys(this);
    afterClear();
}

void BillScreen::showBill(const BillDraft& bill)
{
    CLEAR_FIELDS();
    txtkot->setText(bill.billNo);
    TXTRDT->setText(bill.billDate);
    TXTMDT->setText(bill.medDate);
    TXTREF->setText(bill.ref);
    txtname->setText(bill.name);
    txtmr->setText(bill.title);
    txtage->setText(bill.age);
    txtyfm->setText(bill.sex);
    txtmob->setText(bill.mobile);
    TXTSAMP->setText(bill.patientType);
    SEL_TEXT = bill.doctor;
    TXTINV->setText(bill.doctor);
    doctorTaken_ = bill.doctor;
    doctorOfBill_ = bill.doctor.isNull() ? QStringLiteral("") : bill.doctor;
    SALES_PER_TXT = bill.salesPerson;
    TXT_SALES_PER->setText(bill.salesPerson);
    salesTaken_ = bill.salesPerson;
    TXTUHID->setText(bill.uhid);
    if (bill.uhidComposed)
        uhidComposed_ = bill.uhid;
    TXTINVD->setText(bill.investigation);
    for (int r = 1; r < MF2->Rows() && r <= bill.rows.size(); ++r)
        writeLine(r, bill.rows.at(r - 1));
    outsideAmount_ = bill.outsideAmount;
    txtdisp->setText(bill.discountTyped);
    TXTCOL_CH->setText(bill.collection);
    txtpay->setText(bill.payment);
    ownBillNo_ = Trim(bill.billNo).toLongLong();
    // A stored bill shows the figures it was stored with, the receipts collected on it since
    // counted as paid: nothing is reckoned again from its boxes, so a bill only looked at
    // shows, and would store, what it holds.
    const auto figures =
        ownBillNo_ > 0 ? billFigures(data(), ownBillNo_, on(S().G_D_DIS_PER)) : std::optional<BillFigures>();
    db_.release();
    if (!figures || !figures->found) {
        BILL_GROSS = amountOf(bill.gross);
        LBLTOT->setText(Format(BILL_GROSS, kTotalFormat));
        SUNCAL();
        return;
    }
    BILL_GROSS = toRupees(figures->gross);
    LBLTOT->setText(Format(BILL_GROSS, kTotalFormat));
    const TotalsShown shown = shownFigures(*figures, opt_.totalsShowZeros);
    discountAmount_ = shown.discountAmount;
    lbldisamt->setText(shown.lbldisamt);
    LBLDISTOT->setText(shown.LBLDISTOT);
    LBLCOL_CH->setText(shown.LBLCOL_CH);
    lbldue->setText(shown.lbldue);
    lblrefund->setText(shown.lblrefund);
}

void BillScreen::BILLGEON() { showNextNumbers(numbersDrawnAtSave()); }

void BillScreen::showNextNumbers(bool drawnAtSave, bool connected)
{
    if (opt_.drawsNumbers && !drawnAtSave) {
        QSqlDatabase d = connected ? db_.database() : data();
        const QDate billDate = readBillDate(TXTRDT->displayText()).value_or(QDate::currentDate());
        bool usedUp = false;
        const auto bill = nextBillNo(d, nullptr, &usedUp);
        const auto ref = nextRefNo(d, on(S().G_D_REF_DT), billDate);
        if (bill)
            txtkot->setText(QString::number(*bill));
        if (usedUp) {
            // No number is left to offer: the box is not left holding the last bill's.
            txtkot->clear();
            MsgBox(billNosUsedUpText());
        }
        if (ref)
            TXTREF->setText(QString::number(*ref));
    }
    MF2->setEnabled(true);
    TXTRDT->setFocus();
}

}  // namespace kesta
