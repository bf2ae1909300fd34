#include "data/Users.h"

#include "common/Vb.h"
#include "data/Database.h"
#include "data/Passwords.h"

#include <QSqlQuery>

namespace kesta::users {

namespace {

bool onServer(const QSqlDatabase& database) { return db::engineOf(database) == db::Engine::Postgres; }

// The functions of the server's side, by name and arguments, as rights name them.
const QStringList kServerFunctions{
    QStringLiteral("kesta_user_rows(text)"),
    QStringLiteral("kesta_add_first_user(text, text, text)"),
    QStringLiteral("kesta_add_user(text, text)"),
    QStringLiteral("kesta_change_user(bigint, text, text, text)"),
};

// The copy's user step of earlier versions, which the desks' account could run: gone from a
// database at its next preparing, and a database that still has it is not ready for desks.
const QString kRetiredCopyFunction = QStringLiteral("kesta_copy_users(text[], text[], text[])");

QString currentSchemaName(const QSqlDatabase& database, QString* error)
{
    QSqlQuery q(database);
    if (!q.exec(QStringLiteral("SELECT current_schema()")) || !q.next()) {
        if (error)
            *error = db::messageOf(q.lastError());
        return {};
    }
    return QLatin1Char('"') + q.value(0).toString().replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

}  // namespace

std::optional<UserRow> find(const QSqlDatabase& database, const QString& name)
{
    QSqlQuery q = db::exec(database,
                           onServer(database) ? QStringLiteral("SELECT user_name, pass, p_type FROM kesta_user_rows(?) "
                                                               "ORDER BY row_id LIMIT 1")
                                              : QStringLiteral("SELECT USER_NAME, PASS, P_TYPE FROM USM WHERE USER_NAME = ? "
                                                               "ORDER BY rowid"),
                           {name});
    if (!q.isActive() || !q.next())
        return std::nullopt;
    return UserRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

bool any(const QSqlDatabase& database)
{
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT 1 FROM USM LIMIT 1"));
    return q.isActive() && q.next();
}

bool add(const QSqlDatabase& database, const QString& name, const QString& password,
         const QString& type, QString* error)
{
    const QString hash = makePasswordHash(password);
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("the password could not be hashed");
        return false;
    }
    return addWithType(database, name, hash, type, error);
}

std::optional<QList<NamedRow>> rowsNamed(const QSqlDatabase& database, const QString& name, QString* error)
{
    QSqlQuery q = db::exec(database,
                           onServer(database)
                               ? QStringLiteral("SELECT row_id, pass, p_type FROM kesta_user_rows(?) ORDER BY row_id")
                               : QStringLiteral("SELECT rowid, PASS, P_TYPE FROM USM WHERE USER_NAME = ? ORDER BY rowid"),
                           {name}, error);
    if (!q.isActive())
        return std::nullopt;
    QList<NamedRow> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    return rows;
}

bool addWithType(const QSqlDatabase& database, const QString& name, const QString& passHash, const QString& type,
                 QString* error)
{
    return db::exec(database, QStringLiteral("INSERT INTO USM (USER_NAME, PASS, P_TYPE) VALUES (?, ?, ?)"),
                    {name, passHash, type}, error)
        .isActive();
}

bool writePasswordHash(QSqlDatabase database, const QString& password, const HashWrite& write, QString* error)
{
    QString why;
    if (const QString hash = makePasswordHash(Trim(password)); hash.isEmpty()) {
        why = QStringLiteral("the password could not be hashed");
    } else {
        Transaction tx(database, Transaction::Mode::Write);
        if (!tx.ok())
            why = tx.failure(QStringLiteral("the database cannot be written"));
        else if (write(hash, &why) && tx.commit(&why))
            return true;
    }
    if (error)
        *error = why;
    return false;
}

bool addInItsOwnWrite(QSqlDatabase database, const QString& name, const QString& password, const QString& type,
                      Adding adding, QString* error)
{
    return writePasswordHash(
        database, password,
        [&](const QString& hash, QString* why) {
            auto refuse = [why](const QString& text) {
                *why = text;
                return false;
            };
            QSqlQuery q = db::exec(database, QStringLiteral("SELECT COUNT(*) FROM USM"), {}, why);
            if (!q.next())
                return false;
            const bool hasUsers = q.value(0).toLongLong() > 0;
            q.finish();
            // Who may add users once there are any is the user master's to check, after a login.
            if (adding == Adding::FirstUserOnly && hasUsers)
                return refuse(QStringLiteral("this database already has users. A user is added here only to a "
                                             "database without users; add users in the user master after logging in "
                                             "as an administrator."));
            if (adding == Adding::AnyUser) {
                const std::optional<bool> inUse = nameInUse(database, name, why);
                if (!inUse)
                    return false;
                if (*inUse)
                    return refuse(QStringLiteral("the user name %1 is in use: nothing was added").arg(Trim(name)));
            }
            if (!hasUsers && !hasRights(type))
                return refuse(
                    QStringLiteral("the first user of a database is of type SUADM, SADM or ADM: nothing was added"));
            // The desks' account of a server writes the first user through the owner's function only.
            if (adding == Adding::FirstUserOnly && onServer(database))
                return db::exec(database, QStringLiteral("SELECT kesta_add_first_user(?, ?, ?)"), {name, hash, type}, why)
                    .isActive();
            return addWithType(database, name, hash, type, why);
        },
        error);
}

std::optional<bool> nameInUse(const QSqlDatabase& database, const QString& name, QString* error, qint64 renamed)
{
    // The login drops the outer blanks of what is typed and compares through the column, so
    // the column compares here too. The desks' account may read the names and row keys.
    const QString looked = Trim(name);
    QSqlQuery q = renamed == 0
                      ? db::exec(database, QStringLiteral("SELECT COUNT(*) FROM USM WHERE USER_NAME = ?"), {looked}, error)
                      : db::exec(database,
                                 QStringLiteral("SELECT COUNT(*) FROM USM WHERE USER_NAME = ? AND rowid <> ? AND NOT EXISTS "
                                                "(SELECT 1 FROM USM r WHERE r.rowid = ? AND r.USER_NAME = ?)"),
                                 {looked, renamed, renamed, looked}, error);
    if (!q.next())
        return std::nullopt;
    return q.value(0).toLongLong() > 0;
}

bool addWithoutRights(const QSqlDatabase& database, const QString& name, const QString& passHash, QString* error)
{
    if (onServer(database))
        return db::exec(database, QStringLiteral("SELECT kesta_add_user(?, ?)"), {name, passHash}, error).isActive();
    return addWithType(database, name, passHash, NO_RIGHTS, error);
}

bool changeNameAndPassword(const QSqlDatabase& database, qint64 rowid, const QString& oldHash, const QString& newName,
                           const QString& newHash, QString* error)
{
    if (onServer(database))
        return db::exec(database, QStringLiteral("SELECT kesta_change_user(?, ?, ?, ?)"), {rowid, oldHash, newName, newHash},
                        error)
            .isActive();
    // The file's writer holds the whole file from the read on: the row is the one read.
    return db::exec(database, QStringLiteral("UPDATE USM SET USER_NAME = ?, PASS = ? WHERE rowid = ?"),
                    {newName, newHash, rowid}, error)
        .isActive();
}

std::optional<QList<UserRow>> all(const QSqlDatabase& database, QString* error)
{
    // On a server the passwords are read one name at a time, through the function the login
    // uses: the desks' account reads no password column.
    QSqlQuery q = db::exec(database,
                           onServer(database)
                               ? QStringLiteral("SELECT u.user_name, u.pass, u.p_type FROM (SELECT DISTINCT user_name "
                                                "FROM usm) n, kesta_user_rows(n.user_name) u ORDER BY u.row_id")
                               : QStringLiteral("SELECT USER_NAME, PASS, P_TYPE FROM USM ORDER BY rowid"),
                           {}, error);
    if (!q.isActive())
        return std::nullopt;
    QList<UserRow> rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return rows;
}

bool replaceAll(const QSqlDatabase& database, const QList<UserRow>& rows, QString* error)
{
    // Plain statements on both engines: on a server only the account that owns the table may
    // write it, so the desks' account is refused here whatever the database holds.
    if (!db::exec(database, QStringLiteral("DELETE FROM USM"), {}, error).isActive())
        return false;
    for (const UserRow& r : rows)
        if (!addWithType(database, r.name, r.passHash, r.type, error))
            return false;
    return true;
}

QStringList serverFunctionStatements(const QString& schema)
{
    // Each acts with its owner's rights on the one table, and finds only the schema's own
    // tables and functions, whatever the caller's search path holds.
    const QString head = QStringLiteral("CREATE OR REPLACE FUNCTION %1.%2 SECURITY DEFINER SET search_path = %3, pg_temp AS ");
    auto function = [&](const QString& signature, const QString& body) {
        return head.arg(schema, signature, schema) + body;
    };
    return {
        // Whoever could run it could put users of any type in place: the copy writes the
        // users with the owner's own account instead.
        QStringLiteral("DROP FUNCTION IF EXISTS %1.%2").arg(schema, kRetiredCopyFunction),
        // One named user's rows (letter case ignored, as the table compares names): what the
        // login and the user master check a typed password against.
        function(QStringLiteral("kesta_user_rows(p_name text) RETURNS TABLE (row_id bigint, user_name text, pass text, "
                                "p_type text) LANGUAGE sql STABLE"),
                 QStringLiteral("$$ SELECT u.rowid, u.user_name, u.pass, u.p_type FROM usm u WHERE u.user_name = p_name "
                                "ORDER BY u.rowid $$")),
        // The first user, of a type with rights, only while there are no users.
        function(QStringLiteral("kesta_add_first_user(p_name text, p_pass text, p_type text) RETURNS void LANGUAGE plpgsql"),
                 QStringLiteral("$$ BEGIN LOCK TABLE usm IN SHARE ROW EXCLUSIVE MODE; "
                                "IF EXISTS (SELECT 1 FROM usm) THEN RAISE EXCEPTION 'this database already has users: a "
                                "first user is added only to a database without users'; END IF; "
                                "IF p_type IS NULL OR p_type NOT IN ('SUADM', 'SADM', 'ADM') THEN RAISE EXCEPTION "
                                "'the first user is of type SUADM, SADM or ADM'; END IF; "
                                "INSERT INTO usm (user_name, pass, p_type) VALUES (p_name, p_pass, p_type); END $$")),
        // A user of no rights (four blanks), as the user master adds one, under a name the
        // login finds no user by (nameInUse): the desk asks first, but any session of the
        // desks' account may call this, so the table is held from the check to the write.
        function(QStringLiteral("kesta_add_user(p_name text, p_pass text) RETURNS void LANGUAGE plpgsql"),
                 QStringLiteral("$$ BEGIN IF coalesce(btrim(p_name), '') = '' THEN RAISE EXCEPTION 'the user name is empty'; "
                                "END IF; LOCK TABLE usm IN SHARE ROW EXCLUSIVE MODE; "
                                "IF EXISTS (SELECT 1 FROM usm u WHERE u.user_name = btrim(p_name)) THEN RAISE EXCEPTION "
                                "'the user name % is in use: nothing was added', btrim(p_name); END IF; "
                                "INSERT INTO usm (user_name, pass, p_type) VALUES (p_name, p_pass, '    '); END $$")),
        // A row's name and password, when it still holds the password it was checked
        // against; never its type, and never a name the login finds another user by.
        function(QStringLiteral("kesta_change_user(p_row bigint, p_old_pass text, p_name text, p_pass text) RETURNS void "
                                "LANGUAGE plpgsql"),
                 QStringLiteral("$$ BEGIN LOCK TABLE usm IN SHARE ROW EXCLUSIVE MODE; "
                                "IF EXISTS (SELECT 1 FROM usm u WHERE u.user_name = btrim(p_name) AND u.rowid <> p_row) "
                                "AND NOT EXISTS (SELECT 1 FROM usm r WHERE r.rowid = p_row AND r.user_name = btrim(p_name)) "
                                "THEN RAISE EXCEPTION 'the user name % is in use: nothing was changed', btrim(p_name); END IF; "
                                "UPDATE usm SET user_name = p_name, pass = p_pass WHERE rowid = p_row "
                                "AND pass COLLATE \"C\" = p_old_pass; IF NOT FOUND THEN RAISE EXCEPTION 'the user was "
                                "changed or removed meanwhile: nothing was changed'; END IF; END $$")),
    };
}

QStringList serverRightsStatements(const QString& schema, const QString& desk)
{
    QStringList statements{
        QStringLiteral("REVOKE ALL ON %1.usm FROM %2").arg(schema, desk),
        QStringLiteral("GRANT SELECT (user_name, p_type, rowid) ON %1.usm TO %2").arg(schema, desk),
    };
    for (const QString& f : kServerFunctions)
        statements << QStringLiteral("REVOKE ALL ON FUNCTION %1.%2 FROM PUBLIC").arg(schema, f)
                   << QStringLiteral("GRANT EXECUTE ON FUNCTION %1.%2 TO %3").arg(schema, f, desk);
    return statements;
}

bool serverFunctionsPresent(const QSqlDatabase& database)
{
    QStringList tests;
    for (const QString& f : kServerFunctions)
        tests << QStringLiteral("to_regprocedure('%1') IS NOT NULL").arg(f);
    tests << QStringLiteral("to_regprocedure('%1') IS NULL").arg(kRetiredCopyFunction);
    QSqlQuery q(database);
    return q.exec(QStringLiteral("SELECT ") + tests.join(QStringLiteral(" AND "))) && q.next() && q.value(0).toBool();
}

bool installServerFunctions(const QSqlDatabase& database, QString* error)
{
    const QString schemaName = currentSchemaName(database, error);
    if (schemaName.isEmpty())
        return false;
    QSqlQuery q(database);
    for (const QString& sql : serverFunctionStatements(schemaName))
        if (!q.exec(sql)) {
            if (error)
                *error = QStringLiteral("cannot make the users' functions: %1").arg(db::messageOf(q.lastError()));
            return false;
        }
    return true;
}

}  // namespace kesta::users
