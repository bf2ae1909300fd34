// The bill's arithmetic and line writing as plain functions.
#include <gtest/gtest.h>

#include "billing/BillLine.h"
#include "billing/BillTotals.h"
#include "support/DeskTest.h"

using namespace kesta::billing;

namespace {
QList<TotalsLine> lines(std::initializer_list<std::pair<const char*, const char*>> nameAmount)
{
    QList<TotalsLine> out;
    for (const auto& [n, a] : nameAmount)
        out << TotalsLine{QString::fromLatin1(n), QString::fromLatin1(a), QStringLiteral("D"), QStringLiteral(" ")};
    return out;
}
}  // namespace

TEST(BillTotals, GrossCountsEveryLineAndMarksTheUnpricedOnes)
{
    struct Case {
        const char* what;
        QList<TotalsLine> rows;
        int gross;
        QList<int> marked;
        int lines;
    };
    const QList<Case> cases{
        // A free line in the middle no longer hides the lines below it. The free row below
        // the lines is where the cursor goes: it is not marked.
        {"free line", lines({{"A", "100"}, {"B", "0"}, {"C", "200"}, {"", ""}}), 300, {2}, 2},
        // The plain sum of the lines: no running total is rounded (it gave 200).
        {"halves", lines({{"A", "100.5"}, {"B", "100.5"}, {"", ""}}), 201, {}, 2},
        {"empty grid", lines({{"", ""}, {"", ""}}), 0, {}, 0},
        // An end marker ends the bill: nothing below it counts.
        {"end marker", lines({{"A", "50"}, {"END", "0"}, {"C", "70"}}), 50, {}, 1},
        {"lower-case end marker", lines({{"A", "50"}, {"end", ""}, {"C", "70"}}), 50, {}, 1},
        // "End" is a test name, not a marker.
        {"End is a name", lines({{"A", "50"}, {"End", "5"}, {"", ""}}), 55, {}, 2},
        // Every row filled: no row to mark below them.
        {"full grid", lines({{"A", "1"}, {"B", "2"}}), 3, {}, 2},
        {"negative amount", lines({{"A", "-40"}, {"B", "60"}, {"", ""}}), 60, {1}, 1},
    };
    for (const Case& c : cases) {
        const GrossTotals t = TOTCAL(c.rows);
        EXPECT_EQ(t.gross, c.gross) << c.what;
        EXPECT_EQ(t.markedRows, c.marked) << c.what;
        EXPECT_EQ(t.lines, c.lines) << c.what;
    }
}

TEST(BillTotals, InvestigationListAndOutsideSubtotal)
{
    const QList<TotalsLine> rows{{QStringLiteral("A"), QStringLiteral("100"), QStringLiteral("ALP"), QStringLiteral(" OUTSIDE ")},
                                 {QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("FREE"), QStringLiteral("OUTSIDE")},
                                 {QStringLiteral("C"), QStringLiteral("60"), QStringLiteral("BS"), QStringLiteral("outside")},
                                 {QStringLiteral("D"), QStringLiteral("40.5"), QStringLiteral("TSH"), QStringLiteral("OUTSIDE")}};
    const GrossTotals t = TOTCAL(rows);
    EXPECT_EQ(t.investigation, QStringLiteral("ALP,BS,TSH,"));
    // Blanks around the mark count, another letter case does not; a free line adds nothing.
    EXPECT_DOUBLE_EQ(t.outside, 140.5);
    EXPECT_DOUBLE_EQ(t.gross, 200.5);  // 100 + 60 + 40.5, not rounded to 200
}

TEST(BillTotals, DiscountChargePaymentDueAndRefund)
{
    struct Case {
        const char* what;
        int gross;
        const char *discount, *charge, *payment;
        bool percent;
        const char *disAmt, *net, *colCh, *due, *refund;
        int netValue;
    };
    const QList<Case> cases{
        // 904.5 to the even 904: the discount shown is what that leaves off, so 1005 - 101 = 904.
        {"percent, half to even", 1005, "10", "0", "0", true, "101.00", "904.00", "", "904", "", 904},
        {"refund", 1000, "100", "50", "1000", false, "100.00", "950.00", "50.00", "", "50.00", 950},
        {"due", 1000, "100", "50", "900", false, "100.00", "950.00", "50.00", "50.00", "", 950},
        {"no payment: whole due", 1000, "100", "50", "", false, "100.00", "950.00", "50.00", "950", "", 950},
        {"paid in full", 500, "", "", "500", false, "", "500.00", "", "", "", 500},
        {"due below one", 1, "", "", "0.5", false, "", "1.00", "", ".50", "", 1},
        // A net below 0 (the save refuses it) asks for nothing and gives back only what was paid.
        {"discount over gross", 100, "150", "", "", false, "150.00", "-50.00", "", "0", "", -50},
        {"discount over gross, paid", 100, "150", "", "20", false, "150.00", "-50.00", "", "", "20.00", -50},
    };
    for (const Case& c : cases) {
        TotalsInput in;
        in.gross = c.gross;
        in.discount = QString::fromLatin1(c.discount);
        in.collection = QString::fromLatin1(c.charge);
        in.payment = QString::fromLatin1(c.payment);
        in.discountIsPercent = c.percent;
        const TotalsShown s = SUNCAL(in);
        EXPECT_EQ(s.lbldisamt, QString::fromLatin1(c.disAmt)) << c.what;
        EXPECT_EQ(s.LBLDISTOT, QString::fromLatin1(c.net)) << c.what;
        EXPECT_EQ(s.LBLCOL_CH, QString::fromLatin1(c.colCh)) << c.what;
        EXPECT_EQ(s.lbldue, QString::fromLatin1(c.due)) << c.what;
        EXPECT_EQ(s.lblrefund, QString::fromLatin1(c.refund)) << c.what;
        EXPECT_EQ(s.net, c.netValue) << c.what;
    }
}

TEST(BillTotals, BoxesWithoutAPositiveNumberBecomeZero)
{
    // A text that is no amount counts as nothing, but is not put out of sight: it stays in its
    // box to be refused with the box named.
    for (const char* typed : {"", "0", "-20", "abc", "150,50"}) {
        TotalsInput in;
        in.gross = 300;
        in.discount = in.collection = in.payment = QString::fromLatin1(typed);
        const TotalsShown s = SUNCAL(in);
        const bool reads = QLatin1String(typed) != QLatin1String("abc") && QLatin1String(typed) != QLatin1String("150,50");
        const std::optional<QString> box = reads ? std::optional<QString>(QStringLiteral("0")) : std::nullopt;
        EXPECT_EQ(s.discountBox, box) << typed;
        EXPECT_EQ(s.collectionBox, box) << typed;
        EXPECT_EQ(s.paymentBox, box) << typed;
        EXPECT_EQ(s.LBLDISTOT, QStringLiteral("300.00")) << typed;
        EXPECT_FALSE(s.discountCaption) << typed;
    }
    TotalsInput in;
    in.gross = 300;
    in.discount = QStringLiteral("12.5");
    in.collection = QStringLiteral("50");
    const TotalsShown s = SUNCAL(in);
    EXPECT_FALSE(s.discountBox);
    EXPECT_FALSE(s.collectionBox);
    EXPECT_EQ(s.discountCaption, QStringLiteral("DISCOUNT Rs."));
    // 300 - 12.5 = 287.5 -> 288 (to the even neighbour), then the charge; the discount is
    // what the whole net leaves off the gross.
    EXPECT_DOUBLE_EQ(s.discountAmount, 12);
    EXPECT_EQ(s.LBLDISTOT, QStringLiteral("338.00"));
}

TEST(BillLine, RateByPatientTypeAndTheCellsOfANewLine)
{
    PriceRow t;
    t.TEST_NAME = QStringLiteral("HAEMOGLOBIN");
    t.TS_CODE = QStringLiteral("4");
    t.GS_CODE = QStringLiteral("G");
    t.TS_TYPE = QStringLiteral("Single");
    t.T_CODE = 4;
    t.TEST_HEADING = QStringLiteral("HAEMATOLOGY");
    t.PRICE = 62.5;
    t.PRICE_CGS = QStringLiteral("55");
    t.PRICE_LAB = QVariant();

    struct RateCase {
        const char* type;
        std::optional<float> rate;
    };
    for (const RateCase& c : std::initializer_list<RateCase>{{"GENERAL", 62.5f}, {" CGS ", 55.0f}, {"LAB", 0.0f},
                                                             {"cgs", std::nullopt}, {"", std::nullopt},
                                                             {"OTHER", std::nullopt}})
        EXPECT_EQ(rateFor(t, QString::fromLatin1(c.type)), c.rate) << c.type;

    // No group, group code, short description, place or DLINE: their stand-ins.
    EXPECT_EQ(lineCells(t, 62.5f, 12),
              (QStringList{"HAEMOGLOBIN", "1", "62.5", "63", "4", "G", "Single", "4", "12", "0", "HAEMATOLOGY",
                           " ", "0", " ", " "}));
    t.TEST_GROUP = QStringLiteral("HAEM");
    t.TEST_GROUP_CODE = QStringLiteral("3");
    t.DSHORT_DES = QStringLiteral("HB");
    t.TEST_PLACE = QStringLiteral("OUTSIDE");
    t.DLINE = 2.0;
    const QStringList c = lineCells(t, 150.0f, 0);
    EXPECT_EQ(c.mid(2, 2), (QStringList{"150", "150"}));
    EXPECT_EQ(c.mid(9), (QStringList{"2", "HAEMATOLOGY", "HAEM", "3", "HB", "OUTSIDE"}));
}

TEST(BillLine, AmountOfATypedQuantityOrRate)
{
    struct Case {
        const char *qty, *rate, *amount;
    };
    for (const Case& c : std::initializer_list<Case>{{"2", "150", "300"},
                                                     {"1.5", "99", "149"},
                                                     {"3", "33.3", "100"},
                                                     {"2", "62.5", "125"},
                                                     {"1", "99.4", "99"},
                                                     // Typed amounts read whole: the leading-number
                                                     // reader gave 1 and 24 for these.
                                                     {"1", "1,500", "1500"},
                                                     {"2", "12,34,567.50", "2469135"},
                                                     {"1,000", "1,234.50", "1234500"},
                                                     {"", "150", "0"},
                                                     // No amount: the line gets none, never one
                                                     // read from the first digits (was 0, 50, 1).
                                                     {"abc", "150", ""},
                                                     {" 1 0", "5", ""},
                                                     {"1", "1,50,0", ""},
                                                     {"1", "Rs.300", ""},
                                                     {"1", "1e9", ""}})
        EXPECT_EQ(lineAmount(QString::fromLatin1(c.qty), QString::fromLatin1(c.rate)), QString::fromLatin1(c.amount))
            << c.qty << " x " << c.rate;
    EXPECT_EQ(formatSingle(33.3), QStringLiteral("33.3"));
    EXPECT_EQ(formatSingle(100.0), QStringLiteral("100"));
    EXPECT_EQ(formatSingle(1234567.0), QStringLiteral("1234567"));
}

TEST(BillTotals, AmountsWithDigitGroupingAreReadWhole)
{
    // Each amount as the box shows it; "1,500" was read as 1 and the due was 1999.00.
    struct Case {
        const char *line, *discount, *payment;
        double gross;
        const char *net, *due, *refund;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"2,000", "0", "1,500", 2000, "2000.00", "500.00", ""},
             {"1,250", "250", "1,000", 1250, "1000.00", "", ""},
             {"12,34,567.50", "1,234", "12,00,000", 1234567.5, "1233334.00", "33334.00", ""},
             {"5,000,000", "0", "50,00,001", 5000000, "5000000.00", "", "1.00"},
             // Not an amount as a whole: 0, never the digits before the comma.
             {"1,5", "0", "100", 0, ".00", "", "100.00"}}) {
        const TotalsLine l{QStringLiteral("TEST"), QString::fromLatin1(c.line), QStringLiteral("T"), QString()};
        const GrossTotals t = TOTCAL({l});
        EXPECT_EQ(t.gross, c.gross) << c.line;
        TotalsInput in;
        in.gross = t.gross;
        in.discount = QString::fromLatin1(c.discount);
        in.payment = QString::fromLatin1(c.payment);
        const TotalsShown s = SUNCAL(in);
        EXPECT_EQ(s.LBLDISTOT, QString::fromLatin1(c.net)) << c.line;
        EXPECT_EQ(s.lbldue, QString::fromLatin1(c.due)) << c.line;
        EXPECT_EQ(s.lblrefund, QString::fromLatin1(c.refund)) << c.line;
    }
    // Amounts are added exactly: 16777217 has no single-precision value.
    const GrossTotals t = TOTCAL({TotalsLine{QStringLiteral("A"), QStringLiteral("16777217"), {}, {}}});
    EXPECT_EQ(t.gross, 16777217);
}
