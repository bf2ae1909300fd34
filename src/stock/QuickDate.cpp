#include "stock/QuickDate.h"

#include "common/Vb.h"

#include <cmath>

namespace kesta::stock {

namespace {

// A two-digit year as the desk's dates complete it: 30-99 the 1900s, 0-29 the 2000s.
int widenYear(int twoDigits) { return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits; }

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

}  // namespace

std::optional<QDate> readQuickDate(const QString& typed, const QDate& today)
{
    const QString t = typed;
    const int length = t.size();
    const double day = Val(t.left(2));
    double month = today.month();
    int year = today.year();
    switch (length) {
    case 0:
    case 1:
    case 2: break;
    case 3: month = Val(t.mid(2, 1)); break;
    case 4: month = Val(t.mid(2, 2)); break;
    case 5: month = Val(t.mid(3, 2)); break;
    case 6:
        month = Val(t.mid(2, 2));
        year = widenYear(static_cast<int>(Val(t.mid(4, 2))));
        break;
    default:
        month = Val(t.mid(3, 2));
        // A whole year typed after the month is taken as it stands; two digits are widened.
        if (length >= 10 && allDigits(t.mid(6, 4)))
            year = t.mid(6, 4).toInt();
        else if (allDigits(t.mid(6, 2)))
            year = widenYear(t.mid(6, 2).toInt());
        else
            return std::nullopt;
        break;
    }
    if (day != std::floor(day) || month != std::floor(month))
        return std::nullopt;
    const QDate d(year, static_cast<int>(month), static_cast<int>(day));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

}  // namespace kesta::stock
