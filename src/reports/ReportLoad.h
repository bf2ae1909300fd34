#pragma once
// Loading a bill at the report desk, without a window: the day's bill list, the desk's work
// copy of the day's bill lines (temp_BILL, a table of the desk's own connection), the bill
// found by its reference number, and the rows of the result grid MF3 built from the bill's
// lines, the test templates (TSDT) and the results saved earlier (PER_DT). The report form
// FRMRP calls these and writes what they return into its boxes and grids.
#include "billing/BillFigures.h"
#include "common/Globals.h"
#include "data/Schema.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

namespace kesta::reports {

// ---- the day's bills -----------------------------------------------------------------------

struct DayBill {
    qint64 billNo = 0;
    QString ref;
    QDate date;
    QString name;
};

// The bills of one day, each once (reference number, date and name of its first line), in
// bill-number order.
QList<DayBill> dayBills(const QSqlDatabase& db, const QDate& day);

// ---- the bill -----------------------------------------------------------------------------

// One line of a bill as the report desk reads it from its work copy of the day (temp_BILL):
// one billed test with the bill's header.
struct BilledTest {
    qint64 billNo = 0;
    QString ref;  // DREF as stored
    QDate billDate;
    QString time;
    QString patientName;
    QString title;
    QString age;
    QString ageUnitSex;
    QString doctor;
    QString investigation;
    QString extraField;
    QString mobile;
    QVariant due;
    QString item;
    QString tsCode;
    QString gsCode;
    QString tsType;
    QString remark;
    QString tCode;
    QVariant groupCode;
    QVariant dline;
};

// Empties this connection's temp_BILL and copies into it the SALES lines of the day that carry
// the reference number as typed (what billByReference then finds); single tests are then
// marked " Single". Only those lines are copied, so a load costs the same however many bills
// the day or the file holds. Other connections' work copies are not touched.
bool copyBillToWorkTable(const QSqlDatabase& db, const QDate& day, const QString& ref, QString* error = nullptr);

enum class BillFound {
    NotFound,         // no line of the day carries the reference number
    Cancelled,        // every bill with the number is cancelled
    SharedReference,  // more than one live bill of the day carries the number
    Found,
};

struct BillByReference {
    BillFound status = BillFound::NotFound;
    // The lines of the bill, by group code and then line code (Found only).
    QList<BilledTest> lines;
    // The live bills that carry the number (SharedReference), or the cancelled ones.
    QList<qint64> billNos;
};

// The bill with this reference number in the work copy. A bill any line of which is marked
// "CANCELLED" counts as cancelled; a cancelled bill does not stand in the way of a live bill
// of the same number.
BillByReference billByReference(const QSqlDatabase& db, const QString& ref);

// The due written on a bill's lines (DUE_AMT), to the paisa; none (0) when it is empty or
// the bill was paid beyond its amount.
billing::Paise dueWritten(const QVariant& dueAmt);

// A due as the report desk shows it: a whole due as a whole number ("150"), one with paise
// to the paisa ("1149.25", "0.50").
QString dueText(billing::Paise due);

// A capital F anywhere in the age-unit-and-sex text marks the patient as female.
bool isFemale(const QString& ageUnitAndSex);

QString reportReadyMessage(const QString& patientName, const QString& ref);

// The message shown instead of merging the lines of two bills of one day and number.
QString sharedReferenceMessage(const QString& ref, const QDate& day, const QList<qint64>& billNos);

inline const QString kCancelledMessage = QStringLiteral("THIS BILL IS CANCELLED , YOU CAN NOT PRINT REPORT");

// ---- result grid rows ---------------------------------------------------------------------

// One row of MF3: cells 1 to 14 (cell 0, the row number, is the grid's), and whether the
// value cell is marked (red, bold) as a flagged result.
struct GridRow {
    std::array<QString, 15> cells;
    bool marked = false;
    bool operator==(const GridRow&) const = default;
};

// Header values that saved results replace; each is set only when a saved row carries it.
struct SavedHeader {
    std::optional<QDate> reportDate;
    std::optional<QString> specimen;
    std::optional<QString> title;
    std::optional<QString> age;
    std::optional<QString> ageUnitSex;
    std::optional<QString> card;
};

struct ResultRows {
    // Grid rows 1, 2, 3 ... (rows[0] is grid row 1); the last is the "END" row.
    QList<GridRow> rows;
    // The print choice, one entry per bill line.
    QStringList printChoices;
    // The report's ten note lines.
    std::array<QString, 10> notes;
    // The current test's name after the load: the test of the last line.
    QString testName;
    SavedHeader header;
};

// What identifies the loaded bill's saved results.
struct LoadKeys {
    QString ref;
    qint64 billNo = 0;
    QDate billDate;
    // The current test's name before the load.
    QString testName;
    // The older edition keeps no report name per test: its rows end at the flag column.
    Edition edition = Edition::Barcode;
};

// The result grid rows of a bill's lines: per test a heading and spacer rows, a row per
// template line with its saved result in place of the default value, end-of-test rows, and
// the final "END" row.
ResultRows buildResultRows(const QSqlDatabase& db, const QList<BilledTest>& lines, const LoadKeys& keys);

// The template rows of a test for a new patient (description, value, normal range and the
// three type columns), followed by the "END" row.
QList<GridRow> nextTestRows(const QSqlDatabase& db, const QString& testName);

// ---- the whole load -----------------------------------------------------------------------

struct LoadedBill {
    enum class Outcome { NoReference, NotFound, Cancelled, SharedReference, Loaded };
    Outcome outcome = Outcome::NoReference;
    QDate day;                // the report date the bill was looked for on
    QList<qint64> billNos;    // SharedReference: the bills that carry the number
    BilledTest first;         // Loaded: the bill's first line, which carries the header
    billing::Paise due = 0;   // Loaded: what is still owed on the bill, to the paisa
    ResultRows grid;          // Loaded
};

// Loads the bill named by the reference box's text on the day of the date box's text: the
// work copy of the day is made on this connection, the bill's lines are found and its grid
// rows built. A reference that is no number above 0 loads nothing. The due is what the bill's
// figures leave owed, its payment and every receipt counted (discountIsPercent: setting
// D_DIS_PER).
LoadedBill loadBill(const QSqlDatabase& db, const QString& refText, const QString& dateBoxText,
                    const QString& testName, bool discountIsPercent = false, Edition edition = Edition::Barcode);

// ---- the referring doctor --------------------------------------------------------------------

// The doctor master's doctor of exactly this name as a doctor box shows it: title, a blank and
// the name. Nothing when the name is not there or its title is missing. bareName gets the
// stored name when a row is found.
std::optional<QString> storedDoctor(const QSqlDatabase& db, const QString& name, QString* bareName = nullptr);

// The doctor master's names in order, trailing blanks cut: the entries of the report forms'
// doctor lists.
QStringList doctorNames(const QSqlDatabase& db);

}  // namespace kesta::reports
