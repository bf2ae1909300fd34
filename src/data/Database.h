#pragma once
// Database files by role, over one physical connection per file that stays open for the
// whole run. A form's connect and close are logical (FormDb below), so the working tables
// that live in a connection survive from one handler to the next.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace kesta {

enum class DbRole {
    ProgramFolder,  // ZORIVA.db in the program folder: login, settings row
    Data,           // the file named by the setting D_DATA_FL: every other form
    OlderData,      // DIDORER.db in the program folder: templates copied from older data
    Print,          // the print database named by D_PRINT_FL
};

namespace db {

// How long a statement waits for a neighbour's write before it fails.
constexpr int kBusyTimeoutMs = 8000;

QString programFolderFile();
QString olderDataFile();
// The file of a role; for Print the caller gives the path.
QString pathFor(DbRole role, const QString& printPath = {});

// The connection of a database file, opened on first use. A file that does not exist is
// not created here (a wrong path must not leave an empty database behind): the result is
// then not open, and the reason is logged.
QSqlDatabase connectionFor(const QString& path);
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
    bool commit(QString* error = nullptr);
    void rollback();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    QSqlDatabase database_;
    bool started_ = false;
    bool done_ = false;
};

}  // namespace kesta
