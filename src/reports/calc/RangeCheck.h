#pragma once
// The normal-range check: the VALUE of a row against the free-text NORMAL VALUE of its
// template line, for the patient's sex. A value outside is drawn red and bold and flagged
// "1" in the hidden highlight column, which the save carries into the stored report.
//
// Range texts are read the way people write them: "70-110 mg/dl", "13 to 17", "<200",
// "upto 200", ">40", "4.0-11.0 x10^3/uL", "13-17 M 12-15 F", "M: 13-17, F: 12-15",
// "Male 13-17 Female 12-15". A number ends at the first character that cannot continue
// it, so the digits of a unit never join a limit; M and F mark a sex only as a word of
// their own, never as the first letter of "Mill/cumm" or "Fasting".
#include "reports/calc/ResultGrid.h"

#include <QList>
#include <QString>
#include <optional>

namespace kesta::reports::calc {

// Limits of a range; a value equal to a limit is inside. ">40" has no upper limit
// (high is +infinity).
struct NormalRange {
    double low = 0;
    double high = 0;
    bool operator==(const NormalRange&) const = default;
};

// The range that applies to the patient: the female range for a female patient and the
// male range otherwise, where the text gives them; else the first range of the text.
// A text with words but no limits ("Nil", "Negative") is the range 0 to 0, so any
// positive count is marked. A blank text has no range.
std::optional<NormalRange> normalRangeFor(const QString& rangeText, bool female);

// Whether the value lies outside the range. A value that does not start with a number
// ("Positive", an empty cell) and a row without a range are never marked.
bool isOutsideNormalRange(const QString& valueText, const QString& rangeText, bool female);

// The marking of one row after its value changed: the highlight flag ("1" or "0") into
// column 13 and the VALUE cell red and bold, or black and regular. Both outcomes write,
// so a check always replaces the row's earlier marking.
QList<CellWrite> N_V_P_CALL(int row, const QString& valueText, const QString& rangeText, bool female);

}  // namespace kesta::reports::calc
