#pragma once
// How result cells become numbers and numbers become result cells. The grid shows large
// counts with digit-group commas ("8,000", "1,50,000"); every reading here takes such a
// comma between two digits as grouping, so a shown count reads as the count typed.
#include <QString>
#include <optional>

namespace kesta::reports::calc {

// The number at the start of a cell ("200 mg/dl" -> 200, "8,000" -> 8000, "Nil" -> 0),
// read as Val reads it once the grouping commas are taken out.
double readLeading(const QString& text);

// Whether the cell starts with a number at all (blanks and a sign may come first). A cell
// that does not ("Nil", "", "<5") holds no result a calculation or a range can use.
bool startsWithNumber(const QString& text);

// A cell that is a number as a whole: blanks around it, an optional sign, digit-group
// commas between digits, "." as the decimal point. Empty for anything else ("12 mg").
std::optional<double> readWhole(const QString& text);

// The shortest decimal text of a single-precision value: at most seven significant digits,
// no trailing zeros, no grouping ("26.6", "4800", "-0.3").
QString singleText(float v);

// The value a display pattern shows, read back as a single-precision number
// (93.3333 with "#,##,###.00" -> 93.33; 2.05 with "####.0" -> 2.1).
float roundedValue(double v, const QString& pattern);
// The same, as its shortest text ("93.33", "90", "-0.3").
QString roundedText(double v, const QString& pattern);

// The text the cell editor leaves in a VALUE cell on Enter. A whole count from 1,000 to
// 99,999,999 typed as plain digits is grouped the Indian way (12,345; 1,50,000;
// 25,00,000; 1,23,45,678); anything else stays exactly as typed, so a decimal part
// ("1500.6"), a unit or leading zeros are never rounded or cut away.
QString groupCommittedValue(const QString& typed);

}  // namespace kesta::reports::calc
