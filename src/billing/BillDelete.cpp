#include "billing/BillDelete.h"

#include "billing/BillCancel.h"
#include "common/Dates.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Users.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <optional>

namespace kesta::billing {

namespace {

BillSet oneBill(qint64 billNo)
{
    return {QStringLiteral("SELECT BILL_NO FROM SALES WHERE BILL_NO = ? UNION SELECT BILL_NO FROM DSALE "
                           "WHERE BILL_NO = ?"),
            {billNo, billNo}};
}

// What deleting a bill, or purging the bills of some days, removes of them: their lines,
// summaries and saved results. Their receipts stay, so money collected still shows in its
// month's registers, and so do their notes and narrative reports; numbering never hands out
// a number that such rows still carry.
bool purgedTable(const TableDef& t)
{
    static const QStringList names{QStringLiteral("SALES"), QStringLiteral("DSALE"), QStringLiteral("PER_DT")};
    return names.contains(t.name);
}

// The older edition's delete button on the modification screen removes the bill itself, its
// lines and summary, and leaves every other row of it (saved results included).
bool linesAndSummary(const TableDef& t) { return t.name == QLatin1String("SALES") || t.name == QLatin1String("DSALE"); }

using TableFilter = bool (*)(const TableDef&);

// A purge's days as the statements bound them: from the first day up to (not including) the
// day after the last.
struct Days {
    QString from, until;
};

std::optional<int> countOf(const QSqlDatabase& db, const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery q = db::exec(db, sql, values, error);
    if (!q.isActive() || !q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

// Counts the bills and their rows in the tables the filter takes; with remove, deletes them
// as well (the caller holds the transaction). With days (a purge), a table's rows dated in
// them by its own copy of the bill's date go too: the saved results of a bill whose lines
// and summary went before (the older edition's delete keeps them) are records of those days.
// False with the reason on the first statement that fails.
bool walk(const QSqlDatabase& db, const BillSet& set, Edition edition, TableFilter filter, bool remove,
          DeleteResult& out, const std::optional<Days>& days = std::nullopt)
{
    const auto bills = countOf(db, QStringLiteral("SELECT COUNT(*) FROM (%1) AS chosen").arg(set.select), set.values,
                               &out.error);
    if (!bills)
        return false;
    out.bills = *bills;
    out.rows = 0;
    out.byTable.clear();
    QList<TableDef> tables;
    for (const TableDef& t : schema::billKeyedTables(edition))
        if (filter(t)) {
            tables << t;
            out.byTable.append({t.name, 0});
        }
    // The bill's own lines and summary name the set, so the tables that hang on them go
    // first and SALES last (the schema lists SALES and DSALE first).
    for (int i = int(tables.size()) - 1; i >= 0; --i) {
        const TableDef& t = tables.at(i);
        QString where = QStringLiteral(" FROM %1 WHERE %2 IN (%3)").arg(t.name, t.billKey, set.select);
        QVariantList values = set.values;
        if (days && !t.billDateColumn.isEmpty()) {
            where += QStringLiteral(" OR (%1 >= ? AND %1 < ?)").arg(t.billDateColumn);
            values << days->from << days->until;
        }
        int n = 0;
        if (remove) {
            QSqlQuery q = db::exec(db, QStringLiteral("DELETE") + where, values, &out.error);
            if (!q.isActive())
                return false;
            n = std::max(0, q.numRowsAffected());
        } else {
            const auto c = countOf(db, QStringLiteral("SELECT COUNT(*)") + where, values, &out.error);
            if (!c)
                return false;
            n = *c;
        }
        out.byTable[i].rows = n;
        out.rows += n;
    }
    out.status = out.rows > 0 ? DeleteResult::Status::Deleted : DeleteResult::Status::NothingToDelete;
    return true;
}

DeleteResult removeBills(const QSqlDatabase& db, const BillSet& set, TableFilter filter, const QString& userType,
                         Edition edition, const std::optional<Days>& days = std::nullopt)
{
    DeleteResult out;
    if (!mayCancelBills(userType)) {
        out.status = DeleteResult::Status::NotAllowed;
        return out;
    }
    Transaction tx(db, Transaction::Mode::Write);
    if (!tx.ok()) {
        out.error = tx.failure(QStringLiteral("the data file is busy or cannot be written"));
        return out;
    }
    if (!walk(db, set, edition, filter, true, out, days)) {
        out.status = DeleteResult::Status::Failed;
        out.bills = out.rows = 0;
        out.byTable.clear();
        return out;  // the transaction rolls back as it leaves
    }
    if (out.rows == 0)
        return out;  // nothing matched, nothing to commit
    if (!tx.commit(&out.error)) {
        out.status = DeleteResult::Status::Failed;
        out.bills = out.rows = 0;
        out.byTable.clear();
    }
    return out;
}

}  // namespace

namespace {

// Dates are stored as ISO text, possibly followed by a time, so the last day is taken up to
// (not including) the start of the next one.
Days daysOf(const QDate& first, const QDate& last) { return {isoDate(first), isoDate(last.addDays(1))}; }

}  // namespace

BillSet billsOfDays(const QDate& first, const QDate& last)
{
    const auto [from, until] = daysOf(first, last);
    return {QStringLiteral("SELECT BILL_NO FROM SALES WHERE BILL_DT >= ? AND BILL_DT < ? UNION "
                           "SELECT BILL_NO FROM DSALE WHERE BILL_DT >= ? AND BILL_DT < ?"),
            {from, until, from, until}};
}

DeleteResult deleteBill(const QSqlDatabase& db, qint64 billNo, const QString& userType, Edition edition)
{
    return removeBills(db, oneBill(billNo), purgedTable, userType, edition);
}

DeleteResult deleteBillLinesAndSummary(const QSqlDatabase& db, qint64 billNo, const QString& userType, Edition edition)
{
    return removeBills(db, oneBill(billNo), linesAndSummary, userType, edition);
}

DeleteResult purgeCounts(const QSqlDatabase& db, const QDate& first, const QDate& last, Edition edition)
{
    DeleteResult out;
    if (!first.isValid() || !last.isValid() || first > last) {
        out.status = DeleteResult::Status::BadRange;
        return out;
    }
    if (!walk(db, billsOfDays(first, last), edition, purgedTable, false, out, daysOf(first, last)))
        out.status = DeleteResult::Status::Failed;
    return out;
}

DeleteResult purgeBills(const QSqlDatabase& db, const QDate& first, const QDate& last, const QString& userType,
                        Edition edition)
{
    if (!mayCancelBills(userType)) {
        DeleteResult out;
        out.status = DeleteResult::Status::NotAllowed;
        return out;
    }
    if (!first.isValid() || !last.isValid() || first > last) {
        DeleteResult out;
        out.status = DeleteResult::Status::BadRange;
        return out;
    }
    return removeBills(db, billsOfDays(first, last), purgedTable, userType, edition, daysOf(first, last));
}

QStringList purgeKeeps(Edition edition)
{
    QStringList names;
    for (const TableDef& t : schema::billKeyedTables(edition))
        if (!purgedTable(t))
            names << t.name;
    return names;
}

DeleteResult clearEveryBill(const QSqlDatabase& db, const QString& userType, bool remove)
{
    DeleteResult out;
    if (remove && !mayCancelBills(userType)) {
        out.status = DeleteResult::Status::NotAllowed;
        return out;
    }
    // Counting only reads; a removal holds the write lock from its first count to its commit.
    std::optional<Transaction> tx;
    if (remove) {
        tx.emplace(db, Transaction::Mode::Write);
        if (!tx->ok()) {
            out.error = tx->failure(QStringLiteral("the data file is busy or cannot be written"));
            return out;
        }
    }
    const auto failed = [&out] {
        out.status = DeleteResult::Status::Failed;
        out.bills = out.rows = 0;
        out.byTable.clear();
        return out;  // a removal's transaction rolls back as it leaves
    };
    const auto bills = countOf(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT BILL_NO FROM SALES UNION "
                                                  "SELECT BILL_NO FROM DSALE) AS every_bill"),
                               {}, &out.error);
    if (!bills)
        return failed();
    out.bills = *bills;
    for (const QString& table : {QStringLiteral("DSALE"), QStringLiteral("SALES"), QStringLiteral("KOT")}) {
        int n = 0;
        if (remove) {
            QSqlQuery q = db::exec(db, QStringLiteral("DELETE FROM %1").arg(table), {}, &out.error);
            if (!q.isActive())
                return failed();
            n = std::max(0, q.numRowsAffected());
        } else {
            const auto c = countOf(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, &out.error);
            if (!c)
                return failed();
            n = *c;
        }
        out.byTable.append({table, n});
        out.rows += n;
    }
    out.status = out.rows > 0 ? DeleteResult::Status::Deleted : DeleteResult::Status::NothingToDelete;
    if (remove && out.rows > 0 && !tx->commit(&out.error))
        return failed();
    return out;
}

QStringList deletedWithBill(Edition edition)
{
    QStringList names;
    for (const TableDef& t : schema::billKeyedTables(edition))
        if (purgedTable(t))
            names << t.name;
    return names;
}

QStringList keptWithBill(Edition edition) { return purgeKeeps(edition); }

QString billRowsWords(const QString& table)
{
    static const QHash<QString, QString> words{
        {QStringLiteral("SALES"), QStringLiteral("BILL LINES")},
        {QStringLiteral("DSALE"), QStringLiteral("BILL SUMMARY")},
        {QStringLiteral("RECEIVE"), QStringLiteral("RECEIPTS")},
        {QStringLiteral("PER_DT"), QStringLiteral("SAVED RESULT LINES")},
        {QStringLiteral("DNOTE_PER"), QStringLiteral("REPORT NOTES")},
        {QStringLiteral("PERG_DT"), QStringLiteral("GENERAL REPORT LINES")},
        {QStringLiteral("PERH_DT"), QStringLiteral("HISTOPATHOLOGY REPORT LINES")},
    };
    return words.value(table, table);
}

QString deletedAndKeptText(Edition edition)
{
    const auto words = [](const QStringList& tables) {
        QStringList out;
        for (const QString& t : tables)
            out << billRowsWords(t);
        return out.join(QStringLiteral(", "));
    };
    return QStringLiteral("DELETED: %1.\nKEPT: %2.").arg(words(deletedWithBill(edition)), words(keptWithBill(edition)));
}

std::optional<QDate> readPurgeDate(const QString& typed) { return readBillDate(typed); }

QString rowsText(const DeleteResult& result)
{
    QStringList lines;
    for (const TableRows& t : result.byTable)
        if (t.rows > 0)
            lines << QStringLiteral("%1: %2").arg(t.table).arg(t.rows);
    return lines.join(QLatin1Char('\n'));
}

QString deleteResultText(const DeleteResult& result, qint64 billNo)
{
    switch (result.status) {
    case DeleteResult::Status::Deleted:
        return QStringLiteral("BILL IS DELETED SUCCESSFULLY");
    case DeleteResult::Status::NothingToDelete:
        return QStringLiteral("BILL NO %1 IS NO LONGER STORED: NOTHING DELETED").arg(billNo);
    case DeleteResult::Status::NotAllowed:
        return users::NOT_AUTHORISED;
    default:
        return QStringLiteral("THE BILL COULD NOT BE DELETED (NOTHING WAS DELETED): %1").arg(result.error);
    }
}

}  // namespace kesta::billing
