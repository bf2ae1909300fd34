#include "common/Vb.h"

#include <cmath>
#include <cfenv>

namespace kesta {

double Val(const QString& text)
{
    QString digits;
    bool seenDigit = false, seenPoint = false, seenExp = false, signAllowed = true;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            seenDigit = true;
            signAllowed = false;
        } else if ((c == '+' || c == '-') && signAllowed) {
            digits += c;
            signAllowed = false;
        } else if (c == '.' && !seenPoint && !seenExp) {
            digits += c;
            seenPoint = true;
            signAllowed = false;
        } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && seenDigit && !seenExp) {
            // An exponent counts only when digits follow it.
            int j = i + 1;
            while (j < text.size() && text.at(j) == ' ') ++j;
            if (j < text.size() && (text.at(j) == '+' || text.at(j) == '-')) ++j;
            while (j < text.size() && text.at(j) == ' ') ++j;
            if (j >= text.size() || !text.at(j).isDigit())
                break;
            digits += 'e';
            seenExp = true;
            signAllowed = true;
        } else {
            break;
        }
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    if (ok && std::isfinite(v))
        return v;
    // Partial texts such as "-", "." or "1e" read as their leading digits or 0.
    while (!digits.isEmpty()) {
        digits.chop(1);
        const double w = digits.toDouble(&ok);
        if (ok && std::isfinite(w))
            return w;
    }
    return 0;
}

double roundHalfEven(double v)
{
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(old);
    return r;
}

std::optional<qint64> toWhole(double v, qint64 min, qint64 max)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = roundHalfEven(v);
    if (r < static_cast<double>(min) || r > static_cast<double>(max))
        return std::nullopt;
    return static_cast<qint64>(r);
}

std::optional<double> toNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> toWhole(const QString& text, qint64 min, qint64 max)
{
    const auto v = toNumber(text);
    if (!v)
        return std::nullopt;
    return toWhole(*v, min, max);
}

QString Format(double v, const QString& pattern)
{
    const int point = pattern.indexOf('.');
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);

    int fracRequired = 0, fracOptional = 0;
    for (QChar c : fracPart) {
        if (c == '0') ++fracRequired;
        else if (c == '#') ++fracOptional;
    }
    const int fracDigits = fracRequired + fracOptional;
    int intRequired = 0;
    bool grouping = false;
    bool seenPlace = false;
    for (int i = 0; i < intPart.size(); ++i) {
        const QChar c = intPart.at(i);
        if (c == '0') { ++intRequired; seenPlace = true; }
        else if (c == '#') seenPlace = true;
        else if (c == ',' && seenPlace) grouping = true;
    }

    const bool negative = v < 0;
    double a = std::fabs(v);
    // Half away from zero at the last written place; the small nudge keeps values such as
    // 1.005 (stored as 1.00499...) from falling the wrong way.
    const double scale = std::pow(10.0, fracDigits);
    double scaled = std::floor(a * scale + 0.5 + 1e-9 * std::max(1.0, a * scale));
    QString digits = QString::number(scaled, 'f', 0);
    while (digits.size() <= fracDigits)
        digits.prepend('0');
    QString intDigits = digits.left(digits.size() - fracDigits);
    QString fracText = digits.right(fracDigits);

    // Optional fraction places drop their trailing zeros.
    while (fracText.size() > fracRequired && fracText.endsWith('0'))
        fracText.chop(1);

    // Leading zeros of the whole part show only where the pattern asks for a digit.
    while (intDigits.size() > 1 && intDigits.startsWith('0'))
        intDigits.remove(0, 1);
    if (intDigits == "0" && intRequired == 0)
        intDigits.clear();
    while (intDigits.size() < intRequired)
        intDigits.prepend('0');

    if (grouping && intDigits.size() > 3) {
        QString g;
        int n = 0;
        for (int i = intDigits.size() - 1; i >= 0; --i) {
            g.prepend(intDigits.at(i));
            if (++n % 3 == 0 && i > 0)
                g.prepend(',');
        }
        intDigits = g;
    }

    QString out = intDigits;
    if (point >= 0)
        out += '.' + fracText;
    const bool allZero = scaled == 0;
    if (negative && !allZero)
        out.prepend('-');
    return out;
}

QString LTrim(const QString& s)
{
    int i = 0;
    while (i < s.size() && s.at(i) == ' ') ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1) == ' ') --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

}  // namespace kesta
