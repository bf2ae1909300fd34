#include "purchase/Money.h"

#include <cmath>

namespace kesta::purchase {

namespace {

// a / b rounded half away from zero (b > 0).
__int128 divRound(__int128 a, __int128 b)
{
    const __int128 q = a / b;
    const __int128 r = a % b;
    if (2 * (r < 0 ? -r : r) >= b)
        return a < 0 ? q - 1 : q + 1;
    return q;
}

constexpr qint64 kPaisa = kUnit / 100;

// v when it fits a column; otherwise the limit, with the fault noted.
qint64 held(__int128 v, bool& tooLarge)
{
    if (v > kLargestFigure || v < -kLargestFigure) {
        tooLarge = true;
        return v > 0 ? kLargestFigure : -kLargestFigure;
    }
    return qint64(v);
}

}  // namespace

qint64 leadingMicro(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i) == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == '-' || text.at(i) == '+')) {
        negative = text.at(i) == '-';
        ++i;
    }
    __int128 whole = 0;
    __int128 frac = 0;
    __int128 scale = 1;
    bool point = false;
    bool digits = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            const int d = c.unicode() - '0';
            if (!point) {
                if (whole < (__int128(1) << 80))
                    whole = whole * 10 + d;
            } else if (scale < __int128(kUnit) * 1000000) {
                frac = frac * 10 + d;
                scale *= 10;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    __int128 v = whole * kUnit + divRound(frac * kUnit, scale);
    const __int128 limit = __int128(1) << 62;
    if (v > limit)
        v = limit;
    return qint64(negative ? -v : v);
}

double toDouble(qint64 micro) { return double(micro) / double(kUnit); }

qint64 fromDouble(double v)
{
    if (!std::isfinite(v))
        return 0;
    return leadingMicro(QString::number(v, 'f', 6));
}

std::optional<qint64> lineAmount(qint64 qty, qint64 rate)
{
    const __int128 product = __int128(qty) * rate;  // in units of 1e-12
    const __int128 amount = divRound(product, __int128(kUnit) * kPaisa) * kPaisa;
    if (amount > kLargestFigure || amount < -kLargestFigure)
        return std::nullopt;
    return qint64(amount);
}

QString plainText(qint64 micro)
{
    const bool negative = micro < 0;
    const quint64 a = negative ? quint64(-(micro + 1)) + 1 : quint64(micro);
    QString s = QString::number(a / kUnit);
    quint64 frac = a % kUnit;
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 6, 10, QLatin1Char('0'));
        while (f.endsWith('0'))
            f.chop(1);
        s += '.' + f;
    }
    return negative && micro != 0 ? '-' + s : s;
}

qint64 percentOf(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 0;
    return qint64(divRound(__int128(part) * 100 * 100, whole) * kPaisa);
}

qint64 roundWholeHalfEven(qint64 micro)
{
    qint64 q = micro / kUnit;
    qint64 r = micro % kUnit;
    if (r < 0) {
        r += kUnit;
        --q;
    }
    if (2 * r > kUnit || (2 * r == kUnit && (q % 2 != 0)))
        ++q;
    return q * kUnit;
}

PurchaseTotals purchaseTotals(qint64 gross, qint64 discountPercent, qint64 gstPercent)
{
    PurchaseTotals t;
    const __int128 hundred = __int128(kUnit) * 100;
    // Figures past the limit are held at it, so that nothing below can overflow.
    bool over = false;
    gross = t.gross = held(gross, over);
    discountPercent = t.discountPercent = held(discountPercent, over);
    gstPercent = t.gstPercent = held(gstPercent, over);
    t.discount = held(divRound(__int128(gross) * discountPercent, hundred), over);
    t.netBeforeTax = held(roundWholeHalfEven(gross - t.discount), over);
    // GST exactly, then to the whole rupee with a half to the even rupee.
    const __int128 gstExact = __int128(gross) * gstPercent;  // units of 1e-12 x 100
    const __int128 rupee = hundred * kUnit;
    __int128 q = gstExact / rupee;
    __int128 r = gstExact % rupee;
    if (r < 0) {
        r += rupee;
        --q;
    }
    if (2 * r > rupee || (2 * r == rupee && q % 2 != 0))
        ++q;
    t.gst = held(q * kUnit, over);
    t.net = held(__int128(t.netBeforeTax) + t.gst, over);
    t.tooLarge = over;
    return t;
}

std::optional<qint64> gstRateGiving(qint64 gross, qint64 gst, qint64 current)
{
    const auto gives = [&](qint64 rate) { return purchaseTotals(gross, 0, rate).gst == gst; };
    if (gives(current))
        return current;
    if (gross <= 0 || gst < 0)
        return std::nullopt;
    // The rates that give one rounded amount lie evenly about its exact share of the gross,
    // so of each number of decimals the rate nearest that share is the one to try.
    __int128 scale = 1;
    for (int decimals = 0; decimals <= 6; ++decimals, scale *= 10) {
        const __int128 rate = divRound(__int128(gst) * 100 * scale, gross) * (kUnit / scale);
        if (rate <= kLargestFigure && gives(qint64(rate)))
            return qint64(rate);
    }
    return std::nullopt;
}

}  // namespace kesta::purchase
