// The report form FRMRP: opening, the day's bill list and report date, the reference box,
// loading a bill into the result grid, clearing, NEXT and QUIT, driven as the desk drives it.
#include "reports/load_expect.h"
#include "reports/load_fixture.h"

#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "shell/FRMI.h"
#include "shell/FRMMAIN.h"
#include "shell/FRMUT.h"

#include <QGroupBox>
#include <QLabel>

using namespace kesta;
using namespace kesta::test;

namespace {

// A value cell counts as marked when it has this text colour and is bold as well; expectWholeGrid
// tests the two together.
const QColor kMarked(255, 100, 100);

// Texts in list order and untrimmed, so a trailing blank counts in a comparison: the specimen list
// is expected to keep "BLOOD " while the doctor list gives "DR. ZED" for a name stored with two
// blanks after it.
QStringList listTexts(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

}  // namespace

// Holds one seeded bill, the grid rows it must produce and the comparison of a whole grid, so that
// the tests below can load, reload and clear the form against the same data. seedGoldenBill and
// goldenRows belong together: a changed template, sale or saved result needs its row changed too.
class ReportLoadForm : public ReportLoadFixture {
protected:
    // A bill with a single test, a profile of two priced lines and a group test, some lines
    // with saved results; with a bill of another reference number on the same day and one
    // of the same number on the day before.
    void seedGoldenBill()
    {
        // The second argument is the heading expected in column 1 of the test's first rows. Two
        // tests share BIOCHEMISTRY, and the heading is still expected once for each of them.
        addPrintValue("HAEMOGRAM", "HAEMATOLOGY");
        addPrintValue("LIVER FUNCTION TEST", "BIOCHEMISTRY");
        addPrintValue("LIPID PROFILE", "BIOCHEMISTRY");
        const QString hRpt = "HAEMATOLOGY REPORT", bRpt = "BIOCHEMISTRY REPORT";
        // Type and method are passed as QVariant so that a line can hold a real NULL, which the
        // grid must show differently from text that was stored.
        const auto h = [&](int t, const char* d, const char* v, const char* n, const QVariant& type, const char* unit,
                           const QVariant& method) {
            addTemplate({.test = "HAEMOGRAM", .tsCode = "11", .tCode = t, .description = QString::fromLatin1(d),
                         .value = QString::fromLatin1(v), .normal = QString::fromLatin1(n), .type = type,
                         .unit = QString::fromLatin1(unit), .style = "N", .groupCode = "1", .tsType = "Single",
                         .method = method, .reportName = hRpt});
        };
        h(1, "HAEMOGLOBIN", "", "13-17", "N", "gm/dl", "Cyanmeth");
        h(2, "TOTAL WBC COUNT", "", "4000-11000", "N", "/cumm", QVariant());
        // The NULL type must come out as a single blank in the grid, and the template's own value
        // 1.5 stands because no result is saved for this line.
        h(3, "PLATELET COUNT", "1.5", "1.5-4.5", QVariant(), "lakhs", " ");
        const auto l = [&](int t, const char* d, const char* n, const char* unit, const char* method) {
            addTemplate({.test = "LIVER FUNCTION TEST", .tsCode = "21", .tCode = t,
                         .description = QString::fromLatin1(d), .value = "", .normal = QString::fromLatin1(n),
                         .unit = QString::fromLatin1(unit), .groupCode = "2", .tsType = "Profile",
                         .method = QString::fromLatin1(method), .reportName = bRpt});
        };
        l(1, "BILIRUBIN TOTAL", "0.2-1.2", "mg/dl", "Jendrassik");
        // This line is in the template but not on the bill. A profile shows just the lines that
        // were billed, so BILIRUBIN DIRECT must be missing from goldenRows.
        l(2, "BILIRUBIN DIRECT", "0-0.3", "mg/dl", "Jendrassik");
        l(3, "SGPT", "5-40", "U/L", "IFCC");
        // The group code decides which lines of a group test appear. The bill asks for code 1, so
        // CHOLESTEROL and TRIGLYCERIDES are expected, the latter although its code is stored as "
        // 1 ", and HDL CHOLESTEROL with code 2 is not.
        const auto g = [&](int t, const char* d, const QVariant& n, const QVariant& unit, const char* style,
                           const QVariant& gs, const QVariant& method) {
            addTemplate({.test = "LIPID PROFILE", .tsCode = "31", .tCode = t, .description = QString::fromLatin1(d),
                         .value = "", .normal = n, .unit = unit, .style = QString::fromLatin1(style), .gsCode = gs,
                         .groupCode = "3", .tsType = "Group", .method = method, .reportName = bRpt});
        };
        // The sub-heading has no group code and must appear all the same. Its NULLs show the two
        // ways an absent value is displayed: normal value as empty text, unit and method as one
        // blank.
        g(1, "LIPID PROFILE", QVariant(), QVariant(), "Y", QVariant(), QVariant());
        g(2, "CHOLESTEROL", "<200", "mg/dl", "N", "1", "CHOD-PAP");
        g(3, "TRIGLYCERIDES", "<150", "mg/dl", "N", " 1 ", "GPO");
        // Repeats the sub-heading's text as an ordinary line of group code 1. It is expected to be
        // left out, so LIPID PROFILE stands in the grid once.
        g(4, "LIPID PROFILE", "", "", "N", "1", " ");
        g(5, "HDL CHOLESTEROL", ">40", "mg/dl", "N", "2", " ");

        // The fields common to the bill's four lines. The blank before the mobile number must be
        // gone in the form's box, and the due of 150.5 must show as 150.50 and be held as 15050
        // paise.
        const SaleLine head{.billNo = 7, .ref = "17", .name = "ASHA RAO", .title = "Mrs. ", .age = "40",
                            .sex = "Yrs./F", .doctor = "DR. MEHTA", .inv = "CBC, LFT, LIPID", .uhid = "UH-1",
                            .mobile = " 9876543210", .due = 150.5};
        // Copies the shared head and sets what differs, so a line cannot drift away from bill 7,
        // its patient or its date.
        auto line = [&](int sl, const char* item, const char* ts, const char* type, const char* t, int group,
                        double dline, const char* gs) {
            SaleLine s = head;
            s.sl = sl;
            s.item = QString::fromLatin1(item);
            s.tsCode = QString::fromLatin1(ts);
            s.tsType = QString::fromLatin1(type);
            s.tCode = QString::fromLatin1(t);
            s.group = group;
            s.dline = dline;
            s.gsCode = QString::fromLatin1(gs);
            addSale(s);
        };
        // Stored out of the order in which the report shows them.
        line(1, "LIPID PROFILE", "31", "Group", "1", 3, 5, "G");
        // The line's own code 5 matches no template line, yet the three haemogram lines are
        // expected: a single test brings its whole template.
        line(2, "HAEMOGRAM", "11", "Single", "5", 1, 3, " ");
        // SGPT is stored before BILIRUBIN TOTAL with the same dline of 4, but the grid must show
        // bilirubin first, which is the order of their template codes 1 and 3.
        line(3, "SGPT", "21", "Profile", "3", 2, 4, " ");
        line(4, "BILIRUBIN TOTAL", "21", "Profile", "1", 2, 4, " ");
        // Two near misses for the load of reference 17 on 5 March: this one shares the date, the
        // next one shares the reference number. Picking up either would show another patient's
        // name.
        addSale({.billNo = 8, .ref = "18", .item = "HAEMOGRAM", .tsCode = "11", .name = "OTHER PATIENT"});
        addSale({.billNo = 6, .date = {2024, 3, 4}, .ref = "17", .item = "HAEMOGRAM", .tsCode = "11",
                 .name = "YESTERDAY"});

        // A saved result goes before the template and the bill: method Counter fills a NULL, age
        // 41 replaces 40, and flag 1 marks the value. The blank age unit and sex must not replace
        // the bill's "Yrs./F".
        addSaved({.tsCode = "11", .tCode = 2, .value = "7600", .method = "Counter", .flag = 1, .billNo = 7,
                  .specimen = "BLOOD", .title = "Mrs. ", .age = "41", .ageUnitSex = " "});
        // Saved without a method or flag: the grid then shows an empty method instead of the
        // template's IFCC, and flag "0". The card number UH-9 replaces the bill's UH-1.
        addSaved({.tsCode = "21", .tCode = 3, .value = "88", .billNo = 7, .card = "UH-9"});
        addSaved({.tsCode = "31", .tCode = 2, .value = "210", .method = "CHOD-PAP", .flag = 0, .billNo = 7});
        // Same bill number and test but the day before. HAEMOGLOBIN is expected empty, so saved
        // results must be matched by date as well.
        addSaved({.date = {2024, 3, 4}, .tsCode = "11", .tCode = 1, .value = "OLD", .flag = 1, .billNo = 7});
        // Two tests of the bill have notes; after the load the first note line is that of the
        // lipid test, the last one in the report.
        addNotes("DNOTE", "TS_CODE", "11", "haemogram note");
        addNotes("DNOTE", "TS_CODE", "31", "lipid note");
    }
    // The 21 rows for the seeded bill, where list index 0 is grid row 1. Near the end of a result
    // line stands the flag: empty without a saved result, "0" or "1" with one. In the heading rows
    // column 11 is 3, 3 and 4 for lines billed with dline 3, 4 and 5, so it is no plain copy of
    // that figure.
    static QList<Row> goldenRows()
    {
        const QString hRpt = "HAEMATOLOGY REPORT", bRpt = "BIOCHEMISTRY REPORT";
        return {
            {{1, "HAEMATOLOGY"}, {7, "SP"}, {9, "1"}, {11, "3"}},
            {{7, "SP"}, {9, "1"}, {11, "3"}},
            line("HAEMOGLOBIN", "Cyanmeth", "", "13-17", "N", "gm/dl", "N", "11", "1", "1", "Single", "3", "", hRpt),
            line("TOTAL WBC COUNT", "Counter", "7600", "4000-11000", "N", "/cumm", "N", "11", "1", "2", "Single", "3",
                 "1", hRpt, true),
            line("PLATELET COUNT", " ", "1.5", "1.5-4.5", " ", "lakhs", "N", "11", "1", "3", "Single", "3", "", hRpt),
            {{7, "SP"}, {9, "1"}},
            {{10, "END"}, {11, "3"}},
            {{7, "SP"}, {9, "2"}, {11, "3"}},
            {{1, "BIOCHEMISTRY"}, {7, "SP"}, {9, "2"}, {11, "3"}},
            {{7, "SP"}, {9, "2"}, {11, "3"}, {14, hRpt}},
            line("BILIRUBIN TOTAL", "Jendrassik", "", "0.2-1.2", "N", "mg/dl", "N", "21", "2", "1", "Profile", "", "",
                 bRpt),
            line("SGPT", "", "88", "5-40", "N", "U/L", "N", "21", "2", "3", "Profile", "", "0", bRpt),
            {},
            {{7, "SP"}, {9, "3"}, {11, "4"}},
            {{1, "BIOCHEMISTRY"}, {7, "SP"}, {9, "3"}, {11, "4"}},
            {{7, "SP"}, {9, "3"}, {11, "4"}, {14, bRpt}},
            line("LIPID PROFILE", " ", "", "", "N", " ", "Y", "31", "3", "1", "Group", "", "", bRpt),
            line("CHOLESTEROL", "CHOD-PAP", "210", "<200", "N", "mg/dl", "N", "31", "3", "2", "Group", "", "0", bRpt),
            line("TRIGLYCERIDES", "GPO", "", "<150", "N", "mg/dl", "N", "31", "3", "3", "Group", "", "", bRpt),
            {},
            {{1, "END"}},
        };
    }
    // Every data row of the grid against the expected rows (rows after them empty), the row
    // numbers included, and the marking of every value cell.
    static void expectWholeGrid(const FlexGrid* g, const QList<Row>& rows)
    {
        // The header row and at least 500 data rows. A failure here leaves just this helper, and
        // the calling test goes on.
        ASSERT_GE(g->Rows(), 501);
        for (int r = 1; r < g->Rows(); ++r) {
            // Rows past the expected list are compared with an empty row that still carries its
            // number. This is what catches text left over from a longer bill loaded earlier.
            const Row want = r <= rows.size() ? rows.at(r - 1) : Row{};
            EXPECT_EQ(cellsOf(g, r), want.full(QString::number(r))) << "row " << r;
            const bool marked = g->CellForeColor(r, 3) == kMarked && g->CellFontBold(r, 3);
            EXPECT_EQ(marked, want.marked) << "value cell of row " << r;
            // Column 3 is judged above. The remaining columns must be plain black and not bold, so
            // marking that spreads along a row is noticed.
            for (int c = 1; c < g->Cols(); ++c)
                if (c != 3)
                    EXPECT_FALSE(g->CellFontBold(r, c) || g->CellForeColor(r, c) != QColor(Qt::black))
                        << "row " << r << " column " << c;
        }
    }
    // Date typed and left with Enter, then CHANGE, the reference number and Enter.
    void loadByKeys(FRMRP* f, const QString& date, const QString& ref) { loadBillByKeys(f, date, ref); }
};

// Opens the form without loading a bill and checks what opening alone fills: lists, program-wide
// texts, the day's bills, grid layout and the controls that depend on settings.
TEST_F(ReportLoadForm, OpensWithItsListsTheDaysBillsAndTheLastHeader)
{
    // The form opens on the current date, so the bills are dated relative to it; a fixed date
    // would leave the list empty.
    const QDate today = QDate::currentDate();
    // Bill 31 is stored before bill 30 and has two lines, which makes both the sorting and the one
    // entry for each bill visible. Yesterday's bill 29 must stay out.
    addSale({.billNo = 31, .date = today, .ref = "2", .sl = 1, .item = "A", .name = "SECOND"});
    addSale({.billNo = 30, .date = today, .ref = "1", .sl = 1, .item = "A", .name = "FIRST"});
    addSale({.billNo = 31, .date = today, .ref = "2", .sl = 2, .item = "B", .name = "SECOND"});
    addSale({.billNo = 29, .date = today.addDays(-1), .ref = "9", .item = "A", .name = "YESTERDAY"});
    sql("INSERT INTO DSPECIMAN (DSP_NAME) VALUES ('URINE'), ('BLOOD ')");
    sql("INSERT INTO DNMK (DR_NAME) VALUES ('DR. ZED  '), ('DR. ABE')");
    // The two NULL fields must arrive as a single blank in PATH_A3 and PATH_C1, not as empty text.
    sql("INSERT INTO DOCTOR1 (FIELD1, FIELD2, FIELD3, FIELD4) VALUES ('DR. P', 'MD', NULL, 'REG 1')");
    sql("INSERT INTO DOCTOR2 (FIELD1) VALUES (NULL)");
    sql("UPDATE RPTSS SET D_PRINT_FL = 'print.db'");
    setSetting("EXPL", 1);
    setSetting("D_OTH_FLD_RPT", 1);
    setSetting("D_EXF", "CARD NO");
    // These three are in twips and place the print choice: left 3000, top 1200, height 6000. The
    // list inside it is then expected 5000 high and the OK button at 5400, so both depend on the
    // height set here.
    setSetting("D_LEFT_CHW", 3000);
    setSetting("D_TOP_CHW", 1200);
    setSetting("D_H_CHW", 6000);
    // Values as another bill would leave them. FROM_RPT_LIST is not set here, so the form must
    // ignore the reference number too; EscapeAndQuitCloseToTheMainScreen shows the case where it
    // is taken.
    RP().SEL_REF_NO = "17";
    RP().SEL_NAME = "ASHA RAO";
    H().SEL_AGE = "40";
    H().SEL_MR = "Mrs. ";
    H().SEL_YFM = "Yrs./F";

    FRMRP* f = openForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "REPORT");
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
    EXPECT_EQ(f->TXTRDT->displayText(), dmySlash(today));
    EXPECT_EQ(f->txtcdt->text(), dmySlash(today));
    // What the program-wide copies hold is another bill's: the header starts empty.
    EXPECT_EQ((QStringList{f->TXTREF->text(), f->txtname->text(), f->txtage->text(), f->txtmr->text(),
                           f->txtyfm->text(), f->TXTDR->text(), f->TXTSPECI->text()}),
              (QStringList{"", "", "", "", "", "", ""}));
    EXPECT_EQ(H().KEY_FLAG, -1);
    EXPECT_EQ(f->P_FILE->text(), "print.db");

    EXPECT_EQ(listTexts(f->List1), (QStringList{" ", "Mr. ", "Mrs. ", "Miss ", "Mohd. ", "Baby ", "Master "}));
    EXPECT_EQ(listTexts(f->List2), (QStringList{" ", "Yrs.", "Months"}));
    EXPECT_EQ(listTexts(f->List3), (QStringList{"/M", "/F"}));
    EXPECT_EQ(listTexts(f->List6), (QStringList{"BLOOD ", "URINE"}));
    EXPECT_EQ(listTexts(f->DLIST), (QStringList{"DR. ABE", "DR. ZED"}));
    // isVisibleTo asks whether the widget would be shown along with the form, so the answer does
    // not depend on the form's own state on the screen.
    for (QWidget* w : std::initializer_list<QWidget*>{f->List1, f->List2, f->List3, f->List6, f->DLIST, f->TEXT2,
                                                      f->txts, f->TXTRDTW})
        EXPECT_FALSE(w->isVisibleTo(f)) << w->objectName().toStdString();
    EXPECT_EQ((QStringList{RP().PATH_A1, RP().PATH_A2, RP().PATH_A3, RP().PATH_A4, RP().PATH_C1}),
              (QStringList{"DR. P", "MD", " ", "REG 1", " "}));
    EXPECT_EQ(RP().SMEAR_DEF3, "Adequate in no.");
    EXPECT_EQ(RP().SMEAR_DEF4, "None found");

    // The day's bills, one line each in bill order.
    EXPECT_EQ(cellsOf(f->MF2, 0), (QStringList{"", "REF. NO", "DATE", "NAME"}));
    EXPECT_EQ(cellsOf(f->MF2, 1), (QStringList{"", "1", dmySlash(today), "FIRST"}));
    EXPECT_EQ(cellsOf(f->MF2, 2), (QStringList{"", "2", dmySlash(today), "SECOND"}));
    EXPECT_EQ(cellsOf(f->MF2, 3), (QStringList{"", "", "", ""}));
    EXPECT_TRUE(f->MF2->isVisibleTo(f));

    // The result grid: numbered rows, four headings, the column widths.
    const FlexGrid* g = f->MF3;
    EXPECT_EQ(g->Rows(), 501);
    EXPECT_EQ(g->Cols(), 15);
    EXPECT_EQ(g->TextMatrix(1, 0), "1");
    EXPECT_EQ(g->TextMatrix(500, 0), "500");
    EXPECT_EQ(cellsOf(g, 0),
              (QStringList{"", "DESCRIPTION", "METHOD", "VALUE", "NORMAL VALUE", "", "", "", "", "", "", "", "", "", ""}));
    const std::pair<int, int> widths[] = {{1, 4000}, {3, 5800}, {4, 1500}, {5, 600}, {6, 1500}, {14, 2500}};
    // Widths are stored in twips but drawn in whole pixels. Converting the expected figure to
    // pixels and back gives it the same rounding as the grid's.
    for (const auto& [col, twips] : widths)
        EXPECT_EQ(g->ColWidth(col), toTwips(tw(twips))) << col;

    // The settings' controls and the print choice's place.
    EXPECT_TRUE(f->CMDEXTR->isVisibleTo(f));
    EXPECT_TRUE(f->TXTCARD->isVisibleTo(f));
    EXPECT_EQ(f->LBL_EXFL->text(), "CARD NO");
    EXPECT_FALSE(f->Frame1->isVisibleTo(f));
    EXPECT_EQ(f->Frame1->geometry(), QRect(tw(3000), tw(1200), tw(4935), tw(6000)));
    EXPECT_EQ(f->RLIST->height(), tw(5000));
    EXPECT_EQ(f->CMDOK->y(), tw(5400));
    // Opening must leave the connection flag at 0; a loaded bill leaves it at -1.
    EXPECT_EQ(G().CONN_OPEN, 0);
}

// Follows a date from the box to the day's list and on to the reference box, then checks that
// emptying the date outlasts the form.
TEST_F(ReportLoadForm, ReportDateBoxListsTheBillsOfTheDateTypedAndF7EmptiesIt)
{
    addSale({.billNo = 40, .date = {2024, 3, 5}, .ref = "5", .name = "MARCH PATIENT"});
    setSetting("EXPL", 0);
    setSetting("D_OTH_FLD_RPT", 0);
    FRMRP* f = openForm();
    EXPECT_FALSE(f->CMDEXTR->isVisibleTo(f));
    EXPECT_FALSE(f->TXTCARD->isVisibleTo(f));
    EXPECT_FALSE(f->LBL_EXFL->isVisibleTo(f));
    EXPECT_EQ(backColor(f->TXTRDT), kFocusRed);

    // A date typed over today's and Enter: the list shows that day and has the focus.
    pressKey(Qt::Key_Home);
    // Just the digits are typed: the box's mask supplies the slashes, and Home beforehand puts the
    // first digit at the start, so 05032024 reads 05/03/2024.
    typeKeys("05032024");
    EXPECT_EQ(backColor(f->TXTRDT), kWhite);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF2);
    EXPECT_EQ(cellsOf(f->MF2, 1), (QStringList{"", "5", "05/03/2024", "MARCH PATIENT"}));
    // Enter on the list hands the reference number, from whichever column, to the box.
    pressKey(Qt::Key_Right);
    // Two steps right take the cursor from column 1 to column 3, the name. Enter there must still
    // hand over the number from column 1, and the red must have moved along with the cursor.
    pressKey(Qt::Key_Right);
    EXPECT_EQ(f->MF2->Col(), 3);
    EXPECT_EQ(f->MF2->CellBackColor(1, 3), kFocusRed);
    EXPECT_EQ(f->MF2->CellBackColor(1, 1), kWhite);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
    EXPECT_EQ(f->TXTREF->text(), "5");
    EXPECT_EQ(RP().SEL_REF_NO, "5");

    // A day without bills leaves the list without headings.
    f->TXTRDT->setFocus();
    f->TXTRDT->setText("06/03/2024");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(cellsOf(f->MF2, 0), (QStringList{"", "", "", ""}));
    EXPECT_EQ(cellsOf(f->MF2, 1), (QStringList{"", "", "", ""}));

    // F7 empties the box; every report form opened later in the run starts with it empty.
    f->TXTRDT->setFocus();
    // The cleared date is remembered outside the form through RDT_FLAG, so unloading does not
    // bring today back. The reporting date is separate and still starts with today.
    pressKey(Qt::Key_F7);
    EXPECT_EQ(f->TXTRDT->displayText(), "  /  /    ");
    EXPECT_EQ(G().RDT_FLAG, 0);
    Forms().unload(FRMRP::Name);
    // The unloaded form is deleted later by the event loop; doing it now makes openForm build a
    // new one. The old pointer must not be used in between.
    flushDeletes();
    f = openForm();
    EXPECT_EQ(f->TXTRDT->displayText(), "  /  /    ");
    EXPECT_EQ(f->txtcdt->text(), dmySlash(QDate::currentDate()));
}

TEST_F(ReportLoadForm, ShortFormReportingDate)
{
    FRMRP* f = openForm();
    pressKey(Qt::Key_Return);  // from the date box to the list
    const QString before = f->txtcdt->text();
    // Lays the short entry box exactly over the hidden reporting date, because its position
    // decides whether Enter hands the date on. The last case moves it 40 pixels down and expects
    // nothing to be taken.
    auto typeShort = [&](const QString& text) {
        f->TXTRDTW->move(f->txtcdt->pos());
        f->txtcdt->hide();
        f->TXTRDTW->show();
        f->TXTRDTW->setText(text);
        f->TXTRDTW->setFocus();
        pressEnter(f->TXTRDTW);
    };
    // A month of one digit is refused. The reporting date keeps its text, and the entry box stays
    // open with what was typed so that it can be corrected.
    prompts.expect("DATE IS NOT CORRECT");
    typeShort("15/3/2026");
    EXPECT_EQ(f->txtcdt->text(), before);
    EXPECT_TRUE(f->TXTRDTW->isVisibleTo(f));
    EXPECT_EQ(f->TXTRDTW->text(), "15/3/2026");
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDTW);

    typeShort("15/03/2026");
    EXPECT_EQ(f->txtcdt->text(), "15/03/2026");
    EXPECT_FALSE(f->TXTRDTW->isVisibleTo(f));
    EXPECT_TRUE(f->txtcdt->isVisibleTo(f));
    EXPECT_EQ(QApplication::focusWidget(), f->txtcdt);

    // Away from the reporting date the box takes no date.
    f->TXTRDTW->move(f->txtcdt->pos() + QPoint(0, 40));
    f->TXTRDTW->show();
    // A well-formed date, so the place of the box is the one reason left for it not to be taken.
    f->TXTRDTW->setText("01/01/2027");
    f->TXTRDTW->setFocus();
    pressEnter(f->TXTRDTW);
    EXPECT_EQ(f->txtcdt->text(), "15/03/2026");
}

// Three rules of one box: each key reaches SEL_REF_NO at once, KEY_FLAG switches between
// overtyping and inserting, and an empty number holds the focus for a histopathology specimen.
TEST_F(ReportLoadForm, ReferenceBoxMirrorOvertypeAndTheHistopathologyRule)
{
    FRMRP* f = openForm();
    pressKey(Qt::Key_Return);  // leave the date box for the list
    f->TXTREF->clear();
    f->Command5->click();
    EXPECT_EQ(backColor(f->TXTREF), kFocusRed);
    // The copy is read after each key rather than at the end, so an update made just on leaving
    // the box would fail here.
    QStringList mirrored;
    for (const QChar c : QStringLiteral("1234")) {
        typeKeys(QString(c));
        mirrored << RP().SEL_REF_NO;
    }
    EXPECT_EQ(mirrored, (QStringList{"1", "12", "123", "1234"}));
    EXPECT_EQ(backColor(f->TXTREF), kWhite);

    // With the caret after 12, a 9 takes the place of the 3 and gives 1294. With KEY_FLAG at 0 the
    // same key is inserted and gives 12934.
    f->TXTREF->setCursorPosition(2);
    typeKeys("9");
    EXPECT_EQ(f->TXTREF->text(), "1294");
    H().KEY_FLAG = 0;
    f->TXTREF->setText("1234");
    f->TXTREF->setCursorPosition(2);
    typeKeys("9");
    EXPECT_EQ(f->TXTREF->text(), "12934");

    // With a histopathology specimen an empty box keeps the focus.
    f->TXTSPECI->setText("HISTROPATH");
    // Enter and Down are both tried because both would otherwise leave the box. With BLOOD as the
    // specimen the same Down key moves on to the report date.
    f->TXTREF->clear();
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
    f->TXTSPECI->setText("BLOOD");
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
    pressKey(Qt::Key_Return);
    f->Command5->click();
    // No bill was seeded in this test, and Enter still goes to the first value cell of the grid:
    // the move does not depend on a bill being found.
    typeKeys("5");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 3);
}

TEST_F(ReportLoadForm, GoldenBillFillsTheWholeResultGrid)
{
    seedGoldenBill();
    // A test name left by earlier work, with blanks round it. The load must replace it with the
    // last test of the bill, LIPID PROFILE.
    G().CUR_TEST_NAME = "  HAEMOGRAM ";
    FRMRP* f = openForm();
    loadByKeys(f, "05/03/2024", "17");

    expectWholeGrid(f->MF3, goldenRows());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 3);

    // The header from the bill, where saved results give no other value.
    EXPECT_EQ(f->TXTRDT->displayText(), "05/03/2024");
    // The sources are mixed on purpose: age 41, card UH-9 and specimen BLOOD come from saved
    // results, the rest from the bill.
    EXPECT_EQ((QStringList{f->txtmr->text(), f->txtname->text(), f->txtage->text(), f->txtyfm->text(),
                           f->TXTDR->text(), f->TXTINV->text(), f->TXTCARD->text(), f->txtmob->text(),
                           f->TXTSPECI->text(), f->TXTBILL->text(), f->txtdue->text()}),
              (QStringList{"Mrs. ", "ASHA RAO", "41", "Yrs./F", "DR. MEHTA", "CBC, LFT, LIPID", "UH-9", "9876543210",
                           "BLOOD", "7", "150.50"}));
    EXPECT_FALSE(f->TXTBILL->isEnabled());
    EXPECT_FALSE(f->txtname->isEnabled());  // the name is not edited unless the settings allow it
    EXPECT_EQ(f->BILL_DUE, 15050);
    // -1 stands for female and is derived from the "/F" in the age unit and sex box; a bill
    // without a sex gives 0.
    EXPECT_EQ(f->ASC_SEX_F, -1);
    EXPECT_EQ(f->RP_BILL_TIME, "10:35:12");
    EXPECT_TRUE(f->billLoaded());
    EXPECT_EQ(f->TXT_MSG->toPlainText(),
              "Hi ASHA RAO Your Final Pathology Report with Lab No./Ref. No. 17  is Ready Please Collect Your Report");
    // One entry for a single or group test but one for each billed line of a profile, followed by
    // the group number and the test code: "SGPT :   2 21" is group 2, code 21.
    EXPECT_EQ(listTexts(f->RLIST), (QStringList{"HAEMOGRAM :   1 11", "BILIRUBIN TOTAL :   2 21", "SGPT :   2 21",
                                                "LIPID PROFILE :   3 31"}));
    EXPECT_TRUE(f->RLIST->selectedItems().isEmpty());
    EXPECT_FALSE(f->MF2->isVisibleTo(f));
    EXPECT_EQ(NOTE_LINES()[0], "lipid note");
    EXPECT_EQ(G().CUR_TEST_NAME, "LIPID PROFILE");
    EXPECT_EQ((QStringList{RP().SEL_REF_NO, RP().SEL_NAME, f->SEL_TEXT}), (QStringList{"17", "ASHA RAO", "DR. MEHTA"}));
    EXPECT_EQ(G().CONN_OPEN, -1);
}

// A due keeps its paise: half a rupee owed is owed, not rounded away or up.
TEST_F(ReportLoadForm, DuesShownToThePaisa)
{
    // One bill is loaded again for each amount, so a figure kept from the load before would show
    // up as well.
    addPrintValue("ESR", "HAEMATOLOGY");
    addTemplate({.test = "ESR", .tsCode = "12", .description = "ESR"});
    addSale({.item = "ESR", .tsCode = "12"});
    FRMRP* f = openForm();
    const struct {
        QVariant due;
        const char* shown;
        billing::Paise paise;
    } cases[] = {{12.5, "12.50", 1250}, {13.5, "13.50", 1350}, {QVariant(), "0", 0}, {0.0, "0", 0}, {1.0, "1", 100}};
    for (const auto& c : cases) {
        // The total, amount and discount are changed together with the due, because the form works
        // the due out from the bill's figures; changing DUE_AMT alone would not do.
        sql("UPDATE SALES SET DUE_AMT = ?, TOT_AMT = ?, AMOUNT = ?, DISCOUNT = ?",
            {c.due, gross(c.due), gross(c.due), discount(c.due)});
        loadByKeys(f, "05/03/2024", "17");
        EXPECT_EQ(f->txtdue->text(), QString::fromLatin1(c.shown)) << c.due.toString().toStdString();
        EXPECT_EQ(f->BILL_DUE, c.paise) << c.due.toString().toStdString();
    }
}

// The due is what the bill's figures and every receipt make it, not the figure written on
// its lines at billing: dues collected since are counted, the collection charge is added
// and a per-cent discount is taken as stored. More collected than owed is no due: the DUES
// box shows 0, not the refund as a negative due.
TEST_F(ReportLoadForm, DueCountsTheReceiptsCollectedSinceBilling)
{
    addPrintValue("ESR", "HAEMATOLOGY");
    addTemplate({.test = "ESR", .tsCode = "12", .description = "ESR"});
    addSale({.item = "ESR", .tsCode = "12", .due = 300.0});
    FRMRP* f = openForm();
    const struct {
        const char* what;
        double discountAmount, collection, payment;
        QVariantList receipts;
        billing::Paise due;
        const char* shown;
    } cases[] = {
        {"nothing paid", 0, 0, 0, {}, 30000, "300"},
        {"paid at billing and twice since", 0, 0, 100, {50, 70}, 8000, "80"},
        {"a charge and a discount", 30, 20, 0, {}, 29000, "290"},
        {"paid in full", 0, 0, 300, {}, 0, "0"},
        {"more collected than owed", 0, 0, 200, {150}, 0, "0"},
    };
    for (const auto& c : cases) {
        // Receipts would otherwise carry over into the next case and lower its due.
        sql("DELETE FROM RECEIVE");
        // DUE_AMT stays 300 throughout, so a form that simply read it would pass the first case
        // and fail the others.
        sql("UPDATE SALES SET DUE_AMT = 300, DISCOUNT = ?, D_COL_CH = ?, PAYMENT = ?",
            {c.discountAmount, c.collection, c.payment});
        // The receipts of a case share receipt number 1 and must still be added up one by one.
        for (const QVariant& r : c.receipts)
            sql("INSERT INTO RECEIVE (DREC_NO, DUES_RECE, DREF) VALUES (1, ?, '17')", {r});
        loadByKeys(f, "05/03/2024", "17");
        EXPECT_EQ(f->BILL_DUE, c.due) << c.what;
        EXPECT_EQ(f->txtdue->text(), c.shown) << c.what;
    }
}

// Loads a long bill, then a short one, then presses NEXT; at both steps the grid, header, notes
// and marking must hold nothing from before.
TEST_F(ReportLoadForm, ALaterLoadAndNextLeaveNothingOfTheEarlierPatient)
{
    seedGoldenBill();
    addPrintValue("ESR", "HAEMATOLOGY");
    addTemplate({.test = "ESR", .tsCode = "40", .description = "ESR", .value = "10", .normal = "0-20"});
    // The sex is empty and differs from the first patient's "Yrs./F", so a female flag left
    // standing would be seen.
    addSale({.billNo = 9, .ref = "19", .item = "ESR", .tsCode = "40", .group = 4, .dline = 2, .name = "RAVI",
             .title = "Mr. ", .sex = "", .uhid = "UH-2"});
    // NEXT ends with the focus in the name box. Without this setting the box is disabled and could
    // not take it.
    setSetting("D_NM_ED", 1);
    FRMRP* f = openForm();
    loadByKeys(f, "05/03/2024", "17");
    ASSERT_EQ(f->MF3->TextMatrix(4, 13), "1");
    // What result entry leaves behind: a marked value and a coloured cell far down.
    f->MF3->setCellBackColor(30, 5, QColor(255, 255, 200));
    f->MF3->setTextMatrix(30, 13, "1");

    loadByKeys(f, "05/03/2024", "19");
    expectWholeGrid(f->MF3, {
                                {{1, "HAEMATOLOGY"}, {7, "SP"}, {9, "4"}, {11, "2"}},
                                {{7, "SP"}, {9, "4"}, {11, "2"}},
                                line("ESR", " ", "10", "0-20", "N", " ", "N", "40", "1", "1", "Single", "2", "", " "),
                                {{7, "SP"}, {9, "4"}},
                                {{10, "END"}, {11, "2"}},
                                {{1, "END"}},
                            });
    // Checked by itself because expectWholeGrid looks at the text, its colour and bold, not at the
    // background.
    EXPECT_EQ(f->MF3->CellBackColor(30, 5), kWhite);
    EXPECT_EQ(f->TXTSPECI->text(), "");  // no saved result of this bill names one
    EXPECT_EQ(f->txtage->text(), "40");
    EXPECT_EQ(f->TXTCARD->text(), "UH-2");
    // An empty sex box is not female, whatever the patient before was.
    EXPECT_EQ(f->ASC_SEX_F, 0);
    EXPECT_EQ(NOTE_LINES()[0], "");

    // NEXT: the current test's template for a new patient, on an empty grid.
    f->MF3->setCellForeColor(2, 3, kMarked);
    f->Command3->click();
    // The row comes from the template alone: it has no group, code or report name, and method and
    // unit are empty where a loaded bill shows a blank.
    expectWholeGrid(f->MF3, {
                                line("ESR", "", "10", "0-20", "N", "", "N", "", "", "", "", "", "", ""),
                                {{1, "END"}},
                            });
    EXPECT_EQ(f->txtname->text(), "");
    EXPECT_EQ(RP().SEL_NAME, "");
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
    EXPECT_EQ(f->txtname->cursorPosition(), 0);
    EXPECT_EQ(f->TXTREF->text(), "19");
    // The doctor list is reduced to one blank entry and hidden, while the reference number of the
    // last bill stays in its box.
    EXPECT_EQ(listTexts(f->DLIST), QStringList{" "});
    EXPECT_FALSE(f->DLIST->isVisibleTo(f));
    EXPECT_EQ(G().CONN_OPEN, 0);
}

TEST_F(ReportLoadForm, NoBillCancelledOrSharedNumberClearsTheForm)
{
    seedGoldenBill();
    // Bill 19: its second line cancelled; bills 20 and 21 share reference number 25.
    addSale({.billNo = 19, .ref = "19", .sl = 1, .item = "HAEMOGRAM", .tsCode = "11", .group = 1});
    // One cancelled line is enough to stop the whole bill, although its first line is in order.
    addSale({.billNo = 19, .ref = "19", .sl = 2, .item = "ESR", .tsCode = "12", .group = 2, .remark = "CANCELLED"});
    addSale({.billNo = 20, .ref = "25", .item = "HAEMOGRAM", .tsCode = "11"});
    addSale({.billNo = 21, .ref = "25", .item = "HAEMOGRAM", .tsCode = "11"});
    const struct {
        const char* ref;
        const char* message;
    } cases[] = {
        {"19", "THIS BILL IS CANCELLED , YOU CAN NOT PRINT REPORT"},
        {"25", "REF NO 25 OF 05/03/2024 IS GIVEN TO MORE THAN ONE BILL (BILL NO 20, 21), CORRECT THE BILLS FIRST"},
        {"55", nullptr},  // no such bill: nothing to say, nothing kept
    };
    FRMRP* f = openForm();
    for (const auto& c : cases) {
        // Bill 17 goes in first each time, so that there is a header, a grid, notes and a due to
        // be cleared.
        loadByKeys(f, "05/03/2024", "17");
        ASSERT_TRUE(f->billLoaded());
        // The message has to be announced before the load that raises it. The unknown number 55
        // announces none, and verifyDone then checks the account.
        if (c.message)
            prompts.expect(QString::fromLatin1(c.message));
        loadByKeys(f, "05/03/2024", QString::fromLatin1(c.ref));
        prompts.verifyDone();
        SCOPED_TRACE(c.ref);
        EXPECT_FALSE(f->billLoaded());
        expectWholeGrid(f->MF3, {{{1, "END"}}});
        for (QLineEdit* e : {f->txtmr, f->txtname, f->txtage, f->txtyfm, f->TXTSPECI, f->TXTINV, f->TXTCARD, f->TXTDR,
                             f->txtmob, f->TXTBILL, f->txtdue})
            EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
        // What was typed stays, so that the number can be corrected, while everything read from
        // the earlier bill is gone.
        EXPECT_EQ(f->TXTREF->text(), c.ref);
        EXPECT_EQ(f->TXT_MSG->toPlainText(), "");
        EXPECT_EQ(f->RLIST->count(), 0);
        EXPECT_EQ(f->BILL_DUE, 0);
        EXPECT_EQ(f->ASC_SEX_F, 0);
        EXPECT_EQ(NOTE_LINES()[0], "");
        EXPECT_EQ(RP().SEL_NAME, "");
    }
}

TEST_F(ReportLoadForm, OpensFromTheMainScreenAndLoadsABillByKeys)
{
    seedGoldenBill();
    // The day's list opens on the current date, so the bills of 5 March are moved to it. The one
    // of 4 March keeps its date and stays out of the list.
    sql("UPDATE SALES SET BILL_DT = ? WHERE BILL_DT = '2024-03-05'", {isoDate(QDate::currentDate())});
    // Saved results are found by date as well; without moving them too, the 7600 expected at the
    // end would not appear.
    sql("UPDATE PER_DT SET REC_DT = ? WHERE REC_DT = '2024-03-05'", {isoDate(QDate::currentDate())});
    setSetting("D_RPT_BTN", 1);
    setSetting("D_RPT_SINGLE", 0);
    auto* main = qobject_cast<FRMI*>(Forms().show(FRMI::Name));
    ASSERT_NE(main, nullptr);
    showActive(Forms().form(FRMMAIN::Name));
    main->Command2->setFocus();
    pressKey(Qt::Key_Return);

    auto* f = Forms().form<FRMRP>(FRMRP::Name);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
    // Enter takes the day's list; Down arrow to the second bill; Enter hands its number to
    // the reference box and Enter there loads the bill.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF2);
    // Bill order puts bill 7 with reference 17 first and bill 8 with reference 18 second, so one
    // Down arrow reaches 18.
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), "17");
    EXPECT_EQ(f->MF2->TextMatrix(2, 1), "18");
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
    EXPECT_EQ(f->TXTREF->text(), "18");
    // Not that one: the other number typed over it.
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys("17");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->txtname->text(), "ASHA RAO");
    EXPECT_EQ(f->MF3->TextMatrix(4, 3), "7600");
    // The same last row as in goldenRows, so the bill came in complete by this route too.
    EXPECT_EQ(f->MF3->TextMatrix(21, 1), "END");
}

TEST_F(ReportLoadForm, EscapeAndQuitCloseToTheMainScreen)
{
    seedGoldenBill();
    FRMRP* f = openForm();
    loadByKeys(f, "05/03/2024", "17");
    EXPECT_EQ(G().CONN_OPEN, -1);

    // Esc answered No changes nothing. With no result typed since the load, leaving loses
    // nothing and Yes stays the default.
    f->Command5->click();
    // The answer must be ready before the key is pressed, because the question is asked while the
    // key is handled.
    prompts.answer("DO WANT TO QUIT ", false);
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(prompts.askedDefaultNo.isEmpty());
    EXPECT_TRUE(Forms().isLoaded(FRMRP::Name));
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);

    // Esc answered Yes closes the form and shows the main screen.
    prompts.answer("DO WANT TO QUIT ", true);
    pressKey(Qt::Key_Escape);
    // Closing the form deletes it later; the pending deletions are carried out before the checks.
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));
    EXPECT_TRUE(Forms().isLoaded(FRMI::Name));
    EXPECT_EQ(G().CONN_OPEN, 0);

    // Opened from the report list with the bill chosen there: QUIT closes the list and the
    // utility menu too.
    Forms().show(FRMUT::Name);
    Forms().show("FRMRPL");
    // With this flag set the form takes SEL_REF_NO into its reference box on opening. QUIT must
    // set it back to 0, or the next opening would again start from the list's choice.
    RP().FROM_RPT_LIST = -1;
    RP().SEL_REF_NO = "18";
    f = openForm();
    EXPECT_EQ(f->TXTREF->text(), "18");
    pressKey(Qt::Key_Return);  // to the list
    f->Command4->setFocus();
    // Space presses the focused button, here QUIT.
    pressKey(Qt::Key_Space);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));
    EXPECT_FALSE(Forms().isLoaded("FRMRPL"));
    EXPECT_FALSE(Forms().isLoaded(FRMUT::Name));
    EXPECT_EQ(RP().FROM_RPT_LIST, 0);
    EXPECT_TRUE(Forms().isLoaded(FRMI::Name));
}

// Both grids start with a fixed number of rows and must grow instead of dropping what does not
// fit.
TEST_F(ReportLoadForm, GridsGrowForABusyDayAndALongBill)
{
    // More bills on a day than the list's 1999 lines.
    sql("BEGIN");
    // One line for each bill, in one transaction with the templates so that the thousands of
    // inserts do not each commit on their own. Bill 2001 then belongs in list row 2001, below the
    // heading row.
    for (int b = 1; b <= 2001; ++b)
        addSale({.billNo = b, .ref = QString::number(b), .item = "ESR", .tsCode = "12",
                 .name = QStringLiteral("PATIENT %1").arg(b)});
    // A test with more template lines than the result grid's 500 rows.
    for (int t = 1; t <= 600; ++t)
        addTemplate({.test = "BIG PANEL", .tsCode = "12", .tCode = t, .description = QStringLiteral("P%1").arg(t)});
    sql("COMMIT");
    FRMRP* f = openForm();
    f->TXTRDT->setText("05/03/2024");
    pressKey(Qt::Key_Return);
    EXPECT_GE(f->MF2->Rows(), 2002);
    EXPECT_EQ(f->MF2->TextMatrix(2001, 1), "2001");
    EXPECT_EQ(f->MF2->TextMatrix(2001, 3), "PATIENT 2001");

    loadByKeys(f, "05/03/2024", "2000");
    // Heading, spacer, 600 lines, the marker rows and the final END row.
    EXPECT_EQ(f->MF3->TextMatrix(602, 1), "P600");
    // The count goes 1 heading, 1 spacer and 600 lines, which puts P600 in row 602; two closing
    // rows follow, and the END row is 605.
    EXPECT_EQ(f->MF3->TextMatrix(604, 10), "END");
    EXPECT_EQ(f->MF3->TextMatrix(605, 1), "END");
    // Rows added beyond the first 500 must be numbered in column 0 like the original ones.
    EXPECT_EQ(f->MF3->TextMatrix(605, 0), "605");
}
