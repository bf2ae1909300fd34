#pragma once
// Collecting a due after billing: one RECEIVE row per collection and the bill's remaining
// due written to its SALES lines, both in one write transaction. The due is reckoned inside
// that transaction from the bill as stored and every receipt present at that moment, so two
// desks collecting on one bill each count the other's receipt, and no figure a screen
// computed earlier is ever stored. A bill whose lines or figures another desk changed after
// the screen loaded it is not collected on until it is loaded again.
#include "billing/Dues.h"
#include "data/Database.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kesta::billing {

// The bill a collection is for, as the screen loaded it. The save checks that the stored
// bill under that number still carries this reference and date, so figures loaded for one
// bill can never be written onto another.
struct DuesBillKey {
    qint64 billNo = 0;
    QString ref;
    QDate billDate;
};

// The stored figures a collection rests on, one text per line of the bill: its test, quantity,
// rate and amount, and the bill's gross, discount, collection charge and payment at billing.
// Two readings differ when another desk changed any of them; the due a collection rewrites
// and the receipts collected are not among them (each collection counts every receipt there
// is when it is saved). nullopt when the bill cannot be read (the reason in *error).
std::optional<QStringList> duesBasis(const QSqlDatabase& db, qint64 billNo, QString* error = nullptr);

struct CollectionRequest {
    DuesBillKey bill;
    QString paymentTyped;       // the amount received now, as typed
    QDate collectedOn;          // REC_DT
    bool discountIsPercent = false;  // setting D_DIS_PER, for bills stored without a discount amount
    // The figures the screen showed (duesBasis at its load): a bill stored with other figures
    // now is not collected on until it is loaded again.
    std::optional<QStringList> loadedBasis;
};

// One receipt as stored.
struct DuesReceipt {
    qint64 billNo = 0;
    QString ref;          // the bill's DREF as stored
    QDate billDate;
    QString name;
    double gross = 0;     // BL_GROSS: the bill's gross, to the paisa
    qint64 discount = 0;  // BL_DISC: the discount as typed at billing, whole
    double discountAmount = 0;  // the amount the discount came to
    double net = 0;       // BL_NET: the bill's net, to the paisa
    double paidBefore = 0;  // paid at billing and collected earlier
    double received = 0;  // DUES_RECE: this collection, with its paise
    double balance = 0;   // DUES_BAL: the due after it, to the paisa; negative when more was paid than owed
    QDate collectedOn;    // REC_DT
    double refund() const { return balance < 0 ? -balance : 0; }
};

struct CollectionResult {
    enum class Status {
        Saved,
        BadPayment,   // the amount received is blank or below 0
        NotAnAmount,  // the amount received is no amount of money (letters, more than two decimals)
        TooLarge,     // the amount received is beyond what a receipt keeps
        BadDate,      // no collection date
        NoBill,       // no bill under the number with the loaded reference and date
        Changed,      // the bill's figures are no longer those loaded (changed on another desk)
        Cancelled,    // the bill is cancelled: nothing is owed on it
        Failed,       // the database's reason in error
    };
    Status status = Status::Failed;
    DuesReceipt receipt;  // Saved
    QString error;
    // Failed with the commit's answer lost and the server not reachable to tell whether it
    // counted: the save to ask about (its token), with the receipt as written.
    db::UnconfirmedCommit unconfirmed;
    // Saved: found stored by an earlier try whose answer was lost, not written again.
    bool foundStored = false;
    bool ok() const { return status == Status::Saved; }
};

// The amount received as stored: a typed amount of money of at least 0, with its paise as
// typed ("12.5" is 12.5, "1,500" is 1500); empty for anything else, also for an amount with
// more than two decimals, which is never rounded to what it might mean.
std::optional<double> receivedAmount(const QString& typed);

// Records one collection: the receipt row and the bill's new due, or nothing. lastTry: the
// last try at this bill's collection when its commit answer was lost; the server is asked
// first whether it stored that receipt, and the collection is recorded only if it did not.
CollectionResult recordCollection(const QSqlDatabase& db, const CollectionRequest& request,
                                  const std::optional<CollectionResult>& lastTry = std::nullopt);

// Told when a collection whose answer was lost turns out to have stored its receipt.
QString foundStoredText(const DuesReceipt& receipt);

// The words the screen shows for a collection that was not recorded.
QString collectionRefusalText(const CollectionResult& result);

// The number the dues screen offers before a bill is loaded: one above the highest receipt
// number the bill rows carry, 1 when they carry none (or have no such column).
qint64 nextCollectionNumber(const QSqlDatabase& db);

}  // namespace kesta::billing
