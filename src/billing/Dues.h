#pragma once
// What a bill comes to and what is still owed on it. Every screen and register that shows a
// bill's due reckons it here, from the bill's stored figures and every receipt collected
// after billing, so the bill screens, the report desk, the registers and the dues list
// never disagree about one bill.
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kesta::billing {

struct DuesInput {
    double gross = 0;            // the bill's gross total
    double discountTyped = 0;    // the discount as typed: an amount, or a per cent of the gross
    bool discountIsPercent = false;  // setting D_DIS_PER
    // The discount amount the bill was stored with; when given it stands instead of the typed
    // one, so a later change of the per-cent setting never changes a stored bill's net.
    std::optional<double> discountAmount;
    double collection = 0;       // collection charge, added after the discount
    double paidAtBilling = 0;    // the payment taken with the bill
    double received = 0;         // the sum of the receipts collected after billing
};

struct DuesFigures {
    double discountAmount = 0;
    qint64 net = 0;        // gross less discount, rounded, plus the collection charge, rounded
    double paid = 0;       // paid at billing and collected since
    // Net less paid, in rupees and paise as the payments were (a payment or a receipt keeps its
    // paise, so does the due); negative when more was paid than owed.
    double due = 0;
    double refund() const { return due < 0 ? -due : 0; }
    double owed() const { return due > 0 ? due : 0; }
};

// The net is brought to a whole number, a half to the even neighbour, as the bill does; the
// due is net less paid to the paisa.
DuesFigures reckonDues(const DuesInput& in);

// An amount to the nearest paisa (sums of amounts in paise carry no more than that).
double toNearestPaisa(double rupees);

// An amount of rupees as the dues screens show a figure paid: whole as a whole number
// ("150"), with paise as they are ("150.5", "150.25").
QString paidText(double rupees);
// A due or refund as the screens show it: whole as a whole number ("190"), with paise to two
// decimals ("189.50"), as the bill screen shows a due with paise.
QString dueText(double rupees);

// The sum of the receipts stored for the bill (0 when there are none); nullopt when the
// table cannot be read.
std::optional<double> receivedFor(const QSqlDatabase& db, qint64 billNo, QString* error = nullptr);

// The figures of a stored bill: its first SALES line's gross, discount, collection charge
// and payment, and its receipts. nullopt (the reason in *error) when the bill has no lines
// or cannot be read.
std::optional<DuesFigures> storedDues(const QSqlDatabase& db, qint64 billNo, bool discountIsPercent,
                                      QString* error = nullptr);

}  // namespace kesta::billing
