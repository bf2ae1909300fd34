// The one rule for typed amounts: grouped digits read whole, anything else refused whole,
// and an amount beyond what the bills keep told apart from one that is no amount.
#include "common/Amounts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kesta;

namespace {

using K = TypedAmount::Kind;

TEST(TypedAmount, EveryTypedAmountIsReadWholeOrRefusedWhole)
{
    const QString manyDigits = QStringLiteral("1") + QString(400, QLatin1Char('0'));
    const struct {
        QString text;
        K kind;
        double value;
    } cases[] = {
        {"300", K::Amount, 300},
        {"300.50", K::Amount, 300.5},
        {"1,500", K::Amount, 1500},  // the leading-number reader made this 1
        {"1,500.00", K::Amount, 1500},
        {"12,34,567.50", K::Amount, 1234567.5},  // and this 12
        {"1,234,567.50", K::Amount, 1234567.5},
        {" 300 ", K::Amount, 300},
        {"-5", K::Amount, -5},  // a sign is read; each figure says whether it may be below 0
        {"2147483647", K::Amount, 2147483647},
        {"", K::Blank, 0},
        {"   ", K::Blank, 0},
        {"1e9", K::NotAnAmount, 0},  // not 1 (the leading number), not a billion
        {"Rs.300", K::NotAnAmount, 0},
        {"1.2.3", K::NotAnAmount, 0},
        {"1,50,0", K::NotAnAmount, 0},  // bad grouping: not 1, not 1500
        {"300abc", K::NotAnAmount, 0},
        {"3 00", K::NotAnAmount, 0},
        {"3,000,000,000", K::TooLarge, HUGE_VAL},
        {"2147483647.5", K::TooLarge, HUGE_VAL},  // made whole it is one past the largest
        {"-3000000000", K::TooLarge, -HUGE_VAL},
        {"99999999999999999999", K::TooLarge, HUGE_VAL},
        {manyDigits, K::TooLarge, HUGE_VAL},  // more digits than a number holds
        {"-" + manyDigits, K::TooLarge, -HUGE_VAL},
        {manyDigits + QStringLiteral("x"), K::NotAnAmount, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        const TypedAmount a = readTypedAmount(c.text);
        EXPECT_EQ(int(a.kind), int(c.kind));
        EXPECT_EQ(a.value, c.value);
        EXPECT_EQ(a.usable(), c.kind == K::Amount || c.kind == K::Blank);
    }
    // A smaller limit for a figure kept in fewer digits.
    EXPECT_EQ(readTypedAmount(QStringLiteral("1,000"), 999).kind, K::TooLarge);
    EXPECT_EQ(readTypedAmount(QStringLiteral("999"), 999).kind, K::Amount);
}

}  // namespace
