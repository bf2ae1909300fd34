/*
 * Turns ASCII text into the bar and space widths of a Code 128 symbol. encode() works backwards
 * over the text to find the cheapest mix of the three code sets, then walks forwards along the
 * recorded choices to list the symbol values, closing with check value and stop. modules()
 * replaces each value by its widths from pattern(). unitLength() and unitValue() must agree on
 * what each set can carry.
 */
#include "platform/report/Code128.h"

#include <array>
#include <limits>

namespace kesta::code128 {

namespace {

// Element widths of every symbol value, as the symbology defines them.
const char* const kPatterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

enum Set { A = 0, B = 1, C = 2 };
constexpr int kInf = std::numeric_limits<int>::max() / 4;

bool isDigit(ushort c) { return c >= '0' && c <= '9'; }

// How many characters one symbol of the set takes at position i (0: not encodable).
int unitLength(const QString& t, int i, int set)
{
    const ushort c = t.at(i).unicode();
    switch (set) {
    case A: return c < 96 ? 1 : 0;
    case B: return c >= 32 && c < 128 ? 1 : 0;
    default:
        // Set C packs two digits into one symbol, so a lone last digit gives 0 and has to go in A
        // or B.
        return i + 1 < t.size() && isDigit(c) && isDigit(t.at(i + 1).unicode()) ? 2 : 0;
    }
}

int unitValue(const QString& t, int i, int set)
{
    const int c = t.at(i).unicode();
    switch (set) {
    // Set A puts the control characters after the printable ones: a blank gives 0, "_" gives 63, a
    // line feed 10 + 64 = 74.
    case A: return c >= 32 ? c - 32 : c + 64;
    case B: return c - 32;
    default: return (c - '0') * 10 + (t.at(i + 1).unicode() - '0');
    }
}

}  // namespace

// The table is built on the first call and lives until the program ends; a value outside 0 to 106
// gives an empty list.
const std::vector<int>& pattern(int value)
{
    static const std::vector<std::vector<int>> all = [] {
        std::vector<std::vector<int>> v;
        for (const char* p : kPatterns) {
            std::vector<int> w;
            for (const char* q = p; *q; ++q)
                w.push_back(*q - '0');
            v.push_back(std::move(w));
        }
        return v;
    }();
    static const std::vector<int> none;
    return value >= 0 && value < 107 ? all[size_t(value)] : none;
}

std::vector<int> encode(const QString& text)
{
    const int n = int(text.size());
    if (n == 0)
        return {};
    for (QChar ch : text)
        if (ch.unicode() > 127)
            return {};

    // Shortest encoding by dynamic programming over (position, current set): at each
    // position either encode the next unit in the current set, or switch set (one symbol)
    // and encode it there. Ties keep the current set, then prefer B, C, A, so plain text
    // stays in B and only digit runs that pay for their switch go to C.
    std::vector<std::array<int, 3>> cost(size_t(n) + 1, {kInf, kInf, kInf});
    std::vector<std::array<int, 3>> next(size_t(n) + 1, {-1, -1, -1});  // set that encodes
    // Past the end nothing is left to encode, whatever the set. Start, check and stop are in every
    // symbol, so they are not counted.
    cost[size_t(n)] = {0, 0, 0};
    const int order[3] = {B, C, A};
    auto here = [&](int i, int s) {
        const int k = unitLength(text, i, s);
        return k == 0 || cost[size_t(i + k)][size_t(s)] >= kInf ? kInf
                                                                  : 1 + cost[size_t(i + k)][size_t(s)];
    };
    for (int i = n - 1; i >= 0; --i) {
        for (int s = 0; s < 3; ++s) {
            int best = here(i, s), via = s;
            for (int t : order) {
                if (t == s)
                    continue;
                const int h = here(i, t);
                // A switch costs one symbol more and must be strictly cheaper to win: in "A12" the
                // digits cost 2 either way and stay in B, in "A1234" they cost 4 in B but 3
                // through C.
                if (h < kInf && h + 1 < best) {
                    best = h + 1;
                    via = t;
                }
            }
            cost[size_t(i)][size_t(s)] = best;
            next[size_t(i)][size_t(s)] = best >= kInf ? -1 : via;
        }
    }

    int set = -1, best = kInf;
    for (int s : order) {
        const int h = here(0, s);
        if (h < best) {
            best = h;
            set = s;
        }
    }
    if (set < 0)
        return {};

    std::vector<int> values;
    values.push_back(set == A ? kStartA : set == B ? kStartB : kStartC);
    for (int i = 0; i < n;) {
        // next is indexed by the set in force before position i. The switch symbol goes out first,
        // and set must change before the unit is read.
        const int to = next[size_t(i)][size_t(set)];
        if (to != set) {
            values.push_back(to == A ? kCodeA : to == B ? kCodeB : kCodeC);
            set = to;
        }
        values.push_back(unitValue(text, i, set));
        i += unitLength(text, i, set);
    }
    // The start value counts once, each later value (switches included) times its place: "123456"
    // gives 105 + 1*12 + 2*34 + 3*56 = 353, and 353 % 103 = 44.
    long sum = values[0];
    for (size_t k = 1; k < values.size(); ++k)
        sum += long(k) * values[k];
    values.push_back(int(sum % 103));
    values.push_back(kStop);
    return values;
}

std::vector<int> modules(const QString& text)
{
    std::vector<int> widths;
    for (int v : encode(text)) {
        const auto& p = pattern(v);
        // Six elements end with a space, so the next symbol starts with a bar. "123456" makes six
        // symbols and 5 * 6 + 7 = 37 widths.
        widths.insert(widths.end(), p.begin(), p.end());
    }
    return widths;
}

}  // namespace kesta::code128
