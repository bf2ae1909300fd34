#pragma once
// The rows of a printed result report, as the result designers receive them: the result
// lines chosen for printing in print order, then the closing rows the report adds: a blank
// row, the comment block of the report's note lines, the end-of-report row and blank
// filler rows that lengthen a short report.
//
// The rows are built in memory, so the closing rows always follow the result lines in the
// order they were added, whatever print order (S_CODE) the result lines carry.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/report/ReportRows.h"

class QSqlDatabase;

namespace kesta::reports {

// What kind of report a test prints as; chooses the designer.
enum class ReportKind { Culture, Biochemistry, UrineStool, Other };

// The kind by the current test's name, blanks removed at both ends, letter case counting:
// "CULTURE", "BIOCHEM", "URINE" or "STOOL"; anything else is Other.
ReportKind reportKindOf(const QString& testName);

// Texts of the closing rows.
inline const QString kCommentsHeading = QStringLiteral("COMMENTS :-");
inline const QString kEndOfReport = QStringLiteral("......End of Report.......");
// The end row the print choice adds to the chosen rows when the end-row setting is on.
inline const QString kChoiceEndOfReport = QStringLiteral("------End of Report------");

// The test whose report is lengthened to a fixed count of lines instead of the settings'.
inline const QString kLipidProfile = QStringLiteral("LIPID PROFILE");

// The filler target is a count of report lines. No page of the result designers holds more
// than about 70 detail rows, so a larger target (a mistyped setting, or the largest value
// the setting can hold) is taken as this many lines rather than printing pages of blank rows.
inline constexpr int kMaxFillerTarget = 100;

struct PrintRowCounts {
    int dataRows = 0;     // result lines printed
    int noteRows = 0;     // note lines of the comment block (its heading not counted)
    int lineCount = 0;    // 1 + result lines + note lines + 2 (the end row and the blank after it)
    int fillerRows = 0;   // blank rows appended last
    bool droppedChoiceEndRow = false;  // the print choice's own end row was left out
};

// The number of blank filler rows for a report of lineCount lines. "LIPID PROFILE" (exactly
// so, untrimmed) is filled while lineCount + 10 is below 21; every other test while
// lineCount is below the target (the settings' report length, DBDL, at most
// kMaxFillerTarget). Below the target a report gets target - count + 1 rows, at or above it
// none.
int fillerRowCount(const QString& testName, int lineCount, int settingsTarget);

// Builds the printed rows from the rows chosen for printing (any columns; S_CODE gives the
// order, rows without a number in it keep their order after the numbered ones), the ten
// note lines and the test name.
//
// Only one end-of-report line prints: an end row the print choice added to the chosen rows
// (TEST_V "------End of Report------" and nothing in DESCRIPTION) is left out, and the
// report's own end row follows the comment block. The result has the columns of the chosen
// rows, with DESCRIPTION, TEST_V, N_V and DMETHOD added when they lack them.
// fillerLimit caps the filler rows below what the rule gives (the print lowers it so that
// blank rows never carry the report's foot onto a page of its own).
ReportRows buildPrintRows(const ReportRows& chosen, const QStringList& noteLines, const QString& testName,
                          int settingsTarget, PrintRowCounts* counts = nullptr, int fillerLimit = kMaxFillerTarget);

// The rows the print choice wrote to its working table TEMP_DT_PRINT, in print order;
// nullopt, with the reason, when the table cannot be read.
std::optional<ReportRows> readChosenRows(QSqlDatabase database, QString* error = nullptr);

// True when the chosen rows hold a result line to print (an end row alone is none).
bool hasResultLines(const ReportRows& chosen);

}  // namespace kesta::reports
