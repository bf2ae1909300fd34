#pragma once
// The report form's print choice without a window: which of the bill's tests to print, the
// dues rule, the two print-time questions, the desk's print rows of the chosen tests
// (TEMP_DT_PRINT, copied from its TEMP_DT), the printed mark on the bill's lines, and the
// choice between the result designers and the named print layouts.
//
// The form's OK and DESCRIPTIVE buttons run, in this order:
//   askPrintQuestions     -> PrintAnswers (may change the in-memory report medium D_RPT_TY)
//   duesRefusal           -> a message, and the handler ends with the frame still open
//   fillPrintRows         -> TEMP_DT_PRINT holds the chosen tests' rows (and the end row)
//   print (designers or printOnLayout, see PrintRoute)
//   markPrinted           -> only when the print went out
#include "reports/ReportLoad.h"
#include "reports/print/DesignerPrint.h"

#include <QDate>
#include <QSqlDatabase>
#include <Qt>
#include <QString>
#include <QStringList>
#include <optional>

namespace kesta::reports {

// One entry of the print choice list. The list shows the display text; the test's name and
// code are kept beside it as item data, never read back out of the text.
struct PrintChoiceEntry {
    QString display;   // ITEM + " : " + RPT_REM + " " + group code + " " + test code
    QString testName;  // the bill line's ITEM
    QString testCode;  // the bill line's TS_CODE, trimmed
};

// The entries of a loaded bill, one per bill line in the loader's order.
QList<PrintChoiceEntry> printChoiceEntries(const QList<BilledTest>& lines);

// The item-data roles the form stores an entry's test code and test name under in RLIST.
inline constexpr int kTestCodeRole = Qt::UserRole;
inline constexpr int kTestNameRole = Qt::UserRole + 1;

inline const QString kPrintedMark = QStringLiteral(" (------ PRINTED ------) ");
inline const QString kPrintWithHeader = QStringLiteral("PRINT WITH HEADER");
inline const QString kColourPrint = QStringLiteral("COLOUR PRINT");

// The settings the print choice reads.
struct PrintChoiceSettings {
    bool askHeader = false;       // D_RPT_TY_RNTM 1 or more
    bool askColour = false;       // D_BL_CL 1 or more
    bool printWithDues = false;   // D_DUE_RPT 1 or more
    bool endRow = false;          // D_END_RPT 1 or more
    QString printMode;            // D_PRINT_MOD: exactly "D" prints on the designers
    int fontSize = 10;            // D_FT_SZ
    int methodColumn = 0;         // D_MTHD_SHOW

    static PrintChoiceSettings fromSettings();
};

struct PrintAnswers {
    bool plain = true;                 // PLAIN_PRINT_FLAG
    std::optional<int> reportMedium;   // set when the header question was asked: 0 letterhead printed, 1 not
};

// The two questions, asked through the prompter when the settings call for them. The form
// writes reportMedium into the in-memory D_RPT_TY (never into the settings row).
PrintAnswers askPrintQuestions(const PrintChoiceSettings& settings);

// The dues message when the bill's dues stop the print; nothing when it may print. Any due
// above nothing stops it unless the settings allow printing with dues.
std::optional<QString> duesRefusal(billing::Paise billDue, const PrintChoiceSettings& settings);

// What the end row repeats of the report header.
struct EndRowHeader {
    QString specimen, patient, age, dateBox, ref, reportDate, doctor, mobile;
    std::array<QString, 4> pathologist;
    std::array<QString, 3> footer;
    QString labName;
    std::array<QString, 5> address;
};

struct ChosenPrint {
    QString investigation;   // the chosen test names, for TXTINV and every row's D_INVESTI
    QStringList testCodes;   // each chosen code once, in list order
    int rows = 0;            // rows in TEMP_DT_PRINT, the end row included
    QString firstReportName; // RPT_NM of the first row in print order (descriptive layouts)
};

// Empties the desk's TEMP_DT_PRINT and fills it, in one transaction, with the TEMP_DT rows of
// each chosen test whose DREF is the reference box's text (a test on two bill lines once),
// then the end row when endRow is given (its serial the sum of the serials plus 1, its group
// order one above the highest), then the chosen names in every row's D_INVESTI. Empty, with
// the reason, when the table cannot be written. The older edition's rows carry no report name.
std::optional<ChosenPrint> fillPrintRows(const QSqlDatabase& printDb, const QList<PrintChoiceEntry>& chosen,
                                         const QString& refBox, const std::optional<EndRowHeader>& endRow,
                                         QString* error = nullptr, Edition edition = Edition::Barcode);

// Marks the chosen tests printed on the lines of this bill only (bill number and day), after
// the print went out. False, with the reason, when the mark could not be written.
bool markPrinted(const QSqlDatabase& dataDb, qint64 billNo, const QDate& billDay, const QStringList& testCodes,
                 QString* error = nullptr);

// Where a print goes: the result designers (with their set) or a named print layout.
struct PrintRoute {
    bool designers = false;
    DesignerSet set;
};
PrintRoute printRoute(const PrintChoiceSettings& settings);

}  // namespace kesta::reports
