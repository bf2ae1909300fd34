#pragma once
// Copies a whole database into an empty one of the other engine: the embedded file of one
// PC into a server database when the lab grows to several desks, and back.
#include "common/Globals.h"

#include <QSqlDatabase>
#include <QString>

namespace kesta::db {

// Creates the schema in `to` and copies every permanent table's rows from `from`, in their
// stored order, in one write transaction: `to` ends with every row or, on failure, as it was.
// Refused when `to` already holds rows (nothing is merged into a database in use).
bool copyDatabase(QSqlDatabase from, QSqlDatabase to, Edition edition, QString* error);

// The program folder's file ZORIVA.db into the server database of kesta.ini (toServer), or
// that server database into the file, which must not exist yet. False with the reason.
bool copyProgramDatabase(bool toServer, Edition edition, QString* error);

}  // namespace kesta::db
