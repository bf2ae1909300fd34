#pragma once
// Value rules every form shares: how a typed text becomes a number, how a number becomes
// a whole number, and how amounts are written. They follow the desk's long-standing habits
// (leading-number reading, banker's rounding on conversion, "#" patterns).
#include <QString>
#include <optional>
#include <cstdint>

namespace kesta {

// Leading number of a text: blanks anywhere are skipped, reading stops at the first
// character that cannot continue a number; 0 when there is none ("12ab" -> 12, "ab" -> 0).
double Val(const QString& text);

// Whole-number conversion: nearest whole number, a half goes to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double v);

// Conversion of a stored value (number or numeric text) to a whole number of the given
// range with half-to-even rounding; empty when the text is no number or out of range.
std::optional<qint64> toWhole(const QString& text, qint64 min, qint64 max);
std::optional<qint64> toWhole(double v, qint64 min, qint64 max);
inline std::optional<qint64> toInt16(double v) { return toWhole(v, INT16_MIN, INT16_MAX); }
inline std::optional<qint64> toInt32(double v) { return toWhole(v, INT32_MIN, INT32_MAX); }

// A text that is a number as a whole (blanks around it allowed), as stored values and
// typed boxes are converted; empty otherwise.
std::optional<double> toNumber(const QString& text);

// Whether a run of digits and commas is one whole number written with digit grouping: plain
// digits, groups of three after the first ("1,500", "1,234,567"), or the Indian grouping of
// pairs before the last three ("12,34,567", "1,23,45,678"). "13,5" and "1,50" are not.
bool isGroupedWhole(const QString& digitsAndCommas);

// A typed amount read whole: blanks around it, an optional sign, a whole part in plain or
// grouped digits, "." and decimals. Empty for anything else ("1,5", "4O", "1e10", "").
std::optional<double> readAmount(const QString& text);

// Number pattern of the "#,##0.00" family: '#' an optional digit, '0' a required digit,
// '.' the decimal point, ',' between digit places turns on thousands grouping (groups of
// three). Halves are rounded away from zero on the decimal value: the number is first taken
// to 15 significant digits, so binary noise never moves a half (2.15 stored as 2.1499...
// gives "2.2" with "####.0") and large amounts are written exactly (5000000 -> "5000000.00").
// "######.00" writes 0.5 as ".50".
QString Format(double v, const QString& pattern);

// A number as plain decimal text: up to 15 significant digits, no exponent, no grouping,
// no trailing zeros ("123456789", "45.5", "0.25", "-3").
QString plainNumber(double v);

// Blank trimming removes spaces only (tabs and other white space stay), as the desk did.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);

// Switches are on at 1 or more.
inline bool on(double v) { return v >= 1; }

}  // namespace kesta
