#include "reports/calc/RangeCheck.h"

#include "reports/calc/ResultNumbers.h"
#include "common/Vb.h"

#include <limits>

namespace kesta::reports::calc {

namespace {

enum class Tok { Number, Dash, Below, Above, Male, Female };

struct Token {
    Tok kind;
    double value = 0;
};

bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool isDash(QChar c)
{
    // The hyphen and the dashes a word processor puts in its place.
    return c == '-' || c == QChar(0x2012) || c == QChar(0x2013) || c == QChar(0x2014)
        || c == QChar(0x2212);
}

bool numberStartsAt(const QString& t, int i)
{
    return i < t.size()
        && (isAsciiDigit(t.at(i)) || (t.at(i) == '.' && i + 1 < t.size() && isAsciiDigit(t.at(i + 1))));
}

// The word that starts at i, after blanks (empty when none).
QString nextWord(const QString& t, int i, int* end)
{
    while (i < t.size() && t.at(i) == ' ') ++i;
    int j = i;
    while (j < t.size() && t.at(j).isLetter()) ++j;
    *end = j;
    return t.mid(i, j - i);
}

// A number from i: digits (with grouping commas when they form proper digit groups, as in
// "1,50,000"), then "." and digits. A comma that is no grouping ("4,5") ends the number.
double readNumberAt(const QString& t, int* i)
{
    int k = *i;
    while (k < t.size()
           && (isAsciiDigit(t.at(k))
               || (t.at(k) == ',' && k > *i && k + 1 < t.size() && isAsciiDigit(t.at(k + 1)))))
        ++k;
    QString run = t.mid(*i, k - *i);
    if (!isGroupedWhole(run)) {
        run = run.left(run.indexOf(','));
        k = *i + run.size();
    }
    QString plain = run;
    plain.remove(',');
    if (k < t.size() && t.at(k) == '.' && k + 1 < t.size() && isAsciiDigit(t.at(k + 1))) {
        plain += '.';
        ++k;
        while (k < t.size() && isAsciiDigit(t.at(k))) plain += t.at(k++);
    }
    *i = k;
    return plain.toDouble();
}

// A comma between digits that makes no proper digit group ("4,5-5,5"): the limits cannot be
// told (4.5 written the continental way, or 45), so the text gives no range at all.
bool hasStrayComma(const QString& t)
{
    int i = 0;
    while (i < t.size()) {
        if (!isAsciiDigit(t.at(i))) {
            ++i;
            continue;
        }
        int k = i;
        while (k < t.size()
               && (isAsciiDigit(t.at(k)) || (t.at(k) == ',' && k + 1 < t.size() && isAsciiDigit(t.at(k + 1)))))
            ++k;
        if (!isGroupedWhole(t.mid(i, k - i)))
            return true;
        i = k;
    }
    return false;
}

QList<Token> tokenize(const QString& t)
{
    QList<Token> out;
    bool attached = false;  // the next number belongs to a unit ("x10", "10^3", "mm3")
    int i = 0;
    const int n = t.size();
    auto expectsNumber = [&out] { return out.isEmpty() || out.last().kind != Tok::Number; };
    while (i < n) {
        const QChar c = t.at(i);
        if (c.isLetter()) {
            int end = i;
            const QString w = nextWord(t, i, &end);
            const QString lw = w.toLower();
            bool unitWord = false;
            if (w == "M" || lw == "male")
                out << Token{Tok::Male};
            else if (w == "F" || lw == "female")
                out << Token{Tok::Female};
            else if (lw == "to")
                out << Token{Tok::Dash};
            else if (lw == "upto" || lw == "below" || lw == "under")
                out << Token{Tok::Below};
            else if (lw == "above" || lw == "over")
                out << Token{Tok::Above};
            else if (lw == "up" || lw == "less" || lw == "more" || lw == "greater") {
                int afterThan = end;
                const QString second = nextWord(t, end, &afterThan).toLower();
                const bool pair = (lw == "up" && second == "to") || (lw != "up" && second == "than");
                if (pair) {
                    out << Token{lw == "up" || lw == "less" ? Tok::Below : Tok::Above};
                    end = afterThan;
                } else {
                    unitWord = true;
                }
            } else {
                unitWord = true;
            }
            attached = unitWord && end < n && isAsciiDigit(t.at(end));
            i = end;
            continue;
        }
        if (numberStartsAt(t, i)) {
            const double v = readNumberAt(t, &i);
            if (!attached)
                out << Token{Tok::Number, v};
            attached = false;
            continue;
        }
        attached = false;
        if ((c == '-' || c == '+' || c == QChar(0x2212)) && numberStartsAt(t, i + 1) && expectsNumber()) {
            // A sign: the limit is negative ("-2 to +2").
            ++i;
            const double v = readNumberAt(t, &i);
            out << Token{Tok::Number, c == '+' ? v : -v};
            continue;
        }
        if (isDash(c))
            out << Token{Tok::Dash};
        else if (c == '<' || c == QChar(0x2264))
            out << Token{Tok::Below};
        else if (c == '>' || c == QChar(0x2265))
            out << Token{Tok::Above};
        else if (c == '^')
            attached = true;
        ++i;
    }
    return out;
}

// The range of one part of the text: the first limit, with a qualifier before it or a
// dash and a second limit after it. Whatever follows the range (a unit) is not read.
std::optional<NormalRange> rangeOf(const QList<Token>& toks)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::optional<Tok> qualifier;
    std::optional<double> first;
    bool dash = false;
    for (const Token& tk : toks) {
        switch (tk.kind) {
        case Tok::Below:
        case Tok::Above:
            if (!first)
                qualifier = tk.kind;
            break;
        case Tok::Dash:
            if (first)
                dash = true;
            break;
        case Tok::Number:
            if (!first) {
                first = tk.value;
                if (qualifier == Tok::Above)
                    return NormalRange{tk.value, inf};
                if (qualifier == Tok::Below)
                    return NormalRange{0, tk.value};
            } else {
                return dash ? NormalRange{*first, tk.value} : NormalRange{0, *first};
            }
            break;
        default:
            break;
        }
    }
    if (!first)
        return std::nullopt;
    // "13-" gives the lower limit only; a single number is the upper limit.
    return dash ? NormalRange{*first, inf} : NormalRange{0, *first};
}

}  // namespace

std::optional<NormalRange> normalRangeFor(const QString& rangeText, bool female)
{
    if (Trim(rangeText).isEmpty() || hasStrayComma(rangeText))
        return std::nullopt;
    const QList<Token> toks = tokenize(rangeText);

    // Split at the sex markers: the part before the first marker, then each marker with
    // the part after it.
    QList<QList<Token>> parts{{}};
    QList<Tok> markers;
    for (const Token& tk : toks) {
        if (tk.kind == Tok::Male || tk.kind == Tok::Female) {
            markers << tk.kind;
            parts << QList<Token>{};
        } else {
            parts.last() << tk;
        }
    }

    // Which sex each part gives. With a range before the first marker the markers follow
    // their ranges ("13-17 M 12-15 F"; a part after a last M is the female range, as in
    // "13-17 M 12-15"); otherwise they lead them ("M 13-17 F 12-15").
    QList<std::optional<Tok>> label(parts.size());
    const auto opposite = [](Tok k) { return k == Tok::Male ? Tok::Female : Tok::Male; };
    if (!markers.isEmpty()) {
        if (rangeOf(parts.first())) {
            for (int p = 0; p < parts.size(); ++p) {
                if (p < markers.size())
                    label[p] = markers[p];
                else if (p > 0)
                    label[p] = opposite(markers[p - 1]);
            }
        } else {
            for (int p = 1; p < parts.size(); ++p) label[p] = markers[p - 1];
        }
    }

    std::optional<NormalRange> firstRange, maleRange, femaleRange;
    for (int p = 0; p < parts.size(); ++p) {
        const auto r = rangeOf(parts[p]);
        if (!r)
            continue;
        if (!firstRange)
            firstRange = r;
        if (label[p] == Tok::Male && !maleRange)
            maleRange = r;
        if (label[p] == Tok::Female && !femaleRange)
            femaleRange = r;
    }
    if (female && femaleRange)
        return femaleRange;
    if (!female && maleRange)
        return maleRange;
    if (firstRange)
        return firstRange;
    return NormalRange{0, 0};  // words only: "Nil", "Negative"
}

bool isOutsideNormalRange(const QString& valueText, const QString& rangeText, bool female)
{
    const auto v = leadingNumber(valueText);
    if (!v)
        return false;
    const auto range = normalRangeFor(rangeText, female);
    if (!range)
        return false;
    return *v < range->low || *v > range->high;
}

QList<CellWrite> N_V_P_CALL(int row, const QString& valueText, const QString& rangeText, bool female)
{
    const bool outside = isOutsideNormalRange(valueText, rangeText, female);
    return {
        CellWrite{row, GridCol::Highlight, outside ? QStringLiteral("1") : QStringLiteral("0"), CellMark::Keep},
        CellWrite{row, GridCol::Value, std::nullopt, outside ? CellMark::Highlight : CellMark::Plain},
    };
}

}  // namespace kesta::reports::calc
