/*
 * Tells which edition a table's reported columns belong to by comparing them with both editions'
 * definitions. layoutMismatch reads the columns of each named table from the database, hands them
 * to fitsLayout, and turns the first table that does not fit into the message for the user;
 * nothing here writes.
 */
#include "data/FileLayout.h"

#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QSqlRecord>

namespace kesta::schema {

namespace {

Edition other(Edition e) { return e == Edition::Sms ? Edition::Barcode : Edition::Sms; }

QString editionText(Edition e)
{
    return (e == Edition::Sms ? QStringLiteral("THE OLDER EDITION, ") : QStringLiteral("THE NEWER EDITION, "))
           + programName(e);
}

}  // namespace

bool fitsLayout(const QSqlRecord& columns, Edition edition, const QString& table)
{
    const QList<TableDef> ourTables = schema::tables(edition);
    const QList<TableDef> theirTables = schema::tables(other(edition));
    const TableDef* ours = find(ourTables, table);
    const TableDef* theirs = find(theirTables, table);
    // A table an edition does not define gives an empty list, so the other edition's columns all
    // count as differing; a table neither defines passes both loops and fits.
    const QStringList mine = ours ? ours->columnNames() : QStringList();
    const QStringList others = theirs ? theirs->columnNames() : QStringList();
    // Names compare ignoring letter case, as the record's own lookup does.
    for (const QString& c : mine)
        if (!others.contains(c, Qt::CaseInsensitive) && !columns.contains(c))
            return false;
    // With A, B in mine and A, C in others, the file must have B and must not have C; A is never
    // looked up.
    for (const QString& c : others)
        if (!mine.contains(c, Qt::CaseInsensitive) && columns.contains(c))
            return false;
    return true;
}

QString layoutMismatch(const QSqlDatabase& database, Edition edition, const QStringList& tables)
{
    for (const QString& table : tables) {
        // The table's columns as the engine reports them (the name comes from the caller's code).
        const QSqlRecord record = db::tableRecord(database, table);
        if (!record.isEmpty() && !fitsLayout(record, edition, table))
            return QStringLiteral("THIS DATA FILE IS LAID OUT FOR %1 (TABLE %2): NOTHING WAS CHANGED")
                .arg(editionText(other(edition)), table);
    }
    return {};
}

}  // namespace kesta::schema
