#pragma once
// Printing a general report: the print rows laid on the general designer RPTGN or on one of
// the named layouts ("REPORT15_G", "REPORT6_G" and their background variants), with the
// letterhead, patient, pathologist and footer fill steps every result designer shares, on
// the report printer chosen by its name.
#include "reports/general/GeneralReport.h"
#include "reports/print/DesignerFill.h"
#include "reports/printlayout/LayoutPrint.h"

namespace kesta::reports::general {

struct GeneralPrintJob {
    Header header;
    Lines lines;
    qint64 billNo = 0;
    Pathologists pathologists;
    QString title;      // the report's title by its test, under the fixed caption; empty: none
    QString layout;     // layoutFor(...) or "RPTGN"
    QString labFolder;  // D_PRINT_FL: the lab's own layouts
    QString printer;    // D_KOT_PRINTER
    bool preview = false;
    QString pdfPath;    // set: the pages go to this PDF
};

// The title of a report of this test: the general report's own for "GENERAL", otherwise the
// test's print name, or none (the fixed caption alone) when the test has no print name.
QString reportTitle(const QString& testName, const QString& printName);

// The settings of the fill steps; the general report's letterhead has four lines.
ReportPrintSettings generalPrintSettings(const ReportPrintSettings& all);

// Fills an opened layout for the job: every label is written on every print, from the job.
void fillGeneralReport(Report& rpt, const GeneralPrintJob& job, const ReportPrintSettings& settings);

// Prints (or previews) the job. The rows end with one empty line, as the report always has.
// The margins a general report prints with on its layout: the designer RPTGN those of the
// paper (as LayoutMargins::fromSettings), a named report the four of the letterhead setting
// (G_DTPM, G_DFTM, G_DLFM, G_DRTM) on either paper.
LayoutMargins generalMargins(const QString& layout, bool letterheadPaper);

LayoutPrintOutcome printGeneralReport(const GeneralPrintJob& job, const ReportPrintSettings& settings,
                                      const PrintRowSettings& rowSettings, const LayoutMargins& margins);

}  // namespace kesta::reports::general
