// An amount of money typed into a bill's box: the rule for typed amounts, with rupees and at
// most two digits of paise.
#include "common/Amounts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kesta;

TEST(TypedMoney, PaiseHaveTwoDigitsAndAnythingMoreIsNoAmountOfMoney)
{
    using K = TypedAmount::Kind;
    const struct {
        const char* text;
        K kind;
        double value;
    } cases[] = {
        {"300", K::Amount, 300},        {"300.5", K::Amount, 300.5},  {"300.50", K::Amount, 300.5},
        {".5", K::Amount, 0.5},         {"1,500.25", K::Amount, 1500.25}, {"", K::Blank, 0},
        {".300", K::NotAnAmount, 0},  // "Rs.300" with the letters refused: not 0.30
        {"150.505", K::NotAnAmount, 0}, {"0.000", K::NotAnAmount, 0},  // not a figure rounded to paise
        {"Rs.300", K::NotAnAmount, 0},  {"2500000000", K::TooLarge, HUGE_VAL},
        {"2500000000.125", K::NotAnAmount, 0},
    };
    for (const auto& c : cases) {
        const TypedAmount a = readTypedMoney(QString::fromLatin1(c.text));
        EXPECT_EQ(a.kind, c.kind) << c.text;
        EXPECT_EQ(a.value, c.value) << c.text;
    }
}
