#pragma once
// Copies a whole database into an empty one of the other engine: the embedded file of one
// PC into a server database when the lab grows to several desks, and back.
#include "common/Globals.h"

#include <QSqlDatabase>
#include <QString>

namespace kesta::db {

struct CopyOptions {
    // Where the users and the settings row come from when they are not in `from`: a desk
    // whose settings name a data file of its own keeps them in the program folder's file.
    QSqlDatabase programFrom;
    // When set, the copied settings row names this data file (the copy is the desk's data now).
    QString dataFile;
};

// Creates the schema in `to` and copies every permanent table's rows from `from`, in their
// stored order, in one write transaction: `to` ends with every row or, on failure, as it was.
// Refused when `to` already holds rows (nothing is merged into a database in use).
bool copyDatabase(QSqlDatabase from, QSqlDatabase to, Edition edition, QString* error, const CopyOptions& options = {});

// The desk's data into the server database of kesta.ini (toServer): the bills and masters from
// the data file its settings name, the users and settings from the program folder's ZORIVA.db
// (one file when the settings name that one). Or the server database back into ZORIVA.db,
// which must not exist yet and is then the desk's data file. False with the reason.
bool copyProgramDatabase(bool toServer, Edition edition, QString* error);

}  // namespace kesta::db
