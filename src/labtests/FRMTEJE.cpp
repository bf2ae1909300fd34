#include "labtests/FRMTEJE.h"

#include "platform/forms/FormStyle.h"

#include "common/Globals.h"
#include "common/NumberBox.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "data/TableSync.h"
#include "data/Users.h"
#include "labtests/FRMNT.h"
#include "labtests/TestStore.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/CellEditor.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTime>

namespace kesta {

using namespace labtests;

namespace {

const QStringList kHeadings = {"Gr Code", "DESCRIPTION", "Method",     "VALUE",       "NORMAL VALUE", "TYPE",
                               "UNIT",    "SCROLL",      "PRICE (GEN)", "Short Name", "PRICE (CGS)",  "PRICE (LAB)"};
const int kWidths[13] = {500, 700, 4000, 1500, 2000, 2000, 700, 1000, 700, 1500, 2000, 1500, 1500};

QFont font975(bool bold = false) { return sansFont(9.75, bold); }

// A stored value as a cell or box shows it: numbers as their plain decimal text, so a
// price shows exactly as stored.
QString shown(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return plainNumber(v.toDouble());
    return v.toString();
}

QString blankIfNull(const QVariant& v) { return v.isNull() ? QStringLiteral(" ") : shown(v); }

// A stored template cell as the grid shows it. What a save writes for an empty cell (a single
// blank, the short name "0", a price of 0) shows as an empty cell, so that typing into it
// starts from nothing and the cell is stored the same way again.
QString templateShown(int col, const QVariant& v)
{
    if (v.isNull())
        return QString();
    const QString text = shown(v);
    if (isPriceCol(col)) {
        const auto n = toNumber(text);
        return n && *n == 0 ? QString() : text;
    }
    if (Trim(text).isEmpty() || (col == ColShortName && text == QLatin1String("0")))
        return QString();
    return text;
}

void selectRow(QListWidget* list, int row)
{
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row);
}

// The first entry whose beginning equals the search text, letter case and trailing blanks
// ignored; -1 when none.
int prefixMatch(const QListWidget* list, const QString& search)
{
    const QString key = RTrim(search).toLower();
    const int n = key.size();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().left(n).toLower() == key)
            return i;
    return -1;
}

}  // namespace

FRMTEJE::FRMTEJE() : VbForm(Name, Kind::MdiChild)
{
    setWindowTitle(QStringLiteral("UTILITY"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 255));
    setPalette(p);
    buildControls();
}

QLineEdit* FRMTEJE::headerBox(const char* name, const QString& caption, int left, int top, int width, int height,
                              int captionWidth)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(box, left, top, width, height);
    if (!caption.isEmpty()) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QStringLiteral("Label_") + QString::fromLatin1(name));
        setTwipsGeometry(l, left - captionWidth - 60, top, captionWidth, 375);
    }
    return box;
}

QListWidget* FRMTEJE::pickList(const char* name, int left, int top, int width, int height)
{
    auto* list = new QListWidget(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setFont(font975(true));
    setTwipsGeometry(list, left, top, width, height);
    list->hide();
    return list;
}

void FRMTEJE::buildControls()
{
    MF3 = new FlexGrid(this);
    MF3->setObjectName(QStringLiteral("MF3"));
    MF3->setFont(font975());
    setTwipsGeometry(MF3, 120, 2280, 18615, 5775);
    MF3->setRows(kTemplateLines + 1);
    MF3->setCols(kTemplateCells + 1);

    TCODE = headerBox("TCODE", QStringLiteral("T CODE"), 1320, 240, 1095, 375);
    TESTDT = headerBox("TESTDT", QStringLiteral("TEST NAME"), 3840, 240, 3732, 492);
    TESTDT->setFont(font975());
    TXTTY = headerBox("TXTTY", QStringLiteral("TEST TYPE"), 9000, 240, 1095, 375);
    TXTPR = headerBox("TXTPR", QStringLiteral("RATE (GEN)"), 11640, 240, 1095, 375);
    TXTPR_CG = headerBox("TXTPR_CG", QStringLiteral("RATE (CGS)"), 11640, 720, 1095, 375);
    TXTPR_LAB = headerBox("TXTPR_LAB", QStringLiteral("RATE (LAB)"), 11640, 1200, 1095, 375);
    TXTLINE = headerBox("TXTLINE", QStringLiteral("LINES"), 14160, 240, 1095, 375);
    txtrpty = headerBox("txtrpty", QStringLiteral("Report Type"), 14160, 720, 1695, 492);
    txtrpty->setFont(font975());
    TXT_RPT_NM = headerBox("TXT_RPT_NM", QStringLiteral("RPT NM"), 16800, 240, 2535, 375, 1000);
    Label_RPT_NM = findChild<QLabel*>(QStringLiteral("Label_TXT_RPT_NM"));
    txt_test_place = headerBox("txt_test_place", QStringLiteral("Test Done In"), 17640, 720, 1695, 492);
    txt_test_place->setFont(font975());
    Txt_u_gp = headerBox("Txt_u_gp", QStringLiteral("Under Group"), 1320, 1080, 3495, 375);
    TXT_GP_CODE = headerBox("TXT_GP_CODE", QString(), 5040, 1080, 1095, 375);
    TXTF = headerBox("TXTF", QStringLiteral("COPY FROM"), 11520, 1800, 3495, 375);
    TXTTEST_HD = headerBox("TXTTEST_HD", QString(), 600, 7320, 8415, 495);

    List1 = pickList("List1", 9000, 720, 1095, 540);
    rptlist = pickList("rptlist", 14160, 1275, 1695, 2220);
    List3 = pickList("List3", 17640, 1320, 1695, 2220);
    list_u_gp = pickList("list_u_gp", 1320, 1560, 3495, 3900);
    List2 = pickList("List2", 11520, 2280, 3495, 3900);
    setBackColor(list_u_gp, QColor(255, 128, 255));
    setBackColor(List2, QColor(255, 128, 255));
    setBackColor(List1, QColor(255, 128, 255));

    CMDNT = new QPushButton(QStringLiteral("NOTES"), this);
    CMDNT->setObjectName(QStringLiteral("CMDNT"));
    setTwipsGeometry(CMDNT, 5040, 1680, 1575, 495);
    setBackColor(CMDNT, QColor(255, 192, 128));
    CMDNT->setAutoDefault(false);
    // The two maintenance buttons stand on the screen hidden: no key or menu shows them.
    Command1 = new QPushButton(QStringLiteral("DEL"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    setTwipsGeometry(Command1, 9600, 8040, 1215, 495);
    Command1->hide();
    Command2 = new QPushButton(QStringLiteral("TR"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    setTwipsGeometry(Command2, 12360, 8040, 1215, 495);
    Command2->hide();

    Frame2 = new QGroupBox(QStringLiteral("COPY FROM DATA BASE"), this);
    setTwipsGeometry(Frame2, 6840, 1320, 3375, 855);
    Option3 = new QRadioButton(QStringLiteral("OLD  DATA"), Frame2);
    Option3->setObjectName(QStringLiteral("Option3"));
    setTwipsGeometry(Option3, 120, 360, 1455, 375);
    Option4 = new QRadioButton(QStringLiteral("CURRENT DATA"), Frame2);
    Option4->setObjectName(QStringLiteral("Option4"));
    setTwipsGeometry(Option4, 1440, 360, 1695, 375);
    Frame1 = new QGroupBox(QStringLiteral("ADD"), this);
    setTwipsGeometry(Frame1, 3360, 8040, 4815, 735);
    Option1 = new QRadioButton(QStringLiteral("DIRECT"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    setTwipsGeometry(Option1, 480, 240, 1695, 255);
    Option2 = new QRadioButton(QStringLiteral("FROM EXISTING TEST"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    setTwipsGeometry(Option2, 1920, 240, 2415, 255);

    const struct {
        const char* text;
        int left;
    } hints[] = {{"PRESS F9 TO DELETE A LINE", 120}, {"PRESS F5 to INSERT A LINE", 3000}, {"PRESS F10 TO SAVE", 5880}};
    for (const auto& h : hints) {
        auto* l = new QLabel(QString::fromLatin1(h.text), this);
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(lp);
        setTwipsGeometry(l, h.left, 840, 2800, 375);
    }

    TEXT2 = new QLineEdit(this);
    TEXT2->setObjectName(QStringLiteral("TEXT2"));
    TEXT2->setFont(font975());
    setTwipsGeometry(TEXT2, 2040, 2760, 1932, 288);
    TEXT2->hide();

    // What lies over the grid is drawn above it.
    for (QWidget* w : std::initializer_list<QWidget*>{TXTTEST_HD, List2, list_u_gp, List3, rptlist, List1, TEXT2})
        w->raise();

    QWidget* order[] = {TCODE,   TESTDT,   TXTTY,     List1,     TXTPR,      TXTPR_CG,    TXTPR_LAB,
                        TXTLINE, txtrpty,  rptlist,   txt_test_place, List3, Txt_u_gp,    list_u_gp,
                        TXT_GP_CODE, MF3,  TXTF,      List2,     TXTTEST_HD, CMDNT,       Option3,
                        Option4, TXT_RPT_NM};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Focus colours: most boxes turn red on the focus and white when changed or left; the
    // CGS and LAB rates stay red after they are left until their text changes; the report
    // type and place turn white only when left.
    for (QLineEdit* b : {TCODE, TESTDT, TXTTY, TXTPR, TXTLINE, TXT_RPT_NM, TXTF})
        useFocusColour(b, true);
    for (QLineEdit* b : {txtrpty, txt_test_place})
        useFocusColour(b, false);
    // A rate box is entered with its rate selected, so the rate typed replaces it, as in the
    // bill's amount boxes (a click still puts the caret where it falls).
    for (QLineEdit* b : {TXTPR, TXTPR_CG, TXTPR_LAB}) {
        acceptOnly(b, amountRule());
        VbEvents::on(b).GotFocus = [b] { b->selectAll(); };
    }
    for (QLineEdit* b : {TXTPR_CG, TXTPR_LAB}) {
        setBackColor(b, kWhite);
        VbEvents::on(b).GotFocus = [b] {
            setBackColor(b, kFocusRed);
            b->selectAll();
        };
        VbEvents::on(b).Change = [b] { setBackColor(b, kWhite); };
    }
    setBackColor(Txt_u_gp, kWhite);

    VbEvents::on(TCODE).KeyPress = [this](int& k) { TCODE_KeyPress(k); };
    VbEvents::on(TESTDT).KeyPress = [this](int& k) { TESTDT_KeyPress(k); };
    VbEvents::on(TXTTY).KeyPress = [this](int& k) { TXTTY_KeyPress(k); };
    VbEvents::on(TXTPR).KeyPress = [this](int& k) { txtpr_KeyPress(k); };
    VbEvents::on(TXTPR_CG).KeyPress = [this](int& k) { TXTPR_CG_KeyPress(k); };
    VbEvents::on(TXTPR_LAB).KeyPress = [this](int& k) { TXTPR_LAB_KeyPress(k); };
    VbEvents::on(TXTLINE).KeyPress = [this](int& k) { TXTLINE_KeyPress(k); };
    VbEvents::on(TXT_RPT_NM).KeyPress = [this](int& k) { TXT_RPT_NM_KeyPress(k); };
    VbEvents::on(txtrpty).KeyPress = [this](int& k) { txtrpty_KeyPress(k); };
    VbEvents::on(txt_test_place).KeyPress = [this](int& k) { txt_test_place_KeyPress(k); };
    VbEvents::on(List1).KeyPress = [this](int& k) { List1_KeyPress(k); };
    VbEvents::on(List1).GotFocus = [this] { selectRow(List1, 0); };
    VbEvents::on(rptlist).KeyPress = [this](int& k) { rptlist_KeyPress(k); };
    VbEvents::on(List3).KeyPress = [this](int& k) { List3_KeyPress(k); };
    VbEvents::on(Option2).Click = [this] { Option2_Click(); };

    VbEvents& group = VbEvents::on(Txt_u_gp);
    group.Change = [this] { Txt_u_gp_Change(); };
    group.GotFocus = [this] { Txt_u_gp_GotFocus(); };
    group.LostFocus = [this] {
        setBackColor(Txt_u_gp, kWhite);
        groupLeft();
    };
    group.KeyPress = [this](int& k) { Txt_u_gp_KeyPress(k); };
    group.KeyDown = [this](int& c, int s) { Txt_u_gp_KeyDown(c, s); };
    VbEvents::on(list_u_gp).KeyPress = [this](int& k) { list_u_gp_KeyPress(k); };
    VbEvents::on(list_u_gp).LostFocus = [this] { groupLeft(); };

    VbEvents& grid = VbEvents::on(MF3);
    grid.GotFocus = [this] { MF3_GotFocus(); };
    grid.KeyDown = [this](int& c, int s) { MF3_KeyDown(c, s); };
    grid.KeyPress = [this](int& k) { MF3_KeyPress(k); };
    MF3->EnterCell = [this] { MF3_EnterCell(); };
    MF3->LeaveCell = [this] { MF3_LeaveCell(); };
    VbEvents::on(TEXT2).KeyPress = [this](int& k) { TEXT2_KeyPress(k); };
    VbEvents::on(TEXT2).LostFocus = [this] { TEXT2_LostFocus(); };

    VbEvents::on(TXTF).KeyPress = [this](int& k) { TXTF_KeyPress(k); };
    VbEvents::on(TXTF).KeyDown = [this](int& c, int s) { TXTF_KeyDown(c, s); };
    VbEvents::on(List2).KeyPress = [this](int& k) { List2_KeyPress(k); };
    VbEvents::on(Option3).Click = [this] { Option3_Click(); };
    VbEvents::on(Option4).Click = [this] { Option4_Click(); };
    VbEvents::on(CMDNT).Click = [this] { CMDNT_Click(); };
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };

    // The older edition has no report name and no older data file to copy from.
    if (isOlderEdition()) {
        TXT_RPT_NM->hide();
        if (Label_RPT_NM)
            Label_RPT_NM->hide();
        Frame2->hide();
    }
}

bool FRMTEJE::connect() { return db_.reconnect(); }

bool FRMTEJE::connect2()
{
    db2_.close();
    const bool ok = db2_.connect();
    G().CONN_OPEN = -1;
    return ok;
}

void FRMTEJE::setRate(QLineEdit* box, const QVariant& v, const QString& whenNull)
{
    box->setText(v.isNull() ? whenNull : shown(v));
}

void FRMTEJE::Form_Load()
{
    TESTDT->setText(G().CUR_TEST_NAME);
    Option1->setChecked(true);
    List1->clear();
    List1->addItems({QStringLiteral("Single"), QStringLiteral("Multi")});
    rptlist->clear();
    rptlist->addItems({QStringLiteral("Value Based"), QStringLiteral("Descriptive")});
    List3->clear();
    List3->addItems({QStringLiteral("IN SIDE"), QStringLiteral("OUTSIDE")});
    for (QListWidget* l : {List1, rptlist, List3})
        l->hide();

    for (int r = 1; r <= kTemplateLines; ++r)
        MF3->setTextMatrix(r, 0, QStringLiteral(" %1").arg(r));
    for (int c = 1; c <= kTemplateCells; ++c)
        MF3->setTextMatrix(0, c, kHeadings[c - 1]);
    for (int c = 0; c <= kTemplateCells; ++c)
        MF3->setColWidth(c, kWidths[c]);

    const QString name = TESTDT->text();
    connect();
    const QSqlDatabase d = db_.database();
    if (db_.isOpen()) {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT TEST_NAME FROM BNMK ORDER BY TEST_NAME"));
        while (q.isActive() && q.next())
            List2->addItem(q.value(0).toString());

        const bool newer = !isOlderEdition();
        q = db_.exec(QStringLiteral("SELECT T_CODE, AKEY, DV, PV, TS_TYPE, TEST_GROUP%1 FROM TNMK WHERE TEST_NAME = ?")
                         .arg(newer ? QStringLiteral(", RPT_NM") : QString()),
                     {name});
        const bool head = q.isActive() && q.next();
        if (head) {
            CUR_T_CODE = static_cast<qint32>(Val(q.value(0).toString()));
            CUR_AKEY = q.value(1).toString();
            CUR_DV = blankIfNull(q.value(2));
            tpv = blankIfNull(q.value(3));
        }
        TCODE->setText(QString::number(CUR_T_CODE));
        TXTTY->setText(head ? q.value(4).toString() : QString());
        TXTTEST_HD->setText(tpv);
        tgn = head ? q.value(5).toString() : QString();
        TXT_RPT_NM->setText(head && newer ? q.value(6).toString() : QString());

        // The billable row of the code: the row written under the code's normal form first.
        QStringList codes = storedCodeTexts(d, QStringLiteral("BNMK"), CUR_T_CODE, nullptr);
        if (codes.removeAll(codeText(CUR_T_CODE)) > 0)
            codes.prepend(codeText(CUR_T_CODE));
        for (const QString& code : codes) {
            q = db_.exec(QStringLiteral("SELECT PRICE, DLINE, PRICE_CGS, PRICE_LAB, RPT_TYPE, TEST_PLACE FROM BNMK "
                                        "WHERE TS_CODE = ?"),
                         {code});
            if (q.isActive() && q.next()) {
                setRate(TXTPR, q.value(0), QString());
                TXTLINE->setText(shown(q.value(1)));
                setRate(TXTPR_CG, q.value(2), QStringLiteral("0"));
                setRate(TXTPR_LAB, q.value(3), QStringLiteral("0"));
                txtrpty->setText(q.value(4).toString());
                txt_test_place->setText(q.value(5).toString());
                break;
            }
        }

        q = db_.exec(QStringLiteral("SELECT TEST_GROUP FROM TMGP"));
        while (q.isActive() && q.next())
            list_u_gp->addItem(q.value(0).toString());

        q = db_.exec(QStringLiteral("SELECT GS_CODE, DESCRIPTION, DMETHOD, TEST_V, NORMAL_R, T_TYPE, f_type, S_TYPE, "
                                    "PRICE, DSHORT_DES, PRICE_CGS, PRICE_LAB, TS_TYPE, TEST_GROUP, TEST_GROUP_CODE, "
                                    "RPT_TYPE FROM TSDT WHERE TEST_NAME = ? ORDER BY T_CODE"),
                     {name});
        int row = 0;
        while (q.isActive() && q.next() && row < kTemplateLines) {
            if (row == 0) {
                TXTTY->setText(q.value(12).toString());
                if (!q.value(13).isNull()) {
                    tgn = q.value(13).toString();
                    showGroup();
                }
                TXT_GP_CODE->setText(shown(q.value(14)));
                txtrpty->setText(q.value(15).toString());
            }
            ++row;
            for (int c = 1; c <= kTemplateCells; ++c)
                MF3->setTextMatrix(row, c, templateShown(c, q.value(c - 1)));
        }
        // Empty lines stored below the last line in use (as a template without an end line
        // once was, all 399 of them) are no lines of the test: copies go below the last real one.
        row = std::min(row, lastLineInUse());
        if (row > 0)
            markCurrentCell(row, kTemplateCells);
        NEXT_LINE_ROW = row + 1;
        // The test's own notes travel with it; a save never takes another test's lines.
        notes_ = readNotes(d, CUR_T_CODE);
    }
    groupConfirmed();
    G().CUR_TEST_NAME.clear();
    List2->hide();
    list_u_gp->hide();
    db_.close();
    G().CONN_OPEN = 0;
    GRID_ENTERED = false;
    TEXT2->hide();
    TCODE->setFocus();
}

void FRMTEJE::Form_Activate() { setFormGeometry(1, 1, 20500, 10000); }

void FRMTEJE::Form_Unload()
{
    db_.release();
    db2_.close();
    // A notes window still open must not call back into a screen that is gone.
    if (auto* notes = Forms().form<FRMNT>(FRMNT::Name); notes && notes->owner == this) {
        notes->owner = nullptr;
        notes->LinesChanged = nullptr;
        notes->Done = nullptr;
    }
}

void FRMTEJE::EX()
{
    db_.release();
    db2_.close();
    Unload();
    Forms().show(QStringLiteral("FRMI"));
}

// ---- header boxes ----------------------------------------------------------------------

void FRMTEJE::TCODE_KeyPress(int& k)
{
    if (k == 13)
        TESTDT->setFocus();
}

void FRMTEJE::TESTDT_KeyPress(int& k)
{
    if (k == 13)
        TXTTY->setFocus();
}

void FRMTEJE::TXTTY_KeyPress(int& k)
{
    if (k == 13) {
        const QString t = Trim(TXTTY->text());
        if (t == QLatin1String("Single")) {
            TXTPR->setFocus();
        } else if (t == QLatin1String("Multi")) {
            MF3->setFocus();
            gridFrom(1, 1);
        }
        return;
    }
    // Any other key types into the box and opens the type list on its first entry.
    if (k == 8)
        TXTTY->backspace();
    else if (k >= 32)
        TXTTY->insert(QString(QChar(k)));
    k = 0;
    List1->show();
    selectRow(List1, 0);
    List1->setFocus();
}

void FRMTEJE::txtpr_KeyPress(int& k)
{
    if (k == 13)
        TXTPR_CG->setFocus();
}

void FRMTEJE::TXTPR_CG_KeyPress(int& k)
{
    if (k == 13)
        TXTPR_LAB->setFocus();
}

void FRMTEJE::TXTPR_LAB_KeyPress(int& k)
{
    if (k == 13)
        TXTLINE->setFocus();
}

void FRMTEJE::TXTLINE_KeyPress(int& k)
{
    if (k == 13) {
        if (TXT_RPT_NM->isVisibleTo(this))
            TXT_RPT_NM->setFocus();
        else
            txtrpty->setFocus();
    }
}

void FRMTEJE::TXT_RPT_NM_KeyPress(int& k)
{
    if (k == 13)
        txtrpty->setFocus();
}

void FRMTEJE::txtrpty_KeyPress(int& k)
{
    if (k != 13)
        return;
    if (!txtrpty->text().isEmpty()) {
        txt_test_place->setFocus();
        return;
    }
    selectRow(rptlist, 0);
    rptlist->show();
    rptlist->setFocus();
}

void FRMTEJE::txt_test_place_KeyPress(int& k)
{
    if (k != 13)
        return;
    if (!txt_test_place->text().isEmpty()) {
        Txt_u_gp->setFocus();
        return;
    }
    selectRow(List3, 0);
    List3->show();
    List3->setFocus();
}

// Enter in a fixed list takes its entry into the box, closes the list and returns to the box.
static void takeEntry(QListWidget* list, QLineEdit* box, int& k)
{
    if (k != 13)
        return;
    k = 0;
    if (QListWidgetItem* item = list->currentItem())
        box->setText(item->text());
    list->hide();
    box->setFocus();
}

void FRMTEJE::List1_KeyPress(int& k) { takeEntry(List1, TXTTY, k); }
void FRMTEJE::rptlist_KeyPress(int& k) { takeEntry(rptlist, txtrpty, k); }
void FRMTEJE::List3_KeyPress(int& k) { takeEntry(List3, txt_test_place, k); }

void FRMTEJE::Option2_Click() { List1->show(); }

// The under-group box always shows tgn: whatever is typed or pasted into it is replaced.
void FRMTEJE::showGroup()
{
    settingGroup_ = true;
    Txt_u_gp->setText(tgn);
    Txt_u_gp->setCursorPosition(tgn.size());
    settingGroup_ = false;
}

void FRMTEJE::Txt_u_gp_Change()
{
    setBackColor(Txt_u_gp, kWhite);
    if (!settingGroup_ && Txt_u_gp->text() != tgn)
        showGroup();
}

void FRMTEJE::Txt_u_gp_GotFocus()
{
    showGroup();
    setBackColor(Txt_u_gp, kFocusRed);
}

void FRMTEJE::Txt_u_gp_KeyPress(int& k)
{
    const int typed = k;
    k = 0;
    if (typed == 13) {
        setBackColor(Txt_u_gp, kWhite);
        if (Trim(Txt_u_gp->text()).isEmpty()) {
            list_u_gp->show();
            selectRow(list_u_gp, 0);
        }
        confirmGroup();
        list_u_gp->hide();
        MF3->setFocus();
        gridFrom(1, 1);
        return;
    }
    list_u_gp->show();
    if (typed == 8) {
        const int len = Trim(tgn).size();
        tgn = len > 0 ? tgn.left(len - 1) : QString();
        tgnx = tgn;
        showGroup();
        return;
    }
    if (typed < 32)
        return;
    const QString candidate = tgn + QChar(typed);
    tgn = candidate;
    const int i = prefixMatch(list_u_gp, candidate);
    if (i >= 0) {
        selectRow(list_u_gp, i);
        tgnx = candidate.left(RTrim(candidate).size());
        PICK_POS = i;
    } else {
        // No group goes on with this character: it is taken off again.
        selectRow(list_u_gp, PICK_POS);
        const int len = Trim(candidate).size();
        if (len > 0) {
            tgn = candidate.left(len - 1);
            tgnx = tgn;
        } else {
            tgn = tgnx;
        }
    }
    showGroup();
}

void FRMTEJE::Txt_u_gp_KeyDown(int& code, int)
{
    if (code == vbKey::Up) {
        selectRow(list_u_gp, PICK_POS <= 1 ? 0 : PICK_POS - 1);
        if (list_u_gp->isVisible())
            list_u_gp->setFocus();
    } else if (code == vbKey::Down) {
        list_u_gp->show();
        selectRow(list_u_gp, PICK_POS + 1);
        list_u_gp->setFocus();
    } else if (code == vbKey::F3) {
        G().FIND_CALLER = QStringLiteral("SALES");
    }
}

void FRMTEJE::groupConfirmed()
{
    confirmedGroup_ = tgn;
    confirmedGroupCode_ = TXT_GP_CODE->text();
}

// A group name half typed and left with the mouse or Tab, not confirmed by Enter, names no
// group: the box and the code go back to the group last confirmed (or loaded).
void FRMTEJE::groupLeft()
{
    const QWidget* to = QApplication::focusWidget();
    if (to == Txt_u_gp || to == list_u_gp)
        return;
    list_u_gp->hide();
    if (tgn == confirmedGroup_ && TXT_GP_CODE->text() == confirmedGroupCode_)
        return;
    tgn = confirmedGroup_;
    tgnx.clear();
    showGroup();
    TXT_GP_CODE->setText(confirmedGroupCode_);
}

bool FRMTEJE::confirmGroup()
{
    connect();
    const QListWidgetItem* item = list_u_gp->currentItem();
    const QString chosen = item ? item->text() : QString();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT TEST_GROUP, TEST_GROUP_CODE FROM TMGP WHERE TEST_GROUP = ?"), {chosen});
    bool found = q.isActive() && q.next();
    if (!found) {
        q = db_.exec(QStringLiteral("SELECT TEST_GROUP, TEST_GROUP_CODE FROM TMGP WHERE TEST_GROUP = ?"), {tgn});
        found = q.isActive() && q.next();
    }
    if (found) {
        tgn = q.value(0).toString();
        showGroup();
        if (!q.value(1).isNull())
            TXT_GP_CODE->setText(shown(q.value(1)));
        list_u_gp->addItem(tgn);
        groupConfirmed();
    }
    db_.close();
    G().CONN_OPEN = 0;
    return found;
}

void FRMTEJE::list_u_gp_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    if (!confirmGroup())
        return;
    list_u_gp->hide();
    MF3->setFocus();
    gridFrom(1, 1);
}

// ---- template grid -----------------------------------------------------------------------

QString FRMTEJE::gridCell(int r, int c) const { return MF3->TextMatrix(r, c); }

void FRMTEJE::MF3_EnterCell()
{
    if (MF3->Row() >= 1 && MF3->Col() >= 1)
        MF3->setCellBackColor(MF3->Row(), MF3->Col(), kFocusRed);
}

void FRMTEJE::MF3_LeaveCell()
{
    if (MF3->Row() >= 1 && MF3->Col() >= 1)
        MF3->setCellBackColor(MF3->Row(), MF3->Col(), kWhite);
}

// Moves the current cell, with its colour, also when it stays where it was.
void FRMTEJE::markCurrentCell(int row, int col)
{
    MF3->setCellBackColor(MF3->Row(), MF3->Col(), kWhite);
    MF3->setCell(row, col);
    MF3->setCellBackColor(MF3->Row(), MF3->Col(), kFocusRed);
}

void FRMTEJE::gridFrom(int row, int col) { markCurrentCell(row, col); }

void FRMTEJE::MF3_GotFocus()
{
    if (GRID_ENTERED)
        return;
    GRID_ENTERED = true;
    markCurrentCell(1, ColMethod);
}

bool FRMTEJE::typeIsValid() const
{
    const QString t = Trim(TXTTY->text());
    return t == QLatin1String("Single") || t == QLatin1String("Multi");
}

void FRMTEJE::MF3_KeyDown(int& code, int)
{
    // The save key checks the whole header itself, box by box.
    const bool saveKey = code == vbKey::F10 || code == vbKey::F2;
    if (!saveKey && !typeIsValid()) {
        code = 0;
        MsgBox(QStringLiteral("Test Type Must be Single or Multi"));
        TXTTY->setFocus();
        return;
    }
    switch (code) {
    case vbKey::F10:
    case vbKey::F2:
        code = 0;
        // What would refuse the save is said before the question, so a Yes always saves.
        if (!headerReadyToSave())
            return;
        if (AskYesNo(QStringLiteral("SAVE TEST"), Prompter::Icon::Question)) {
            // A refused or failed save keeps the screen with what was typed.
            if (SAVE())
                EX();
        } else {
            db_.release();
            Unload();
            Forms().show(QStringLiteral("FRMUT"));
        }
        return;
    case vbKey::F9:
        ROWDEL();
        break;
    case vbKey::F5:
        rowins();
        break;
    case vbKey::F6:
        MF3->setText(QString());
        break;
    default:
        return;
    }
    code = 0;
}

void FRMTEJE::moveOn()
{
    const int r = MF3->Row();
    const int c = MF3->Col();
    if (c < kTemplateCells)
        markCurrentCell(r, c + 1);
    else
        markCurrentCell(std::min(r + 1, kTemplateLines), 1);
    MF3->setFocus();
}

void FRMTEJE::MF3_KeyPress(int& k)
{
    const int typed = k;
    k = 0;
    if (!typeIsValid())
        return;
    if (typed == 13) {
        moveOn();
        return;
    }
    // Backspace opens the cell for editing; other control keys type nothing into a cell.
    if (typed < 32 && typed != 8)
        return;
    editRow_ = MF3->Row();
    editCol_ = MF3->Col();
    editing_ = true;
    const QString key = typed == 8 ? QString() : QString(QChar(typed));
    CellEditor(MF3, TEXT2).open(key);
    // A price is typed afresh, as in the bill grid: the key starts the cell's new text, so a
    // price of 45 typed over with 50 is 50, not 4550. Backspace opens the price to edit it.
    if (isPriceCol(editCol_) && !key.isEmpty())
        TEXT2->setText(key);
}

void FRMTEJE::TEXT2_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    editing_ = false;
    MF3->setTextMatrix(editRow_, editCol_, TEXT2->text());
    MF3->setCell(editRow_, editCol_);
    TEXT2->clear();
    TEXT2->hide();
    moveOn();
}

// The editor keeps its text for the cell it was opened over: leaving it by the mouse or Tab
// writes that cell, never whichever cell is current later.
void FRMTEJE::TEXT2_LostFocus()
{
    if (!editing_)
        return;
    editing_ = false;
    MF3->setTextMatrix(editRow_, editCol_, TEXT2->text());
    TEXT2->clear();
    TEXT2->hide();
}

// Price cells of moved lines are numbers: a number is written back as its plain text, an empty cell stays empty and any other text stays as typed.
void FRMTEJE::normalisePrices(int fromRow)
{
    for (int r = std::max(1, fromRow); r <= kTemplateLines; ++r)
        for (int c : {int(ColPriceGen), int(ColPriceCgs), int(ColPriceLab)}) {
            const QString t = MF3->TextMatrix(r, c);
            if (const auto v = readAmount(t))
                MF3->setTextMatrix(r, c, plainNumber(*v));
        }
}

void FRMTEJE::ROWDEL()
{
    const int r = MF3->Row();
    MF3->shiftUp(r, 1, kTemplateCells);
    normalisePrices(r);
    markCurrentCell(r, ColDescription);
}

void FRMTEJE::rowins()
{
    const int r = MF3->Row();
    MF3->shiftDown(r, 1, kTemplateCells);
    normalisePrices(r + 1);
    markCurrentCell(r, ColGrCode);
}

// ---- copying lines from another test ------------------------------------------------------

void FRMTEJE::refillSources(bool older)
{
    List2->clear();
    FormDb& source = older ? db2_ : db_;
    const bool open = older ? connect2() : connect();
    if (open) {
        QSqlQuery q = source.exec(QStringLiteral("SELECT TEST_NAME FROM BNMK ORDER BY TEST_NAME "));
        while (q.isActive() && q.next())
            List2->addItem(q.value(0).toString());
    }
    source.close();
    G().CONN_OPEN = 0;
}

void FRMTEJE::Option3_Click() { refillSources(true); }
void FRMTEJE::Option4_Click() { refillSources(false); }

int FRMTEJE::lastLineInUse() const
{
    for (int r = kTemplateLines; r >= 1; --r)
        for (int c = 1; c <= kTemplateCells; ++c)
            if (!Trim(MF3->TextMatrix(r, c)).isEmpty())
                return r;
    return 0;
}

int FRMTEJE::firstEndLine() const
{
    for (int r = 1; r <= kTemplateLines; ++r)
        if (isEndMarker(MF3->TextMatrix(r, ColDescription)))
            return r;
    return 0;
}

bool FRMTEJE::copyLines(bool fromBox)
{
    const bool older = Option3->isChecked();
    FormDb& source = older ? db2_ : db_;
    auto done = [&] {
        source.close();
        G().CONN_OPEN = 0;
    };
    if (!(older ? connect2() : connect())) {
        done();
        MsgBox(older ? QStringLiteral("OLDER DATA FILE CANNOT BE OPENED: ") + db::olderDataFile()
                     : QStringLiteral("DATA FILE CANNOT BE OPENED: ") + S().G_D_DATA_FL);
        return false;
    }
    const QListWidgetItem* item = List2->currentItem();
    const QString chosen = item ? item->text() : QString();
    const QString columns = QStringLiteral(
        "GS_CODE, DESCRIPTION, DMETHOD, TEST_V, NORMAL_R, T_TYPE, f_type, S_TYPE, PRICE, DSHORT_DES, PRICE_CGS, "
        "PRICE_LAB, TS_TYPE, TEST_GROUP, TEST_GROUP_CODE");
    QList<QVariantList> rows;
    for (const char* key : {"TEST_NAME", "DESCRIPTION"}) {
        QString error;
        QSqlQuery q = source.exec(
            QStringLiteral("SELECT %1 FROM TSDT WHERE %2 = ? ORDER BY T_CODE").arg(columns, QLatin1String(key)),
            {chosen}, &error);
        if (!q.isActive()) {
            done();
            MsgBox(error);
            return false;
        }
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < 15; ++i)
                r << q.value(i);
            rows << r;
        }
        if (!rows.isEmpty())
            break;
    }
    done();

    // Copied lines go below every line in use, so nothing typed is written over; but never
    // below an end line, where a save would leave them out: they go in above the first end
    // line, which moves down with the lines after it.
    int start = std::max(NEXT_LINE_ROW, lastLineInUse() + 1);
    const int marker = firstEndLine();
    const bool aboveMarker = marker > 0 && marker < start;
    if (aboveMarker)
        start = marker;
    if (rows.isEmpty()) {
        List2->hide();
        MF3->setFocus();
        gridFrom(fromBox ? std::min(start, kTemplateLines) : 1, 1);
        return false;
    }
    const int lastRow = aboveMarker ? lastLineInUse() + int(rows.size()) : start + int(rows.size()) - 1;
    if (lastRow > kTemplateLines) {
        MsgBox(QStringLiteral("NO ROOM IN THE GRID FOR %1 MORE LINES").arg(rows.size()));
        return false;
    }
    if (aboveMarker)
        for (int i = 0; i < rows.size(); ++i)
            MF3->shiftDown(marker, 1, kTemplateCells);
    const QVariantList& first = rows.first();
    TXTTY->setText(first[12].toString());
    tgn = first[13].toString();
    showGroup();
    TXT_GP_CODE->setText(shown(first[14]));
    groupConfirmed();
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 1; c <= kTemplateCells; ++c)
            MF3->setTextMatrix(start + i, c, templateShown(c, rows[i][c - 1]));
    NEXT_LINE_ROW = start + rows.size();
    List2->hide();
    MF3->setFocus();
    gridFrom(1, 1);
    return true;
}

void FRMTEJE::TXTF_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        if (TXTF->text().isEmpty()) {
            List2->hide();
            MF3->setFocus();
            gridFrom(1, 1);
            return;
        }
        copyLines(true);
        return;
    }
    List2->show();
    if (k == 8) {
        // The box deletes its own character; the search text loses its last one.
        const int len = Trim(searchText_).size();
        searchText_ = len > 0 ? searchText_.left(len - 1) : QString();
        acceptedPrefix_ = searchText_;
        return;
    }
    if (k < 32)
        return;
    searchText_ += QChar(k);
    const int i = prefixMatch(List2, searchText_);
    if (i >= 0) {
        selectRow(List2, i);
        PICK_POS = i;
        acceptedPrefix_ = searchText_.left(RTrim(searchText_).size());
        return;
    }
    // A character no name goes on with is refused.
    selectRow(List2, PICK_POS);
    const int len = Trim(searchText_).size();
    if (len > 0)
        searchText_ = searchText_.left(len - 1);
    else
        searchText_ = acceptedPrefix_;
    acceptedPrefix_ = searchText_;
    TXTF->setText(searchText_);
    k = 0;
}

void FRMTEJE::TXTF_KeyDown(int& code, int)
{
    if (code != vbKey::Down || !List2->isVisible())
        return;
    selectRow(List2, PICK_POS + 1);
    List2->setFocus();
}

void FRMTEJE::List2_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    copyLines(false);
}

// ---- notes, delete, restore --------------------------------------------------------------

void FRMTEJE::CMDNT_Click()
{
    NOTE_LINES().fill(QString());
    const auto code = testCode(TCODE->text());
    connect();
    if (code && db_.isOpen())
        NOTE_LINES() = readNotes(db_.database(), *code);
    db_.close();
    G().CONN_OPEN = 0;
    notes_ = NOTE_LINES();
    auto* notes = qobject_cast<FRMNT*>(Forms().show(FRMNT::Name));
    if (!notes)
        return;
    notes->setTexts(NOTE_LINES());
    QPointer<FRMTEJE> self(this);
    notes->owner = this;
    notes->LinesChanged = [self](const std::array<QString, 10>& lines) {
        if (self)
            self->notes_ = lines;
    };
    notes->Done = [self] {
        if (!self)
            return;
        self->window()->activateWindow();
        self->MF3->setFocus();
        self->gridFrom(1, ColMethod);
    };
}

void FRMTEJE::Command1_Click()
{
    // Deleting a test takes the supervisor's type, as the other deleting forms do.
    if (G().LOGIN_USER_TYPE != users::SADM) {
        MsgBox(users::NOT_AUTHORISED);
        return;
    }
    const auto code = testCode(TCODE->text());
    if (!code) {
        MsgBox(QStringLiteral("TEST NOT FOUND"));
        return;
    }
    if (!AskYesNo(QStringLiteral("ARE YOU SURE TO DELETE ")))
        return;
    connect();
    QString error;
    const int deleted = db_.isOpen() ? deleteTest(db_.database(), *code, G().edition, &error) : -1;
    db_.close();
    G().CONN_OPEN = 0;
    if (deleted < 0)
        MsgBox(saveFailedText(error.isEmpty() ? QStringLiteral("the data file cannot be opened") : error),
               Prompter::Icon::Critical);
    else if (deleted == 0)
        MsgBox(QStringLiteral("TEST NOT FOUND"));
    else
        MsgBox(QStringLiteral("TEST IS DELETED SUCESSFULLY"));
}

void FRMTEJE::Command2_Click()
{
    const auto code = testCode(TCODE->text());
    if (!code) {
        MsgBox(QStringLiteral("NO DATA FOUND"));
        return;
    }
    connect();
    QString error;
    const int restored = db_.isOpen() ? restoreTemplate(db_.database(), *code, G().edition, &error) : -1;
    db_.close();
    G().CONN_OPEN = 0;
    if (restored < 0)
        MsgBox(saveFailedText(error.isEmpty() ? QStringLiteral("the data file cannot be opened") : error),
               Prompter::Icon::Critical);
    else if (restored == 0)
        MsgBox(QStringLiteral("NO DATA FOUND"));
}

// ---- saving ------------------------------------------------------------------------------

bool FRMTEJE::failSave(const QString& reason)
{
    db_.close();
    G().CONN_OPEN = 0;
    MsgBox(saveFailedText(reason), Prompter::Icon::Critical);
    return false;
}

// The header's refusals, in the order the Enter chain meets the boxes: the code (above 0, and
// no other test's), the type, the report name, the place. The first one found is shown and
// its box gets the focus.
bool FRMTEJE::headerReadyToSave()
{
    auto refuse = [](const QString& message, QWidget* box) {
        MsgBox(message);
        box->setFocus();
        return false;
    };
    const auto code = testCode(TCODE->text());
    if (!code)
        return refuse(QStringLiteral("TEST CODE MUST BE GREATER THAN ZERO"), TCODE);
    if (!connect())
        return failSave(QStringLiteral("the data file cannot be opened"));
    QString error;
    const auto other = otherTestWithCode(db_.database(), *code, TESTDT->text(), G().edition, &error);
    db_.close();
    G().CONN_OPEN = 0;
    if (!error.isEmpty())
        return failSave(error);
    if (other)
        return refuse(QStringLiteral(" THIS TEST CODE IS ALREADY FOR OTHER TEST"), TCODE);
    if (!typeIsValid())
        return refuse(QStringLiteral("Test Type Must be Single or Multi"), TXTTY);
    if (!isOlderEdition() && Trim(TXT_RPT_NM->text()).isEmpty())
        return refuse(QStringLiteral("REPORT NAME IS EMPTY "), TXT_RPT_NM);
    // A blank place counts as filled.
    if (txt_test_place->text().isEmpty())
        return refuse(QStringLiteral("TEST DONE IN IS FIELD IS EMPTY"), txt_test_place);
    // A price is stored as the number it shows, or not at all: "1,25" or "4O" is refused
    // rather than stored as some other price.
    for (QLineEdit* b : {TXTPR, TXTPR_CG, TXTPR_LAB})
        if (!isPriceText(b->text()))
            return refuse(QStringLiteral("RATE IS NOT A NUMBER"), b);
    for (int r = 1; r <= kTemplateLines && !isEndMarker(MF3->TextMatrix(r, ColDescription)); ++r)
        for (int c : {int(ColPriceGen), int(ColPriceCgs), int(ColPriceLab)})
            if (!isPriceText(MF3->TextMatrix(r, c))) {
                MF3->setCell(r, c);
                return refuse(QStringLiteral("RATE IS NOT A NUMBER"), MF3);
            }
    return true;
}

bool FRMTEJE::SAVE()
{
    if (!headerReadyToSave())
        return false;
    const auto code = testCode(TCODE->text());
    const bool older = isOlderEdition();
    if (!connect())
        return failSave(QStringLiteral("the data file cannot be opened"));
    const QSqlDatabase d = db_.database();
    QString error;

    if (auto* notes = Forms().form<FRMNT>(FRMNT::Name); notes && notes->owner == this)
        notes_ = notes->texts();
    TestDefinition t;
    t.name = TESTDT->text();
    t.code = *code;
    t.loadedCode = CUR_T_CODE;
    t.type = TXTTY->text();
    t.price = TXTPR->text();
    t.priceCgs = TXTPR_CG->text();
    t.priceLab = TXTPR_LAB->text();
    t.lines = TXTLINE->text();
    t.heading = TXTTEST_HD->text();
    t.group = tgn;
    t.groupCode = TXT_GP_CODE->text();
    t.reportType = txtrpty->text();
    t.place = txt_test_place->text();
    t.reportName = older ? QString() : TXT_RPT_NM->text();
    t.akey = CUR_AKEY;
    t.dv = CUR_DV;
    t.pv = tpv;
    t.notes = notes_;
    for (int r = 1; r <= kTemplateLines; ++r) {
        std::array<QString, 13> line;
        for (int c = 0; c <= kTemplateCells; ++c)
            line[c] = MF3->TextMatrix(r, c);
        t.grid << line;
    }
    const TestRows rows = buildTestRows(t, G().CUR_USER_NAME, G().CUR_USER_TYPE,
                                        QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    if (!storeTest(d, t, rows, G().edition, &error))
        return failSave(error);

    // What the screen shows of the stored test.
    if (Trim(t.type) == QLatin1String("Single"))
        for (QLineEdit* b : {TXTPR, TXTPR_CG, TXTPR_LAB})
            if (!(priceOf(b->text()) > 0))
                b->setText(QStringLiteral("0"));
    showGroup();
    TCODE->setText(codeText(*code));
    CUR_T_CODE = *code;
    for (int i = 0; i < 10; ++i)
        NOTE_LINES()[i] = rows.dnote[i + 1].toString();
    return true;
}

}  // namespace kesta
