#pragma once
// The older report form's result lines as plain functions: how its grid becomes print rows
// (one preformatted text per printed line, a heading written just before the first line
// under it that has a value), where those rows are kept, the day typed into its received
// date, and its letter-style report filled on the layout RPTIB.
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace kesta::reports::older {

// Columns 1 to 6 of a grid row.
struct GridLine {
    QString description;
    QString value;
    QString normal;
    QString kind;  // a pick-list name, a single blank for free text, "ESC" for smear comments
    QString unit;
    QString flag;  // "Y" heading or locked line, "N" line under a heading, "J" Enter skips a line
};

struct PrintRow {
    QString specimen;
    QString description;
    QString text;  // what the report prints
    int serial = 0;
    bool operator==(const PrintRow&) const = default;
};

// The printed text of a line: description, value and unit trimmed, four blanks between
// them, 51 blanks, then the normal range without its leading blanks.
QString lineText(const GridLine& line);

// The print rows of the grid's lines, top to bottom, up to an "END" line. Each save starts
// with no heading waiting: a heading never reaches a later save.
QList<PrintRow> printRows(const QList<GridLine>& lines, const QString& specimen);

// Replaces this desk's print rows (TEMP_DT of its own connection) with the rows, in one
// transaction; false with the reason.
bool storePrintRows(const QSqlDatabase& db, const QList<PrintRow>& rows, QString* error);
// The stored print rows in print order (columns TEST_V and S_CODE).
ReportRows storedPrintRows(const QSqlDatabase& db, QString* error = nullptr);

// The day typed into the received date: the leading number of the first two characters as
// a day of today's month; nothing when that is no day of the month.
std::optional<QDate> dayOfThisMonth(const QString& typed, const QDate& today);

// What the report's page header shows.
struct LetterHeader {
    QString ref;
    QString doctor;
    QString name;
    QString specimen;
    QString investigation;
    QString received;
    QDate today;
    std::array<QString, 4> first;   // first pathologist: name and three lines
    std::array<QString, 4> second;  // second pathologist
    QString address;                // the laboratory's address line of the page footer
};

// The report RPTIB with the rows bound and the header written; nullptr (reason in *error)
// when the layout cannot be loaded.
std::unique_ptr<Report> letterReport(const ReportRows& rows, const LetterHeader& header, QString* error = nullptr);

// The older chat button's address: the click-to-chat address, "91", the ten digits of the
// mobile box (blanks around them dropped) and "?text=" for the empty message it starts
// with. Nothing when the number is not ten digits or no chat address is set.
std::optional<QString> chatAddress(const QString& chatBase, const QString& mobileBox);

// The older chat button: opens that address in the desktop's browser. A wrong number or a
// missing chat address is told to the user and nothing opens.
bool openChat(const QString& chatBase, const QString& mobileBox);

}  // namespace kesta::reports::older
