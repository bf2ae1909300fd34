#include "billing/BillTotals.h"

#include "billing/BillFigures.h"

#include <algorithm>

#include "common/Amounts.h"
#include "common/GridLines.h"
#include "common/Vb.h"

namespace kesta::billing {

namespace {
const QString kAmountFormat = QStringLiteral("######.00");

// A sum of paise as rupees, kept within what the bill's whole-number columns hold.
Paise clampPaise(Paise p)
{
    constexpr Paise top = Paise(INT32_MAX) * 100, bottom = Paise(INT32_MIN) * 100;
    return std::clamp(p, bottom, top);
}
double clampedRupees(Paise p) { return toRupees(clampPaise(p)); }
}  // namespace

bool isBillEnd(const QString& name) { return gridlines::isEndLine(name, gridlines::kBillEnd); }

double amountOf(const QString& text) { return readAmount(text).value_or(0); }

bool isBillableLine(const QString& name, const QString& amount)
{
    return !Trim(name).isEmpty() && !isBillEnd(name) && amountOf(amount) > 0;
}

GrossTotals TOTCAL(const QList<TotalsLine>& rows)
{
    GrossTotals t;
    Paise gross = 0, outside = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const TotalsLine& r = rows.at(i);
        if (isBillEnd(r.name))
            break;
        if (Trim(r.name).isEmpty())
            continue;
        if (!isBillableLine(r.name, r.amount)) {
            t.markedRows << i + 1;
            continue;
        }
        const Paise amount = toPaise(amountOf(r.amount));
        gross += amount;
        t.investigation += r.shortDes + QLatin1Char(',');
        if (Trim(r.place) == QLatin1String("OUTSIDE"))
            outside += amount;
        ++t.lines;
    }
    t.gross = clampedRupees(gross);
    t.outside = toRupees(outside);
    return t;
}

QString totalIsTheLinesText(double linesSum)
{
    return QStringLiteral("THE TOTAL IS THE SUM OF THE TEST AMOUNTS (%1): CHANGE A TEST'S AMOUNT, OR GIVE A DISCOUNT")
        .arg(Format(linesSum, kAmountFormat));
}

QString discountCaption(bool discountIsPercent)
{
    return discountIsPercent ? QStringLiteral("DIS. % ") : QStringLiteral("DISCOUNT Rs.");
}

QString discountBoxName(bool discountIsPercent)
{
    return discountIsPercent ? QStringLiteral("DISCOUNT %") : QStringLiteral("DISCOUNT");
}

QString discountExample(bool discountIsPercent)
{
    return discountIsPercent ? QStringLiteral("10 OR 15") : QStringLiteral("300 OR 1,500");
}

namespace {
// A box that holds no positive amount is written "0"; a text that is no amount at all stays
// as typed, to be refused with the box named where it is taken, never put out of sight.
std::optional<QString> zeroUnlessUnread(const QString& typed)
{
    return readTypedMoney(typed).usable() ? std::optional<QString>(QStringLiteral("0")) : std::nullopt;
}
}  // namespace

TotalsShown SUNCAL(const TotalsInput& in)
{
    TotalsShown s;
    const Paise gross = toPaise(in.gross);
    Paise net = gross;
    const double typedDiscount = amountOf(in.discount);
    if (typedDiscount > 0) {
        double given = typedDiscount;
        if (!in.discountIsPercent)
            s.discountCaption = discountCaption(false);
        else
            given = in.gross * typedDiscount / 100.0;
        // The net is made whole once, here; the discount is what it leaves off the gross, so
        // that the bill's figures add up wherever they are shown.
        net = clampPaise(toPaise(roundHalfEven(in.gross - given)));
        s.discountAmount = toRupees(gross - net);
        s.lbldisamt = Format(s.discountAmount, kAmountFormat);
    } else {
        s.discountBox = zeroUnlessUnread(in.discount);
        if (in.showsZeros)
            s.lbldisamt = Format(0.0, kAmountFormat);
    }
    s.LBLDISTOT = Format(toRupees(net), kAmountFormat);

    const double charge = amountOf(in.collection);
    if (charge > 0) {
        net = clampPaise(net + toPaise(charge));
        s.LBLCOL_CH = Format(charge, kAmountFormat);
        s.LBLDISTOT = Format(toRupees(net), kAmountFormat);
    } else {
        s.collectionBox = zeroUnlessUnread(in.collection);
    }
    s.net = toRupees(net);

    const double typedPaid = amountOf(in.payment);
    const Paise paid = (typedPaid > 0 ? toPaise(typedPaid) : 0) + toPaise(in.received);
    if (!(typedPaid > 0))
        s.paymentBox = zeroUnlessUnread(in.payment);
    // A net below 0 asks for nothing, and gives back no more than was paid.
    const Paise owed = std::max<Paise>(net, 0);
    if (paid > 0 || in.showsZeros) {
        if (paid > owed)
            s.lblrefund = Format(toRupees(paid - owed), kAmountFormat);
        else if (paid < owed)
            s.lbldue = Format(toRupees(owed - paid), kAmountFormat);
    } else {
        s.lbldue = owed % 100 == 0 ? QString::number(owed / 100) : Format(toRupees(owed), kAmountFormat);
    }
    return s;
}

bool netBelowZero(const TotalsInput& in) { return SUNCAL(in).net < 0; }

}  // namespace kesta::billing
