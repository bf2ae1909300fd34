#pragma once
// How result cells become numbers and numbers become result cells. The grid shows large
// counts with digit-group commas ("8,000", "1,50,000"); every reading here takes such a
// comma between two digits as grouping, so a shown count reads as the count typed.
#include <QString>
#include <optional>

namespace kesta::reports::calc {

// The number at the start of a cell ("200 mg/dl" -> 200, "8,000" -> 8000, "12,34,567" ->
// 1234567). A comma belongs to the number only in a proper digit group: "13,5" is no number
// at all (it may be 13.5 written the continental way), nor is "Nil" or "<5".
std::optional<double> leadingNumber(const QString& text);
// The same with 0 for a cell that does not start with a number.
double readLeading(const QString& text);

// Whether the cell starts with a number at all (blanks and a sign may come first).
bool startsWithNumber(const QString& text);

// A cell that is a number as a whole: blanks around it, an optional sign, plain or properly
// grouped digits, "." as the decimal point. Empty for anything else ("12 mg", "13,5").
std::optional<double> readWhole(const QString& text);

// The shortest decimal text of a single-precision value: at most seven significant digits,
// no trailing zeros, no grouping ("26.6", "4800", "-0.3").
QString singleText(float v);

// The value a display pattern shows, read back (93.3333 with "#,##,###.00" -> 93.33; 2.05
// with "####.0" -> 2.1). The rounding is done on the decimal value, never on a binary float.
double roundedValue(double v, const QString& pattern);
// The same as text, without grouping or trailing zeros ("93.33", "90", "-0.3", "0.5").
QString roundedText(double v, const QString& pattern);

// The text the cell editor leaves in a VALUE cell on Enter. A whole count from 1,000 to
// 99,999,999 typed as plain digits is grouped the Indian way (12,345; 1,50,000;
// 25,00,000; 1,23,45,678); anything else stays exactly as typed, so a decimal part
// ("1500.6"), a unit or leading zeros are never rounded or cut away.
QString groupCommittedValue(const QString& typed);

}  // namespace kesta::reports::calc
