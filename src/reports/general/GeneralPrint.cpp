#include "reports/general/GeneralPrint.h"

#include "common/Vb.h"

#include <array>

namespace kesta::reports::general {

QString reportTitle(const QString& testName, const QString& printName)
{
    if (Trim(testName) == QLatin1String("GENERAL"))
        return QStringLiteral("REPORT ON PATHOLOGICAL EXAMINATION");
    return Trim(printName);
}

ReportPrintSettings generalPrintSettings(const ReportPrintSettings& all)
{
    ReportPrintSettings s = all;
    s.heading[4].clear();  // name and three address lines
    s.showTimes = 0;       // the general report prints the dates as typed
    return s;
}

void fillGeneralReport(Report& rpt, const GeneralPrintJob& job, const ReportPrintSettings& settings)
{
    const Header& h = job.header;
    // The logo box follows logo printing alone: with no file named it shows the picture it
    // already holds.
    DesignerTraits traits;
    traits.logoShownWithoutFile = true;
    fillLogoAndRules(rpt, settings, traits);
    // The general report keeps its own rules whatever the value reports' line settings say:
    // the rule over the patient block always, the rules around the column headings as the
    // layout draws them, and never a rule over the footer statements.
    auto rules = rpt.sections(kPageHeader);
    for (const char* line : {"LINE1", "LINE2", "LINE3"})
        rules.controls(QLatin1String(line)).setVisible(true);
    rpt.sections(kReportFooter).controls(QStringLiteral("LINE4")).setVisible(false);
    // An uncentred heading keeps the alignment the layout gives it.
    std::array<int, 4> designed{};
    for (int i = 0; i < 4; ++i)
        if (const ReportControl* c = rules.controls(QStringLiteral("LBLHD%1").arg(i + 1)).get())
            designed[i] = c->alignment;
    fillHeading(rpt, settings);
    if (!on(settings.headingCentred))
        for (int i = 0; i < 4; ++i)
            rules.controls(QStringLiteral("LBLHD%1").arg(i + 1)).setAlignment(designed[i]);

    ReportHeader ph;
    ph.refNo = h.ref;
    ph.billNo = job.billNo > 0 ? QString::number(job.billNo) : QString();
    // The shared patient block prints the bill date as the collection date and the report
    // date as the date of reporting.
    ph.billDate = h.collectionDate;
    ph.reportDate = h.reportDate;
    ph.doctor = h.doctor;
    ph.title = h.title;
    ph.name = h.name;
    ph.age = h.age;
    ph.ageUnitSex = h.unitSex;
    ph.specimen = h.specimen;
    ph.investigations = h.investigation;
    fillPatientBlock(rpt, ph, settings, DesignerTraits{}, QTime());
    // The general report's reference line carries the reference number alone, after its own
    // caption; its name line has no colon.
    auto head = rpt.sections(kPageHeader);
    if (!Trim(h.ref).isEmpty()) {
        head.controls(QStringLiteral("lblr")).setCaption(QStringLiteral("Ref No."));
        head.controls(QStringLiteral("lblref")).setCaption(h.ref);
    }
    head.controls(QStringLiteral("lbltC")).setCaption(QString());
    // The fixed caption keeps its place over the rule; the title by test has its own label
    // under the patient block, written on every print (empty for a test without a title).
    head.controls(QStringLiteral("lblrp")).setCaption(job.title);
    fillPathologistBlock(rpt, job.pathologists, settings);
}

LayoutMargins generalMargins(const QString& layout, bool letterheadPaper)
{
    // The named reports of the print database take the report printer's four margins on
    // either paper; the designer takes those of its paper.
    if (layout.compare(QLatin1String("RPTGN"), Qt::CaseInsensitive) == 0)
        return LayoutMargins::fromSettings(letterheadPaper);
    return LayoutMargins::fromSettings(true);
}

LayoutPrintOutcome printGeneralReport(const GeneralPrintJob& job, const ReportPrintSettings& settings,
                                      const PrintRowSettings& rowSettings, const LayoutMargins& margins)
{
    ReportRows rows = printRows(job.header, job.lines, rowSettings);
    rows.addRow({});  // the detail ends with one empty line

    const ReportPrintSettings fillSettings = generalPrintSettings(settings);
    LayoutPrintRequest request;
    request.layout = job.layout;
    request.labFolder = job.labFolder;
    request.printer = job.printer;
    request.margins = margins;
    request.preview = job.preview;
    request.pdfPath = job.pdfPath;
    request.fill = [&](Report& rpt) { fillGeneralReport(rpt, job, fillSettings); };
    return printOnLayout(request, rows);
}

}  // namespace kesta::reports::general
