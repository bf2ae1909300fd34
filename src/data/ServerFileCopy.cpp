#include "data/ServerFileCopy.h"

#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Users.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>

#include <libpq-fe.h>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
// the titles, and the first user it asks for; and the save tokens, which only tell a desk
// whether a save of its counted and are no work of their own. A database holding rows in
// these only (and in the test-name master the menu rows a start writes, as it wrote them)
// has seen no work yet; the copy puts the copied rows in their place.
bool firstStartTable(const QString& table)
{
    for (const char* name : {"RPTSS", "RPT", "GN_MAST", "USM", "COMPD", "SAVE_TOKEN"})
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

bool isUsers(const TableDef& t) { return t.name.compare(QLatin1String("USM"), Qt::CaseInsensitive) == 0; }

bool isMenuTests(const TableDef& t) { return t.name.compare(QLatin1String("TNMK"), Qt::CaseInsensitive) == 0; }

// Whether a stored value is the one a first start writes (nothing: an empty column): texts
// exactly as written, numbers as numbers, so a row a user changed is no first start's row.
bool sameValue(const QVariant& stored, const QVariant& written, ColumnDef::Type type)
{
    if (!written.isValid() || written.isNull())
        return stored.isNull();
    if (stored.isNull())
        return false;
    if (type == ColumnDef::Type::Text)
        return stored.toString() == written.toString();
    bool a = false, b = false;
    const double x = stored.toDouble(&a), y = written.toDouble(&b);
    return a && b ? x == y : stored.toString() == written.toString();
}

// Whether the test-name master holds a row that no first start wrote (the menu rows a new
// database starts with are compared by every column with what the start writes). Nothing
// when it cannot be read: the reason is given.
std::optional<bool> holdsOwnTests(QSqlDatabase d, const TableDef& t, QString* why)
{
    const QList<QVariantMap> written = newFileMenuTestRows();
    QStringList names;
    for (const ColumnDef& c : t.columns)
        names << QStringLiteral("\"%1\"").arg(c.name);
    QSqlQuery q = exec(d, QStringLiteral("SELECT %1 FROM \"%2\"").arg(names.join(QLatin1Char(',')), t.name), {}, why);
    if (!q.isActive())
        return std::nullopt;
    while (q.next()) {
        const bool firstStart = std::any_of(written.begin(), written.end(), [&](const QVariantMap& row) {
            for (int i = 0; i < t.columns.size(); ++i)
                if (!sameValue(q.value(i), row.value(t.columns.at(i).name), t.columns.at(i).type))
                    return false;
            return true;
        });
        if (!firstStart)
            return true;
    }
    return false;
}

// Whether the account of this server connection owns every table of its schema and may make
// new ones there: only such an account writes the users' table, and builds the indexes anew.
bool ownsServerTables(const QSqlDatabase& d)
{
    QSqlQuery q(d);
    return q.exec(QStringLiteral("SELECT has_schema_privilege(current_schema(), 'CREATE') AND NOT EXISTS (SELECT 1 "
                                 "FROM pg_tables WHERE schemaname = current_schema() AND NOT pg_has_role(tableowner, "
                                 "'USAGE'))"))
        && q.next() && q.value(0).toBool();
}

// The users go whole, through the program's own reads and writes of them: read from a server
// through the login's function (the desks' account reads no password column), and written
// into one by the account that owns it, the only one that may.
bool copyUsers(QSqlDatabase from, QSqlDatabase to, CopyProgress& progress, const CopyProgressFn& tell, QString* why)
{
    const auto rows = users::all(from, why);
    if (!rows || !users::replaceAll(to, *rows, why))
        return false;
    progress.tableDone += rows->size();
    progress.done += rows->size();
    if (tell && !rows->isEmpty())
        tell(progress);
    return true;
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

// The server's COPY text: a line per row, the values apart by tabs; \N for NULL; backslash,
// tab, line feed and carriage return escaped; bytes as the hex form of bytea. The lines are
// written straight into one large buffer: a copy of years of bills is tens of millions of
// values, and a temporary string per value cost more than the server's work on them.
void appendEscaped(std::string& out, const char* p, std::size_t n)
{
    const char* run = p;
    const char* const end = p + n;
    for (; p < end; ++p) {
        const char c = *p;
        if (c != '\\' && c != '\t' && c != '\n' && c != '\r') [[likely]]
            continue;
        out.append(run, std::size_t(p - run));
        out += '\\';
        out += c == '\\' ? '\\' : c == '\t' ? 't' : c == '\n' ? 'n' : 'r';
        run = p + 1;
    }
    out.append(run, std::size_t(end - run));
}

// A text as UTF-8 the server takes: as stored when it is valid UTF-8 (the common case, checked
// only when a byte is not ASCII); otherwise as the program itself reads it, with replacement
// characters, which is what a desk showed of it.
void appendText(std::string& out, const char* p, std::size_t n)
{
    bool ascii = true;
    for (std::size_t i = 0; i < n && ascii; ++i)
        ascii = static_cast<unsigned char>(p[i]) < 0x80;
    if (ascii) {
        appendEscaped(out, p, n);
        return;
    }
    const QByteArray text = QString::fromUtf8(p, qsizetype(n)).toUtf8();
    appendEscaped(out, text.constData(), std::size_t(text.size()));
}

void appendNumber(std::string& out, qint64 v)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, r.ptr);
}

// The shortest text that reads back as the same double.
void appendNumber(std::string& out, double v)
{
    char digits[32];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, r.ptr);
}

void appendBytes(std::string& out, const unsigned char* p, std::size_t n)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\\\x";
    for (std::size_t i = 0; i < n; ++i) {
        out += hex[p[i] >> 4];
        out += hex[p[i] & 0xf];
    }
}

void appendCopyValue(std::string& out, const QVariant& v)
{
    if (v.isNull()) {
        out += "\\N";
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        appendBytes(out, reinterpret_cast<const unsigned char*>(b.constData()), std::size_t(b.size()));
        return;
    }
    case QMetaType::Double: appendNumber(out, v.toDouble()); return;
    default: {
        const QByteArray text = v.toString().toUtf8();
        appendEscaped(out, text.constData(), std::size_t(text.size()));
    }
    }
}

// One table's rows in their stored order, each appended to a buffer as a line of COPY text.
class RowReader {
public:
    virtual ~RowReader() = default;
    // Appends the next row's line: false at the end, or when the read failed (error() says).
    virtual bool appendNext(std::string& out) = 0;
    virtual QString error() const = 0;
};

// A file read through the engine's own interface, on the connection (and so in the snapshot)
// of `from`: a value goes from the engine's page straight into the buffer.
class FileRowReader : public RowReader {
public:
    FileRowReader(sqlite3* db, int columns) : db_(db), columns_(columns) {}
    ~FileRowReader() override { sqlite3_finalize(statement_); }
    bool start(const QString& sql)
    {
        const QByteArray s = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, s.constData(), int(s.size()), &statement_, nullptr) != SQLITE_OK) {
            error_ = QString::fromUtf8(sqlite3_errmsg(db_));
            return false;
        }
        return true;
    }
    bool appendNext(std::string& out) override
    {
        const int step = sqlite3_step(statement_);
        if (step != SQLITE_ROW) {
            if (step != SQLITE_DONE)
                error_ = QString::fromUtf8(sqlite3_errmsg(db_));
            return false;
        }
        for (int i = 0; i < columns_; ++i) {
            if (i > 0)
                out += '\t';
            switch (sqlite3_column_type(statement_, i)) {
            case SQLITE_NULL: out += "\\N"; break;
            case SQLITE_INTEGER: appendNumber(out, qint64(sqlite3_column_int64(statement_, i))); break;
            case SQLITE_FLOAT: appendNumber(out, sqlite3_column_double(statement_, i)); break;
            case SQLITE_BLOB: {
                const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(statement_, i));
                appendBytes(out, p, std::size_t(sqlite3_column_bytes(statement_, i)));
                break;
            }
            default: {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(statement_, i));
                appendText(out, p, std::size_t(sqlite3_column_bytes(statement_, i)));
            }
            }
        }
        out += '\n';
        return true;
    }
    QString error() const override { return error_; }

private:
    sqlite3* db_;
    int columns_;
    sqlite3_stmt* statement_ = nullptr;
    QString error_;
};

// Any other source, through the driver's query.
class QueryRowReader : public RowReader {
public:
    QueryRowReader(QSqlQuery& rows, int columns) : rows_(rows), columns_(columns) {}
    bool appendNext(std::string& out) override
    {
        if (!rows_.next())
            return false;
        for (int i = 0; i < columns_; ++i) {
            if (i > 0)
                out += '\t';
            appendCopyValue(out, rows_.value(i));
        }
        out += '\n';
        return true;
    }
    QString error() const override { return rows_.lastError().isValid() ? messageOf(rows_.lastError()) : QString(); }

private:
    QSqlQuery& rows_;
    int columns_;
};

sqlite3* sqliteHandleOf(const QSqlDatabase& d)
{
    const QVariant v = d.driver() ? d.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

QString serverMessage(PGconn* c)
{
    return QString::fromUtf8(PQerrorMessage(c)).trimmed();
}

// Hands chunks of COPY text to the server from a thread of its own, so that the next rows
// are read and written out while the server takes the last ones: done one after the other,
// each side waited for the other most of the time. The thread alone uses the connection
// until finish() returns.
class CopySender {
public:
    explicit CopySender(PGconn* c) : c_(c), thread_([this] { run(); }) {}
    ~CopySender() { finish(); }
    CopySender(const CopySender&) = delete;
    CopySender& operator=(const CopySender&) = delete;

    // An empty buffer for the next chunk, one the thread has sent when there is one.
    std::string buffer()
    {
        std::lock_guard lock(m_);
        if (spare_.empty())
            return {};
        std::string b = std::move(spare_.back());
        spare_.pop_back();
        b.clear();
        return b;
    }
    // Queues a chunk of `rows` rows, waiting while a few are queued already. False once a
    // send has failed.
    bool push(std::string&& chunk, int rows)
    {
        std::unique_lock lock(m_);
        changed_.wait(lock, [this] { return failed_ || queued_.size() < kQueued; });
        if (failed_)
            return false;
        queued_.push_back({std::move(chunk), rows});
        changed_.notify_all();
        return true;
    }
    // The rows of each chunk sent since the last call, in order.
    std::vector<int> sent()
    {
        std::lock_guard lock(m_);
        return std::exchange(sent_, {});
    }
    // Waits until every queued chunk is sent (or a send failed) and the thread has ended;
    // the failure's text, empty when all went.
    QString finish()
    {
        {
            std::lock_guard lock(m_);
            closing_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable())
            thread_.join();
        return failure_;
    }

private:
    static constexpr std::size_t kQueued = 3;
    struct Chunk {
        std::string text;
        int rows = 0;
    };

    void run()
    {
        for (;;) {
            Chunk next;
            {
                std::unique_lock lock(m_);
                changed_.wait(lock, [this] { return closing_ || !queued_.empty(); });
                if (queued_.empty())
                    return;
                next = std::move(queued_.front());
                queued_.pop_front();
                changed_.notify_all();
            }
            const bool ok = PQputCopyData(c_, next.text.data(), int(next.text.size())) == 1;
            std::lock_guard lock(m_);
            if (!ok) {
                failure_ = serverMessage(c_);
                failed_ = true;
                queued_.clear();
                changed_.notify_all();
                return;
            }
            sent_.push_back(next.rows);
            spare_.push_back(std::move(next.text));
        }
    }

    PGconn* c_;
    std::mutex m_;
    std::condition_variable changed_;
    std::deque<Chunk> queued_;
    std::vector<std::string> spare_;
    std::vector<int> sent_;
    bool closing_ = false;
    bool failed_ = false;
    QString failure_;
    std::thread thread_;
};

// The server side: the rows go through the server's bulk load (COPY ... FROM STDIN) on the
// copy's own connection, inside its transaction, many times faster than INSERT statements.
bool copyRowsToServer(RowReader& rows, QSqlDatabase to, const TableDef& t, const QString& names,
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
    // The progress is told as the server is handed each chunk.
    auto tellSent = [&](const std::vector<int>& chunks) {
        for (const int n : chunks) {
            progress.tableDone += n;
            progress.done += n;
            if (tell)
                tell(progress);
        }
    };
    constexpr int kRowsPerSend = 2000;
    QString failure;
    bool ok = true;
    bool readFailed = false;
    {
        CopySender sender(c);
        std::string chunk = sender.buffer();
        int pending = 0;
        while (ok && rows.appendNext(chunk))
            if (++pending == kRowsPerSend) {
                ok = sender.push(std::move(chunk), std::exchange(pending, 0));
                chunk = sender.buffer();
                tellSent(sender.sent());
            }
        if (ok && !rows.error().isEmpty()) {
            ok = false;
            readFailed = true;
            failure = rows.error();
        }
        if (ok && pending > 0)
            ok = sender.push(std::move(chunk), pending);
        if (const QString sendFailure = sender.finish(); !sendFailure.isEmpty()) {
            ok = false;
            if (failure.isEmpty())
                failure = sendFailure;
        }
        tellSent(sender.sent());
    }
    // A load broken off is ended with an error, so that the server drops what it took.
    if (PQputCopyEnd(c, ok ? nullptr : "the copy was broken off") != 1 && ok) {
        ok = false;
        failure = serverMessage(c);
    }
    // The server's own error (a value it refused) says more than a send it made fail.
    QString refused;
    while ((r = PQgetResult(c))) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && refused.isEmpty())
            refused = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
    }
    if (!refused.isEmpty() && !readFailed) {
        ok = false;
        failure = refused;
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
    const QString select = forEngine(engineOf(from), QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(names, t.name));
    if (engineOf(to) == Engine::Postgres) {
        if (sqlite3* file = engineOf(from) == Engine::Sqlite ? sqliteHandleOf(from) : nullptr) {
            FileRowReader reader(file, int(t.columns.size()));
            if (!reader.start(select)) {
                *why = reader.error();
                return false;
            }
            return copyRowsToServer(reader, to, t, names, progress, tell, why);
        }
    }
    QSqlQuery rows(from);
    rows.setForwardOnly(true);
    if (!rows.exec(select)) {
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
    if (engineOf(to) == Engine::Postgres) {
        QueryRowReader reader(rows, columns);
        return copyRowsToServer(reader, to, t, names, progress, tell, why);
    }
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

// The sessions on this server database but this one's, of any account; -1 when the server
// does not tell.
qint64 otherConnections(QSqlDatabase d, QString* why)
{
    QSqlQuery q = exec(d,
                       // Another account's sessions show no kind to an account without the right to
                       // read others' statistics: a session of an account is a client's then.
                       QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                                      "pg_backend_pid() AND (backend_type = 'client backend' OR (backend_type IS NULL "
                                      "AND usesysid IS NOT NULL))"),
                       {}, why);
    return q.next() ? q.value(0).toLongLong() : -1;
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

    // The users go with their types: on a server only the account that owns the database may
    // put them in place. Anyone holding the desks' password could otherwise give a user any
    // type, by setting the lab's rows aside inside a transaction of their own for a moment.
    const bool server = engineOf(to) == Engine::Postgres;
    if (server && !ownsServerTables(to))
        return fail(error, QStringLiteral("the account %1 does not own the server database %2, and only its owner puts "
                                          "the users and their types in place: copy with the owner's account, "
                                          "--copy-to-server --owner OWNER (the owner's password is read from standard "
                                          "input). Nothing was copied.")
                               .arg(to.userName(), to.databaseName()));
    Transaction tx(to, Transaction::Mode::Write);
    if (!tx.ok())
        return fail(error, tx.failure(QStringLiteral("cannot write the target database")));
    if (!schema::missing(to, edition).isEmpty() && !schema::createMissing(to, edition, &why))
        return fail(error, why);
    // The desks log in and change users through the owner's functions: a database the copy
    // made is as ready for them as one a start made.
    if (server && !users::serverFunctionsPresent(to) && !users::installServerFunctions(to, &why))
        return fail(error, why);
    for (const TableDef& t : all) {
        if (t.working || firstStartTable(t.name))
            continue;
        const std::optional<bool> work = isMenuTests(t) ? holdsOwnTests(to, t, &why) : std::optional<bool>(holdsRows(to, t));
        if (!work)
            return fail(error, QStringLiteral("%1: %2").arg(t.name, why));
        if (*work)
            return fail(error, QStringLiteral("the target database already holds the lab's work (table %1 holds rows); "
                                              "nothing was copied. The copy goes into a new database, or one that "
                                              "desks have only been started on: make a new empty database "
                                              "(createdb), name it in kesta.ini and copy again")
                                   .arg(t.name));
    }
    // What a first start wrote gives way to the copied settings, titles, menu rows and users.
    for (const TableDef& t : tables)
        if ((firstStartTable(t.name) || isMenuTests(t)) && !isUsers(t)
            && !exec(to, QStringLiteral("DELETE FROM \"%1\"").arg(t.name), {}, &why).isActive())
            return fail(error, QStringLiteral("%1: %2").arg(t.name, why));

    // The indexes are built once over all the rows rather than kept up row by row: dropped
    // here and made again below, inside the same transaction (on a server the account owns
    // every table, as asked above).
    QStringList indexes;
    for (const TableDef& t : tables)
        for (const QString& extra : t.extra)
            if (const QString index = indexOf(extra); !index.isEmpty()) {
                if (!exec(to, QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(index), {}, &why).isActive())
                    return fail(error, QStringLiteral("%1: %2").arg(t.name, why));
                indexes << extra;
            }
    // On a server each table's row key is an index too, kept up row by row as the rows go in:
    // a third of the server's work on them. Dropped with the others and made again over all
    // the rows, under the name it had.
    QList<std::pair<QString, QString>> keys;
    if (server)
        for (const TableDef& t : tables) {
            QSqlQuery key = exec(to,
                                 QStringLiteral("SELECT conname, pg_get_constraintdef(oid) FROM pg_constraint "
                                                "WHERE conrelid = to_regclass(?) AND contype = 'p'"),
                                 {t.name.toLower()}, &why);
            if (!key.isActive())
                return fail(error, QStringLiteral("%1: %2").arg(t.name, why));
            if (!key.next())
                continue;
            const QString name = key.value(0).toString();
            const QString definition = key.value(1).toString();
            if (!exec(to, QStringLiteral("ALTER TABLE \"%1\" DROP CONSTRAINT \"%2\"").arg(t.name, name), {}, &why).isActive())
                return fail(error, QStringLiteral("%1: %2").arg(t.name, why));
            keys.append({t.name, QStringLiteral("ALTER TABLE \"%1\" ADD CONSTRAINT \"%2\" %3").arg(t.name, name, definition)});
        }
    for (int i = 0; i < tables.size(); ++i) {
        const TableDef& t = tables.at(i);
        progress.table = t.name;
        progress.tableDone = 0;
        progress.tableRows = counts.at(i);
        if (!(isUsers(t) ? copyUsers(sourceOf(t), to, progress, options.progress, &why)
                         : copyRows(sourceOf(t), to, t, progress, options.progress, &why)))
            return fail(error, QStringLiteral("%1: %2").arg(t.name, why));
        // The table's rows counted in the snapshot are the rows it gave.
        if (progress.tableDone != progress.tableRows)
            return fail(error, QStringLiteral("%1: %2 rows read of %3").arg(t.name).arg(progress.tableDone).arg(progress.tableRows));
        if (options.progress && progress.tableRows == 0)
            options.progress(progress);
    }
    // The indexes of years of bills are sorted in memory and by several server processes at
    // once: the server's defaults sort them on disk in one process, two to three times slower.
    // Raised (never lowered) for this transaction only; a server with fewer processes to spare
    // uses fewer.
    if ((!indexes.isEmpty() || !keys.isEmpty()) && engineOf(to) == Engine::Postgres
        && !exec(to, QStringLiteral("SELECT set_config(name, CASE name WHEN 'maintenance_work_mem' THEN '512MB' ELSE '4' END, true) "
                                    "FROM pg_settings WHERE (name = 'maintenance_work_mem' AND setting::bigint < 524288) "
                                    "OR (name = 'max_parallel_maintenance_workers' AND setting::int < 4)"),
                 {}, &why)
                .isActive())
        return fail(error, why);
    for (const auto& [table, key] : keys)
        if (!exec(to, key, {}, &why).isActive())
            return fail(error, QStringLiteral("%1: %2").arg(table, why));
    for (const QString& index : indexes)
        if (!exec(to, index, {}, &why).isActive())
            return fail(error, QStringLiteral("%1: %2").arg(indexOf(index), why));
    if (!options.dataFile.isEmpty()
        && !exec(to, QStringLiteral("UPDATE RPTSS SET D_DATA_FL = ?"), {options.dataFile}, &why).isActive())
        return fail(error, QStringLiteral("RPTSS: %1").arg(why));
    return tx.commit(error);
}

bool copyProgramDatabase(bool toServer, Edition edition, QString* error, const CopyProgressFn& progress,
                         const ServerAccount& owner)
{
    const ServerSettings server = serverSettings();
    if (const QString fault = server.fault(); !fault.isEmpty())
        return fail(error, fault);
    const QString file = programFolderFile();
    if (toServer != QFileInfo::exists(file))
        return fail(error, toServer ? QStringLiteral("%1 does not exist").arg(file)
                                    : QStringLiteral("%1 exists already: move it away first").arg(file));
    QString why;
    ServerSettings account = server;
    if (!owner.user.trimmed().isEmpty()) {
        account.user = owner.user.trimmed();
        account.password = owner.password;
    }
    QSqlDatabase serverDb = account.user == server.user ? serverConnection(&why) : openServer(account, &why);
    if (!serverDb.isOpen())
        return fail(error, QStringLiteral("cannot open the server database %1 as %2: %3").arg(server.name, account.user, why));
    // The owner copies into a database whose desks work with an account of their own only once
    // it is prepared for them: their rights and the users' functions come with the preparing.
    if (toServer && account.user != server.user
        && (!schema::missing(serverDb, edition).isEmpty() || !users::serverFunctionsPresent(serverDb)))
        return fail(error, QStringLiteral("the server database %1 is not prepared for the desks' account %2: prepare it "
                                          "first (--prepare-server --owner %3), then copy. Nothing was copied.")
                               .arg(server.name, server.user, account.user));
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
    // The copy holds the server database's write lock, and with the owner's account its tables,
    // for as long as it runs: a desk working meanwhile would wait for it no longer than any
    // save waits and then fail. So it begins only with no other connection to the database.
    if (const qint64 others = otherConnections(serverDb, &why); others != 0)
        return fail(error, others < 0 ? QStringLiteral("cannot ask the server who is connected: %1").arg(why)
                                      : QStringLiteral("%1 other connection(s) to the server database %2 are open (desks "
                                                       "that are running?): close them and copy again. Nothing was copied.")
                                            .arg(others)
                                            .arg(server.name));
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
