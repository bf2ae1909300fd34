#include "billing/Dues.h"

#include "common/Vb.h"
#include "data/Database.h"

#include <QSqlQuery>

#include <cmath>

namespace kesta::billing {

DuesFigures reckonDues(const DuesInput& in)
{
    DuesFigures f;
    if (in.discountAmount)
        f.discountAmount = *in.discountAmount;
    else if (in.discountTyped > 0)
        f.discountAmount = in.discountIsPercent ? in.gross * in.discountTyped / 100.0 : in.discountTyped;
    double net = roundHalfEven(in.gross - f.discountAmount);
    if (in.collection > 0)
        net = roundHalfEven(net + in.collection);
    f.net = static_cast<qint64>(net);
    f.paid = in.paidAtBilling + in.received;
    f.due = toNearestPaisa(net - f.paid);
    return f;
}

double toNearestPaisa(double rupees)
{
    const double r = std::round(rupees * 100.0) / 100.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

QString paidText(double rupees)
{
    const double r = toNearestPaisa(rupees);
    return r == std::floor(r) ? QString::number(static_cast<qint64>(r)) : QString::number(r, 'g', 15);
}

QString dueText(double rupees)
{
    const double r = toNearestPaisa(rupees);
    return r == std::floor(r) ? QString::number(static_cast<qint64>(r)) : QString::number(r, 'f', 2);
}

std::optional<double> receivedFor(const QSqlDatabase& db, qint64 billNo, QString* error)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT SUM(DUES_RECE) FROM RECEIVE WHERE DREC_NO = ?"), {billNo}, error);
    if (!q.isActive())
        return std::nullopt;
    return q.next() ? q.value(0).toDouble() : 0.0;
}

std::optional<DuesFigures> storedDues(const QSqlDatabase& db, qint64 billNo, bool discountIsPercent, QString* error)
{
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT TOT_AMT, DISCP, DISCOUNT, D_COL_CH, PAYMENT FROM SALES "
                                          "WHERE BILL_NO = ? ORDER BY SL LIMIT 1"),
                           {billNo}, error);
    if (!q.isActive())
        return std::nullopt;
    if (!q.next()) {
        if (error)
            *error = QStringLiteral("bill %1 has no lines").arg(billNo);
        return std::nullopt;
    }
    const auto received = receivedFor(db, billNo, error);
    if (!received)
        return std::nullopt;
    DuesInput in;
    in.gross = q.value(0).toDouble();
    in.discountTyped = q.value(1).toDouble();
    in.discountIsPercent = discountIsPercent;
    if (!q.value(2).isNull())
        in.discountAmount = q.value(2).toDouble();
    in.collection = q.value(3).toDouble();
    in.paidAtBilling = q.value(4).toDouble();
    in.received = *received;
    return reckonDues(in);
}

}  // namespace kesta::billing
