/*
 * Reads and replaces the raw-material rows kept per test, and lists the test and unit names.
 * Loading folds a test's rows into one record, and saving spreads that record out again, one row
 * per line. Figures cross the database as text, written by plainText and read back by
 * leadingMicro.
 */
#include "purchase/FormulationStore.h"

#include "data/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kesta::purchase {

namespace {

QStringList firstColumn(const QSqlDatabase& database, const QString& sql)
{
    QStringList out;
    QSqlQuery q = db::exec(database, sql);
    // A query that failed has no rows to step through, so it gives an empty list, just as an empty
    // table does.
    while (q.next())
        out << q.value(0).toString();
    return out;
}

qint64 stored(const QVariant& v) { return leadingMicro(v.toString()); }
// An empty name or unit is stored as one space, and loading hands back that space, not an empty
// text.
QString orBlank(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; }

}  // namespace

QStringList testNames(const QSqlDatabase& database)
{
    return firstColumn(database, QStringLiteral("SELECT TEST_NAME FROM BNMK ORDER BY TEST_NAME"));
}

QStringList unitNames(const QSqlDatabase& database)
{
    return firstColumn(database, QStringLiteral("SELECT UN_NAME FROM UNM ORDER BY UN_NAME"));
}

std::optional<Formulation> loadFormulation(const QSqlDatabase& database, const QString& item)
{
    // Rowid order brings the lines back in the order saveFormulation inserted them.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT item, qty, UNIT, rm_name, rm_qty, rm_RATE, rm_amount, rm_unIT "
                                          "FROM frmu WHERE item = ? ORDER BY rowid"),
                           {item});
    Formulation f;
    bool any = false;
    while (q.next()) {
        // The head comes from the first row alone; the later rows repeat it and add only their
        // line.
        if (!any) {
            f.item = q.value(0).toString();
            f.qty = stored(q.value(1));
            f.unit = q.value(2).toString();
            any = true;
        }
        f.lines << PurchaseLine{q.value(3).toString(), stored(q.value(4)), stored(q.value(5)), stored(q.value(6)),
                                q.value(7).toString()};
    }
    if (!any)
        return std::nullopt;
    return f;
}

bool saveFormulation(const QSqlDatabase& database, const Formulation& f, QString* error)
{
    Transaction t(database, Transaction::Mode::Write);
    if (!t.ok()) {
        if (error)
            *error = t.error();
        return false;
    }
    // The delete must come before the inserts, or it would take the new rows too.
    if (!db::exec(database, QStringLiteral("DELETE FROM frmu WHERE item = ?"), {f.item}, error).isActive())
        return false;
    for (const PurchaseLine& l : f.lines) {
        // Negative line figures are stored as 0, and the amount is not worked out again: quantity
        // 2, rate -5, amount 10 is stored as 2, 0, 10.
        const QVariantList values{f.item, plainText(f.qty), f.unit, orBlank(l.item), plainText(std::max<qint64>(l.qty, 0)),
                                  plainText(std::max<qint64>(l.rate, 0)), plainText(std::max<qint64>(l.amount, 0)),
                                  orBlank(l.unit)};
        if (!db::exec(database,
                      QStringLiteral("INSERT INTO frmu (item, qty, UNIT, rm_name, rm_qty, rm_RATE, rm_amount, rm_unIT) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      values, error)
                 .isActive())
            return false;
    }
    return t.commit(error);
}

}  // namespace kesta::purchase
