#include "data/DatabaseCopy.h"

#include "data/Database.h"
#include "data/Schema.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

namespace kesta::db {

namespace {

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The tables the start and the login read from the program folder's file.
bool programFolderTable(const QString& table)
{
    return table.compare(QLatin1String("USM"), Qt::CaseInsensitive) == 0
           || table.compare(QLatin1String("RPTSS"), Qt::CaseInsensitive) == 0;
}

bool holdsRows(QSqlDatabase d, const TableDef& t)
{
    QSqlQuery q = exec(d, QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(t.name));
    return q.next();
}

}  // namespace

bool copyDatabase(QSqlDatabase from, QSqlDatabase to, Edition edition, QString* error, const CopyOptions& options)
{
    const bool twoSources = options.programFrom.isValid();
    if (!from.isOpen() || !to.isOpen() || (twoSources && !options.programFrom.isOpen()))
        return fail(error, QStringLiteral("database not open"));
    const QStringList fromMissing = schema::missing(from, edition);
    const QStringList programMissing = twoSources ? schema::missing(options.programFrom, edition) : QStringList();
    auto sourceOf = [&](const TableDef& t) {
        return twoSources && programFolderTable(t.name) ? options.programFrom : from;
    };
    QList<TableDef> tables;
    for (const TableDef& t : schema::tables(edition))
        if (!t.working && !(twoSources && programFolderTable(t.name) ? programMissing : fromMissing).contains(t.name))
            tables << t;
    if (tables.isEmpty())
        return fail(error, QStringLiteral("the source holds no tables of this program"));

    Transaction tx(to, Transaction::Mode::Write);
    if (!tx.ok())
        return fail(error, tx.failure(QStringLiteral("cannot write the target database")));
    QString why;
    // A server database prepared by its owner has every table already: the desks' account
    // may not create any.
    if (!schema::missing(to, edition).isEmpty() && !schema::createMissing(to, edition, &why))
        return fail(error, why);
    for (const TableDef& t : tables)
        if (holdsRows(to, t))
            return fail(error, QStringLiteral("the target database is not empty (table %1 holds rows)").arg(t.name));

    for (const TableDef& t : tables) {
        QStringList names, marks;
        for (const ColumnDef& c : t.columns) {
            names << QStringLiteral("\"%1\"").arg(c.name);
            marks << QStringLiteral("?");
        }
        // Both engines keep a row key named rowid: the rows arrive in the order they were stored.
        QSqlQuery rows = exec(sourceOf(t), QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(names.join(','), t.name),
                              {}, &why);
        if (!rows.isActive())
            return fail(error, QStringLiteral("%1: %2").arg(t.name, why));
        const QString insert =
            QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(t.name, names.join(','), marks.join(','));
        while (rows.next()) {
            QVariantList values;
            for (int i = 0; i < t.columns.size(); ++i)
                values << rows.value(i);
            if (!exec(to, insert, values, &why).isActive())
                return fail(error, QStringLiteral("%1: %2").arg(t.name, why));
        }
    }
    if (!options.dataFile.isEmpty()
        && !exec(to, QStringLiteral("UPDATE RPTSS SET D_DATA_FL = ?"), {options.dataFile}, &why).isActive())
        return fail(error, QStringLiteral("RPTSS: %1").arg(why));
    return tx.commit(error);
}

bool copyProgramDatabase(bool toServer, Edition edition, QString* error)
{
    const ServerSettings server = serverSettings();
    if (const QString fault = server.fault(); !fault.isEmpty())
        return fail(error, fault);
    const QString file = programFolderFile();
    if (toServer != QFileInfo::exists(file))
        return fail(error, toServer ? QStringLiteral("%1 does not exist").arg(file)
                                    : QStringLiteral("%1 exists already: move it away first").arg(file));
    QString why;
    QSqlDatabase serverDb = serverConnection(&why);
    if (!serverDb.isOpen())
        return fail(error, QStringLiteral("cannot open the server database %1: %2").arg(server.name, why));
    QSqlDatabase fileDb = fileConnection(file);
    if (!fileDb.isOpen())
        return fail(error, QStringLiteral("cannot open %1").arg(file));
    if (!toServer) {
        CopyOptions back;
        // The new file is the folder's own data file, named so that a copy of the folder
        // works on its copy.
        back.dataFile = QFileInfo(file).fileName();
        return copyDatabase(serverDb, fileDb, edition, error, back);
    }
    // The data file the desk's settings name, when it is not the program folder's file.
    QString dataFile;
    if (QSqlQuery q = exec(fileDb, QStringLiteral("SELECT D_DATA_FL FROM RPTSS")); q.next())
        dataFile = dataFileOf(q.value(0).toString());
    if (dataFile.isEmpty() || QFileInfo(dataFile).absoluteFilePath() == QFileInfo(file).absoluteFilePath())
        return copyDatabase(fileDb, serverDb, edition, error);
    if (!QFileInfo(dataFile).isFile())
        return fail(error, QStringLiteral("the data file %1 named in the settings does not exist").arg(dataFile));
    QSqlDatabase dataDb = fileConnection(dataFile);
    if (!dataDb.isOpen())
        return fail(error, QStringLiteral("cannot open %1").arg(dataFile));
    CopyOptions two;
    two.programFrom = fileDb;
    return copyDatabase(dataDb, serverDb, edition, error, two);
}

}  // namespace kesta::db
