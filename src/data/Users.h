#pragma once
// Users (table USM) and the supervisor password of the one RPT row.
#include <QSqlDatabase>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kesta {

struct UserRow {
    QString name;
    QString passHash;
    QString type;
};

namespace users {

// The first row of that name (letter case ignored, as the database compares names).
std::optional<UserRow> find(const QSqlDatabase& database, const QString& name);
bool any(const QSqlDatabase& database);
// Inserts a user with the hash of the password, as a plain row write (addWithType); false with
// the reason.
bool add(const QSqlDatabase& database, const QString& name, const QString& password,
         const QString& type, QString* error);

// The writes and reads of the program's own work on users. On a file they are plain
// statements; on a server they go through the functions the owner made (see
// serverFunctionStatements), as the desks' account may neither write the table nor read its
// passwords. Each is false (or empty) with the reason.

// Every row of that name, in their stored order, with the row key.
struct NamedRow {
    qint64 rowid = 0;
    QString passHash;
    QString type;
};
std::optional<QList<NamedRow>> rowsNamed(const QSqlDatabase& database, const QString& name, QString* error);
// A user of any type, as a plain row write: only for a file, or the account that owns the
// server's table (the desks' account may not write it). Every plain row write of the table
// goes in here.
bool addWithType(const QSqlDatabase& database, const QString& name, const QString& passHash, const QString& type,
                 QString* error);

// Who adds a typed user: the user master adds users of no rights only (addWithoutRights).
enum class Adding {
    // The first-user window, and the command line with the desks' account of a server: the
    // first user of a database without users only; on a server through the function the
    // owner made for it, which checks again and refuses when there are users or the type has
    // no rights.
    FirstUserOnly,
    // The command line on a file, or with the owner's account of a server: a user of any
    // type, under a name the login finds no user by, as a plain row write.
    AnyUser,
};
// Writes the hash of a password in a write transaction of its own: the password is hashed as
// the login compares it (without its outer blanks) before the write begins, as the hash takes
// a while and the desks' saves would wait for it; then `write` runs with the hash, and what it
// wrote is committed. False with the reason (`write` gives its own in `why`).
using HashWrite = std::function<bool(const QString& hash, QString* why)>;
bool writePasswordHash(QSqlDatabase database, const QString& password, const HashWrite& write, QString* error);
// Adds a user so (writePasswordHash). Whether there are users yet, and whether the name is in
// use, are asked inside the write, so that two adds at once add one first user and never one
// name twice, and a neighbour's save is waited for instead of failing the insert. The first
// user of a database is of a type with rights. False with the reason.
bool addInItsOwnWrite(QSqlDatabase database, const QString& name, const QString& password, const QString& type,
                      Adding adding, QString* error);
// Whether the login, given this name, would find a user already: the name without its outer
// blanks, letter case ignored as the table compares names. A second user of such a name could
// never log in, so every way of adding a user or renaming one asks this first, inside its write.
// `renamed` is the row about to take the name: it does not count, and nor does any other while
// that row holds the name already (older rows that share a name keep it when a password
// changes). Empty with the reason when the table cannot be read.
std::optional<bool> nameInUse(const QSqlDatabase& database, const QString& name, QString* error, qint64 renamed = 0);
// Why a name cannot be given to a user, empty when it can: a name is stored as the login
// finds it, without its outer blanks, so one that is empty so is refused, and so is one that
// holds a control or invisible character (a tab, a no-break or zero-width space), which no
// name typed at the login would ever be. Every way of adding or renaming a user asks this, on
// a file and on a server (whose functions ask it again).
QString nameRefusal(const QString& name);
// A new user of no rights, as the user master adds one.
bool addWithoutRights(const QSqlDatabase& database, const QString& name, const QString& passHash, QString* error);
// A row's new name and password; its type stays. `oldHash` is the password the row held when
// it was read and checked: a row changed meanwhile is not changed.
bool changeNameAndPassword(const QSqlDatabase& database, qint64 rowid, const QString& oldHash, const QString& newName,
                           const QString& newHash, QString* error);
// After the user master changed an ADM user's password: the supervisor password becomes the
// same new password, and the report type is written back. On a server the function that
// changed the ADM user's row has set the supervisor password already (the desks' account may
// not write it), so only the report type is written here.
bool supervisorFollowsAdmin(const QSqlDatabase& database, const QString& newHash, const QString& reportType,
                            QString* error);
// The stock register panel's change of the supervisor password, in place of `presentHash`,
// the stored hash the typed present password was checked against. On a server through the
// owner's function, which refuses when that is no longer the stored one.
bool changeSupervisorPassword(const QSqlDatabase& database, const QString& presentHash, const QString& newHash,
                              QString* error);
// The owner's writes of users on a server take the lock the users' functions take, in a
// read-committed transaction, before they read what is there; false with the reason.
bool serverUsersLocked(const QSqlDatabase& database, QString* error);
// Every user in the stored order, for the copy of a database.
std::optional<QList<UserRow>> all(const QSqlDatabase& database, QString* error);
// Puts these users in the place of the ones a first start wrote, for the copy of a database
// that holds no work yet (the caller checks that). On a server only the account that owns the
// table may: the desks' account is refused, so it can never put a user of its choosing in place.
bool replaceAll(const QSqlDatabase& database, const QList<UserRow>& rows, QString* error);

// The server's side: the functions the owner makes (SECURITY DEFINER, so they act with the
// owner's rights), and the desks' rights on the table: the names and types but not the
// passwords, and no write. `schema` and `desk` are quoted names.
QStringList serverFunctionStatements(const QString& schema);
QStringList serverRightsStatements(const QString& schema, const QString& desk);
// Whether the server database has the functions of this version (and none that an earlier
// version gave the desks and this one takes away).
bool serverFunctionsPresent(const QSqlDatabase& database);
// Makes (or makes again) the functions in the connection's current schema, with the account
// that owns the table, and the index that keeps one user to a name (rows that an earlier
// version let share a name are set aside first, told in `notes`); false with the reason.
bool installServerFunctions(const QSqlDatabase& database, QString* error, QStringList* notes = nullptr);

// The user types that carry rights; compared exactly.
inline const QString SUADM = QStringLiteral("SUADM");
inline const QString SADM = QStringLiteral("SADM");
inline const QString ADM = QStringLiteral("ADM");
// The type the user master gives every user it creates: four blanks, no rights.
inline const QString NO_RIGHTS = QStringLiteral("    ");
inline bool hasRights(const QString& type) { return type == SUADM || type == SADM || type == ADM; }

// The refusal texts, exactly as the desk shows them.
inline const QString NOT_AUTHORISED = QStringLiteral("YOU ARE NOT AUTHORISED");

}  // namespace users
}  // namespace kesta
