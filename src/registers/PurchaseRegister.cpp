/*
 * Reads the purchase bills of a date range, and the sale and purchase sums of a range, from the
 * PUR and SALES tables. Rows are gathered into bills while stepping through them, and amounts are
 * turned into paise line by line before being added. A read that fails at any point gives nullopt,
 * so a partial sum is never returned.
 */
#include "registers/PurchaseRegister.h"

#include "billing/BillCancel.h"
#include "billing/BillFigures.h"
#include "common/Dates.h"
#include "data/Database.h"
#include "data/RowCursor.h"
#include "platform/forms/BusyCursor.h"
#include "registers/QueryValues.h"

#include <QHash>

namespace kesta::registers {

std::optional<PurchaseRegister> readPurchaseRegister(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                                     QString* error)
{
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT BILL_NO, BILL_DT, WT_NAME, ITEM, AMOUNT FROM PUR "
                                          "WHERE BILL_DT BETWEEN ? AND ? ORDER BY BILL_NO, SL"),
                           {isoDate(from), isoDate(to)}, error);
    if (!q.isActive())
        return std::nullopt;
    q.setForwardOnly(true);
    PurchaseRegister reg;
    while (q.next()) {
        const qint64 billNo = q.value(0).toLongLong();
        // Compares with the last bill only, which works because the query orders by BILL_NO: rows
        // numbered 7, 7, 8 make two bills. In another order one bill could be split into several.
        if (reg.bills.isEmpty() || reg.bills.last().billNo != billNo) {
            PurchaseBill b;
            b.billNo = billNo;
            // A date that cannot be read leaves the bill with a null date and does not stop the
            // read.
            b.billDate = readStoredDate(text(q.value(1))).value_or(QDate());
            b.name = text(q.value(2)).trimmed();
            reg.bills.append(b);
        }
        PurchaseBill& b = reg.bills.last();
        const PurchaseLine line{text(q.value(3)), toPaise(number(q.value(4)))};
        b.lines.append(line);
        b.total += line.amount;
        reg.total += line.amount;
    }
    if (readFailed(q, error))
        return std::nullopt;
    return reg;
}

std::optional<ProfitAndLoss> readProfitAndLoss(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                               QString* error)
{
    const QVariantList range{isoDate(from), isoDate(to)};
    ProfitAndLoss pl;
    {
        // The gross of each bill of the range as the bill's figures give it (its lines' amounts,
        // each to the paisa); a cancelled bill's counts for nothing. Only the amounts and the
        // marks are read, in the order they come: neither the lines' order nor the bills'
        // receipts change a gross.
        db::RowCursor q(db, QStringLiteral("SELECT BILL_NO, AMOUNT, RPT_REM FROM SALES WHERE BILL_DT BETWEEN ? AND ?"),
                        range);
        if (!q.active()) {
            q.failed(error);
            return std::nullopt;
        }
        struct Gross {
            Paise lines = 0;
            bool cancelled = false;
        };
        // Keyed by bill number, since the rows come in no set order and a bill's lines may lie
        // apart.
        QHash<qint64, Gross> bills;
        int stepped = 0;
        while (q.next()) {
            if (++stepped % 4096 == 0)
                BusyCursor::keepPainted();
            Gross& g = bills[q.integer(0)];
            g.lines += toPaise(q.number(1));
            // One marked line cancels the whole bill, and later lines without a mark do not undo
            // it.
            if (!g.cancelled && billing::isCancelledRemark(q.text(2)))
                g.cancelled = true;
        }
        if (q.failed(error))
            return std::nullopt;
        // Added up only after the last row, because the mark may come after some of the bill's
        // amounts: lines of 100 and 50 with the mark on the second add nothing.
        for (const Gross& g : std::as_const(bills))
            if (!g.cancelled)
                pl.sale += g.lines;
    }
    {
        QSqlQuery q = db::exec(db, QStringLiteral("SELECT AMOUNT FROM PUR WHERE BILL_DT BETWEEN ? AND ?"), range, error);
        if (!q.isActive())
            return std::nullopt;
        q.setForwardOnly(true);
        while (q.next())
            pl.purchase += toPaise(number(q.value(0)));
        if (readFailed(q, error))
            return std::nullopt;
    }
    return pl;
}

}  // namespace kesta::registers
