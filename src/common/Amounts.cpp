#include "common/Amounts.h"

#include "common/Vb.h"

#include <cmath>

namespace kesta {

TypedAmount readTypedAmount(const QString& text, double largest)
{
    TypedAmount out;
    if (Trim(text).isEmpty())
        return out;
    if (const auto v = readAmount(text)) {
        if (std::fabs(roundHalfEven(*v)) > largest) {
            out.kind = TypedAmount::Kind::TooLarge;
            out.value = std::copysign(HUGE_VAL, *v);
            return out;
        }
        out.kind = TypedAmount::Kind::Amount;
        out.value = *v;
        return out;
    }
    // A text of more digits than a number can hold is refused by the reader like any
    // other; with every digit made 0 it keeps its shape, so if it then reads, it was an
    // amount written right, only too large.
    QString shape = text;
    for (QChar& c : shape)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            c = QLatin1Char('0');
    if (!readAmount(shape)) {
        out.kind = TypedAmount::Kind::NotAnAmount;
        return out;
    }
    out.kind = TypedAmount::Kind::TooLarge;
    out.value = Trim(text).startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    return out;
}

TypedAmount readTypedMoney(const QString& text, double largest)
{
    TypedAmount out = readTypedAmount(text, largest);
    if (out.kind == TypedAmount::Kind::Amount || out.kind == TypedAmount::Kind::TooLarge) {
        const QString t = Trim(text);
        const int point = t.indexOf(QLatin1Char('.'));
        if (point >= 0 && t.size() - point - 1 > 2) {
            out.kind = TypedAmount::Kind::NotAnAmount;
            out.value = 0;
        }
    }
    return out;
}

}  // namespace kesta
