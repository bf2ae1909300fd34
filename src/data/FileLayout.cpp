#include "data/FileLayout.h"

#include "data/Database.h"
#include "data/Schema.h"

#include <QSet>
#include <QSqlRecord>

namespace kesta::schema {

namespace {

QSet<QString> lowerNames(const QStringList& names)
{
    QSet<QString> out;
    for (const QString& n : names)
        out.insert(n.toLower());
    return out;
}

QSet<QString> columnsOf(const QList<TableDef>& tables, const QString& table)
{
    const TableDef* def = find(tables, table);
    return def ? lowerNames(def->columnNames()) : QSet<QString>();
}

Edition other(Edition e) { return e == Edition::Sms ? Edition::Barcode : Edition::Sms; }

QString editionText(Edition e)
{
    return e == Edition::Sms ? QStringLiteral("THE OLDER EDITION, kesta_sms")
                             : QStringLiteral("THE NEWER EDITION, kesta_barcode");
}

}  // namespace

QString layoutMismatch(const QSqlDatabase& database, Edition edition, const QStringList& tables)
{
    const QList<TableDef> ours = schema::tables(edition);
    const QList<TableDef> theirs = schema::tables(other(edition));
    for (const QString& table : tables) {
        const QSet<QString> mine = columnsOf(ours, table);
        const QSet<QString> others = columnsOf(theirs, table);
        // The table's columns as the engine reports them (the name comes from the caller's code).
        const QSqlRecord record = db::tableRecord(database, table);
        QSet<QString> present;
        for (int i = 0; i < record.count(); ++i)
            present.insert(record.fieldName(i).toLower());
        if (present.isEmpty())
            continue;
        bool foreign = false;
        for (const QString& c : mine)
            if (!others.contains(c) && !present.contains(c))
                foreign = true;
        for (const QString& c : others)
            if (!mine.contains(c) && present.contains(c))
                foreign = true;
        if (foreign)
            return QStringLiteral("THIS DATA FILE IS LAID OUT FOR %1 (TABLE %2): NOTHING WAS CHANGED")
                .arg(editionText(other(edition)), table);
    }
    return {};
}

}  // namespace kesta::schema
