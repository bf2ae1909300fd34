#pragma once
// Taking bills out of the books: one bill by its number (the bill-delete screen), or every
// bill of a range of days (the record purge). Both remove the lines, summaries and saved
// results of their bills and keep their receipts (money collected stays in its month's
// registers, a closed month's collections never fall), report notes and general and
// histopathology reports; numbering never hands out a number that kept rows still carry.
// Each deletion runs in one write transaction, checks the user's right first and says how
// many bills and rows it removed; masters and settings are never touched.
#include "common/Edition.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kesta::billing {

// The rows of one table that a deletion removed (or would remove).
struct TableRows {
    QString table;
    int rows = 0;
};

// The bills a deletion covers, as a query giving their numbers, with its bound values. A
// bill counts when its lines or its summary row match, so a summary left without lines goes too.
struct BillSet {
    QString select;
    QVariantList values;
};

// The bills dated first to last, both whole days included.
BillSet billsOfDays(const QDate& first, const QDate& last);

struct DeleteResult {
    // Deleted: the rows are gone (rows > 0; a purge may take only saved results of days whose
    // bills went before, with bills 0). NothingToDelete: nothing matched, nothing changed. NotAllowed: the user may not delete bills. BadRange: the first day lies after
    // the last (nothing deleted). Failed: the database refused; nothing was deleted.
    enum class Status { Deleted, NothingToDelete, NotAllowed, BadRange, Failed };
    Status status = Status::Failed;
    int bills = 0;
    int rows = 0;                // rows over every table
    QList<TableRows> byTable;    // per bill-keyed table it covers, in the schema's order
    QString error;               // Failed: the database's reason
    bool ok() const { return status == Status::Deleted || status == Status::NothingToDelete; }
};

// Deletes the lines, summary and saved results of the bill stored under the number, in one
// write transaction; the rest of its rows stay (keptWithBill).
DeleteResult deleteBill(const QSqlDatabase& db, qint64 billNo, const QString& userType, Edition edition);
// Deletes only the lines and summary of the bill stored under the number (the older
// edition's delete on the modification screen); its saved results, receipts, notes and
// reports stay. One write transaction.
DeleteResult deleteBillLinesAndSummary(const QSqlDatabase& db, qint64 billNo, const QString& userType, Edition edition);

// What deleting the bills dated first to last (both whole days included) would remove,
// without changing anything: the bills and the rows per table, for the question that
// guards the purge. status is BadRange for reversed days, Failed on a read failure,
// otherwise Deleted or NothingToDelete as the purge would end.
DeleteResult purgeCounts(const QSqlDatabase& db, const QDate& first, const QDate& last, Edition edition);

// Deletes every bill whose lines or summary are dated first to last (both included): their
// lines, summaries and saved results, in one write transaction, with every saved result dated
// in those days whose bill went before. Reversed days delete nothing.
DeleteResult purgeBills(const QSqlDatabase& db, const QDate& first, const QDate& last, const QString& userType,
                        Edition edition);

// Every bill of every date, for the stock register's CLEAR DATA: every row of the bill lines
// and summaries (whatever day or number a row carries) and every order ticket, in one write
// transaction; saved results, receipts, notes and reports stay. With remove false it only
// counts. bills counts the distinct bill numbers, byTable the rows of each table.
DeleteResult clearEveryBill(const QSqlDatabase& db, const QString& userType, bool remove);

// The bill-keyed tables whose rows a purge keeps, in the schema's order.
QStringList purgeKeeps(Edition edition);

// The bill-keyed tables that deleting a bill (the delete screen, the report list's DELETE
// DATA) empties of its rows, and those that keep them, each in the schema's order.
QStringList deletedWithBill(Edition edition);
QStringList keptWithBill(Edition edition);

// A bill-keyed table's rows in the user's words ("BILL LINES", "RECEIPTS").
QString billRowsWords(const QString& table);

// What deleting a bill removes and what it keeps, for the question that guards it:
// "DELETED: BILL LINES, ...\nKEPT: RECEIPTS, ...".
QString deletedAndKeptText(Edition edition);

// A purge date as typed: DD-MM-YYYY (one-digit day or month, "/" or "." also taken);
// empty when it is no calendar date.
std::optional<QDate> readPurgeDate(const QString& typed);

// What a deletion of one bill ended in, for the user: "BILL IS DELETED SUCCESSFULLY", that
// the bill was no longer stored, the refusal, or the database's reason.
QString deleteResultText(const DeleteResult& result, qint64 billNo);

// The rows per table as a line each ("SALES: 3"), leaving out tables with no row.
QString rowsText(const DeleteResult& result);

}  // namespace kesta::billing
