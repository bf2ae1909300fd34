#include "data/Database.h"

#include "common/AppPaths.h"
#include "common/Globals.h"
#include "common/Log.h"
#include "data/Schema.h"
#include "data/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesta {
namespace db {

namespace {

QString connectionName(const QString& canonicalPath) { return QStringLiteral("kesta:") + canonicalPath; }

// The one key of the advisory lock that stands for the server database's write lock.
constexpr qint64 kWriteLockKey = 0x4b455354;  // "KEST"

ServerLimits& limitsInForce()
{
    static ServerLimits limits;
    return limits;
}

// The server's side of the limits, for this session. A waiting statement (the write lock
// among them) gives up after the same while as on a file; a session idle inside a
// transaction is ended, so a frozen desk cannot keep the write lock; and the server probes
// a quiet connection, so a desk PC that died mid-save is noticed in seconds rather than
// hours. Each is set on its own: a server without one of them still takes the others.
void applyLimits(QSqlDatabase& d)
{
    const ServerLimits l = limitsInForce();
    const QString statements[] = {
        QStringLiteral("SET lock_timeout = %1").arg(l.lockWaitMs),
        QStringLiteral("SET idle_in_transaction_session_timeout = %1").arg(l.idleInTransactionMs),
        QStringLiteral("SET tcp_keepalives_idle = 3"),
        QStringLiteral("SET tcp_keepalives_interval = 1"),
        QStringLiteral("SET tcp_keepalives_count = 3"),
        QStringLiteral("SET tcp_user_timeout = 10000"),
    };
    for (const QString& sql : statements) {
        QSqlQuery q(d);
        if (!q.exec(sql))
            logWarning(QStringLiteral("the server did not take \"%1\": %2").arg(sql, q.lastError().text()));
    }
}

// Keeps the server's message ending a session, for the statement that then fails.
void keepServerNotices(QSqlDatabase& d);

// Engine settings of a new physical connection: several desks may write one file, so a
// writer waits for its neighbour instead of failing at once. The wait is set first: even
// switching the journal mode needs the file for a moment.
void configure(QSqlDatabase& d)
{
    if (engineOf(d) == Engine::Sqlite) {
        exec(d, QStringLiteral("PRAGMA busy_timeout=%1").arg(kBusyTimeoutMs));
        exec(d, QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(d, QStringLiteral("PRAGMA synchronous=NORMAL"));
        watchGeneration(d);
    } else {
        keepServerNotices(d);
        QSqlQuery(d).exec(QStringLiteral("SET client_min_messages = warning"));
        applyLimits(d);
        schema::prepareServer(d);
    }
    schema::createWorkingTables(d, G().edition);
}

QString serverConnectionName(const ServerSettings& s)
{
    return QStringLiteral("kesta:server:%1:%2:%3:%4").arg(s.host).arg(s.port).arg(s.name, s.user);
}

QSqlDatabase openServerNamed(const ServerSettings& s, const QString& name, QString* error)
{
    if (const QString fault = s.fault(); !fault.isEmpty()) {
        logWarning(QStringLiteral("database server: %1").arg(fault));
        if (error)
            *error = fault;
        return {};
    }
    QSqlDatabase d = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    d.setHostName(s.host);
    d.setPort(s.port);
    d.setDatabaseName(s.name);
    d.setUserName(s.user);
    d.setPassword(s.password);
    d.setConnectOptions(serverConnectOptions(s));
    if (!d.open()) {
        // The driver's text names host and database, never the password.
        const QSqlError e = d.lastError();
        const QString why = (e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText()).simplified();
        logWarning(QStringLiteral("cannot open the server database %1 on %2: %3").arg(s.name, s.host, why));
        if (error)
            *error = why;
        return d;
    }
    configure(d);
    return d;
}

// The statement for the server: quoted names in lower case and the temporary schema by its
// server name; quoted texts stay as they are.
QString lowerQuotedNames(const QString& sql)
{
    QString out;
    out.reserve(sql.size());
    enum { Plain, Name, Text } state = Plain;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        switch (state) {
        case Plain:
            // The file's schema of temporary tables is "temp", the server's "pg_temp".
            if ((c == u't' || c == u'T') && sql.mid(i, 5).compare(QLatin1String("temp."), Qt::CaseInsensitive) == 0
                && (i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == u'_'))) {
                out += QLatin1String("pg_temp.");
                i += 4;
                break;
            }
            if (c == u'"')
                state = Name;
            else if (c == u'\'')
                state = Text;
            out += c;
            break;
        case Name:
            if (c == u'"')
                state = Plain;
            out += c.toLower();
            break;
        case Text:
            if (c == u'\'')
                state = Plain;
            out += c;
            break;
        }
    }
    return out;
}

// The generation each file connection of this process works on, by connection name.
std::map<QString, qint64>& watchedGenerations()
{
    static std::map<QString, qint64> watched;
    return watched;
}

// This process's presence on each database file it has open, by the file's canonical path.
std::map<QString, std::unique_ptr<DeskPresence>>& presences()
{
    static std::map<QString, std::unique_ptr<DeskPresence>> held;
    return held;
}

QString presenceKey(const QString& databaseFile)
{
    const QFileInfo info(databaseFile);
    return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
}

void markPresence(const QString& databaseFile)
{
    auto& held = presences();
    const QString key = presenceKey(databaseFile);
    if (held.find(key) == held.end())
        held.emplace(key, std::make_unique<DeskPresence>(databaseFile));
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
    markPresence(canonical);
    return d;
}

}  // namespace

ServerLimits serverLimits() { return limitsInForce(); }

void setServerLimits(const ServerLimits& limits)
{
    limitsInForce() = limits;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase d = QSqlDatabase::database(name, false);
        if (name.startsWith(QStringLiteral("kesta:")) && d.isOpen() && engineOf(d) == Engine::Postgres)
            applyLimits(d);
    }
}

QString serverConnectOptions()
{
    // A server that does not answer a connection is given up after 5 s. The desk probes a
    // quiet connection after 3 s, every second, 3 times, and gives up on data the other end
    // has not taken for 10 s: a cable pulled or a server gone is told within seconds.
    return QStringLiteral("connect_timeout=5;keepalives=1;keepalives_idle=3;keepalives_interval=1;keepalives_count=3;"
                          "tcp_user_timeout=10000");
}

QString programFolderFile() { return AppPaths::file(QStringLiteral("ZORIVA.db")); }
QString olderDataFile() { return AppPaths::file(QStringLiteral("DIDORER.db")); }

bool ServerSettings::isServer() const
{
    return !driver.trimmed().isEmpty() && driver.trimmed().compare(QStringLiteral("QSQLITE"), Qt::CaseInsensitive) != 0;
}

QString ServerSettings::fault() const
{
    if (!isServer())
        return QStringLiteral("no database server is configured");
    if (driver.trimmed().compare(QStringLiteral("QPSQL"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("the database driver \"%1\" in kesta.ini is not known (QSQLITE or QPSQL)").arg(driver);
    if (name.trimmed().isEmpty())
        return QStringLiteral("the database name is not set in kesta.ini");
    if (!passwordFault.isEmpty())
        return passwordFault;
    static const QStringList sslModes{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                      QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    if (!sslMode.isEmpty() && !sslModes.contains(sslMode))
        return QStringLiteral("SslMode=%1 in kesta.ini is not known (%2)").arg(sslMode, sslModes.join(QStringLiteral(", ")));
    static const QStringList bindings{QStringLiteral("disable"), QStringLiteral("prefer"), QStringLiteral("require")};
    if (!channelBinding.isEmpty() && !bindings.contains(channelBinding))
        return QStringLiteral("ChannelBinding=%1 in kesta.ini is not known (%2)")
            .arg(channelBinding, bindings.join(QStringLiteral(", ")));
    // The driver takes its options as one list separated by semicolons.
    if (sslRootCert.contains(QLatin1Char(';')))
        return QStringLiteral("SslRootCert in kesta.ini names a file with a ';' in its path: move the file");
    if (!sslRootCert.isEmpty() && !QFileInfo(sslRootCert).isFile())
        return QStringLiteral("SslRootCert in kesta.ini names %1, which is not a file").arg(sslRootCert);
    return {};
}

namespace {

// An option value as the client library reads it: in single quotes, with \ and \' inside.
QString optionValue(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// The password line of the [Database] group as it stands in kesta.ini; nothing when there is none.
std::optional<QString> passwordLine()
{
    QFile f(AppPaths::iniPath());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool inGroup = false;
    for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            inGroup = t == QLatin1String("[Database]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inGroup && eq > 0 && line.left(eq).trimmed() == QLatin1String("Password"))
            return line.mid(eq + 1);
    }
    return std::nullopt;
}

// Why a password line would be read as something other than what it shows: the file's rules
// take a comma or a semicolon outside double quotes as the end of the value, and a backslash
// as the start of an escape, so only \\ and \" stand for a backslash and a quote.
QString passwordLineFault(const QString& line)
{
    const QString value = line.trimmed();
    const bool quoted = value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))
        && !value.endsWith(QLatin1String("\\\""));
    const QString body = quoted ? value.mid(1, value.size() - 2) : value;
    const QString how = QStringLiteral("write it in double quotes, Password=\"...\", with \\\\ for a backslash and \\\" "
                                       "for a double quote");
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == u'\\') {
            if (i + 1 < body.size() && (body.at(i + 1) == u'\\' || body.at(i + 1) == u'"')) {
                ++i;
                continue;
            }
            return QStringLiteral("the password in kesta.ini holds a backslash on its own: ") + how;
        }
        if (c == u'"')
            return QStringLiteral("the password in kesta.ini holds a double quote on its own: ") + how;
        if (!quoted && (c == u',' || c == u';'))
            return QStringLiteral("the password in kesta.ini holds a %1 outside quotes: ")
                       .arg(c == u',' ? QStringLiteral("comma") : QStringLiteral("semicolon"))
                + how;
    }
    return {};
}

}  // namespace

QString serverConnectOptions(const ServerSettings& s)
{
    QStringList options{serverConnectOptions()};
    if (!s.sslMode.isEmpty())
        options << QStringLiteral("sslmode=") + s.sslMode;
    if (!s.sslRootCert.isEmpty())
        options << QStringLiteral("sslrootcert=") + optionValue(s.sslRootCert);
    if (!s.channelBinding.isEmpty())
        options << QStringLiteral("channel_binding=") + s.channelBinding;
    return options.join(QLatin1Char(';'));
}

std::optional<ServerSettings> serverNamedForTests()
{
    const QString name = qEnvironmentVariable("KESTA_TEST_PGDATABASE");
    if (name.isEmpty())
        return std::nullopt;
    ServerSettings s;
    s.driver = QStringLiteral("QPSQL");
    s.host = qEnvironmentVariable("KESTA_TEST_PGHOST");
    s.port = qEnvironmentVariableIntValue("KESTA_TEST_PGPORT");
    if (s.port <= 0)
        s.port = 5432;
    s.name = name;
    s.user = qEnvironmentVariable("KESTA_TEST_PGUSER");
    s.password = qEnvironmentVariable("KESTA_TEST_PGPASSWORD");
    return s;
}

ServerSettings serverSettings()
{
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    ServerSettings s;
    s.driver = ini.value(QStringLiteral("Driver")).toString().trimmed();
    s.host = ini.value(QStringLiteral("Host")).toString().trimmed();
    bool ok = false;
    const int port = ini.value(QStringLiteral("Port")).toInt(&ok);
    if (ok && port > 0)
        s.port = port;
    s.name = ini.value(QStringLiteral("Name")).toString().trimmed();
    s.user = ini.value(QStringLiteral("User")).toString().trimmed();
    s.password = ini.value(QStringLiteral("Password")).toString();
    if (const std::optional<QString> typed = passwordLine())
        s.passwordFault = passwordLineFault(*typed);
    s.sslMode = ini.value(QStringLiteral("SslMode")).toString().trimmed().toLower();
    s.sslRootCert = ini.value(QStringLiteral("SslRootCert")).toString().trimmed();
    s.channelBinding = ini.value(QStringLiteral("ChannelBinding")).toString().trimmed().toLower();
    return s;
}

void writeServerSettings(const ServerSettings& s)
{
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    ini.remove(QStringLiteral("Database"));
    if (!s.driver.isEmpty()) {
        ini.beginGroup(QStringLiteral("Database"));
        ini.setValue(QStringLiteral("Driver"), s.driver);
        ini.setValue(QStringLiteral("Host"), s.host);
        ini.setValue(QStringLiteral("Port"), s.port);
        ini.setValue(QStringLiteral("Name"), s.name);
        ini.setValue(QStringLiteral("User"), s.user);
        ini.setValue(QStringLiteral("Password"), s.password);
        for (const auto& [key, value] : {std::pair{QStringLiteral("SslMode"), s.sslMode},
                                         std::pair{QStringLiteral("SslRootCert"), s.sslRootCert},
                                         std::pair{QStringLiteral("ChannelBinding"), s.channelBinding}})
            if (!value.isEmpty())
                ini.setValue(key, value);
        ini.endGroup();
    }
    ini.sync();
}

Engine engineOf(const QSqlDatabase& database)
{
    return database.driverName() == QLatin1String("QPSQL") ? Engine::Postgres : Engine::Sqlite;
}

QString forEngine(Engine engine, const QString& sql)
{
    return engine == Engine::Postgres ? lowerQuotedNames(sql) : sql;
}

QSqlRecord tableRecord(const QSqlDatabase& database, const QString& table)
{
    // The server holds the schema's names in lower case.
    return database.record(engineOf(database) == Engine::Postgres ? table.toLower() : table);
}

QSqlDatabase openServer(const ServerSettings& s, QString* error)
{
    return openServerNamed(s, serverConnectionName(s) + QStringLiteral(":other"), error);
}

QSqlDatabase serverConnection(QString* error)
{
    const ServerSettings s = serverSettings();
    const QString name = serverConnectionName(s);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase d = QSqlDatabase::database(name, false);
        // A server restarted or a cable pulled leaves the driver believing it is open: ask.
        if (d.isOpen()) {
            QSqlQuery probe(d);
            // A transaction that already failed answers too: the connection itself is fine.
            if (probe.exec(QStringLiteral("SELECT 1")) || probe.lastError().nativeErrorCode() == QLatin1String("25P02"))
                return d;
            logWarning(QStringLiteral("the server connection was lost (%1); connecting again").arg(probe.lastError().text()));
            d.close();
        }
    }
    return openServerNamed(s, name, error);
}

namespace {

// The first line of an engine's text without the server's severity prefix.
QString firstLineOf(const QString& raw)
{
    QString first = raw.section(QLatin1Char('\n'), 0, 0).trimmed();
    for (const char* prefix : {"ERROR:", "FATAL:", "PANIC:", "WARNING:"})
        if (first.startsWith(QLatin1String(prefix)))
            first = first.mid(qstrlen(prefix)).trimmed();
    return first.isEmpty() ? raw.simplified() : first;
}

PGconn* libraryConnection(const QSqlDatabase& database)
{
    if (engineOf(database) != Engine::Postgres || !database.driver())
        return nullptr;
    const QVariant h = database.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.data());
}

// The server's last words on a connection. A session the server ends while the desk is not
// waiting for an answer (idle inside a save, a stopped server) sends its reason at once; the
// client library hands it on as a notice, not as the error of the next statement, which
// reads only that the connection is closed. The reason is kept for that statement.
struct ServerNotices {
    PQnoticeProcessor previous = nullptr;
    PGconn* connection = nullptr;
    QString fatal;  // the server's message ending the session; empty while it runs
};

std::map<QString, std::unique_ptr<ServerNotices>>& noticesByConnection()
{
    static std::map<QString, std::unique_ptr<ServerNotices>> notices;
    return notices;
}

void keepNotice(void* arg, const char* message)
{
    auto* n = static_cast<ServerNotices*>(arg);
    // A session ended at a crash or an immediate stop of the server is told so as a warning.
    const QString text = QString::fromUtf8(message);
    if (text.startsWith(QLatin1String("FATAL:"))
        || (text.startsWith(QLatin1String("WARNING:")) && text.mid(8).trimmed().startsWith(QLatin1String("terminating connection"))))
        n->fatal = firstLineOf(text);
    if (n->previous)
        n->previous(nullptr, message);
}

void keepServerNotices(QSqlDatabase& d)
{
    PGconn* connection = libraryConnection(d);
    if (!connection)
        return;
    auto& n = noticesByConnection()[d.connectionName()];
    n = std::make_unique<ServerNotices>();
    n->connection = connection;
    // The driver sets no processor of its own: the one before is the library's, which
    // writes the notice out and takes no argument.
    n->previous = PQsetNoticeProcessor(connection, &keepNotice, n.get());
    if (n->previous == &keepNotice)
        n->previous = nullptr;
}

// Why a server connection that was open went bad: the server's message ending the session
// when it sent one, else the client library's last words (empty: `fallback`). Empty for a
// connection that is fine, was closed by the program or never opened. The driver takes
// such a connection for closed and gives no reason of its own.
QString lostConnectionMessage(const QSqlDatabase& database, const QString& fallback = {})
{
    PGconn* connection = libraryConnection(database);
    if (!connection || PQstatus(connection) != CONNECTION_BAD)
        return {};
    const auto& notices = noticesByConnection();
    if (const auto n = notices.find(database.connectionName());
        n != notices.end() && n->second->connection == connection && !n->second->fatal.isEmpty())
        return n->second->fatal;
    return fallback.isEmpty() ? firstLineOf(QString::fromUtf8(PQerrorMessage(connection))) : fallback;
}

const QString kConnectionLost = QStringLiteral("the connection to the database server was lost: ");
const QString kCannotReach = QStringLiteral("the database server cannot be reached");

}  // namespace

// An engine's error as a desk user reads it. The server's text carries a severity prefix,
// the place in a server function and the error code on lines of their own; its first line
// without the prefix is the message. The file's text is its message already.
QString messageOf(const QSqlError& e)
{
    // The server's "canceling statement due to lock timeout": another desk held on to what
    // this one needed for as long as a desk waits. Told in the file's own words.
    if (e.nativeErrorCode() == QLatin1String("55P03"))
        return QStringLiteral("database is locked");
    return firstLineOf(e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText());
}

QString notOpenReason(const QSqlDatabase& database)
{
    // Lost while open: the server ended the session, the link was cut, or the server stopped.
    if (const QString lost = lostConnectionMessage(database); !lost.isEmpty())
        return kConnectionLost + lost;
    const QSqlError e = database.lastError();
    const QString why = (e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText()).simplified();
    const QString what = engineOf(database) == Engine::Postgres ? kCannotReach : QStringLiteral("database not open");
    return why.isEmpty() ? what : what + QStringLiteral(": ") + why;
}

namespace {

// The server's codes for a session it ended (an administrator's command, a crash or an
// immediate stop, a session left idle inside a transaction) and for a connection that failed.
bool endsConnection(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("57P01") || code == QLatin1String("57P02") || code == QLatin1String("57P03")
        || code == QLatin1String("25P03") || code.startsWith(QLatin1String("08"));
}

}  // namespace

QString failureText(const QSqlDatabase& database, const QSqlError& error)
{
    const QString why = messageOf(error);
    if (engineOf(database) != Engine::Postgres)
        return why.isEmpty() ? notOpenReason(database) : why;
    // The connection went with the statement: the server ended the session (a desk left
    // idle inside a save, a session ended at the server), the link was cut, or the server
    // stopped. Its reason, or the client library's, is what the desk is told; the driver may
    // take such a connection for open still, as it does when the server's last words were
    // the answer to the statement itself.
    if (const QString lost = lostConnectionMessage(database, why); !lost.isEmpty())
        return kConnectionLost + lost;
    if (database.isOpen() && !endsConnection(error))
        return why.isEmpty() ? notOpenReason(database) : why;
    return why.isEmpty() ? notOpenReason(database) : kConnectionLost + why;
}

bool isConnectionFailure(const QString& text)
{
    return text.startsWith(kConnectionLost) || text.startsWith(kCannotReach);
}

namespace {

// The connection as it stands, or opened again (with its working tables) when the server no
// longer answers on it.
bool reopenIfLost(QSqlDatabase& d, QString* error)
{
    if (d.isOpen()) {
        QSqlQuery probe(d);
        if (probe.exec(QStringLiteral("SELECT 1")) || probe.lastError().nativeErrorCode() == QLatin1String("25P02"))
            return true;
        logWarning(QStringLiteral("the server connection was lost (%1); connecting again").arg(probe.lastError().text()));
        d.close();
    }
    if (!d.open()) {
        const QString why = notOpenReason(d);
        logWarning(QStringLiteral("cannot open the server database again: %1").arg(why));
        if (error)
            *error = why;
        return false;
    }
    configure(d);
    return true;
}

}  // namespace

bool lostCommitStored(QSqlDatabase database, const UnconfirmedCommit& commit, UnconfirmedCommit* pending)
{
    *pending = {};
    if (!commit.isSet())
        return false;
    switch (commitOutcome(database, commit)) {
    case CommitOutcome::Committed: return true;
    case CommitOutcome::RolledBack: return false;
    case CommitOutcome::Unknown: *pending = commit; return false;
    }
    return false;
}

QString newSaveToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

namespace {

// The session's start as the server tells it, in whole microseconds: with the process number
// it names one session, never a later one that was given the same process number.
const QString kSessionStart = QStringLiteral("(extract(epoch FROM backend_start) * 1000000)::bigint");

}  // namespace

CommitOutcome commitOutcome(QSqlDatabase database, const UnconfirmedCommit& commit, QString* error)
{
    if (!commit.isSet() || engineOf(database) != Engine::Postgres)
        return CommitOutcome::Unknown;
    if (!reopenIfLost(database, error))
        return CommitOutcome::Unknown;
    // While the desk's old session runs, its COMMIT may still arrive: the session is ended
    // at once, and its end waited for a little while, so that what the server holds is final.
    const QString oldSession =
        QStringLiteral("pid = %1 AND %2 = %3").arg(commit.pid).arg(kSessionStart).arg(commit.sessionStart);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QSqlQuery q(database);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE ") + oldSession) || !q.next()) {
            if (error)
                *error = messageOf(q.lastError());
            logWarning(QStringLiteral("cannot ask the server about the last save: %1").arg(q.lastError().text()));
            return CommitOutcome::Unknown;
        }
        if (q.value(0).toInt() == 0)
            break;
        if (waited.elapsed() > 5000) {
            if (error)
                *error = QStringLiteral("the server cannot tell whether the last save was stored");
            return CommitOutcome::Unknown;
        }
        QSqlQuery(database).exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE ")
                                 + oldSession);
        QThread::msleep(100);
    }
    // Only the save's own token counts: it is there exactly when the save was committed.
    QString why;
    QSqlQuery q = exec(database, QStringLiteral("SELECT COUNT(*) FROM SAVE_TOKEN WHERE TOKEN = ?"), {commit.token}, &why);
    if (!q.isActive() || !q.next()) {
        if (error)
            *error = why;
        return CommitOutcome::Unknown;
    }
    return q.value(0).toLongLong() > 0 ? CommitOutcome::Committed : CommitOutcome::RolledBack;
}

namespace {

// How long a long write's note may stay the same before a waiting desk takes the start as
// stopped: well above the longest step of the engine's work between two beats.
constexpr qint64 kNoteQuietMs = 5000;
constexpr qint64 kBeatEveryMs = 250;

// The note's text; a null text only when there is no note. The start rewrites the note in
// place, so a desk may find it empty for a moment: that is a note still, never its end.
QString readNote(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = f.readAll();
    return text.isEmpty() ? QStringLiteral("") : QString::fromLatin1(text);
}

bool isBusy(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6")
        || e.databaseText().contains(QLatin1String("locked"), Qt::CaseInsensitive);
}

int busyTimeoutOf(QSqlDatabase& database)
{
    QSqlQuery q(database);
    return q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next() ? q.value(0).toInt() : kBusyTimeoutMs;
}

// After an immediate begin found the file busy: waits on while a start's long write goes on
// (its note keeps changing), trying for the lock in short waits. False at once when no long
// write is under way, or when its note stops changing.
bool waitThroughLongWrite(QSqlDatabase& database, QSqlQuery& q)
{
    const QString note = longWriteNoteFile(database);
    if (note.isEmpty() || !isBusy(q.lastError()))
        return false;
    QString seen = readNote(note);
    if (seen.isNull())
        return false;
    const int wait = busyTimeoutOf(database);
    QSqlQuery(database).exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(kBeatEveryMs));
    QElapsedTimer quiet;
    quiet.start();
    bool ok = false;
    bool gone = false;
    for (;;) {
        QElapsedTimer round;
        round.start();
        if ((ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"))) || !isBusy(q.lastError()))
            break;
        const QString now = readNote(note);
        if (now.isNull()) {
            gone = true;  // the long write ended: the file is busy with an ordinary save
            break;
        }
        if (now != seen) {
            seen = now;
            quiet.restart();
        } else if (quiet.hasExpired(kNoteQuietMs)) {
            logWarning(QStringLiteral("a start's long write on %1 stopped going on; the save gives up").arg(database.databaseName()));
            break;
        }
        if (round.elapsed() < kBeatEveryMs)
            QThread::msleep(static_cast<unsigned long>(kBeatEveryMs - round.elapsed()));
    }
    if (gone) {
        // The start's commit, and the close of its connection, may still hold the file for a
        // moment after its note went: the last try waits for that too.
        QSqlQuery(database).exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(std::max<qint64>(wait, kBeatEveryMs)));
        ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    QSqlQuery(database).exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(wait));
    return ok;
}

}  // namespace

QString longWriteNoteFile(const QSqlDatabase& database)
{
    if (engineOf(database) != Engine::Sqlite)
        return {};
    const QString file = database.databaseName();
    if (file.isEmpty() || file == QLatin1String(":memory:") || file.startsWith(QLatin1String("file:")))
        return {};
    return QFileInfo(file).absoluteFilePath() + QStringLiteral("-longwrite");
}

LongWriteNote::LongWriteNote(QSqlDatabase& database) : database_(database), path_(longWriteNoteFile(database))
{
    if (path_.isEmpty())
        return;
    beat();
    // The engine calls back every so many steps of its work, also inside one long statement.
    if (const QVariant h = database_.driver()->handle(); h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        if (auto* handle = *static_cast<sqlite3* const*>(h.data()))
            sqlite3_progress_handler(
                handle, 20000,
                [](void* note) {
                    static_cast<LongWriteNote*>(note)->beat();
                    return 0;
                },
                this);
}

LongWriteNote::~LongWriteNote()
{
    if (path_.isEmpty())
        return;
    if (const QVariant h = database_.driver()->handle(); h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        if (auto* handle = *static_cast<sqlite3* const*>(h.data()))
            sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    QFile::remove(path_);
}

void LongWriteNote::beat()
{
    if (path_.isEmpty())
        return;
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    if (beats_ > 0 && now - lastBeatMs_ < kBeatEveryMs)
        return;
    lastBeatMs_ = now;
    QFile f(path_);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray::number(QCoreApplication::applicationPid()) + ' ' + QByteArray::number(++beats_));
}

bool beginWrite(QSqlDatabase& database, QString* error, UnconfirmedCommit* id)
{
    QSqlQuery q(database);
    bool ok = false;
    if (engineOf(database) == Engine::Sqlite) {
        // The driver's own begin is deferred; an immediate begin waits (busy timeout) for
        // the lock instead of failing later at the first write.
        ok = database.isOpen() && q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!ok && database.isOpen())
            ok = waitThroughLongWrite(database, q);
        // Read under the write lock: a restore changes the generation in the write that
        // replaces the data, so what is read here holds until this transaction ends.
        const auto watched = watchedGenerations().find(database.connectionName());
        if (ok && watched != watchedGenerations().end()) {
            QString why;
            const qint64 now = dataGeneration(database, &why);
            if (!why.isEmpty() || now != watched->second) {
                QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
                const QString text = why.isEmpty() ? dataReplacedText() : why;
                logWarning(QStringLiteral("a save on %1 refused: %2").arg(database.databaseName(), text));
                if (error)
                    *error = text;
                return false;
            }
        }
    } else if (database.isOpen() && database.transaction()) {
        // One lock for every writer, released by the server at commit or rollback, also
        // when the desk's connection breaks.
        // A desk holding it longer than the lock wait (a frozen one, until the server ends
        // its idle session) makes this one give up with "database is locked".
        ok = q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1), pg_backend_pid(), (SELECT %2 FROM "
                                   "pg_stat_get_activity(pg_backend_pid()))")
                        .arg(kWriteLockKey)
                        .arg(kSessionStart))
             && q.next();
        if (ok && id)
            *id = UnconfirmedCommit{QString(), q.value(1).toInt(), q.value(2).toLongLong()};
        if (!ok)
            database.rollback();
    }
    if (!ok) {
        const QString why = failureText(database, q.lastError().isValid() ? q.lastError() : database.lastError());
        logWarning(QStringLiteral("cannot start transaction: %1").arg(why));
        if (error)
            *error = why;
    }
    return ok;
}

namespace {
QString pathFor(DbRole role, const QString& printPath, bool server)
{
    switch (role) {
    case DbRole::ProgramFolder: return programFolderFile();
    case DbRole::Data: return server ? S().G_D_DATA_FL : dataFileOf(S().G_D_DATA_FL);
    case DbRole::OlderData: return olderDataFile();
    case DbRole::Print: return printPath;
    }
    return {};
}
}  // namespace

namespace {

// Whether kesta.ini names a database server: all that choosing a connection needs of the
// settings, read afresh each time (another window may have set a server up), without the rest
// of the group and the check of its password line that serverSettings() makes.
bool serverConfigured()
{
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    ServerSettings s;
    s.driver = ini.value(QStringLiteral("Database/Driver")).toString().trimmed();
    return s.isServer();
}

QSqlDatabase connectionFor(const QString& path, bool server)
{
    if (server && path == programFolderFile())
        return serverConnection();
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        logWarning(QStringLiteral("database file not found: \"%1\"").arg(path));
        return {};
    }
    return openPath(path);
}

}  // namespace

QSqlDatabase connectionForRole(DbRole role, const QString& printPath)
{
    // Every form connects before its statements: the settings are read once a connection.
    const bool server = serverConfigured();
    if ((role == DbRole::ProgramFolder || role == DbRole::Data) && server)
        return serverConnection();
    return connectionFor(pathFor(role, printPath, server), server);
}

QString pathFor(DbRole role, const QString& printPath) { return pathFor(role, printPath, serverConfigured()); }

QString dataFileOf(const QString& setting)
{
    const QString name = setting.trimmed();
    if (name.isEmpty())
        return {};
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    return QDir::cleanPath(AppPaths::file(name));
}

QSqlDatabase connectionFor(const QString& path)
{
    return connectionFor(path, path == programFolderFile() && serverConfigured());
}

QSqlDatabase fileConnection(const QString& path) { return openPath(path); }

bool sameFile(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

bool isWorkingFile(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QString prefix = connectionName(QString());
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.startsWith(prefix) && QFileInfo(name.mid(prefix.size())).isFile()
            && sameFile(name.mid(prefix.size()), path))
            return true;
    return false;
}

QSqlDatabase createFile(const QString& path)
{
    if (path == programFolderFile() && serverConfigured())
        return serverConnection();
    return openPath(path);
}

QString deskPresenceFile(const QString& databaseFile) { return presenceKey(databaseFile) + QStringLiteral("-desks"); }

DeskPresence::DeskPresence(const QString& databaseFile) : path_(deskPresenceFile(databaseFile))
{
    const QByteArray p = QFile::encodeName(path_);
    // Not handed on to programs this desk starts: a child keeping the lock would keep the
    // desk counted after it ended.
    fd_ = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        logWarning(QStringLiteral("cannot open %1; other desks will not see this one: %2")
                       .arg(path_, QString::fromLocal8Bit(strerror(errno))));
        return;
    }
    // Another desk's restore holds the lock alone only for the moment it looks.
    QElapsedTimer waited;
    waited.start();
    while (::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            logWarning(QStringLiteral("cannot lock %1: %2").arg(path_, QString::fromLocal8Bit(strerror(errno))));
            break;
        }
        if (waited.hasExpired(2000)) {
            logWarning(QStringLiteral("%1 stayed locked; other desks will not see this one").arg(path_));
            break;
        }
        QThread::msleep(10);
    }
}

DeskPresence::~DeskPresence()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool DeskPresence::othersPresent()
{
    if (fd_ < 0)
        return false;
    // The lock is had alone only when no one else holds it; a failed attempt may have let
    // this holder's shared lock go, so it is taken again either way.
    const bool alone = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    QElapsedTimer waited;
    waited.start();
    while (::flock(fd_, LOCK_SH | LOCK_NB) != 0 && !waited.hasExpired(2000))
        QThread::msleep(10);
    return !alone;
}

bool otherDesksOpen(const QString& databaseFile)
{
    auto& held = presences();
    if (const auto own = held.find(presenceKey(databaseFile)); own != held.end() && own->second->held())
        return own->second->othersPresent();
    // Not open here: any holder is another desk.
    const QByteArray p = QFile::encodeName(deskPresenceFile(databaseFile));
    const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool alone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return !alone;
}

qint64 dataGeneration(const QSqlDatabase& database, QString* error)
{
    QSqlQuery q(database);
    if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next()) {
        if (error)
            *error = failureText(database, q.lastError());
        return -1;
    }
    return q.value(0).toLongLong();
}

void watchGeneration(const QSqlDatabase& database)
{
    if (engineOf(database) != Engine::Sqlite)
        return;
    QString why;
    const qint64 now = dataGeneration(database, &why);
    if (why.isEmpty())
        watchedGenerations()[database.connectionName()] = now;
    else
        logWarning(QStringLiteral("cannot read the generation of %1: %2").arg(database.databaseName(), why));
}

qint64 nextGeneration(qint64 present, qint64 restored)
{
    // Kept in a signed 32-bit field of the file's header.
    const qint64 next = std::max(present, restored) + 1;
    return next > INT_MAX || next < 1 ? 1 : next;
}

QString dataReplacedText()
{
    return QStringLiteral("the data was replaced from a backup after this desk opened it, so nothing was saved; "
                          "close the program and start it again");
}

void closeAll()
{
    watchedGenerations().clear();
    presences().clear();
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
    const Engine engine = engineOf(database);
    bool ok = database.isOpen();
    if (ok && engine == Engine::Postgres && values.isEmpty()) {
        // The server prepares only queries and row changes; a statement without values
        // (the schema's, among others) runs as it stands.
        ok = q.exec(forEngine(engine, sql));
    } else if (ok && q.prepare(forEngine(engine, sql))) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        ok = q.exec();
    } else {
        ok = false;
    }
    if (!ok) {
        // Not open before the statement: why it is not; lost with it: the reason it went.
        const QString text = q.lastError().isValid() ? failureText(database, q.lastError()) : notOpenReason(database);
        if (error)
            *error = text;
        logWarning(QStringLiteral("statement failed: %1 -- %2").arg(sql.left(200), text));
    }
    return q;
}

}  // namespace db

bool FormDb::connect()
{
    database_ = db::connectionForRole(role_, printPath_);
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
            *error = db::notOpenReason(database_);
        return QSqlQuery(database_);
    }
    return db::exec(database_, sql, values, error);
}

Transaction::Transaction(QSqlDatabase database, Mode mode) : database_(std::move(database))
{
    if (!database_.isOpen()) {
        error_ = db::notOpenReason(database_);
        logWarning(QStringLiteral("cannot start transaction: %1").arg(error_));
        return;
    }
    if (mode == Mode::Write) {
        started_ = db::beginWrite(database_, &error_, &id_);
        return;
    }
    started_ = database_.transaction();
    if (!started_) {
        error_ = db::messageOf(database_.lastError());
        logWarning(QStringLiteral("cannot start transaction: %1").arg(error_));
    }
}

Transaction::~Transaction()
{
    if (started_ && !done_)
        rollback();
}

bool Transaction::recordSave(QString* error)
{
    if (!started_ || done_) {
        if (error)
            *error = QStringLiteral("no transaction");
        return false;
    }
    // Written on the file too, so both engines save alike; only the server's commit answer
    // can be lost, and only there is the token kept to look up.
    const QString token = db::newSaveToken();
    if (!db::exec(database_, QStringLiteral("INSERT INTO SAVE_TOKEN (TOKEN) VALUES (?)"), {token}, error).isActive())
        return false;
    if (id_.pid != 0)
        id_.token = token;
    return true;
}

bool Transaction::commit(QString* error)
{
    if (!started_ || done_) {
        if (error)
            *error = QStringLiteral("no transaction");
        return false;
    }
    done_ = true;
    if (id_.isSet() && commitHeldForTests)
        commitHeldForTests(database_);
    bool committed = database_.commit();
    QString text = committed ? QString() : db::failureText(database_, database_.lastError());
    if (committed && id_.isSet() && answerLostForTests) {
        text = answerLostForTests(database_);
        committed = text.isEmpty();
    }
    if (!committed) {
        // The answer may be all that was lost: the server can tell later.
        unconfirmed_ = id_;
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
