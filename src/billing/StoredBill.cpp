/*
 * Finds a stored bill by its reference number and later checks that it still stands as it was
 * loaded. findBillByRef turns a reference into a bill number, storedBillKey notes that bill's
 * reference and date, and checkBillStands compares the rows of the moment with such a key. SALES
 * can hold several rows for one bill, so a bill counts as cancelled only when all its rows carry
 * the cancelled remark.
 */
#include "billing/StoredBill.h"

#include "billing/BillCancel.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>
#include <cmath>

namespace kesta::billing {

bool sameRef(const QString& a, const QString& b)
{
    // Two numbers compare by value, so "007" matches "7"; if either is not a number, the trimmed
    // texts must be equal, case included.
    const auto x = toNumber(a), y = toNumber(b);
    if (x && y)
        return *x == *y;
    return Trim(a) == Trim(b);
}

BillMatch findBillByRef(const QSqlDatabase& db, const QString& ref, const FindOptions& options)
{
    BillMatch out;
    const auto number = toNumber(ref);
    // An empty, non-numeric, zero, negative or fractional reference returns the untouched result
    // without a query.
    if (Trim(ref).isEmpty() || !number || *number <= 0 || std::floor(*number) != *number)
        return out;
    // The reference column is text; the candidates are narrowed in SQL by the leading number
    // the file keeps an index on, and compared exactly here.
    QString sql = QStringLiteral("SELECT BILL_NO, BILL_DT, DREF, RPT_REM FROM SALES WHERE DREF*1.0 = ?");
    QVariantList values{*number};
    if (options.refDaily) {
        sql += QStringLiteral(" AND BILL_DT = ?");
        values << isoDate(options.billDate);
    }
    QSqlQuery q = db::exec(db, sql + QStringLiteral(" ORDER BY BILL_NO, SL"), values, &out.error);
    if (!q.isActive()) {
        out.status = BillMatch::Status::Failed;
        return out;
    }
    struct Seen {
        QDate date;
        bool allCancelled = true;
    };
    QMap<qint64, Seen> bills;
    while (q.next()) {
        // A stored "12A" passes the SQL for 12 by its leading number and is dropped here.
        if (!sameRef(q.value(2).toString(), ref))
            continue;
        const qint64 billNo = q.value(0).toLongLong();
        // The first row of a bill creates its entry with allCancelled true; one row without the
        // remark clears it for good.
        Seen& s = bills[billNo];
        if (!s.date.isValid())
            s.date = readStoredDate(q.value(1).toString()).value_or(QDate());
        if (!isCancelledRemark(q.value(3).toString()))
            s.allCancelled = false;
    }
    for (auto it = bills.cbegin(); it != bills.cend(); ++it)
        if (!(options.skipCancelled && it->allCancelled))
            out.billNos << it.key();
    if (out.billNos.isEmpty())
        return out;
    // Two or more bills left over are never chosen between: billNos lists them in ascending order
    // and billNo stays unset.
    if (out.billNos.size() > 1) {
        out.status = BillMatch::Status::Shared;
        return out;
    }
    out.status = BillMatch::Status::Found;
    out.billNo = out.billNos.first();
    out.billDate = bills.value(out.billNo).date;
    out.cancelled = bills.value(out.billNo).allCancelled;
    return out;
}

QString sharedRefText(const QString& ref, const QList<qint64>& billNos)
{
    QStringList numbers;
    for (qint64 b : billNos)
        numbers << QString::number(b);
    // Both values go in through one arg call, so a "%2" inside the reference is not taken for a
    // placeholder.
    return QStringLiteral("REFERENCE NO %1 IS ON MORE THAN ONE BILL (BILL NO %2). LOAD ONE BILL BY ITS DATE.")
        .arg(Trim(ref), numbers.join(QStringLiteral(", ")));
}

}  // namespace kesta::billing

namespace kesta::billing {

std::optional<LoadedBillKey> storedBillKey(const QSqlDatabase& db, qint64 billNo, QString* error)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT DREF, BILL_DT FROM SALES WHERE BILL_NO = ? ORDER BY SL"),
                           {billNo}, error);
    if (!q.isActive() || !q.next())
        return std::nullopt;
    LoadedBillKey k;
    k.billNo = billNo;
    k.ref = q.value(0).toString();
    // An unreadable date becomes a null date, as in checkBillStands, so such a bill still matches
    // its own key.
    k.billDate = readStoredDate(q.value(1).toString()).value_or(QDate());
    return k;
}

BillStanding checkBillStands(const QSqlDatabase& db, const LoadedBillKey& loaded, bool allowCancelled)
{
    BillStanding out;
    QString err;
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT DREF, BILL_DT, RPT_REM FROM SALES WHERE BILL_NO = ?"),
                           {loaded.billNo}, &err);
    if (!q.isActive()) {
        out.message = err;
        return out;
    }
    bool any = false, allCancelled = true, same = true;
    while (q.next()) {
        any = true;
        if (!sameRef(q.value(0).toString(), loaded.ref) ||
            readStoredDate(q.value(1).toString()).value_or(QDate()) != loaded.billDate)
            same = false;
        if (!isCancelledRemark(q.value(2).toString()))
            allCancelled = false;
    }
    // The order of the tests matters: with no rows, same and allCancelled are still true, so a
    // deleted bill has to be caught first.
    out.status = BillStanding::Status::Changed;
    if (!any)
        out.message = kBillDeletedElsewhere;
    else if (!same)
        out.message = kBillChangedElsewhere;
    else if (allCancelled && !allowCancelled)
        out.message = kBillCancelledElsewhere;
    else
        out.status = BillStanding::Status::AsLoaded;
    return out;
}

}  // namespace kesta::billing
