// The printed rows of a result report: order, comment block, end row and filler rows, and
// the choice of the designer.
#include <gtest/gtest.h>

#include "reports/print/PrintTestSupport.h"
#include "support/DeskTest.h"
#include "data/Schema.h"

using namespace kesta;
using namespace kesta::reports;
using namespace kesta::printtest;

namespace {

QString blank() { return QStringLiteral("|"); }
QStringList blanks(int n) { return QStringList(n, blank()); }

}  // namespace

TEST(ReportPrintRows, DesignerIsChosenByTheTrimmedTestNameWithLetterCaseCounting)
{
    const struct {
        const char* testName;
        ReportKind kind;
    } cases[] = {
        {"CULTURE", ReportKind::Culture},       {"CULTURE ", ReportKind::Culture},
        {"  CULTURE", ReportKind::Culture},     {"culture", ReportKind::Other},
        {"BIOCHEM", ReportKind::Biochemistry},  {"Biochem", ReportKind::Other},
        {"URINE", ReportKind::UrineStool},      {" STOOL ", ReportKind::UrineStool},
        {"URINE ROUTINE", ReportKind::Other},   {"LIPID PROFILE", ReportKind::Other},
        {"", ReportKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportKindOf(QString::fromUtf8(c.testName)), c.kind) << '"' << c.testName << '"';

    // The designer of each kind in each set, and the set the print choice takes from the
    // text size and the method-column setting.
    const struct {
        ReportKind kind;
        DesignerSet set;
        const char* name;
    } names[] = {
        {ReportKind::Culture, {SizeSet::Size10, true}, "RPTCU"},
        {ReportKind::Biochemistry, {SizeSet::Size11, true}, "RPTBIO_M"},
        {ReportKind::UrineStool, {SizeSet::Size12, true}, "RPTUS_B"},
        {ReportKind::Other, {SizeSet::Size10, false}, "RPTID_WM"},
        {ReportKind::Culture, {SizeSet::Size11, false}, "RPTCU_M_WM"},
        {ReportKind::Biochemistry, {SizeSet::Size12, false}, "RPTBIO_B_WM"},
    };
    for (const auto& n : names)
        EXPECT_EQ(designerName(n.kind, n.set).toStdString(), n.name);

    const struct {
        int fontSize, method;
        DesignerSet set;
    } choices[] = {
        {10, 1, {SizeSet::Size10, true}},  {11, 1, {SizeSet::Size11, true}}, {12, 2, {SizeSet::Size12, true}},
        {0, 1, {SizeSet::Size11, true}},   {9, 1, {SizeSet::Size11, true}},  {13, 1, {SizeSet::Size11, true}},
        {10, 0, {SizeSet::Size10, false}}, {12, -1, {SizeSet::Size12, false}}, {14, 0, {SizeSet::Size11, false}},
    };
    for (const auto& c : choices)
        EXPECT_EQ(designerSetFor(c.fontSize, c.method), c.set) << c.fontSize << ' ' << c.method;
}

TEST(ReportPrintRows, CommentBlockEndRowAndFillersFollowTheResultLines)
{
    // Three lines, note lines 1 and 3 (2 blank), DBDL 12: line count 1 + 3 + 2 + 2 = 8, so
    // 12 - 8 + 1 = 5 filler rows.
    const QStringList notes = noteLines({"Fasting sample.", "   ", "  Repeat after two weeks.  "});
    PrintRowCounts counts;
    const ReportRows rows = buildPrintRows(numberedLines(3), notes, QStringLiteral("BIOCHEM"), 12, &counts);
    QStringList expected = {"Parameter 1|v1", "Parameter 2|v2", "Parameter 3|v3", blank(), "COMMENTS :-|",
                            "Fasting sample.|", "  Repeat after two weeks.  |", blank(),
                            "|......End of Report.......", blank()};
    expected += blanks(5);
    EXPECT_EQ(rowTexts(rows), expected);
    EXPECT_EQ(counts.dataRows, 3);
    EXPECT_EQ(counts.noteRows, 2);
    EXPECT_EQ(counts.lineCount, 8);
    EXPECT_EQ(counts.fillerRows, 5);

    // Appended rows carry nothing else: no print order, range or method.
    for (int r = 3; r < rows.rowCount(); ++r)
        for (const char* column : {"S_CODE", "N_V", "DMETHOD"})
            EXPECT_TRUE(rows.value(r, QLatin1String(column)).toString().isEmpty()) << r << column;

    // A first note line of blanks means no comment block, whatever the later lines hold.
    const QStringList later = noteLines({"  ", "Second", "Third", "4", "5", "6", "7", "8", "9", "10"});
    EXPECT_EQ(rowTexts(buildPrintRows(numberedLines(1), later, QStringLiteral("CBC"), 0)),
              QStringList({"Parameter 1|v1", blank(), "|......End of Report.......", blank()}));
    // All ten lines print when set; an eleventh is no note line.
    QStringList ten = noteLines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    ten << QStringLiteral("11");
    buildPrintRows(numberedLines(1), ten, QStringLiteral("CBC"), 0, &counts);
    EXPECT_EQ(counts.noteRows, 10);
}

TEST(ReportPrintRows, FillerRowsByTheLipidRuleAndByTheReportLengthSetting)
{
    const struct {
        const char* test;
        int dataRows, dbdl, fillers;
    } cases[] = {
        // "LIPID PROFILE" exactly: filled while line count + 10 is below 21.
        {"LIPID PROFILE", 7, 40, 2},   // line count 10, counter 20
        {"LIPID PROFILE", 8, 40, 0},   // 11, counter 21
        {"LIPID PROFILE", 1, 0, 8},    // 4, counter 14: 22 - 14
        // Any other name, the lipid one not written exactly included, by DBDL.
        {" LIPID PROFILE", 1, 12, 9},  // 4 .. 12
        {"lipid profile", 1, 12, 9},
        {"URINE", 3, 7, 2},            // line count one below the target: 2 rows
        {"STOOL", 3, 6, 0},            // equal to the target: none
        {"CBC", 1, 3, 0},              // a report has at least 4 lines
        {"CBC", 1, 0, 0},
        {"CBC", 1, -5, 0},
        // A length beyond any page is taken as 100 lines; the count always ends.
        {"CBC", 1, 32767, 97},
        {"CBC", 1, 101, 97},
    };
    for (const auto& c : cases) {
        PrintRowCounts counts;
        const ReportRows rows = buildPrintRows(numberedLines(c.dataRows), noteLines({}), QString::fromUtf8(c.test),
                                               c.dbdl, &counts);
        EXPECT_EQ(counts.fillerRows, c.fillers) << c.test << ' ' << c.dataRows << ' ' << c.dbdl;
        EXPECT_EQ(rows.rowCount(), c.dataRows + 3 + c.fillers) << c.test;
        EXPECT_EQ(fillerRowCount(QString::fromUtf8(c.test), counts.lineCount, c.dbdl), c.fillers);
    }
    // A limit below the rule cuts the filler rows (the print uses it to keep the report's
    // foot on the page of its results).
    PrintRowCounts counts;
    buildPrintRows(numberedLines(1), noteLines({}), QStringLiteral("CBC"), 30, &counts, 4);
    EXPECT_EQ(counts.fillerRows, 4);
}

TEST(ReportPrintRows, ResultLinesPrintInTheirOrderAndTheAddedRowsAfterThem)
{
    // Orders as numbers and as text, out of order, two without one: numbered lines first,
    // by number; the unnumbered ones after them in the order given; then the added rows.
    const ReportRows chosen = chosenRows({{QStringLiteral("10"), QStringLiteral("ten"), "", "", ""},
                                          {QVariant(), QStringLiteral("no order A"), "", "", ""},
                                          {2, QStringLiteral("two"), "", "", ""},
                                          {QStringLiteral(" 3 "), QStringLiteral("three"), "", "", ""},
                                          {QStringLiteral(""), QStringLiteral("no order B"), "", "", ""},
                                          {2.5, QStringLiteral("two and a half"), "", "", ""}});
    const ReportRows rows = buildPrintRows(chosen, noteLines({"Note"}), QStringLiteral("CBC"), 0);
    EXPECT_EQ(rowTexts(rows), QStringList({"two|", "two and a half|", "three|", "ten|", "no order A|",
                                           "no order B|", blank(), "COMMENTS :-|", "Note|", blank(),
                                           "|......End of Report.......", blank()}));
    // Every column of a chosen row travels with it; missing printed columns are added.
    ReportRows narrow({QStringLiteral("S_CODE"), QStringLiteral("TEST_V"), QStringLiteral("D_UNIT")});
    narrow.addRow({1, QStringLiteral("5.2"), QStringLiteral("mmol/l")});
    const ReportRows wide = buildPrintRows(narrow, {}, QStringLiteral("CBC"), 0);
    EXPECT_EQ(wide.value(0, QStringLiteral("D_UNIT")).toString(), QStringLiteral("mmol/l"));
    EXPECT_GE(wide.columnIndex(QStringLiteral("DESCRIPTION")), 0);
    EXPECT_GE(wide.columnIndex(QStringLiteral("DMETHOD")), 0);
    EXPECT_EQ(wide.value(2, QStringLiteral("TEST_V")).toString(), kEndOfReport);
}

TEST(ReportPrintRows, OnlyOneEndOfReportLineWhenThePrintChoiceAddedItsOwn)
{
    // With the end-row setting on, the print choice adds its end row after the results; the
    // report prints one end line, after the comment block.
    ReportRows chosen = numberedLines(2);
    chosen.addRow({3, QStringLiteral(" "), QStringLiteral("------End of Report------"), QStringLiteral(" "), QStringLiteral(" ")});
    PrintRowCounts counts;
    const ReportRows rows = buildPrintRows(chosen, noteLines({"Note"}), QStringLiteral("CBC"), 9, &counts);
    const QStringList texts = rowTexts(rows);
    EXPECT_EQ(texts.filter(QStringLiteral("End of Report")), QStringList({"|......End of Report......."}));
    EXPECT_EQ(texts.mid(0, 8), QStringList({"Parameter 1|v1", "Parameter 2|v2", blank(), "COMMENTS :-|", "Note|",
                                            blank(), "|......End of Report.......", blank()}));
    EXPECT_TRUE(counts.droppedChoiceEndRow);
    EXPECT_EQ(counts.lineCount, 6);  // the dropped row is no printed line
    EXPECT_EQ(counts.fillerRows, 4);

    // A result that merely says so in its description is a result line.
    ReportRows described = numberedLines(0);
    described.addRow({1, QStringLiteral("Remark"), QStringLiteral("------End of Report------"), "", ""});
    EXPECT_TRUE(hasResultLines(described));
    EXPECT_EQ(rowTexts(buildPrintRows(described, {}, QStringLiteral("CBC"), 0)).first(),
              QStringLiteral("Remark|------End of Report------"));

    // The end row alone, or nothing chosen, is nothing to print.
    ReportRows endOnly = numberedLines(0);
    endOnly.addRow({1, QStringLiteral(" "), QStringLiteral("------End of Report------"), "", ""});
    EXPECT_FALSE(hasResultLines(endOnly));
    EXPECT_FALSE(hasResultLines(numberedLines(0)));
    EXPECT_TRUE(hasResultLines(numberedLines(1)));
}

class ReportPrintTables : public kesta::test::DeskTest {};

TEST_F(ReportPrintTables, ChosenRowsAreReadFromTheWorkingTableInPrintOrder)
{
    QString error;
    // Without the desk's working table the read fails with a reason.
    sql(QStringLiteral("DROP TABLE temp.TEMP_DT_PRINT"));
    EXPECT_FALSE(readChosenRows(programDb(), &error).has_value());
    EXPECT_TRUE(error.startsWith(QStringLiteral("the rows to print could not be read"))) << error.toStdString();

    schema::createWorkingTables(programDb(), edition());
    for (int code : {3, 1, 2})
        sql(QStringLiteral("INSERT INTO TEMP_DT_PRINT (D_SPECIMEN, DESCRIPTION, TEST_V, S_CODE, N_V, D_UNIT, DMETHOD) "
                           "VALUES ('Blood', ?, ?, ?, ' ', ' ', ' ')"),
            {QStringLiteral("line %1").arg(code), QStringLiteral("v%1").arg(code), code});
    const auto rows = readChosenRows(programDb(), &error);
    ASSERT_TRUE(rows.has_value()) << error.toStdString();
    EXPECT_EQ(rowTexts(*rows), QStringList({"line 1|v1", "line 2|v2", "line 3|v3"}));
    EXPECT_EQ(rows->value(0, QStringLiteral("d_specimen")).toString(), QStringLiteral("Blood"));
}

TEST_F(ReportPrintTables, PathologistsAreReadFromTheMastersAsTheyStandNow)
{
    Pathologists p{QStringLiteral("old"), QStringLiteral("old"), QStringLiteral("old")};
    QString error;
    ASSERT_TRUE(readPathologists(programDb(), p, &error)) << error.toStdString();
    EXPECT_EQ(p.name, QString());  // no pathologist block kept yet
    EXPECT_EQ(p.second, QString());

    sql(QStringLiteral("INSERT INTO DOCTOR1 (FIELD1, FIELD2) VALUES (NULL, 'MD (Pathology)')"));
    sql(QStringLiteral("INSERT INTO DOCTOR2 (FIELD1, FIELD2) VALUES ('Dr. M. Joshi', NULL)"));
    ASSERT_TRUE(readPathologists(programDb(), p, &error)) << error.toStdString();
    EXPECT_EQ(p.name, QStringLiteral(" "));  // a Null name prints as one blank
    EXPECT_EQ(p.designation, QStringLiteral("MD (Pathology)"));
    EXPECT_EQ(p.second, QStringLiteral("Dr. M. Joshi"));

    // An edit of the master reaches the next print.
    sql(QStringLiteral("UPDATE DOCTOR1 SET FIELD1 = 'Dr. S. Kulkarni'"));
    ASSERT_TRUE(readPathologists(programDb(), p, &error));
    EXPECT_EQ(p.name, QStringLiteral("Dr. S. Kulkarni"));

    // A table that cannot be read leaves the lines as they were and says why.
    sql(QStringLiteral("DROP TABLE DOCTOR2"));
    const Pathologists before = p;
    EXPECT_FALSE(readPathologists(programDb(), p, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("DOCTOR2 could not be read"))) << error.toStdString();
    EXPECT_EQ(p.name, before.name);
}
