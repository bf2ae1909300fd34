#pragma once
// A test's definition in the data file: its head row (TNMK), its billable rows (BNMK), its
// result template lines (TSDT) and its ten default notes (DNOTE). The test master's screen
// gathers the boxes and the grid into a TestDefinition; everything that turns it into rows,
// checks its code and writes it lives here, where it can be tested without a window.
//
// Test codes have one normal form: the decimal text of a whole number above 0. A code typed
// "007" and a stored " 7" are the code 7; every column that holds a code is written in that
// form, and stored texts written otherwise by older data are still found by their number.
#include "common/Globals.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <optional>

namespace kesta::labtests {

// The template grid: lines 1..399, twelve cells a line.
constexpr int kTemplateLines = 399;
constexpr int kTemplateCells = 12;

// Grid columns of a template line.
enum TemplateCol {
    ColGrCode = 1,
    ColDescription = 2,
    ColMethod = 3,
    ColValue = 4,
    ColNormal = 5,
    ColType = 6,
    ColUnit = 7,
    ColScroll = 8,
    ColPriceGen = 9,
    ColShortName = 10,
    ColPriceCgs = 11,
    ColPriceLab = 12,
};
bool isPriceCol(int col);

// The code a typed text stands for: its digits (blanks around them allowed) read as a whole
// number above 0 that fits a 32-bit code; empty for any other text.
std::optional<qint32> testCode(const QString& typed);
// The code a stored TS_CODE stands for, 0 when it stands for none.
qint64 storedCode(const QVariant& stored);
inline QString codeText(qint64 code) { return QString::number(code); }

// Single-precision numbers (7 significant digits) of the template's other number columns.
double singlePrecision(double v);
QString singleText(double v);

// A price as typed: the amount the whole text stands for, digit grouping allowed ("1,250"
// is 1250, "123456789" stays 123456789); kept exactly, never through single precision.
// 0 for an empty cell or for a text that is no amount.
double priceOf(const QString& typed);
// Whether a price box or cell can be stored as it shows: empty, blanks, or an amount.
bool isPriceText(const QString& typed);

// A line whose description reads "END", "End" or "end" (blanks around it allowed) ends a
// template (gridlines::kTemplateEnd); it is stored too.
bool isTemplateEnd(const QString& description);

// How a template cell is stored: texts by the rules of each column (a blank or empty cell
// becomes a single blank, an empty short name "0"), prices as the number the text starts with.
QVariant templateCell(int col, const QString& text);

// A stored value as a box or cell of the test master shows it: numbers as their plain
// decimal text (a price shows exactly as stored), texts as they are, NULL as empty.
QString shownValue(const QVariant& stored);
// A stored template cell as the grid shows it. What a save writes for an empty cell (a
// single blank, the short name "0", a price of 0) shows as an empty cell, so that typing
// into it starts from nothing and the cell is stored the same way again.
QString shownTemplateCell(int col, const QVariant& stored);

// The definition on the test master's screen.
struct TestDefinition {
    QString name;          // TESTDT, as typed
    qint32 code = 0;       // TCODE in its normal form
    qint32 loadedCode = 0; // the code the test had when it was opened (0 for a new test)
    QString type;          // "Single" or "Multi"
    QString price, priceCgs, priceLab;  // the three rate boxes as typed
    QString lines;         // TXTLINE as typed
    QString heading;       // TXTTEST_HD
    QString group, groupCode;
    QString reportType, place, reportName;
    QString akey, dv, pv;  // kept from the head row as loaded
    std::array<QString, 10> notes;
    // Grid lines from line 1: [0] the line number cell, [1..12] the cells.
    QList<std::array<QString, 13>> grid;
};

// Rows in the newer layout (the older edition leaves out each row's last value).
struct TestRows {
    QVariantList tnmk;
    QList<QVariantList> bnmk;
    QList<QVariantList> tsdt;
    QVariantList dnote;
    bool endMarker = false;
};
// The rows a save writes: the template walk stops after the end-marker line; without one
// it ends with the last line in use (a line whose cells all store as empty cells is not).
// Empty lines above that line are stored, as blank lines of the report.
TestRows buildTestRows(const TestDefinition& t, const QString& user, const QString& userType,
                       const QString& time);

// The columns of a test table in the edition's layout, in order.
QStringList tableColumns(const QString& table, Edition edition);

// The stored TS_CODE texts of a table that stand for this code.
QStringList storedCodeTexts(const QSqlDatabase& database, const QString& table, qint64 code, QString* error);

// The name of another test that holds this code in TNMK, in its template lines or in its
// billable row; empty when the code is free for the named test. Lines without a name do not
// hold a code. The newer edition ignores leading blanks of the typed name. When a statement
// fails, error is set (check it first).
std::optional<QString> otherTestWithCode(const QSqlDatabase& database, qint32 code, const QString& name,
                                         Edition edition, QString* error);

// Replaces the stored definition of the test in one transaction: every row of the test
// (by name and by its old and new code) goes, the new rows come. Nothing changes when any
// statement fails.
bool storeTest(const QSqlDatabase& database, const TestDefinition& t, const TestRows& rows, Edition edition,
               QString* error);

// ---- what the test master's screen reads ----------------------------------------------------

// The names of the billable tests (BNMK) in name order: the tests lines can be copied from.
QStringList billableTestNames(const QSqlDatabase& database);

// A test's head row (TNMK) as stored.
struct TestHead {
    QVariant code, akey, dv, pv, type, group;
    QVariant reportName;  // the newer edition's RPT_NM; null in the older edition
};
// The head row of the test of this name; empty when there is none or it cannot be read.
std::optional<TestHead> readTestHead(const QSqlDatabase& database, const QString& name, Edition edition);

// The values of a test's billable row (BNMK) that the test master shows.
struct BillableValues {
    QVariant price, lines, priceCgs, priceLab, reportType, place;
};
// The billable row of a code: the row written under the code's normal form when there is
// one, else the first of the rows whose stored code stands for it; empty when none.
std::optional<BillableValues> readBillableValues(const QSqlDatabase& database, qint64 code);

// The names of the test groups (TMGP), as stored.
QStringList groupNames(const QSqlDatabase& database);

// A test group of TMGP found by its name (as the column compares it).
struct TestGroup {
    QString name;
    QVariant code;
};
std::optional<TestGroup> findGroup(const QSqlDatabase& database, const QString& name);

// A stored template line (TSDT): its twelve cells in grid order and the test's values that
// each line repeats.
struct StoredLine {
    std::array<QVariant, kTemplateCells> cells;  // cells[0] is grid column 1
    QVariant type, group, groupCode;
    QVariant reportType;  // read with a test's own template only
};
// The template lines of the test of this name, in line order.
QList<StoredLine> readTemplate(const QSqlDatabase& database, const QString& testName);
// The lines a copy takes for a chosen name: the template lines of the test of that name,
// else the lines whose description is that name (a profile's parameter). An empty list when
// there are none; empty, with the reason, when a statement fails.
std::optional<QList<StoredLine>> linesToCopy(const QSqlDatabase& database, const QString& name, QString* error);

// The ten stored notes of a code (empty lines when there is no row).
std::array<QString, 10> readNotes(const QSqlDatabase& database, qint64 code);

// Puts the spare template lines of TSDT1 back into TSDT for a code, replacing the lines the
// code has there. Returns the number of lines restored (0: TSDT1 has none, nothing changed),
// or -1 with the reason when it failed (nothing changed).
int restoreTemplate(const QSqlDatabase& database, qint32 code, Edition edition, QString* error);

// Deletes a test's head row, billable rows, template lines and notes in one transaction.
// Returns the number of rows deleted, -1 with the reason on failure.
int deleteTest(const QSqlDatabase& database, qint32 code, Edition edition, QString* error);

// Loads the lines of a stock template table into TSDT under a test name, numbered from 1,
// replacing the lines that name had. Returns the number of lines, -1 with the reason when
// the stock table cannot be read (*readFailed set) or a line cannot be written (nothing
// changed either way).
int loadStockTemplate(const QSqlDatabase& database, const QString& stockTable, const QString& testName,
                      QString* error, bool* readFailed = nullptr);

}  // namespace kesta::labtests
