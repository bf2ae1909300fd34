/*
 * Rounds rupees to the paisa before choosing a text form, so a sum of 149.999999 still prints
 * "150"; the database itself sums the receipts.
 */
#include "billing/Dues.h"

#include "common/Vb.h"
#include "data/Database.h"

#include <QSqlQuery>

#include <cmath>

namespace kesta::billing {

double toNearestPaisa(double rupees)
{
    const double r = std::round(rupees * 100.0) / 100.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

QString paidText(double rupees)
{
    const double r = toNearestPaisa(rupees);
    // 'g' drops trailing zeros, so 150.50 gives "150.5".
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

}  // namespace kesta::billing
