#include "billing/FRMDUECOL.h"

#include "billing/BillRead.h"
#include "billing/BillTotals.h"
#include "billing/DuesReceipt.h"
#include "billing/StoredBill.h"
#include "common/Dates.h"
#include "common/Amounts.h"
#include "common/FormNames.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "platform/widgets/DateBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kesta {

using namespace billing;

namespace {

const QString kRefRefused = QStringLiteral("REFRENCE NO NOT FOUND PLEASE ENTER VALID REF. NO.");

BillScreenOptions duesOptions()
{
    BillScreenOptions o;
    // The bill number and reference are the loaded bill's; none is drawn.
    o.drawsNumbers = false;
    o.showsProfileList = false;
    o.quitShows = QStringLiteral("FRMUT");
    // Lines typed before a bill is loaded take the general price; the box beside the name
    // holds the collection centre.
    o.generalPriceOnly = true;
    o.asksMissingSex = false;
    o.namesInCapitals = true;
    o.testNamesFromStart = true;
    o.gridWalk = BillScreenOptions::nineColumnGrid();
    o.keys = duesKeys();
    o.fixedTitles = true;
    o.keepsWrongPassword = true;
    o.plainDoctorBox = true;
    // A loaded bill's doctor is entered selected: letters typed over it make a new choice,
    // which Enter opens the doctor list on, instead of being dropped for the bill's doctor.
    o.takenDoctorEnteredSelected = true;
    // Lines typed here are never stored (a collection is recorded against a stored bill):
    // a test taken stays on its line, with no total and no question about a second one.
    o.testStaysOnItsLine = true;
    o.totalsMarkNextAmount = false;
    // A doctor taken leads to the bill's first line, where a bill is begun.
    o.doctorListLeadsToFirstLine = true;
    return o;
}

QString money(double v) { return Format(v, QStringLiteral("######.00")); }

const QString kPaidCaption = QStringLiteral("TOTAL AMOUNT PAID");
// The discount box holds the discount as it was typed at billing, in rupees or per cent as the
// setting takes it.
QString discCaption() { return discountCaption(on(S().G_D_DIS_PER)); }

}  // namespace

FRMDUECOL::FRMDUECOL() : BillScreen(Name, duesOptions())
{
    setWindowTitle(QStringLiteral("DUES COLLECTION"));
    const QFont caption = sansFont(9.75, true);
    LBL_RDT1 = new QLabel(QStringLiteral("DUES COLLECTION DATE"), this);
    LBL_RDT1->setFont(caption);
    setTwipsGeometry(LBL_RDT1, 10500, 165, 2900, 300);
    TXTRDT1 = addControl<DateBox>(this, "TXTRDT1", 13450, 120, 1500, 375, sansFont(12, false));
    signalRefusedDateKeys(TXTRDT1);
    LBL_TOT_AMT_PAID = new QLabel(this);
    LBL_TOT_AMT_PAID->setObjectName(QStringLiteral("LBL_TOT_AMT_PAID"));
    LBL_TOT_AMT_PAID->setFont(sansFont(9.75, true));
    setTwipsGeometry(LBL_TOT_AMT_PAID, 120, 10200 - kLowerBandsUp, 4800, 400);
    // The frame "Previous Ref" beside the age unit and sex; nothing here writes a number in it.
    addPreviousRefFrame(10800, 520, 1900, 700);
    useFocusColour(TXTRDT1, true);

    // The collection centre stands at the right end of the patient's line, past the frame of
    // the previous reference, where nothing else is shown on this screen; its list, open until a
    // bill is loaded, hangs under it over no caption or box, and its hint, like the doctor's,
    // says that F3 adds one.
    setTwipsGeometry(Label16, 12850, 620, 2000, 300);
    setTwipsGeometry(TXTSAMP, 12850, 930, 2000, 375);
    setTwipsGeometry(SAMPLIST.get(), 12850, 1310, 2000, 1000);
    Label19 = new QLabel(QStringLiteral("F3 TO ADD"), this);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->setFont(Label20->font());
    setTwipsGeometry(Label19, 14950, 975, 1250, 300);
    // Both hints stand out in red from the captions.
    for (QLabel* hint : {Label19, Label20})
        setTextColour(hint, QColor(255, 0, 0));

    // Tab walks the screen from the bill date and reference down the patient's header, the
    // doctor, the grid and the total, then the buttons (PRINT PREVIEW and PRINT before QUIT, so
    // that Tab reaches the receipt's buttons before the one that leaves), the payment and the
    // discount, and last the collection date.
    const QList<QWidget*> chain{TXTRDT, TXTREF, txtkot, TXTSAMP, txtmr, txtname, txtage, List2, txtyfm, TXTINV,
                                MF2, LBLTOT, Command6, Command3, Command2, TXTPASS, txtpay, txtdisp, TXTRDT1};
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));

    // The dues mode's own answers to keys the bill screen gives other work: Enter in the
    // reference box loads a bill (it never checks the number as a new bill's), the payment
    // leads to PRINT PREVIEW, and the print buttons record a collection, not a bill.
    VbEvents::on(TXTREF).KeyPress = [this](int& k) { TXTREF_KeyPress(k); };
    // The reference box turns red when entered and white at the first change of its text;
    // left without typing, it stays red.
    dropFocusColour(TXTREF);
    VbEvents::on(TXTREF).GotFocus = [this] { setBackColor(TXTREF, kFocusRed); };
    VbEvents::on(TXTREF).Change = [this] { setBackColor(TXTREF, kWhite); };
    VbEvents::on(TXTREF).LostFocus = nullptr;
    VbEvents::on(TXTRDT1).KeyPress = [this](int& k) { TXTRDT1_KeyPress(k); };
    VbEvents::on(txtpay).KeyPress = [this](int& k) { txtpay_KeyPress(k); };
    VbEvents::on(txtdisp).KeyPress = [this](int& k) { txtdisp_KeyPress(k); };
    // The discount box takes no focus colour here: only the payment box is the one to type in.
    dropFocusColour(txtdisp);
    // F2 in the discount box stores a new bill on the bill screen; here nothing is stored
    // but a collection.
    VbEvents::on(txtdisp).KeyDown = [](int&, int) {};
    // F2 in the grid leaves it for the discount box, which turns red as it takes the focus
    // (it has no focus colour of its own here) and white again at the first key typed in it.
    VbEvents::on(MF2).KeyDown = [this](int& c, int s) {
        if (c != vbKey::F2) {
            MF2_KeyDown(c, s);
            return;
        }
        c = 0;
        setBackColor(txtdisp, kFocusRed);
        txtdisp->setFocus();
    };
    // The total is the sum of the lines and no bill is stored here: the box takes no typing
    // (Enter in it still leads on to the discount).
    LBLTOT->setReadOnly(true);
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    VbEvents::on(Command6).Click = [this] { Command6_Click(); };
    // QUIT acts on a press (a click, Enter or Space), never on the focus alone: Tab from PRINT
    // only brings the focus to it, as on the other bill screens, and a receipt typed stays.
}

void FRMDUECOL::Form_Activate()
{
    BillScreen::Form_Activate();
    LBLDIS_C->setText(discCaption());
}

bool FRMDUECOL::paymentUnsaved() const
{
    if (!loaded_ || saved_)
        return false;
    const QString typed = txtpay->text().trimmed();
    return !typed.isEmpty() && !(readAmount(typed) && *readAmount(typed) == 0);
}

bool FRMDUECOL::Form_QueryUnload()
{
    // Leaving loses nothing but a payment typed and not recorded: only then is the user asked.
    if (!paymentUnsaved())
        return true;
    return AskYesNoDefaultNo(QStringLiteral("THE PAYMENT TYPED IS NOT SAVED: QUIT WITHOUT SAVING IT?"),
                             Prompter::Icon::Question);
}

void FRMDUECOL::doKeyRow(const KeyRow& row)
{
    if (row.does != KeyDoes::ClosesScreen) {
        BillScreen::doKeyRow(row);
        return;
    }
    // Esc in the name box: the screen closes at once for the main screen (and the report
    // list, with the menu under it, when the screen was reached from there).
    if (!Form_QueryUnload())
        return;
    leaveForMainScreen();
}

// The end of the screen's load. No bill is taken up here (a reference entered does that):
// the screen is set out for collecting, with only what a collection needs on it.
void FRMDUECOL::loadBill()
{
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_MED_DT, TXTMDT, LBL_MOB, txtmob, LBL_EXFL, TXTUHID, lbl_ts_gp,
                                                      TXTGP, LBLINV, TXTINVD, LBL_SL_PR_C, TXT_SALES_PER, TXT_MSG,
                                                      cmd_clear, SEND})
        w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{txtkot, Label4, TXTREF, Label17})
        w->show();
    // A collection takes no charge: the box stands only when a loaded bill carries one.
    for (QWidget* w : std::initializer_list<QWidget*>{Label27, TXTCOL_CH, LBLCOL_CH})
        w->hide();
    // The hints of the new-bill screen name keys for typing a bill, which this screen does not
    // take.
    for (QWidget* w : std::initializer_list<QWidget*>{Label23, Label24})
        w->hide();
    LBL_DT->setText(QStringLiteral("DATE"));
    Label4->setText(QStringLiteral("BILL NO"));
    LBLDIS_C->setText(discCaption());
    TXTCOL_CH->setEnabled(false);
    TXTREF->clear();
    // The collection date is typed for each day's collections; the form offers none.
    TXTRDT1->clear();
    LBL_TOT_AMT_PAID->setText(kPaidCaption);
    BILLGEON();
    // The centre list stands open until a bill is loaded (the load hides it).
    SAMPLIST->show();
    SAMPLIST->raise();
    TXTRDT->setFocus();
}

// The bill number box until a bill is loaded: one above the highest receipt number the
// bill rows carry, 1 when they carry none.
void FRMDUECOL::BILLGEON()
{
    const qint64 next = nextCollectionNumber(data());
    db_.release(FormDb::Release::Always);
    txtkot->setText(QString::number(next));
    MF2->setEnabled(true);
}

// ---- loading a bill --------------------------------------------------------------------------

void FRMDUECOL::TXTREF_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    LOAD_BILL();
}

void FRMDUECOL::LOAD_BILL()
{
    const bool daily = on(S().G_D_REF_DT);
    const auto billDate = readBillDate(TXTRDT->displayText());
    if (daily && !billDate) {
        MsgBox(QStringLiteral("REF NO NOT FOUND"));
        return;
    }
    QSqlDatabase d = data();
    // A cancelled bill owes nothing: its reference finds a live bill only.
    const BillMatch m = findBillByRef(d, TXTREF->text(), FindOptions{daily, billDate.value_or(QDate()), true});
    if (m.status != BillMatch::Status::Found) {
        db_.release(FormDb::Release::Always);
        if (m.status == BillMatch::Status::Shared)
            MsgBox(sharedRefText(TXTREF->text(), m.billNos));
        else if (m.status == BillMatch::Status::Failed)
            MsgBox(QStringLiteral("THE BILL COULD NOT BE READ: ") + m.error);
        else
            MsgBox(QStringLiteral("REF NO NOT FOUND"));
        return;
    }
    QString error;
    // The figures a collection will be checked against are read before the bill shown, so
    // a change made in between makes the save refuse rather than pass unseen.
    const auto basis = duesBasis(d, m.billNo, &error);
    const auto bill = basis ? readBill(d, m.billNo, &error) : std::nullopt;
    // Without every receipt the due shown would be too high and invite a second collection.
    const auto figures = bill ? billFigures(d, m.billNo, on(S().G_D_DIS_PER), &error) : std::nullopt;
    db_.release(FormDb::Release::Always);
    if (!bill || !figures) {
        MsgBox(QStringLiteral("THE BILL COULD NOT BE READ: ") + error);
        return;
    }

    showBill(*bill);
    txtpay->setText(QStringLiteral("0"));
    loaded_ = Loaded{DuesBillKey{m.billNo, bill->ref, m.billDate}, TXTREF->text(), TXTRDT->displayText(), *figures,
                     *basis};
    saved_.reset();
    SUNCAL();
    for (QWidget* w : std::initializer_list<QWidget*>{MF2, LBLTOT, txtdisp})
        w->setEnabled(false);
    for (QListWidget* l : {List1.ifMade(), List2, List3.ifMade(), List4.ifMade(), DLIST.ifMade(), SAMPLIST.ifMade()})
        if (l)
            l->hide();
    // Whatever is owed can be collected, paise too.
    txtpay->setEnabled(figures->due() > 0);
    // The net counts the bill's collection charge: a bill with one shows it, so the figures
    // add up.
    const bool charged = amountOf(TXTCOL_CH->text()) > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Label27, TXTCOL_CH, LBLCOL_CH})
        w->setVisible(charged);
    TXTRDT1->setFocus();
}

// ---- the figures ------------------------------------------------------------------------------

void FRMDUECOL::SUNCAL()
{
    if (!loaded_) {
        BillScreen::SUNCAL();
        LBLDIS_C->setText(discCaption());
        return;
    }
    if (const auto typed = readAmount(txtpay->text()); typed && *typed < 0)
        txtpay->setText(QStringLiteral("0"));
    // The amount counts as it will be stored, with its paise; a text that is no amount counts
    // as nothing (PRINT refuses it).
    const double now = receivedAmount(txtpay->text()).value_or(0);
    const BillFigures& f = loaded_->figures;
    lbldisamt->setText(money(toRupees(f.discount)));
    LBLDISTOT->setText(money(toRupees(f.net)));
    LBLCOL_CH->clear();
    showPaid(toRupees(f.paid()), now, toRupees(f.balance() - toPaise(now)));
}

// The paid-so-far line and the due or refund, as the stored figures are: the amounts paid
// in two decimals, as money is written everywhere, so that the two amounts read apart; a due
// whole as a whole number, with paise to two decimals, as the bill screen shows it.
void FRMDUECOL::showPaid(double paidBefore, double now, double due)
{
    LBL_TOT_AMT_PAID->setText(QStringLiteral("TOTAL AMOUNT PAID  Rs.") + moneyText(toPaise(paidBefore))
                              + QStringLiteral("+") + moneyText(toPaise(now)));
    lbldue->setText(due >= 0 ? dueText(due) : QString());
    lblrefund->setText(due < 0 ? dueText(-due) : QString());
}

QString FRMDUECOL::amountRefusal(const QLineEdit* box) const
{
    if (box != txtpay)
        return BillScreen::amountRefusal(box);
    const TypedAmount typed = readTypedMoney(txtpay->text());
    CollectionResult r;
    if (typed.kind == TypedAmount::Kind::NotAnAmount)
        r.status = CollectionResult::Status::NotAnAmount;
    else if (typed.kind == TypedAmount::Kind::TooLarge && typed.value > 0)
        r.status = CollectionResult::Status::TooLarge;
    else
        return {};
    return collectionRefusalText(r);
}

QString FRMDUECOL::unsavedBillText() const { return QStringLiteral("NO RECEIPT IS SAVED FOR ") + billOnScreen(); }

void FRMDUECOL::txtpay_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    // A text that is no amount is told now, and stays in the box to be mended, never read as
    // 0; an amount not above 0 becomes 0.
    if (!amountTaken(txtpay))
        return;
    if (const TypedAmount typed = readTypedMoney(txtpay->text()); typed.usable() && !(typed.value > 0))
        txtpay->setText(QStringLiteral("0"));
    SUNCAL();
    Command6->setFocus();
}

void FRMDUECOL::txtdisp_KeyPress(int& k)
{
    setBackColor(txtdisp, kWhite);
    if (k != 13)
        return;
    k = 0;
    if (!amountTaken(txtdisp))
        return;
    if (!(amountOf(txtdisp->text()) > 0))
        txtdisp->setText(QStringLiteral("0"));
    SUNCAL();
    txtpay->setFocus();
}

void FRMDUECOL::TXTRDT1_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    if (txtpay->isEnabled())
        txtpay->setFocus();
    else
        Command6->setFocus();
}

// ---- saving and printing ----------------------------------------------------------------------

bool FRMDUECOL::SAVE()
{
    // The figures belong to the bill loaded since the form was last cleared, and only while
    // the boxes that name it still show it.
    if (!loaded_ || TXTREF->text() != loaded_->refBox || TXTRDT->displayText() != loaded_->dateBox) {
        MsgBox(kRefRefused);
        TXTREF->setFocus();
        return false;
    }
    const auto collectedOn = readBillDate(TXTRDT1->displayText());
    if (!collectedOn) {
        MsgBox(QStringLiteral("DATE IS NOT CORRECT"));
        TXTRDT1->setFocus();
        return false;
    }
    const QString unsaved = unsavedBillText();
    if (!numbersAsTyped({txtpay}, unsaved))
        return false;
    CollectionRequest req{loaded_->key, txtpay->text(), *collectedOn, on(S().G_D_DIS_PER), loaded_->basis};
    const CollectionResult r = recordCollection(data(), req, unconfirmed_);
    db_.release(FormDb::Release::Always);
    unconfirmed_.reset();
    if (r.unconfirmed.isSet())
        unconfirmed_ = r;
    if (!r.ok()) {
        const bool payment = r.status == CollectionResult::Status::BadPayment
                             || r.status == CollectionResult::Status::NotAnAmount
                             || r.status == CollectionResult::Status::TooLarge;
        MsgBox(collectionRefusalText(r) + (payment ? QLatin1Char('\n') + unsaved : QString()));
        (payment ? static_cast<QWidget*>(txtpay) : TXTREF)->setFocus();
        return false;
    }
    saved_ = r.receipt;
    if (r.foundStored)
        MsgBox(foundStoredText(r.receipt));
    // The form shows what was stored: the amount with its paise, and the due counted with
    // every receipt there was at the moment of saving.
    txtpay->setText(paidText(r.receipt.received));
    txtpay->setEnabled(false);
    showPaid(r.receipt.paidBefore, r.receipt.received, r.receipt.balance);
    return true;
}

bool FRMDUECOL::collected()
{
    if (saved_)
        return true;
    SUNCAL();
    return SAVE();
}

void FRMDUECOL::printReceipt(bool preview)
{
    const BillPrintResult r = printDuesReceipt(data(), *saved_, preview, edition());
    db_.release(FormDb::Release::Always);
    tellPrintOutcome(r);
    if (preview && r.outcome == BillPrintResult::Outcome::Previewed)
        CLEAR_FIELDS();
}

// PRINT: records the collection once; every further press prints the same receipt again.
void FRMDUECOL::Command3_Click()
{
    if (!collected())
        return;
    MF2->setEnabled(false);
    printReceipt(false);
}

// PRINT PREVIEW: records the collection (once), shows the receipt and clears the form for
// the next collection.
void FRMDUECOL::Command6_Click()
{
    if (!readBillDate(TXTRDT->displayText())) {
        MsgBox(QStringLiteral("DATE IS NOT CORRECT"));
        TXTRDT->setFocus();
        return;
    }
    if (!collected())
        return;
    MF2->setEnabled(false);
    printReceipt(true);
}

void FRMDUECOL::CLEAR_FIELDS()
{
    // The title, age and sex and the paid-so-far line stand until the next bill is loaded,
    // which writes them afresh.
    const QString title = txtmr->text();
    const QString age = txtage->text();
    const QString sex = txtyfm->text();
    BillScreen::CLEAR_FIELDS();
    txtmr->setText(title);
    txtage->setText(age);
    txtyfm->setText(sex);
    loaded_.reset();
    saved_.reset();
    unconfirmed_.reset();
    // The collection charge shown was the bill's, not the desk's.
    TXTCOL_CH->clear();
    LBLCOL_CH->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Label27, TXTCOL_CH, LBLCOL_CH})
        w->hide();
    // The next reference typed replaces the last one rather than extending it.
    TXTREF->setFocus();
    TXTREF->selectAll();
}

}  // namespace kesta
