#pragma once
// Saving a whole table from a grid without losing what the grid did not show. The grid
// remembers the rowid of every row it loaded; the save then, in one transaction, deletes
// the loaded rows the user removed, rewrites the shown columns of the rows still there,
// and inserts the new ones. Rows the grid never held (added meanwhile by another form or
// another desk, or beyond the grid's size) and columns it does not show stay as they are.
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

namespace kesta {

struct SyncRow {
    qint64 rowid = 0;      // 0: a row the user added
    QVariantList values;   // one value per column of TableSync::columns
};

struct TableSync {
    QString table;
    QStringList columns;             // written for every kept and new row
    QStringList insertOnlyColumns;   // written only for new rows, with these values
    QVariantList insertOnlyValues;
};

// One transaction; false with the reason when anything failed (nothing is then changed).
// savedRowids receives, for each row, the rowid it is stored under now, so that a grid that
// stays open can save again without adding its new rows twice.
bool syncTable(const QSqlDatabase& database, const TableSync& sync, const QList<qint64>& loadedRowids,
               const QList<SyncRow>& rows, QString* error, QList<qint64>* savedRowids = nullptr);

// The message a form shows when a save failed.
QString saveFailedText(const QString& reason);

}  // namespace kesta
