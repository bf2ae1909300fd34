#pragma once
// Emptying groups of tables in one step: the referring doctors, the bills (with every row that
// belongs to a bill), the saved reports, and the purchase and stock records. Only what is
// chosen is cleared; masters, settings and users are never touched otherwise. Everything runs
// in one write transaction on the data file and reports the rows it removed per table.
#include "common/Edition.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kesta::config {

struct ClearChoice {
    bool doctors = false;  // the referring doctors and sales persons (they carry no date)
    bool bills = false;    // bills with their receipts, results and notes
    bool reports = false;  // the saved reports of bills (the bills stay)
    bool stock = false;    // purchases, the raw-material list and raw materials issued
    // Only the bills dated first to last (both days included), and only the saved reports
    // reported on those days; a report's note lines go once no saved report of its bill is left.
    bool dateWise = false;
    QDate first, last;
    bool any() const { return doctors || bills || reports || stock; }
};

struct ClearedRows {
    QString table;
    int rows = 0;
};

struct ClearResult {
    enum class Status { Cleared, NothingChosen, NotAllowed, BadRange, Failed };
    Status status = Status::Failed;
    QList<ClearedRows> byTable;  // every table the clearing reached, in the order it ran
    int rows = 0;
    QString error;  // Failed: the database's reason (nothing was removed)
};

// Only this user type may clear data.
bool mayClearData(const QString& userType);

// The tables each choice reaches, in the order they are cleared.
QStringList tablesFor(const ClearChoice& choice, Edition edition);

ClearResult clearData(const QSqlDatabase& db, const ClearChoice& choice, const QString& userType, Edition edition);

// What the question before clearing lists: one line per chosen group.
QString clearQuestion(const ClearChoice& choice);
// The rows removed per table, a line each, leaving out tables where nothing was removed.
QString clearedText(const ClearResult& result);

}  // namespace kesta::config
