#pragma once
// Finding the stored bill a reference number names, for the screens that take up a bill
// already saved (dues, modification, edit, delete, cancellation). The screens refuse what
// the finder does not give them as one bill, so a reference shared by several bills is never
// merged into one screen and an unknown one never loads anything.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kesta::billing {

// Whether two reference numbers are one: numbers compare by value ("007" is 7), other texts
// as they stand without blanks around them.
bool sameRef(const QString& a, const QString& b);

struct BillMatch {
    // Found: exactly one bill; Unknown: none (or a reference that is no number); Shared:
    // several bills carry the reference (billNos names them); Failed: the database's reason
    // in error.
    enum class Status { Found, Unknown, Shared, Failed };
    Status status = Status::Unknown;
    qint64 billNo = 0;       // Found: the bill
    QDate billDate;          // Found: its bill date
    bool cancelled = false;  // Found: every line of it is marked cancelled
    QList<qint64> billNos;   // Shared: every bill carrying the reference, in number order
    QString error;
    bool found() const { return status == Status::Found; }
};

struct FindOptions {
    // Reference numbers restart each day (setting D_REF_DT): only bills of billDate count.
    bool refDaily = false;
    QDate billDate;
    // Cancelled bills are passed over, so a live bill that reuses a cancelled one's
    // reference is found alone.
    bool skipCancelled = false;
};

// The bill whose SALES lines carry the reference number (by value); with refDaily, the one
// of that bill date.
BillMatch findBillByRef(const QSqlDatabase& db, const QString& ref, const FindOptions& options);

// The message that names the bills sharing a reference number.
QString sharedRefText(const QString& ref, const QList<qint64>& billNos);

}  // namespace kesta::billing

namespace kesta::billing {

// The bill a screen loaded, by what keys its rows: a save on that screen acts on this bill,
// never on one looked up afresh from what the boxes say when it saves.
struct LoadedBillKey {
    qint64 billNo = 0;
    QString ref;      // DREF as stored
    QDate billDate;   // BILL_DT
    bool isSet() const { return billNo > 0; }
};

inline const QString kBillDeletedElsewhere =
    QStringLiteral("THE BILL WAS DELETED OR RENUMBERED ON ANOTHER DESK - NOTHING WAS SAVED");
inline const QString kBillChangedElsewhere =
    QStringLiteral("THE BILL WAS CHANGED ON ANOTHER DESK - LOAD IT AGAIN");
inline const QString kBillCancelledElsewhere =
    QStringLiteral("THE BILL WAS CANCELLED ON ANOTHER DESK - NOTHING WAS SAVED");

// The key of a stored bill as it stands now (its first line's reference and date); nothing
// when the number has no lines, or when reading fails (the reason in *error).
std::optional<LoadedBillKey> storedBillKey(const QSqlDatabase& db, qint64 billNo, QString* error = nullptr);

// The rows of a report table keyed by reference number and day that belong to the bill whose
// number is bound in its place. Rows saved before reports carried their bill still count; a
// kept row of a bill taken out by the purge never attaches to a new bill that reuses its
// reference on that day, since bill numbers are never given out again.
inline const QString kRowsOfBill = QStringLiteral("(BILL_NO = ? OR BILL_NO IS NULL OR BILL_NO = 0)");

struct BillStanding {
    enum class Status { AsLoaded, Changed, Failed };
    Status status = Status::Failed;
    QString message;  // Changed: what changed, for the user; Failed: the database's reason
    bool asLoaded() const { return status == Status::AsLoaded; }
};
// Whether the loaded bill still stands as it was loaded: its number still has lines, with
// the same reference and bill date, and (unless cancelled bills are allowed) not every line
// marked cancelled. Run inside the save's own write transaction, so nothing can change it
// between the check and the writes.
BillStanding checkBillStands(const QSqlDatabase& db, const LoadedBillKey& loaded, bool allowCancelled = false);

}  // namespace kesta::billing
