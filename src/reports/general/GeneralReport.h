#pragma once
// The general report without a window: the lines of a report (description, value, normal
// range, line type, format and line code), the line operations of the report grid, the mean
// glucose line, the saved report of one reference number, test and report day (PERG_DT), the
// bill it belongs to, the print rows, and the print layout the settings choose.
//
// The general report form FRMGN writes what these return into its boxes and grid.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>

#include "billing/StoredBill.h"
#include "platform/report/ReportRows.h"
#include "reports/NarrativeReportForm.h"

namespace kesta::reports::general {

// Grid lines 1 to 24; a line's columns 1 to 6 (index 0 unused).
inline constexpr int kLines = 24;
inline constexpr int kCols = 6;
enum Col { Description = 1, Value = 2, NormalRange = 3, LineType = 4, Format = 5, Code = 6 };

struct Line {
    std::array<QString, kCols + 1> c;
    bool operator==(const Line&) const = default;
};
// Always kLines lines; lines[0] is grid line 1.
using Lines = QList<Line>;

Lines blankLines();
// "END", "End" or "end" once blanks are trimmed.
bool isEndMarker(const QString& description);

// The test's template lines (TSDT, in line-code order) as the grid shows them for a new
// report: a Null value, type, format or code reads as the blank the grid shows.
Lines templateLines(const QSqlDatabase& db, const QString& testName);

// Inserts an empty line at line r (1-based), moving the whole lines below down. Refused
// (false, nothing moved) when the last line holds text, so no line is ever pushed out.
bool insertLine(Lines& lines, int r);
// Deletes line r, moving the whole lines below up; the last line becomes empty.
void deleteLine(Lines& lines, int r);

// Every "GHA" line takes the mean glucose of the nearest "GHP" line above it, by the value
// calculations' own rule; without such a line, or a value that gives no mean glucose, the
// GHA value is left empty. The codes compare trimmed and with case.
void meanGlucoseLines(Lines& lines);

// The report header as the form holds it.
struct Header {
    QString ref;            // TXTREF
    QString reportDate;     // TXTRDT as shown, dd/mm/yyyy
    QString title;          // txtmr
    QString name;           // txtname
    QString age;            // txtage
    QString unitSex;        // txtyfm
    QString specimen;       // TXTSPECI
    QString investigation;  // TXTINV
    QString doctor;         // TXTDR as shown
    QString doctorName;     // the doctor master's name of the picked doctor
    QString collectionDate; // txtcdt
    QString findings;       // Text1
};

// ---- the bill ---------------------------------------------------------------------------
struct BillOfReport {
    enum class Outcome { NoReference, NotFound, Shared, Cancelled, Failed, Found };
    Outcome outcome = Outcome::NoReference;
    qint64 billNo = 0;
    QDate billDate;
    QString title, name, age, unitSex, doctor;
    QString message;  // what the form tells the user when the bill cannot be shown
};

// The bill of the reference number that has a line of the test code: with references that
// restart daily, the bill of the report day. Cancelled bills are not reported on.
BillOfReport findBill(const QSqlDatabase& db, const QString& refText, const QDate& reportDay,
                      const QString& testCode, bool refDaily);

inline const QString kTestNotFound = QStringLiteral("TEST NOT FOUND FOR THIS ID");

// ---- saved report -----------------------------------------------------------------------
struct SavedReport {
    Header header;  // ref and reportDate as asked
    Lines lines;    // the template with the saved lines over it
    int savedLines = 0;
};

// The report saved for the bill (its number), reference number, test and report day laid over the template:
// the saved lines replace the template's from line 1, an END line follows them when the
// report ended before the grid's last line, and nothing of another report stays below.
// Nothing when none is saved; an error text when it cannot be read.
std::optional<SavedReport> readSavedReport(const QSqlDatabase& db, qint64 ref, const QDate& day, qint64 billNo,
                                           const QString& testName, const Lines& templ, QString* error = nullptr);

inline const QString kRefAndDateMust = QStringLiteral("REFERENCE NO AND DATE  IS MUST FOR SAVE DATA");
inline const QString kNameMissing = QStringLiteral("NAME IS NOT MENTIONED ");
inline const QString kRefNotValid = QStringLiteral("REFRENCE NO NOT FOUND PLEASE ENTER VALID REF. NO.");
inline const QString kBoxesChanged = QStringLiteral(
    "THE REFERENCE NO OR REPORT DATE WAS CHANGED AFTER THE BILL WAS LOADED - LOAD THE BILL AGAIN; NOTHING WAS SAVED");
inline const QString kNoBillLoaded =
    QStringLiteral("NO BILL IS LOADED - LOAD THE BILL BY ITS REFERENCE NO FIRST; NOTHING WAS SAVED");

struct SaveOutcome {
    bool saved = false;
    QString message;  // a refusal or the failure, for the user
    int lines = 0;
};

// The bill a report was loaded for, and the report day it was loaded on: the report's key.
using reports::LoadedReport;

// Why the boxes stop a save or print of the loaded report, or nothing: no bill is loaded, or
// the reference or report date box no longer names the bill and day that were loaded (the
// reference compared by value).
std::optional<QString> loadedBillRefusal(const QString& refText, const QString& dateBox, const LoadedReport& loaded);

// Replaces the stored report of the loaded bill (its reference number, this test and the
// report day it was loaded on) by the lines before the END marker, in one transaction: the
// report of the same number on another day and the other tests' reports stay as they are.
// Refused with the form's messages when the reference is empty, the date is missing, the
// boxes no longer name the loaded bill or the name is empty. Inside the transaction the bill
// is first checked to stand as it was loaded: renumbered, re-dated, re-referenced, deleted or
// cancelled since, nothing is written and the message says what changed. Blank title,
// specimen and investigation are stored as one blank (and the header is changed so).
SaveOutcome saveReport(const QSqlDatabase& db, Header& header, const Lines& lines, const QString& testName,
                       const LoadedReport& loaded);

// The report day of the date box's text, dd/mm/yyyy (also d/m/yyyy); nothing otherwise.
std::optional<QDate> reportDay(const QString& dateBox);
// The reference number as a whole number above 0; nothing otherwise.
std::optional<qint64> refNumber(const QString& refText);

// ---- printing ---------------------------------------------------------------------------
struct PrintRowSettings {
    bool endRow = false;  // D_END_RPT
    std::array<QString, 4> pathologist;  // name, degree, third line, laboratory in-charge
    std::array<QString, 3> footer;
    QString labName;
    std::array<QString, 5> address;
};

// The print rows of the report (the columns of TEMPG_DT): a heading row with the findings
// line, one row per line before the END marker, and the end row when asked for, in a
// strictly increasing S_CODE so the heading always prints first. When an END line closes
// the report, every row with a line code (S_TYPE not a single blank) is marked bold.
ReportRows printRows(const Header& h, const Lines& lines, const PrintRowSettings& s);

// Replaces the desk's own TEMPG_DT (a table of this connection) by the print rows, in one
// transaction, for print layouts kept outside the program; the program prints from the rows
// themselves. False, with the reason, when the rows cannot be written.
bool writePrintRows(const QSqlDatabase& db, const ReportRows& rows, QString* error = nullptr);

// The print layout of PRINT PREVIEW: "RPTGN" when the print mode is exactly "D", otherwise
// the named layout by paper and background: on letterhead paper (D_RPT_TY 1 or more)
// "REPORT6_G", on plain paper "REPORT15_G", each with "_BG" when the background is on.
QString layoutFor(const QString& printMode, int letterheadSetting, int backgroundSetting);

}  // namespace kesta::reports::general
