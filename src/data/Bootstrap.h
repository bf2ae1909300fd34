#pragma once
// The program folder and its database at start-up: the folder made private to its user, the
// database created with every table, the RPT row, a settings row of sensible defaults and the
// titles when it does not exist, and brought to the current schema when it does.
#include "common/Globals.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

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

// Creates or brings up to date the tables of the server database that kesta.ini names,
// connected with the account that owns the database (the desks' account of kesta.ini has
// rights on rows only), and gives the desks' account those rights. Run once for a new
// database and after each upgrade of the program; desks may be working meanwhile. False with
// the reason. What the owner's account may not do for the desks' account (set its limits,
// take its connection to other databases) is told in `notes`, with what to run instead.
bool prepareServerDatabase(const QString& owner, const QString& password, Edition edition, QString* error,
                           QStringList* notes = nullptr);

// The server database of kesta.ini opened with the account that owns it (its password given
// here, never kept in kesta.ini); not open, with the reason, when kesta.ini names no server or
// the server refuses. The caller ends it with db::closeAll().
QSqlDatabase openServerAsOwner(const QString& owner, const QString& password, QString* error);

// Told before each step of a start's long work (the indexes a new version adds to a file of
// many years): the step about to begin (0-based) and the number of steps, then (steps,
// steps) when it is done. The program shows it in a window; none by default.
using StartProgress = std::function<void(int step, int steps)>;
void setStartProgress(StartProgress progress);

// The program of an edition, as its users start it and as its data folder is named.
QString programName(Edition edition);

// Which edition's layout a database has, told by its settings row: the older edition's has
// none of the newer edition's last settings columns, the newer's has them all. Nothing for a
// file without a settings table, or with only some of those columns. A start refuses a file
// of the other edition's layout, with a message naming both programs, before writing to it.
std::optional<Edition> databaseLayout(const QSqlDatabase& database);

// The test names a new file's test-name master starts with: one per form that the utility
// menu opens only through a test of that name (the dues list, stock, formulation, ..., the
// bill edit form) and EXIT, the menu's way back to the main screen.
QStringList newFileMenuTests();
// The rows a first start writes for them in TNMK, by column (a column not named stays empty):
// what the copy into a server takes for a first start's rows rather than the lab's tests.
QList<QVariantMap> newFileMenuTestRows();

// For tests: makes the next start that writes fail right after its schema statements, as a
// start killed at that moment would.
void failNextStartAfterSchema();

}  // namespace kesta
