#pragma once
// The copy of a program folder's database file into a server database, timed.
#include <QString>

namespace kesta::bench {

// Copies the ZORIVA.db of `home` into the server named by the KESTA_TEST_PG* environment (a
// throw-away server: its database is emptied first) or else by the folder's kesta.ini (which
// must be empty, or hold only what a desk's first start writes), and prints the rows, the time
// and the rows per second. 0 when the copy succeeded.
int copyToServer(const QString& home);

}  // namespace kesta::bench
