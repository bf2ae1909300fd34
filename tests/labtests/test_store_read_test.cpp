// What the test master reads, without a window: the billable row of a code, a test's head
// row, its groups, and the lines a copy takes; and how stored cells show on the grid.
#include "labtests/TestMasterFixture.h"
#include "labtests/TestStore.h"

using namespace kesta;
using namespace kesta::labtests;
using namespace kesta::test;

namespace {

class TestStoreReads : public TestMasterFixture {
protected:
    void addBillable(const QString& name, const QString& code, double price, const QString& place)
    {
        sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, TS_CODE, PRICE, DLINE, PRICE_CGS, PRICE_LAB, RPT_TYPE, "
                           "TEST_PLACE) VALUES (?, ?, ?, 1, 0, 0, 'Value Based', ?)"),
            {name, code, price, place});
    }
};

TEST_F(TestStoreReads, TheBillableRowOfACodePrefersItsNormalForm)
{
    // Older data wrote the code with blanks; the row under the normal form wins wherever it stands.
    addBillable(QStringLiteral("HB"), QStringLiteral(" 7"), 90, QStringLiteral("OUTSIDE"));
    addBillable(QStringLiteral("HB"), QStringLiteral("7"), 120, QStringLiteral("IN SIDE"));
    auto row = readBillableValues(programDb(), 7);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->price.toDouble(), 120);
    EXPECT_EQ(row->place.toString(), QStringLiteral("IN SIDE"));

    // Without a row under the normal form, a stored text that stands for the code is found.
    addBillable(QStringLiteral("ESR"), QStringLiteral("009"), 60, QStringLiteral("OUTSIDE"));
    row = readBillableValues(programDb(), 9);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->price.toDouble(), 60);
    EXPECT_EQ(row->reportType.toString(), QStringLiteral("Value Based"));

    EXPECT_FALSE(readBillableValues(programDb(), 70));
}

TEST_F(TestStoreReads, HeadRowReadsTheReportNameInTheNewerEditionOnly)
{
    addHead(QStringLiteral("LFT"), 12);
    sql(QStringLiteral("UPDATE TNMK SET RPT_NM = 'BIOCHEMISTRY', TS_TYPE = 'Multi' WHERE TEST_NAME = 'LFT'"));
    auto head = readTestHead(programDb(), QStringLiteral("LFT"), Edition::Barcode);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->code.toInt(), 12);
    EXPECT_EQ(head->type.toString(), QStringLiteral("Multi"));
    EXPECT_EQ(head->reportName.toString(), QStringLiteral("BIOCHEMISTRY"));
    head = readTestHead(programDb(), QStringLiteral("LFT"), Edition::Sms);
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->reportName.isNull());
    EXPECT_FALSE(readTestHead(programDb(), QStringLiteral("KFT"), Edition::Barcode));
}

TEST_F(TestStoreReads, GroupsAreFoundByName)
{
    addGroup(QStringLiteral("HAEMATOLOGY"), 3);
    addGroup(QStringLiteral("BIOCHEMISTRY"), 4);
    EXPECT_EQ(groupNames(programDb()), (QStringList{"HAEMATOLOGY", "BIOCHEMISTRY"}));
    const auto g = findGroup(programDb(), QStringLiteral("BIOCHEMISTRY"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->name, QStringLiteral("BIOCHEMISTRY"));
    EXPECT_EQ(g->code.toInt(), 4);
    EXPECT_FALSE(findGroup(programDb(), QStringLiteral("SEROLOGY")));
}

TEST_F(TestStoreReads, ACopyTakesTheTestsLinesElseTheLinesOfThatDescription)
{
    addLine("TSDT", QStringLiteral("LFT"), QStringLiteral("12"), 2, QStringLiteral("ALBUMIN"));
    addLine("TSDT", QStringLiteral("LFT"), QStringLiteral("12"), 1, QStringLiteral("BILIRUBIN"));
    addLine("TSDT", QStringLiteral("PROFILE"), QStringLiteral("20"), 1, QStringLiteral("LFT"));

    QString error;
    auto lines = linesToCopy(programDb(), QStringLiteral("LFT"), &error);
    ASSERT_TRUE(lines) << error.toStdString();
    ASSERT_EQ(lines->size(), 2);
    // In line order, with the values each line repeats.
    EXPECT_EQ(lines->at(0).cells[ColDescription - 1].toString(), QStringLiteral("BILIRUBIN"));
    EXPECT_EQ(lines->at(1).cells[ColDescription - 1].toString(), QStringLiteral("ALBUMIN"));
    EXPECT_EQ(lines->at(0).group.toString(), QStringLiteral("GRP"));
    EXPECT_EQ(lines->at(0).type.toString(), QStringLiteral("Single"));
    EXPECT_EQ(readTemplate(programDb(), QStringLiteral("LFT")).size(), 2);

    // No test of that name: the lines described so.
    lines = linesToCopy(programDb(), QStringLiteral("BILIRUBIN"), &error);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 1);
    EXPECT_EQ(lines->at(0).cells[ColDescription - 1].toString(), QStringLiteral("BILIRUBIN"));

    lines = linesToCopy(programDb(), QStringLiteral("NOTHING"), &error);
    ASSERT_TRUE(lines);
    EXPECT_TRUE(lines->isEmpty());

    // A table that cannot be read is a failure with its reason, not "no lines".
    sql(QStringLiteral("DROP TABLE TSDT"));
    error.clear();
    EXPECT_FALSE(linesToCopy(programDb(), QStringLiteral("LFT"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TestStoreShown, StoredCellsShowAsTheyWouldBeTyped)
{
    const struct {
        int col;
        QVariant stored;
        const char* shown;
    } cases[] = {
        {ColPriceGen, QVariant(), ""},
        {ColPriceGen, 0.0, ""},
        {ColPriceGen, 45.5, "45.5"},
        {ColPriceCgs, 123456789.0, "123456789"},
        {ColShortName, QStringLiteral("0"), ""},
        {ColShortName, QStringLiteral("HB"), "HB"},
        {ColDescription, QStringLiteral(" "), ""},
        {ColDescription, QStringLiteral(" ALBUMIN"), " ALBUMIN"},
        {ColMethod, QStringLiteral("0"), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownTemplateCell(c.col, c.stored), QString::fromLatin1(c.shown)) << c.col << " " << c.shown;
    EXPECT_EQ(shownValue(2.0), QStringLiteral("2"));
    EXPECT_EQ(shownValue(QStringLiteral("007")), QStringLiteral("007"));
}

}  // namespace
