/*
 * Pins down the fixed-point arithmetic behind purchase bills, where amounts are whole millionths
 * held in a qint64, so 2.40 is 2400000. Figures start as cell text, pass through m() into the
 * function being tested, and are compared directly or as plainText. The tests share no state and
 * can run in any order. Between them they fix the rounding rules, the refusal of oversized figures
 * and the search for a GST rate that reproduces a stored amount.
 */
#include <gtest/gtest.h>

#include "purchase/Money.h"

using namespace kesta::purchase;

namespace {
// Uses the same parser that the first test checks, so a mistyped figure in a table reads as 0 here
// and raises no error.
qint64 m(const char* text) { return leadingMicro(QString::fromLatin1(text)); }
}  // namespace

// Reading stops at the first character that cannot continue the number, so 1.2.3 gives 1.2 and 7,5
// gives 7. Text with no leading number gives 0. A seventh decimal is rounded, which lifts
// 0.0000005 to one millionth.
TEST(PurchaseMoney, ReadsTheLeadingNumberOfACell)
{
    struct Case {
        const char* text;
        qint64 micro;
    } cases[] = {
        {"12 KG", 12 * kUnit}, {"abc", 0}, {"", 0},          {"  2.40", 2400000}, {"-1.5x", -1500000},
        {"150.50", 150500000}, {".5", 500000}, {"1.2.3", 1200000}, {"0.0000005", 1}, {"7,5", 7 * kUnit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leadingMicro(QString::fromLatin1(c.text)), c.micro) << c.text;
}

// A half paisa rounds up: 1 x 0.005 gives 0.01, while 3 x 0.001 = 0.003 falls to 0.
TEST(PurchaseMoney, LineAmountIsQuantityTimesRateToThePaisa)
{
    // Exact decimals: no float noise and no whole-rupee bias.
    struct Case {
        const char* qty;
        const char* rate;
        const char* amount;
    } cases[] = {
        {"1", "2.40", "2.4"},   {"2", "1.2", "2.4"},     {"4", "1.1", "4.4"},   {"5", "2.5", "12.5"},
        {"3", "10.13", "30.39"}, {"12", "8.3333", "100"}, {"7", "0.014", "0.1"}, {"3", "0.001", "0"},
        {"1", "0.005", "0.01"}, {"0", "40", "0"},          {"abc", "40", "0"},   {"12.5kg", "2", "25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plainText(lineAmount(m(c.qty), m(c.rate)).value_or(-1)), QString::fromLatin1(c.amount))
            << c.qty << " x " << c.rate;
}

TEST(PurchaseMoney, AFigureNoColumnCanHoldIsRefusedNotNarrowed)
{
    // 99,999,999 x 99,999,999 once came out as 1,864,512,049,424.02.
    EXPECT_FALSE(lineAmount(m("99999999"), m("99999999")));
    EXPECT_FALSE(lineAmount(m("-99999999"), m("99999999")));
    // An optional equals a plain number only when it holds one, so this also proves the amount was
    // accepted.
    EXPECT_EQ(lineAmount(m("99999.999"), m("10000")), m("999999990"));
    EXPECT_FALSE(lineAmount(m("100000"), m("10000")));

    // Gross is checked as well as net: a 100 % discount does not rescue an oversized gross. In the
    // last row the net is 250,000,000 plus 99 % of the gross, 495,000,000, and 745,000,000 fits.
    struct Case {
        const char* gross;
        const char* disc;
        const char* gst;
        bool tooLarge;
    } cases[] = {
        {"999999999", "0", "0", false},
        {"999999999", "0", "1", true},   // the net passes the limit
        {"1000000000", "0", "0", true},
        {"10", "0", "99999999999", true},
        {"4611686018427", "100", "0", true},  // the most a cell reads
        {"500000000", "50", "99", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(purchaseTotals(m(c.gross), m(c.disc), m(c.gst)).tooLarge, c.tooLarge) << c.gross << " " << c.gst;
}

TEST(PurchaseMoney, PlainTextHasNoTrailingZeros)
{
    EXPECT_EQ(plainText(0), "0");
    EXPECT_EQ(plainText(m("300.00")), "300");
    EXPECT_EQ(plainText(m("150.50")), "150.5");
    EXPECT_EQ(plainText(m("-0.25")), "-0.25");
    EXPECT_EQ(plainText(m("12.3456")), "12.3456");
}

TEST(PurchaseMoney, BillTotalsWithDiscountAndGst)
{
    // First row: 1234.50 less 123.45 is 1111.05, rounded to 1111; 5 % of the gross is 61.725,
    // rounded to 62; the net adds the two rounded figures. The discount itself is not rounded to
    // the rupee, as 12.49875 shows.
    struct Case {
        const char* gross;
        const char* disc;
        const char* gst;
        const char* discount;
        const char* netBeforeTax;
        const char* gstAmount;
        const char* net;
    } cases[] = {
        {"1234.50", "10", "5", "123.45", "1111", "62", "1173"},
        // GST is taken on the gross, a half going to the even rupee.
        {"1000", "10", "18", "100", "900", "180", "1080"},
        {"250", "0", "5", "0", "250", "12", "262"},
        {"350", "0", "5", "0", "350", "18", "368"},
        // The net before tax rounds a half to the even rupee.
        {"101", "50", "0", "50.5", "50", "0", "50"},
        {"103", "50", "0", "51.5", "52", "0", "52"},
        {"0", "0", "0", "0", "0", "0", "0"},
        {"99.99", "12.5", "0", "12.49875", "87", "0", "87"},
    };
    for (const Case& c : cases) {
        const PurchaseTotals t = purchaseTotals(m(c.gross), m(c.disc), m(c.gst));
        EXPECT_EQ(plainText(t.discount), QString::fromLatin1(c.discount)) << c.gross;
        EXPECT_EQ(plainText(t.netBeforeTax), QString::fromLatin1(c.netBeforeTax)) << c.gross;
        EXPECT_EQ(plainText(t.gst), QString::fromLatin1(c.gstAmount)) << c.gross;
        EXPECT_EQ(plainText(t.net), QString::fromLatin1(c.net)) << c.gross;
    }
}

TEST(PurchaseMoney, PercentOfWorksARateBackToTwoDecimals)
{
    EXPECT_EQ(plainText(percentOf(m("62"), m("1234.50"))), "5.02");
    EXPECT_EQ(plainText(percentOf(m("180"), m("1000"))), "18");
    EXPECT_EQ(percentOf(m("5"), 0), 0);
}

TEST(PurchaseMoney, AStoredGstAmountComesBackWithARateThatGivesItAgain)
{
    // A current rate that already gives the stored amount is kept. Otherwise a shorter rate is
    // preferred to the exact one, as long as it rounds to the same rupee.
    struct Case {
        const char* gross;
        const char* gst;
        const char* current;
        const char* rate;  // nullptr: none gives it back
    } cases[] = {
        {"80", "14", "5", "18"},       // 17.5 % exactly; 18 % gives 14.4, stored 14
        {"80", "14", "17", "17"},      // the rate shown gives it already: it stays
        {"17800", "2136", "0", "12"},  // a whole share
        {"87.4", "4", "5", "5"},
        {"75", "14", "0", "19"},       // 18.67 %: 19 % gives 14.25
        {"1000000", "123457", "18", "12.3457"},  // no shorter rate gives the rupee
        {"80", "0", "5", "0"},
        {"0", "0", "7", "7"},          // no gross: every rate gives no GST
        {"0", "5", "7", nullptr},
        {"80", "-1", "0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gross) + " " + c.gst + " " + c.current);
        const auto rate = gstRateGiving(m(c.gross), m(c.gst), m(c.current));
        if (!c.rate) {
            EXPECT_FALSE(rate.has_value());
            continue;
        }
        ASSERT_TRUE(rate.has_value());
        EXPECT_EQ(plainText(*rate), QString::fromLatin1(c.rate));
        // Feeds the rate back through the real totals. The discount can be 0 because GST is taken
        // on the gross.
        EXPECT_EQ(purchaseTotals(m(c.gross), 0, *rate).gst, m(c.gst));
    }
}
