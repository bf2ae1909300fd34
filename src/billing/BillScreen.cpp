#include "billing/BillScreen.h"

#include "billing/BillLine.h"
#include "common/FormNames.h"
#include "common/HandOver.h"
#include "common/NumberBox.h"
#include "common/Dates.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "data/RowCursor.h"
#include "data/Settings.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/CellEditor.h"
#include "platform/grid/FlexGrid.h"
#include "platform/widgets/DateBox.h"
#include "platform/forms/BackToIndex.h"

#include <QApplication>
#include "platform/forms/FormStyle.h"

#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QSqlQuery>

namespace kesta {

namespace {

const QColor kFormBack(128, 128, 255);
const QColor kPink(255, 192, 255);
const QColor kOrange(255, 192, 128);
const QColor kLightGrey(224, 224, 224);
const QColor kYellowText(255, 255, 0);
const QColor kGreenText(128, 255, 128);
const QColor kRedText(192, 0, 0);

}  // namespace

BillScreenOptions::GridWalk BillScreenOptions::nineColumnGrid()
{
    GridWalk g;
    g.lastShownColumn = billing::ColDrcp;
    g.enterEndsLineAt = billing::ColAmount;
    g.rateEnterStaysOnRate = false;
    return g;
}

BillScreenOptions BillScreenOptions::viewingStoredBill()
{
    BillScreenOptions o;
    o.drawsNumbers = false;
    o.showsProfileList = false;
    o.viewOnly = true;
    o.asksMissingSex = false;
    o.f12MarksCommission = false;
    o.gridWalk = nineColumnGrid();
    return o;
}

BillScreenOptions BillScreenOptions::changingStoredBill()
{
    BillScreenOptions o;
    o.drawsNumbers = false;
    o.partyClearsAmounts = false;
    o.f12MarksCommission = false;
    o.totalsFollowLines = true;
    o.takenDoctorEnteredSelected = true;
    return o;
}

BillScreen::BillScreen(const QString& name, const BillScreenOptions& options)
    : VbForm(name, Kind::TopLevel),
      SALES_PER_TXT(options.sharesSalesPerson ? G().SALES_PER_TXT : ownSalesPerson_),
      opt_(options)
{
    buildControls();
    wireEvents();
}

BillScreen::~BillScreen() { delete editor_; }

// ---- layout ------------------------------------------------------------------------------

void BillScreen::buildControls()
{
    setWindowTitle(QString());
    setFormColour(this, kFormBack);

    const QFont caption = sansFont(9.75, true);
    const QFont smallCaption = sansFont(8.25, true);
    const QFont box = sansFont(12, false);
    const QFont boldBox = sansFont(12, true);
    const QFont amount = sansFont(12, true);

    auto label = [&](const QString& text, int l, int t, int w, int h, const QFont& f) {
        auto* lb = new QLabel(text, this);
        lb->setFont(f);
        setTwipsGeometry(lb, l, t, w, h);
        return lb;
    };
    auto edit = [&](const char* objectName, int l, int t, int w, int h, const QFont& f) {
        return addControl<QLineEdit>(this, objectName, l, t, w, h, f);
    };
    auto list = [&](const char* objectName, int l, int t, int w, int h, const QFont& f) {
        auto* lw = addControl<QListWidget>(this, objectName, l, t, w, h, f);
        return lw;
    };
    auto amountLabel = [&](int l, int t, int w) {
        auto* lb = label(QString(), l, t, w, 375, amount);
        lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lb->setAutoFillBackground(true);
        QPalette p = lb->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 255));
        lb->setPalette(p);
        return lb;
    };
    auto button = [&](const QString& text, int l, int t, int w, int h, const QColor& c) {
        auto* b = new QPushButton(text, this);
        b->setFont(caption);
        setTwipsGeometry(b, l, t, w, h);
        setBackColor(b, c);
        b->setAutoDefault(false);
        return b;
    };
    // The dates take the keys pressed first, whichever way their box is entered.
    auto dateBox = [&](const char* objectName, int l, int t) {
        return addControl<DateBox>(this, objectName, l, t, 1500, 375, box);
    };

    // Band 1: bill number, dates, reference and mobile numbers.
    Label4 = label(QStringLiteral("Bill No"), 120, 165, 900, 300, caption);
    txtkot = edit("txtkot", 1020, 120, 1200, 375, box);
    LBL_DT = label(QStringLiteral("App. Date"), 2400, 165, 1150, 300, caption);
    TXTRDT = dateBox("TXTRDT", 3600, 120);
    LBL_MED_DT = label(QStringLiteral("Med Date"), 5250, 165, 1200, 300, caption);
    TXTMDT = dateBox("TXTMDT", 6500, 120);
    Label17 = label(QStringLiteral("Ref No."), 8150, 165, 900, 300, caption);
    TXTREF = edit("TXTREF", 9100, 120, 1300, 375, boldBox);
    LBL_MOB = label(QStringLiteral("Perposal No."), 10500, 165, 1500, 300, caption);
    txtmob = edit("txtmob", 12050, 120, 2400, 375, boldBox);

    // Band 2: patient type, title, name, age, age unit and sex, the extra field.
    Label16 = label(QStringLiteral("Patient Type"), 120, 620, 1700, 300, caption);
    TXTSAMP = edit("TXTSAMP", 120, 930, 1700, 375, box);
    txtmr = edit("txtmr", 1950, 930, 1200, 375, box);
    Label6 = label(QStringLiteral("Name"), 1950, 620, 1200, 300, caption);
    txtname = edit("txtname", 3250, 930, 5000, 375, boldBox);
    Label18 = label(QStringLiteral("Age/Serx"), 8400, 620, 1500, 300, smallCaption);
    txtage = edit("txtage", 8400, 930, 800, 375, box);
    txtyfm = edit("txtyfm", 9300, 930, 1300, 375, box);
    // The older edition's caption is narrower: its UHID is typed, never a composed code.
    LBL_EXFL = label(QStringLiteral("UHID"), 10800, 620, edition() == Edition::Sms ? 2880 : 3000, 300, caption);
    TXTUHID = edit("TXTUHID", 10800, 930, 3600, 375, box);

    // Band 3: referring doctor and test group.
    Label7 = label(QStringLiteral("Doctor Name"), 120, 1545, 1700, 300, caption);
    TXTINV = edit("TXTINV", 1950, 1500, 5000, 375, boldBox);
    Label20 = label(QStringLiteral("F3 TO ADD"), 7050, 1545, 1250, 300, caption);
    lbl_ts_gp = label(QStringLiteral("Test Group"), 10800, 1545, 1400, 300, caption);
    TXTGP = edit("TXTGP", 12250, 1500, 3000, 375, boldBox);

    // Band 4: test summary, the grid with its lists, the hints.
    LBLINV = label(QStringLiteral("Investigation"), 120, 2095, 1700, 300, caption);
    TXTINVD = edit("TXTINVD", 1950, 2050, 13300, 375, boldBox);
    MF2 = new FlexGrid(this);
    MF2->setObjectName(QStringLiteral("MF2"));
    setTwipsGeometry(MF2, 120, 2520, 13500, 6150 - kLowerBandsUp);
    LBL_PROFILE = label(QStringLiteral("PROFILES (Tab)"), 13800, 2520, 4000, 300, caption);
    // The profile list: on the screens that show it, made with the screen; elsewhere only
    // if something asks for it.
    makeOnUse(List5, "List5", 13800, 2820, 4000, 5850 - kLowerBandsUp, box, false, Qt::StrongFocus,
              [this](QListWidget* l) { VbEvents::on(l).KeyPress = [this](int& k) { List5_KeyPress(k); }; });
    if (opt_.showsProfileList)
        List5.get();
    Label23 = label(QStringLiteral("PRESS F2 TO QUIT FROM SELECTION OF ITEM"), 120, 8730 - kLowerBandsUp, 8000, 300, caption);
    Label24 = label(QStringLiteral("FOR DELETE A SELECTED ITEM  FIRST HIGH LIGHT  ITEM AND PRESS F7"), 120, 9030 - kLowerBandsUp,
                    9000, 300, caption);
    setTextColour(Label23, kYellowText);
    setTextColour(Label24, kYellowText);

    // Band 5: buttons and sales person, totals, notice text.
    Command6 = button(QStringLiteral("PRINT PREVIEW"), 120, 9450 - kLowerBandsUp, 1900, 500, kOrange);
    Command3 = button(QStringLiteral("PRINT"), 2120, 9450 - kLowerBandsUp, 1300, 500, kOrange);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2 = button(QStringLiteral("QUIT"), 3520, 9450 - kLowerBandsUp, 1200, 500, kOrange);
    Command2->setObjectName(QStringLiteral("Command2"));
    LBL_SL_PR_C = label(QStringLiteral("SALES PERSON/PARTY"), 120, 10110 - kLowerBandsUp, 3000, 300, caption);
    TXT_SALES_PER = edit("TXT_SALES_PER", 120, 10420 - kLowerBandsUp, 4600, 400, boldBox);

    Label3 = label(QStringLiteral("TOTAL"), 5000, 9490 - kLowerBandsUp, 2100, 300, smallCaption);
    setTextColour(Label3, kGreenText);
    LBLTOT = edit("LBLTOT", 7150, 9450 - kLowerBandsUp, 1500, 375, amount);
    LBLTOT->setAlignment(Qt::AlignRight);
    LBLDIS_C = label(QStringLiteral("Disc. %"), 5000, 9890 - kLowerBandsUp, 2100, 300, smallCaption);
    txtdisp = edit("txtdisp", 7150, 9850 - kLowerBandsUp, 1500, 375, box);
    txtdisp->setAlignment(Qt::AlignRight);
    lbldisamt = amountLabel(8750, 9850 - kLowerBandsUp, 1500);
    Label27 = label(QStringLiteral("Collection Charge"), 5000, 10290 - kLowerBandsUp, 2100, 300, smallCaption);
    setTextColour(Label27, kRedText);
    TXTCOL_CH = edit("TXTCOL_CH", 7150, 10250 - kLowerBandsUp, 1500, 375, box);
    TXTCOL_CH->setAlignment(Qt::AlignRight);
    LBLCOL_CH = amountLabel(8750, 10250 - kLowerBandsUp, 1500);
    Label15 = label(QStringLiteral("TOTAL"), 5000, 10690 - kLowerBandsUp, 2100, 300, smallCaption);
    setTextColour(Label15, kGreenText);
    LBLDISTOT = amountLabel(7150, 10650 - kLowerBandsUp, 1500);

    Label9 = label(QStringLiteral("Amount Paid"), 10450, 9490 - kLowerBandsUp, 2300, 300, smallCaption);
    txtpay = edit("txtpay", 12800, 9450 - kLowerBandsUp, 1500, 375, box);
    txtpay->setAlignment(Qt::AlignRight);
    Label12 = label(QStringLiteral("Amount Due"), 10450, 9890 - kLowerBandsUp, 2300, 300, smallCaption);
    setTextColour(Label12, kRedText);
    lbldue = amountLabel(12800, 9850 - kLowerBandsUp, 1500);
    Label14 = label(QStringLiteral("Amount to be Refund"), 10450, 10290 - kLowerBandsUp, 2300, 300, smallCaption);
    setTextColour(Label14, kYellowText);
    lblrefund = amountLabel(12800, 10250 - kLowerBandsUp, 1500);

    TXT_MSG = new QPlainTextEdit(this);
    TXT_MSG->setObjectName(QStringLiteral("TXT_MSG"));
    TXT_MSG->setFont(sansFont(8.25, true));
    setTwipsGeometry(TXT_MSG, 14450, 9450 - kLowerBandsUp, 3400, 1150);
    cmd_clear = button(QStringLiteral("CLEAR MESSAGE BOX"), 14450, 10680 - kLowerBandsUp, 2100, 420, kLightGrey);
    SEND = button(QStringLiteral("SEND SMS"), 16600, 10680 - kLowerBandsUp, 1250, 420, kLightGrey);
    for (QPushButton* b : {cmd_clear, SEND})
        b->setFont(smallCaption);

    // The supervisor password, above the totals.
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    setTwipsGeometry(Frame1, 10450, 8730 - kLowerBandsUp, 4000, 620);
    Label8 = new QLabel(QStringLiteral("PASSWORD"), Frame1);
    Label8->setFont(caption);
    setTextColour(Label8, kRedText);
    setTwipsGeometry(Label8, 120, 150, 1300, 300);
    TXTPASS = new QLineEdit(Frame1);
    TXTPASS->setObjectName(QStringLiteral("TXTPASS"));
    TXTPASS->setEchoMode(QLineEdit::Password);
    TXTPASS->setFont(box);
    setTwipsGeometry(TXTPASS, 1500, 120, 2350, 375);
    TXTRDTW = edit("TXTRDTW", 3600, 120, 1500, 375, box);
    TXTRDTW->hide();

    // The pick lists open over what lies below their boxes, so they come last. Those hidden
    // until a key opens them are made when first used.
    makeOnUse(SAMPLIST, "SAMPLIST", 120, 1310, 1700, 1000, caption, false, Qt::ClickFocus,
              [this](QListWidget* l) { VbEvents::on(l).KeyPress = [this](int& k) { SAMPLIST_KeyPress(k); }; });
    makeOnUse(List4, "List4", 1950, 1310, 1600, 2000, caption, false, Qt::ClickFocus, [this](QListWidget* l) {
        VbEvents::on(l).GotFocus = [this] { List4_GotFocus(); };
        VbEvents::on(l).KeyPress = [this](int& k) { List4_KeyPress(k); };
    });
    List2 = list("List2", 8400, 1310, 1300, 1300, caption);
    makeOnUse(List3, "List3", 9300, 1310, 1300, 700, box, false, Qt::ClickFocus,
              [this](QListWidget* l) { VbEvents::on(l).KeyPress = [this](int& k) { List3_KeyPress(k); }; });
    makeOnUse(DLIST, "DLIST", 1950, 1880, 5000, 2700, boldBox, false, Qt::ClickFocus, [this](QListWidget* l) {
        VbEvents::on(l).KeyDown = [this](int& c, int s) { DLIST_KeyDown(c, s); };
        VbEvents::on(l).KeyPress = [this](int& k) { DLIST_KeyPress(k); };
        VbEvents::on(l).LostFocus = [this] { DLIST_LostFocus(); };
    });
    makeOnUse(List6, "List6", 12250, 1880, 3000, 2400, boldBox, true, Qt::ClickFocus,
              [this](QListWidget* l) { VbEvents::on(l).KeyPress = [this](int& k) { List6_KeyPress(k); }; });
    makeOnUse(List1, "List1", 120, 2900, 7000, 3000, boldBox, true, Qt::ClickFocus,
              [this](QListWidget* l) {
                  VbEvents::on(l).KeyPress = [this](int& k) { List1_KeyPress(k); };
                  VbEvents::on(l).KeyDown = [this](int& c, int s) { List1_KeyDown(c, s); };
              });
    TEXT2 = new QLineEdit(this);
    TEXT2->setObjectName(QStringLiteral("TEXT2"));
    TEXT2->hide();

    // The grid: line numbers and headings, light yellow cells, light green fixed cells.
    MF2->setFont(sansFont(12, true));
    // The row numbers' width first: the grid then never measures its hundred row numbers.
    MF2->setColWidth(0, 500);
    MF2->setRows(105);
    MF2->setCols(16);
    {
        QPalette p = MF2->palette();
        p.setColor(QPalette::Base, kGridBack);
        MF2->setPalette(p);
        MF2->setFixedBackColor(QColor(192, 255, 192));
        MF2->verticalHeader()->setDefaultSectionSize(MF2->fontMetrics().height() + 8);
        // Headings in a smaller type, so that they fit the narrow amount columns.
        MF2->horizontalHeader()->setFont(sansFont(9.75, true));
    }
    editor_ = new CellEditor(MF2, TEXT2);
    editor_->setNumberColumn(billing::ColQty, grouped(NumberRule{5, 2, false}));
    editor_->setNumberColumn(billing::ColRate, grouped(amountRule()));
    editor_->setNumberColumn(billing::ColAmount, grouped(amountRule()));
    // The codes come with the test, and the columns the screen does not show are never typed.
    for (int c = billing::ColName; c <= billing::BillLineCols; ++c)
        if (billing::isCodeColumn(c) || c > opt_.gridWalk.lastShownColumn)
            editor_->setFixedColumn(c);

    // Tab walks the screen in its design order, which is not the Enter chain: the collection
    // charge comes right after the reference number, the grid right after the extra field,
    // and the doctor and the test group come late, after the totals. Hidden and disabled
    // boxes are passed by. A screen that shows the profile list has it right after the grid.
    // The cell editor takes no Tab of its own, but Tab out of it goes on from the grid.
    QList<QWidget*> chain{txtkot, TXTRDT, TXTMDT, TXTREF, TXTCOL_CH, TXTRDTW, txtmob, TXTSAMP, txtmr,
                          txtname, txtage, List2, txtyfm, TXTUHID, MF2, TEXT2, List5.ifMade(), txtdisp, txtpay,
                          Command6, Command3, Command2, TXTPASS, LBLTOT, TXTINVD, TXTINV, TXTGP,
                          TXT_SALES_PER, cmd_clear, SEND, TXT_MSG};
    chain.removeAll(nullptr);
    for (int i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));
    TEXT2->setFocusPolicy(Qt::ClickFocus);
    TXT_MSG->setTabChangesFocus(true);
}

void BillScreen::wireEvents()
{
    // Boxes that turn red with the focus; most turn white again as their text changes.
    for (QLineEdit* e : {TXTRDT, TXTMDT, TXTREF, txtmob, TXTSAMP, txtmr, txtyfm, txtpay, TXTINV, TXTGP})
        useFocusColour(e, true);
    for (QLineEdit* e : {txtkot, txtname, txtage, TXTUHID, txtdisp, TXTCOL_CH, TXT_SALES_PER, LBLTOT})
        useFocusColour(e, false);

    VbEvents::on(txtkot).KeyPress = [this](int& k) { txtkot_KeyPress(k); };
    VbEvents::on(TXTRDT).KeyPress = [this](int& k) { TXTRDT_KeyPress(k); };
    VbEvents::on(TXTRDT).KeyUp = [this](int& c, int s) { TXTRDT_KeyUp(c, s); };
    VbEvents::on(TXTMDT).KeyPress = [this](int& k) { TXTMDT_KeyPress(k); };
    VbEvents::on(TXTMDT).KeyUp = [this](int& c, int s) { TXTMDT_KeyUp(c, s); };
    VbEvents::on(TXTREF).KeyDown = [this](int& c, int s) { TXTREF_KeyDown(c, s); };
    VbEvents::on(TXTREF).KeyUp = [this](int& c, int s) { TXTREF_KeyUp(c, s); };
    VbEvents::on(TXTREF).KeyPress = [this](int& k) { TXTREF_KeyPress(k); };
    VbEvents::on(TXTREF).LostFocus = [this] { TXTREF_LostFocus(); };
    VbEvents::on(TXTRDTW).KeyPress = [this](int& k) { TXTRDTW_KeyPress(k); };
    VbEvents::on(txtmob).KeyPress = [this](int& k) { txtmob_KeyPress(k); };
    VbEvents::on(txtmob).KeyUp = [this](int& c, int s) { txtmob_KeyUp(c, s); };
    VbEvents::on(TXTSAMP).GotFocus = [this] { TXTSAMP_GotFocus(); };
    VbEvents::on(TXTSAMP).KeyPress = [this](int& k) { TXTSAMP_KeyPress(k); };
    VbEvents::on(TXTSAMP).KeyDown = [this](int& c, int s) { TXTSAMP_KeyDown(c, s); };
    VbEvents::on(txtmr).KeyPress = [this](int& k) { txtmr_KeyPress(k); };
    VbEvents::on(txtmr).KeyDown = [this](int& c, int s) { txtmr_KeyDown(c, s); };
    VbEvents::on(txtmr).GotFocus = [this] { showSearchText(txtmr, txtmr->text(), true); };
    VbEvents::on(txtmr).Change = [this] { H().SEL_MR = txtmr->text(); };
    VbEvents::on(txtname).KeyPress = [this](int& k) { txtname_KeyPress(k); };
    VbEvents::on(txtname).KeyDown = [this](int& c, int s) { txtname_KeyDown(c, s); };
    VbEvents::on(txtage).KeyPress = [this](int& k) { txtage_KeyPress(k); };
    VbEvents::on(txtage).Change = [this] { H().SEL_AGE = txtage->text(); };
    VbEvents::on(List2).GotFocus = [this] { List2_GotFocus(); };
    VbEvents::on(List2).KeyDown = [this](int& c, int s) { List2_KeyDown(c, s); };
    VbEvents::on(List2).KeyPress = [this](int& k) { List2_KeyPress(k); };
    VbEvents::on(txtyfm).KeyPress = [this](int& k) { txtyfm_KeyPress(k); };
    VbEvents::on(txtyfm).Change = [this] { H().SEL_YFM = txtyfm->text(); };
    VbEvents::on(TXTUHID).KeyPress = [this](int& k) { TXTUHID_KeyPress(k); };
    VbEvents::on(TXTPASS).KeyPress = [this](int& k) { TXTPASS_KeyPress(k); };

    VbEvents::on(TXTINV).GotFocus = [this] { TXTINV_GotFocus(); };
    VbEvents::on(TXTINV).Change = [this] {
        if (opt_.plainDoctorBox)
            return;  // typed as in any box
        if (TXTINV->text() != SEL_TEXT)
            TXTINV->setText(SEL_TEXT);
    };
    VbEvents::on(TXTINV).KeyDown = [this](int& c, int s) { TXTINV_KeyDown(c, s); };
    VbEvents::on(TXTINV).KeyPress = [this](int& k) { TXTINV_KeyPress(k); };
    VbEvents::on(TXTINV).LostFocus = [this] { TXTINV_LostFocus(); };
    VbEvents::on(TXT_SALES_PER).GotFocus = [this] { TXT_SALES_PER_GotFocus(); };
    VbEvents::on(TXT_SALES_PER).Change = [this] {
        setBackColor(TXT_SALES_PER, kWhite);
        if (TXT_SALES_PER->text() != SALES_PER_TXT)
            TXT_SALES_PER->setText(SALES_PER_TXT);
    };
    VbEvents::on(TXT_SALES_PER).KeyDown = [this](int& c, int s) { TXT_SALES_PER_KeyDown(c, s); };
    VbEvents::on(TXT_SALES_PER).KeyPress = [this](int& k) { TXT_SALES_PER_KeyPress(k); };
    VbEvents::on(TXT_SALES_PER).LostFocus = [this] { TXT_SALES_PER_LostFocus(); };
    VbEvents::on(TXTGP).GotFocus = [this] { showSearchText(TXTGP, SEL_GROUP, false); };
    VbEvents::on(TXTGP).KeyDown = [this](int& c, int s) { TXTGP_KeyDown(c, s); };
    VbEvents::on(TXTGP).KeyPress = [this](int& k) { TXTGP_KeyPress(k); };
    for (QLineEdit* e : {TXTSAMP, TXTINV, TXT_SALES_PER, TXTGP})
        keepsCaretAtEndOnTab(e);
    enteredAgainAfterClick(TXTINV, [this] { TXTINV_GotFocus(); });
    enteredAgainAfterClick(TXT_SALES_PER, [this] { TXT_SALES_PER_GotFocus(); });

    MF2->EnterCell = [this] { MF2_EnterCell(); };
    MF2->LeaveCell = [this] { MF2_LeaveCell(); };
    VbEvents::on(MF2).GotFocus = [this] { MF2_GotFocus(); };
    VbEvents::on(MF2).LostFocus = [this] { MF2_LostFocus(); };
    VbEvents::on(MF2).KeyDown = [this](int& c, int s) { MF2_KeyDown(c, s); };
    VbEvents::on(MF2).KeyPress = [this](int& k) { MF2_KeyPress(k); };
    VbEvents::on(TEXT2).GotFocus = [this] { TEXT2_GotFocus(); };
    VbEvents::on(TEXT2).Change = [this] { TEXT2_GotFocus(); };
    VbEvents::on(TEXT2).KeyDown = [this](int& c, int s) { TEXT2_KeyDown(c, s); };
    VbEvents::on(TEXT2).KeyPress = [this](int& k) { TEXT2_KeyPress(k); };
    // An editor left open while the focus went elsewhere would write into whatever cell is
    // current when it is next used: it closes instead, writing nothing.
    VbEvents::on(TEXT2).LostFocus = [this] {
        if (QApplication::focusWidget() != List1.ifMade() && TEXT2->isVisible()) {
            TEXT2->hide();
            TEXT2->clear();
        }
    };

    // An amount box is entered with its text selected, so the amount typed replaces the "0"
    // the totals put there.
    for (QLineEdit* e : {LBLTOT, txtdisp, TXTCOL_CH, txtpay})
        VbEvents::on(e).GotFocus = [e] { e->selectAll(); };
    VbEvents::on(LBLTOT).KeyPress = [this](int& k) { LBLTOT_KeyPress(k); };
    totalLeft_ = new LeaveReason(LBLTOT);
    VbEvents::on(LBLTOT).LostFocus = [this] { LBLTOT_LostFocus(); };
    VbEvents::on(txtdisp).KeyPress = [this](int& k) { txtdisp_KeyPress(k); };
    VbEvents::on(txtdisp).KeyDown = [this](int& c, int s) { txtdisp_KeyDown(c, s); };
    VbEvents::on(TXTCOL_CH).KeyPress = [this](int& k) { TXTCOL_CH_KeyPress(k); };
    VbEvents::on(txtpay).KeyPress = [this](int& k) { txtpay_KeyPress(k); };
    auto escQuits = [this](int& k) {
        if (k == 27) {
            k = 0;
            ES_CALL2();
        }
    };
    VbEvents::on(Command3).KeyPress = escQuits;
    VbEvents::on(Command6).KeyPress = escQuits;
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    VbEvents::on(Command6).Click = [this] { Command6_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    VbEvents::on(cmd_clear).Click = [this] { cmd_clear_Click(); };
    VbEvents::on(SEND).Click = [this] { SEND_Click(); };

    if (opt_.viewOnly) {
        TXT_MSG->setReadOnly(true);
        VbEvents::on(Command3).Click = nullptr;
        VbEvents::on(Command6).Click = nullptr;
    }
}

// ---- kept between openings ----------------------------------------------------------------

void BillScreen::keepControlsBetweenOpenings()
{
    builtLook_.clear();
    // The screen's own controls only: the parts of a list, grid or text box (scroll bars, view
    // ports, headings) are each control's own to show and size. The desk's focus mark moves
    // from window to window and belongs to none.
    QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    controls += Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls) {
        if (w->objectName() == QLatin1String("deskFocusMark"))
            continue;
        BuiltLook look;
        look.control = w;
        look.hidden = w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
        look.disabled = w->testAttribute(Qt::WA_ForceDisabled);
        look.ownPalette = w->testAttribute(Qt::WA_SetPalette);
        look.ownFont = w->testAttribute(Qt::WA_SetFont);
        look.palette = w->palette();
        look.font = w->font();
        look.geometry = w->geometry();
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            look.text = e->text();
            look.readOnly = e->isReadOnly();
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            look.text = l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            look.text = b->text();
        }
        builtLook_ << look;
    }
    builtColumnWidths_.clear();
    for (int c = 0; c < MF2->horizontalHeader()->count(); ++c)
        builtColumnWidths_ << MF2->horizontalHeader()->sectionSize(c);
}

void BillScreen::takeUpAgain()
{
    // The values of the earlier opening, as a new screen has them.
    BILL_ROW = 1;
    BILL_COL = 1;
    BILL_DRCP = 0;
    commissionOnLines_ = 0;
    BILL_GROSS = 0;
    SEL_TEXT.clear();
    SEL_DOCTOR.clear();
    DLIST_FLAG = 0;
    SALES_PER_SEL.clear();
    PICK_LIST2.clear();
    CUR_TEST_NAME.clear();
    SEARCH_TEXT.clear();
    I1 = 0;
    supervisorHash_.clear();
    MSG_IT.clear();
    SEL_GROUP.clear();
    SEL_GROUP_MATCH.clear();
    GROUP_LIST_OPENED = 0;
    doctorMatched_.clear();
    doctorTaken_.clear();
    doctorOfBill_ = QString();
    titleTyped_.clear();
    titleBefore_.clear();
    titleChanging_ = false;
    testCodeTyped_ = false;
    salesMatched_.clear();
    salesTaken_.clear();
    salesTyped_ = false;
    ownSalesPerson_.clear();
    noticeAmount_.clear();
    noticeGreeting_.clear();
    uhidComposed_.clear();
    ownBillNo_ = 0;
    unconfirmed_.reset();
    outsideAmount_ = 0;
    discountAmount_ = 0;
    markedRows_.clear();
    db_ = FormDb(db_.role());
    delete totalLeft_;
    totalLeft_ = new LeaveReason(LBLTOT);

    // The pick lists are made again when first used, with what this opening reads for them.
    pendingEntries_.clear();
    for (MadeOnUse<QListWidget>* l : {&SAMPLIST, &List4, &List3, &DLIST, &List6, &List1, &List5})
        l->forget();
    if (opt_.showsProfileList)
        List5.get();
    List2->clear();

    // Every control as built: shown or hidden, enabled, coloured, sized and captioned as then,
    // the boxes empty. What their handlers would do on the change is no part of this.
    for (const BuiltLook& look : std::as_const(builtLook_)) {
        QWidget* w = look.control;
        if (!w)
            continue;
        const QSignalBlocker quiet(w);
        w->setPalette(look.ownPalette ? look.palette : QPalette());
        w->setAttribute(Qt::WA_SetPalette, look.ownPalette);
        w->setFont(look.ownFont ? look.font : QFont());
        w->setAttribute(Qt::WA_SetFont, look.ownFont);
        w->setGeometry(look.geometry);
        w->setEnabled(!look.disabled);
        w->setHidden(look.hidden);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(look.text);
            e->setReadOnly(look.readOnly);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(look.text);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setText(look.text);
        }
    }
    {
        const QSignalBlocker quiet(TXT_MSG);
        TXT_MSG->clear();
    }
    forgetRefusedKeys(this);

    // The grid: no line, every cell in a new grid's look, the columns as built, in view from
    // its first cell; the screen's handlers hear nothing of it.
    auto enter = std::move(MF2->EnterCell);
    auto leave = std::move(MF2->LeaveCell);
    MF2->EnterCell = nullptr;
    MF2->LeaveCell = nullptr;
    MF2->clearData();
    MF2->clearCells();
    for (int c = 0; c < builtColumnWidths_.size(); ++c) {
        MF2->setColumnHidden(c, false);
        MF2->horizontalHeader()->resizeSection(c, builtColumnWidths_.at(c));
    }
    MF2->setCell(1, 1);
    MF2->scrollToTop();
    MF2->horizontalScrollBar()->setValue(0);
    // No cell current, as in a new grid: the opening's first cell is entered as there.
    MF2->selectionModel()->clearCurrentIndex();
    MF2->EnterCell = std::move(enter);
    MF2->LeaveCell = std::move(leave);
}

// ---- opening -----------------------------------------------------------------------------

QStringList BillScreen::readEntries(const QString& sql, bool rtrim)
{
    QStringList entries;
    if (!db_.isOpen())
        return entries;
    db::RowCursor q(db_.database(), sql);
    while (q.next()) {
        const QString v = q.text(0);
        entries << (rtrim ? RTrim(v) : v);
    }
    return entries;
}

void BillScreen::giveEntries(MadeOnUse<QListWidget>& list, const QStringList& entries)
{
    giveEntries(list, [entries] { return entries; });
}

void BillScreen::giveEntries(MadeOnUse<QListWidget>& list, std::function<QStringList()> read)
{
    // The masters hold hundreds of names: one insertion is far cheaper than one per name.
    if (QListWidget* made = list.ifMade())
        made->addItems(read());
    else
        pendingEntries_[&list] << std::move(read);
}

void BillScreen::makeOnUse(MadeOnUse<QListWidget>& slot, const char* objectName, int l, int t, int w, int h,
                           const QFont& font, bool pink, Qt::FocusPolicy focus,
                           std::function<void(QListWidget*)> wire)
{
    slot.setMaker([this, &slot, objectName, l, t, w, h, font, pink, focus, wire = std::move(wire)] {
        auto* lw = addControl<QListWidget>(this, objectName, l, t, w, h, font);
        lw->hide();
        lw->setFocusPolicy(focus);
        if (pink) {
            QPalette p = lw->palette();
            p.setColor(QPalette::Base, kPink);
            lw->setPalette(p);
        }
        wire(lw);
        for (const std::function<QStringList()>& read : pendingEntries_.take(&slot))
            lw->addItems(read());
        return lw;
    });
}

void BillScreen::fillLists()
{
    if (opt_.fixedTitles)
        giveEntries(List4, billing::fixedTitles().mid(1));  // the blank one is there already
    else
        giveEntries(List4, readEntries(QStringLiteral("SELECT GN_NAME FROM GN_MAST ORDER BY GN_SL"), false));
    QSqlQuery q = db_.exec(QStringLiteral("SELECT DPASS FROM RPT LIMIT 1"));
    if (q.isActive() && q.next())
        supervisorHash_ = q.value(0).toString();
    // A doctor's name is listed as the boxes show it after the title, without the blanks a
    // master row may still carry around it, and in the order of its letters.
    giveEntries(DLIST, QStringList{QStringLiteral(" SELF")} +
                           readEntries(QStringLiteral("SELECT TRIM(DR_NAME) FROM DNMK ORDER BY TRIM(DR_NAME) COLLATE NOCASE"),
                                       true));
    if (opt_.generalPriceOnly) {
        // No price column to choose: the box names the collection centre the sample came from.
        Label16->setText(QStringLiteral("Sample From"));
        giveEntries(SAMPLIST, QStringList{QStringLiteral(" ")} +
                                  readEntries(QStringLiteral("SELECT UN_NAME FROM SAMPS ORDER BY UN_NAME"), true));
    } else {
        giveEntries(SAMPLIST, billing::patientTypes());
    }
    giveEntries(List6, readEntries(QStringLiteral("SELECT TEST_GROUP FROM TMGP ORDER BY TEST_GROUP"), true));
    giveEntries(List1, readEntries(QStringLiteral("SELECT TEST_NAME FROM BNMK ORDER BY TEST_NAME"), false));
    // A screen that shows no profile list reads it only should anything ask for it: it is the
    // costliest of the lists to read, and such a screen never shows it.
    giveEntries(List5, [this] { return profileEntries(); });
}

// A profile narrows the test list to the priced lines that carry its code, so only a test of
// the test master with such lines is one: the rows that merely lead the utility menu to a form
// (DUES LIST, STOCK, ...) have none and are left out.
QStringList BillScreen::profileEntries()
{
    // Read when the list is made, which may be long after the opening: the screen's connection
    // is opened for it when it is not open then, and left as it was.
    const bool wasOpen = db_.isOpen();
    if (!wasOpen)
        db_.connect();
    QSet<QString> priced;
    for (const QString& code : readEntries(QStringLiteral("SELECT DISTINCT TRIM(TS_CODE) FROM BNMK"), false))
        priced.insert(code);
    QStringList profiles;
    QSqlQuery tests = db_.exec(QStringLiteral("SELECT TEST_NAME, T_CODE FROM TNMK ORDER BY T_CODE"));
    while (tests.isActive() && tests.next())
        if (!tests.value(1).isNull() && priced.contains(QString::number(tests.value(1).toLongLong())))
            profiles << tests.value(0).toString();
    tests.finish();
    if (!wasOpen)
        db_.close();
    return profiles;
}

void BillScreen::Form_Load()
{
    const QString today = dmySlash(QDate::currentDate());
    TXTRDT->setText(today);
    TXTMDT->setText(today);

    const QStringList headings{QStringLiteral("TEST NAME"), QStringLiteral("QTY"), QStringLiteral("RATE"),
                               QStringLiteral("AMOUNT"), QStringLiteral("TS_CODE"), QStringLiteral("GS_CODE"),
                               QStringLiteral("TS_TYPE"), QStringLiteral("T_CODE"), QStringLiteral("DRCP"),
                               QStringLiteral("DLINE"), QStringLiteral("TEST_HEADING"), QStringLiteral("TEST_GROUP"),
                               QStringLiteral("T_G_CODE"), QString(), QString()};
    LB_TX_PO();
    QStringList numbers;
    for (int r = 1; r < MF2->Rows(); ++r)
        numbers << QStringLiteral(" %1").arg(r);
    MF2->setHeadings(Qt::Vertical, numbers);
    QStringList columns;
    for (int c = 1; c < MF2->Cols(); ++c)
        columns << headings.value(c - 1);
    MF2->setHeadings(Qt::Horizontal, columns);
    MF2->setColWidth(0, 500);
    MF2->setColWidth(1, 7000);
    for (int c : {2, 3, 4, 6})
        MF2->setColWidth(c, 1000);
    for (int c = billing::ColName; c <= billing::BillLineCols; ++c)
        MF2->setColHidden(c, c > opt_.gridWalk.lastShownColumn);

    giveEntries(List4, {QStringLiteral(" ")});
    List2->addItems({QStringLiteral("Yrs."), QStringLiteral("Months"), QStringLiteral("Day"), QStringLiteral("Hours")});
    giveEntries(List3, {QStringLiteral("/M"), QStringLiteral("/F")});
    // One connection serves the pick lists and the next numbers.
    data();
    fillLists();

    for (QWidget* w : std::initializer_list<QWidget*>{TEXT2, List1.ifMade(), List4.ifMade(), List3.ifMade(),
                                                      DLIST.ifMade(), List6.ifMade(), SAMPLIST.ifMade(), Frame1})
        if (w)
            w->hide();
    if (QListWidget* profiles = List5.ifMade())
        profiles->setVisible(opt_.showsProfileList);
    LBL_PROFILE->setVisible(opt_.showsProfileList);
    txtkot->setEnabled(false);
    const bool extraField = on(S().G_D_OTH_FLD_RPT);
    LBL_EXFL->setVisible(extraField);
    TXTUHID->setVisible(extraField);
    if (extraField)
        LBL_EXFL->setText(S().G_D_EXF);

    G().CUR_TEST_NAME.clear();
    CUR_TEST_NAME.clear();
    SEARCH_TEXT.clear();
    G().SAMPLE_TXT.clear();
    SEL_TEXT.clear();
    SEL_DOCTOR.clear();
    // A commission taken on an earlier opening belongs to an earlier bill.
    BILL_DRCP = 0;
    DLIST_FLAG = 0;
    doctorTaken_.clear();
    salesTaken_ = SALES_PER_TXT;
    salesTyped_ = false;
    TXT_SALES_PER->setText(SALES_PER_TXT);
    noticeGreeting_ = QStringLiteral("Hi ");
    TXT_MSG->setPlainText(noticeGreeting_);
    TXTINV->setEnabled(true);
    MF2->setCell(1, 1);
    BILL_ROW = 1;
    BILL_COL = 1;

    const bool network = numbersDrawnAtSave(db_.database());
    for (QWidget* w : std::initializer_list<QWidget*>{txtkot, Label4, TXTREF, Label17})
        w->setVisible(!network);
    if (!network && opt_.drawsNumbers) {
        showNextNumbers(network, true);
    } else {
        db_.release();
        TXTRDT->setFocus();
    }
    loadBill();
}

void BillScreen::Form_Activate()
{
    setFormGeometry(1, 1, 18000, 12000 - kLowerBandsUp);
    LBLDIS_C->setText(billing::discountCaption(on(S().G_D_DIS_PER)));
}

void BillScreen::Form_Unload()
{
    db_.release();
    // A screen kept for its next opening holds no connection meanwhile: the data file may be
    // closed, restored or changed for another before then.
    if (keepsControls())
        db_ = FormDb(db_.role());
}

bool BillScreen::billBeingTyped() const
{
    // A bill is begun as soon as anything of its patient or doctor is typed, before any test:
    // the dates and numbers the screen gives itself, and a UHID it composed, are no typing.
    for (const QLineEdit* box : {txtmob, TXTSAMP, txtmr, txtname, txtage, txtyfm, TXTINV})
        if (!Trim(box->text()).isEmpty())
            return true;
    if (!Trim(TXTUHID->text()).isEmpty() && TXTUHID->text() != uhidComposed_)
        return true;
    for (int r = 1; r < MF2->Rows(); ++r)
        if (!Trim(MF2->TextMatrix(r, billing::ColName)).isEmpty())
            return true;
    return false;
}

bool BillScreen::Form_QueryUnload()
{
    if (opt_.viewOnly || !billBeingTyped())
        return true;
    const QString quit = QStringLiteral("DO WANT TO QUIT ");
    return quitDropsTyping() ? AskYesNoDefaultNo(quit, Prompter::Icon::Question) : AskYesNo(quit, Prompter::Icon::Question);
}

bool BillScreen::quitDropsTyping() const
{
    return !opt_.viewOnly && opt_.drawsNumbers && billBeingTyped();
}

QSqlDatabase BillScreen::data()
{
    db_.reconnect();
    return db_.database();
}

bool BillScreen::numbersDrawnAtSave() const
{
    return numbersDrawnAtSave(opt_.drawsNumbers ? db::connectionForRole(DbRole::Data) : QSqlDatabase());
}

bool BillScreen::numbersDrawnAtSave(const QSqlDatabase& data) const
{
    // A screen of a stored bill keeps that bill's numbers: only the new bill's numbers follow
    // the server's rule.
    if (!opt_.drawsNumbers)
        return on(S().G_D_BILL_NETWORK);
    return billing::numbersDrawnAtSave(data, S().G_D_BILL_NETWORK);
}

void BillScreen::LB_TX_PO()
{
    const bool medDate = on(S().G_D_MED_DT);
    LBL_MED_DT->setVisible(medDate);
    TXTMDT->setVisible(medDate);
    const bool group = on(S().G_D_TEST_GP);
    TXTGP->setVisible(group);
    lbl_ts_gp->setVisible(group);
    if (!on(S().G_D_LIC_MOD)) {
        LBL_DT->setText(QStringLiteral("Date"));
        LBL_MOB->setText(QStringLiteral("Mobile No"));
        TXTMDT->setEnabled(false);
    }
    numberBoxes();
}

bool BillScreen::escapes(int& k)
{
    if (k != 27)
        return false;
    k = 0;
    ES_CALL2();
    return true;
}

void BillScreen::ES_CALL2()
{
    for (QListWidget* l : {DLIST.ifMade(), List1.ifMade(), List2, List3.ifMade()}) {
        if (l && l->isVisible()) {
            l->hide();
            break;
        }
    }
    const QString quit = QStringLiteral("DO WANT TO QUIT ");
    if (!(quitDropsTyping() ? AskYesNoDefaultNo(quit, Prompter::Icon::Question) : AskYesNo(quit, Prompter::Icon::Question)))
        return;
    db_.release();
    Unload();
    Forms().show(QStringLiteral("FRMI"));
}

void BillScreen::leaveForMainScreen()
{
    db_.release();
    backToIndex(*this);
}

}  // namespace kesta
