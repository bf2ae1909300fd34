#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <set>
#include <numeric>

#include "platform/report/Code128.h"

using namespace kesta;

namespace {

// A reader written apart from the encoder: element widths back to symbol values through
// the symbology's own rules (check value, code set switches), to the text.
struct Decoded {
    bool ok = false;
    QString text;
    QString why;
};

Decoded decode(const std::vector<int>& widths)
{
    Decoded d;
    std::map<std::vector<int>, int> byPattern;
    for (int v = 0; v <= 106; ++v)
        byPattern[code128::pattern(v)] = v;
    std::vector<int> values;
    size_t i = 0;
    while (i < widths.size()) {
        const size_t len = widths.size() - i == 7 ? 7 : 6;
        if (i + len > widths.size()) {
            d.why = "widths do not end on a symbol";
            return d;
        }
        const std::vector<int> sym(widths.begin() + long(i), widths.begin() + long(i + len));
        auto it = byPattern.find(sym);
        if (it == byPattern.end()) {
            d.why = "unknown symbol";
            return d;
        }
        values.push_back(it->second);
        i += len;
    }
    if (values.size() < 3 || values.back() != 106) {
        d.why = "no stop";
        return d;
    }
    long sum = values[0];
    for (size_t k = 1; k + 2 < values.size(); ++k)
        sum += long(k) * values[k];
    if (sum % 103 != values[values.size() - 2]) {
        d.why = "check value wrong";
        return d;
    }
    int set = values[0] - 103;  // 0 A, 1 B, 2 C
    if (set < 0 || set > 2) {
        d.why = "no start";
        return d;
    }
    for (size_t k = 1; k + 2 < values.size(); ++k) {
        const int v = values[k];
        if (set == 2 && v < 100) {
            d.text += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        } else if (v == 99) {
            set = 2;
        } else if (v == 100) {
            set = 1;
        } else if (v == 101) {
            set = 0;
        } else if (set == 1 && v < 96) {
            d.text += QChar(v + 32);
        } else if (set == 0 && v < 96) {
            d.text += QChar(v < 64 ? v + 32 : v - 64);
        } else {
            d.why = "value outside its code set";
            return d;
        }
    }
    d.ok = true;
    return d;
}

}  // namespace

TEST(ReportCode128, EverySymbolHasTheWidthsOfTheSymbology)
{
    std::set<std::vector<int>> seen;
    for (int v = 0; v <= 106; ++v) {
        const auto& p = code128::pattern(v);
        ASSERT_EQ(p.size(), v == 106 ? 7u : 6u) << v;
        int bars = 0, spaces = 0;
        for (size_t k = 0; k < p.size(); ++k)
            (k % 2 == 0 ? bars : spaces) += p[k];
        EXPECT_EQ(bars + spaces, v == 106 ? 13 : 11) << v;
        // The symbology keeps bar modules even and space modules odd in every symbol.
        EXPECT_EQ(bars % 2, 0) << v;
        EXPECT_EQ(spaces % 2, 1) << v;
        for (int w : p)
            EXPECT_TRUE(w >= 1 && w <= 4) << v;
        EXPECT_TRUE(seen.insert(p).second) << "pattern of " << v << " repeats";
    }
    EXPECT_TRUE(code128::pattern(107).empty());
}

TEST(ReportCode128, KnownTextsGiveTheirSymbols)
{
    // Values worked out by hand from the symbology's tables.
    const struct {
        const char* text;
        std::vector<int> values;
    } cases[] = {
        // digits only: start C, pairs, check (105+20+52+36+68+60+204+392) % 103 = 10
        {"20261217123456", {105, 20, 26, 12, 17, 12, 34, 56, 10, 106}},
        // two digits inside letters do not pay for two switches: all in B, check 38
        {"UHID-42/Ab", {104, 53, 40, 41, 36, 13, 20, 18, 15, 33, 66, 38, 106}},
        // four trailing digits do: B, then C; check (104+33+68+297+48+170) % 103 = 102
        {"AB1234", {104, 33, 34, 99, 12, 34, 102, 106}},
        // a control character needs code set A: start A, TAB is 9 + 64
        {"\t", {103, 73, (103 + 73) % 103, 106}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code128::encode(QString::fromLatin1(c.text)), c.values) << c.text;
}

TEST(ReportCode128, EncodesEveryAsciiTextShortestAndReadsBack)
{
    const struct {
        QString text;
        int dataSymbols;  // between start and check; the shortest the symbology allows
    } cases[] = {
        {QStringLiteral("A"), 1},
        {QStringLiteral("12"), 1},
        {QStringLiteral("123"), 3},
        {QStringLiteral("1234"), 2},
        {QStringLiteral("12345"), 4},
        {QStringLiteral("A123456B"), 7},
        {QStringLiteral("ABC123456789012DEF"), 14},
        {QStringLiteral("x1y22z333w4444"), 13},
        {QStringLiteral("0000"), 2},
        {QString(40, QLatin1Char('7')), 20},
        {QStringLiteral("lower\x01UPPER\x1f~"), 15},
        {QStringLiteral("Ref 2026/000123 Dr. O'Neil"), 25},
    };
    for (const auto& c : cases) {
        const auto values = code128::encode(c.text);
        ASSERT_GE(values.size(), 4u) << c.text.toStdString();
        EXPECT_EQ(int(values.size()) - 3, c.dataSymbols) << c.text.toStdString();
        const auto widths = code128::modules(c.text);
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), 11 * int(values.size()) + 2);
        const Decoded d = decode(widths);
        EXPECT_TRUE(d.ok) << c.text.toStdString() << ": " << d.why.toStdString();
        EXPECT_EQ(d.text, c.text);
    }
}

TEST(ReportCode128, RefusesWhatItCannotCarry)
{
    for (const QString& t : {QString(), QStringLiteral("Ren\u00e9e"), QStringLiteral("\u03a9 1")}) {
        EXPECT_TRUE(code128::encode(t).empty()) << t.toStdString();
        EXPECT_TRUE(code128::modules(t).empty()) << t.toStdString();
    }
}
