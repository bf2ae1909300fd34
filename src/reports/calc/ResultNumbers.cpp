/*
 * Turns the text of result cells into doubles and doubles back into cell text. Both readers,
 * leadingNumber and readWhole, go through numberFrom, which gathers sign, digits and decimals into
 * a comma-free string and converts that once; they differ in whether text may follow the number.
 * Rounding goes through text: roundedText tidies what the display pattern gives, and roundedValue
 * reads that text back, so the two agree.
 */
#include "reports/calc/ResultNumbers.h"

#include "common/Vb.h"

#include <cmath>

namespace kesta::reports::calc {

namespace {

bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The digits-and-commas run from i: digits, and each comma that a digit follows. A comma
// with no digit after it ends the run ("200, high").
int runEnd(const QString& t, int i)
{
    const int n = t.size();
    while (i < n) {
        if (isAsciiDigit(t.at(i)))
            ++i;
        else if (t.at(i) == ',' && i + 1 < n && isAsciiDigit(t.at(i + 1)) && i > 0 && isAsciiDigit(t.at(i - 1)))
            ++i;
        else
            break;
    }
    return i;
}

// A number from i: sign, whole part, decimals; `whole` demands that nothing follows.
std::optional<double> numberFrom(const QString& t, bool whole)
{
    int i = 0;
    const int n = t.size();
    QString plain;
    if (i < n && (t.at(i) == '+' || t.at(i) == '-')) {
        plain += t.at(i++);
        // Blanks after the sign pass only in a leading read: "- 5 mg" gives -5, while readWhole
        // finds no number in "- 5".
        if (!whole)
            while (i < n && t.at(i) == ' ') ++i;
    }
    const int end = runEnd(t, i);
    const QString run = t.mid(i, end - i);
    int digits = 0;
    if (!run.isEmpty()) {
        // A badly grouped run is refused outright, not cut at the comma, so "13,5" never reads as
        // 13.
        if (!isGroupedWhole(run))
            return std::nullopt;
        QString w = run;
        w.remove(',');
        plain += w;
        digits += w.size();
    }
    i = end;
    if (i < n && t.at(i) == '.') {
        int j = i + 1;
        QString frac;
        while (j < n && isAsciiDigit(t.at(j))) frac += t.at(j++);
        // A bare point, as in "12.", is consumed only for a whole read, which must reach the end
        // of the text.
        if (!frac.isEmpty() || whole) {
            plain += '.' + frac;
            digits += frac.size();
            i = j;
        }
    }
    if (digits == 0 || (whole && i != n))
        return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace

std::optional<double> leadingNumber(const QString& text) { return numberFrom(LTrim(text), false); }

double readLeading(const QString& text) { return leadingNumber(text).value_or(0); }

// Looser than leadingNumber, since grouping is not checked: "13,5" passes here but gives no number
// there.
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

std::optional<double> readWhole(const QString& text) { return numberFrom(Trim(text), true); }

QString singleText(float v)
{
    if (v == 0)
        return QStringLiteral("0");  // also for -0
    // Seven digits hide the noise of widening: 26.6f is about 26.6000004 as a double.
    return QString::number(static_cast<double>(v), 'g', 7);
}

QString roundedText(double v, const QString& pattern)
{
    QString t = Format(v, pattern);
    t.remove(',');
    // Zeros are cut only behind a point: "90.00" becomes "90", but "4800" stays.
    if (t.contains('.')) {
        while (t.endsWith('0'))
            t.chop(1);
        if (t.endsWith('.'))
            t.chop(1);
    }
    if (t.startsWith('.'))
        t.prepend('0');
    else if (t.startsWith(QLatin1String("-.")))
        t.insert(1, '0');
    // Zero under a pattern like "#.00" arrives as ".00" and has been cut to nothing by now.
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("-0"))
        return QStringLiteral("0");
    return t;
}

double roundedValue(double v, const QString& pattern) { return readWhole(roundedText(v, pattern)).value_or(0); }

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
        // For 123456, "456" is followed by "23" and then the single "1", giving 1,23,456.
        const int take = std::min(2, rest);
        out.prepend(digits.mid(rest - take, take) + ',');
        rest -= take;
    }
    return out;
}

}  // namespace kesta::reports::calc
