#pragma once
// Reading a stored bill back: the inverse of the rows saveBill writes. Every screen and
// printout that works on a bill by its number reads it here, so there is one reading of
// the SALES and DSALE rows, not one per form.
#include "billing/BillFigures.h"
#include "billing/BillSave.h"
#include "billing/BillTotals.h"
#include "platform/report/ReportRows.h"

#include <QSqlDatabase>
#include <QVariantMap>
#include <optional>

namespace kesta::billing {

// The rows stored under one bill number: its SALES lines in line (SL) order with every
// column (the printouts bind layouts to them), and its DSALE summary row when there is one.
struct StoredBillRows {
    qint64 billNo = 0;
    ReportRows lines;
    std::optional<QVariantMap> summary;
};

// A failure to read gives nullopt with the reason in *error; a number with no lines gives
// rows whose lines are empty.
std::optional<StoredBillRows> readBillRows(const QSqlDatabase& db, qint64 billNo, QString* error = nullptr);

// The bill as the screens show it. The header comes from the first line; texts stand as
// stored (a box saved empty reads back as the one blank the save wrote); dates read as
// dd/mm/yyyy. Net, due and refund are the summary row's; without one, they are reckoned
// from the lines as the bill's totals do. The grid rows are the stored lines only, in
// line order, each with its fifteen cells; no end marker follows them.
BillDraft billFromRows(const StoredBillRows& rows);

// readBillRows and billFromRows in one: the bill stored under the number.
std::optional<BillDraft> readBill(const QSqlDatabase& db, qint64 billNo, QString* error = nullptr);

// A stored bill's figures as the totals of a bill screen show them, in the forms the totals
// give a bill typed there: the discount amount and the net as stored, the collection charge,
// and the due or refund after everything paid on the bill, receipts included. showsZeros as
// the screen's totals option.
TotalsShown shownFigures(const BillFigures& figures, bool showsZeros);

// The line a question about cancelling a bill carries: the money taken on it (kept of the
// payment at billing and every receipt since), which the desk hands back.
QString moneyTakenLine(const BillFigures& figures);

// What a question about cancelling or deleting a bill says of its money, read from the bill
// as it stands now, not as the screen loaded it. Without a line, `refusal` is what the desk
// is told instead of the question: that the bill could not be read, with the reason, or, for
// a bill taken out from under the screen (gone), that it is no longer stored, in the words
// of the cancel or of the delete.
struct MoneyQuestion {
    enum class For { Cancel, Delete };
    QString line;     // moneyTakenLine of the bill
    QString refusal;  // set when there is no question to ask
    bool gone = false;
    bool ok() const { return refusal.isEmpty(); }
};
MoneyQuestion moneyQuestion(const QSqlDatabase& db, qint64 billNo, bool discountIsPercent, MoneyQuestion::For purpose);

}  // namespace kesta::billing
