#pragma once
// Code 128 bar codes drawn by the report engine itself, so a printed bill or sample label
// scans without any bar-code font installed on the desk PC.
#include <QString>
#include <vector>

namespace kesta {

namespace code128 {

// Symbol values with a meaning of their own.
inline constexpr int kCodeC = 99;    // switch to code set C (from A or B)
inline constexpr int kCodeB = 100;   // switch to code set B (from A or C)
inline constexpr int kCodeA = 101;   // switch to code set A (from B or C)
inline constexpr int kStartA = 103;
inline constexpr int kStartB = 104;
inline constexpr int kStartC = 105;
inline constexpr int kStop = 106;

// Light modules a reader needs on each side of the symbol.
inline constexpr int kQuietModules = 10;

// Widths of the six elements (bar, space, bar, space, bar, space) of symbol value 0..105;
// the stop symbol (106) has seven, ending with its final bar.
const std::vector<int>& pattern(int value);

// The symbol values of a text: start, data (code sets A, B and C, switching to C for runs
// of digits where that makes the symbol shorter), check value, stop. Empty when the text is
// empty or holds a character outside ASCII (0..127), which Code 128 cannot carry directly.
std::vector<int> encode(const QString& text);

// The element widths, in modules, of the whole symbol without its quiet zones: bar and
// space alternately, starting and ending with a bar. Empty when encode() is empty.
std::vector<int> modules(const QString& text);

}  // namespace code128

}  // namespace kesta
