#include "billing/BillModifyScreen.h"

#include "billing/BillCancel.h"
#include "billing/BillDelete.h"
#include "billing/BillPrint.h"
#include "billing/BillRead.h"
#include "billing/BillTotals.h"
#include "common/Dates.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QListWidget>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace kesta {

using namespace billing;

namespace {
// Runs a step when the box is left by the user: Tab, Shift+Tab or the mouse. A handler that
// passes the focus through the box on its way elsewhere does not count.
class LeftByUser : public QObject {
public:
    LeftByUser(QWidget* box, std::function<void()> step) : QObject(box), step_(std::move(step))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
                step_();
        }
        return false;
    }

private:
    std::function<void()> step_;
};

const QString kDiscardChanges =
    QStringLiteral("THE CHANGES TO THE BILL ON THE SCREEN ARE NOT SAVED: LEAVE THEM AND LOAD ANOTHER BILL?");
const QString kCancelDropsChanges =
    QStringLiteral("THE CHANGES TO THE BILL ON THE SCREEN ARE NOT SAVED: LEAVE THEM AND CANCEL THE BILL?");
const QString kCancelledCaption = QStringLiteral("THIS BILL IS CANCELLED");

}  // namespace

StoredBillScreen::StoredBillScreen(const QString& name, const BillScreenOptions& screen,
                                   const StoredBillScreenOptions& mode)
    : BillScreen(name, screen), mode_(mode)
{
    if (mode_.hasCancel) {
        CMDDEL = new QPushButton(mode_.deletes ? QStringLiteral("DELETE") : QStringLiteral("CANCEL"), this);
        CMDDEL->setObjectName(QStringLiteral("CMDDEL"));
        CMDDEL->setFont(sansFont(9.75, true));
        setTwipsGeometry(CMDDEL, 3520, 10000 - kLowerBandsUp, 1200, 400);
        setBackColor(CMDDEL, QColor(192, 255, 192));
        CMDDEL->setAutoDefault(false);
        setTabOrder(Command2, CMDDEL);
        VbEvents::on(CMDDEL).Click = [this] { CMDDEL_Click(); };
    }
    LBL_TOT_AMT_PAID = new QLabel(QStringLiteral("TOTAL AMOUNT PAID"), this);
    LBL_TOT_AMT_PAID->setFont(sansFont(8.25, true));
    setTextColour(LBL_TOT_AMT_PAID, QColor(255, 255, 0));
    setTwipsGeometry(LBL_TOT_AMT_PAID, 5000, 11100 - kLowerBandsUp, 5400, 300);
    LBL_CANCELLED = new QLabel(kCancelledCaption, this);
    LBL_CANCELLED->setFont(sansFont(9.75, true));
    setTextColour(LBL_CANCELLED, QColor(255, 0, 0));
    setTwipsGeometry(LBL_CANCELLED, 14550, 165, 3400, 300);
    LBL_CANCELLED->hide();

    // The reference box loads a bill; leaving it with another reference for the loaded bill
    // checks that no other bill of the date has it.
    VbEvents::on(TXTREF).KeyPress = [this](int& k) {
        if (escapes(k))
            return;
        // The number offered gives way to the first key typed, however the box was entered.
        if (std::exchange(offerGivesWay_, false) && k >= 32 && TXTREF->text() == triedRef_)
            TXTREF->clear();
        if (k == 13) {
            k = 0;
            loadByRef();
        }
    };
    VbEvents::on(TXTREF).LostFocus = [this] { TXTREF_Leave(); };
    if (mode_.billDateLeaveMovesOn)
        new LeftByUser(TXTRDT, [this] { billDateLeft(); });
    if (mode_.salesPersonLeaveMovesOn)
        new LeftByUser(TXT_SALES_PER, [this] { salesPersonLeft(); });
    if (mode_.offersNextNumbers) {
        // Right of the group box, clear of the age unit list that stands open under the age.
        const PreviousRefFrame made = addPreviousRefFrame(15450, 1280, 1900, 640);
        Frame2 = made.frame;
        lblrefpp = made.label;
        // The number offered gives way to the first key typed, however the box is entered.
        // The box turns red when entered and white at the first change of its text; left
        // without typing, it stays red.
        dropFocusColour(TXTREF);
        VbEvents::on(TXTREF).GotFocus = [this] {
            setBackColor(TXTREF, kFocusRed);
            offerGivesWay_ = !billLoaded() && !TXTREF->text().isEmpty() && TXTREF->text() == triedRef_;
            if (offerGivesWay_)
                TXTREF->selectAll();
        };
        VbEvents::on(TXTREF).Change = [this] { setBackColor(TXTREF, kWhite); };
    }
    VbEvents::on(Command3).Click = [this] { printAtOnce(); };
    if (mode_.previewAsksNothing)
        VbEvents::on(Command6).Click = [this] { previewAtOnce(); };
    if (!mode_.caption.isEmpty())
        setWindowTitle(mode_.caption);
    followKeys();
}

void StoredBillScreen::followKeys()
{
    QPointer<StoredBillScreen> self(this);
    auto after = [self] {
        if (!self)
            return;
        self->followDoctor();
        self->keepStoredFigures();
    };
    for (QWidget* w : std::initializer_list<QWidget*>{LBLTOT, txtdisp, TXTCOL_CH, txtpay, MF2, TEXT2, TXT_SALES_PER,
                                                      TXTINV}) {
        VbEvents& ev = VbEvents::on(w);
        if (auto inner = ev.KeyPress)
            ev.KeyPress = [inner, after](int& k) {
                inner(k);
                after();
            };
        if (auto inner = ev.KeyDown)
            ev.KeyDown = [inner, after](int& c, int shift) {
                inner(c, shift);
                after();
            };
        if (auto inner = ev.LostFocus)
            ev.LostFocus = [inner, after] {
                inner();
                after();
            };
    }
    // A doctor taken from the list hands the focus to the grid.
    VbEvents& grid = VbEvents::on(MF2);
    grid.GotFocus = [inner = grid.GotFocus, after] {
        if (inner)
            inner();
        after();
    };
}

void StoredBillScreen::loadBill()
{
    // The screen opens empty: the numbers are the loaded bill's, never drawn here.
    txtkot->clear();
    TXTREF->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{TXT_MSG, cmd_clear, SEND})
        w->hide();
    LBLINV->setVisible(mode_.showsInvestigation);
    TXTINVD->setVisible(mode_.showsInvestigation);
    for (QWidget* w : std::initializer_list<QWidget*>{Label27, TXTCOL_CH, LBLCOL_CH})
        w->setVisible(mode_.showsCollectionCharge);
    LBL_SL_PR_C->setVisible(mode_.showsSalesPerson);
    TXT_SALES_PER->setVisible(mode_.showsSalesPerson);
    if (!mode_.showsGroupBox) {
        TXTGP->hide();
        lbl_ts_gp->hide();
    }
    if (mode_.cancelOnly)
        for (QWidget* w : std::initializer_list<QWidget*>{txtname, MF2, Command6, Command3})
            w->setEnabled(false);
    forget();
    // The bill date first: the reference is looked up on that day.
    TXTRDT->setFocus();
    if (mode_.offersNextNumbers) {
        // The next numbers are offered, the reference box ready to take the bill's own.
        offerNextNumbers();
        TXTREF->setFocus();
    }
}

bool StoredBillScreen::billLoaded() const { return loaded_.loaded() && savedBillNo() == loaded_.billNo; }

double StoredBillScreen::paidSinceBilling() const { return billLoaded() ? loaded_.received : 0; }

QString StoredBillScreen::unsavedBillText() const
{
    return QStringLiteral("THE CHANGES TO ") + billOnScreen() + QStringLiteral(" ARE NOT SAVED");
}

QString StoredBillScreen::shownKey() const
{
    const BillDraft d = draft();
    // The reference is left out: a reference typed to load another bill is no change to
    // this one.
    QStringList parts{d.billNo, d.billDate, d.medDate, d.name, d.title, d.age, d.sex, d.mobile,
                      d.patientType, d.doctor, d.salesPerson, d.uhid, d.gross, d.discountTyped, d.collection,
                      d.payment};
    for (const QStringList& r : d.rows)
        parts << r.join(QChar(0x1f));
    return parts.join(QChar(0x1e));
}

bool StoredBillScreen::changedSinceLoad() const { return billLoaded() && shownKey() != loadedKey_; }

void StoredBillScreen::forget()
{
    loaded_ = LoadedBill();
    loadedKey_.clear();
    triedRef_.clear();
    LBL_CANCELLED->hide();
    LBL_TOT_AMT_PAID->setText(QStringLiteral("TOTAL AMOUNT PAID"));
    loadedMoneyKey_.clear();
    if (mode_.showsChargeOfBill && !mode_.showsCollectionCharge)
        for (QWidget* w : std::initializer_list<QWidget*>{Label27, LBLCOL_CH})
            w->hide();
    linesDoctor_.clear();
    linesCommission_ = 0;
}

bool StoredBillScreen::Form_QueryUnload()
{
    // Only changes to a loaded bill can be lost: without a bill loaded nothing typed could
    // be saved anyway.
    if (!changedSinceLoad())
        return true;
    return BillScreen::Form_QueryUnload();
}

QString StoredBillScreen::moneyKey() const
{
    // Values, not texts: a box the totals rewrote from "" to "0" is no change.
    QStringList parts;
    for (const QLineEdit* box : {LBLTOT, txtdisp, TXTCOL_CH, txtpay})
        parts << QString::number(toPaise(amountOf(box->text())));
    for (int r = 1; r < MF2->Rows(); ++r) {
        if (MF2->TextMatrix(r, ColName).isEmpty())
            continue;
        parts << QString::number(r) + QLatin1Char(':') + MF2->TextMatrix(r, ColName) + QLatin1Char(':')
                     + QString::number(toPaise(amountOf(MF2->TextMatrix(r, ColAmount))));
    }
    return parts.join(QChar(0x1e));
}

bool StoredBillScreen::figuresAsStored() const
{
    return billLoaded() && !loadedMoneyKey_.isEmpty() && moneyKey() == loadedMoneyKey_;
}

BillFigures StoredBillScreen::storedFigures() const
{
    StoredMoney m;
    m.billNo = loaded_.billNo;
    const ReportRows& l = loaded_.rows.lines;
    for (int r = 0; r < l.rowCount(); ++r)
        m.addLine(l.value(r, QStringLiteral("AMOUNT")).toDouble(), l.value(r, QStringLiteral("RPT_REM")).toString(),
                  l.value(r, QStringLiteral("DISCOUNT")), l.value(r, QStringLiteral("DISCP")).toDouble(),
                  l.value(r, QStringLiteral("D_COL_CH")).toDouble(), l.value(r, QStringLiteral("PAYMENT")).toDouble());
    m.received = toPaise(loaded_.received);
    return figuresOf(m, on(S().G_D_DIS_PER));
}

void StoredBillScreen::showStoredFigures()
{
    const BillFigures f = storedFigures();
    BILL_GROSS = toRupees(f.gross);
    LBLTOT->setText(Format(BILL_GROSS, QStringLiteral("#######.00")));
    const TotalsShown shown = shownFigures(f, opt_.totalsShowZeros);
    lbldisamt->setText(shown.lbldisamt);
    LBLDISTOT->setText(shown.LBLDISTOT);
    LBLCOL_CH->setText(shown.LBLCOL_CH);
    lbldue->setText(shown.lbldue);
    lblrefund->setText(shown.lblrefund);
    // In two decimals, as money is written everywhere.
    LBL_TOT_AMT_PAID->setText(QStringLiteral("TOTAL AMOUNT PAID  Rs.%1/=").arg(moneyText(f.paid())));
}

void StoredBillScreen::keepStoredFigures()
{
    if (figuresAsStored())
        showStoredFigures();
}

void StoredBillScreen::followDoctor()
{
    if (!billLoaded() || BILL_DRCP == linesCommission_)
        return;
    const QString doctor = Trim(TXTINV->text());
    if (doctor == linesDoctor_)
        return;
    // Another doctor was taken: the bill's lines bring him his own commission, not the
    // commission of the doctor they were billed under.
    for (int r = 1; r < MF2->Rows(); ++r) {
        const QString name = MF2->TextMatrix(r, ColName);
        if (Trim(name).isEmpty() || name == QLatin1String("NO"))
            continue;
        MF2->setTextMatrix(r, ColDrcp, QString::number(BILL_DRCP));
    }
    linesDoctor_ = doctor;
    linesCommission_ = BILL_DRCP;
}

bool StoredBillScreen::beforeSave(BillDraft& bill)
{
    followDoctor();
    if (figuresAsStored()) {
        // The save reckoned the totals again before it came here; a bill whose money stands as
        // loaded is stored with the figures it holds.
        showStoredFigures();
        bill.discountAmount = toRupees(storedFigures().discount);
    }
    return BillScreen::beforeSave(bill);
}

void StoredBillScreen::afterClear()
{
    // The numbers are the next loaded bill's; nothing of the last one stays to be saved.
    txtkot->clear();
    TXTREF->clear();
    forget();
}

void StoredBillScreen::showLoaded(const LoadedBill& bill)
{
    // A charge or a sales person stored empty shows as the boxes hold one left empty: the
    // charge 0, the sales person one blank.
    BillDraft shown = bill.draft;
    if (mode_.showsCollectionCharge && Trim(shown.collection).isEmpty())
        shown.collection = QStringLiteral("0");
    if (mode_.showsSalesPerson && shown.salesPerson.isEmpty())
        shown.salesPerson = QStringLiteral(" ");
    showBill(shown);  // clears the screen first, and with it the bill loaded before
    // A print leaves the grid locked on the printed bill; the next bill is editable again.
    MF2->setEnabled(!mode_.cancelOnly);
    loaded_ = bill;
    // The patient type box shows its search text when entered: the bill's own type.
    G().SAMPLE_TXT = bill.draft.patientType;
    // The lines' marks and the investigation text as the totals of the lines give them; the
    // figures stand as the bill was stored, the receipts since billing counted as paid.
    TOTCAL();
    // Enter in the doctor box keeps the bill's doctor rather than taking a list entry.
    DLIST_FLAG = -1;
    // A line added to this bill carries the commission of the bill's doctor.
    if (!bill.draft.rows.isEmpty())
        BILL_DRCP = static_cast<int16_t>(toInt16(Val(bill.draft.rows.first().value(ColDrcp - 1))).value_or(0));
    linesDoctor_ = Trim(TXTINV->text());
    linesCommission_ = BILL_DRCP;
    LBL_CANCELLED->setVisible(bill.cancelled);
    if (mode_.showsChargeOfBill && !mode_.showsCollectionCharge) {
        // The charge is the bill's own: its caption and amount are shown, the box that would
        // take typing stays away.
        const bool charged = storedFigures().charge > 0;
        for (QWidget* w : std::initializer_list<QWidget*>{Label27, LBLCOL_CH})
            w->setVisible(charged);
    }
    if (mode_.marksEndOfLines)
        markEndOfLines();
    showStoredFigures();
    loadedMoneyKey_ = moneyKey();
    loadedKey_ = shownKey();
    MF2->setCell(1, ColName);
    BILL_ROW = 1;
    BILL_COL = ColName;
    if (mode_.loadLeadsToCentre) {
        SAMPLIST->hide();
        // Leaving the reference box checks the reference, the bill's own, and goes on.
        if (txtkot->isEnabled() && txtkot->isVisible())
            txtkot->setFocus();
        else
            TXTSAMP->setFocus();
    } else if (MF2->isEnabled())
        MF2->setFocus();
    else if (CMDDEL)
        CMDDEL->setFocus();
}

void StoredBillScreen::markEndOfLines()
{
    int row = 1;
    while (row < MF2->Rows() && !MF2->TextMatrix(row, ColName).isEmpty())
        ++row;
    // A bill filling every row has no row left for the mark; Enter on its last line's
    // amount still leads on.
    if (row < MF2->Rows()) {
        MF2->setTextMatrix(row, ColName, QStringLiteral("NO"));
        TOTCAL();  // the row is the mark's now, not the next line to fill
    }
}

void StoredBillScreen::loadByRef()
{
    if (!mode_.offersNextNumbers)
        setBackColor(TXTREF, QColor(255, 255, 255));
    const QString ref = TXTREF->text();
    FindOptions o;
    o.refDaily = mode_.refOnBillDate || on(S().G_D_REF_DT);
    o.billDate = readBillDate(TXTRDT->displayText()).value_or(QDate());
    const LoadResult r = loadStoredBill(data(), ref, o);
    db_.release();
    if (mode_.unknownRefKeepsBill && billLoaded() && r.status == LoadResult::Status::Unknown) {
        // The number typed may be the loaded bill's new one: the bill stays as it is.
        MsgBox(loadRefusalText(r, ref));
        TXTREF->setFocus();
        return;
    }
    if (changedSinceLoad() && !AskYesNoDefaultNo(kDiscardChanges, Prompter::Icon::Question)) {
        TXTREF->setFocus();
        return;
    }
    if (r.ok()) {
        showLoaded(r.bill);
        return;
    }
    // Nothing of an earlier bill stays on the screen, so nothing can be saved over it.
    if (r.status != LoadResult::Status::EmptyRef) {
        const QString date = TXTRDT->displayText();
        CLEAR_FIELDS();
        TXTRDT->setText(date);
        TXTREF->setText(ref);
        triedRef_ = Trim(ref);
    }
    MsgBox(loadRefusalText(r, ref));
    TXTREF->setFocus();
}

void StoredBillScreen::TXTREF_Leave()
{
    if (!mode_.offersNextNumbers)
        setBackColor(TXTREF, QColor(255, 255, 255));
    if (!billLoaded()) {
        // Leaving the box with a reference typed takes the bill up, as Enter does; a
        // reference just refused is not looked up again on the way to another box.
        if (!Trim(TXTREF->text()).isEmpty() && Trim(TXTREF->text()) != triedRef_)
            loadByRef();
        return;
    }
    if (Trim(TXTREF->text()).isEmpty()) {
        MsgBox(QStringLiteral("REF NO SHOULD NOT EMPTY"));
        TXTREF->setFocus();
        return;
    }
    // The reference is the bill's own, or one no other bill of the date has: where the screen
    // leads on to the collection centre, the header's road goes on there.
    const bool own = Trim(TXTREF->text()) == Trim(loaded_.ref);
    if (!own) {
        // A new reference number for the loaded bill: no other bill of the date may have it.
        bool used = false;
        if (const auto date = readBillDate(TXTRDT->displayText()))
            used = refInUse(data(), TXTREF->text(), *date, loaded_.billNo);
        db_.release();
        if (used) {
            MsgBox(QStringLiteral("REF NO ALREADY EXSIST PLEASE ENTER ANOTHER REF NO"));
            TXTREF->setFocus();
            return;
        }
    }
    if (mode_.loadLeadsToCentre && !isUnloading() && isVisible() && TXTSAMP->isVisible() && TXTSAMP->isEnabled())
        TXTSAMP->setFocus();
}

std::optional<SaveResult> StoredBillScreen::storeBill(const QSqlDatabase& db, const BillDraft& bill,
                                                      const SaveOptions&)
{
    if (mode_.cancelOnly) {
        // The cancellation screen changes nothing but the cancel mark (the save key of the
        // discount box included).
        MsgBox(QStringLiteral("THIS SCREEN ONLY CANCELS BILLS: NOTHING IS SAVED"));
        return std::nullopt;
    }
    ModifyOptions o;
    o.discountIsPercent = on(S().G_D_DIS_PER);
    o.edition = edition();
    if (figuresAsStored())
        o.storedFigures = storedFigures();
    const ModifyResult m = saveStoredBill(db, bill, billLoaded() ? loaded_ : LoadedBill(), o);
    if (!m.ok()) {
        // A refusal of what a box holds says which bill stays unsaved as well.
        const bool ofABox = m.status == ModifyResult::Status::TooLarge || m.status == ModifyResult::Status::NotAnAmount
                            || m.status == ModifyResult::Status::NotWhole
                            || m.status == ModifyResult::Status::DiscountOverBill;
        const QString told = m.status == ModifyResult::Status::NotAnAmount ? notAnAmountText(m.field, o.discountIsPercent)
                                                                              : modifyResultText(m);
        MsgBox(told + (ofABox ? QLatin1Char('\n') + unsavedBillText() : QString()));
        switch (m.status) {
        case ModifyResult::Status::NotLoaded:
        case ModifyResult::Status::NoRef:
        case ModifyResult::Status::RefTaken:
        case ModifyResult::Status::RefNotNumber:
            TXTREF->setFocus();
            break;
        case ModifyResult::Status::BadDate:
            (m.field == QLatin1String("M_DT") ? TXTMDT : TXTRDT)->setFocus();
            break;
        case ModifyResult::Status::BillNoTaken:
        case ModifyResult::Status::NoBillNo:
            if (txtkot->isEnabled())
                txtkot->setFocus();
            break;
        case ModifyResult::Status::NotWhole:
        case ModifyResult::Status::DiscountOverBill:
            txtdisp->setFocus();
            break;
        case ModifyResult::Status::TooLarge:
        case ModifyResult::Status::NotAnAmount:
            (m.field == QLatin1String("PAYMENT")    ? txtpay
             : m.field == QLatin1String("DISCP")    ? txtdisp
             : m.field == QLatin1String("D_COL_CH") ? TXTCOL_CH
                                                    : LBLTOT)
                ->setFocus();
            break;
        default:
            break;
        }
        return std::nullopt;
    }
    SaveResult r;
    r.status = SaveResult::Status::Saved;
    r.billNo = m.billNo;
    r.ref = m.ref;
    r.uhid = m.uhid;  // the code of the bill as it now stands
    return r;
}

void StoredBillScreen::afterSave(const SaveResult& result)
{
    // The bill stays on the screen: entering its doctor box shows the doctor saved, not an
    // empty box that Enter would fill with SELF.
    SEL_TEXT = TXTINV->text();
    // The bill stays the loaded one, as now stored, so a second save is checked against it.
    const LoadResult r = loadStoredBillNo(data(), result.billNo);
    db_.release();
    if (r.ok()) {
        loaded_ = r.bill;
        // The payment box holds the payment at billing as now stored: money the save kept as
        // a receipt of the day it was taken stands among what was paid, not in the box again,
        // where a second save would take it a second time.
        if (toPaise(amountOf(txtpay->text())) != toPaise(amountOf(r.bill.draft.payment)))
            txtpay->setText(r.bill.draft.payment);
        // The figures as now stored, and the boxes that make them as they now stand.
        showStoredFigures();
        loadedMoneyKey_ = moneyKey();
        linesDoctor_ = Trim(TXTINV->text());
        linesCommission_ = BILL_DRCP;
        loadedKey_ = shownKey();
    } else {
        forget();
    }
}

void StoredBillScreen::CMDDEL_Click()
{
    if (!billLoaded()) {
        MsgBox(modifyResultText(ModifyResult{ModifyResult::Status::NotLoaded}));
        TXTREF->setFocus();
        return;
    }
    if (mode_.deletes)
        return deleteLoaded();
    // The cancelled bill is shown as stored, so changes typed and not saved would go without a
    // word: they are asked about first, and No leaves the bill on the screen as it is.
    if (changedSinceLoad() && !AskYesNoDefaultNo(kCancelDropsChanges, Prompter::Icon::Question))
        return;
    // The question names the money taken on the bill as it stands now, so the desk knows
    // what is to be handed back; a bill that cannot be read, or was taken out from under the
    // screen, is not asked about.
    const MoneyQuestion money = moneyQuestion(data(), loaded_.billNo, on(S().G_D_DIS_PER), MoneyQuestion::For::Cancel);
    db_.release();
    if (!money.ok()) {
        MsgBox(money.refusal);
        return;
    }
    if (!AskYesNoDefaultNo(QStringLiteral("ARE YOU SURE TO CANCEL THIS BILL\n") + money.line,
                           Prompter::Icon::Question))
        return;
    const qint64 billNo = loaded_.billNo;
    const CancelResult c = cancelBill(data(), billNo, G().LOGIN_USER_TYPE);
    db_.release();
    // A bill that stands cancelled, now or already, is told in the screen's own words.
    if (c.ok() && !mode_.cancelledText.isEmpty())
        MsgBox(mode_.cancelledText);
    else
        MsgBox(cancelResultText(c, billNo));
    if (!c.ok())
        return;
    // The screen shows the bill as it now stands: cancelled.
    const LoadResult r = loadStoredBillNo(data(), billNo);
    db_.release();
    if (r.ok())
        showLoaded(r.bill);
}

void StoredBillScreen::deleteLoaded()
{
    // The question names the money taken on the bill, as the cancel question does; a bill
    // that cannot be read, or was taken out from under the screen, is not asked about.
    const MoneyQuestion money = moneyQuestion(data(), loaded_.billNo, on(S().G_D_DIS_PER), MoneyQuestion::For::Delete);
    db_.release();
    if (!money.ok()) {
        MsgBox(money.refusal);
        if (money.gone)
            forget();
        return;
    }
    if (!AskYesNoDefaultNo(QStringLiteral("ARE YOU SURE TO DELETE THIS BILL\n") + money.line,
                           Prompter::Icon::Question))
        return;
    // The bill's lines and summary go in one transaction; its saved results, receipts, notes
    // and reports stay, and no bill number they carry is drawn again.
    const qint64 billNo = loaded_.billNo;
    const DeleteResult r = deleteBillLinesAndSummary(data(), billNo, G().LOGIN_USER_TYPE, edition());
    db_.release();
    MsgBox(deleteResultText(r, billNo));
    if (r.status == DeleteResult::Status::Deleted || r.status == DeleteResult::Status::NothingToDelete)
        forget();  // the values stay on the screen, but there is no stored bill to save over
}

// ---- printing --------------------------------------------------------------------------------

BillPrintResult StoredBillScreen::letterheadBill(bool preview)
{
    BillPrintResult r;
    const auto bill = billToPrint(data(), savedBillNo(), r);
    if (!bill)
        return r;
    const auto rpt = fillBill(*bill, BillLayout::Letterhead, edition());
    if (!rpt) {
        r.outcome = BillPrintResult::Outcome::Failed;
        r.error = QStringLiteral("the bill layout %1 could not be loaded").arg(billLayoutName(BillLayout::Letterhead, edition()));
        return r;
    }
    const bool logoOff = mode_.logoNeedsLogoPrint && S().G_D_LOGO_PRINT < 1;
    const bool bareReprint = mode_.reprintsWithoutSignatureOrBarcode;
    if (logoOff || bareReprint)
        leaveOutPictures(*rpt, logoOff, bareReprint);
    if (bareReprint)
        rpt->sections(2).controls(QStringLiteral("LBL_BARCODE")).setVisible(false);
    const QString billNo = QString::number(bill->billNo);
    auto ref = rpt->sections(2).controls(QStringLiteral("lblref"));
    if (!preview) {
        // Printed at once, the bill goes out as the desk keeps it, named by its bill number.
        ref.setCaption(billNo);
        leaveOutLetterhead(*rpt);
    } else {
        if (mode_.printNamesBillNo)
            ref.setCaption(billNo + QLatin1Char('/') + Trim(bill->refNo));
        if (mode_.printsBillAlone)
            leaveOutLetterhead(*rpt);
    }
    r = deliverBillPrint(*rpt, preview);
    if (edition() == Edition::Barcode && !bareReprint && !uhidPrintsAsBarcode(bill->uhid))
        r.warning = QStringLiteral("THE UHID \"%1\" CANNOT BE PRINTED AS A BAR CODE: IT HOLDS A CHARACTER "
                                   "A BAR CODE CANNOT CARRY")
                        .arg(Trim(bill->uhid));
    return r;
}

BillPrintResult StoredBillScreen::printLetterheadBill(PrintPath path)
{
    // A stored bill reprinted is looked at before it goes out: PRINT PREVIEW and the save
    // key always open the preview, whatever D_BILL_PP says.
    return letterheadBill(path != PrintPath::Print);
}

void StoredBillScreen::printAtOnce()
{
    if (!SAVE())
        return;
    MF2->setEnabled(false);
    const BillPrintResult r = letterheadBill(false);
    db_.release();
    tellPrintOutcome(r);
}

void StoredBillScreen::previewAtOnce()
{
    if (!saveDatedBill())
        return;
    const BillPrintResult r = letterheadBill(true);
    db_.release();
    tellPrintOutcome(r);
    // A bill that could not be shown stays on the screen.
    if (r.outcome != BillPrintResult::Outcome::Previewed)
        return;
    CLEAR_FIELDS();
    BILLGEON();
}

// ---- the next numbers and the bill date ----------------------------------------------------

void StoredBillScreen::BILLGEON()
{
    BillScreen::BILLGEON();
    offerNextNumbers();
}

void StoredBillScreen::offerNextNumbers()
{
    if (!mode_.offersNextNumbers)
        return;
    // The largest of all days: the reference offered does not restart by day here.
    QSqlDatabase d = data();
    const auto bill = nextBillNo(d);
    const auto ref = nextRefNo(d, false, QDate::currentDate());
    db_.release();
    txtkot->setText(bill ? QString::number(*bill) : QString());
    const QString offered = ref ? QString::number(*ref) : QString();
    TXTREF->setText(offered);
    lblrefpp->setText(offered);
    // No bill has the number offered yet: leaving the box on it looks nothing up.
    triedRef_ = offered;
}

void StoredBillScreen::salesPersonLeft()
{
    // Once the move is over: a question (another window) or the box's own list keeps the
    // focus; anywhere else on the screen the sales person leads on as Enter does.
    QTimer::singleShot(0, this, [this] {
        QWidget* now = QApplication::focusWidget();
        if (isUnloading() || !now || !isAncestorOf(now) || now == TXT_SALES_PER || now == DLIST.ifMade())
            return;
        salesPersonHandOff();
    });
}

void StoredBillScreen::billDateLeft()
{
    // Where the focus went is known once the move is over. A question of the screen (another
    // window), the reference or medical date box, and the ways to unlock the bill number
    // (the bill number box itself, the password box) are left where they are.
    QTimer::singleShot(0, this, [this] {
        QWidget* now = QApplication::focusWidget();
        if (isUnloading() || !now || !isAncestorOf(now))
            return;
        for (QWidget* w : std::initializer_list<QWidget*>{TXTRDT, TXTREF, TXTMDT, txtkot, TXTPASS})
            if (now == w)
                return;
        const bool medical = on(S().G_D_LIC_MOD);
        QWidget* next = medical ? static_cast<QWidget*>(TXTMDT) : TXTREF;
        if (next->isVisibleTo(this) && next->isEnabled())
            next->setFocus();
    });
}

void StoredBillScreen::doKeyRow(const KeyRow& row)
{
    if (row.does != KeyDoes::ClosesScreen)
        return BillScreen::doKeyRow(row);
    if (changedSinceLoad() && !AskYesNoDefaultNo(QStringLiteral("DO WANT TO QUIT "), Prompter::Icon::Question))
        return;
    leaveForMainScreen();
}

}  // namespace kesta
