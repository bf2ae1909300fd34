/*
 * Recognises the cancelled remark, decides which user types may cancel or delete, and marks a
 * bill's SALES lines. cancelBill checks the right before touching the database, then reads and
 * updates the remarks inside one write transaction. Its result carries the outcome to
 * cancelResultText, which words it for the user.
 */
#include "billing/BillCancel.h"

#include "common/Vb.h"
#include "data/Database.h"
#include "data/Users.h"

#include <QSqlQuery>

namespace kesta::billing {

bool isCancelledRemark(const QString& remark) { return Trim(remark) == kCancelledRemark; }

// Works on the UTF-8 bytes and strips only spaces: for " CANCELLED " from ends at 1 and to at 10,
// so the 9 bytes between are compared. An empty or all-blank remark leaves a zero-length slice,
// which does not match.
bool isCancelledRemark(QByteArrayView remark)
{
    qsizetype from = 0, to = remark.size();
    while (from < to && remark[from] == ' ')
        ++from;
    while (to > from && remark[to - 1] == ' ')
        --to;
    static const QByteArray mark = kCancelledRemark.toUtf8();
    return remark.sliced(from, to - from) == QByteArrayView(mark);
}

bool mayCancelBills(const QString& userType) { return userType == users::SADM; }

bool mayDeleteBillData(const QString& userType) { return userType == users::SUADM || userType == users::SADM; }

CancelResult cancelBill(const QSqlDatabase& db, qint64 billNo, const QString& userType)
{
    CancelResult out;
    if (!mayCancelBills(userType)) {
        out.status = CancelResult::Status::NotAllowed;
        return out;
    }
    // Opened before the SELECT so that the lines counted are the ones the UPDATE marks. Database
    // errors return with the default status, Failed, and without a commit.
    Transaction tx(db, Transaction::Mode::Write);
    if (!tx.ok()) {
        out.error = tx.failure(QStringLiteral("the data file is busy or cannot be written"));
        return out;
    }
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT RPT_REM FROM SALES WHERE BILL_NO = ?"), {billNo}, &out.error);
    if (!q.isActive())
        return out;
    int total = 0, marked = 0;
    while (q.next()) {
        ++total;
        if (isCancelledRemark(q.value(0).toString()))
            ++marked;
    }
    if (total == 0) {
        out.status = CancelResult::Status::NoBill;
        return out;
    }
    // Only a fully marked bill stops here. With 3 lines of which 1 is marked, the UPDATE runs over
    // all 3 and lines reports 3, not 2.
    if (marked == total) {
        out.status = CancelResult::Status::AlreadyCancelled;
        return out;
    }
    QSqlQuery u = db::exec(db, QStringLiteral("UPDATE SALES SET RPT_REM = ? WHERE BILL_NO = ?"),
                           {kCancelledRemark, billNo}, &out.error);
    if (!u.isActive() || !tx.commit(&out.error))
        return out;
    out.lines = total;
    out.status = CancelResult::Status::Cancelled;
    return out;
}

QString cancelResultText(const CancelResult& r, qint64 billNo)
{
    switch (r.status) {
    case CancelResult::Status::Cancelled:
        return QStringLiteral("BILL NO %1 IS CANCELLED (%2 LINES)").arg(billNo).arg(r.lines);
    case CancelResult::Status::AlreadyCancelled:
        return QStringLiteral("BILL NO %1 WAS ALREADY CANCELLED").arg(billNo);
    case CancelResult::Status::NotAllowed:
        return users::NOT_AUTHORISED;
    case CancelResult::Status::NoBill:
        return QStringLiteral("BILL NO %1 NOT FOUND: NOTHING CANCELLED").arg(billNo);
    case CancelResult::Status::Failed:
        break;
    }
    return QStringLiteral("THE BILL COULD NOT BE CANCELLED: %1").arg(r.error);
}

}  // namespace kesta::billing
