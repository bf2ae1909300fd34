#pragma once
// Database files by role, over one physical connection per file that stays open for the
// whole run. A form's connect and close are logical (FormDb below), so the working tables
// that live in a connection survive from one handler to the next.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace kesta {

enum class DbRole {
    ProgramFolder,  // ZORIVA.db in the program folder: login, settings row
    Data,           // the file named by the setting D_DATA_FL: every other form
    OlderData,      // DIDORER.db in the program folder: templates copied from older data
    Print,          // the print database named by D_PRINT_FL
};
// With a database server configured (several PCs on one database), ProgramFolder and Data
// are the one server database; OlderData and Print stay files as on one PC.

namespace db {

enum class Engine { Sqlite, Postgres };

// The [Database] group of kesta.ini. Nothing configured (or Driver=QSQLITE) is the embedded
// file; Driver=QPSQL names a PostgreSQL server. The password stays in the file, which is
// readable by its owner only, and is never logged.
struct ServerSettings {
    QString driver;  // "QPSQL"; empty or "QSQLITE" for the embedded file
    QString host;    // a name, an address, or the folder of a local socket
    int port = 5432;
    QString name;    // the database on the server
    QString user;
    QString password;
    // How the connection is secured, as the client library takes them: SslMode (disable,
    // allow, prefer, require, verify-ca, verify-full), SslRootCert (the file of the
    // certificate that signed the server's) and ChannelBinding (disable, prefer, require).
    // Empty leaves the library's default.
    QString sslMode;
    QString sslRootCert;
    QString channelBinding;
    // Why the password line of kesta.ini cannot be read as it was typed; empty when it can.
    QString passwordFault;
    bool isServer() const;
    // Not usable as written (an unknown driver, no database name, an unknown SSL mode): why,
    // else empty.
    QString fault() const;
};
// The [Database] group of kesta.ini. A password with a comma or a semicolon, or beginning or
// ending with a blank, is written in double quotes; inside, \\ stands for a backslash and \"
// for a double quote (writeServerSettings writes it so). A password line that would be read as
// something other than it shows is refused by fault() with how to write it.
ServerSettings serverSettings();
// The options the server connection is opened with (time-outs, keepalives, SSL), for the driver.
QString serverConnectOptions(const ServerSettings& s);
// The throw-away server that the test command (and the benchmark run beside it) names in
// KESTA_TEST_PGHOST, KESTA_TEST_PGPORT, KESTA_TEST_PGDATABASE, KESTA_TEST_PGUSER and
// KESTA_TEST_PGPASSWORD; nothing when no database is named.
std::optional<ServerSettings> serverNamedForTests();
// Writes the [Database] group of kesta.ini (an empty driver removes the group).
void writeServerSettings(const ServerSettings& s);

Engine engineOf(const QSqlDatabase& database);
// The server database of kesta.ini, opened on first use and reopened when the connection was
// lost (the working tables are created again then). Not open when no server is configured or
// it cannot be reached; the reason is logged and given.
QSqlDatabase serverConnection(QString* error = nullptr);
// Opens a server database with these settings under its own connection name (the copy
// command's other side); the caller removes it with closeAll().
QSqlDatabase openServer(const ServerSettings& s, QString* error = nullptr);
// The statement as the engine reads it. The schema's names ignore letter case as the
// embedded engine does; the server keeps quoted names as written, so quoted names are
// given in lower case there, as its unquoted names are.
QString forEngine(Engine engine, const QString& sql);
// The columns of a table, found by its name ignoring letter case as the schema's names are
// on both engines; empty when there is no such table.
QSqlRecord tableRecord(const QSqlDatabase& database, const QString& table);
// A save the desk may have to look up when the answer to its commit is lost (the connection
// broke while committing): the random token that the save wrote in its own transaction, and
// the server session it ran in. The token alone tells whether the save counted: a
// transaction's own number may be handed out again after the server crashed before it
// reached the log, and then names another desk's commit.
struct UnconfirmedCommit {
    QString token;            // 128 random bits, as 32 hexadecimal digits
    int pid = 0;              // the session's server process
    qint64 sessionStart = 0;  // when the session began (microseconds of the server's clock)
    bool isSet() const { return !token.isEmpty(); }
};
// A new save token: 128 bits of the system's random source, as 32 hexadecimal digits.
QString newSaveToken();
enum class CommitOutcome { Committed, RolledBack, Unknown };
// Whether the server stored that save: asked on the connection, opened again when it was
// lost. The desk's old session, if it still runs (its COMMIT may yet arrive), is ended
// first, so the answer is final; then the save counted exactly when its token is there.
// Unknown when the server cannot be reached or cannot tell; the reason is given.
CommitOutcome commitOutcome(QSqlDatabase database, const UnconfirmedCommit& commit, QString* error = nullptr);
// After a failed commit: true when the server stored it all the same. When the server cannot
// tell yet, *pending gets the save to ask about at the next try (else it is cleared).
bool lostCommitStored(QSqlDatabase database, const UnconfirmedCommit& commit, UnconfirmedCommit* pending);

// Starts a transaction that holds the database's one write lock until it ends, so numbers
// drawn inside it stay this desk's until it commits. On the server, *id gets the session it
// runs in (its token is the save's to add).
bool beginWrite(QSqlDatabase& database, QString* error = nullptr, UnconfirmedCommit* id = nullptr);

// Which desks have a database file open. Each desk holds a shared lock on a small file beside
// the database (its name and "-desks") for as long as its connection to that file is open. The
// system drops a lock with the desk that held it, however the desk ended (a crash, a power cut
// of the program, a kill), so a desk that is gone is never counted. The program's connections
// take it themselves; another holder in this process (a second desk in a test) stands for a
// desk of its own.
class DeskPresence {
public:
    explicit DeskPresence(const QString& databaseFile);
    ~DeskPresence();
    DeskPresence(const DeskPresence&) = delete;
    DeskPresence& operator=(const DeskPresence&) = delete;
    bool held() const { return fd_ >= 0; }
    // Whether anyone but this holder has the file open; the shared lock is kept.
    bool othersPresent();

private:
    QString path_;
    int fd_ = -1;
};
// The presence file beside a database file.
QString deskPresenceFile(const QString& databaseFile);
// Whether a desk other than this one (another program, or another holder in this process) has
// the database file open. False when nobody can tell (a folder that cannot be written).
bool otherDesksOpen(const QString& databaseFile);

// The data's generation: a number kept in the database file itself, which a restore changes
// to one that no open desk has seen, in the same write that replaces the data. A desk notes
// it when it opens the file; a write transaction (beginWrite) on data of another generation
// is refused with dataReplacedText() and changes nothing, so a desk opened before a restore
// never saves into the restored data what it read, typed or numbered from the data that went.
// Nothing on a server, whose data is restored with the server's own tools.
qint64 dataGeneration(const QSqlDatabase& database, QString* error = nullptr);
// Notes the generation now in force as the one this connection works on.
void watchGeneration(const QSqlDatabase& database);
// The generation a restore gives the data: above both the present data's and the backup's.
qint64 nextGeneration(qint64 present, qint64 restored);
QString dataReplacedText();

// A start's long write on a file (the indexes a new version adds to a file of many years)
// holds the write lock longer than a save waits. While it lasts, a note beside the file
// changes several times a second as the work goes on; a desk whose save finds the file busy
// keeps waiting while the note keeps changing, and gives up as before once it stops changing
// (a start that froze holds the others no longer than a frozen desk does). The note is
// written when made, then from the connection's own work, and removed when it goes: make it
// once the write lock is held and let it go after the commit. Nothing on a server, which
// queues writers itself.
class LongWriteNote {
public:
    explicit LongWriteNote(QSqlDatabase& database);
    ~LongWriteNote();
    LongWriteNote(const LongWriteNote&) = delete;
    LongWriteNote& operator=(const LongWriteNote&) = delete;
    // Tells the desks the work goes on; at most a few times a second, cheap to call often.
    void beat();

private:
    QSqlDatabase database_;
    QString path_;
    qint64 beats_ = 0;
    qint64 lastBeatMs_ = 0;
};
// The note beside a database file; empty for a server or a database in memory.
QString longWriteNoteFile(const QSqlDatabase& database);

// An engine's error as a desk user reads it: the message alone, without the server's
// severity prefix, function context and error code.
QString messageOf(const QSqlError& error);
// Why a statement or a commit failed: the engine's message, and on a server whose connection
// went with it, that the connection was lost, with the reason the server or the client
// library gave (the session ended as idle inside a transaction, the link cut, the server
// stopped).
QString failureText(const QSqlDatabase& database, const QSqlError& error);
// Whether a failure's text (failureText, notOpenReason) is the server's connection lost or
// not reached: then it is the whole reason, whatever the work was.
bool isConnectionFailure(const QString& text);
// Why a connection is not open, with the reason the engine gave when opening it failed (a
// server that cannot be reached names the host and what went wrong).
QString notOpenReason(const QSqlDatabase& database);

// How long a statement waits for a neighbour's write before it fails.
constexpr int kBusyTimeoutMs = 8000;

// What keeps one desk from holding the others on a server: a statement waits for another
// desk's lock no longer than on a file; a session left inside a transaction (a frozen or
// unplugged desk holding the write lock) is ended by the server, which rolls it back; and
// a connection whose other end is gone is noticed within seconds on both sides.
struct ServerLimits {
    int lockWaitMs = kBusyTimeoutMs;
    int idleInTransactionMs = 5000;
};
ServerLimits serverLimits();
// For server connections opened from now on and those open now (tests lower them).
void setServerLimits(const ServerLimits& limits);
// The time-outs and keepalives every server connection is opened with.
QString serverConnectOptions();

QString programFolderFile();
QString olderDataFile();
// The file a data-file setting (D_DATA_FL) names. A name without a folder, or with a folder
// of the program folder, is a file of the program folder: a program folder copied for a trial
// or moved to another PC works on its own copy, never on the folder it was copied from. A
// full path names that file wherever it is; a blank names none.
QString dataFileOf(const QString& setting);
// The file of a role; for Print the caller gives the path. With a database server configured
// the data's place is the server database, which D_DATA_FL names as it stands.
QString pathFor(DbRole role, const QString& printPath = {});
// The connection of a role: the server database for ProgramFolder and Data when a server
// is configured, else the role's file.
QSqlDatabase connectionForRole(DbRole role, const QString& printPath = {});

// The connection of a database file, opened on first use. A file that does not exist is
// not created here (a wrong path must not leave an empty database behind): the result is
// then not open, and the reason is logged. With a server configured, the program-folder
// file stands for the server database.
QSqlDatabase connectionFor(const QString& path);
// The connection of a database file whatever kesta.ini names (the copy command's file side).
QSqlDatabase fileConnection(const QString& path);
// Whether two names are one file (the same file through another path or a link); a name of
// no file is compared by its path.
bool sameFile(const QString& a, const QString& b);
// Whether the file is one of the database files this program has a connection to, under
// any name. Such a file is read only through its connection, never opened as a plain file:
// closing any other handle of a file drops every lock the program holds on it, the engine's
// included, and the other desks would then take this desk for gone.
bool isWorkingFile(const QString& path);
// Creates the file when missing and opens it (used once, to make a new database).
QSqlDatabase createFile(const QString& path);
void closeAll();

// Runs one statement with bound values; the query is active when it succeeded, and the
// error text is given otherwise.
QSqlQuery exec(const QSqlDatabase& database, const QString& sql, const QVariantList& values = {},
               QString* error = nullptr);

}  // namespace db

// A form's own connection: the connect/close of the desk's forms and the program-wide
// connection-open flag CONN_OPEN.
class FormDb {
public:
    explicit FormDb(DbRole role) : role_(role) {}
    void setPrintPath(const QString& path) { printPath_ = path; }
    DbRole role() const { return role_; }

    // Opens the form's connection to the file of its role; false when it cannot be opened.
    bool connect();
    void close() { open_ = false; }
    bool isOpen() const { return open_ && database_.isOpen(); }

    // Before statements: closes when CONN_OPEN is set, connects, sets CONN_OPEN.
    bool reconnect();
    // Ends a form's use of its connection. IfSet (leaving the form): closes and clears
    // CONN_OPEN when it is set. Always (the end of a handler that connected for itself):
    // closes the form's connection and clears CONN_OPEN whatever it held.
    enum class Release { IfSet, Always };
    void release(Release when = Release::IfSet);

    QSqlDatabase database() const { return database_; }
    QSqlQuery exec(const QString& sql, const QVariantList& values = {}, QString* error = nullptr) const;

private:
    DbRole role_;
    QString printPath_;
    QSqlDatabase database_;
    bool open_ = false;
};

// One transaction on a connection: commit() makes it count, leaving the scope without
// commit rolls everything back.
class Transaction {
public:
    // Write takes the database's write lock at the start, so that numbers read inside the
    // transaction (the next bill number) stay this desk's until it commits.
    enum class Mode { Normal, Write };
    explicit Transaction(QSqlDatabase database, Mode mode = Mode::Normal);
    ~Transaction();
    bool ok() const { return started_; }
    // Why the transaction could not start (a server that cannot be reached, a busy file).
    QString error() const { return error_; }
    // The caller's text of a failed start, followed by the engine's reason when there is one;
    // a server's connection lost or not reached is told alone, in its own words (the
    // caller's words are of the work, often of a data file, which plays no part then).
    QString failure(const QString& what) const
    {
        if (db::isConnectionFailure(error_))
            return error_;
        return error_.isEmpty() ? what : what + QStringLiteral(": ") + error_;
    }
    // Writes a new save token (db::newSaveToken) in this write transaction: on the server, a
    // commit whose answer is lost can then be looked up (unconfirmed()). False with the reason
    // when it cannot be written.
    bool recordSave(QString* error = nullptr);
    bool commit(QString* error = nullptr);
    void rollback();
    // A save on the server (recordSave) whose commit failed: its token and session, so that
    // whether the server stored it after all can be asked (db::commitOutcome). Not set
    // otherwise.
    db::UnconfirmedCommit unconfirmed() const { return unconfirmed_; }
    // Tests only: runs once the server has committed a save, before the answer
    // is taken; a non-empty text makes the commit read as failed with it, as when the
    // connection breaks before the answer arrives.
    static inline std::function<QString(const QSqlDatabase&)> answerLostForTests;
    // Tests only: runs just before a save's COMMIT goes to the server, as while
    // the network holds it back (the test may stop the server there).
    static inline std::function<void(const QSqlDatabase&)> commitHeldForTests;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    QSqlDatabase database_;
    bool started_ = false;
    bool done_ = false;
    QString error_;
    db::UnconfirmedCommit id_;
    db::UnconfirmedCommit unconfirmed_;
};

}  // namespace kesta
