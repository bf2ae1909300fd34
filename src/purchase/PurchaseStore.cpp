#include "purchase/PurchaseStore.h"

#include "common/Dates.h"
#include "data/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>

namespace kesta::purchase {

namespace {

// A NULL column counts as 0; a stored 2.4 becomes 2400000, rounded to the sixth decimal.
qint64 micro(const QVariant& v) { return v.isNull() ? 0 : fromDouble(v.toDouble()); }
// An empty text is stored as one blank, and loading does not strip it: a line saved without a unit
// comes back with " " as its unit.
QString orBlank(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; }

// The largest stored bill number plus one; empty when the lines cannot be read.
std::optional<qint64> numberAfterLast(const QSqlDatabase& database, QString* error)
{
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT MAX(BILL_NO) FROM PUR"), {}, error);
    if (!q.isActive())
        return std::nullopt;
    // MAX over an empty table still gives one row, holding NULL, so the first bill gets 0 + 1 = 1;
    // with 41 as the largest number the answer is 42.
    return (q.next() && !q.value(0).isNull() ? q.value(0).toLongLong() : 0) + 1;
}

// Two readings of one stored bill agree: each save writes its own time, so a bill saved
// again elsewhere differs even when its lines came out the same.
bool sameBill(const PurchaseBill& a, const PurchaseBill& b)
{
    // Compares what loadPurchase fills in. The GST percentage is left out because a loaded bill
    // carries none; the stored GST amount stands in its place.
    return a.date == b.date && a.time == b.time && a.party == b.party && a.lines == b.lines
           && a.discountPercent == b.discountPercent && a.storedGst == b.storedGst && a.storedNet == b.storedNet;
}

}  // namespace

// A query that fails gives an empty list, the same as a master with no rows.
QStringList rawMaterialNames(const QSqlDatabase& database)
{
    QStringList out;
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT SG_NAME FROM SCHEEMR ORDER BY SG_NAME"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList rawMaterialCodes(const QSqlDatabase& database)
{
    QStringList out;
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT SG_CODE FROM SCHEEMR WHERE SG_CODE IS NOT NULL"));
    while (q.next())
        if (const QString code = q.value(0).toString(); !code.isEmpty())
            out << code;
    return out;
}

std::optional<RawMaterial> findRawMaterial(const QSqlDatabase& database, const QString& text, FindBy by)
{
    // The text columns compare without letter case; a raw material is found only by its
    // exact name (or code), so the case is checked here, the same on every engine.
    const QString sql = QStringLiteral("SELECT SG_NAME, PRICE, GR_NAME, %1 FROM SCHEEMR WHERE %1 = ? ORDER BY rowid");
    const QString name = QStringLiteral("SG_NAME");
    const QString code = QStringLiteral("SG_CODE");
    const QStringList columns = by == FindBy::Name           ? QStringList{name}
                                : by == FindBy::NameThenCode ? QStringList{name, code}
                                                             : QStringList{code, name};
    // The second column is searched only when the first gave no exact match. Under CodeThenName, a
    // text that is one material's code and another's name therefore finds the one with the code.
    for (const QString& column : columns) {
        QSqlQuery q = db::exec(database, sql.arg(column), {text});
        while (q.next()) {
            // Column 3 of the result is the searched column itself, because one arg call fills
            // both places of %1. Where several rows match exactly, the one with the lowest rowid
            // is taken.
            if (q.value(3).toString() == text)
                return RawMaterial{q.value(0).toString(), micro(q.value(1)), q.value(2).toString()};
        }
    }
    return std::nullopt;
}

qint64 gstDefault(const QSqlDatabase& database)
{
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT VATP FROM RPT LIMIT 1"));
    return q.next() ? micro(q.value(0)) : 0;
}

// A failed read proposes 1. The number is only a proposal, as savePurchase draws its own when it
// stores a new bill.
qint64 nextPurchaseNo(const QSqlDatabase& database) { return numberAfterLast(database, nullptr).value_or(1); }

// Negative amounts are skipped, not subtracted: 100, -20 and 50 give 150. The sum is a plain
// qint64, which has room for thousands of lines when each amount is within kLargestFigure;
// billFault checks the lines before it calls this.
qint64 grossOf(const QList<PurchaseLine>& lines)
{
    qint64 gross = 0;
    for (const PurchaseLine& l : lines)
        if (l.amount > 0)
            gross += l.amount;
    return gross;
}

std::optional<PurchaseBill> loadPurchase(const QSqlDatabase& database, qint64 billNo, QString* error)
{
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT BILL_DT, TIME, WT_NAME, ITEM, QTY, RATE, AMOUNT, UNIT FROM PUR "
                                          "WHERE BILL_NO = ? ORDER BY SL, rowid"),
                           {billNo}, error);
    PurchaseBill bill;
    bill.billNo = billNo;
    while (q.next()) {
        // Date, time and party are repeated on the rows of a bill, and the first row in serial
        // order supplies them. A date that cannot be read becomes a null QDate.
        if (bill.lines.isEmpty()) {
            bill.date = readStoredDate(q.value(0).toString()).value_or(QDate());
            bill.time = q.value(1).toString();
            bill.party = q.value(2).toString();
        }
        bill.lines << PurchaseLine{q.value(3).toString(), micro(q.value(4)), micro(q.value(5)),
                                   micro(q.value(6)), q.value(7).toString()};
    }
    // A failed query ends here just like a number with no lines; savePurchase tells the two apart
    // by the error text.
    if (bill.lines.isEmpty())
        return std::nullopt;
    QSqlQuery h = db::exec(database,
                           QStringLiteral("SELECT DISCP, SV_AMT, NET_AMOUNT FROM DPUR WHERE BILL_NO = ? LIMIT 1"), {billNo});
    // Without a header row storedGst and storedNet stay empty, whereas a NULL in an existing
    // header gives 0.
    if (h.next()) {
        bill.discountPercent = micro(h.value(0));
        bill.storedGst = micro(h.value(1));
        bill.storedNet = micro(h.value(2));
    }
    return bill;
}

// Reports the first fault only, going line by line and through quantity, rate and amount in that
// order. The totals are looked at once the lines have passed.
std::optional<BillFault> billFault(const PurchaseBill& bill)
{
    int n = 0;
    for (const PurchaseLine& l : bill.lines) {
        ++n;
        // Columns as the grid numbers them: QTY. 2, RATE 3, AMOUNT 4.
        const std::pair<int, qint64> figures[] = {{2, l.qty}, {3, l.rate}, {4, l.amount}};
        for (const auto& [column, value] : figures) {
            // The size is tested before the sign, so a figure below -kLargestFigure is reported as
            // too large and not as below zero.
            if (!fitsColumn(value))
                return BillFault{BillFault::Kind::TooLarge, n, column};
            if (value < 0)
                return BillFault{BillFault::Kind::BelowZero, n, column};
        }
    }
    // Lines that fit one by one can still add up to too much: two amounts of 600 million rupees
    // each pass, but their gross of 1200 million does not.
    if (purchaseTotals(grossOf(bill.lines), bill.discountPercent, bill.gstPercent).tooLarge)
        return BillFault{BillFault::Kind::TooLarge, 0, 0};
    return std::nullopt;
}

QString billFaultText(const BillFault& fault)
{
    if (fault.line == 0)
        return QStringLiteral("THE BILL'S TOTALS ARE TOO LARGE: THE BILL CANNOT STORE THEM");
    const QString column = fault.column == 2   ? QStringLiteral("QTY.")
                           : fault.column == 3 ? QStringLiteral("RATE")
                                               : QStringLiteral("AMOUNT");
    if (fault.kind == BillFault::Kind::BelowZero)
        return QStringLiteral("LINE %1: %2 CANNOT BE LESS THAN 0").arg(fault.line).arg(column);
    return QStringLiteral("LINE %1: %2 IS TOO LARGE: THE BILL CANNOT STORE IT").arg(fault.line).arg(column);
}

PurchaseSave savePurchase(const QSqlDatabase& database, const PurchaseBill& bill, std::optional<qint64> ownBillNo,
                          bool numberFreed, const PurchaseBill* asLoaded)
{
    PurchaseSave out;
    if (const auto fault = billFault(bill)) {
        out.error = billFaultText(*fault);
        return out;
    }
    // Opened before a number is drawn or stored rows are compared, so that those checks and the
    // writes that rely on them share one transaction.
    Transaction t(database, Transaction::Mode::Write);
    if (!t.ok()) {
        out.error = t.error();
        return out;
    }
    // Runs one statement and keeps the first error. The fallback text makes sure that a failed
    // statement leaves a reason in out.error.
    auto run = [&](const QString& sql, const QVariantList& values) {
        QString error;
        QSqlQuery q = db::exec(database, sql, values, &error);
        if (!q.isActive() && out.error.isEmpty())
            out.error = error.isEmpty() ? QStringLiteral("statement failed") : error;
        return q.isActive();
    };
    // The master price of the raw material of exactly this name (the text columns compare
    // without letter case, so the rows are picked here by their exact name).
    auto updatePrice = [&](const QString& item, double rate) {
        QString error;
        QSqlQuery q = db::exec(database, QStringLiteral("SELECT rowid, SG_NAME FROM SCHEEMR WHERE SG_NAME = ?"), {item},
                               &error);
        if (!q.isActive()) {
            out.error = error.isEmpty() ? QStringLiteral("statement failed") : error;
            return false;
        }
        // The matching rows are collected before the updates start, so the table is not changed
        // while it is still being read. An item that is not in the master leaves the list empty,
        // which counts as success.
        QVariantList keys;
        while (q.next())
            if (q.value(1).toString() == item)
                keys << q.value(0);
        for (const QVariant& key : keys)
            if (!run(QStringLiteral("UPDATE SCHEEMR SET PRICE = ? WHERE rowid = ?"), {rate, key}))
                return false;
        return true;
    };
    qint64 no = 0;
    if (ownBillNo && numberFreed) {
        // Another desk may have stored a bill under the freed number since: that one stays.
        QSqlQuery taken = db::exec(database,
                                   QStringLiteral("SELECT (SELECT COUNT(*) FROM PUR WHERE BILL_NO = ?) + "
                                                  "(SELECT COUNT(*) FROM DPUR WHERE BILL_NO = ?)"),
                                   {*ownBillNo, *ownBillNo}, &out.error);
        // Both tables are counted, so a header left without lines also keeps the number taken.
        // Dropping ownBillNo sends the save down the new-number branch below.
        if (!taken.isActive() || !taken.next())
            return out;
        if (taken.value(0).toLongLong() > 0)
            ownBillNo.reset();
    }
    if (ownBillNo && !numberFreed && asLoaded) {
        QString error;
        const auto stored = loadPurchase(database, *ownBillNo, &error);
        // The error has to be looked at before the empty result, or a failed read would pass for a
        // deleted bill.
        if (!error.isEmpty()) {
            out.error = error;
            return out;
        }
        // For a moved bill both ok stays false and error stays empty, so the caller has to look at
        // moved to learn why nothing was stored.
        if (!stored) {
            out.moved = PurchaseSave::Moved::Deleted;
            return out;
        }
        if (!sameBill(*stored, *asLoaded)) {
            out.moved = PurchaseSave::Moved::Changed;
            return out;
        }
    }
    // The old rows go before the new ones are inserted, so lines taken out of the bill do not
    // linger. For a freed number that is still unused these deletes match nothing.
    if (ownBillNo) {
        no = *ownBillNo;
        if (!run(QStringLiteral("DELETE FROM PUR WHERE BILL_NO = ?"), {no})
            || !run(QStringLiteral("DELETE FROM DPUR WHERE BILL_NO = ?"), {no}))
            return out;
    } else {
        const auto next = numberAfterLast(database, &out.error);
        if (!next)
            return out;
        no = *next;
    }
    const QString day = isoDate(bill.date);
    // A time already in the bill is written as it stands; only an empty one is replaced by the
    // current time. sameBill relies on this column to notice a later save.
    const QString time = bill.time.isEmpty() ? QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) : bill.time;
    const QString party = orBlank(bill.party);
    int sl = 0;
    for (const PurchaseLine& l : bill.lines) {
        ++sl;
        if (!run(QStringLiteral("INSERT INTO PUR (BILL_NO, BILL_DT, TIME, TBL_NO, WT_NAME, SL, ICODE, ITEM, QTY, "
                                "RATE, AMOUNT, TAX, UNIT) VALUES (?, ?, ?, 1, ?, ?, 0, ?, ?, ?, ?, 0, ?)"),
                 {no, day, time, party, sl, orBlank(l.item), toDouble(std::max<qint64>(l.qty, 0)),
                  toDouble(std::max<qint64>(l.rate, 0)), toDouble(l.amount), orBlank(l.unit)}))
            return out;
        // Prices follow the order of the lines: when one material is bought at 2.40 and further
        // down at 2.60, the master ends at 2.60.
        if (l.rate > 0 && !updatePrice(l.item, toDouble(l.rate)))
            return out;
    }
    // Worked out from the same figures billFault has passed. A gross of 1000 with 5% discount and
    // 18% GST gives discount 50, GST 180 on the full gross, and net 950 + 180 = 1130.
    const PurchaseTotals totals = purchaseTotals(grossOf(bill.lines), bill.discountPercent, bill.gstPercent);
    if (!run(QStringLiteral("INSERT INTO DPUR (BILL_NO, BILL_DT, TBL_NO, TIME, WT_NAME, GROSS, DISCP, DISCOUNT, "
                            "SV_AMT, NET_AMOUNT) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"),
             {no, day, time, party, toDouble(totals.gross), toDouble(totals.discountPercent),
              toDouble(totals.discount), toDouble(totals.gst), toDouble(totals.net)}))
        return out;
    if (!t.commit(&out.error))
        return out;
    out.ok = true;
    out.billNo = no;
    return out;
}

// The result counts lines, not headers, so 0 is a success: no line had that number, though a
// header may have been removed.
int deletePurchase(const QSqlDatabase& database, qint64 billNo, QString* error)
{
    Transaction t(database, Transaction::Mode::Write);
    if (!t.ok()) {
        if (error)
            *error = t.error();
        return -1;
    }
    QSqlQuery lines = db::exec(database, QStringLiteral("DELETE FROM PUR WHERE BILL_NO = ?"), {billNo}, error);
    if (!lines.isActive())
        return -1;
    const int removed = lines.numRowsAffected();
    QSqlQuery header = db::exec(database, QStringLiteral("DELETE FROM DPUR WHERE BILL_NO = ?"), {billNo}, error);
    if (!header.isActive() || !t.commit(error))
        return -1;
    return removed;
}

}  // namespace kesta::purchase
