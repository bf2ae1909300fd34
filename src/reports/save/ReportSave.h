#pragma once
// Saving a report of the report desk, without a window: the working print rows (TEMP_DT) the
// print choice copies from, and the bill's saved results (PER_DT) and note row (DNOTE_PER)
// that the bill loader reads back. The report form FRMRP gathers its boxes into
// ReportHeaderValues, its grid into GridRows, and calls these from its PRINT and PRINT
// PREVIEW buttons.
#include "billing/StoredBill.h"
#include "common/Globals.h"
#include "data/Schema.h"
#include "platform/report/ReportRows.h"
#include "reports/ReportLoad.h"

#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <array>
#include <optional>


namespace kesta::reports {

// Creates this connection's TEMP_DT and TEMP_DT_PRINT when they are not there yet.
void ensureReportWorkTables(const QSqlDatabase& db);

// The header boxes of the report form as they stand when a save starts.
struct ReportHeaderValues {
    QString title;          // txtmr
    QString name;           // txtname
    QString age;            // txtage
    QString ageUnitSex;     // txtyfm
    QString card;           // TXTCARD
    QString dateBox;        // TXTRDT, the day the bill was found on (dd/mm/yyyy)
    QString reportDate;     // txtcdt
    QString ref;            // TXTREF
    QString billNo;         // TXTBILL
    QString specimen;       // TXTSPECI
    QString investigation;  // TXTINV
    QString doctor;         // TXTDR
    QString mobile;         // txtmob
};

// What the print rows copy from the settings and the pathologist masters.
struct WorkRowSettings {
    bool valueWithUnit = false;   // D_VL_UN 1 or more
    bool joinCardToRef = false;   // D_UHID_MRJ 1 or more
    std::array<QString, 3> footer;       // D_FT_ST1..3
    QString labName;                     // D_COMP_NAME
    std::array<QString, 5> address;      // D_COMP_AD1..5
    std::array<QString, 4> pathologist;  // PATH_A1, PATH_A2, PATH_A3, PATH_C1
    // The older edition's print rows have no report-name column (37 values, not 38).
    Edition edition = Edition::Barcode;

    // The settings as loaded, with the pathologist lines given.
    static WorkRowSettings fromSettings(const std::array<QString, 4>& pathologistLines,
                                        Edition edition = Edition::Barcode);
};

// The reference number of the reference box: the text up to its first "/" (the card number
// may follow it), blanks trimmed, as a whole number above 0. Anything else is no reference:
// results are never stored under a number other than the one shown.
std::optional<qint64> referenceNumber(const QString& refBox);

// The printed value of a result line: the value alone, or with its unit when the setting asks
// for it, except for the words that say a result is blank ("ABSENT", "NIL"...) and a value
// that carries its unit already (the haemoglobin with its per-cent text).
QString printedValue(const QString& value, const QString& unit, bool valueWithUnit);

// ---- working print rows (TEMP_DT) ---------------------------------------------------------

struct WorkRows {
    ReportRows rows;              // the TEMP_DT columns, in table order
    ReportHeaderValues header;    // the boxes as the save leaves them (blanks filled, joined reference)
    std::optional<qint64> refNumber;
    std::array<QString, 10> notes;  // refreshed at the end marker; unchanged without one
    bool endMarkerSeen = false;
};

// The print rows of the grid: a heading line prints only before its first filled parameter
// line, sub-heading lines always, result and free lines when they carry a value; the bold
// flag is set on heading and sub-heading rows. Every row repeats the report header.
WorkRows buildWorkRows(const QList<GridRow>& grid, const ReportHeaderValues& header,
                       const WorkRowSettings& settings, const std::array<QString, 10>& noteBoxes);

// Replaces this desk's TEMP_DT with the rows, in one transaction.
bool writeWorkRows(const QSqlDatabase& db, const ReportRows& rows, QString* error = nullptr);

// The print names and print order of the test groups (TMGP of the data file) stamped on this
// desk's TEMP_DT rows by group code; rows of a group without a TMGP row keep theirs.
bool stampGroupNames(const QSqlDatabase& printDb, const QSqlDatabase& dataDb, QString* error = nullptr);

// ---- saved results (PER_DT, DNOTE_PER) ----------------------------------------------------

inline const QString kRefAndDateRequired = QStringLiteral("REFERENCE NO AND DATE  IS MUST FOR SAVE DATA");
inline const QString kNameRequired = QStringLiteral("NAME IS NOT MENTIONED ");
inline const QString kRefNotNumber = QStringLiteral("THE REFERENCE NO IS NOT A WHOLE NUMBER; NOTHING WAS SAVED");
inline const QString kNoBillLoaded =
    QStringLiteral("NO BILL IS LOADED: GIVE THE REFERENCE NO OF THE BILL FIRST; NOTHING WAS SAVED");

struct SaveContext {
    QString testName;    // CUR_TEST_NAME: the test of rows that carry no test code
    QString doctorName;  // SEL_DOCTOR
    QString userName;    // CUR_USER_NAME
    QString userType;    // CUR_USER_TYPE
    QTime time = QTime::currentTime();
};

struct SaveOutcome {
    enum class Status { Saved, Refused, Failed };
    Status status = Status::Failed;
    QString message;           // Refused / Failed: the text to show the user
    int resultRows = 0;        // PER_DT rows written
    bool noteRow = false;      // a DNOTE_PER row was written
    ReportHeaderValues header; // the boxes as the save leaves them (blanks filled)
};

// Replaces the saved results and note row of the loaded bill in one transaction: its earlier
// rows (its reference and bill number) are deleted, the grid's filled result lines written
// under its reference, number and own bill date (a sub-heading just before its first saved
// parameter line) and, at the end marker, the note row. The bill is what was loaded, never
// what the boxes say now; the header gives only the values the rows repeat. Refused with a
// message when no bill is loaded, the reference box, date box or name is empty, the bill's
// reference is no whole number, or the bill no longer stands as loaded (deleted, renumbered,
// re-dated, given another reference or cancelled on another desk: checked inside the write
// transaction, and nothing is written). On a database failure nothing changes and the message
// says why.
SaveOutcome saveResults(const QSqlDatabase& db, const billing::LoadedBillKey& bill, const QList<GridRow>& grid,
                        const ReportHeaderValues& header, const std::array<QString, 10>& notes,
                        const SaveContext& context);

// Replaces only the loaded bill's note row (no row when the first note line is empty), with
// the same refusals.
SaveOutcome saveNotes(const QSqlDatabase& db, const billing::LoadedBillKey& bill, const ReportHeaderValues& header,
                      std::array<QString, 10>& notes);

}  // namespace kesta::reports
