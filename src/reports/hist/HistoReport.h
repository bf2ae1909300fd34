#pragma once
// A histopathology report without its window: the lines a save keeps, the checks a save
// makes, the one-transaction save keyed by reference number and bill date, reading a saved
// report back onto the test's template, and the report filled on its layout RPTHS.
//
// The form (FRMHIST) gathers what its boxes and grid hold into these values and calls the
// functions; everything here can be tested without a window.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>
#include <optional>

#include "billing/StoredBill.h"
#include "platform/report/Report.h"
#include "reports/print/DesignerFill.h"

namespace kesta::reports::hist {

inline const QString kHistoTest = QStringLiteral("HISTOPATH");
inline const QString kLayout = QStringLiteral("RPTHS");

inline const QString kRefAndDateMust = QStringLiteral("REFERENCE NO AND DATE  IS MUST FOR SAVE DATA");
inline const QString kNoName = QStringLiteral("NAME IS NOT MENTIONED ");
inline const QString kNoSpecimen = QStringLiteral("SPECIMEN IS NOT MENTIONED ");
inline const QString kRefNotNumber = QStringLiteral("REFERENCE NO MUST BE A WHOLE NUMBER");
inline const QString kDateNotCorrect = QStringLiteral("DATE IS NOT CORRECT");
inline const QString kBoxesChanged = QStringLiteral(
    "THE REFERENCE NO OR DATE WAS CHANGED AFTER THE BILL WAS LOADED - LOAD THE BILL AGAIN; NOTHING WAS SAVED");
inline const QString kNoBillLoaded =
    QStringLiteral("NO BILL IS LOADED - LOAD THE BILL BY ITS REFERENCE NO AND DATE FIRST; NOTHING WAS SAVED");

// One row of the result grid, columns 1 to 6.
struct GridLine {
    QString description;  // 1
    QString value;        // 2
    QString normal;       // 3
    QString type;         // 4: T_TYPE, the entry type ("ESC" or blank: free text; else a list)
    QString ftype;        // 5
    QString flag;         // 6: S_TYPE, "Y" marks a heading line
    bool operator==(const GridLine&) const = default;
};

// Heading line: the flag is Y or y once blanks are removed.
bool isHeading(const GridLine& line);
// Free-text line (the cell editor rather than the pick list): the type is ESC in any case, or
// nothing but blanks.
bool isFreeText(const GridLine& line);
// The end marker in the description: END, End or end.
bool isEndMarker(const QString& description);

// The report's header as the form shows it when it is saved or printed.
struct HistoHeader {
    QString ref;            // TXTREF
    QDate date;             // TXTRDT as shown; the report is kept under the loaded bill's own date
    QString name;           // txtname
    QString age;            // txtage
    QString specimen;       // TXTSPECI
    QString investigation;  // TXTINV
    QString doctor;         // TXTDR
    QString testName;       // the test the form was opened for
    QString selDoctor;      // the doctor master's name of the doctor taken from the list
    QString userName;       // the logged-in user
    QString userType;
};

// One saved line, in print order.
struct SavedLine {
    QString text;   // TEST_V: a heading's description or a line's value
    int gridRow = 0;
    QString flag;   // the grid row's flag: a heading's "Y", a line's own flag
    bool operator==(const SavedLine&) const = default;
};

// The lines a save keeps of the grid (grid.at(0) is grid row 1): a line with a value and
// flag N (or no flag) is kept; a heading is kept just ahead of the first N line with a value
// under it, and dropped when the next heading comes first; the end marker ends the report.
// A value of one blank counts as empty.
QList<SavedLine> savedLines(const QList<GridLine>& grid);

// A narrative section of the report: its heading box and its body text.
struct Narrative {
    QString heading;
    QString body;
    bool operator==(const Narrative&) const = default;
};

// The lines of the narrative sections, printed ahead of the grid's lines: for each section
// whose body holds more than blanks, its heading and then its body. They carry the grid row
// -k of section k (1, 2, 3) and the flag "H" (heading) or "B" (body).
QList<SavedLine> narrativeLines(const QList<Narrative>& sections);

// The sections as saved, over the given defaults: a section saved takes its heading and body
// back; one not saved keeps its default heading and an empty body.
QList<Narrative> savedNarrative(QList<Narrative> defaults, const QList<SavedLine>& saved);

// The reference number as a whole number, or nothing.
std::optional<qint64> refNumber(const QString& ref);

// Why a save is refused (its message), or nothing. dateText is the date box's text.
std::optional<QString> saveRefusal(const QString& ref, const QString& dateText, const QString& name,
                                   const QString& specimen);

// Why a save of the loaded bill is refused because of the reference and date boxes, or
// nothing: no bill is loaded, or the boxes no longer name the bill that was loaded (the
// reference compared by value, the date as read from its box).
std::optional<QString> loadedBillRefusal(const QString& ref, const QString& dateText,
                                         const billing::LoadedBillKey& loaded);

struct SaveOutcome {
    bool saved = false;
    QString message;  // why not, for the user
};

// Replaces the saved report of the loaded bill (its reference number and bill date) by these
// lines in one transaction, S_CODE numbering the lines 1, 2, 3... in print order. The header
// gives the patient and request values of every line; the report's key is the bill's, never
// the header's reference or date. Inside the transaction the bill is first checked to stand
// as it was loaded: renumbered, re-dated, re-referenced, deleted or cancelled since, nothing
// is written and the message says what changed. Another day's report of the same reference
// number is never touched.
SaveOutcome saveReport(QSqlDatabase db, const HistoHeader& h, const billing::LoadedBillKey& bill,
                       const QList<SavedLine>& lines, const QTime& at);

struct StoredReport {
    HistoHeader header;       // from the first line
    QList<SavedLine> lines;   // in print order; empty when nothing is saved
};
// The saved report of (reference number, date); nothing with the reason when it cannot be read.
std::optional<StoredReport> readReport(const QSqlDatabase& db, qint64 ref, const QDate& date, qint64 billNo,
                                       QString* error = nullptr);

// The print rows of the saved report of (reference number, date): copied into this desk's
// TEMPH_DT and read back from it in print order.
std::optional<StoredReport> readPrintLines(const QSqlDatabase& db, qint64 ref, const QDate& date, qint64 billNo,
                                           QString* error = nullptr);

// The grid of a saved report: the test's template with every line's value emptied, then
// each saved line put back on its grid row (a heading's text as its description).
QList<GridLine> overlaySaved(QList<GridLine> templ, const QList<SavedLine>& saved);

// A date typed into the form's date editor, read by position as dd/mm/yyyy: "05" the 5th
// of today's month, "05/03" of March this year, "05/03/2024" in full. Nothing when a part is
// no number or the parts make no date.
std::optional<QDate> readTypedDate(const QString& typed, const QDate& today);

// The heading printed over the lines, chosen by the test the form was opened for.
QString reportHeading(const QString& testName, const QString& title, const QString& specimen);

// What a print or preview puts on RPTHS.
struct HistoPrint {
    HistoHeader header;
    QString title;        // the test's print value (TNMK.PV)
    QList<SavedLine> lines;  // the saved lines in print order
};

// Whether a saved line is a heading: a grid heading (Y) or a narrative section's heading (H).
bool isHeadingLine(const SavedLine& line);

// A fresh RPTHS with the lines and every page-header label filled (the same on preview and
// print), the laboratory's heading by the paper setting. nullptr (reason in *error) when the
// layout cannot be loaded.
std::unique_ptr<Report> fillReport(const HistoPrint& p, const ReportPrintSettings& s, const QDate& printedOn,
                                   QString* error = nullptr);

}  // namespace kesta::reports::hist
