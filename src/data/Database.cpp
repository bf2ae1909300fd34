#include "data/Database.h"

#include "common/AppPaths.h"
#include "common/Globals.h"
#include "common/Log.h"
#include "data/Schema.h"
#include "data/Settings.h"

#include <QFileInfo>
#include <QSqlError>
#include <QStringList>

namespace kesta {
namespace db {

namespace {

QString connectionName(const QString& canonicalPath) { return QStringLiteral("kesta:") + canonicalPath; }

// Engine settings of a new physical connection: several desks may write one file, so a
// writer waits for its neighbour instead of failing at once. The wait is set first: even
// switching the journal mode needs the file for a moment.
void configure(QSqlDatabase& d)
{
    exec(d, QStringLiteral("PRAGMA busy_timeout=%1").arg(kBusyTimeoutMs));
    exec(d, QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(d, QStringLiteral("PRAGMA synchronous=NORMAL"));
    schema::createWorkingTables(d, G().edition);
}

QSqlDatabase openPath(const QString& path)
{
    const QString canonical = QFileInfo(path).absoluteFilePath();
    const QString name = connectionName(canonical);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase d = QSqlDatabase::database(name, false);
        if (d.isOpen() || d.open())
            return d;
        return d;
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(canonical);
    if (!d.open()) {
        logWarning(QStringLiteral("cannot open database %1: %2").arg(canonical, d.lastError().text()));
        return d;
    }
    configure(d);
    return d;
}

}  // namespace

QString programFolderFile() { return AppPaths::file(QStringLiteral("ZORIVA.db")); }
QString olderDataFile() { return AppPaths::file(QStringLiteral("DIDORER.db")); }

QString pathFor(DbRole role, const QString& printPath)
{
    switch (role) {
    case DbRole::ProgramFolder: return programFolderFile();
    case DbRole::Data: return S().G_D_DATA_FL;
    case DbRole::OlderData: return olderDataFile();
    case DbRole::Print: return printPath;
    }
    return {};
}

QSqlDatabase connectionFor(const QString& path)
{
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        logWarning(QStringLiteral("database file not found: \"%1\"").arg(path));
        return {};
    }
    return openPath(path);
}

QSqlDatabase createFile(const QString& path) { return openPath(path); }

void closeAll()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (!name.startsWith(QStringLiteral("kesta:")))
            continue;
        {
            QSqlDatabase d = QSqlDatabase::database(name, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlQuery exec(const QSqlDatabase& database, const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery q(database);
    q.setForwardOnly(true);
    bool ok = database.isOpen() && q.prepare(sql);
    if (ok) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        const QSqlError e = q.lastError();
        const QString text = !database.isOpen()             ? QStringLiteral("database not open")
                             : !e.databaseText().isEmpty() ? e.databaseText()
                                                           : e.text();
        if (error)
            *error = text;
        logWarning(QStringLiteral("statement failed: %1 -- %2").arg(sql.left(200), text));
    }
    return q;
}

}  // namespace db

bool FormDb::connect()
{
    database_ = db::connectionFor(db::pathFor(role_, printPath_));
    open_ = database_.isOpen();
    return open_;
}

bool FormDb::reconnect()
{
    if (G().CONN_OPEN != 0)
        close();
    const bool ok = connect();
    G().CONN_OPEN = -1;
    return ok;
}

void FormDb::release(Release when)
{
    if (when == Release::Always || G().CONN_OPEN == -1) {
        close();
        G().CONN_OPEN = 0;
    }
}

QSqlQuery FormDb::exec(const QString& sql, const QVariantList& values, QString* error) const
{
    if (!open_) {
        if (error)
            *error = QStringLiteral("database not open");
        return QSqlQuery(database_);
    }
    return db::exec(database_, sql, values, error);
}

Transaction::Transaction(QSqlDatabase database, Mode mode) : database_(std::move(database))
{
    if (mode == Mode::Write && database_.isOpen()) {
        // The driver's own begin is deferred; an immediate begin waits (busy timeout) for
        // the lock instead of failing later at the first write.
        QSqlQuery q(database_);
        started_ = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!started_)
            logWarning(QStringLiteral("cannot start transaction: %1").arg(q.lastError().text()));
        return;
    }
    started_ = database_.isOpen() && database_.transaction();
    if (!started_ && database_.isOpen())
        logWarning(QStringLiteral("cannot start transaction: %1").arg(database_.lastError().text()));
}

Transaction::~Transaction()
{
    if (started_ && !done_)
        rollback();
}

bool Transaction::commit(QString* error)
{
    if (!started_ || done_) {
        if (error)
            *error = QStringLiteral("no transaction");
        return false;
    }
    done_ = true;
    if (!database_.commit()) {
        const QString text = database_.lastError().text();
        if (error)
            *error = text;
        logWarning(QStringLiteral("commit failed: %1").arg(text));
        database_.rollback();
        return false;
    }
    return true;
}

void Transaction::rollback()
{
    if (started_ && !done_) {
        done_ = true;
        database_.rollback();
    }
}

}  // namespace kesta
