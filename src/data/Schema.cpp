/*
 * Joins the table definitions of every subsystem into one list and builds the database from it.
 * Creating, checking and filtering all walk that list, so a table added to a subsystem's
 * definitions reaches them without further changes here. Permanent tables and their extra
 * statements go into the file, and working tables go into the connection's temporary schema. The
 * recorded version number is written last, after every statement has succeeded.
 */
#include "data/Schema.h"

#include "data/Database.h"
#include "data/schema/Tables.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace kesta {

QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const ColumnDef& c : columns)
        names << c.name;
    return names;
}

namespace schema {

// The order of the parts carries through: billKeyedTables() filters this list without sorting it,
// and createMissing() creates in the same order.
QList<TableDef> tables(Edition edition)
{
    QList<TableDef> all;
    all += shellTables(edition);
    all += masterTables(edition);
    all += testTables(edition);
    all += billTables(edition);
    all += reportTables(edition);
    all += reportWorkTables(edition);
    all += histoTables(edition);
    all += generalReportTables(edition);
    all += stockTables(edition);
    return all;
}

// A working table is left out even if it names a bill key.
QList<TableDef> billKeyedTables(Edition edition)
{
    QList<TableDef> keyed;
    for (const TableDef& t : tables(edition))
        if (!t.working && !t.billKey.isEmpty())
            keyed << t;
    return keyed;
}

// The result points into the caller's list, so that list must outlive it: keep what tables()
// returns in a variable before searching it.
const TableDef* find(const QList<TableDef>& tables, const QString& name)
{
    for (const TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

static QString typeText(ColumnDef::Type t)
{
    switch (t) {
    // NOCASE makes comparisons, and UNIQUE constraints on the column, ignore case for the ASCII
    // letters only.
    case ColumnDef::Type::Text: return QStringLiteral("TEXT COLLATE NOCASE");
    case ColumnDef::Type::Integer: return QStringLiteral("INTEGER");
    case ColumnDef::Type::Real: return QStringLiteral("REAL");
    // Dates and times are ISO texts, so ranges compare as text.
    case ColumnDef::Type::Date: return QStringLiteral("DATE");
    case ColumnDef::Type::Time: return QStringLiteral("TIME");
    }
    return {};
}

QString createStatement(const TableDef& table, bool temporary)
{
    QStringList parts;
    for (const ColumnDef& c : table.columns)
        parts << QStringLiteral("\"%1\" %2").arg(c.name, typeText(c.type));
    parts += table.constraints;
    // A table T with a Text column A and an Integer column B gives CREATE TABLE IF NOT EXISTS "T"
    // ("A" TEXT COLLATE NOCASE, "B" INTEGER). The four values are filled in by one arg() call, so
    // a percent sign inside a constraint is not taken for a placeholder.
    return QStringLiteral("CREATE %1TABLE IF NOT EXISTS %2\"%3\" (%4)")
        .arg(temporary ? QStringLiteral("TEMP ") : QString(),
             temporary ? QStringLiteral("temp.") : QString(), table.name, parts.join(QStringLiteral(", ")));
}

namespace {

// The index an extra statement creates ("CREATE [UNIQUE] INDEX IF NOT EXISTS name ..."),
// empty for any other statement.
QString indexName(const QString& statement)
{
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+\"?(\\w+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(statement);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

int version(QSqlDatabase database)
{
    QSqlQuery q = db::exec(database, QStringLiteral("PRAGMA user_version"));
    return q.next() ? q.value(0).toInt() : 0;
}

QStringList missing(QSqlDatabase database, Edition edition)
{
    // Names are held in lower case because SQLite ignores their case while QSet does not.
    QSet<QString> present;
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'index')"));
    while (q.next())
        present.insert(q.value(0).toString().toLower());
    QStringList lacking;
    for (const TableDef& t : tables(edition)) {
        if (t.working)
            continue;
        if (!present.contains(t.name.toLower()))
            lacking << t.name;
        // Only indexes written with IF NOT EXISTS are recognised and checked. An absent table is
        // listed together with its indexes.
        for (const QString& extra : t.extra) {
            const QString index = indexName(extra);
            if (!index.isEmpty() && !present.contains(index.toLower()))
                lacking << index;
        }
    }
    if (version(database) < kVersion)
        lacking << QStringLiteral("version");
    return lacking;
}

// Runs every statement each time, so the extra ones must be repeatable. A table that exists keeps
// the columns it has.
bool createMissing(QSqlDatabase database, Edition edition, QString* error)
{
    for (const TableDef& t : tables(edition)) {
        if (t.working)
            continue;
        QString err;
        if (!db::exec(database, createStatement(t, false), {}, &err).isActive()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(t.name, err);
            return false;
        }
        for (const QString& extra : t.extra) {
            if (!db::exec(database, extra, {}, &err).isActive()) {
                if (error)
                    *error = QStringLiteral("%1: %2").arg(t.name, err);
                return false;
            }
        }
    }
    // A file of a newer program keeps its number.
    if (version(database) < kVersion
        && !db::exec(database, QStringLiteral("PRAGMA user_version = %1").arg(kVersion)).isActive()) {
        if (error)
            *error = QStringLiteral("cannot record the schema version");
        return false;
    }
    return true;
}

bool apply(QSqlDatabase database, Edition edition, QString* error)
{
    Transaction tx(database, Transaction::Mode::Write);
    if (!tx.ok()) {
        if (error)
            *error = QStringLiteral("cannot write the database");
        return false;
    }
    // Returning before the commit gives up the tables already created in this transaction, along
    // with the version number, which SQLite keeps in the file itself.
    if (!createMissing(database, edition, error))
        return false;
    return tx.commit(error);
}

// An unqualified name finds the temporary table before a permanent one of the same name.
void createWorkingTables(QSqlDatabase database, Edition edition)
{
    for (const TableDef& t : tables(edition))
        if (t.working)
            db::exec(database, createStatement(t, true));
}

}  // namespace schema
}  // namespace kesta
