#pragma once
// Copies a whole database into an empty one of the other engine: the embedded file of one
// PC into a server database when the lab grows to several desks, and back.
#include "common/Globals.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace kesta::db {

// How far a copy has come: the table being copied and its rows copied so far, and the rows
// of every table together.
struct CopyProgress {
    QString table;
    qint64 tableDone = 0;
    qint64 tableRows = 0;
    qint64 done = 0;
    qint64 rows = 0;
};
using CopyProgressFn = std::function<void(const CopyProgress&)>;

struct CopyOptions {
    // Where the users and the settings row come from when they are not in `from`: a desk
    // whose settings name a data file of its own keeps them in the program folder's file.
    QSqlDatabase programFrom;
    // When set, the copied settings row names this data file (the copy is the desk's data now).
    QString dataFile;
    // Told after every batch of rows written, and once when a table is done.
    CopyProgressFn progress;
};

// Creates the schema in `to` and copies every permanent table's rows from `from`, in their
// stored order, in one write transaction: `to` ends with every row or, on failure, as it was.
// The rows are read in one snapshot of `from` (a read-only repeatable-read transaction on a
// server), so desks that save meanwhile never leave half a bill in the copy, and written in
// batches of many rows per statement.
// `to` may hold what a desk's first start writes (the settings row, the RPT row, the report
// medium, the titles, the menu rows of the test-name master as the start wrote them, the
// users): those rows are replaced by the copied ones. Any other row refuses the copy, with
// what to do, as nothing is merged into a database in use. A server database is written only
// with the account that owns it (the users go in with their types); its tables and the
// users' functions are made when missing.
bool copyDatabase(QSqlDatabase from, QSqlDatabase to, Edition edition, QString* error, const CopyOptions& options = {});

// The desk's data into the server database of kesta.ini (toServer): the bills and masters from
// the data file its settings name, the users and settings from the program folder's ZORIVA.db
// (one file when the settings name that one). Or the server database back into ZORIVA.db,
// which must not exist yet and is then the desk's data file. False with the reason.
// With `owner` the server is reached with that account (and its password) instead of the
// account of kesta.ini: the copy into a server needs the account that owns the database. A
// database whose desks have an account of their own is copied into once it is prepared.
struct ServerAccount {
    QString user;
    QString password;
};
bool copyProgramDatabase(bool toServer, Edition edition, QString* error, const CopyProgressFn& progress = {},
                         const ServerAccount& owner = {});

}  // namespace kesta::db
