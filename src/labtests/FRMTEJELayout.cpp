// The test master: the form's layout. Every control is made here with its place, size,
// caption, colours and tab order; what the controls do is connected in FRMTEJE.cpp.
#include "labtests/FRMTEJE.h"

#include "common/NumberBox.h"
#include "labtests/TestStore.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace kesta {

using namespace labtests;

namespace {

const QStringList kHeadings = {"Gr Code", "DESCRIPTION", "Method",     "VALUE",       "NORMAL VALUE", "TYPE",
                               "UNIT",    "SCROLL",      "PRICE (GEN)", "Short Name", "PRICE (CGS)",  "PRICE (LAB)"};
const int kWidths[13] = {500, 700, 4000, 1500, 2000, 2000, 700, 1000, 700, 1500, 2000, 1500, 1500};

QFont font975(bool bold = false) { return sansFont(9.75, bold); }

}  // namespace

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

    // The report name stands in the tab order where the Enter chain has it, between the lines
    // and the report type: the save requires it, so Tab and Shift+Tab meet it on their way.
    QWidget* order[] = {TCODE,    TESTDT,   TXTTY,          List1, TXTPR,    TXTPR_CG,  TXTPR_LAB,
                        TXTLINE,  TXT_RPT_NM, txtrpty,      rptlist, txt_test_place, List3, Txt_u_gp,
                        list_u_gp, TXT_GP_CODE, MF3,        TXTF,  List2,    TXTTEST_HD, CMDNT,
                        Option3,  Option4};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Focus colours: most boxes turn red on the focus and white when changed or left; the
    // report type and place turn white only when left.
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
        // Red is where the keys go: a rate left is white again.
        VbEvents::on(b).LostFocus = [b] { setBackColor(b, kWhite); };
    }
    setBackColor(Txt_u_gp, kWhite);

    // The older edition has no report name and no older data file to copy from; its NOTES
    // button stands further right.
    if (olderEdition()) {
        TXT_RPT_NM->hide();
        if (Label_RPT_NM)
            Label_RPT_NM->hide();
        Frame2->hide();
        setTwipsGeometry(CMDNT, 6120, 1680, 1575, 495);
    }
}

// The grid's line numbers, headings and column widths, laid out again at each load.
void FRMTEJE::layOutGrid()
{
    for (int r = 1; r <= kTemplateLines; ++r)
        MF3->setTextMatrix(r, 0, QStringLiteral(" %1").arg(r));
    for (int c = 1; c <= kTemplateCells; ++c)
        MF3->setTextMatrix(0, c, kHeadings[c - 1]);
    for (int c = 0; c <= kTemplateCells; ++c)
        MF3->setColWidth(c, kWidths[c]);
}

}  // namespace kesta
