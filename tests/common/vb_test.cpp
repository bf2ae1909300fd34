/*
 * Holds the conversions between text, numbers and dates to exact results, mostly through tables
 * that pair an input with its expected outcome. Numbers are read in two ways: leniently, taking
 * what the front of the text offers, or strictly, giving no value when the text as a whole does
 * not fit. Rounding differs between the helpers too, so a rule that is right for one is wrong for
 * another. The tests share no state, and a failing table row prints its own input.
 */
#include <gtest/gtest.h>

#include "common/Dates.h"
#include "common/NumberBox.h"
#include "common/Vb.h"

using namespace kesta;

TEST(Val, ReadsTheLeadingNumber)
{
    // Blanks are passed over even between digits, so "1 2 3" is 123 and "  -  7" is -7. Reading
    // stops where the number cannot go on: "1.2.3" gives 1.2, and "12e" gives 12 because its
    // exponent has no digits. The Arabic digit rows are not read as digits, and they need
    // fromUtf8() to arrive intact.
    const struct { const char* text; double want; } cases[] = {
        {"12ab", 12}, {"ab", 0}, {"", 0}, {" 3", 3}, {"2.5", 2.5}, {"1 2 3", 123},
        {"-4.5kg", -4.5}, {"  -  7", -7}, {".5", 0.5}, {"1.2.3", 1.2}, {"1e3", 1000},
        {"12e", 12}, {"3-4", 3}, {"+8", 8}, {"-", 0}, {"007", 7}, {"0", 0},
        {"999999999999999", 999999999999999.0}, {"1234567890123456", 1234567890123456.0},
        {"12345678901234567890", 12345678901234567890.0}, {"4٣", 4}, {"٣", 0}, {"12 ", 12},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.want) << c.text;
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    // A half goes to the even neighbour: 2.5 falls to 2 while 3.5 rises to 4. 2.4999 is no half
    // and simply goes to the nearest.
    const struct { double v, want; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.6, 3},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roundHalfEven(c.v), c.want) << c.v;
}

TEST(ToWhole, ConvertsNumbersAndNumericTextWithinRange)
{
    EXPECT_EQ(toWhole(QStringLiteral(" 2.5 "), INT16_MIN, INT16_MAX), 2);
    EXPECT_EQ(toWhole(QStringLiteral("3.5"), INT16_MIN, INT16_MAX), 4);
    // Text without a number gives no value here, where Val() gives 0.
    EXPECT_EQ(toWhole(QStringLiteral("abc"), INT16_MIN, INT16_MAX), std::nullopt);
    EXPECT_EQ(toWhole(QStringLiteral(""), INT16_MIN, INT16_MAX), std::nullopt);
    EXPECT_EQ(toInt16(32767.4), 32767);
    // The range is tested on the rounded figure: 32767.4 becomes 32767 and fits, 32767.6 would be
    // 32768 and does not.
    EXPECT_EQ(toInt16(32767.6), std::nullopt);
    EXPECT_EQ(toInt32(40000), 40000);
}

TEST(Format, WritesAmountsAsThePatternsSay)
{
    // Halves move away from zero here, unlike in roundHalfEven(): 12.25 with one decimal is 12.3.
    // A # before the point writes no lone zero, so 0.5 is .50. Both comma patterns group by
    // threes, even the one written #,##,###. A negative that rounds to nothing loses its minus:
    // -0.004 is .00.
    const struct { double v; const char* pattern; const char* want; } cases[] = {
        {1234.5, "######.00", "1234.50"},
        {0.5, "######.00", ".50"},
        {0, "######.00", ".00"},
        {-12.345, "######.00", "-12.35"},
        {2.005, "######.00", "2.01"},
        {1234567.891, "#######.00", "1234567.89"},
        {1234.5, "##,###.00", "1,234.50"},
        {123, "##,###.00", "123.00"},
        {1234567, "#,##,###.00", "1,234,567.00"},
        {12.25, "####.0", "12.3"},
        {0.04, "####.0", ".0"},
        {45, "####.0", "45.0"},
        {2.5, "#.##", "2.5"},
        {3, "#.##", "3."},
        {7.126, "0.00", "7.13"},
        // Exact on large amounts (one was added in the last place: 5000000.01, 600000001).
        {5000000, "######.00", "5000000.00"}, {600000000, "######", "600000000"},
        {2147483647, "######.00", "2147483647.00"}, {99999999.995, "######.00", "100000000.00"},
        // Halves decided on the decimal value, not on its binary neighbour.
        {2.15, "####.0", "2.2"}, {1.25 - 0.3, "####.0", "1.0"}, {1.005, "######.00", "1.01"},
        {-0.004, "######.00", ".00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.v, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.want))
            << c.v << " " << c.pattern;
}

TEST(Trim, RemovesBlanksOnly)
{
    EXPECT_EQ(Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(RTrim(QStringLiteral(" a ")), QStringLiteral(" a"));
    EXPECT_EQ(LTrim(QStringLiteral(" a ")), QStringLiteral("a "));
    // A tab is not a blank to these helpers and stays.
    EXPECT_EQ(Trim(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
}

TEST(Dates, ParseAndWrite)
{
    EXPECT_EQ(readBillDate(QStringLiteral("17/12/2026")), QDate(2026, 12, 17));
    // The day comes first, so this is 1 February. 12/13/2026 below is refused for its month 13,
    // not turned round.
    EXPECT_EQ(readBillDate(QStringLiteral("1/2/2026")), QDate(2026, 2, 1));
    EXPECT_EQ(readBillDate(QStringLiteral("29/02/2025")), std::nullopt);
    EXPECT_EQ(readBillDate(QStringLiteral("29/02/2024")), QDate(2024, 2, 29));
    EXPECT_EQ(readBillDate(QStringLiteral("  /  /    ")), std::nullopt);
    EXPECT_EQ(readBillDate(QStringLiteral("12/13/2026")), std::nullopt);
    const QDate d(2026, 3, 7);
    EXPECT_EQ(dmySlash(d), QStringLiteral("07/03/2026"));
    EXPECT_EQ(dmyDash(d), QStringLiteral("07-03-2026"));
    EXPECT_EQ(ddMmmYyyy(d), QStringLiteral("07-Mar-2026"));
    EXPECT_EQ(ddMmmmYyyy(d), QStringLiteral("07-March-2026"));
    EXPECT_EQ(isoDate(d), QStringLiteral("2026-03-07"));
    EXPECT_EQ(readStoredDate(QStringLiteral("2026-03-07")), d);
}

TEST(ReadAmount, GroupedDigitsAreReadWholeAndAnythingElseIsNoAmount)
{
    // The last comma group needs three digits, and the groups before it must keep to one style:
    // 1,23,45,678 and 1,234,567 pass, 123,45,678 does not. Blanks are allowed around the figure
    // but not inside it, and an exponent is refused although Val() reads one.
    const struct { const char* text; std::optional<double> want; } cases[] = {
        {"1,500", 1500}, {"12,34,567.50", 1234567.5}, {"1,234,567", 1234567}, {"1,23,45,678", 12345678},
        {" 250 ", 250}, {".50", 0.5}, {"-12.5", -12.5}, {"007", 7},
        {"1,5", std::nullopt}, {"13,5", std::nullopt}, {"1,50", std::nullopt}, {"123,45,678", std::nullopt},
        {"1,", std::nullopt}, {",500", std::nullopt}, {"4O", std::nullopt}, {"1e10", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt}, {"1 500", std::nullopt}, {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readAmount(QString::fromUtf8(c.text)), c.want) << c.text;
    // Nine digits stay written out, where QString::number() by default would turn to an exponent.
    EXPECT_EQ(plainNumber(123456789), QStringLiteral("123456789"));
    EXPECT_EQ(plainNumber(45.5), QStringLiteral("45.5"));
    EXPECT_EQ(plainNumber(0.25), QStringLiteral("0.25"));
    EXPECT_EQ(plainNumber(-3), QStringLiteral("-3"));
}

TEST(NumberBox, KeysThatMakeNoNumberOfTheBoxAreRefused)
{
    // Invalid makes a line edit refuse the keystroke, while Intermediate lets an unfinished entry
    // stand, such as five digits of a mobile number. "150." has to pass, or no decimal could ever
    // be typed after the point.
    const struct { NumberRule rule; const char* text; QValidator::State want; } cases[] = {
        {amountRule(), "1500", QValidator::Acceptable}, {amountRule(), "150.5", QValidator::Acceptable},
        {amountRule(), "", QValidator::Acceptable}, {amountRule(), "150.", QValidator::Acceptable},
        {amountRule(), "150.505", QValidator::Invalid}, {amountRule(), "1O0", QValidator::Invalid},
        {amountRule(), "1,500", QValidator::Invalid}, {amountRule(), "1e10", QValidator::Invalid},
        {amountRule(), "-5", QValidator::Invalid}, {amountRule(), "1234567890", QValidator::Invalid},
        {ageRule(), "45", QValidator::Acceptable}, {ageRule(), "4O", QValidator::Invalid},
        {ageRule(), "1000", QValidator::Invalid}, {ageRule(), " ", QValidator::Acceptable},
        {mobileRule(), "9876543210", QValidator::Acceptable}, {mobileRule(), "98765", QValidator::Intermediate},
        {mobileRule(), "98765432101", QValidator::Invalid}, {mobileRule(), "98765.4", QValidator::Invalid},
        {wholeRule(3), "12.5", QValidator::Invalid},
    };
    for (const auto& c : cases) {
        NumberBoxValidator v(c.rule, nullptr);
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        EXPECT_EQ(v.validate(text, pos), c.want) << c.text;
    }
}
