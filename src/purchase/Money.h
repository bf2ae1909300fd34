#pragma once
// Amounts of the purchase and formulation screens, worked out in exact decimal steps: a
// quantity, rate or percentage is held as a whole number of millionths, so 1 x 2.40 gives
// 2.40 and never 2.3999999 or 3. Line amounts are rounded to paise, half away from zero;
// the whole-rupee nets of a purchase bill round a half to the even rupee.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace kesta::purchase {

// One unit: a millionth.
constexpr qint64 kUnit = 1000000;

// The number at the start of a text (blanks before it, an optional sign, digits and one
// decimal point), as the grid reads a cell ("12 KG" -> 12, "abc" -> 0). Digits beyond the
// sixth decimal are rounded.
qint64 leadingMicro(const QString& text);
double toDouble(qint64 micro);
qint64 fromDouble(double v);

// The largest figure a bill stores, quantity, rate or amount alike: just under a thousand
// million rupees, so that every figure, to the millionth, comes back from its column
// exactly. Above it a figure is refused, never stored as another number.
constexpr qint64 kLargestFigure = 1000000000LL * kUnit - 1;
inline bool fitsColumn(qint64 micro) { return micro >= -kLargestFigure && micro <= kLargestFigure; }

// Quantity times rate, rounded to paise; empty when the amount is too large to store.
std::optional<qint64> lineAmount(qint64 qty, qint64 rate);

// Plain decimal text without trailing zeros ("2.4", "300", "0", "-1.25").
QString plainText(qint64 micro);

// The totals of a purchase bill. Discount is a percentage of the gross; GST is taken on the
// gross, as the lab's bills have always done; the net before tax and the GST are whole rupees.
struct PurchaseTotals {
    qint64 gross = 0;
    qint64 discountPercent = 0;
    qint64 discount = 0;      // gross x discount% / 100, to the millionth
    qint64 netBeforeTax = 0;  // whole rupees
    qint64 gstPercent = 0;
    qint64 gst = 0;           // whole rupees
    qint64 net = 0;           // whole rupees
    // A figure above kLargestFigure: that figure is held at the limit and the bill cannot
    // be stored as it stands.
    bool tooLarge = false;
};
PurchaseTotals purchaseTotals(qint64 gross, qint64 discountPercent, qint64 gstPercent);

// The GST percentage that gives back a GST amount stored for this gross (a bill's header
// keeps the amount only, in whole rupees): `current` when it does, else the rate with the
// fewest decimals (up to six) nearest the amount's share of the gross that does. Empty when
// no rate gives it back (a GST on no gross, or one below 0).
std::optional<qint64> gstRateGiving(qint64 gross, qint64 gst, qint64 current);

// part as a percentage of whole, to two decimals (0 when whole is not positive).
qint64 percentOf(qint64 part, qint64 whole);

// The nearest whole number of units (whole rupees as millionths), a half to the even one.
qint64 roundWholeHalfEven(qint64 micro);

}  // namespace kesta::purchase
