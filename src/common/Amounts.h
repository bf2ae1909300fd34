#pragma once
// The one rule for every amount a user types (payment, discount, collection charge, a line's
// quantity and rate, a receipt). An amount is blanks around it, an optional sign, digits with
// at most one decimal point, and thousands separators only where they make a whole Western
// ("1,234,567.50") or Indian ("12,34,567.50") grouping. Anything else is refused as a whole:
// no leading number is taken from "300abc" or "1,50,0", no exponent from "1e9", no currency
// from "Rs.300", so a typed text is never read as a smaller number than it shows.
#include <QString>

namespace kesta {

// The largest whole amount the bill and receipt columns keep (32-bit whole numbers).
inline constexpr double kLargestAmount = 2147483647.0;

struct TypedAmount {
    enum class Kind {
        Blank,        // nothing typed: counts as 0
        Amount,       // an amount within the limit
        NotAnAmount,  // some text that is no amount under the rule
        TooLarge,     // written as an amount, but beyond the limit (either sign)
    };
    Kind kind = Kind::Blank;
    // Amount: the number typed; TooLarge: infinity of the amount's sign; 0 otherwise.
    double value = 0;
    // Whether the text may stand for a figure: blank (0) or an amount.
    bool usable() const { return kind == Kind::Blank || kind == Kind::Amount; }
};

// Reads a typed amount. `largest` bounds the amount brought to a whole number (a half to
// the even neighbour), as the columns keep it.
TypedAmount readTypedAmount(const QString& text, double largest = kLargestAmount);

// Reads an amount of money typed into a bill's amount box: the rule above, with at most two
// digits after the point (rupees and paise). A text with more ("150.505", ".300" typed for
// Rs.300) is no amount of money and is refused whole, never rounded to what it might mean.
TypedAmount readTypedMoney(const QString& text, double largest = kLargestAmount);

}  // namespace kesta
