#include "billing/BillTotals.h"

#include <algorithm>

#include "common/GridLines.h"
#include "common/Vb.h"

namespace kesta::billing {

namespace {
const QString kAmountFormat = QStringLiteral("######.00");

int32_t toInt32Clamped(double v)
{
    const double r = roundHalfEven(v);
    if (r > INT32_MAX)
        return INT32_MAX;
    if (r < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(r);
}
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
    int lastNamed = 0;
    bool ended = false;
    for (int i = 0; i < rows.size(); ++i) {
        const TotalsLine& r = rows.at(i);
        if (isBillEnd(r.name)) {
            ended = true;
            break;
        }
        if (Trim(r.name).isEmpty())
            continue;
        lastNamed = i + 1;
        if (!isBillableLine(r.name, r.amount)) {
            t.markedRows << i + 1;
            continue;
        }
        const double amount = amountOf(r.amount);
        t.gross = toInt32Clamped(static_cast<double>(t.gross) + amount);
        t.investigation += r.shortDes + QLatin1Char(',');
        if (Trim(r.place) == QLatin1String("OUTSIDE"))
            t.outside += amount;
        ++t.lines;
    }
    if (!ended && lastNamed < rows.size())
        t.markedRows << lastNamed + 1;
    return t;
}

TotalsShown SUNCAL(const TotalsInput& in)
{
    TotalsShown s;
    double net = in.gross;
    const double typedDiscount = amountOf(in.discount);
    if (typedDiscount > 0) {
        if (!in.discountIsPercent) {
            s.discountCaption = QStringLiteral("DISCOUNT");
            s.discountAmount = typedDiscount;
        } else {
            s.discountAmount = in.gross * typedDiscount / 100.0;
        }
        net = toInt32Clamped(in.gross - s.discountAmount);
        s.lbldisamt = Format(s.discountAmount, kAmountFormat);
    } else {
        s.discountBox = QStringLiteral("0");
        if (in.showsZeros)
            s.lbldisamt = Format(0.0, kAmountFormat);
    }
    s.LBLDISTOT = Format(net, kAmountFormat);

    const double charge = amountOf(in.collection);
    if (charge > 0) {
        net = toInt32Clamped(net + charge);
        s.LBLCOL_CH = Format(charge, kAmountFormat);
        s.LBLDISTOT = Format(net, kAmountFormat);
    } else {
        s.collectionBox = QStringLiteral("0");
    }
    s.net = static_cast<int32_t>(net);

    const double typedPaid = amountOf(in.payment);
    const double paid = std::max(typedPaid, 0.0) + in.received;
    if (!(typedPaid > 0))
        s.paymentBox = QStringLiteral("0");
    if (paid > 0 || in.showsZeros) {
        if (paid > net)
            s.lblrefund = Format(paid - net, kAmountFormat);
        else if (paid < net)
            s.lbldue = Format(net - paid, kAmountFormat);
    } else {
        s.lbldue = QString::number(s.net);
    }
    return s;
}

}  // namespace kesta::billing
