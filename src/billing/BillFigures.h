#pragma once
// A bill's money, worked out in one place from what is stored of it. Every screen, print,
// register and list that shows a stored bill's gross, discount, charge, net, what was paid,
// the due or the refund takes the figures from here, so one bill tells the patient, the desk
// and the month's cash-up the same figures. Amounts are integer paise: sums are exact.
//
//   gross     the plain sum of the bill's line amounts, as stored (no running rounding)
//   discount  the discount amount stored with the bill (the first line's DISCOUNT; for a bill
//             stored without one, the discount as typed, an amount or a per cent of the gross)
//   charge    the collection charge (D_COL_CH)
//   net       gross - discount + charge
//   paid      the payment at billing plus every receipt collected since, whatever its date
//   owed      what the bill asks for: the net, or nothing for a net below 0 (no bill can
//             store one now; an older file may hold one)
//   due       what is still owed (owed - paid, when above 0)
//   refund    what was paid beyond what is owed and is given back (paid - owed, when above
//             0): never more than was paid
//   taken     the money the laboratory kept: what was paid less the refund. The refund is
//             given back out of the payment at billing, and only what it does not cover out
//             of the receipts, so no cash kept is below 0. A cancelled bill's money taken is
//             money taken all the same; its gross, net and due count in no total.
#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QByteArrayView>
#include <QVariant>

#include <optional>

namespace kesta::billing {

// Amounts in paise.
using Paise = qint64;
// Rupees to the nearest paisa (a half paisa away from zero).
Paise toPaise(double rupees);
inline double toRupees(Paise p) { return static_cast<double>(p) / 100.0; }

// An amount in the one form prints and lists show it: two decimals, a leading zero, a minus
// sign for a negative amount ("1400.00", "0.50", "-66.00").
QString moneyText(Paise p);

// What is stored of one bill that its money is made from. Readers that walk a bill's SALES
// lines themselves feed them here, line by line in SL order, then add the receipts.
struct StoredMoney {
    qint64 billNo = 0;
    int lines = 0;
    Paise lineSum = 0;
    bool cancelled = false;  // a line carries the cancelled mark
    // The money columns of the first line (lowest SL), which every line repeats.
    QVariant discount;       // SALES.DISCOUNT: the discount amount (NULL on some older files)
    double discountTyped = 0;  // SALES.DISCP: the discount as typed
    double charge = 0;       // SALES.D_COL_CH
    double payment = 0;      // SALES.PAYMENT: paid at billing
    Paise received = 0;      // the sum of the bill's RECEIVE rows

    // One SALES line, in SL order: its AMOUNT, RPT_REM and, for the first line, the money
    // columns.
    void addLine(double amount, const QString& remark, const QVariant& discount, double discountTyped,
                 double charge, double payment);
    // The same, with RPT_REM as the file keeps it (UTF-8).
    void addLine(double amount, QByteArrayView utf8Remark, const QVariant& discount, double discountTyped,
                 double charge, double payment);

private:
    void addLine(double amount, bool marked, const QVariant& discount, double discountTyped, double charge,
                 double payment);
};

struct BillFigures {
    qint64 billNo = 0;
    bool found = false;      // the bill has lines
    bool cancelled = false;
    Paise gross = 0;
    Paise discount = 0;
    Paise charge = 0;
    Paise net = 0;
    Paise paidAtBilling = 0;
    Paise receivedLater = 0;
    Paise paid() const { return paidAtBilling + receivedLater; }
    // A net below 0 asks for nothing: it gives back no more than was paid.
    Paise owed() const { return net > 0 ? net : 0; }
    // owed - paid: above 0 still owed, below 0 to be given back.
    Paise balance() const { return owed() - paid(); }
    Paise due() const { return balance() > 0 ? balance() : 0; }
    Paise refund() const { return balance() < 0 ? -balance() : 0; }
    // Kept of the payment at billing: a refund is given back out of it, as far as it goes.
    Paise keptAtBilling() const { return paidAtBilling > refund() ? paidAtBilling - refund() : 0; }
    Paise taken() const { return paid() - refund(); }
    // The line amounts less the discount: what the doctor or company brought, the charge
    // being the laboratory's own.
    Paise lineNet() const { return gross - discount; }
};

// The figures of what is stored. discountIsPercent (setting D_DIS_PER) is read only for a
// bill stored without its discount amount.
BillFigures figuresOf(const StoredMoney& stored, bool discountIsPercent);

// The figures of one stored bill; a number with no lines gives figures with found false.
// nullopt (the reason in *error) when the tables cannot be read.
std::optional<BillFigures> billFigures(const QSqlDatabase& db, qint64 billNo, bool discountIsPercent,
                                       QString* error = nullptr);

// The figures of every bill whose SALES lines `where` picks (a condition on SALES columns,
// its values bound in order), by bill number: one pass over the lines and one over the
// receipts of their numbers.
std::optional<QHash<qint64, BillFigures>> billFiguresWhere(const QSqlDatabase& db, const QString& where,
                                                           const QVariantList& values, bool discountIsPercent,
                                                           QString* error = nullptr);

// The receipts stored for the bill numbers from..to, summed by bill number.
std::optional<QHash<qint64, Paise>> receivedBetween(const QSqlDatabase& db, qint64 from, qint64 to,
                                                    QString* error = nullptr);

// A receipt as stored (RECEIVE): what a receipt whose bill was deleted or purged still tells
// of the bill, from itself.
struct ReceiptFigures {
    qint64 billNo = 0;
    Paise gross = 0;     // BL_GROSS
    Paise discount = 0;  // BL_DISC
    Paise net = 0;       // BL_NET
    Paise received = 0;  // DUES_RECE: this collection
    Paise balance = 0;   // DUES_BAL: owed after it (below 0: to be given back)
    Paise paidSoFar() const { return net - balance; }
    Paise paidBefore() const { return paidSoFar() - received; }
    Paise due() const { return balance > 0 ? balance : 0; }
    Paise refund() const { return balance < 0 ? -balance : 0; }
};
ReceiptFigures receiptFigures(qint64 billNo, double gross, double discount, double net, double received,
                              double balance);

}  // namespace kesta::billing
