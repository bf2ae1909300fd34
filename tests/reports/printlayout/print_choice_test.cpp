// The print choice without a window: the layout names, the dues rule and the questions, the
// desk's print rows of the chosen tests, the printed mark, and a report printed on a print
// layout into a PDF.
#include "reports/load_fixture.h"
#include "reports/printlayout/LayoutPrint.h"
#include "reports/printlayout/PrintChoice.h"
#include "reports/save/ReportSave.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace kesta;
using namespace kesta::test;
using namespace kesta::reports;

// Checks the steps behind the print choice one at a time and then joined up. Rules that need no
// data, such as layout names, dues and routes, run as plain tests over tables of cases. The rest
// use a fixture that turns small desk grids into work rows, picks the chosen tests out into the
// print table, reads them back and prints them to a PDF. That order matters: fillPrintRows finds
// only what writeWorkRows has stored, and readPrintRows only what fillPrintRows left. The bill is
// marked as printed after a print has succeeded.
TEST(PrintLayoutNames, LayoutBySettingsAndPrint)
{
    // paper (1 letterhead paper), method, background, plain, descriptive -> layout ("" none)
    const struct {
        // The expected name is put together from the flags. Paper gives REPORT6 or REPORT15, a
        // background adds _BG, a print that is not plain adds _C on REPORT15 alone, and a
        // descriptive test adds _DES: no letterhead, background, not plain, descriptive gives
        // REPORT15_BG_C_DES. The method column gives _M, and together with a background there is
        // no layout.
        bool letterhead, method, bg, plain, des;
        const char* layout;
    } cases[] = {
        {true, true, false, true, false, "REPORT6_M"},   {true, true, true, false, true, ""},
        {true, false, true, true, false, "REPORT6_BG"},  {true, false, true, false, true, "REPORT6_BG_DES"},
        {true, false, false, true, false, "REPORT6"},    {true, false, false, false, false, "REPORT6"},
        {true, false, false, true, true, "REPORT6_DES"}, {false, true, false, false, false, "REPORT15_M"},
        {false, true, true, true, true, ""},             {false, false, true, true, false, "REPORT15_BG"},
        {false, false, true, true, true, "REPORT15_BG_DES"}, {false, false, true, false, false, "REPORT15_BG_C"},
        {false, false, true, false, true, "REPORT15_BG_C_DES"}, {false, false, false, true, false, "REPORT15"},
        {false, false, false, true, true, "REPORT15_DES"}, {false, false, false, false, false, "REPORT15_C"},
        {false, false, false, false, true, "REPORT15_C_DES"},
    };
    for (const auto& c : cases) {
        const LayoutChoice choice{c.letterhead, c.method, c.bg, c.plain, c.des};
        EXPECT_EQ(layoutNameFor(choice).value_or(QString()), QString::fromLatin1(c.layout))
            << c.letterhead << c.method << c.bg << c.plain << c.des;
        // Every name chosen is a layout the program has.
        if (const auto name = layoutNameFor(choice)) {
            QString why;
            EXPECT_NE(openPrintLayout(*name, {}, &why), nullptr) << name->toStdString() << ": " << why.toStdString();
        }
    }
}

TEST(PrintLayoutNames, DescriptiveTestsOwnLayout)
{
    // The layout is named after the report, with the blanks around it cut off. On plain paper
    // without a background _B is added for a plain print and _C otherwise; a letterhead or a
    // background leaves the name bare. The method column or a blank report name gives no layout.
    const struct {
        bool letterhead, method, bg, plain;
        const char* reportName;
        const char* layout;
    } cases[] = {
        {false, false, false, true, "WIDAL  ", "WIDAL_B"}, {false, false, false, false, " WIDAL", "WIDAL_C"},
        {false, false, true, true, "WIDAL", "WIDAL"},      {true, false, false, true, "WIDAL", "WIDAL"},
        {false, true, false, true, "WIDAL", ""},           {false, false, false, true, "  ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(descriptiveLayoutName({c.letterhead, c.method, c.bg, c.plain, true},
                                        QString::fromLatin1(c.reportName))
                      .value_or(QString()),
                  QString::fromLatin1(c.layout))
            << c.reportName;
    // A report name never reaches outside the lab's folder.
    EXPECT_EQ(openPrintLayout(QStringLiteral("../REPORT15"), QStringLiteral("/tmp")), nullptr);
}

TEST(PrintLayoutRules, DuesRuleAndRoute)
{
    // The amount is in paise and the message shows rupees, with decimals only when there are odd
    // paise: 15000 gives 150, 114925 gives 1149.25 and 1 gives 0.01. Nothing due, or a negative
    // amount, lets the print go on, and so does the setting that allows printing with dues.
    const struct {
        billing::Paise due;
        bool printWithDues;
        const char* message;
    } cases[] = {
        {15000, false, "YOUR REPORT IS PENDING CLEAR DUES  Rs./ 150"},
        {15000, true, ""},
        {0, false, ""},
        {-2000, false, ""},
        {7000000, false, "YOUR REPORT IS PENDING CLEAR DUES  Rs./ 70000"},
        {114925, false, "YOUR REPORT IS PENDING CLEAR DUES  Rs./ 1149.25"},
        {1, false, "YOUR REPORT IS PENDING CLEAR DUES  Rs./ 0.01"},
        {50, true, ""},
    };
    for (const auto& c : cases) {
        PrintChoiceSettings s;
        s.printWithDues = c.printWithDues;
        EXPECT_EQ(duesRefusal(c.due, s).value_or(QString()), QString::fromLatin1(c.message)) << c.due;
    }
    // Only the exact mode "D" leads to the designers; "d" and "D " with a blank do not. Sizes 10
    // and 12 have their own set, and 14 shows that another size falls to Size11.
    const struct {
        const char* mode;
        int size, method;
        bool designers;
        DesignerSet set;
    } routes[] = {
        {"D", 10, 1, true, {SizeSet::Size10, true}},  {"D", 12, 0, true, {SizeSet::Size12, false}},
        {"D", 14, 1, true, {SizeSet::Size11, true}},  {"d", 10, 1, false, {}},
        {"D ", 10, 1, false, {}},                      {"", 10, 1, false, {}},
    };
    for (const auto& r : routes) {
        PrintChoiceSettings s;
        s.printMode = QString::fromLatin1(r.mode);
        s.fontSize = r.size;
        s.methodColumn = r.method;
        const PrintRoute route = printRoute(s);
        EXPECT_EQ(route.designers, r.designers) << r.mode;
        if (r.designers)
            EXPECT_EQ(route.set, r.set) << r.mode << r.size;
    }
}

TEST(PrintLayoutRules, EntriesKeepNameAndCodeBesideTheText)
{
    BilledTest a;
    a.item = QStringLiteral("CBC");
    a.remark = kPrintedMark;
    a.groupCode = 12;
    // The code is stored with a leading blank. The display text keeps it, which gives the two
    // blanks in "12  7", while testCode is trimmed to "7".
    a.tsCode = QStringLiteral(" 7");
    BilledTest b;
    b.item = QStringLiteral("WIDAL : TUBE");  // a colon in the name does not cut it
    b.remark = QStringLiteral(" ");
    b.groupCode = 3;
    b.tsCode = QStringLiteral("123");
    const auto entries = printChoiceEntries({a, b});
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].display, QStringLiteral("CBC :  (------ PRINTED ------)  12  7"));
    EXPECT_EQ(entries[0].testCode, QStringLiteral("7"));
    EXPECT_EQ(entries[1].testName, QStringLiteral("WIDAL : TUBE"));
    EXPECT_EQ(entries[1].testCode, QStringLiteral("123"));
}

class PrintLayoutDeskTest : public ReportLoadFixture {
protected:
    // A desk grid of one test: a heading row, one result and the END row. By the tests below, cell
    // 1 is the description, 2 the method, 3 the value, 4 the normal range, 6 the unit, 7 the
    // line's code, 8 the test code and 13 the abnormal flag. The heading row has no test code, so
    // choosing by code leaves it out.
    QList<GridRow> grid(const QString& tsCode, const QString& value, const QString& flag = {})
    {
        GridRow head;
        head.cells[1] = QStringLiteral("HAEMATOLOGY");
        head.cells[7] = QStringLiteral("SP");
        GridRow r;
        r.cells[1] = QStringLiteral("Haemoglobin");
        r.cells[3] = value;
        r.cells[4] = QStringLiteral("12 - 16");
        r.cells[6] = QStringLiteral("g/dl");
        r.cells[7] = QStringLiteral("N");
        r.cells[8] = tsCode;
        r.cells[9] = QStringLiteral("4");
        r.cells[13] = flag;
        GridRow end;
        end.cells[1] = QStringLiteral("END");
        return {head, r, end};
    }
    // Title, name, age and unit are kept apart here; the PDF test finds them joined as "Mrs. ASHA
    // RAO" and "40 Yrs./F".
    ReportHeaderValues header()
    {
        ReportHeaderValues h;
        h.title = QStringLiteral("Mrs. ");
        h.name = QStringLiteral("ASHA RAO");
        h.age = QStringLiteral("40");
        h.ageUnitSex = QStringLiteral("Yrs./F");
        h.dateBox = QStringLiteral("05/03/2024");
        h.reportDate = QStringLiteral("06/03/2024");
        h.ref = QStringLiteral("17");
        h.doctor = QStringLiteral("DR. MEHTA");
        h.specimen = QStringLiteral("BLOOD");
        return h;
    }
    EndRowHeader endHeader()
    {
        EndRowHeader e;
        e.patient = QStringLiteral("Mrs. ASHA RAO");
        e.ref = QStringLiteral("17");
        return e;
    }
};

TEST_F(PrintLayoutDeskTest, ChosenTestsEndRowAndInvestigation)
{
    // Two tests in the desk's print rows, serials 1 to 4.
    QList<GridRow> rows = grid(QStringLiteral("5"), QStringLiteral("13"));
    QList<GridRow> second = grid(QStringLiteral("7"), QStringLiteral("9"));
    // END closes a grid, so the first one goes before the second grid is appended. Heading,
    // result, heading, result then get the serials 1 to 4, and test 7's result has 4.
    rows.removeLast();
    rows += second;
    WorkRowSettings ws;
    const WorkRows w = buildWorkRows(rows, header(), ws, {});
    ASSERT_TRUE(writeWorkRows(data(), w.rows));
    // The heading rows carry no test code; give the test's rows their own group order.
    sql(QStringLiteral("UPDATE TEMP_DT SET TEST_GROUP_SL = 9 WHERE TS_CODE = '7'"));

    // CBC is chosen twice and code 99 has no rows. The investigation text repeats each choice, the
    // test codes are kept once each, and 99 stays among them although it brings no row.
    const QList<PrintChoiceEntry> chosen{{"", "CBC", "7"}, {"", "CBC", "7"}, {"", "SUGAR", "99"}};
    const auto print = fillPrintRows(data(), chosen, QStringLiteral("17"), endHeader());
    ASSERT_TRUE(print);
    EXPECT_EQ(print->investigation, QStringLiteral("CBC ,CBC ,SUGAR "));
    EXPECT_EQ(print->testCodes, (QStringList{"7", "99"}));
    // Test 7's single row makes the end row easy to work out: serial 4 plus 1 gives 5, and group
    // order 9 plus 1 gives 10.
    EXPECT_EQ(print->rows, 2);  // test 7's result row once, and the end row
    // The end row's serial is the sum of the serials plus one; its group order one above the highest.
    EXPECT_EQ(column(QStringLiteral("SELECT S_CODE || '|' || SL || '|' || TEST_V || '|' || TEST_GROUP_SL || '|' || "
                                    "D_BL_YN || '|' || D_INVESTI FROM TEMP_DT_PRINT ORDER BY S_CODE")),
              (QStringList{"4|4|9|9|0|CBC ,CBC ,SUGAR ", "5|5|------End of Report------|10|1|CBC ,CBC ,SUGAR "}));

    // Nothing chosen, no end row: the table is emptied.
    const auto none = fillPrintRows(data(), {}, QStringLiteral("17"), std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->rows, 0);
    EXPECT_EQ(none->investigation, QString());
}

TEST_F(PrintLayoutDeskTest, PrintedMarkOnlyOnThisBillsLines)
{
    addSale({.billNo = 1, .ref = QStringLiteral("17"), .item = QStringLiteral("CBC"), .tsCode = QStringLiteral("7")});
    addSale({.billNo = 1, .ref = QStringLiteral("17"), .sl = 2, .item = QStringLiteral("SUGAR"),
             .tsCode = QStringLiteral("8")});
    // Same reference number on another day, and on another bill of the day.
    addSale({.billNo = 9, .date = {2024, 3, 6}, .ref = QStringLiteral("17"), .item = QStringLiteral("CBC"),
             .tsCode = QStringLiteral("7")});
    // Bill 2 shares the day, the reference and the test code with bill 1, so only the bill number
    // keeps its remark from being overwritten.
    addSale({.billNo = 2, .ref = QStringLiteral("17"), .item = QStringLiteral("CBC"), .tsCode = QStringLiteral("7"),
             .remark = QStringLiteral("CANCELLED")});
    ASSERT_TRUE(markPrinted(data(), 1, QDate(2024, 3, 5), {QStringLiteral("7")}));
    EXPECT_EQ(column(QStringLiteral("SELECT BILL_NO || ':' || TS_CODE || ':' || RPT_REM FROM SALES ORDER BY BILL_NO, SL")),
              (QStringList{"1:7: (------ PRINTED ------) ", "1:8: ", "2:7:CANCELLED", "9:7: "}));
}

TEST_F(PrintLayoutDeskTest, QuestionsAskedAsTheSettingsSay)
{
    // With no question asked, the print is plain and the medium stays unset, so the caller can
    // tell this from an answered 0.
    PrintChoiceSettings s;
    EXPECT_TRUE(askPrintQuestions(s).plain);
    EXPECT_FALSE(askPrintQuestions(s).reportMedium);
    s.askHeader = true;
    s.askColour = true;
    // Printing without the header gives medium 1 and with it 0; a colour print makes plain false.
    // The answers have to be set before the call, since it asks at once.
    prompts.answer(kPrintWithHeader, false);
    prompts.answer(kColourPrint, true);
    const PrintAnswers a = askPrintQuestions(s);
    EXPECT_EQ(a.reportMedium.value_or(-1), 1);
    EXPECT_FALSE(a.plain);
    prompts.answer(kPrintWithHeader, true);
    prompts.answer(kColourPrint, false);
    const PrintAnswers b = askPrintQuestions(s);
    EXPECT_EQ(b.reportMedium.value_or(-1), 0);
    EXPECT_TRUE(b.plain);
}

TEST_F(PrintLayoutDeskTest, ReportPrintsOnItsLayoutIntoAPdf)
{
    WorkRowSettings ws;
    ws.labName = QStringLiteral("CITY DIAGNOSTIC LABORATORY");
    ws.address[0] = QStringLiteral("12 MAIN ROAD");
    ws.pathologist[0] = QStringLiteral("DR. R. IYER");
    QList<GridRow> rows = grid(QStringLiteral("5"), QStringLiteral("9.5"), QStringLiteral("1"));
    // Copied from the result row, so it keeps test code 5 and is chosen along with it. Its
    // abnormal flag is cleared to show that only the flagged row gets the star.
    GridRow normal = rows[1];
    normal.cells[1] = QStringLiteral("Total leucocyte count");
    normal.cells[3] = QStringLiteral("7200");
    normal.cells[4] = QStringLiteral("4000 - 11000");
    normal.cells[6] = QStringLiteral("/cumm");
    normal.cells[13] = QString();
    rows.insert(2, normal);
    ASSERT_TRUE(writeWorkRows(data(), buildWorkRows(rows, header(), ws, {}).rows));
    ASSERT_TRUE(fillPrintRows(data(), {{"", "CBC", "5"}}, QStringLiteral("17"), std::nullopt));
    const auto printRows = readPrintRows(data());
    ASSERT_TRUE(printRows);
    ASSERT_EQ(printRows->rowCount(), 2);
    EXPECT_EQ(printRows->value(0, "ABNORMAL").toString(), QStringLiteral("*"));
    EXPECT_EQ(printRows->value(1, "ABNORMAL").toString(), QString());

    LayoutPrintRequest req;
    req.layout = QStringLiteral("REPORT15");
    req.pdfPath = home.filePath(QStringLiteral("report15.pdf"));
    req.margins = {720, 720, 720, std::nullopt};
    const LayoutPrintOutcome o = printOnLayout(req, *printRows);
    ASSERT_EQ(o.outcome, LayoutPrintOutcome::Outcome::Printed) << o.error.toStdString();
    // The print itself has been checked by now; without the tool only the reading of the text is
    // skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    // -layout keeps the columns in their places on the line and the last "-" sends the text to
    // standard output, where it is read back.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), req.pdfPath, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* expected : {"CITY DIAGNOSTIC LABORATORY", "Mrs. ASHA RAO", "40 Yrs./F", "DR. MEHTA", "Haemoglobin",
                                 "9.5", "g/dl", "12 - 16", "*", "Total leucocyte count", "7200", "/cumm",
                                 "4000 - 11000", "DR. R. IYER"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    if (qEnvironmentVariableIsSet("KESTA_KEEP_PDF"))
        QFile::copy(req.pdfPath, QStringLiteral("/tmp/report15_check.pdf"));
}

TEST_F(PrintLayoutDeskTest, APrintThatCannotHappenIsReported)
{
    ReportRows rows(QStringList{QStringLiteral("DESCRIPTION")});
    rows.addRow({QStringLiteral("x")});
    LayoutPrintRequest req;
    req.layout = QStringLiteral("NO_SUCH_LAYOUT");
    req.pdfPath = home.filePath(QStringLiteral("x.pdf"));
    LayoutPrintOutcome o = printOnLayout(req, rows);
    EXPECT_EQ(o.outcome, LayoutPrintOutcome::Outcome::Failed);
    EXPECT_TRUE(o.error.contains(QStringLiteral("NO_SUCH_LAYOUT")));
    EXPECT_FALSE(QFile::exists(req.pdfPath));
    // The request still names the missing layout, so this also shows that empty rows are noticed
    // before the layout is opened.
    EXPECT_EQ(printOnLayout(req, ReportRows()).outcome, LayoutPrintOutcome::Outcome::NothingToPrint);

    // A lab's own layout of the name, in the folder D_PRINT_FL names, comes first.
    QFile own(home.filePath(QStringLiteral("REPORT15.json")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    // The file names a base layout and lists only what differs, here one caption.
    own.write(R"({"note": "lab's own", "base": "REPORT15", "set": {"LBLHVAL": {"caption": "Observed"}}})");
    own.close();
    const auto labs = openPrintLayout(QStringLiteral("REPORT15"), home.path());
    ASSERT_NE(labs, nullptr);
    const auto pos = labs->layout().find(QStringLiteral("LBLHVAL"));
    ASSERT_TRUE(pos);
    EXPECT_EQ(labs->layout().section(pos->first)->controls[pos->second].caption, QStringLiteral("Observed"));
}

TEST_F(PrintLayoutDeskTest, TheBillIsMarkedOnlyWhenThePagesWentOut)
{
    addSale({.billNo = 1, .ref = QStringLiteral("17"), .item = QStringLiteral("CBC"), .tsCode = QStringLiteral("5")});
    ASSERT_TRUE(writeWorkRows(data(), buildWorkRows(grid(QStringLiteral("5"), QStringLiteral("13")), header(), {}, {}).rows));
    const auto chosen = fillPrintRows(data(), {{"", "CBC", "5"}}, QStringLiteral("17"), std::nullopt);
    ASSERT_TRUE(chosen);
    // The codes to mark come from fillPrintRows, so the bill is marked for what was chosen.
    const PrintedBill bill{1, QDate(2024, 3, 5), chosen->testCodes};
    const QString mark = QStringLiteral("SELECT RPT_REM FROM SALES WHERE BILL_NO = 1");

    LayoutPrintRequest req;
    req.layout = QStringLiteral("REPORT15_MISSING");
    req.pdfPath = home.filePath(QStringLiteral("a.pdf"));
    // The missing layout makes the print fail, and the remark has to stay the blank it was; the
    // same bill and rows then go out on REPORT6 and get the mark.
    EXPECT_EQ(printChosenOnLayout(data(), data(), req, bill).outcome, LayoutPrintOutcome::Outcome::Failed);
    EXPECT_EQ(column(mark), QStringList{" "});

    req.layout = QStringLiteral("REPORT6");
    const LayoutPrintOutcome o = printChosenOnLayout(data(), data(), req, bill);
    EXPECT_EQ(o.outcome, LayoutPrintOutcome::Outcome::Printed) << o.error.toStdString();
    EXPECT_TRUE(o.error.isEmpty());
    EXPECT_EQ(column(mark), QStringList{kPrintedMark});
}

TEST_F(PrintLayoutDeskTest, VariantsPrintWhatTheyAreFor)
{
    QList<GridRow> rows = grid(QStringLiteral("5"), QStringLiteral("9.5"), QStringLiteral("1"));
    // The one set of print rows, with the method filled in, serves all three layouts; what a page
    // shows or lacks is therefore the layout's doing.
    rows[1].cells[2] = QStringLiteral("Cyanmethaemoglobin");
    ASSERT_TRUE(writeWorkRows(data(), buildWorkRows(rows, header(), {}, {}).rows));
    ASSERT_TRUE(fillPrintRows(data(), {{"", "CBC", "5"}}, QStringLiteral("17"), std::nullopt));
    const auto printRows = readPrintRows(data());
    ASSERT_TRUE(printRows);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const struct {
        const char* layout;
        QStringList present, absent;
    } cases[] = {
        {"REPORT15_M", {"Method", "Cyanmethaemoglobin", "12 - 16"}, {}},
        {"REPORT15_DES", {"Investigation", "Report", "9.5"}, {"12 - 16", "Reference Range", "Method"}},
        {"REPORT6", {"Haemoglobin", "12 - 16"}, {"Cyanmethaemoglobin"}},
    };
    for (const auto& c : cases) {
        LayoutPrintRequest req;
        req.layout = QString::fromLatin1(c.layout);
        req.pdfPath = home.filePath(req.layout + QStringLiteral(".pdf"));
        ASSERT_EQ(printOnLayout(req, *printRows).outcome, LayoutPrintOutcome::Outcome::Printed) << c.layout;
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), req.pdfPath, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished());
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString& t : c.present)
            EXPECT_TRUE(text.contains(t)) << c.layout << " lacks " << t.toStdString();
        // Absence counts as much as presence: the descriptive layout must drop the range and the
        // Method heading although the rows hold both texts, and REPORT6 must drop the method.
        for (const QString& t : c.absent)
            EXPECT_FALSE(text.contains(t)) << c.layout << " has " << t.toStdString();
        if (qEnvironmentVariableIsSet("KESTA_KEEP_PDF"))
            QFile::copy(req.pdfPath, QStringLiteral("/tmp/%1_check.pdf").arg(req.layout));
    }
}
