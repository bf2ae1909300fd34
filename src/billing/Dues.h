#pragma once
// How the dues screens write an amount paid or owed, and the receipts stored for a bill.
// A bill's figures themselves come from billing/BillFigures.h.
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kesta::billing {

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

}  // namespace kesta::billing
