/*
 * Chooses the layout for a result report, fills it, and previews or prints it. The PRT entry
 * points and printResultReportAsSet differ in where size and method column come from; all end in
 * printResultReport, which has fillResultReport build the report and then shows it or sends it to
 * the printer. The test name decides the report kind, and with it both the layout and the way it
 * is filled. Filling has a fixed order, since the heading depends on the logo and the filler rows
 * are trimmed by counting the pages of the finished report.
 */
#include "reports/print/DesignerPrint.h"

#include "common/Log.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/report/ReportOutput.h"

namespace kesta::reports {

DesignerSet designerSetFor(int fontSizeSetting, int methodSetting)
{
    DesignerSet set;
    // Any size other than 10 or 12, an unset 0 included, falls to 11.
    set.size = fontSizeSetting == 10 ? SizeSet::Size10 : fontSizeSetting == 12 ? SizeSet::Size12 : SizeSet::Size11;
    set.methodColumn = on(methodSetting);
    return set;
}

// The size suffix comes before the method suffix, and size 10 has none: a biochemistry report at
// size 12 without the method column is RPTBIO_B_WM, at size 10 with it plain RPTBIO.
QString designerName(ReportKind kind, DesignerSet set)
{
    QString name;
    switch (kind) {
    case ReportKind::Culture: name = QStringLiteral("RPTCU"); break;
    case ReportKind::Biochemistry: name = QStringLiteral("RPTBIO"); break;
    case ReportKind::UrineStool: name = QStringLiteral("RPTUS"); break;
    case ReportKind::Other: name = QStringLiteral("RPTID"); break;
    }
    if (set.size == SizeSet::Size11)
        name += QLatin1String("_M");
    else if (set.size == SizeSet::Size12)
        name += QLatin1String("_B");
    if (!set.methodColumn)
        name += QLatin1String("_WM");
    return name;
}

namespace {

// Blank filler rows lengthen a short report so that its foot stands low on the page; they
// must never carry the foot, with the signature, onto a page of its own. With the report
// fully filled, the rows are cut to the most that keep the pages the results need.
void keepFootWithResults(Report& rpt, const ResultReport& report, const ReportPrintSettings& settings,
                         PrintRowCounts& counts)
{
    if (counts.fillerRows == 0)
        return;
    // Copied because every trial below overwrites the counts.
    const int wanted = counts.fillerRows;
    // Each trial rebinds the report's rows as well as counting its pages, so the report is left
    // holding the rows of the last trial.
    auto pagesWith = [&](int fillerLimit) {
        rpt.setDataSource(buildPrintRows(report.rows, report.noteLines, report.testName, settings.reportLines,
                                         &counts, fillerLimit));
        return rpt.pages().pageCount();
    };
    const int needed = pagesWith(0);
    // When all the filler fits, this last trial has already put the full rows back and nothing
    // more is to be done.
    if (pagesWith(wanted) == needed)
        return;
    int good = 0, bad = wanted;  // pages stay as needed with `good` rows, not with `bad`
    // Halving works because more filler rows never need fewer pages. With 8 wanted and 4 the most
    // that fit, it tries 4 (fits), 6 and 5 (too many) and stops with good at 4.
    while (bad - good > 1) {
        const int mid = (good + bad) / 2;
        (pagesWith(mid) == needed ? good : bad) = mid;
    }
    // The last trial may have been one row too many, as in that example, so the rows and counts
    // are rebuilt for the number that fits.
    pagesWith(good);
    logWarning(QStringLiteral("report %1: %2 of %3 blank filler rows printed, so that the report's foot "
                              "stays on the page of its last results")
                   .arg(rpt.name())
                   .arg(good)
                   .arg(wanted));
}

}  // namespace

std::unique_ptr<Report> fillResultReport(const ResultReport& report, DesignerSet set,
                                         const ReportPrintSettings& settings, const QTime& printedAt,
                                         QString* error, PrintRowCounts* counts)
{
    const ReportKind kind = reportKindOf(report.testName);
    auto rpt = Report::open(designerName(kind, set), error);
    if (!rpt)
        return nullptr;
    // This only logs; the setting is passed on to buildPrintRows as it stands.
    if (report.testName != kLipidProfile && settings.reportLines > kMaxFillerTarget)
        logWarning(QStringLiteral("report length %1 lines (DBDL) is more than a page holds; reports are "
                                  "filled up to %2 lines at most")
                       .arg(settings.reportLines)
                       .arg(kMaxFillerTarget));
    PrintRowCounts rowCounts;
    rpt->setDataSource(
        buildPrintRows(report.rows, report.noteLines, report.testName, settings.reportLines, &rowCounts));
    rpt->setTopMargin(settings.topMargin);
    rpt->setLeftMargin(settings.leftMargin);
    rpt->setRightMargin(settings.rightMargin);
    rpt->setBottomMargin(settings.bottomMargin);

    const DesignerTraits traits = DesignerTraits::of(kind);
    // The logo has to be placed before the heading, because fillHeading reads the logo's box and
    // picture to keep the heading lines clear of it.
    fillLogoAndRules(*rpt, settings, traits);
    fillHeading(*rpt, settings);
    fillPatientBlock(*rpt, report.header, settings, traits, printedAt);
    fillPathologistBlock(*rpt, report.pathologists, settings);
    // The signature never stands alone on a page: the foot keeps with the end row, the
    // comment block and the last two result lines.
    const int closingTextRows = 1 + (rowCounts.noteRows > 0 ? rowCounts.noteRows + 1 : 0);
    // With 3 note rows and 10 result rows this is 1 + 4 + 2 = 7 rows; with no notes and a single
    // result it is 1 + 1 = 2.
    rpt->setKeepFooterWith(closingTextRows + std::min(rowCounts.dataRows, 2));
    // This comes last because wrapped heading, patient and pathologist lines and the footer rule
    // above all change how many pages the report takes.
    keepFootWithResults(*rpt, report, settings, rowCounts);
    if (counts)
        *counts = rowCounts;
    return rpt;
}

ResultPrintOutcome printResultReport(const ResultReport& report, DesignerSet set,
                                     const ReportPrintSettings& settings)
{
    ResultPrintOutcome r;
    r.designer = designerName(reportKindOf(report.testName), set);
    // A report without result lines opens no layout; the outcome goes back with its starting
    // values and the designer's name.
    if (!hasResultLines(report.rows))
        return r;

    QString why;
    auto rpt = fillResultReport(report, set, settings, QTime::currentTime(), &why);
    if (!rpt) {
        r.outcome = ResultPrintOutcome::Outcome::Failed;
        r.error = QStringLiteral("the report layout %1 could not be loaded: %2").arg(r.designer, why);
        return r;
    }
    // A preview returns before the report printer is selected.
    if (report.preview) {
        r.preview = rpt->show();
        r.outcome = ResultPrintOutcome::Outcome::Previewed;
        return r;
    }
    // The object needs its name: an unnamed one would be destroyed at the end of this statement,
    // before printReport runs.
    const reportoutput::ScopedPrinter reportPrinter(S().G_D_KOT_PRINTER);
    r.print = rpt->printReport();
    r.outcome = r.print.ok ? ResultPrintOutcome::Outcome::Printed : ResultPrintOutcome::Outcome::Failed;
    r.error = r.print.error;
    return r;
}

namespace {

ResultPrintOutcome printAs(const ResultReport& report, SizeSet size, bool method)
{
    // The settings are taken anew for every print, so a changed margin or logo shows on the next
    // one.
    return printResultReport(report, {size, method}, ReportPrintSettings::fromSettings(S()));
}

}  // namespace

// The endings match the layout suffixes: PRT_B_WM prints on the _B_WM layout, PRT1 on the one
// without a suffix.
ResultPrintOutcome PRT1(const ResultReport& report) { return printAs(report, SizeSet::Size10, true); }
ResultPrintOutcome PRT_M(const ResultReport& report) { return printAs(report, SizeSet::Size11, true); }
ResultPrintOutcome PRT_B(const ResultReport& report) { return printAs(report, SizeSet::Size12, true); }
ResultPrintOutcome PRT_WM(const ResultReport& report) { return printAs(report, SizeSet::Size10, false); }
ResultPrintOutcome PRT_M_WM(const ResultReport& report) { return printAs(report, SizeSet::Size11, false); }
ResultPrintOutcome PRT_B_WM(const ResultReport& report) { return printAs(report, SizeSet::Size12, false); }

ResultPrintOutcome printResultReportAsSet(const ResultReport& report)
{
    return printResultReport(report, designerSetFor(S().G_D_FT_SZ, S().G_D_MTHD_SHOW),
                             ReportPrintSettings::fromSettings(S()));
}

}  // namespace kesta::reports
