/*
 * Lets the same tests run on the embedded file or on a server named by the environment, and hides
 * the difference between the two engines. On a server there may be two accounts: the desks' own,
 * and an owner that empties the database, changes tables and then hands the desks their rights
 * again. Whether the accounts differ decides which connection a statement needs, and refuseRows
 * follows that choice for its triggers. The remaining helpers read query plans, wait for other
 * sessions to end and open a second connection.
 */
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlDatabase>

#include "data/Bootstrap.h"
#include "data/Settings.h"
#include "data/Users.h"

#include <algorithm>

#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>

namespace kesta::test {

std::optional<db::ServerSettings> serverUnderTest() { return db::serverNamedForTests(); }

std::optional<db::ServerSettings> serverOwner()
{
    auto s = serverUnderTest();
    // Only the account changes; the other settings stay those of the desks. Without an owner's
    // name the desks' account comes back as it is, which makes lesserDesks false.
    if (s && qEnvironmentVariableIsSet("KESTA_TEST_PGOWNER")) {
        s->user = qEnvironmentVariable("KESTA_TEST_PGOWNER");
        s->password = qEnvironmentVariable("KESTA_TEST_PGOWNERPASSWORD");
    }
    return s;
}

namespace {

bool lesserDesks()
{
    const auto desk = serverUnderTest();
    return desk && serverOwner()->user != desk->user;
}

}  // namespace

bool useServerUnderTest()
{
    const auto server = serverUnderTest();
    if (!server)
        return false;
    // The settings are written before the database is emptied, and an embedded run returns above
    // without touching them.
    db::writeServerSettings(*server);
    QString error;
    QSqlDatabase d = db::openServer(*serverOwner(), &error);
    EXPECT_TRUE(d.isOpen()) << "test server: " << error.toStdString();
    QSqlQuery q(d);
    EXPECT_TRUE(q.exec(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE")) && q.exec(QStringLiteral("CREATE SCHEMA public")))
        << q.lastError().text().toStdString();
    d.close();
    // The owner has just made the schema anew, so a lesser account would find no tables in it.
    // With a single account nothing is prepared here.
    if (lesserDesks())
        EXPECT_TRUE(prepareServerDatabase(serverOwner()->user, serverOwner()->password, G().edition, &error))
            << "test server: " << error.toStdString();
    return true;
}

bool changesTables(const QString& statement)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression temp(QStringLiteral("\\bTEMP(ORARY)?\\b|\\btemp\\."), QRegularExpression::CaseInsensitiveOption);
    // The users' table is written only through the owner's functions: a test's own rows go
    // in with the owner's account.
    static const QRegularExpression users(QStringLiteral("^\\s*(INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+\"?USM\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // So is the supervisor password: a test sets it as the owner would.
    static const QRegularExpression supervisor(QStringLiteral("^\\s*UPDATE\\s+\"?RPT\"?\\s+SET\\b.*\\bDPASS\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    // With one account the answer is false for every statement. Otherwise "CREATE TRIGGER ..."
    // gives true, while "CREATE TEMP TABLE ..." gives false, because a temporary table exists only
    // in the session that made it and must stay on the desk's own connection.
    return lesserDesks() && ((ddl.match(statement).hasMatch() && !temp.match(statement).hasMatch()) || users.match(statement).hasMatch()
                             || supervisor.match(statement).hasMatch());
}

bool runAsOwner(const QString& statement, QString* error) { return runAsOwner(statement, {}, error); }

// Needs a named server, since both settings are used without a check; changesTables is true only
// when there is one.
bool runAsOwner(const QString& statement, const QVariantList& values, QString* error)
{
    QString why;
    QSqlDatabase d = db::openServer(*serverOwner(), &why);
    const QString desk = QStringLiteral("\"%1\"").arg(serverUnderTest()->user);
    // The users' table stays as the owner's preparing leaves it: no write, no passwords.
    const QStringList rights = users::serverRightsStatements(QStringLiteral("public"), desk);
    // The order matters: the grant on all tables also covers the users' table, so the statements
    // in rights must come after it to narrow it again. The chain stops at the first failure, and
    // why then holds that step's reason.
    const bool ok = d.isOpen() && db::exec(d, statement, values, &why).isActive()
        && db::exec(d, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(desk), {}, &why)
               .isActive()
        && db::exec(d, QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1").arg(desk), {}, &why).isActive()
        && std::all_of(rights.begin(), rights.end(),
                       [&](const QString& sql) { return db::exec(d, sql, {}, &why).isActive(); });
    if (!ok && error)
        *error = why;
    return ok;
}

void refuseRows(const QSqlDatabase& database, const QString& name, const QString& event, const QString& table,
                const QString& condition, const QString& message)
{
    QSqlQuery q(database);
    QStringList statements;
    if (db::engineOf(database) == db::Engine::Sqlite) {
        // A condition such as NEW.QTY < 0 becomes "WHEN NEW.QTY < 0"; an empty one leaves the
        // clause out, so the trigger fires for every row.
        statements << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                          .arg(name, event, table,
                               condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition, message);
    } else {
        // The function comes first in the list because the trigger names it. For a DELETE it
        // returns OLD: NEW is null there, and a null from a BEFORE row trigger would skip the row
        // silently even when the condition does not hold.
        statements << QStringLiteral("CREATE FUNCTION %1_fn() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                     "IF %2 THEN RAISE EXCEPTION '%3'; END IF; "
                                     "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$")
                          .arg(name, condition.isEmpty() ? QStringLiteral("true") : condition, message)
                   << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1_fn()")
                          .arg(name, event, table);
    }
    for (const QString& s : statements) {
        QString error;
        if (changesTables(s))
            EXPECT_TRUE(runAsOwner(s, &error)) << s.toStdString() << ": " << error.toStdString();
        else
            EXPECT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
    }
}

QString planOf(const QSqlDatabase& database, const QString& query, const QVariantList& values)
{
    const bool server = db::engineOf(database) == db::Engine::Postgres;
    QSqlQuery plan(database);
    if (server) {
        // The server explains a prepared statement through EXECUTE with its values.
        QString numbered;
        int n = 0;
        // Numbers the placeholders from left to right: "A = ? AND B = ?" becomes "A = $1 AND B =
        // $2".
        for (const QChar c : query)
            numbered += c == u'?' ? QStringLiteral("$%1").arg(++n) : QString(c);
        QStringList literals;
        for (const QVariant& v : values) {
            const bool isText = v.typeId() == QMetaType::QString;
            QString literal = v.toString();
            // Texts are quoted with inner quotes doubled, so O'Neil becomes 'O''Neil'; other
            // values are written bare, 17 as 17.
            literals << (isText ? QLatin1Char('\'') + literal.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'')
                                : literal);
        }
        // This discourages sequential scans without forbidding them, so one still shows in the
        // plan when no index serves. It holds for the whole session, hence the RESET at the end.
        QSqlQuery(database).exec(QStringLiteral("SET enable_seqscan = off"));
        // PREPARE fails when its name is already taken in the session.
        QSqlQuery(database).exec(QStringLiteral("DEALLOCATE ALL"));
        QSqlQuery(database).exec(QStringLiteral("PREPARE planned AS ") + db::forEngine(db::Engine::Postgres, numbered));
        plan.exec(values.isEmpty() ? QStringLiteral("EXPLAIN EXECUTE planned")
                                   : QStringLiteral("EXPLAIN EXECUTE planned (%1)").arg(literals.join(u',')));
    } else {
        plan = db::exec(database, QStringLiteral("EXPLAIN QUERY PLAN ") + query, values);
    }
    QString steps;
    // The server's plan has a single text column; SQLite puts the step's text in the fourth, after
    // three numbers.
    while (plan.next())
        steps += plan.value(server ? 0 : 3).toString() + QLatin1Char('\n');
    if (server) {
        QSqlQuery(database).exec(QStringLiteral("DEALLOCATE planned"));
        QSqlQuery(database).exec(QStringLiteral("RESET enable_seqscan"));
    }
    return steps;
}

}  // namespace kesta::test

namespace kesta::test {

void waitForNoOtherSession()
{
    QString error;
    QSqlDatabase d = db::openServer(*serverOwner(), &error);
    ASSERT_TRUE(d.isOpen()) << error.toStdString();
    // 200 rounds with pauses of 50 ms make about 10 seconds. A failed query counts as not yet
    // free, and when the rounds run out the function returns without failing the test.
    for (int i = 0; i < 200; ++i) {
        QSqlQuery q(d);
        // Leaves out the waiting session itself and background processes such as autovacuum.
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                                  "pg_backend_pid() AND (backend_type = 'client backend' OR (backend_type IS NULL AND "
                                  "usesysid IS NOT NULL))"))
            && q.next() && q.value(0).toInt() == 0)
            break;
        QThread::msleep(50);
    }
    d.close();
}

QSqlDatabase anotherDesk()
{
    if (const auto server = serverUnderTest()) {
        QString error;
        QSqlDatabase d = db::openServer(*server, &error);
        EXPECT_TRUE(d.isOpen()) << "another desk: " << error.toStdString();
        return d;
    }
    // Named like the program's connections, so closeAll() at the end of a test removes it.
    const QString name = QStringLiteral("kesta:another-desk");
    // A later call takes up the same connection, as adding a name twice would replace the first.
    // The false keeps Qt from opening it before the path and options are set.
    QSqlDatabase d = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(S().G_D_DATA_FL.isEmpty() ? db::programFolderFile() : db::pathFor(DbRole::Data));
    // With a timeout, a statement that meets the other connection's lock waits for it instead of
    // failing at once.
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(db::kBusyTimeoutMs));
    EXPECT_TRUE(d.open()) << "another desk: " << d.lastError().text().toStdString();
    return d;
}

}  // namespace kesta::test
