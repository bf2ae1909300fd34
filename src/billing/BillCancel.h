#pragma once
// Cancelling a stored bill. Every screen that cancels (the modification screen's CANCEL,
// the cancellation screen) runs this one rule: every line of the one bill is marked
// "CANCELLED" and nothing else changes, so the bill can still be printed as it was billed
// with its mark, the report desk refuses it, and the registers leave it out by the mark.
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>

namespace kesta::billing {

// The remark a cancelled bill's lines carry.
inline const QString kCancelledRemark = QStringLiteral("CANCELLED");

// Whether a line remark marks its bill cancelled (blanks around it ignored).
bool isCancelledRemark(const QString& remark);
bool isCancelledRemark(QByteArrayView utf8Remark);

// Whether a user may cancel, delete or purge bills: only the type the utility menu opens
// the bill modification, cancellation, bill delete and record purge screens for (no type
// includes another), so no screen or path grants more than the menu does.
bool mayCancelBills(const QString& userType);
// Whether a user may delete a bill's data from the report list: either supervisor type.
bool mayDeleteBillData(const QString& userType);

struct CancelResult {
    enum class Status { Cancelled, AlreadyCancelled, NotAllowed, NoBill, Failed };
    Status status = Status::Failed;
    int lines = 0;          // lines marked
    QString error;          // Failed: the database's reason
    bool ok() const { return status == Status::Cancelled || status == Status::AlreadyCancelled; }
};

// Marks every line of the bill, in one write transaction, after checking the user's right.
CancelResult cancelBill(const QSqlDatabase& db, qint64 billNo, const QString& userType);

// What the desk tells the user about a cancellation.
QString cancelResultText(const CancelResult& result, qint64 billNo);

}  // namespace kesta::billing
