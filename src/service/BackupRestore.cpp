#include "service/BackupRestore.h"

#include "common/Log.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace kesta::service {

namespace {

// Tables a file must hold to be this program's data.
const QStringList kRequiredTables{QStringLiteral("RPTSS"), QStringLiteral("USM"), QStringLiteral("SALES"),
                                  QStringLiteral("DSALE")};

QString quoted(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

sqlite3* handleOf(const QSqlDatabase& d)
{
    const QVariant v = d.driver() ? d.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// A connection of its own to a file, for checking it, removed when it goes.
class CheckConnection {
public:
    explicit CheckConnection(const QString& path)
    {
        static std::atomic<int> counter{0};
        name_ = QStringLiteral("kesta-check-%1").arg(++counter);
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        d.setDatabaseName(path);
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        opened_ = d.open();
        if (!opened_)
            error_ = d.lastError().text();
    }
    ~CheckConnection()
    {
        {
            QSqlDatabase d = QSqlDatabase::database(name_, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }
    bool opened() const { return opened_; }
    QString error() const { return error_; }

private:
    QString name_;
    bool opened_ = false;
    QString error_;
};

// Copies every page of src's main database into a new file at path through the engine's
// online backup, in the read snapshot src holds (if any).
QString copyPages(sqlite3* src, const QString& path)
{
    QFile::remove(path);
    sqlite3* dst = nullptr;
    const QByteArray p = QFile::encodeName(path);
    if (sqlite3_open_v2(p.constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString why = dst ? QString::fromUtf8(sqlite3_errmsg(dst)) : QStringLiteral("out of memory");
        sqlite3_close(dst);
        return why;
    }
    QString why;
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) {
        why = QString::fromUtf8(sqlite3_errmsg(dst));
    } else {
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            why = QString::fromUtf8(sqlite3_errstr(rc));
    }
    // A copy is one self-contained file: checking or reading it later, even where it cannot be
    // written, needs no log files beside it (the program turns its own log on when it opens it).
    if (why.isEmpty() && sqlite3_exec(dst, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        why = QString::fromUtf8(sqlite3_errmsg(dst));
    if (sqlite3_close(dst) != SQLITE_OK && why.isEmpty())
        why = QStringLiteral("the copy could not be closed");
    if (!why.isEmpty())
        QFile::remove(path);
    return why;
}

// The one number a statement gives; false when it gives none.
bool numberOf(sqlite3* d, const char* sql, qint64* value)
{
    sqlite3_stmt* st = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(d, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        *value = sqlite3_column_int64(st, 0);
        ok = true;
    }
    sqlite3_finalize(st);
    return ok;
}

int pageSize(sqlite3* d)
{
    qint64 size = 0;
    return numberOf(d, "PRAGMA main.page_size", &size) ? int(size) : 0;
}

// A copy of the database of src at path in pages of this size: the engine writes into a
// database in write-ahead mode only in the pages it already has.
QString copyInPageSize(sqlite3* src, const QString& path, int size)
{
    if (const QString why = copyPages(src, path); !why.isEmpty())
        return why;
    sqlite3* d = nullptr;
    const QByteArray p = QFile::encodeName(path);
    QString why;
    const QByteArray sql = QByteArrayLiteral("PRAGMA page_size=") + QByteArray::number(size) + QByteArrayLiteral("; VACUUM");
    if (sqlite3_open_v2(p.constData(), &d, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_exec(d, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        why = d ? QString::fromUtf8(sqlite3_errmsg(d)) : QStringLiteral("out of memory");
    else if (pageSize(d) != size)
        why = QStringLiteral("its pages cannot be brought to the working database's size");
    sqlite3_close(d);
    if (!why.isEmpty())
        QFile::remove(path);
    return why;
}

void removeSidecars(const QString& path)
{
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

// Puts a file in another's place in one step (the old one, if any, is replaced).
bool replaceFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString integrityOf(const QSqlDatabase& d)
{
    QString err;
    QSqlQuery q = db::exec(d, QStringLiteral("PRAGMA integrity_check"), {}, &err);
    if (!q.isActive())
        return err.isEmpty() ? QStringLiteral("it cannot be read") : err;
    QStringList problems;
    while (q.next())
        problems << q.value(0).toString();
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    return problems.isEmpty() ? QStringLiteral("it cannot be read") : problems.mid(0, 3).join(QStringLiteral("; "));
}

QString differences(const QMap<QString, qint64>& expected, const QMap<QString, qint64>& got)
{
    QStringList out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (got.value(it.key(), -1) != it.value())
            out << QStringLiteral("%1 has %2 rows instead of %3").arg(it.key()).arg(got.value(it.key(), 0)).arg(it.value());
    for (auto it = got.cbegin(); it != got.cend(); ++it)
        if (!expected.contains(it.key()))
            out << QStringLiteral("%1 should not be there").arg(it.key());
    return out.join(QStringLiteral("; "));
}

CopyResult failed(const QString& why)
{
    CopyResult r;
    r.error = why;
    logWarning(QStringLiteral("database copy failed: %1").arg(why));
    return r;
}

}  // namespace

bool looksLikeSqlite(const QString& path)
{
    // A file this program works on is a database by its open connection; reading it as a
    // plain file would drop the engine's locks on it when that handle closes.
    if (db::isWorkingFile(path))
        return true;
    // Anything else is asked of a read-only connection of its own, which the engine keeps
    // apart from the locks of any other connection to the same file. A database file holds
    // at least its first page.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() < 512)
        return false;
    CheckConnection check(path);
    if (!check.opened())
        return false;
    QSqlQuery q(check.database());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && q.next();
}

QString serverDataRefusal()
{
    const db::ServerSettings server = db::serverSettings();
    if (!server.isServer())
        return {};
    return QStringLiteral("the data is kept in the database \"%1\" on the server %2, not in a file of this PC; "
                          "back it up on the server with the server's own backup")
        .arg(server.name, server.host);
}

QString backupFileName() { return QStringLiteral("ZORIVA.db"); }

bool samePath(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.exists() ? fa.canonicalFilePath() : fa.absoluteFilePath();
    const QString cb = fb.exists() ? fb.canonicalFilePath() : fb.absoluteFilePath();
    // A second name of the same file (a hard link) is the same file too.
    return QDir::cleanPath(ca) == QDir::cleanPath(cb) || (fa.exists() && fb.exists() && db::sameFile(a, b));
}

QMap<QString, qint64> tableRows(QSqlDatabase database, QString* error)
{
    QMap<QString, qint64> rows;
    QString err;
    QSqlQuery names = db::exec(database,
                               QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                               {}, &err);
    if (!names.isActive()) {
        if (error)
            *error = err;
        return {};
    }
    QStringList tables;
    while (names.next())
        tables << names.value(0).toString();
    for (const QString& t : tables) {
        QSqlQuery q = db::exec(database, QStringLiteral("SELECT COUNT(*) FROM main.%1").arg(quoted(t)), {}, &err);
        if (!q.isActive() || !q.next()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(t, err);
            return {};
        }
        rows.insert(t.toUpper(), q.value(0).toLongLong());
    }
    return rows;
}

CopyResult backupDatabase(QSqlDatabase live, const QString& targetPath)
{
    if (db::engineOf(live) != db::Engine::Sqlite) {
        const QString why = serverDataRefusal();
        return failed(why.isEmpty() ? QStringLiteral("the data is not in a file of this PC") : why);
    }
    QString target = targetPath.trimmed();
    if (target.isEmpty())
        return failed(QStringLiteral("no backup path is given"));
    // A folder gets the backup under the file name the folder list gives.
    if (QFileInfo(target).isDir())
        target = QDir(target).filePath(backupFileName());
    const QFileInfo info(target);
    if (info.isDir())
        return failed(QStringLiteral("%1 is a folder").arg(target));
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        return failed(QStringLiteral("the folder %1 does not exist").arg(folder.path()));
    if (!QFileInfo(folder.path()).isWritable())
        return failed(QStringLiteral("the folder %1 cannot be written").arg(folder.path()));
    if (samePath(target, live.databaseName()))
        return failed(QStringLiteral("%1 is the working database itself").arg(target));
    sqlite3* src = handleOf(live);
    if (!live.isOpen() || !src)
        return failed(QStringLiteral("the database is not open"));

    // One read snapshot for counting and copying: the pages copied hold exactly the rows counted.
    if (!live.transaction())
        return failed(QStringLiteral("the database cannot be read: %1").arg(live.lastError().text()));
    QString why;
    const QMap<QString, qint64> counted = tableRows(live, &why);
    const QString part = info.absoluteFilePath() + QStringLiteral(".part");
    if (why.isEmpty())
        why = copyPages(src, part);
    live.rollback();
    if (!why.isEmpty())
        return failed(QStringLiteral("the copy could not be written: %1").arg(why));

    CopyResult r;
    {
        CheckConnection check(part);
        if (!check.opened())
            why = QStringLiteral("the copy cannot be opened: %1").arg(check.error());
        else if (const QString bad = integrityOf(check.database()); !bad.isEmpty())
            why = QStringLiteral("the copy is damaged: %1").arg(bad);
        else {
            QString err;
            r.rows = tableRows(check.database(), &err);
            if (!err.isEmpty())
                why = QStringLiteral("the copy cannot be read: %1").arg(err);
            else if (const QString diff = differences(counted, r.rows); !diff.isEmpty())
                why = QStringLiteral("the copy differs from the database: %1").arg(diff);
        }
    }
    if (why.isEmpty()) {
        removeSidecars(info.absoluteFilePath());
        if (!replaceFile(part, info.absoluteFilePath()))
            why = QStringLiteral("the copy could not be put in place of %1").arg(target);
    }
    if (!why.isEmpty()) {
        QFile::remove(part);
        removeSidecars(part);
        return failed(why);
    }
    removeSidecars(part);
    r.ok = true;
    r.path = info.absoluteFilePath();
    logWarning(QStringLiteral("backup written to %1").arg(r.path));
    return r;
}

QString checkBackupFile(const QString& pathIn, QMap<QString, qint64>* rows)
{
    const QString path = pathIn.trimmed();
    if (path.isEmpty())
        return QStringLiteral("no file is given");
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("the file %1 does not exist").arg(path);
    // A backup is a file nobody works on; the working database is never its own backup.
    if (db::isWorkingFile(path))
        return QStringLiteral("%1 is the working database itself").arg(path);
    if (!looksLikeSqlite(path))
        return QStringLiteral("%1 is not a database of this program").arg(path);
    CheckConnection check(path);
    if (!check.opened())
        return QStringLiteral("%1 cannot be opened: %2").arg(path, check.error());
    if (const QString bad = integrityOf(check.database()); !bad.isEmpty())
        return QStringLiteral("%1 is damaged: %2").arg(path, bad);
    QString err;
    const QMap<QString, qint64> counted = tableRows(check.database(), &err);
    if (!err.isEmpty())
        return QStringLiteral("%1 cannot be read: %2").arg(path, err);
    QStringList lacking;
    for (const QString& t : kRequiredTables)
        if (!counted.contains(t))
            lacking << t;
    if (!lacking.isEmpty())
        return QStringLiteral("%1 is not a backup of this program's data (it has no table %2)")
            .arg(path, lacking.join(QStringLiteral(", ")));
    if (counted.value(QStringLiteral("RPTSS")) < 1)
        return QStringLiteral("%1 is not a backup of this program's data (it has no settings row)").arg(path);
    if (schema::version(check.database()) > schema::kVersion)
        return QStringLiteral("%1 was written by a newer version of the program").arg(path);
    if (rows)
        *rows = counted;
    return {};
}

namespace {

// The bill numbers of SALES, and each receipt row as one text with how often it stands.
bool readBooks(QSqlDatabase d, QSet<qint64>* bills, QMap<QString, qint64>* receipts, QString* error)
{
    QSqlQuery b = db::exec(d, QStringLiteral("SELECT DISTINCT BILL_NO FROM SALES"), {}, error);
    if (!b.isActive())
        return false;
    while (b.next())
        bills->insert(b.value(0).toLongLong());
    QSqlQuery r = db::exec(d,
                           QStringLiteral("SELECT BL_DT, NAME, BL_GROSS, BL_DISC, BL_NET, DUES_RECE, DUES_BAL, REC_DT, "
                                          "DREC_NO, DREF FROM RECEIVE"),
                           {}, error);
    if (!r.isActive())
        return false;
    while (r.next()) {
        QStringList cells;
        for (int i = 0; i < 10; ++i)
            cells << (r.value(i).isNull() ? QStringLiteral("\x01") : r.value(i).toString());
        ++(*receipts)[cells.join(QChar(0x1f))];
    }
    return true;
}

}  // namespace

bool restoreLoss(QSqlDatabase live, const QString& backup, RestoreLoss* loss, QString* error)
{
    QSet<qint64> liveBills, keptBills;
    QMap<QString, qint64> liveReceipts, keptReceipts;
    QString why;
    if (!readBooks(live, &liveBills, &liveReceipts, &why)) {
        if (error)
            *error = QStringLiteral("the present data cannot be read: ") + why;
        return false;
    }
    {
        CheckConnection check(backup);
        if (!check.opened() || !readBooks(check.database(), &keptBills, &keptReceipts, &why)) {
            if (error)
                *error = QStringLiteral("%1 cannot be read: %2").arg(backup, check.opened() ? why : check.error());
            return false;
        }
    }
    *loss = {};
    for (qint64 n : liveBills)
        if (!keptBills.contains(n))
            loss->bills << n;
    std::sort(loss->bills.begin(), loss->bills.end());
    for (auto it = liveReceipts.cbegin(); it != liveReceipts.cend(); ++it)
        loss->receipts += std::max<qint64>(0, it.value() - keptReceipts.value(it.key()));
    return true;
}

QString restoreLossText(const RestoreLoss& loss)
{
    if (loss.none())
        return {};
    QStringList numbers;
    for (qint64 n : loss.bills)
        numbers << QString::number(n);
    QString text = QStringLiteral("THE BACKUP DOES NOT HOLD WHAT WAS SAVED AFTER IT WAS TAKEN; THIS WILL BE LOST:");
    if (!loss.bills.isEmpty())
        text += QStringLiteral("\n%1 BILL(S): NO. %2").arg(loss.bills.size()).arg(numbers.join(QStringLiteral(", ")));
    if (loss.receipts > 0)
        text += QStringLiteral("\n%1 RECEIPT(S) OF DUES").arg(loss.receipts);
    return text;
}

CopyResult restoreDatabase(const QString& sourceIn, const QString& targetIn)
{
    const QString source = QFileInfo(sourceIn.trimmed()).absoluteFilePath();
    const QString target = QFileInfo(targetIn).absoluteFilePath();
    if (samePath(source, target))
        return failed(QStringLiteral("%1 is the working database itself").arg(source));
    QMap<QString, qint64> expected;
    if (const QString why = checkBackupFile(source, &expected); !why.isEmpty())
        return failed(why);

    // The restore writes into the working database through its open connection, never by
    // putting another file in its place: a desk that kept its connection to this file is told
    // at its next save that the data was replaced (the generation below), instead of saving
    // into a file that is then no longer the one in use.
    QSqlDatabase live = db::connectionFor(target);
    if (!live.isOpen())
        return failed(QStringLiteral("nothing was replaced: the working database %1 cannot be opened").arg(target));
    if (db::engineOf(live) != db::Engine::Sqlite) {
        const QString why = serverDataRefusal();
        return failed(why.isEmpty() ? QStringLiteral("the data is not in a file of this PC") : why);
    }
    sqlite3* dst = handleOf(live);
    if (!dst)
        return failed(QStringLiteral("nothing was replaced: the working database is not open"));

    sqlite3* original = nullptr;
    const QByteArray s = QFile::encodeName(source);
    if (sqlite3_open_v2(s.constData(), &original, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString why = original ? QString::fromUtf8(sqlite3_errmsg(original)) : QStringLiteral("out of memory");
        sqlite3_close(original);
        return failed(QStringLiteral("nothing was replaced: %1 cannot be opened: %2").arg(source, why));
    }
    // The restore works from a copy of the chosen file beside the working database: the copy
    // takes the data's new generation, so the chosen file itself is never written. A file of
    // another page size (not one of this program's backups) is copied into the working
    // database's page size, in which alone the engine writes a database in write-ahead mode.
    const QString converted = target + QStringLiteral(".restoring");
    const int size = pageSize(dst);
    QString copyWhy = size > 0 && pageSize(original) != size ? copyInPageSize(original, converted, size)
                                                              : copyPages(original, converted);
    sqlite3_close(original);
    if (!copyWhy.isEmpty())
        return failed(QStringLiteral("nothing was replaced: %1 cannot be read: %2").arg(source, copyWhy));
    sqlite3* src = nullptr;
    const QByteArray c = QFile::encodeName(converted);
    if (sqlite3_open_v2(c.constData(), &src, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString why = src ? QString::fromUtf8(sqlite3_errmsg(src)) : QStringLiteral("out of memory");
        sqlite3_close(src);
        QFile::remove(converted);
        return failed(QStringLiteral("nothing was replaced: %1").arg(why));
    }
    const auto dropConverted = [&] {
        sqlite3_close(src);
        QFile::remove(converted);
        QFile::remove(converted + QStringLiteral("-journal"));
    };
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(dst));
        dropConverted();
        return failed(QStringLiteral("nothing was replaced: %1").arg(why));
    }
    // A first step that copies no page takes the working database's write lock (waiting for a
    // desk that is saving) and holds it to the end: from here on the other desks' saves wait,
    // so the data kept aside below is exactly the data that is replaced.
    int rc = sqlite3_backup_step(b, 0);
    CopyResult r;
    r.rows = expected;
    QString why;
    if (rc != SQLITE_OK)
        why = QStringLiteral("the working database stayed busy (%1)").arg(QString::fromUtf8(sqlite3_errstr(rc)));
    if (why.isEmpty()) {
        const QString base = target + QStringLiteral(".replaced-")
                             + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        r.keptAside = base;
        for (int n = 2; QFileInfo::exists(r.keptAside); ++n)
            r.keptAside = base + QStringLiteral("-%1").arg(n);
        // Read through a connection of its own: the restore's connection belongs to the
        // backup until it ends. It sees the last saved state, which nobody can change now.
        sqlite3* reader = nullptr;
        const QByteArray t = QFile::encodeName(target);
        if (sqlite3_open_v2(t.constData(), &reader, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            why = reader ? QString::fromUtf8(sqlite3_errmsg(reader)) : QStringLiteral("out of memory");
        else
            why = copyPages(reader, r.keptAside);
        if (!why.isEmpty()) {
            why = QStringLiteral("the present data could not be kept aside: %1").arg(why);
            r.keptAside.clear();
        }
        // The restored data gets a generation that neither the present data nor the backup
        // had, in the same write: a desk that opened the present data finds at its next save
        // that the data it worked on is gone, however alike the two are.
        qint64 present = 0, restored = 0;
        if (why.isEmpty()
            && (!numberOf(reader, "PRAGMA application_id", &present)
                || !numberOf(src, "PRAGMA application_id", &restored)))
            why = QStringLiteral("the generation of the data cannot be read");
        if (why.isEmpty()) {
            r.generation = db::nextGeneration(present, restored);
            const QByteArray set = QByteArrayLiteral("PRAGMA application_id=") + QByteArray::number(r.generation);
            if (sqlite3_exec(src, set.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                why = QStringLiteral("the generation of the data cannot be set: %1")
                          .arg(QString::fromUtf8(sqlite3_errmsg(src)));
        }
        sqlite3_close(reader);
    }
    if (why.isEmpty()) {
        rc = sqlite3_backup_step(b, -1);
        if (rc != SQLITE_DONE)
            why = QString::fromUtf8(sqlite3_errstr(rc));
    }
    // Ends the write: committed when every page was copied, else rolled back whole.
    sqlite3_backup_finish(b);
    dropConverted();
    if (!why.isEmpty()) {
        if (!r.keptAside.isEmpty())
            QFile::remove(r.keptAside);
        return failed(QStringLiteral("nothing was replaced: %1").arg(why));
    }
    r.ok = true;
    // This desk goes on with the data it restored.
    db::watchGeneration(live);
    logWarning(QStringLiteral("database %1 restored from %2; the replaced data is kept as %3").arg(target, source, r.keptAside));
    return r;
}

}  // namespace kesta::service
