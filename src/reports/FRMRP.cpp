#include "reports/FRMRP.h"

#include "common/HandOver.h"
#include "common/Dates.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/forms/BackToIndex.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "platform/widgets/DateBox.h"
#include "reports/ReportLoadState.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include "platform/forms/FormStyle.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace kesta {

namespace {

const QColor kFormBack(128, 128, 255);
const QColor kButtonBack(255, 192, 128);
const QColor kPictureBack(192, 255, 192);
const QColor kChoiceBack(255, 192, 192);
const QColor kLightGrey(224, 224, 224);
const QColor kPink(255, 192, 255);
const QColor kRedText(255, 0, 0);

void setColours(QWidget* w, const QColor& text, const QColor& back)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, back);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A plain picture for the picture buttons: their colour with a word on it.
QPixmap buttonPicture(int widthTwips, int heightTwips, const QColor& back, const QString& word)
{
    QPixmap pm(std::max(1, tw(widthTwips) - 8), std::max(1, tw(heightTwips) - 8));
    pm.fill(back);
    QPainter p(&pm);
    // A word on a dark picture is written white, so that it can be read.
    if (back.lightness() < 140)
        p.setPen(Qt::white);
    p.setFont(sansFont(8.25, true));
    p.drawText(pm.rect(), Qt::AlignCenter, word);
    return pm;
}

}  // namespace

FRMRP::FRMRP() : VbForm(Name, Kind::MdiChild)
{
    buildControls();
    wireEvents();
    wireEntry();
    wireHeader();
}

// ---- layout ------------------------------------------------------------------------------

void FRMRP::buildControls()
{
    const bool older = edition() == Edition::Sms;
    setWindowTitle(QStringLiteral("REPORT"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFormBack);
    setPalette(pal);
    setFont(sansFont(8.25, false));

    const QFont caption = sansFont(9.75, true);
    const QFont box = sansFont(9.75, false);
    const QFont hint = sansFont(8.25, true);
    const QColor light3d = QApplication::palette().color(QPalette::Light);
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);

    auto label = [&](const QString& text, int l, int t, int w, int h, const QFont& f = QFont()) {
        auto* lb = new QLabel(text, this);
        lb->setFont(f == QFont() ? caption : f);
        setColours(lb, light3d, kFormBack);
        setTwipsGeometry(lb, l, t, w, h);
        return lb;
    };
    auto edit = [&](const char* objectName, int l, int t, int w, int h, const QFont& f) {
        return addControl<QLineEdit>(this, objectName, l, t, w, h, f);
    };
    auto list = [&](const char* objectName, int l, int t, int w, int h, const QFont& f) {
        auto* lw = addControl<QListWidget>(this, objectName, l, t, w, h, f);
        lw->setFocusPolicy(Qt::ClickFocus);
        return lw;
    };
    auto button = [&](QWidget* parent, const QString& text, int l, int t, int w, int h, const QColor& c) {
        auto* b = new QPushButton(text, parent);
        b->setFont(caption);
        setTwipsGeometry(b, l, t, w, h);
        setBackColor(b, c);
        b->setAutoDefault(false);
        return b;
    };
    auto pictureButton = [&](const char* objectName, const QString& word, int l, int t, int w, int h,
                             const QColor& c) {
        auto* b = button(this, QString(), l, t, w, h, c);
        b->setObjectName(QLatin1String(objectName));
        const QPixmap pm = buttonPicture(w, h, c, word);
        b->setIcon(pm);
        b->setIconSize(pm.size());
        return b;
    };
    auto keyHint = [&](const QString& text, int l, int t, int w, int h) {
        auto* lb = label(text, l, t, w, h, hint);
        setColours(lb, kRedText, buttonFace);
        return lb;
    };

    // Header.
    Label2 = label(QStringLiteral("Date"), 240, 150, 615, 375);
    // The date box takes the date typed as it gets the focus, as the bill screens' dates do.
    TXTRDT = addControl<DateBox>(this, "TXTRDT", 960, 120, 1575, 405, box);
    TXTRDT->setInputMask(QStringLiteral("99/99/9999; "));
    Label1 = label(QStringLiteral("REF NO"), 2640, 150, 855, 375);
    TXTREF = edit("TXTREF", 3600, 120, 1812, 495, box);
    txtmr = edit("txtmr", 5640, 150, 1095, 495, box);
    Label3 = label(QStringLiteral("Name"), 6840, 150, 735, 255);
    txtname = edit("txtname", 7800, 150, 3615, 492, box);
    Label15 = label(QStringLiteral("Age/Serx"), 11520, 150, 1095, 255, sansFont(8.25, false));
    txtage = edit("txtage", 12480, 120, 615, 492, box);
    txtyfm = edit("txtyfm", 13080, 120, 1455, 492, box);
    Label4 = label(QStringLiteral("Specimen"), 240, 730, 1215, 375);
    TXTSPECI = edit("TXTSPECI", 2160, 720, 6012, 492, box);
    Label16 = label(QStringLiteral("Reporting Date"), 8400, 735, 1695, 375);
    txtcdt = edit("txtcdt", 10320, 730, 1455, 492, box);
    Label5 = label(QStringLiteral("Investigation"), 240, 1320, 1572, 372);
    TXTINV = edit("TXTINV", 2160, 1320, 6012, 492, box);
    TXTINV->setMaxLength(250);
    LBL_EXFL = label(QStringLiteral("UHID NO"), 8400, 1320, 1335, 375);
    TXTCARD = edit("TXTCARD", 9960, 1320, 4215, 492, box);
    Label6 = label(QStringLiteral("TO"), 240, 2040, 972, 492);
    TXTDR = edit("TXTDR", 2160, 1920, 6012, 492, box);
    Label7 = label(QStringLiteral("F3 ADD DOCTOR"), 8400, 2040, 2655, 375);

    // The result grid, and the day's bill list laid over the extra field's place.
    MF3 = new FlexGrid(this);
    MF3->setObjectName(QStringLiteral("MF3"));
    setTwipsGeometry(MF3, 0, 2520, 16455, 4215);
    // The older edition's grid has no report-name column.
    MF3->setCols(older ? 14 : 15);
    MF3->setRows(2);
    MF2 = new FlexGrid(this);
    MF2->setObjectName(QStringLiteral("MF2"));
    setTwipsGeometry(MF2, 8400, 1320, 6015, 4215);
    MF2->setCols(4);
    MF2->setRows(2000);
    MF2->setColWidth(3, 4000);
    TEXT2 = edit("TEXT2", 1320, 3720, 1932, 288, box);
    txts = edit("txts", 7440, 8760, 2535, 375, QFont());
    TXTRDTW = edit("TXTRDTW", 5040, 8760, 1215, 375, box);

    // Lower area.
    CMDNT = button(this, QStringLiteral("NOTES"), 240, 7320, 855, 495, kButtonBack);
    Command6 = button(this, QStringLiteral("PRINT PREVIEW"), 1200, 7320, 1575, 495, kButtonBack);
    Command1 = button(this, QStringLiteral("PRINT "), 2880, 7320, 975, 495, kButtonBack);
    Command3 = button(this, QStringLiteral("NEXT"), 3960, 7320, 975, 495, kButtonBack);
    Command5 = button(this, QStringLiteral("CHANGE"), 5040, 7320, 975, 495, kButtonBack);
    Command4 = button(this, QStringLiteral("&QUIT"), 6120, 7320, 975, 495, kButtonBack);
    if (older) {
        // The older edition's two picture buttons lead to the bill form and the utility menu.
        CMDBILL = pictureButton("CMDBILL", QStringLiteral("BILL"), 7200, 7320, 1215, 495, QColor(0, 0, 255));
        CMDUT = pictureButton("CMDUT", QStringLiteral("UTILITY"), 8520, 7320, 1215, 495, QColor(255, 0, 255));
        CMDEXTR = pictureButton("CMDEXTR", QStringLiteral("CHAT"), 10080, 7200, 2415, 975, buttonFace);
    } else {
        CMDBILL = pictureButton("CMDBILL", QStringLiteral("MAIL"), 7200, 7320, 1335, 495, kPictureBack);
        CMDUT = pictureButton("CMDUT", QStringLiteral("WEB"), 8640, 7320, 1935, 495, kPictureBack);
        CMDEXTR = pictureButton("CMDEXTR", QStringLiteral("CHAT"), 10800, 7200, 2055, 975, buttonFace);
    }
    Label19 = label(QStringLiteral("BILL NO"), 120, 8040, 855, 375);
    TXTBILL = edit("TXTBILL", 1080, 7920, 1455, 495, box);
    Label20 = label(QStringLiteral("DUES"), 120, 8520, 855, 375);
    txtdue = edit("txtdue", 1080, 8520, 1212, 405, QFont());
    Label21 = label(QStringLiteral("MOBILE NO"), 15360, 6840, 1455, 375);
    setColours(Label21, light3d, QColor(255, 128, 128));
    txtmob = edit("txtmob", 17040, 6720, 2535, 492, sansFont(12, true));
    TXT_MSG = new QPlainTextEdit(QStringLiteral("TYPE YOUR MESSAGE"), this);
    TXT_MSG->setObjectName(QStringLiteral("TXT_MSG"));
    TXT_MSG->setFont(hint);
    TXT_MSG->setTabChangesFocus(true);
    setTwipsGeometry(TXT_MSG, 15360, 7320, 4215, 1815);
    cmd_clear = button(this, QStringLiteral("CLEAR MESSAGE BOX"), 15480, 9240, 2295, 495, kLightGrey);
    SEND = button(this, QStringLiteral("SEND SMS"), 18000, 9240, 1455, 495, kLightGrey);

    // Print choice.
    Frame1 = new QGroupBox(QStringLiteral("CHOOSE TO PRINT"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(caption);
    // The choice opens over the grid: it hides what lies under it.
    setFormColour(Frame1, kFormBack);
    setTwipsGeometry(Frame1, 15000, older ? 120 : 240, 4935, 6255);
    RLIST = new QListWidget(Frame1);
    RLIST->setObjectName(QStringLiteral("RLIST"));
    RLIST->setFont(caption);
    RLIST->setSelectionMode(QAbstractItemView::MultiSelection);
    setTwipsGeometry(RLIST, 120, 360, 4695, 4920);
    CMDOK = button(Frame1, QStringLiteral("OK"), 240, 5655, 975, 495, kChoiceBack);
    XMD_SEL = button(Frame1, QStringLiteral("SELECT ALL"), 1440, 5655, 1455, 495, kChoiceBack);
    CMD_R_C = button(Frame1, QStringLiteral("DESCRIPTIVE"), 3000, 5655, 1695, 495,
                     older ? QColor(224, 224, 224) : buttonFace);

    // Hidden work boxes.
    P_FILE = edit("P_FILE", 0, 10080, 2175, 495, box);
    P_FILE->setText(QStringLiteral("d:\\sl2.text"));
    P_FILE->hide();
    TEXTA = edit("TEXTA", 0, 10080, 2175, 495, box);
    TEXTA->hide();

    // Key hints.
    Label13 = keyHint(QStringLiteral("PRESS F11 TO GO PRINT PREVIEW"), 600, 6840, 3255, 255);
    Label9 = keyHint(QStringLiteral("PRESS F10 TO GO PRINT MODE"), 3960, 6840, 3135, 255);
    Label11 = keyHint(QStringLiteral("PRESS F5 TO SEARCH"), 7200, 6840, 2175, 255);
    Label12 = keyHint(QStringLiteral("PRESS F8 TO ADD SENSITIVITY PATTERN"), 9600, 6840, 4335, 255);
    Label14 = keyHint(QStringLiteral("PRESS F6 TO DELETE NAME "), 4320, 8400, 2655, 255);
    Label17 = keyHint(QStringLiteral("F2 TO MOVE UPPER PORTION SPECIALLY "), 7080, 8400, 3855, 255);
    Label8 = keyHint(QStringLiteral("PRESS F9 TO DELETE 3RD COLUMN"), 11040, 8400, 3375, 255);
    Label10 = label(QStringLiteral("F7 TO DELETE DATE"), older ? 12480 : 12960, 7440, 2295, 375, hint);
    setColours(Label10, Qt::black, kFormBack);

    // The pick lists open over what lies below their boxes.
    List1 = list("List1", 5640, 840, 1095, 1980, caption);
    List2 = list("List2", 12480, 720, 855, 540, box);
    List3 = list("List3", 13320, 720, 855, 540, box);
    List6 = list("List6", 2160, 1920, 6015, 3060, sansFont(12, true));
    {
        QPalette p = List6->palette();
        p.setColor(QPalette::Base, kPink);
        List6->setPalette(p);
    }
    DLIST = list("DLIST", 10200, 2520, 3255, 3900, box);

    // The report date comes first; then the header, the grids and the buttons. The quick
    // date box stands in for the reporting date: Tab leads on from it as from that box.
    const QList<QWidget*> chain{TXTRDT, TXTREF, txtmr, txtname, txtage, txtyfm, TXTSPECI, txtcdt, TXTRDTW, TXTINV,
                                TXTCARD, TXTDR, MF2, MF3, CMDNT, Command6, Command1, Command3, Command5,
                                Command4, CMDBILL, CMDUT, CMDEXTR, TXTBILL, txtdue, txtmob, TXT_MSG,
                                cmd_clear, SEND, RLIST, CMDOK, XMD_SEL, CMD_R_C};
    for (int i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));
    for (QWidget* w : std::initializer_list<QWidget*>{TEXT2, txts, TXTRDTW, P_FILE, TEXTA})
        w->setFocusPolicy(Qt::ClickFocus);
}

void FRMRP::wireEvents()
{
    // Boxes red with the focus; those with a change rule turn white at the first change.
    for (QLineEdit* e : {TXTRDT, TXTREF})
        useFocusColour(e, true);
    // The header boxes turn white as soon as they are typed in, except the age, which keeps
    // its red while it has the focus; the specimen and UHID boxes keep their colour.
    for (QLineEdit* e : {txtmr, txtname, txtyfm, txtcdt, TXTINV, TXTDR})
        useFocusColour(e, true);
    for (QLineEdit* e : {txtage, txtmob})
        useFocusColour(e, false);

    VbEvents::on(TXTRDT).KeyDown = [this](int& c, int s) { TXTRDT_KeyDown(c, s); };
    VbEvents::on(TXTRDT).KeyPress = [this](int& k) { TXTRDT_KeyPress(k); };
    VbEvents::on(TXTRDT).LostFocus = [this] { TXTRDT_LostFocus(); };
    MF2->EnterCell = [this] { MF2_EnterCell(); };
    MF2->LeaveCell = [this] { MF2_LeaveCell(); };
    VbEvents::on(MF2).KeyPress = [this](int& k) { MF2_KeyPress(k); };
    VbEvents::on(TXTRDTW).KeyPress = [this](int& k) { TXTRDTW_KeyPress(k); };
    VbEvents::on(TXTRDTW).LostFocus = [this] { TXTRDTW_LostFocus(); };
    VbEvents::on(TXTREF).Change = [this] { TXTREF_Change(); };
    VbEvents::on(TXTREF).KeyDown = [this](int& c, int s) { TXTREF_KeyDown(c, s); };
    VbEvents::on(TXTREF).KeyPress = [this](int& k) { TXTREF_KeyPress(k); };
    VbEvents::on(TXTREF).LostFocus = [this] { TXTREF_LostFocus(); };
    VbEvents::on(MF3).KeyPress = [this](int& k) { MF3_KeyPress(k); };

    // The header mirrors follow their boxes, so that the next report form opens with them.
    VbEvents::on(txtname).Change = [this] { RP().SEL_NAME = txtname->text(); };
    VbEvents::on(TXTDR).Change = [this] { SEL_TEXT = TXTDR->text(); };

    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    VbEvents::on(Command5).Click = [this] { Command5_Click(); };
    VbEvents::on(Command4).Click = [this] { Command4_Click(); };
    wirePrint();
}

// ---- opening -------------------------------------------------------------------------------

void FRMRP::Form_Load()
{
    const QString today = dmySlash(QDate::currentDate());
    TXTRDT->setText(QString());
    TXTRDT->setText(today);
    txtcdt->setText(today);

    // The header starts empty: what the bill screens or an earlier report left in the
    // program-wide copies belongs to another (perhaps discarded) bill, and a save or print
    // would put it on this patient's report. Only the report list hands over a reference,
    // the bill chosen there, which loads when the box is left.
    for (QLineEdit* e : {TXTREF, txtname, txtage, TXTDR, txtmr, txtyfm})
        e->clear();
    SEL_TEXT.clear();
    SEL_DOCTOR.clear();
    if (RP().FROM_RPT_LIST == -1)
        TXTREF->setText(RP().SEL_REF_NO);
    H().KEY_FLAG = -1;
    WK_I2 = 3;

    List1->clear();
    List1->addItems({QStringLiteral(" "), QStringLiteral("Mr. "), QStringLiteral("Mrs. "), QStringLiteral("Miss "),
                     QStringLiteral("Mohd. "), QStringLiteral("Baby "), QStringLiteral("Master ")});
    List2->clear();
    List2->addItems({QStringLiteral(" "), QStringLiteral("Yrs."), QStringLiteral("Months")});
    List3->clear();
    List3->addItems({QStringLiteral("/M"), QStringLiteral("/F")});
    for (QListWidget* l : {List1, List2, List3})
        l->hide();
    DLIST_FLAG = 0;
    if (G().RDT_FLAG != -1)
        TXTRDT->setText(QString());
    TXTSPECI->clear();

    // The result grid: numbered rows, four headings, the column widths. The older edition's
    // grid is shorter and has no report-name column.
    const bool older = edition() == Edition::Sms;
    const int gridRows = older ? 240 : 501;
    MF3->setRows(gridRows);
    for (int r = 1; r < gridRows; ++r)
        MF3->setTextMatrix(r, 0, QString::number(r));
    const QStringList headings{QStringLiteral("DESCRIPTION"), QStringLiteral("METHOD"), QStringLiteral("VALUE"),
                               QStringLiteral("NORMAL VALUE")};
    for (int c = 1; c < MF3->Cols(); ++c)
        MF3->setTextMatrix(0, c, c <= 4 ? headings.at(c - 1) : QString());
    const std::pair<int, int> widths[] = {{0, older ? 500 : 600}, {1, 4000}, {3, 5800}, {4, 1500},
                                          {5, 600},                {6, 1500}, {14, 2500}};
    for (const auto& [col, twips] : widths)
        if (col < MF3->Cols())
            MF3->setColWidth(col, twips);
    for (QWidget* w : std::initializer_list<QWidget*>{DLIST, TEXT2, txts, TXTRDTW})
        w->hide();
    RP().SMEAR_DEF3 = QStringLiteral("Adequate in no.");
    RP().SMEAR_DEF4 = QStringLiteral("None found");
    const std::optional<QDate> listDay = readReportBoxDate(TXTRDT->displayText());

    db_.close();
    db_.reconnect();
    {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT D_PRINT_FL, D_DATA_FL FROM RPTSS"));
        if (q.next())
            P_FILE->setText(q.value(0).toString());
    }
    fillBillList(listDay);
    {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT DSP_NAME FROM DSPECIMAN ORDER BY DSP_NAME"));
        while (q.next())
            List6->addItem(q.value(0).toString());
    }
    const auto orBlank = [](const QVariant& v) { return v.isNull() ? QStringLiteral(" ") : v.toString(); };
    {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT FIELD1, FIELD2, FIELD3, FIELD4 FROM DOCTOR1"));
        if (q.next()) {
            RP().PATH_A1 = orBlank(q.value(0));
            RP().PATH_A2 = orBlank(q.value(1));
            RP().PATH_A3 = orBlank(q.value(2));
            RP().PATH_A4 = orBlank(q.value(3));
        }
    }
    DLIST->addItems(reports::doctorNames(db_.database()));
    {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT FIELD1 FROM DOCTOR2"));
        if (q.next())
            RP().PATH_C1 = orBlank(q.value(0));
    }
    db_.release();

    List6->hide();
    CMDEXTR->setVisible(S().G_EXPL >= 1);
    const bool extraField = S().G_D_OTH_FLD_RPT >= 1;
    if (extraField)
        LBL_EXFL->setText(S().G_D_EXF);
    LBL_EXFL->setVisible(extraField);
    TXTCARD->setVisible(extraField);
    placePrintChoice();
    // The print choice lies over the result grid's VALUE column: it shows only while a
    // print is being chosen.
    Frame1->hide();
    // The day's bill list lies over the extra field, which shows again once it is hidden.
    MF2->raise();
    for (QWidget* w : std::initializer_list<QWidget*>{List1, List2, List3, List6, DLIST})
        w->raise();
    TXTRDT->setFocus();
}

void FRMRP::placePrintChoice()
{
    // The older edition places the frame by its left edge alone; the rest keeps its design.
    if (edition() == Edition::Sms) {
        setTwipsGeometry(Frame1, S().G_D_LEFT_CHW, 120, 4935, 6255);
        setTwipsGeometry(RLIST, 120, 360, 4695, 4920);
        for (auto [b, left, width] : {std::tuple{CMDOK, 240, 975}, std::tuple{XMD_SEL, 1440, 1455},
                                      std::tuple{CMD_R_C, 3000, 1695}})
            setTwipsGeometry(b, left, 5520, width, 495);
        return;
    }
    // A frame lower than its buttons would hide the list; such a setting keeps the frame's
    // designed height.
    const int height = S().G_D_H_CHW >= 1000 ? S().G_D_H_CHW : 6255;
    setTwipsGeometry(Frame1, S().G_D_LEFT_CHW, S().G_D_TOP_CHW, 4935, height);
    setTwipsGeometry(RLIST, 120, 360, 4695, height - 1000);
    for (auto [b, left, width] : {std::tuple{CMDOK, 240, 975}, std::tuple{XMD_SEL, 1440, 1455},
                                  std::tuple{CMD_R_C, 3000, 1695}})
        setTwipsGeometry(b, left, height - 600, width, 495);
}

void FRMRP::keepPrintChoiceInside()
{
    // The settings take any left and top for the frame; one beyond the form's edge would show
    // nothing after PRINT, and no test could be chosen. The setting itself stays as typed.
    const QRect form = rect();
    QRect frame = Frame1->geometry();
    frame.moveLeft(std::clamp(frame.left(), 0, std::max(0, form.width() - frame.width())));
    frame.moveTop(std::clamp(frame.top(), 0, std::max(0, form.height() - frame.height())));
    Frame1->move(frame.topLeft());
}

void FRMRP::Form_Activate() { setFormGeometry(1, 1, 24000, 12000); }

void FRMRP::Form_Unload() { db_.release(); }

QStringList FRMRP::typedResults() const
{
    QStringList values;
    for (int r = 1; r < MF3->Rows(); ++r)
        values << MF3->TextMatrix(r, reports::calc::GridCol::Value);
    // A value still in the cell editor is typed as much as one written into its cell.
    if (TEXT2->isVisible() && TEXT2->text() != MF3->TextMatrix(MF3->Row(), MF3->Col()))
        values << TEXT2->text();
    return values;
}

bool FRMRP::mayDropTypedResults()
{
    if (!billLoaded() || typedResults() == resultsAtRest_)
        return true;
    // Yes throws the typed results away: a stray Enter must keep them.
    return AskYesNoDefaultNo(QStringLiteral("DO WANT TO QUIT "));
}

bool FRMRP::Form_QueryUnload() { return mayDropTypedResults(); }

bool FRMRP::connect() { return db_.connect(); }

// ---- buttons -------------------------------------------------------------------------------

void FRMRP::Command3_Click()
{
    // The next patient replaces the results on screen: typed ones go only when the user says so.
    if (!mayDropTypedResults())
        return;
    NE();
    // A new patient has no bill yet: nothing of the bill shown before (its number, lines,
    // dues, mobile or notice) may stay for a save, print or notice to attach to.
    loaded_ = {};
    loadedLines_.clear();
    BILL_DUE = 0;
    RP_BILL_TIME.clear();
    for (QLineEdit* e : {TXTBILL, txtdue, txtmob, TXTCARD})
        e->clear();
    TXT_MSG->clear();
    RLIST->clear();
    Frame1->hide();
    RP().SEL_NAME.clear();
    txtname->setText(RP().SEL_NAME);
    txtname->setCursorPosition(0);
    txtname->setFocus();
}

void FRMRP::Command5_Click() { TXTREF->setFocus(); }

// QUIT closes only when pressed (click, Space, Enter or Alt+Q): tabbing across it on the
// way to the print list or the notices must not throw away the results on screen. Results
// typed since the load or the last save are asked about first, as Esc asks.
void FRMRP::Command4_Click()
{
    if (mayDropTypedResults())
        QUIT();
}

void FRMRP::QUIT()
{
    if (isUnloading())
        return;
    quitting_ = true;
    db_.release();
    backToIndex(*this);
}

void FRMRP::ES_CALL2()
{
    const QString quit = QStringLiteral("DO WANT TO QUIT ");
    const bool dropsResults = billLoaded() && typedResults() != resultsAtRest_;
    if (!(dropsResults ? AskYesNoDefaultNo(quit) : AskYesNo(quit)))
        return;
    quitting_ = true;
    setBackColor(Command4, kFocusRed);
    Command4->setFocus();
    // The box being left may have sent the focus on elsewhere; the answer stands.
    QUIT();
}

}  // namespace kesta
