/*
 * Turns typed or stored text into numbers and numbers back into text. Reading has three degrees of
 * strictness: Val takes the leading number and falls back to 0, toNumber wants the whole text to
 * be a number, and readAmount also takes grouped digits but no exponent. The stricter two return
 * empty for a text they refuse, so a caller can tell it from a real zero. On the way out, Format
 * rounds on decimal digits instead of the binary value, and plainNumber is built on it.
 */
#include "common/Vb.h"

#include <QStringList>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace kesta {

double Val(const QString& text)
{
    // Most texts read so are plain whole numbers (reference and bill numbers): read at once,
    // exactly as the general reading below gives them.
    if (const qsizetype n = text.size(); n > 0 && n <= 15) {
        // Fifteen digits fit both a qint64 and the exact range of a double, so the sum cannot
        // overflow and the conversion loses nothing. One other character, even a blank, sends the
        // text to the general reading.
        qint64 whole = 0;
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                break;
            whole = whole * 10 + (c - u'0');
        }
        if (i == n)
            return double(whole);
    }
    QString digits;
    // A sign is taken only before the first digit or point and again after an exponent letter, so
    // "5-3" stops at the minus and gives 5. "1.2.3" stops at its second point and gives 1.2.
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
    // nearbyint follows the thread's current rounding mode, so that mode is set to nearest-even
    // for the one call and then put back for the rest of the program.
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(old);
    return r;
}

std::optional<qint64> toWhole(double v, qint64 min, qint64 max)
{
    // NaN must be turned away first: both range comparisons below are false for it, and it would
    // reach the cast.
    if (!std::isfinite(v))
        return std::nullopt;
    const double r = roundHalfEven(v);
    // The range is tested on the rounded value: for 16 bits, 32767.4 becomes 32767 and fits, while
    // 32767.5 becomes 32768 and is refused.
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

namespace {

// QChar::isDigit also accepts the digits of other scripts, so the plain range is compared instead.
bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Adds one to a string of decimal digits ("0999" -> "1000").
QString addOneUlp(QString digits)
{
    int i = digits.size() - 1;
    while (i >= 0 && digits.at(i) == '9') {
        digits[i] = '0';
        --i;
    }
    // All digits were 9, so the number grows by one place. Format cuts its fraction off from the
    // right and so stays correct: 9.995 to two places goes from "999" to "1000" and comes out as
    // "10.00".
    if (i < 0)
        digits.prepend('1');
    else
        digits[i] = QChar(digits.at(i).unicode() + 1);
    return digits;
}

}  // namespace

bool isGroupedWhole(const QString& run)
{
    if (run.isEmpty())
        return false;
    const QStringList groups = run.split(',');
    for (const QString& g : groups) {
        // An empty group means a comma at either end or two in a row.
        if (g.isEmpty())
            return false;
        for (QChar c : g)
            if (!isAsciiDigit(c))
                return false;
    }
    if (groups.size() == 1)
        return true;
    const int n = static_cast<int>(groups.size());
    if (groups.last().size() != 3 || groups.first().size() > 3)
        return false;
    // Both patterns are tested side by side on the middle groups. "1,234,567" keeps only the
    // western one and "12,34,567" only the Indian one; "123,45,678" loses both and is refused.
    bool western = true, indian = groups.first().size() <= 2;
    for (int i = 1; i + 1 < n; ++i) {
        western = western && groups.at(i).size() == 3;
        indian = indian && groups.at(i).size() == 2;
    }
    return western || indian;
}

std::optional<double> readAmount(const QString& text)
{
    const QString t = Trim(text);
    int i = 0;
    const int n = t.size();
    QString plain;
    if (i < n && (t.at(i) == '+' || t.at(i) == '-'))
        plain += t.at(i++);
    const int runStart = i;
    while (i < n && (isAsciiDigit(t.at(i)) || t.at(i) == ','))
        ++i;
    const QString run = t.mid(runStart, i - runStart);
    int digits = 0;
    if (!run.isEmpty()) {
        if (!isGroupedWhole(run))
            return std::nullopt;
        QString whole = run;
        whole.remove(',');
        plain += whole;
        digits += whole.size();
    }
    if (i < n && t.at(i) == '.') {
        plain += '.';
        ++i;
        while (i < n && isAsciiDigit(t.at(i))) {
            plain += t.at(i++);
            ++digits;
        }
    }
    // The whole text must be used up and hold a digit: "1e10" stops at the "e", "1.5,0" at the
    // comma, and "." alone has no digit.
    if (i != n || digits == 0)
        return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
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

    if (!std::isfinite(v))
        v = 0;
    const bool negative = v < 0;
    const double a = std::fabs(v);
    // The decimal value: 15 significant digits, which every amount and result of the desk
    // holds exactly and which drops the binary noise of a sum or difference.
    const int wholeDigits = a < 1 ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
    // Digits before the point use up the 15: 2.15 is written with 14 places, and a number of 15 or
    // more whole digits with none.
    const int places = std::clamp(15 - wholeDigits, 0, 15);
    const QString exact = QString::number(a, 'f', places);
    const int dot = exact.indexOf('.');
    QString intDigits = dot < 0 ? exact : exact.left(dot);
    QString frac = dot < 0 ? QString() : exact.mid(dot + 1);
    // One place more than the pattern asks for must exist, because that digit decides the
    // rounding.
    while (frac.size() < fracDigits + 1)
        frac += '0';
    // Half away from zero at the last written place, on the decimal digits.
    const bool up = frac.at(fracDigits) >= '5';
    // Whole part and fraction are rounded as one digit string so that a carry can cross the point.
    QString digits = intDigits + frac.left(fracDigits);
    if (up)
        digits = addOneUlp(digits);
    intDigits = digits.left(digits.size() - fracDigits);
    QString fracText = digits.right(fracDigits);
    bool allZero = true;
    for (QChar c : digits)
        if (c != '0')
            allZero = false;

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
            // Commas are counted from the right, and the test on i keeps one from standing before
            // the first digit: "123456" gives "123,456".
            if (++n % 3 == 0 && i > 0)
                g.prepend(',');
        }
        intDigits = g;
    }

    QString out = intDigits;
    if (point >= 0)
        out += '.' + fracText;
    // A negative number that rounds to zero loses its sign: -0.004 with "0.00" gives "0.00".
    if (negative && !allZero)
        out.prepend('-');
    return out;
}

QString plainNumber(double v)
{
    // The fifteen optional places drop their trailing zeros but Format still writes the point, so
    // 3 comes back as "3." and is cut to "3".
    QString t = Format(v, QStringLiteral("0.###############"));
    if (t.endsWith('.'))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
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
