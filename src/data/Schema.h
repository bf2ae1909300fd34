#pragma once
// The schema is code: every table with its columns in their fixed order (rows are written
// positionally by some forms, so the order is part of a table). Each subsystem adds its
// tables in src/data/schema; the version number lets a later change upgrade a file.
#include "common/Globals.h"
#include "data/Database.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace kesta {

struct ColumnDef {
    // Setting: a number column of the settings row. It keeps what an editor writes, a
    // fraction or a number held as text as well as a whole number, and the settings load
    // rounds it; so it is no whole-number column on the server, whose integers would round
    // on the way in (half away from zero, not as the load does).
    enum class Type { Text, Integer, Real, Date, Time, Setting };
    QString name;
    Type type = Type::Text;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    // Working tables that desks must not share are created per connection as temporary
    // tables of the same name.
    bool working = false;
    // Extra table constraints, e.g. "UNIQUE (BILL_NO)".
    QStringList constraints;
    // Extra statements run after the table is created (indexes).
    QStringList extra;
    // The column holding the number of the bill a row belongs to (SALES.BILL_NO): set on
    // every permanent table whose rows live and die with a bill, so deleting or renumbering
    // a bill reaches all of them from this one list, never from a name typed or stored.
    QString billKey;
    // The columns of a bill-keyed table that repeat the bill's reference number and the bill's
    // own date (empty when the table keeps none: a receipt's date is the day it was collected).
    // A change of a bill's reference or date moves them with it.
    QString billRefColumn;
    QString billDateColumn;
    // A bill-keyed table holding the bill's reports (results, notes, narrative reports):
    // what deleting a bill's report data removes, leaving the bill and its receipts.
    bool holdsReport = false;

    QStringList columnNames() const;
};

namespace schema {

// 3: the payments keep their paise (PAYMENT declared a real number).
// 4: the save tokens (SAVE_TOKEN).
// 5: the receipts keep their paise (RECEIVE.DUES_RECE and DUES_BAL real numbers).
// 6: a receipt keeps its bill's gross and net with their paise (RECEIVE.BL_GROSS, BL_NET).
// 7: the bill lines' name index carries the columns the report list shows (SALES_NAME_LINES).
constexpr int kVersion = 7;

QList<TableDef> tables(Edition edition);
const TableDef* find(const QList<TableDef>& tables, const QString& name);
// The permanent tables whose rows belong to a bill (billKey set), the bill's own SALES and
// DSALE rows first.
QList<TableDef> billKeyedTables(Edition edition);
QString createStatement(const TableDef& table, bool temporary, db::Engine engine = db::Engine::Sqlite);
// Creates one working table as a temporary table of this connection (when missing).
bool createWorkingTable(QSqlDatabase database, const TableDef& table, QString* error = nullptr);
// What a server database needs before the schema (the text collation that ignores letter
// case, the leading number of a text in arithmetic); already there is fine.
bool prepareServer(QSqlDatabase database, QString* error = nullptr);
// The name of a result column as the schema declares it (the server gives names in lower
// case); a name the schema does not declare comes back as given.
QString fieldName(const QSqlRecord& record, int index);
// The name of the column that keys a row where the embedded engine's row id does: on the
// server, every table has one.
inline constexpr const char* kServerRowKey = "rowid";

// The schema version recorded in the file (0 for a file that never received the schema).
int version(QSqlDatabase database);
// What the file lacks of the current schema: the tables and indexes that are missing, and
// "version" when the recorded version is older. Empty when the file is current. Only reads,
// so a start beside busy desks never waits for their writes.
QStringList missing(QSqlDatabase database, Edition edition);
// The statements of the indexes the file lacks on tables it already has, in the schema's
// order. On a file with years of bills each takes seconds: the start builds them one at a
// time, each in a write of its own, before its other work.
QStringList missingIndexStatements(QSqlDatabase database, Edition edition);
// Creates every missing permanent table and index and records the schema version, inside
// the caller's write transaction; false with the reason when a statement fails.
bool createMissing(QSqlDatabase database, Edition edition, QString* error);
// createMissing in a write transaction of its own (the file is left as it was on failure).
bool apply(QSqlDatabase database, Edition edition, QString* error);
// Creates the working tables as temporary tables of this connection.
void createWorkingTables(QSqlDatabase database, Edition edition);

}  // namespace schema
}  // namespace kesta
