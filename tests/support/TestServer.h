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

// The server the environment names, if any.
std::optional<db::ServerSettings> serverUnderTest();
// Points the current program folder's kesta.ini at the server under test and empties its
// database, so a test starts from nothing as it does on a new file. False when no server is
// named; a server that cannot be emptied fails the test.
bool useServerUnderTest();

// A second physical connection to the data database (the embedded file or the server under
// test), standing for another desk that works on the same bills at the same time. It is
// closed with the program's own connections at the end of the test.
QSqlDatabase anotherDesk();

// Makes the database refuse a row change with this message, as a full disk or a broken
// file would: before every INSERT or DELETE (event) on the table, when the condition on
// NEW (or OLD) holds (empty: always). The trigger is written in the engine's own dialect.
void refuseRows(const QSqlDatabase& database, const QString& name, const QString& event, const QString& table,
                const QString& condition, const QString& message);
// The engine's plan for a query (every step's text), with the server told to prefer an
// index wherever one serves, so that a test sees whether one does.
QString planOf(const QSqlDatabase& database, const QString& query, const QVariantList& values = {});

}  // namespace kesta::test
