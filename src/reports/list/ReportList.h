#pragma once
// The report list's look-ups and its deletion of a listed bill with its reports, as plain functions
// over the data file: the form (reports/FRMRPL) writes what they return into its grid.
//
// A look-up finds a patient's bill lines (SALES) and the tests whose results were saved
// (PER_DT) by one of four keys. Every line carries the bill it belongs to (reference number,
// bill number, bill date), so whichever line the user picks, the report form opens on that
// line's own bill. Bills come in date order, each bill's lines together and once; a saved
// test is listed once per bill.
#include "billing/StoredBill.h"
#include "common/Edition.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace kesta::reports::list {

enum class SearchKey { Reference, BillNo, Name, Mobile };

struct ListedLine {
    enum class Kind { Bill, Report };
    Kind kind = Kind::Bill;
    QString ref;          // the bill's reference number
    QDate date;           // bill line: bill date; report line: report date
    QString name;         // patient name
    QString test;         // bill line: ITEM; report line: the test the results were saved under
    QString description;  // bill line: the line amount; report line: the investigation
    QString user;
    QString time;
    qint64 billNo = 0;
    QDate billDate;       // the day of the bill the line belongs to (what a report form loads)
    bool firstOfBill = false;  // the first line of its bill in its block
    qint64 lineId = 0;    // bill line: its row of the bill lines (the row key); report line: 0
};

struct Listing {
    QList<ListedLine> bills;
    QList<ListedLine> reports;
    // The bill lines the listing holds: all are in `bills`, or only the first of them when the
    // look-up was asked for its first lines (readBillLines reads on from there).
    int billLines = 0;
    bool billsInPart() const { return bills.size() < billLines; }
    // Bill lines were found that the rows could not hold.
    bool billLinesCut = false;
    // Lines were found that the rows given to the look-up could not hold (the last ones of
    // their block, reports after bills); listed nowhere, so the desk must say so.
    bool more = false;
    bool failed = false;  // the data file could not be read (error says why)
    QString error;
    bool empty() const { return bills.isEmpty() && reports.isEmpty(); }
};

// The data rows of the list's grid. Each block's heading takes a row of them.
inline constexpr int kListRows = 999;

// Whether the typed text makes a look-up at all: a positive number for the reference and
// bill number, some text for the name; the mobile number always (an empty box finds the
// lines saved without one).
bool searchable(SearchKey key, const QString& typed);

// The look-up. Every typed value reaches the statements bound. The name finds the patients
// of exactly that name, letter case ignored (blanks around the typed text do not count). The
// mobile number lists bill lines only. `rows` is the number of grid rows the listing may
// fill, headings included (0: no limit); lines beyond them are not kept, and `more` says there were some.
// `firstBills` (0 or more) reads only that many of the bill lines the rows hold, the rest being
// counted; a name of years of lines then costs the lines a grid shows, not the lines it holds.
Listing find(const QSqlDatabase& db, SearchKey key, const QString& typed, int rows = 0, int firstBills = -1);

// Bill lines of a look-up read on from a listing read in part.
struct BillLinesPage {
    // Changed: the look-up's lines are not as the listing read them (another desk saved or
    // deleted a line of it since); nothing is read, and the listing is to be made again.
    enum class Status { Read, Changed, Failed };
    Status status = Status::Failed;
    QList<ListedLine> lines;
    bool follows = false;  // a line of the look-up comes after the last one read
    QString error;
};
// Reads `count` bill lines of the look-up from line `from` (0-based, 1 or more, in the order
// find lists them), `previous` being line from - 1 as it was read before. Fewer lines than
// asked, or another line before them, is Changed.
BillLinesPage readBillLines(const QSqlDatabase& db, SearchKey key, const QString& typed, int from, int count,
                            const ListedLine& previous);

// What the desk tells when a listing found more lines than the grid shows.
QString notListedText(const Listing& listing);

// The statements of a look-up, with the bound values find() binds: the bill
// lines and the saved results (none for the mobile number). Each is answered from an index,
// so a look-up over years of bills stays quick.
QString billLinesQuery(SearchKey key);
QString reportLinesQuery(SearchKey key);
// Whether a look-up whose bill lines filled its rows found any saved test (none for the
// mobile number).
QString reportLinesExistQuery(SearchKey key);
// The values find() binds for the typed text.
QVariantList boundValues(SearchKey key, const QString& typed);

// The tables DELETE DATA empties of a bill: its lines, summary and saved results, as the
// bill-delete screen does. Its receipts, report notes and general and histopathology reports
// stay (money collected stays in the registers; numbering never reuses a number they carry).
QStringList billDataTables(Edition edition);

struct DeleteResult {
    // Changed: the bill no longer stands as the list showed it (message says how); nothing
    // was deleted.
    enum class Status { Deleted, Changed, NotAllowed, Failed };
    Status status = Status::Failed;
    QList<QPair<QString, int>> removed;  // table and rows removed, tables with rows only
    QString message;                     // Changed: what changed, for the user
    QString error;
    int total() const;
};

// Deletes the listed bill's rows of billDataTables, in one write transaction, after
// checking the user's right and, inside the transaction, that the bill still has the number,
// reference and date the list showed (a cancelled bill counts as standing).
DeleteResult deleteBillData(const QSqlDatabase& db, Edition edition, const billing::LoadedBillKey& listed,
                            const QString& userType);

// What the desk tells the user about a deletion.
QString deleteResultText(const DeleteResult& result, qint64 billNo);

}  // namespace kesta::reports::list
