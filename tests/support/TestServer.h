#pragma once
// The database the tests run on: the embedded file, or a PostgreSQL server when the test
// environment names one (KESTA_TEST_PGHOST, KESTA_TEST_PGPORT, KESTA_TEST_PGDATABASE,
// KESTA_TEST_PGUSER; scripts/test starts a throw-away server and sets them). The same tests
// then run on both engines.
#include "data/Database.h"

#include <QSqlDatabase>
#include <QVariantList>

#include <optional>

namespace kesta::test {

// The server the environment names, if any, with the desks' account.
std::optional<db::ServerSettings> serverUnderTest();
// The same server with the account that owns its database (KESTA_TEST_PGOWNER and
// KESTA_TEST_PGOWNERPASSWORD; the desks' account when no owner is named).
std::optional<db::ServerSettings> serverOwner();
// Points the current program folder's kesta.ini at the server under test and empties its
// database, so a test starts from nothing as it does on a new file. When the desks' account
// is not the owner's, the owner then prepares the tables of the running edition as the lab's
// owner does once, and the desks work with rights on rows only. False when no server is
// named; a server that cannot be emptied fails the test.
bool useServerUnderTest();

// The connection a test's own statement runs on: the desk's, but the owner's for a statement
// that makes, changes or drops a table, trigger or function on a server whose desks may not
// (the desks are given their rights on rows of what it made afterwards, see runAsOwner).
bool changesTables(const QString& statement);
// Runs a statement that changes tables with the owner's account and gives the desks their
// rights on rows of any table it made; false with the reason.
bool runAsOwner(const QString& statement, QString* error = nullptr);
bool runAsOwner(const QString& statement, const QVariantList& values, QString* error = nullptr);

// A second physical connection to the data database (the embedded file or the server under
// test), standing for another desk that works on the same bills at the same time. It is
// closed with the program's own connections at the end of the test.
QSqlDatabase anotherDesk();

// Waits (a few seconds at most) until no session but the waiting one's is connected to the
// database under test: the server ends a closed session's process a moment after it closed.
void waitForNoOtherSession();

// Makes the database refuse a row change with this message, as a full disk or a broken
// file would: before every INSERT or DELETE (event) on the table, when the condition on
// NEW (or OLD) holds (empty: always). The trigger is written in the engine's own dialect.
void refuseRows(const QSqlDatabase& database, const QString& name, const QString& event, const QString& table,
                const QString& condition, const QString& message);
// The engine's plan for a query (every step's text), with the server told to prefer an
// index wherever one serves, so that a test sees whether one does.
QString planOf(const QSqlDatabase& database, const QString& query, const QVariantList& values = {});

}  // namespace kesta::test
