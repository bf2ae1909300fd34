#pragma once
// Printing a value-based result report on the result designers.
//
// The report form's print choice gathers the result lines of the chosen tests and calls one
// procedure, chosen by the text size and the method-column setting:
//
//   text size (D_FT_SZ)        method column on    method column off (D_MTHD_SHOW below 1)
//   10                         PRT1                PRT_WM
//   11, and any other value    PRT_M               PRT_M_WM
//   12                         PRT_B               PRT_B_WM
//
// All six are one procedure given the designer set. It builds the printed rows (see
// PrintRows.h), opens a fresh instance of the designer of the report's kind in that set
// (RPTCU, RPTBIO, RPTUS or RPTID, with "_M" or "_B" for sizes 11 and 12 and "_WM" without
// the method column), sets its rows and margins, runs the fill steps (DesignerFill.h) and
// previews or prints it.
//
// Nothing here shows a message box: the result says what happened and the form tells the
// user (a failure, or where a PDF went because no printer is installed). Either way the
// form then puts the focus on its PRINT button.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "reports/print/DesignerFill.h"
#include "reports/print/PrintRows.h"

namespace kesta::reports {

enum class SizeSet { Size10, Size11, Size12 };

struct DesignerSet {
    SizeSet size = SizeSet::Size10;
    bool methodColumn = true;
    bool operator==(const DesignerSet&) const = default;
};

// The set the print choice uses: D_FT_SZ 10 and 12 have their own, every other value
// prints at 11; the method column prints when D_MTHD_SHOW is 1 or more.
DesignerSet designerSetFor(int fontSizeSetting, int methodSetting);

// The designer of a report kind in a set: "RPTCU", "RPTBIO_M", "RPTUS_B_WM"...
QString designerName(ReportKind kind, DesignerSet set);

// One report to print, as the report form holds it when its print choice is made.
struct ResultReport {
    ReportRows rows;         // the result lines of the chosen tests (the rows of TEMP_DT_PRINT)
    QStringList noteLines;   // the report's ten note lines, NOTE_LINE1 .. NOTE_LINE10
    QString testName;        // CUR_TEST_NAME: chooses the designer and the filler rule
    ReportHeader header;
    Pathologists pathologists;
    bool preview = false;    // PREVIEW_FLAG -1: preview; otherwise print
};

// The report filled on a fresh instance of its designer, not yet shown: the rows built,
// margins set, every fill step run. nullptr when the designer's layout cannot be loaded
// (logged, reason in *error). printedAt is the time shown after the reporting date.
std::unique_ptr<Report> fillResultReport(const ResultReport& report, DesignerSet set,
                                         const ReportPrintSettings& settings, const QTime& printedAt,
                                         QString* error = nullptr, PrintRowCounts* counts = nullptr);

struct ResultPrintOutcome {
    enum class Outcome {
        NothingToPrint,  // no result line chosen: nothing filled, shown or printed
        Previewed,       // a preview window is open
        Printed,         // sent to the printer, or to a PDF in prints/ (print.pdfPath)
        Failed,          // the designer could not be loaded, or printing failed (error)
    };
    Outcome outcome = Outcome::NothingToPrint;
    QString designer;                 // the designer used
    QString error;                    // Failed: why, in words for the user
    PrintResult print;                // Printed: where the pages went
    QPointer<ReportPreview> preview;  // Previewed: the window, modeless, deleting itself
};

// The procedure of every designer set, with the settings given.
ResultPrintOutcome printResultReport(const ResultReport& report, DesignerSet set,
                                     const ReportPrintSettings& settings);

// The six procedures of the print choice, with the settings as loaded (S()).
ResultPrintOutcome PRT1(const ResultReport& report);
ResultPrintOutcome PRT_M(const ResultReport& report);
ResultPrintOutcome PRT_B(const ResultReport& report);
ResultPrintOutcome PRT_WM(const ResultReport& report);
ResultPrintOutcome PRT_M_WM(const ResultReport& report);
ResultPrintOutcome PRT_B_WM(const ResultReport& report);

// The procedure the settings choose (D_FT_SZ, D_MTHD_SHOW), with the settings as loaded.
ResultPrintOutcome printResultReportAsSet(const ResultReport& report);

}  // namespace kesta::reports
