#include "data/Users.h"

#include "common/Log.h"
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
    QStringLiteral("kesta_checked_user_name(text)"),
    QStringLiteral("kesta_add_first_user(text, text, text)"),
    QStringLiteral("kesta_add_user(text, text)"),
    QStringLiteral("kesta_change_user(bigint, text, text, text)"),
    QStringLiteral("kesta_change_supervisor_password(text, text)"),
};

// The index that keeps one user to a name as the login compares names (the column's own
// comparison, letter case ignored): a unique check sees every committed row and every row
// being written, whatever snapshot the writing session reads with.
const QString kNameIndex = QStringLiteral("usm_login_name");
// Where the preparing puts the rows of a name another row held first, which the login never
// reached, so that the index can be made: the owner's only.
const QString kSetAsideTable = QStringLiteral("kesta_users_set_aside");

// Characters a name may not hold: controls, and the blanks and marks that show as nothing or
// as a plain blank but are not one, so the name typed at the login would never be the name
// stored. One list for the desk's check and the server's.
struct CodeRange {
    char32_t from, to;
};
constexpr CodeRange kUnseen[] = {
    {0x0001, 0x001F}, {0x007F, 0x009F}, {0x00A0, 0x00A0}, {0x00AD, 0x00AD}, {0x034F, 0x034F},
    {0x061C, 0x061C}, {0x115F, 0x1160}, {0x1680, 0x1680}, {0x180B, 0x180F}, {0x2000, 0x200F},
    {0x2028, 0x202F}, {0x205F, 0x206F}, {0x2800, 0x2800}, {0x3000, 0x3000}, {0x3164, 0x3164},
    {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE007F}, {0xE0100, 0xE01EF},
};

bool unseen(char32_t c)
{
    for (const CodeRange& r : kUnseen)
        if (c >= r.from && c <= r.to)
            return true;
    return false;
}

// The same list as a bracket expression of the server's regular expressions.
QString unseenClass()
{
    QString out = QStringLiteral("[");
    for (const CodeRange& r : kUnseen) {
        out += QStringLiteral("\\U%1").arg(uint(r.from), 8, 16, QLatin1Char('0'));
        if (r.to != r.from)
            out += QStringLiteral("-\\U%1").arg(uint(r.to), 8, 16, QLatin1Char('0'));
    }
    return out + QLatin1Char(']');
}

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

QString nameRefusal(const QString& name)
{
    const QString stored = Trim(name);
    if (stored.isEmpty())
        return QStringLiteral("USER NAME shound not be empty");
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < stored.size() && stored.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, stored.at(++i));
        else if (c.isSurrogate())
            code = 0;  // half a character: no name the login could be given
        if (code == 0 || unseen(code))
            return QStringLiteral("THE USER NAME HOLDS A CONTROL OR INVISIBLE CHARACTER: TYPE THE NAME AGAIN");
    }
    return {};
}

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
            if (const QString bad = nameRefusal(name); !bad.isEmpty())
                return refuse(bad);
            const QString stored = Trim(name);
            // On a server the owner's command takes the lock the users' functions take, and reads
            // only after it, in a read-committed transaction: a desks' session adding a user
            // meanwhile is waited for and then seen (the unique index refuses what is missed).
            if (onServer(database) && adding == Adding::AnyUser) {
                if (!serverUsersLocked(database, why))
                    return false;
            }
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
                const std::optional<bool> inUse = nameInUse(database, stored, why);
                if (!inUse)
                    return false;
                if (*inUse)
                    return refuse(QStringLiteral("the user name %1 is in use: nothing was added").arg(stored));
            }
            if (!hasUsers && !hasRights(type))
                return refuse(
                    QStringLiteral("the first user of a database is of type SUADM, SADM or ADM: nothing was added"));
            // The desks' account of a server writes the first user through the owner's function only.
            if (adding == Adding::FirstUserOnly && onServer(database))
                return db::exec(database, QStringLiteral("SELECT kesta_add_first_user(?, ?, ?)"), {stored, hash, type}, why)
                    .isActive();
            return addWithType(database, stored, hash, type, why);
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
    if (const QString bad = nameRefusal(name); !bad.isEmpty()) {
        if (error)
            *error = bad;
        return false;
    }
    return addWithType(database, Trim(name), passHash, NO_RIGHTS, error);
}

bool changeNameAndPassword(const QSqlDatabase& database, qint64 rowid, const QString& oldHash, const QString& newName,
                           const QString& newHash, QString* error)
{
    if (onServer(database))
        return db::exec(database, QStringLiteral("SELECT kesta_change_user(?, ?, ?, ?)"), {rowid, oldHash, newName, newHash},
                        error)
            .isActive();
    if (const QString bad = nameRefusal(newName); !bad.isEmpty()) {
        if (error)
            *error = bad;
        return false;
    }
    // The file's writer holds the whole file from the read on: the row is the one read.
    return db::exec(database, QStringLiteral("UPDATE USM SET USER_NAME = ?, PASS = ? WHERE rowid = ?"),
                    {Trim(newName), newHash, rowid}, error)
        .isActive();
}

bool supervisorFollowsAdmin(const QSqlDatabase& database, const QString& newHash, const QString& reportType,
                            QString* error)
{
    // On a server the function that changed the ADM user's row set the supervisor password in
    // the same statement: the desks' account may not write it otherwise.
    if (onServer(database))
        return db::exec(database, QStringLiteral("UPDATE RPT SET RPTS_TY = ?"), {reportType}, error).isActive();
    return db::exec(database, QStringLiteral("UPDATE RPT SET DPASS = ?, RPTS_TY = ?"), {newHash, reportType}, error)
        .isActive();
}

bool changeSupervisorPassword(const QSqlDatabase& database, const QString& presentHash, const QString& newHash,
                              QString* error)
{
    if (onServer(database))
        return db::exec(database, QStringLiteral("SELECT kesta_change_supervisor_password(?, ?)"), {presentHash, newHash},
                        error)
            .isActive();
    return db::exec(database, QStringLiteral("UPDATE RPT SET DPASS = ?"), {newHash}, error).isActive();
}

bool serverUsersLocked(const QSqlDatabase& database, QString* error)
{
    QSqlQuery q(database);
    if (!q.exec(QStringLiteral("SELECT pg_catalog.current_setting('transaction_isolation')")) || !q.next()) {
        if (error)
            *error = db::messageOf(q.lastError());
        return false;
    }
    if (q.value(0).toString() != QLatin1String("read committed")) {
        if (error)
            *error = QStringLiteral("the users are changed only in a READ COMMITTED transaction: nothing was changed");
        return false;
    }
    if (!q.exec(QStringLiteral("LOCK TABLE usm IN SHARE ROW EXCLUSIVE MODE"))) {
        if (error)
            *error = db::messageOf(q.lastError());
        return false;
    }
    return true;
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
    for (const UserRow& r : rows) {
        if (!onServer(database)) {
            if (!addWithType(database, r.name, r.passHash, r.type, error))
                return false;
            continue;
        }
        // A file may hold a second user of a name, whom its login never reached: the server's
        // index takes one user to a name, so that row goes where the preparing puts such rows.
        QSqlQuery q = db::exec(database,
                               QStringLiteral("INSERT INTO USM (USER_NAME, PASS, P_TYPE) VALUES (?, ?, ?) ON CONFLICT DO NOTHING"),
                               {r.name, r.passHash, r.type}, error);
        if (!q.isActive())
            return false;
        if (q.numRowsAffected() == 0
            && !db::exec(database,
                         QStringLiteral("INSERT INTO %1 (row_id, user_name, pass, p_type) VALUES (NULL, ?, ?, ?)").arg(kSetAsideTable),
                         {r.name, r.passHash, r.type}, error)
                    .isActive())
            return false;
    }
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
    // What every function that writes users does first. In a repeatable-read or serializable
    // transaction every statement, also one inside a function and after a lock, reads the
    // snapshot the caller's transaction began with, and would miss a user committed since: so
    // these run only in read-committed ones (the program's own), where each statement after
    // the lock reads afresh. The lock is the one every writer of the users takes, the owner's
    // command too.
    const QString prologue = QStringLiteral(
        "IF pg_catalog.current_setting('transaction_isolation') <> 'read committed' THEN RAISE EXCEPTION "
        "'the users are changed only in a READ COMMITTED transaction: nothing was changed'; END IF; "
        "LOCK TABLE usm IN SHARE ROW EXCLUSIVE MODE; ");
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
        // A name as it is stored: as the login finds it, without its outer blanks; none that is
        // empty so, and none holding a character the login could never be given (nameRefusal).
        function(QStringLiteral("kesta_checked_user_name(p_name text) RETURNS text LANGUAGE plpgsql IMMUTABLE"),
                 QStringLiteral("$$ DECLARE v text := btrim(p_name); BEGIN IF coalesce(v, '') = '' THEN RAISE EXCEPTION "
                                "'the user name is empty: nothing was changed'; END IF; IF v ~ '%1' THEN RAISE EXCEPTION "
                                "'the user name holds a control or invisible character: nothing was changed'; END IF; "
                                "RETURN v; END $$")
                     .arg(unseenClass())),
        // The first user, of a type with rights, only while there are no users.
        function(QStringLiteral("kesta_add_first_user(p_name text, p_pass text, p_type text) RETURNS void LANGUAGE plpgsql"),
                 QStringLiteral("$$ DECLARE v_name text := kesta_checked_user_name(p_name); BEGIN ") + prologue
                     + QStringLiteral(
                         "IF EXISTS (SELECT 1 FROM usm) THEN RAISE EXCEPTION 'this database already has users: a "
                         "first user is added only to a database without users'; END IF; "
                         "IF p_type IS NULL OR p_type NOT IN ('SUADM', 'SADM', 'ADM') THEN RAISE EXCEPTION "
                         "'the first user is of type SUADM, SADM or ADM'; END IF; "
                         "INSERT INTO usm (user_name, pass, p_type) VALUES (v_name, p_pass, p_type); END $$")),
        // A user of no rights (four blanks), as the user master adds one, under a name the
        // login finds no user by (nameInUse): the desk asks first, but any session of the
        // desks' account may call this, so the table is held from the check to the write.
        function(QStringLiteral("kesta_add_user(p_name text, p_pass text) RETURNS void LANGUAGE plpgsql"),
                 QStringLiteral("$$ DECLARE v_name text := kesta_checked_user_name(p_name); BEGIN ") + prologue
                     + QStringLiteral(
                         "IF EXISTS (SELECT 1 FROM usm u WHERE u.user_name = v_name) THEN RAISE EXCEPTION "
                         "'the user name % is in use: nothing was added', v_name; END IF; "
                         "INSERT INTO usm (user_name, pass, p_type) VALUES (v_name, p_pass, '    '); END $$")),
        // A row's name and password, when it still holds the password it was checked
        // against; never its type, and never a name the login finds another user by. The
        // supervisor password follows an ADM user's new password, as the user master has it.
        function(QStringLiteral("kesta_change_user(p_row bigint, p_old_pass text, p_name text, p_pass text) RETURNS void "
                                "LANGUAGE plpgsql"),
                 QStringLiteral("$$ DECLARE v_name text := kesta_checked_user_name(p_name); v_type text; BEGIN ") + prologue
                     + QStringLiteral(
                         "IF EXISTS (SELECT 1 FROM usm u WHERE u.user_name = v_name AND u.rowid <> p_row) "
                         "AND NOT EXISTS (SELECT 1 FROM usm r WHERE r.rowid = p_row AND r.user_name = v_name) "
                         "THEN RAISE EXCEPTION 'the user name % is in use: nothing was changed', v_name; END IF; "
                         "UPDATE usm SET user_name = v_name, pass = p_pass WHERE rowid = p_row "
                         "AND pass COLLATE \"C\" = p_old_pass RETURNING p_type INTO v_type; IF NOT FOUND THEN RAISE "
                         "EXCEPTION 'the user was changed or removed meanwhile: nothing was changed'; END IF; "
                         "IF v_type COLLATE \"C\" = 'ADM' THEN UPDATE rpt SET dpass = p_pass; END IF; END $$")),
        // The stock register panel's change: a new password hash in the place of the present
        // one, the one the desk checked the typed present password against; never one that is
        // no password hash, and never a user's (whose password another may know).
        function(QStringLiteral("kesta_change_supervisor_password(p_present text, p_new text) RETURNS void LANGUAGE plpgsql"),
                 QStringLiteral(
                     "$$ BEGIN IF p_new IS NULL OR p_new COLLATE \"C\" NOT LIKE '$argon2%' THEN RAISE EXCEPTION "
                     "'the supervisor password is stored as a password hash only: nothing was changed'; END IF; "
                     "IF EXISTS (SELECT 1 FROM usm u WHERE u.pass COLLATE \"C\" = p_new) THEN RAISE EXCEPTION "
                     "'the supervisor password is no user''s password hash: nothing was changed'; END IF; "
                     "UPDATE rpt SET dpass = p_new WHERE coalesce(p_present, '') <> '' AND dpass COLLATE \"C\" = p_present; "
                     "IF NOT FOUND THEN RAISE EXCEPTION 'the supervisor password is not the one checked (changed "
                     "meanwhile, or none is set): nothing was changed'; END IF; END $$")),
    };
}

QStringList serverRightsStatements(const QString& schema, const QString& desk)
{
    QStringList statements{
        QStringLiteral("REVOKE ALL ON %1.usm FROM %2").arg(schema, desk),
        QStringLiteral("GRANT SELECT (user_name, p_type, rowid) ON %1.usm TO %2").arg(schema, desk),
        // The RPT row's other columns are the desks' to write; the supervisor password only
        // through the functions, and the row stays (a new one would come without it).
        QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %1.rpt FROM %2").arg(schema, desk),
        QStringLiteral("GRANT INSERT (rpts_ty, vatp, ddisp), UPDATE (rpts_ty, vatp, ddisp) ON %1.rpt TO %2").arg(schema, desk),
        QStringLiteral("REVOKE ALL ON %1.%2 FROM %3").arg(schema, kSetAsideTable, desk),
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
    tests << QStringLiteral("to_regprocedure('%1') IS NULL").arg(kRetiredCopyFunction)
          << QStringLiteral("to_regclass('%1') IS NOT NULL").arg(kNameIndex)
          << QStringLiteral("to_regclass('%1') IS NOT NULL").arg(kSetAsideTable);
    QSqlQuery q(database);
    return q.exec(QStringLiteral("SELECT ") + tests.join(QStringLiteral(" AND "))) && q.next() && q.value(0).toBool();
}

bool installServerFunctions(const QSqlDatabase& database, QString* error, QStringList* notes)
{
    const QString schemaName = currentSchemaName(database, error);
    if (schemaName.isEmpty())
        return false;
    QSqlQuery q(database);
    auto failed = [&](const QString& what) {
        if (error)
            *error = QStringLiteral("cannot make the users' functions: %1").arg(what);
        return false;
    };
    // A database of an earlier version may hold a second user of a name (the login found the
    // first only, and never this one). Such rows are set aside, whole, for the owner to look
    // at, so that the index can keep one user to a name from now on: the login finds the same
    // users as before.
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (row_id bigint, user_name text, pass text, p_type text, "
                               "set_aside timestamptz NOT NULL DEFAULT now())")
                    .arg(schemaName, kSetAsideTable)))
        return failed(db::messageOf(q.lastError()));
    if (!q.exec(QStringLiteral("SELECT to_regclass('%1') IS NULL").arg(kNameIndex)) || !q.next())
        return failed(db::messageOf(q.lastError()));
    if (q.value(0).toBool()) {
        if (!q.exec(QStringLiteral("LOCK TABLE %1.usm IN SHARE ROW EXCLUSIVE MODE").arg(schemaName))
            || !q.exec(QStringLiteral("WITH later AS (DELETE FROM %1.usm u WHERE EXISTS (SELECT 1 FROM %1.usm f WHERE "
                                      "f.user_name = u.user_name AND f.rowid < u.rowid) RETURNING u.rowid, u.user_name, "
                                      "u.pass, u.p_type) INSERT INTO %1.%2 (row_id, user_name, pass, p_type) SELECT * FROM later")
                           .arg(schemaName, kSetAsideTable)))
            return failed(db::messageOf(q.lastError()));
        const int moved = q.numRowsAffected();
        if (moved > 0) {
            const QString note = QStringLiteral("%1 user row(s) of a name that an earlier row holds (the login never reached "
                                                "them) were set aside in the table %2, which only the owner reads")
                                     .arg(moved)
                                     .arg(kSetAsideTable);
            if (notes)
                *notes << note;
            else
                logWarning(note);
        }
        if (!q.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2.usm (user_name)").arg(kNameIndex, schemaName)))
            return failed(db::messageOf(q.lastError()));
    }
    for (const QString& sql : serverFunctionStatements(schemaName))
        if (!q.exec(sql))
            return failed(db::messageOf(q.lastError()));
    return true;
}

}  // namespace kesta::users
