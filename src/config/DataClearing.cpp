#include "config/DataClearing.h"

#include "billing/BillDelete.h"
#include "common/Dates.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Users.h"
#include "data/schema/Tables.h"

#include <QSqlQuery>
#include <algorithm>

namespace kesta::config {

namespace {

// The purchase and stock records a clearing empties: purchases, their headers, the raw-material
// list and the raw materials issued. Unit names and formulations stay.
bool clearedWithStock(const QString& table)
{
    static const QStringList names{QStringLiteral("PUR"), QStringLiteral("DPUR"), QStringLiteral("SCHEEMR"),
                                   QStringLiteral("RMOUT")};
    return names.contains(table, Qt::CaseInsensitive);
}

struct Step {
    QString table;
    QString where;  // empty: every row
    QVariantList values;
};

// The day a saved report was reported on.
const QString kReportDay = QStringLiteral("REC_DT");

QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QList<Step> stepsFor(const ClearChoice& choice, Edition edition)
{
    QList<Step> steps;
    // The bills of the range, chosen as the record purge chooses them.
    const billing::BillSet range =
        choice.dateWise ? billing::billsOfDays(choice.first, choice.last) : billing::BillSet{};
    auto billRows = [&](const TableDef& t) {
        if (!choice.dateWise)
            return Step{t.name, {}, {}};
        return Step{t.name, QStringLiteral("%1 IN (%2)").arg(t.billKey, range.select), range.values};
    };
    const QList<TableDef> all = schema::tables(edition);
    if (choice.doctors)
        if (const TableDef* d = schema::find(all, QStringLiteral("DNMK")))
            steps << Step{d->name, {}, {}};
    const QList<TableDef> billTables = schema::billKeyedTables(edition);
    // Reports first, while the bills they belong to are still there. By date, a saved report
    // goes by the day it was reported (REC_DT), whatever the day of its bill.
    if (choice.reports) {
        QList<TableDef> dated, undated;
        for (const TableDef& t : billTables)
            if (t.holdsReport)
                (t.columnNames().contains(kReportDay, Qt::CaseInsensitive) ? dated : undated) << t;
        if (!choice.dateWise) {
            if (!choice.bills)
                for (const TableDef& t : billTables)
                    if (t.holdsReport)
                        steps << Step{t.name, {}, {}};
        } else {
            const QString from = isoDate(choice.first), until = isoDate(choice.last.addDays(1));
            // The report rows without a day of their own (the note lines kept per bill) go
            // with the last of the bill's dated report rows: when every saved report of the
            // bill lies in the range.
            QStringList inRange, outside;
            QVariantList inValues, outValues;
            for (const TableDef& t : dated) {
                inRange << QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 >= ? AND %3 < ?")
                               .arg(t.billKey, t.name, kReportDay);
                inValues << from << until;
                outside << QStringLiteral("SELECT %1 FROM \"%2\" WHERE %1 IS NOT NULL AND (%3 IS NULL OR %3 < ? "
                                          "OR %3 >= ?)")
                               .arg(t.billKey, t.name, kReportDay);
                outValues << from << until;
            }
            if (!dated.isEmpty())
                for (const TableDef& t : undated)
                    steps << Step{t.name,
                                  QStringLiteral("%1 IN (%2) AND %1 NOT IN (%3)")
                                      .arg(t.billKey, inRange.join(QStringLiteral(" UNION ")),
                                           outside.join(QStringLiteral(" UNION "))),
                                  inValues + outValues};
            for (const TableDef& t : dated)
                steps << Step{t.name, QStringLiteral("%1 >= ? AND %1 < ?").arg(kReportDay), {from, until}};
        }
    }
    if (choice.bills)
        // SALES and DSALE come first in the list and name the range, so they go last.
        for (auto it = billTables.crbegin(); it != billTables.crend(); ++it)
            steps << billRows(*it);
    if (choice.stock)
        for (const TableDef& t : schema::stockTables(edition))
            if (clearedWithStock(t.name))
                steps << Step{t.name, {}, {}};
    return steps;
}

}  // namespace

bool mayClearData(const QString& userType) { return userType == users::SADM; }

QStringList tablesFor(const ClearChoice& choice, Edition edition)
{
    QStringList names;
    for (const Step& s : stepsFor(choice, edition))
        names << s.table;
    return names;
}

ClearResult clearData(const QSqlDatabase& db, const ClearChoice& choice, const QString& userType, Edition edition)
{
    ClearResult out;
    if (!mayClearData(userType)) {
        out.status = ClearResult::Status::NotAllowed;
        return out;
    }
    if (!choice.any()) {
        out.status = ClearResult::Status::NothingChosen;
        return out;
    }
    if (choice.dateWise && (!choice.first.isValid() || !choice.last.isValid() || choice.first > choice.last)) {
        out.status = ClearResult::Status::BadRange;
        return out;
    }
    Transaction tx(db, Transaction::Mode::Write);
    if (!tx.ok()) {
        out.error = tx.failure(QStringLiteral("the data file is busy or cannot be written"));
        return out;
    }
    for (const Step& s : stepsFor(choice, edition)) {
        QString sql = QStringLiteral("DELETE FROM \"%1\"").arg(s.table);
        if (!s.where.isEmpty())
            sql += QStringLiteral(" WHERE ") + s.where;
        QSqlQuery q = db::exec(db, sql, s.values, &out.error);
        if (!q.isActive()) {
            out.byTable.clear();
            out.rows = 0;
            return out;  // the transaction rolls back
        }
        const int n = std::max(0, q.numRowsAffected());
        out.byTable.append({s.table, n});
        out.rows += n;
    }
    if (!tx.commit(&out.error)) {
        out.byTable.clear();
        out.rows = 0;
        return out;
    }
    out.status = ClearResult::Status::Cleared;
    return out;
}

QString clearQuestion(const ClearChoice& choice)
{
    const QString range = choice.dateWise
                              ? QStringLiteral(" DATED %1 TO %2").arg(dayText(choice.first), dayText(choice.last))
                              : QStringLiteral(" (ALL OF THEM)");
    QStringList lines{QStringLiteral("THESE DATA WILL BE REMOVED FOR GOOD:")};
    if (choice.doctors)
        lines << QStringLiteral("- EVERY DOCTOR AND SALES PERSON");
    if (choice.bills)
        lines << QStringLiteral("- BILLS WITH THEIR RECEIPTS AND REPORTS") + range;
    if (choice.reports && choice.dateWise)
        lines << QStringLiteral("- SAVED REPORTS REPORTED %1 TO %2").arg(dayText(choice.first), dayText(choice.last));
    else if (choice.reports && !choice.bills)
        lines << QStringLiteral("- SAVED REPORTS OF THE BILLS") + range;
    if (choice.stock)
        lines << QStringLiteral("- EVERY PURCHASE, RAW MATERIAL AND RAW MATERIAL ISSUE");
    lines << QStringLiteral("CLEAR THEM NOW?");
    return lines.join(QLatin1Char('\n'));
}

QString clearedText(const ClearResult& result)
{
    QStringList lines;
    for (const ClearedRows& t : result.byTable)
        if (t.rows > 0)
            lines << QStringLiteral("%1: %2 ROWS").arg(t.table).arg(t.rows);
    return lines.isEmpty() ? QStringLiteral("NO ROWS WERE FOUND TO REMOVE") : lines.join(QLatin1Char('\n'));
}

}  // namespace kesta::config
