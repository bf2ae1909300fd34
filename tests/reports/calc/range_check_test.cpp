// The normal-range check: which range a text gives for the patient's sex, and how a value
// is marked against it.
#include <gtest/gtest.h>

#include "reports/calc/RangeCheck.h"

#include <limits>

using namespace kesta::reports::calc;

namespace {
constexpr double kNone = std::numeric_limits<double>::infinity();  // no upper limit
}

TEST(RangeCheck, ReadsTheRangeForThePatientsSex)
{
    struct Case {
        const char* text;
        bool female;
        double low, high;
    };
    const Case cases[] = {
        // Layouts that were always read right keep their limits.
        {"70-110 mg/dl", false, 70, 110},
        {"13-17 M 12-15 F", false, 13, 17},
        {"13-17 M 12-15 F", true, 12, 15},
        {"upto 17 M upto 15 F", false, 0, 17},
        {"upto 17 M upto 15 F", true, 0, 15},
        {"<200", false, 0, 200},
        {"upto 200", false, 0, 200},
        {"200", false, 0, 200},
        {"4.5-5.5 Mill/cumm", false, 4.5, 5.5},
        {"1,50,000-4,50,000 /cumm", false, 150000, 450000},
        {"Nil", false, 0, 0},
        {"Negative", true, 0, 0},
        // Texts that used to be misread.
        {"13 to 17", false, 13, 17},
        {"13 – 17 g/dl", false, 13, 17},  // typographic dash
        {"4.0-11.0 x10^3/uL", false, 4.0, 11.0},
        {"4.0 - 11.0 10^3/uL", false, 4.0, 11.0},
        {">40", false, 40, kNone},
        {"More than 60 ml/min", false, 60, kNone},
        {"Less than 5.7 %", false, 0, 5.7},
        {"Up to 40 U/L", false, 0, 40},
        {"4.5-5.5 Mill/cumm", true, 4.5, 5.5},  // the M of a unit marks no sex
        {"Fasting 70-110", true, 70, 110},
        {"M 13-17 F 12-15", false, 13, 17},     // markers before their ranges
        {"M 13-17 F 12-15", true, 12, 15},
        {"M: 13-17, F: 12-15", true, 12, 15},
        {"(M) 13-17 (F) 12-15", false, 13, 17},
        {"Male 13-17 Female 12-15", true, 12, 15},
        {"Male: 13-17 g/dL", true, 13, 17},     // no female range: the range given applies
        {"13-17 M 12-15", true, 12, 15},         // the part after the male range is female
        {"-2 to +2", false, -2, 2},
        {"13-", false, 13, kNone},
        {"x10^3/uL", false, 0, 0},               // unit digits are no limit
    };
    for (const Case& c : cases) {
        const auto r = normalRangeFor(QString::fromUtf8(c.text), c.female);
        ASSERT_TRUE(r.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(r->low, c.low) << c.text << (c.female ? " (F)" : "");
        EXPECT_DOUBLE_EQ(r->high, c.high) << c.text << (c.female ? " (F)" : "");
    }
    // A row without a normal value has no range to check against.
    EXPECT_FALSE(normalRangeFor(QString(), false).has_value());
    // Commas that make no digit group leave the limits unknown ("4,5-5,5" was 45..55).
    EXPECT_FALSE(normalRangeFor(QStringLiteral("4,5-5,5"), false).has_value());
    EXPECT_FALSE(isOutsideNormalRange(QStringLiteral("50"), QStringLiteral("4,5-5,5"), false));
    ASSERT_TRUE(normalRangeFor(QStringLiteral("1,50,000-4,50,000 /cumm"), false).has_value());
    EXPECT_DOUBLE_EQ(normalRangeFor(QStringLiteral("1,50,000-4,50,000 /cumm"), false)->high, 450000);
    // A value with a stray comma is no number and is not marked ("13,5" was 135).
    EXPECT_FALSE(isOutsideNormalRange(QStringLiteral("13,5"), QStringLiteral("12-16"), false));
    EXPECT_TRUE(isOutsideNormalRange(QStringLiteral("1,35,000"), QStringLiteral("1,50,000-4,50,000"), false));
    EXPECT_FALSE(normalRangeFor(QStringLiteral("   "), true).has_value());
}

TEST(RangeCheck, MarksValuesOutsideTheRange)
{
    struct Case {
        const char* value;
        const char* range;
        bool female;
        bool outside;
    };
    const Case cases[] = {
        // Limits belong to the range.
        {"110", "70-110 mg/dl", false, false},
        {"70", "70-110 mg/dl", false, false},
        {"110.1", "70-110 mg/dl", false, true},
        {"69.9", "70-110 mg/dl", false, true},
        {"12.5", "13-17 M 12-15 F", false, true},
        {"12.5", "13-17 M 12-15 F", true, false},
        {"16", "13-17 M 12-15 F", true, true},
        {"200", "<200", false, false},
        {"201", "<200", false, true},
        {"5", "Nil", false, true},
        {"0", "Nil", false, false},
        // Cases the old reading got wrong.
        {"12", "13 to 17", false, true},
        {"18", "13 to 17", false, true},
        {"11.01", "4.0-11.0 x10^3/uL", false, true},
        {"45", ">40", false, false},
        {"35", ">40", false, true},
        {"5.0", "4.5-5.5 Mill/cumm", true, false},
        {"15", "M 13-17 F 12-15", false, false},
        {"8,000", "4,000-11,000 /cumm", false, false},   // a count as the grid shows it
        {"12,000", "4,000-11,000 /cumm", false, true},
        {"14.5 gm/dl", "13-17", false, false},
        // No number to compare, or no range: never marked.
        {"Positive", "13-17", false, false},
        {"", "13-17", false, false},
        {"5", "", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOutsideNormalRange(QString::fromUtf8(c.value), QString::fromUtf8(c.range), c.female), c.outside)
            << c.value << " against " << c.range << (c.female ? " (F)" : "");
}

TEST(RangeCheck, MarkingReplacesTheRowsEarlierMark)
{
    const auto outside = N_V_P_CALL(7, QStringLiteral("20"), QStringLiteral("13-17"), false);
    EXPECT_EQ(outside, (QList<CellWrite>{{7, 13, QStringLiteral("1"), CellMark::Keep},
                                         {7, 3, std::nullopt, CellMark::Highlight}}));
    // A corrected value turns the cell black and regular again and clears the flag.
    const auto inside = N_V_P_CALL(7, QStringLiteral("15"), QStringLiteral("13-17"), false);
    EXPECT_EQ(inside, (QList<CellWrite>{{7, 13, QStringLiteral("0"), CellMark::Keep},
                                        {7, 3, std::nullopt, CellMark::Plain}}));
}
