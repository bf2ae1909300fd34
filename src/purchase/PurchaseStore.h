#pragma once
// The purchase bills of the lab as stored: one PUR row per line and one DPUR header per
// bill, the raw-material master they draw from, and the next purchase number. Plain
// functions over a connection, so that the form stays a form and the rules can be tested.
#include "purchase/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace kesta::purchase {

struct RawMaterial {
    QString name;
    qint64 price = 0;  // millionths; 0 when the master holds none
    QString unit;
};

// Every raw material's name, in name order.
QStringList rawMaterialNames(const QSqlDatabase& db);
// Every raw material's code that is not empty.
QStringList rawMaterialCodes(const QSqlDatabase& db);
// How a text finds its raw material: by its exact name, or by its exact name or code in
// either order (the first that finds one).
enum class FindBy { Name, NameThenCode, CodeThenName };
std::optional<RawMaterial> findRawMaterial(const QSqlDatabase& db, const QString& text, FindBy by);
// The GST percentage the settings propose (0 without a settings row).
qint64 gstDefault(const QSqlDatabase& db);
// The number a new bill would get now: the largest stored number plus one.
qint64 nextPurchaseNo(const QSqlDatabase& db);

struct PurchaseLine {
    QString item;
    qint64 qty = 0;
    qint64 rate = 0;
    qint64 amount = 0;
    QString unit;
    bool operator==(const PurchaseLine&) const = default;
};

struct PurchaseBill {
    qint64 billNo = 0;
    QDate date;
    QString time;
    QString party;
    QList<PurchaseLine> lines;
    qint64 discountPercent = 0;
    qint64 gstPercent = 0;
    // A stored bill's header figures (empty for a bill not loaded, or with no header): the
    // GST amount and the net it was saved with.
    std::optional<qint64> storedGst, storedNet;
};

// The gross of the lines: every positive amount counts, wherever its line stands.
qint64 grossOf(const QList<PurchaseLine>& lines);

// A stored bill with its lines in serial order, the discount it was saved with and its
// header's GST amount and net. The headers keep the GST amount, not its rate, so a loaded
// bill carries no GST rate (see gstRateGiving). Empty when no line of that number is stored.
std::optional<PurchaseBill> loadPurchase(const QSqlDatabase& db, qint64 billNo, QString* error = nullptr);

// Why a bill cannot be stored as it stands: a line with a quantity, rate or amount below 0
// (the header's gross would not be the sum of its lines), or a figure its column cannot hold.
struct BillFault {
    enum class Kind { BelowZero, TooLarge };
    Kind kind = Kind::TooLarge;
    int line = 0;    // 1 upwards: the line at fault (its place in bill.lines); 0: the bill's totals
    int column = 0;  // the line's column (ColQty, ColRate, ColAmount); 0 for the totals
};
std::optional<BillFault> billFault(const PurchaseBill& bill);
// The message for it.
QString billFaultText(const BillFault& fault);

struct PurchaseSave {
    bool ok = false;
    qint64 billNo = 0;  // the number the bill is stored under
    QString error;
    // A reloaded bill that no longer stands as it was loaded; nothing was written.
    enum class Moved { No, Changed, Deleted };
    Moved moved = Moved::No;
};
// Stores the bill in one write transaction. A new bill (no ownBillNo) takes the next
// number, drawn inside the transaction; a reloaded bill replaces the rows of its own
// number. A bill deleted since it was loaded (numberFreed) takes its old number again
// while no other bill holds it, and the next number once one does. Every line is written,
// serials 1 upwards. A raw material bought at a positive rate takes that rate as its price;
// an empty or zero rate leaves its price alone. A bill with a fault (billFault) is refused
// and nothing is written.
// With asLoaded (the bill as it was loaded), a reloaded bill replaces its stored rows only
// while they still stand as loaded, checked inside the write: a bill another desk changed or
// deleted since is neither overwritten nor stored again (moved says which).
PurchaseSave savePurchase(const QSqlDatabase& db, const PurchaseBill& bill, std::optional<qint64> ownBillNo,
                          bool numberFreed = false, const PurchaseBill* asLoaded = nullptr);

// Deletes the lines and header of a bill in one transaction: the number of lines removed,
// or -1 with the reason when it failed.
int deletePurchase(const QSqlDatabase& db, qint64 billNo, QString* error = nullptr);

}  // namespace kesta::purchase
