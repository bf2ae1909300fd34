// The value rules of a test definition, without a window: codes, template cells, the end
// marker and the rows a save builds.
#include "common/GridLines.h"
#include "labtests/TestStore.h"
#include "support/DeskTest.h"

using namespace kesta;
using namespace kesta::labtests;

TEST(TestMasterRules, CodesHaveOneNormalForm)
{
    const struct {
        const char* typed;
        qint32 code;  // 0: refused
    } cases[] = {
        {"12", 12}, {"007", 7}, {" 12 ", 12}, {"0", 0},  {"", 0}, {"   ", 0}, {"abc", 0}, {"-5", 0},
        {"12.5", 0}, {"3000000000", 0}, {"99999999999999999999", 0}, {"2147483647", 2147483647},
        // A slip of the keys is no code, not the number it happens to start with.
        {"1O", 0},  {"12ab", 0}, {"1 2", 0}, {"12-", 0}, {"+12", 0}, {"1e3", 0},
    };
    for (const auto& c : cases) {
        const auto code = testCode(QString::fromLatin1(c.typed));
        EXPECT_EQ(code.value_or(0), c.code) << c.typed;
    }
    // Stored texts written by older data stand for the same codes.
    EXPECT_EQ(storedCode(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(storedCode(QStringLiteral("012")), 12);
    EXPECT_EQ(storedCode(QVariant()), 0);
    EXPECT_EQ(storedCode(QStringLiteral("x")), 0);
}

TEST(TestMasterRules, TemplateCellsAreStoredByColumn)
{
    const struct {
        int col;
        const char* text;
        QVariant stored;
    } cases[] = {
        {ColGrCode, "", " "},          {ColGrCode, "   ", " "},       {ColGrCode, " A1 ", " A1"},
        {ColDescription, "", " "},     {ColDescription, "  HB  ", "  HB"}, {ColDescription, "   ", " "},
        {ColMethod, "", " "},          {ColMethod, " M ", " M"},
        {ColValue, "", " "},           {ColValue, "  ", " "},           {ColValue, " 13.5 ", "13.5"},  {ColNormal, " 12-16 ", "12-16"},
        {ColType, "  ", " "},          {ColType, " T ", " T "},       {ColUnit, "", " "},
        {ColUnit, " g/dl ", " g/dl "}, {ColScroll, " 2 ", "2"},
        {ColShortName, "", "0"},       {ColShortName, " HB ", " HB "},
        {ColPriceGen, "", 0.0},        {ColPriceGen, " 45.50", 45.5}, {ColPriceLab, "x", 0.0},
        // Prices are kept exactly and read whole: "1,250" was stored as 1 and 123456789 as
        // 123456800; a text that is no amount is no price (the save refuses it first).
        {ColPriceGen, "1,250", 1250.0}, {ColPriceCgs, "12,34,567.50", 1234567.5},
        {ColPriceLab, "123456789", 123456789.0}, {ColPriceGen, "16777217", 16777217.0},
        {ColPriceCgs, "12abc", 0.0},   {ColPriceGen, "1,25", 0.0},
    };
    for (const auto& c : cases) {
        const QVariant v = templateCell(c.col, QString::fromLatin1(c.text));
        if (c.stored.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.stored.toDouble()) << c.col << " \"" << c.text << '"';
        } else {
            EXPECT_EQ(v.toString(), c.stored.toString()) << c.col << " \"" << c.text << '"';
        }
    }
    EXPECT_EQ(singleText(100.00), QStringLiteral("100"));
    EXPECT_EQ(singleText(45.50), QStringLiteral("45.5"));
    EXPECT_DOUBLE_EQ(singlePrecision(0.1f), 0.1);
    for (const char* ok : {"", "  ", "1,250", "150.50", "123456789"})
        EXPECT_TRUE(isPriceText(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"1,25", "12abc", "4O", "1e3"})
        EXPECT_FALSE(isPriceText(QString::fromLatin1(bad))) << bad;
}

TEST(TestMasterRules, EndMarkerInThreeFormsOnly)
{
    for (const char* yes : {"END", "End", "end", "  END  "})
        EXPECT_TRUE(gridlines::isEndLine(QString::fromLatin1(yes), gridlines::kTemplateEnd)) << yes;
    for (const char* no : {"eND", "ENd", "END.", "ENDS", ""})
        EXPECT_FALSE(gridlines::isEndLine(QString::fromLatin1(no), gridlines::kTemplateEnd)) << no;
}

TEST(TestMasterRules, RowsOfAProfileAndItsEndMarker)
{
    TestDefinition t;
    t.name = QStringLiteral("LFT");
    t.code = 20;
    t.type = QStringLiteral(" Multi ");
    t.price = QStringLiteral("500");
    for (int i = 1; i <= 6; ++i) {
        std::array<QString, 13> line;
        line[0] = QStringLiteral(" %1").arg(i);
        line[ColDescription] = i == 4 ? QStringLiteral(" end ") : QStringLiteral("LINE%1").arg(i);
        line[ColPriceGen] = i == 2 ? QStringLiteral("25") : i == 5 ? QStringLiteral("30") : QString();
        t.grid << line;
    }
    const TestRows rows = buildTestRows(t, QStringLiteral("U"), QStringLiteral("T"), QStringLiteral("10:00:00"));
    // Four lines down to the marker (stored as read, trailing blank removed), one billable
    // line; the lines after the marker are not read.
    ASSERT_EQ(rows.tsdt.size(), 4);
    EXPECT_TRUE(rows.endMarker);
    EXPECT_EQ(rows.tsdt[3][1].toString(), QStringLiteral(" end"));
    EXPECT_EQ(rows.tsdt[3][5].toLongLong(), 4);
    ASSERT_EQ(rows.bnmk.size(), 1);
    EXPECT_EQ(rows.bnmk[0][0].toString(), QStringLiteral("LINE2"));
    EXPECT_EQ(rows.bnmk[0][1].toLongLong(), 2);
    EXPECT_EQ(rows.bnmk[0][5].toString(), QStringLiteral("20"));
    EXPECT_EQ(rows.tnmk[5].toString(), QStringLiteral("Multi"));
    EXPECT_DOUBLE_EQ(rows.tnmk[6].toDouble(), 500);
    // Blank notes are stored as a single blank.
    ASSERT_EQ(rows.dnote.size(), 11);
    EXPECT_EQ(rows.dnote[0].toString(), QStringLiteral("20"));
    EXPECT_EQ(rows.dnote[1].toString(), QStringLiteral(" "));
    // Without a marker every line is stored.
    t.grid[3][ColDescription] = QStringLiteral("ENDS");
    EXPECT_EQ(buildTestRows(t, {}, {}, {}).tsdt.size(), 6);
    EXPECT_FALSE(buildTestRows(t, {}, {}, {}).endMarker);
}
