#pragma once
// The program folder and its database at start-up: the folder made private to its user, the
// database created with every table, the RPT row, a settings row of sensible defaults and the
// titles when it does not exist, and brought to the current schema when it does.
#include "common/Globals.h"

#include <QString>

namespace kesta {

// What main() runs before any window: makes files this process creates readable by its user
// only, sets the program folder (home, or the default folder when empty) and creates it,
// tightens what an earlier version left readable by others (logged), and opens, creates or
// upgrades the database. False with the reason when the program cannot start.
bool startProgramFolder(const QString& home, Edition edition, QString* error);

// Opens, creates or upgrades the program-folder database. A file that is current and
// complete is only read, so a start never waits for, nor disturbs, desks that are saving.
// Otherwise everything is written in one write transaction that waits its turn: a new file
// gets the schema, the settings row, the RPT row and the titles together or not at all, and
// a file whose first start broke off before these rows were written gets them now.
bool ensureProgramDatabase(Edition edition, QString* error);

// For tests: makes the next start that writes fail right after its schema statements, as a
// start killed at that moment would.
void failNextStartAfterSchema();

}  // namespace kesta
