#include "reports/calc/ResultNumbers.h"

#include "common/Vb.h"

#include <cmath>

namespace kesta::reports::calc {

namespace {

bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Drops each comma that stands between two digits of a whole part.
QString withoutGrouping(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool seenPoint = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == '.')
            seenPoint = true;
        else if (!isAsciiDigit(c) && c != ',')
            seenPoint = false;  // a new number may start after a non-number character
        if (c == ',' && !seenPoint && i > 0 && i + 1 < text.size() && isAsciiDigit(text.at(i - 1))
            && isAsciiDigit(text.at(i + 1)))
            continue;
        out += c;
    }
    return out;
}

}  // namespace

double readLeading(const QString& text) { return Val(withoutGrouping(text)); }

bool startsWithNumber(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i) == ' ') ++i;
    if (i < n && (text.at(i) == '+' || text.at(i) == '-')) {
        ++i;
        while (i < n && text.at(i) == ' ') ++i;
    }
    if (i < n && isAsciiDigit(text.at(i)))
        return true;
    return i + 1 < n && text.at(i) == '.' && isAsciiDigit(text.at(i + 1));
}

std::optional<double> readWhole(const QString& text)
{
    const QString t = Trim(text);
    int i = 0;
    const int n = t.size();
    QString plain;
    if (i < n && (t.at(i) == '+' || t.at(i) == '-'))
        plain += t.at(i++);
    int digits = 0;
    while (i < n && (isAsciiDigit(t.at(i)) || t.at(i) == ',')) {
        if (t.at(i) == ',') {
            // Only a comma between two digits is grouping.
            if (i == 0 || !isAsciiDigit(t.at(i - 1)) || i + 1 >= n || !isAsciiDigit(t.at(i + 1)))
                return std::nullopt;
        } else {
            plain += t.at(i);
            ++digits;
        }
        ++i;
    }
    if (i < n && t.at(i) == '.') {
        plain += '.';
        ++i;
        while (i < n && isAsciiDigit(t.at(i))) {
            plain += t.at(i++);
            ++digits;
        }
    }
    if (i != n || digits == 0)
        return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString singleText(float v)
{
    if (v == 0)
        return QStringLiteral("0");  // also for -0
    return QString::number(static_cast<double>(v), 'g', 7);
}

float roundedValue(double v, const QString& pattern)
{
    return static_cast<float>(readWhole(Format(v, pattern)).value_or(0));
}

QString roundedText(double v, const QString& pattern) { return singleText(roundedValue(v, pattern)); }

QString groupCommittedValue(const QString& typed)
{
    const QString digits = Trim(typed);
    if (digits.isEmpty() || digits.size() > 8 || digits.at(0) == '0')
        return typed;
    for (QChar c : digits)
        if (!isAsciiDigit(c))
            return typed;
    if (digits.size() < 4)
        return typed;
    // The last three digits, then pairs: 12,345  1,23,456  12,34,567  1,23,45,678.
    QString out = digits.right(3);
    int rest = digits.size() - 3;
    while (rest > 0) {
        const int take = std::min(2, rest);
        out.prepend(digits.mid(rest - take, take) + ',');
        rest -= take;
    }
    return out;
}

}  // namespace kesta::reports::calc
