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

// Number pattern of the "#,##0.00" family: '#' an optional digit, '0' a required digit,
// '.' the decimal point, ',' between digit places turns on thousands grouping (groups of
// three). Halves are rounded away from zero. "######.00" writes 0.5 as ".50".
QString Format(double v, const QString& pattern);

// Blank trimming removes spaces only (tabs and other white space stay), as the desk did.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);

// Switches are on at 1 or more.
inline bool on(double v) { return v >= 1; }

}  // namespace kesta
