#include "data/DatabaseCopy.h"

#include "data/Database.h"
#include "data/Schema.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>

#include <libpq-fe.h>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace kesta::db {

namespace {

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The tables the start and the login read from the program folder's file.
bool programFolderTable(const QString& table)
{
    return table.compare(QLatin1String("USM"), Qt::CaseInsensitive) == 0
           || table.compare(QLatin1String("RPTSS"), Qt::CaseInsensitive) == 0;
}

// The tables a desk's first start fills in a new database: the settings row, the RPT row,
// the titles, and the first user it asks for. A database holding rows in these only has seen
// no work yet; the copy puts the copied rows in their place.
bool firstStartTable(const QString& table)
{
    for (const char* name : {"RPTSS", "RPT", "GN_MAST", "USM", "COMPD"})
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The index an extra statement of a table creates ("CREATE [UNIQUE] INDEX IF NOT EXISTS
// name ..."), empty for any other statement.
QString indexOf(const QString& statement)
{
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+\"?(\\w+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(statement);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool holdsRows(QSqlDatabase d, const TableDef& t)
{
    QSqlQuery q = exec(d, QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(t.name));
    return q.next();
}

// The sources read in one snapshot each: a transaction that only reads, repeatable-read on a
// server, so a bill a desk commits while the copy runs is in the copy whole or not at all.
// Ended (nothing was written) when the copy is done.
class Snapshot {
public:
    bool begin(QSqlDatabase d, QString* why)
    {
        if (!d.transaction()) {
            *why = messageOf(d.lastError());
            return false;
        }
        open_ << d;
        if (engineOf(d) == Engine::Postgres) {
            QSqlQuery q(d);
            if (!q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"))) {
                *why = messageOf(q.lastError());
                return false;
            }
        }
        return true;
    }
    ~Snapshot()
    {
        for (QSqlDatabase& d : open_)
            d.rollback();
    }

private:
    QList<QSqlDatabase> open_;
};

// Rows per INSERT into a file: as many as the 999 values one statement may bind on older
// builds of the embedded engine allow.
int batchRows(int columns)
{
    return std::clamp(999 / std::max(1, columns), 1, 1000);
}

QString insertOf(const TableDef& t, const QString& names, int rows)
{
    QStringList marks;
    for (int i = 0; i < t.columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString one = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList all;
    all.reserve(rows);
    for (int i = 0; i < rows; ++i)
        all << one;
    return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES %3").arg(t.name, names, all.join(QLatin1Char(',')));
}

// A value in the text format of the server's COPY: \N for NULL; backslash, tab, line feed and
// carriage return escaped; bytes as the hex form of bytea.
void appendCopyValue(QByteArray& out, const QVariant& v)
{
    if (v.isNull()) {
        out += "\\N";
        return;
    }
    if (v.typeId() == QMetaType::QByteArray) {
        out += "\\\\x";
        out += v.toByteArray().toHex();
        return;
    }
    const QByteArray text = v.typeId() == QMetaType::Double ? QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest)
                                                             : v.toString().toUtf8();
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

QString serverMessage(PGconn* c)
{
    return QString::fromUtf8(PQerrorMessage(c)).trimmed();
}

// The server side: the rows go through the server's bulk load (COPY ... FROM STDIN) on the
// copy's own connection, inside its transaction, many times faster than INSERT statements.
bool copyRowsToServer(QSqlQuery& rows, QSqlDatabase to, const TableDef& t, const QString& names,
                      CopyProgress& progress, const CopyProgressFn& tell, QString* why)
{
    const QVariant handle = to.driver()->handle();
    // The driver hands out its libpq connection (named after the struct behind the typedef).
    const char* type = handle.isValid() ? handle.typeName() : nullptr;
    PGconn* c = type && (qstrcmp(type, "PGconn*") == 0 || qstrcmp(type, "pg_conn*") == 0)
                    ? *static_cast<PGconn* const*>(handle.data())
                    : nullptr;
    if (!c) {
        *why = QStringLiteral("the server connection gives no handle for a bulk load");
        return false;
    }
    const QByteArray start =
        forEngine(Engine::Postgres, QStringLiteral("COPY \"%1\" (%2) FROM STDIN").arg(t.name, names)).toUtf8();
    PGresult* r = PQexec(c, start.constData());
    const bool started = PQresultStatus(r) == PGRES_COPY_IN;
    PQclear(r);
    if (!started) {
        *why = serverMessage(c);
        return false;
    }
    const int columns = t.columns.size();
    constexpr int kRowsPerSend = 2000;
    QByteArray chunk;
    int pending = 0;
    QString failure;
    auto send = [&] {
        if (PQputCopyData(c, chunk.constData(), int(chunk.size())) != 1) {
            failure = serverMessage(c);
            return false;
        }
        chunk.clear();
        progress.tableDone += pending;
        progress.done += pending;
        pending = 0;
        if (tell)
            tell(progress);
        return true;
    };
    bool ok = true;
    while (ok && rows.next()) {
        for (int i = 0; i < columns; ++i) {
            if (i > 0)
                chunk += '\t';
            appendCopyValue(chunk, rows.value(i));
        }
        chunk += '\n';
        if (++pending == kRowsPerSend)
            ok = send();
    }
    if (ok && rows.lastError().isValid()) {
        ok = false;
        failure = messageOf(rows.lastError());
    }
    if (ok && pending > 0)
        ok = send();
    // A load broken off is ended with an error, so that the server drops what it took.
    if (PQputCopyEnd(c, ok ? nullptr : "the copy was broken off") != 1 && ok) {
        ok = false;
        failure = serverMessage(c);
    }
    while ((r = PQgetResult(c))) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && ok) {
            ok = false;
            failure = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        }
        PQclear(r);
    }
    if (!ok)
        *why = failure.section(QLatin1Char('\n'), 0, 0).remove(QRegularExpression(QStringLiteral("^(ERROR|FATAL):\\s*")));
    return ok;
}

// Copies one table's rows in their stored order (both engines keep a row key named rowid),
// many rows per statement.
bool copyRows(QSqlDatabase from, QSqlDatabase to, const TableDef& t, CopyProgress& progress,
              const CopyProgressFn& tell, QString* why)
{
    QStringList quoted;
    for (const ColumnDef& c : t.columns)
        quoted << QStringLiteral("\"%1\"").arg(c.name);
    const QString names = quoted.join(QLatin1Char(','));
    QSqlQuery rows(from);
    rows.setForwardOnly(true);
    if (!rows.exec(forEngine(engineOf(from), QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(names, t.name)))) {
        *why = messageOf(rows.lastError());
        return false;
    }
    const int columns = t.columns.size();
    const int batch = batchRows(columns);
    QSqlQuery full(to);
    bool fullPrepared = false;
    QVariantList pending;
    pending.reserve(batch * columns);
    auto write = [&](QSqlQuery& q) {
        for (int i = 0; i < pending.size(); ++i)
            q.bindValue(i, pending.at(i));
        if (!q.exec()) {
            *why = messageOf(q.lastError());
            return false;
        }
        const qint64 written = pending.size() / columns;
        pending.clear();
        progress.tableDone += written;
        progress.done += written;
        if (tell)
            tell(progress);
        return true;
    };
    auto prepare = [&](QSqlQuery& q, int count) {
        if (!q.prepare(forEngine(engineOf(to), insertOf(t, names, count)))) {
            *why = messageOf(q.lastError());
            return false;
        }
        return true;
    };
    if (engineOf(to) == Engine::Postgres)
        return copyRowsToServer(rows, to, t, names, progress, tell, why);
    while (rows.next()) {
        for (int i = 0; i < columns; ++i)
            pending << rows.value(i);
        if (pending.size() == batch * columns) {
            if (!fullPrepared && !(fullPrepared = prepare(full, batch)))
                return false;
            if (!write(full))
                return false;
        }
    }
    // A read the engine broke off ends like the last row: it must not pass as the whole table.
    if (rows.lastError().isValid()) {
        *why = messageOf(rows.lastError());
        return false;
    }
    if (!pending.isEmpty()) {
        QSqlQuery rest(to);
        if (!prepare(rest, pending.size() / columns) || !write(rest))
            return false;
    }
    return true;
}

// Whether this connection may drop and make the target's indexes: always on a file; on a
// server when its account owns (or acts for the owner of) every table.
bool mayDropIndexes(const QSqlDatabase& d)
{
    if (db::engineOf(d) != db::Engine::Postgres)
        return true;
    QSqlQuery q(d);
    return q.exec(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM pg_tables WHERE schemaname = current_schema() "
                                 "AND NOT pg_has_role(tableowner, 'USAGE'))"))
        && q.next() && q.value(0).toBool();
}

}  // namespace

bool copyDatabase(QSqlDatabase from, QSqlDatabase to, Edition edition, QString* error, const CopyOptions& options)
{
    const bool twoSources = options.programFrom.isValid();
    if (!from.isOpen() || !to.isOpen() || (twoSources && !options.programFrom.isOpen()))
        return fail(error, QStringLiteral("database not open"));
    QString why;
    Snapshot snapshot;
    if (!snapshot.begin(from, &why) || (twoSources && !snapshot.begin(options.programFrom, &why)))
        return fail(error, QStringLiteral("cannot read the source database: %1").arg(why));
    const QStringList fromMissing = schema::missing(from, edition);
    const QStringList programMissing = twoSources ? schema::missing(options.programFrom, edition) : QStringList();
    auto sourceOf = [&](const TableDef& t) {
        return twoSources && programFolderTable(t.name) ? options.programFrom : from;
    };
    QList<TableDef> tables;
    const QList<TableDef> all = schema::tables(edition);
    for (const TableDef& t : all)
        if (!t.working && !(twoSources && programFolderTable(t.name) ? programMissing : fromMissing).contains(t.name))
            tables << t;
    if (tables.isEmpty())
        return fail(error, QStringLiteral("the source holds no tables of this program"));
    CopyProgress progress;
    QList<qint64> counts;
    for (const TableDef& t : tables) {
        QSqlQuery q = exec(sourceOf(t), QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t.name), {}, &why);
        if (!q.next())
            return fail(error, QStringLiteral("%1: %2").arg(t.name, why));
        counts << q.value(0).toLongLong();
        progress.rows += counts.last();
    }

    Transaction tx(to, Transaction::Mode::Write);
    if (!tx.ok())
        return fail(error, tx.failure(QStringLiteral("cannot write the target database")));
    // A server database prepared by its owner has every table already: the desks' account
    // may not create any.
    if (!schema::missing(to, edition).isEmpty() && !schema::createMissing(to, edition, &why))
        return fail(error, why);
    for (const TableDef& t : all)
        if (!t.working && !firstStartTable(t.name) && holdsRows(to, t))
            return fail(error, QStringLiteral("the target database already holds the lab's work (table %1 holds rows); "
                                              "nothing was copied. The copy goes into a new database, or one that "
                                              "desks have only been started on: make a new empty database "
                                              "(createdb), name it in kesta.ini and copy again")
                                   .arg(t.name));
    // What a first start wrote gives way to the copied settings, titles and users.
    for (const TableDef& t : tables)
        if (firstStartTable(t.name) && !exec(to, QStringLiteral("DELETE FROM \"%1\"").arg(t.name), {}, &why).isActive())
            return fail(error, QStringLiteral("%1: %2").arg(t.name, why));

    // The indexes are built once over all the rows rather than kept up row by row: dropped
    // here and made again below, inside the same transaction.
    // A server database prepared by its owner keeps its indexes: the desks' account may not
    // drop them, and the rows go in with the indexes kept up.
    QStringList indexes;
    const bool ownsTables = mayDropIndexes(to);
    for (const TableDef& t : tables)
        for (const QString& extra : ownsTables ? t.extra : QStringList())
            if (const QString index = indexOf(extra); !index.isEmpty()) {
                if (!exec(to, QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(index), {}, &why).isActive())
                    return fail(error, QStringLiteral("%1: %2").arg(t.name, why));
                indexes << extra;
            }
    for (int i = 0; i < tables.size(); ++i) {
        const TableDef& t = tables.at(i);
        progress.table = t.name;
        progress.tableDone = 0;
        progress.tableRows = counts.at(i);
        if (!copyRows(sourceOf(t), to, t, progress, options.progress, &why))
            return fail(error, QStringLiteral("%1: %2").arg(t.name, why));
        // The table's rows counted in the snapshot are the rows it gave.
        if (progress.tableDone != progress.tableRows)
            return fail(error, QStringLiteral("%1: %2 rows read of %3").arg(t.name).arg(progress.tableDone).arg(progress.tableRows));
        if (options.progress && progress.tableRows == 0)
            options.progress(progress);
    }
    for (const QString& index : indexes)
        if (!exec(to, index, {}, &why).isActive())
            return fail(error, QStringLiteral("%1: %2").arg(indexOf(index), why));
    if (!options.dataFile.isEmpty()
        && !exec(to, QStringLiteral("UPDATE RPTSS SET D_DATA_FL = ?"), {options.dataFile}, &why).isActive())
        return fail(error, QStringLiteral("RPTSS: %1").arg(why));
    return tx.commit(error);
}

bool copyProgramDatabase(bool toServer, Edition edition, QString* error, const CopyProgressFn& progress)
{
    const ServerSettings server = serverSettings();
    if (const QString fault = server.fault(); !fault.isEmpty())
        return fail(error, fault);
    const QString file = programFolderFile();
    if (toServer != QFileInfo::exists(file))
        return fail(error, toServer ? QStringLiteral("%1 does not exist").arg(file)
                                    : QStringLiteral("%1 exists already: move it away first").arg(file));
    QString why;
    QSqlDatabase serverDb = serverConnection(&why);
    if (!serverDb.isOpen())
        return fail(error, QStringLiteral("cannot open the server database %1: %2").arg(server.name, why));
    QSqlDatabase fileDb = fileConnection(file);
    if (!fileDb.isOpen())
        return fail(error, QStringLiteral("cannot open %1").arg(file));
    if (!toServer) {
        CopyOptions back;
        // The new file is the folder's own data file, named so that a copy of the folder
        // works on its copy.
        back.dataFile = QFileInfo(file).fileName();
        back.progress = progress;
        return copyDatabase(serverDb, fileDb, edition, error, back);
    }
    // The data file the desk's settings name, when it is not the program folder's file.
    QString dataFile;
    if (QSqlQuery q = exec(fileDb, QStringLiteral("SELECT D_DATA_FL FROM RPTSS")); q.next())
        dataFile = dataFileOf(q.value(0).toString());
    if (dataFile.isEmpty() || QFileInfo(dataFile).absoluteFilePath() == QFileInfo(file).absoluteFilePath())
        return copyDatabase(fileDb, serverDb, edition, error, CopyOptions{{}, {}, progress});
    if (!QFileInfo(dataFile).isFile())
        return fail(error, QStringLiteral("the data file %1 named in the settings does not exist").arg(dataFile));
    QSqlDatabase dataDb = fileConnection(dataFile);
    if (!dataDb.isOpen())
        return fail(error, QStringLiteral("cannot open %1").arg(dataFile));
    CopyOptions two;
    two.programFrom = fileDb;
    two.progress = progress;
    return copyDatabase(dataDb, serverDb, edition, error, two);
}

}  // namespace kesta::db
