#pragma once
// Printing a report on a named print layout: the layouts "REPORT6", "REPORT15" and their
// variants, and a descriptive test's own layout, printed from the desk's TEMP_DT_PRINT rows on
// the report printer by name, with the report medium's margins.
//
// A lab keeps its own layouts of these names as JSON files in the folder named by the
// setting D_PRINT_FL; a name not found there is the program's own layout.
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRows.h"

#include <QDate>
#include <functional>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>
#include <QString>
#include <memory>
#include <optional>

namespace kesta::reports {

struct LayoutChoice {
    bool letterheadPaper = false;  // D_RPT_TY 1 or more: the paper carries the letterhead
    bool methodColumn = false;     // D_MTHD_SHOW above 0
    bool background = false;       // D_BG above 0: a letterhead picture behind the page
    bool plain = true;             // PLAIN_PRINT_FLAG
    bool descriptive = false;      // the DESCRIPTIVE button was used on this print and D_RPT_DES above 0

    // From the settings as loaded and the print's own flags.
    static LayoutChoice fromSettings(bool plain, bool descriptivePrint);
};

// The layout OK prints on; nothing when no layout fits (method column with a descriptive print).
std::optional<QString> layoutNameFor(const LayoutChoice& c);

// The layout DESCRIPTIVE prints on: the test's own report name (RPT_NM), with "_B" for plain
// and "_C" for colour printing on plain paper without background or method column. Nothing
// when the method column is on for a descriptive print, or the test has no report name.
std::optional<QString> descriptiveLayoutName(const LayoutChoice& c, const QString& reportName);

// Margins in twips by the report medium: the letterhead paper's four, or plain paper's top,
// bottom and left with the layout's own right margin.
struct LayoutMargins {
    int top = 0, bottom = 0, left = 0;
    std::optional<int> right;
    static LayoutMargins fromSettings(bool letterheadPaper);
};

// The layout of that name: the lab's file "<name>.json" in labFolder when there is one, the
// program's own otherwise. nullptr with the reason when neither loads.
std::unique_ptr<Report> openPrintLayout(const QString& name, const QString& labFolder, QString* error = nullptr);

// TEMP_DT_PRINT of this desk in print order, with the column ABNORMAL added: "*" on a result
// line whose value was marked outside its range.
std::optional<ReportRows> readPrintRows(const QSqlDatabase& printDb, QString* error = nullptr);

struct LayoutPrintRequest {
    QString layout;
    QString labFolder;     // D_PRINT_FL
    QString printer;       // D_KOT_PRINTER; blank: the system's default printer
    LayoutMargins margins;
    bool preview = false;
    QString pdfPath;       // set: the pages go to this PDF instead of a printer
    // Set: run on the opened layout after its rows and margins, before it goes out (a form
    // that fills the layout's labels from its own boxes).
    std::function<void(Report&)> fill;
};

struct LayoutPrintOutcome {
    enum class Outcome { Printed, Previewed, NothingToPrint, Failed };
    Outcome outcome = Outcome::Failed;
    QString error;  // Failed: why, in words for the user
    PrintResult print;
    QPointer<ReportPreview> preview;  // Previewed: the window, modeless, deleting itself
};

// Prints the rows on the layout. A layout that does not load, a printer of that name that is
// not installed, or no rows is reported and nothing goes out; the form marks nothing then.
LayoutPrintOutcome printOnLayout(const LayoutPrintRequest& request, const ReportRows& rows);

// The bill whose lines a print marks.
struct PrintedBill {
    qint64 billNo = 0;
    QDate day;
    QStringList testCodes;  // ChosenPrint::testCodes
};

// The layout path of OK and DESCRIPTIVE after fillPrintRows: the desk's TEMP_DT_PRINT printed
// on the layout, and the chosen tests marked printed on the bill only when the pages went
// out. A preview marks nothing by itself: the form marks the tests when the preview window's
// own Print sends the pages (outcome.preview). A mark that cannot be written is reported in
// error.
LayoutPrintOutcome printChosenOnLayout(const QSqlDatabase& printDb, const QSqlDatabase& dataDb,
                                       const LayoutPrintRequest& request, const PrintedBill& bill);

}  // namespace kesta::reports
