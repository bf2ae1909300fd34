#pragma once
// Taking up a stored bill to change it, and storing it again. The modification screen and
// the bill edit form load and save through here, so a stored bill is changed by one rule:
//  - the bill is found by its reference number as one bill (never several merged);
//  - the save replaces the rows of the bill that was loaded, kept by its number, in one
//    write transaction, and refuses when the stored bill changed after it was loaded;
//  - what the screens do not show survives: the printed mark, user and time of every line
//    that was not changed, the summary row's time, an empty medical date;
//  - a cancelled bill stays cancelled;
//  - the due counts every receipt collected after billing, read inside the save;
//  - a new bill number, reference or bill date takes every row keyed by the bill along
//    (receipts, results, reports, notes), in the same transaction;
//  - money counts in the cash of the day it was taken, whatever date the bill carries: a
//    rise of the payment on another day than the bill's is kept as a receipt of that day,
//    and a bill given another date keeps its payment at billing in the cash of the date it
//    carried, as a receipt of that date.
#include "billing/BillFigures.h"
#include "billing/BillRead.h"
#include "billing/BillSave.h"
#include "billing/StoredBill.h"
#include "common/Edition.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace kesta::billing {

// The grid's line rows: a bill with more lines cannot be shown whole, so it is not taken up.
inline constexpr int kMaxModifiedLines = 104;

// A stored bill as it was read for changing.
struct LoadedBill {
    qint64 billNo = 0;
    QString ref;
    QDate billDate;
    bool cancelled = false;
    BillDraft draft;          // the bill as the screens show it
    StoredBillRows rows;      // every stored column of its rows
    QByteArray version;       // fingerprint of the stored rows at the load
    double received = 0;      // receipts collected after billing
    bool loaded() const { return billNo > 0; }
};

struct LoadResult {
    enum class Status { Loaded, EmptyRef, Unknown, Shared, TooManyLines, Failed };
    Status status = Status::Failed;
    LoadedBill bill;
    QList<qint64> billNos;    // Shared: the bills carrying the reference
    QString error;            // Failed: the database's reason
    bool ok() const { return status == Status::Loaded; }
};

// The bill whose lines carry the reference (by value; with refDaily only on that date). A
// live bill is preferred to a cancelled one with the same reference; a cancelled bill alone
// loads, marked cancelled, so it can be reprinted. When live bills of several days share the
// reference, the one of options.billDate is taken if it is the only one that day.
LoadResult loadStoredBill(const QSqlDatabase& db, const QString& ref, const FindOptions& options);

// The bill stored under a number, as loadStoredBill gives it.
LoadResult loadStoredBillNo(const QSqlDatabase& db, qint64 billNo);

// What the desk is told when a load gives no bill.
QString loadRefusalText(const LoadResult& result, const QString& ref);

// A fingerprint of every stored column of the bill's SALES and DSALE rows; nullopt when
// they cannot be read. Any save of the bill by another desk that changed it changes it.
std::optional<QByteArray> storedBillVersion(const QSqlDatabase& db, qint64 billNo, QString* error = nullptr);

// The user types that may change a stored bill.
bool mayModifyBills(const QString& userType);

struct ModifyOptions {
    bool discountIsPercent = false;  // setting D_DIS_PER
    Edition edition = Edition::Barcode;
    // The bill's money stands as it was loaded (its lines and totals boxes unchanged): it is
    // stored with these figures (its discount amount and net as they were), the due counting
    // the receipts stored at the save, rather than reckoned again from the boxes.
    std::optional<BillFigures> storedFigures;
};

struct ModifyResult {
    enum class Status {
        Saved,
        NotLoaded,         // no bill was loaded
        NotAllowed,        // the user's type may not change bills
        NoBillNo, NoRef, NoLines, BadDate, TooLarge, NotAnAmount,
        NotWhole,          // the discount holds a fraction (discountIsPercent says which kind)
        DiscountOverBill,  // the discount takes the net below 0 (discountIsPercent says which kind)
        BillNoTaken,       // the new bill number is another bill's (rows of any bill-keyed table carry it)
        RefTaken,          // the new reference number is another bill's of that date
        RefNotNumber,      // the new reference is no whole number above 0: nothing could find the bill
        ChangedElsewhere,  // the stored bill was changed after the load
        Gone,              // the stored bill no longer exists
        Failed
    };
    Status status = Status::Failed;
    qint64 billNo = 0;
    QString ref;
    double due = 0;        // after every receipt, to the paisa
    double refund = 0;
    int movedRows = 0;     // rows of the bill's other tables given its new number, reference or date
    int receipts = 0;      // receipts written for money that counts in another day's cash than the bill's date
    QString uhid;          // the bar-code (UHID) text stored
    QString field;         // BadDate, TooLarge, NotAnAmount, NotWhole, DiscountOverBill: as SaveResult names it
    bool discountIsPercent = false;  // NotWhole, DiscountOverBill: the discount box holds a per cent
    QString error;
    bool ok() const { return status == Status::Saved; }
};

// Stores the draft over the loaded bill in one write transaction (see the head of this file).
// The draft's userName/userType/time are the modifying user's; they mark the lines added or
// changed, and the rights are checked against userType.
ModifyResult saveStoredBill(const QSqlDatabase& db, BillDraft draft, const LoadedBill& loaded,
                            const ModifyOptions& options);

// What the desk is told when a save is refused or fails; empty for Saved.
QString modifyResultText(const ModifyResult& result);

}  // namespace kesta::billing
