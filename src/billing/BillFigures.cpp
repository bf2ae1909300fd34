/*
 * Works out a bill's money in whole paise from stored rupee amounts. billFiguresWhere reads the
 * matching SALES lines, readLines folds them through addLine into one StoredMoney per bill, and
 * receivedBetween sums the receipts. figuresOf comes last, since it needs the line sum, the
 * cancelled mark and the received sum in place.
 */
#include "billing/BillFigures.h"

#include "billing/BillCancel.h"
#include "data/Database.h"
#include "data/RowCursor.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace kesta::billing {

// NaN and infinity become 0, because llround has no defined result for them.
Paise toPaise(double rupees)
{
    if (!std::isfinite(rupees))
        return 0;
    // Stored single-precision amounts read back a little off their paise (62.5 is exact,
    // 0.1 is not): the nearest paisa is what was meant.
    return std::llround(rupees * 100.0);
}

// The sign is taken off first, since % on a negative amount gives a negative remainder: -5 becomes
// a = 5, then 0 and 05, giving "-0.05".
QString moneyText(Paise p)
{
    const Paise a = p < 0 ? -p : p;
    return QStringLiteral("%1%2.%3")
        .arg(p < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

void StoredMoney::addLine(double amount, const QString& remark, const QVariant& discount_, double discountTyped_,
                          double charge_, double payment_)
{
    addLine(amount, isCancelledRemark(remark), discount_, discountTyped_, charge_, payment_);
}

void StoredMoney::addLine(double amount, QByteArrayView remark, const QVariant& discount_, double discountTyped_,
                          double charge_, double payment_)
{
    addLine(amount, isCancelledRemark(remark), discount_, discountTyped_, charge_, payment_);
}

void StoredMoney::addLine(double amount, bool marked, const QVariant& discount_, double discountTyped_, double charge_,
                          double payment_)
{
    // Discount, charge and payment come from the first line only, so lines must be tested before
    // it is incremented.
    if (lines == 0) {
        discount = discount_;
        discountTyped = discountTyped_;
        charge = charge_;
        payment = payment_;
    }
    ++lines;
    lineSum += toPaise(amount);
    // One marked line is enough here, whereas cancelBill reports a bill as already cancelled only
    // when every line is marked.
    if (marked)
        cancelled = true;
}

BillFigures figuresOf(const StoredMoney& s, bool discountIsPercent)
{
    BillFigures f;
    f.billNo = s.billNo;
    f.found = s.lines > 0;
    f.cancelled = s.cancelled;
    f.gross = s.lineSum;
    // A stored discount wins even when it is 0; the typed one counts only when the stored one is
    // null. With a gross of 50000 paise and 10 typed, percent gives 5000 paise and rupees give
    // 1000.
    if (!s.discount.isNull() && s.discount.isValid())
        f.discount = toPaise(s.discount.toDouble());
    else if (s.discountTyped > 0)
        f.discount = discountIsPercent ? std::llround(static_cast<double>(f.gross) * s.discountTyped / 100.0)
                                       : toPaise(s.discountTyped);
    f.charge = s.charge > 0 ? toPaise(s.charge) : 0;
    f.net = f.gross - f.discount + f.charge;
    f.paidAtBilling = toPaise(s.payment);
    f.receivedLater = s.received;
    return f;
}

namespace {

// readLines fetches these by position, 0 for BILL_NO to 6 for PAYMENT, so the order must match
// there.
const QString kMoneyColumns =
    QStringLiteral("BILL_NO, AMOUNT, RPT_REM, DISCOUNT, DISCP, D_COL_CH, PAYMENT FROM SALES");

bool readLines(db::RowCursor& q, QHash<qint64, StoredMoney>& out, QList<qint64>& order)
{
    while (q.next()) {
        const qint64 billNo = q.integer(0);
        auto it = out.find(billNo);
        if (it == out.end()) {
            it = out.insert(billNo, StoredMoney{});
            it->billNo = billNo;
            order << billNo;
        }
        // Only the first line's money columns count; a later line's are not read.
        if (it->lines == 0)
            it->addLine(q.number(1), q.text(2), q.value(3), q.number(4), q.number(5), q.number(6));
        else
            it->addLine(q.number(1), q.text(2), {}, 0, 0, 0);
    }
    return true;
}

}  // namespace

std::optional<QHash<qint64, Paise>> receivedBetween(const QSqlDatabase& db, qint64 from, qint64 to, QString* error)
{
    db::RowCursor r(db, QStringLiteral("SELECT DREC_NO, DUES_RECE FROM RECEIVE WHERE DREC_NO BETWEEN ? AND ?"),
                    {from, to});
    if (!r.active()) {
        r.failed(error);
        return std::nullopt;
    }
    QHash<qint64, Paise> out;
    // Each receipt to the paisa, then summed exactly.
    while (r.next())
        out[r.integer(0)] += toPaise(r.number(1));
    // A failed read also ends the loop, so a partial sum is dropped here rather than returned as
    // complete.
    if (r.failed(error))
        return std::nullopt;
    return out;
}

std::optional<BillFigures> billFigures(const QSqlDatabase& db, qint64 billNo, bool discountIsPercent, QString* error)
{
    const auto all = billFiguresWhere(db, QStringLiteral("BILL_NO = ?"), {billNo}, discountIsPercent, error);
    if (!all)
        return std::nullopt;
    if (all->contains(billNo))
        return all->value(billNo);
    // A bill with no lines is a normal answer; nullopt is kept for database failures.
    BillFigures none;
    none.billNo = billNo;
    return none;
}

std::optional<QHash<qint64, BillFigures>> billFiguresWhere(const QSqlDatabase& db, const QString& where,
                                                           const QVariantList& values, bool discountIsPercent,
                                                           QString* error)
{
    // The order by SL decides which line of a bill comes first, and so whose discount, charge and
    // payment count.
    db::RowCursor q(db, QStringLiteral("SELECT %1 WHERE %2 ORDER BY BILL_NO, SL").arg(kMoneyColumns, where), values);
    if (!q.active()) {
        q.failed(error);
        return std::nullopt;
    }
    QHash<qint64, StoredMoney> stored;
    QList<qint64> order;
    readLines(q, stored, order);
    if (q.failed(error))
        return std::nullopt;
    QHash<qint64, BillFigures> out;
    if (order.isEmpty())
        return out;
    // One receipts query spans the lowest to the highest number: for bills 5 and 90 it also sums
    // receipts of numbers between, which the loop below never looks up.
    const auto [low, high] = std::minmax_element(order.cbegin(), order.cend());
    const auto received = receivedBetween(db, *low, *high, error);
    if (!received)
        return std::nullopt;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        it->received = received->value(it.key(), 0);
        out.insert(it.key(), figuresOf(*it, discountIsPercent));
    }
    return out;
}

// Each amount is converted as given; net and balance are not worked out again from the others.
ReceiptFigures receiptFigures(qint64 billNo, double gross, double discount, double net, double received,
                              double balance)
{
    ReceiptFigures r;
    r.billNo = billNo;
    r.gross = toPaise(gross);
    r.discount = toPaise(discount);
    r.net = toPaise(net);
    r.received = toPaise(received);
    r.balance = toPaise(balance);
    return r;
}

}  // namespace kesta::billing
