// The rows between a bill's tests that belong to no test line (a template's closing line, the
// end-of-test rows): a value typed top-down with Enter lands in its own test line, and no such
// row ever takes, saves or prints a value.
#include "reports/load_fixture.h"

#include "masters/FRMWI.h"

using namespace kesta;
using namespace kesta::test;

namespace {

struct Line {
    const char* tsCode;
    int tCode;
    const char* description;
    const char* value;  // what the technician types
};

// A bill of three single tests, each with its heading, spacer, template lines and a closing
// template line written "END", "End" or "end".
const Line kLines[] = {
    {"5", 1, "HAEMOGLOBIN", "13.5"},   {"5", 2, "TOTAL WBC COUNT", "7.6"}, {"5", 3, "PLATELET COUNT", "250"},
    {"6", 1, "TOTAL PROTEIN", "6.1"},  {"6", 2, "ALBUMIN", "3.4"},         {"6", 3, "SGPT", "28"},
    {"7", 1, "CHOLESTEROL", "180"},    {"7", 2, "TRIGLYCERIDES", "150"},
};

}  // namespace

class ResultGridEndRows : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMWI::Name, [] { return new FRMWI; });
        PL().reset();
    }
    void TearDown() override
    {
        ReportLoadFixture::TearDown();
        PL().reset();
    }
    FRMRP* openBill(bool strayOnClosingLine = false)
    {
        addPrintValue("CBC", "HAEMATOLOGY");
        addPrintValue("LFT", "BIOCHEMISTRY");
        addPrintValue("LIPID", "LIPID PROFILE");
        const char* tests[] = {"CBC", "LFT", "LIPID"};
        const char* ends[] = {"END", "End", "end"};
        for (const Line& l : kLines)
            addTemplate({.test = tests[QString(l.tsCode).toInt() - 5], .tsCode = l.tsCode, .tCode = l.tCode,
                         .description = l.description, .type = " ", .groupCode = l.tsCode});
        addTemplate({.test = "CBC", .tsCode = "5", .tCode = 4, .description = ends[0], .type = " ", .style = " ",
                     .groupCode = "5"});
        addTemplate({.test = "LFT", .tsCode = "6", .tCode = 4, .description = ends[1], .type = " ", .style = " ",
                     .groupCode = "6"});
        addTemplate({.test = "LIPID", .tsCode = "7", .tCode = 3, .description = ends[2], .type = " ", .style = " ",
                     .groupCode = "7"});
        addSale({.billNo = 4, .sl = 1, .item = "CBC", .tsCode = "5", .group = 5, .dline = 1});
        addSale({.billNo = 4, .sl = 2, .item = "LFT", .tsCode = "6", .group = 6, .dline = 2});
        addSale({.billNo = 4, .sl = 3, .item = "LIPID", .tsCode = "7", .group = 7, .dline = 3});
        // A value an earlier save filed under a test's closing line.
        if (strayOnClosingLine)
            addSaved({.tsCode = "5", .tCode = 4, .value = "98", .billNo = 4});
        return openReportDeskOnBill("05/03/2024", "17");
    }
    // The grid row of a template line.
    static int rowOf(const FRMRP* f, const char* description)
    {
        for (int r = 1; r < f->MF3->Rows(); ++r)
            if (f->MF3->TextMatrix(r, 1) == QLatin1String(description))
                return r;
        return -1;
    }
    static int endMarkerRow(const FRMRP* f) { return rowOf(f, "END"); }
    // Whether a row is one of the bill's test lines (it names what its value is).
    static bool isTestLine(const FRMRP* f, int r)
    {
        for (const Line& l : kLines)
            if (f->MF3->TextMatrix(r, 1) == QLatin1String(l.description))
                return true;
        return false;
    }
    void save(FRMRP* f)
    {
        f->MF3->setFocus();
        pressKey(Qt::Key_F10);
        ASSERT_EQ(QApplication::focusWidget(), f->Command1);
        pressKey(Qt::Key_Return);
    }
};

TEST_F(ResultGridEndRows, AWholeReportTypedTopDownLandsEachValueInItsOwnTestLine)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    const int end = endMarkerRow(f);
    ASSERT_GT(end, 0);
    // The grid holds rows of no test between the tests: headings, spacers, the closing
    // template lines and the end-of-test rows.
    int withoutTest = 0;
    for (int r = 1; r < end; ++r)
        withoutTest += isTestLine(f, r) ? 0 : 1;
    ASSERT_GE(withoutTest, 9);

    f->MF3->setFocus();
    f->MF3->setCell(rowOf(f, "HAEMOGLOBIN"), 3);
    for (const Line& l : kLines) {
        SCOPED_TRACE(l.description);
        ASSERT_EQ(f->MF3->Row(), rowOf(f, l.description));
        typeKeys(l.value);
        pressKey(Qt::Key_Return);
    }
    for (const Line& l : kLines)
        EXPECT_EQ(f->MF3->TextMatrix(rowOf(f, l.description), 3), l.value) << l.description;
    for (int r = 1; r < end; ++r)
        if (!isTestLine(f, r))
            EXPECT_EQ(f->MF3->TextMatrix(r, 3), "") << "row " << r << " holds a value";

    save(f);
    QStringList expected;
    for (const Line& l : kLines)
        expected << QStringLiteral("%1|%2|%3|%4").arg(l.tsCode).arg(l.tCode).arg(l.description, l.value);
    EXPECT_EQ(column("SELECT TS_CODE || '|' || T_CODE || '|' || DESCRIPTION || '|' || TEST_V FROM PER_DT "
                     "WHERE BILL_NO = 4 ORDER BY GRID_ROW"),
              expected);
    // Each line under its own test as well.
    EXPECT_EQ(column("SELECT DISTINCT TEST_NAME FROM PER_DT WHERE TS_CODE = '6'"), QStringList{"LFT"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM TEMP_DT WHERE TRIM(DESCRIPTION) = '' AND TRIM(TEST_V) <> ''"),
              QStringList{"0"});
}

TEST_F(ResultGridEndRows, AKeyTypedOnARowOfNoTestLandsInTheNextTestLineOrIsRefused)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    const int end = endMarkerRow(f);
    ASSERT_GT(end, 0);
    // Every row of no test, the end marker and the rows below the bill.
    for (int r = 1; r < end + 3; ++r) {
        if (isTestLine(f, r))
            continue;
        SCOPED_TRACE(r);
        f->MF3->setFocus();
        f->MF3->setCell(r, 3);
        typeKeys("5");
        if (f->TEXT2->isVisible()) {
            // Moved on as on a spacer row: the key opens the editor on a test line below.
            EXPECT_GT(f->MF3->Row(), r);
            EXPECT_TRUE(isTestLine(f, f->MF3->Row()));
            EXPECT_EQ(f->TEXT2->text(), "5");
            const int landed = f->MF3->Row();
            pressKey(Qt::Key_Return);
            EXPECT_EQ(f->MF3->TextMatrix(landed, 3), "5");
            f->MF3->setTextMatrix(landed, 3, QString());
        } else {
            // Refused: nothing opens, no pick list either.
            EXPECT_EQ(f->MF3->Row(), r);
            EXPECT_EQ(Forms().form<FRMWI>(FRMWI::Name), nullptr);
        }
        EXPECT_EQ(f->MF3->TextMatrix(r, 3), "");
    }
    // Below the last test line of the bill nothing takes a key.
    f->MF3->setCell(rowOf(f, "TRIGLYCERIDES") + 1, 3);
    typeKeys("5");
    EXPECT_FALSE(f->TEXT2->isVisible());
}

TEST_F(ResultGridEndRows, AValueFiledUnderAClosingLineIsNeitherShownSavedNorPrinted)
{
    FRMRP* f = openBill(true);
    ASSERT_NE(f, nullptr);
    const int closing = rowOf(f, "PLATELET COUNT") + 1;
    ASSERT_EQ(f->MF3->TextMatrix(closing, 1), "");
    EXPECT_EQ(f->MF3->TextMatrix(closing, 3), "");
    f->MF3->setFocus();
    f->MF3->setCell(rowOf(f, "HAEMOGLOBIN"), 3);
    typeKeys("13.5");
    pressKey(Qt::Key_Return);
    save(f);
    EXPECT_EQ(column("SELECT DESCRIPTION || '|' || TEST_V FROM PER_DT WHERE BILL_NO = 4"),
              QStringList{"HAEMOGLOBIN|13.5"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM TEMP_DT WHERE TRIM(TEST_V) = '98'"), QStringList{"0"});
}
