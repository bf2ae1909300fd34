/*
 * Turns the difference between the rows a grid loaded and the rows it now holds into deletes, then
 * updates and inserts, all in one write transaction. Each failure returns before the commit, so
 * undoing the partial work rests on the Transaction object going out of scope.
 */
#include "data/TableSync.h"

#include "data/Database.h"

#include <QSet>
#include <QSqlQuery>

namespace kesta {

QString saveFailedText(const QString& reason)
{
    return QStringLiteral("COULD NOT SAVE: ") + reason;
}

static QString quoted(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names)
        q << QStringLiteral("\"%1\"").arg(n);
    return q.join(QStringLiteral(", "));
}

bool syncTable(const QSqlDatabase& database, const TableSync& sync, const QList<qint64>& loadedRowids,
               const QList<SyncRow>& rows, QString* error, QList<qint64>* savedRowids)
{
    QList<qint64> saved;
    Transaction tx(database, Transaction::Mode::Write);
    if (!tx.ok()) {
        if (error)
            *error = tx.failure(QStringLiteral("the database is busy or cannot be written"));
        return false;
    }
    // Loaded ids absent from this set were removed by the user. With 1, 2, 3 loaded and rows 1, 3,
    // 0 passed in, 2 is deleted, 1 and 3 are updated, and 0 is inserted.
    QSet<qint64> kept;
    for (const SyncRow& r : rows)
        if (r.rowid != 0)
            kept.insert(r.rowid);
    for (qint64 id : loadedRowids) {
        if (kept.contains(id))
            continue;
        if (!db::exec(database, QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(sync.table), {id}, error)
                 .isActive())
            return false;
    }

    QStringList sets;
    for (const QString& c : sync.columns)
        sets << QStringLiteral("\"%1\" = ?").arg(c);
    // Placeholders are filled by position: the row's values in column order, then the rowid last.
    const QString update = QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?").arg(sync.table, sets.join(", "));
    const QStringList insertColumns = sync.columns + sync.insertOnlyColumns;
    QStringList marks;
    for (int i = 0; i < insertColumns.size(); ++i)
        marks << QStringLiteral("?");
    // The server gives the new row's key back from the insert itself.
    const bool server = db::engineOf(database) == db::Engine::Postgres;
    const QString insert = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)%4")
                               .arg(sync.table, quoted(insertColumns), marks.join(", "),
                                    server ? QStringLiteral(" RETURNING rowid") : QString());

    QSet<qint64> updated;
    for (const SyncRow& r : rows) {
        // A rowid that appears twice is updated once; its second row is inserted, so it does not
        // overwrite the first.
        if (r.rowid != 0 && !updated.contains(r.rowid)) {
            updated.insert(r.rowid);
            QSqlQuery q = db::exec(database, update, r.values + QVariantList{r.rowid}, error);
            if (!q.isActive())
                return false;
            // An update counts matched rows even if no value changed, so 0 means the row is gone.
            if (q.numRowsAffected() > 0) {
                saved << r.rowid;
                continue;
            }
            // Removed meanwhile by another desk: what the user sees is stored again.
        }
        QSqlQuery ins = db::exec(database, insert, r.values + sync.insertOnlyValues, error);
        if (!ins.isActive())
            return false;
        // Every row adds exactly one id, which keeps this list in step with rows.
        saved << (server ? (ins.next() ? ins.value(0).toLongLong() : 0) : ins.lastInsertId().toLongLong());
    }
    if (!tx.commit(error))
        return false;
    // Handed over only after the commit, so a failed save leaves the caller's list untouched.
    if (savedRowids)
        *savedRowids = saved;
    return true;
}

}  // namespace kesta
