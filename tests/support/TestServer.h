#pragma once
// The database the tests run on: the embedded file, or a PostgreSQL server when the test
// environment names one (KESTA_TEST_PGHOST, KESTA_TEST_PGPORT, KESTA_TEST_PGDATABASE,
// KESTA_TEST_PGUSER; scripts/test starts a throw-away server and sets them). The same tests
// then run on both engines.
#include "data/Database.h"

#include <optional>

namespace kesta::test {

// The server the environment names, if any.
std::optional<db::ServerSettings> serverUnderTest();
// Points the current program folder's kesta.ini at the server under test and empties its
// database, so a test starts from nothing as it does on a new file. False when no server is
// named; a server that cannot be emptied fails the test.
bool useServerUnderTest();

}  // namespace kesta::test
