// Which printer a report goes to: the named-layout path and the designer path choose the
// report printer alike, a blank name meaning the system's default printer.
#include "support/PrintCapture.h"

#include "data/Settings.h"
#include "platform/report/ReportOutput.h"
#include "reports/print/PrintTestSupport.h"
#include "reports/printlayout/LayoutPrint.h"

#include <QFileInfo>

using namespace kesta;
using namespace kesta::reports;

namespace {

// What one print went to: the printer's name, "PDF" for a file in prints/, or the error.
struct Went {
    QString to;
    bool operator==(const Went&) const = default;
};

void PrintTo(const Went& w, std::ostream* os) { *os << '"' << w.to.toStdString() << '"'; }

class ReportPrinterChoice : public kesta::test::PrintCaptureTest {
protected:
    Went wentTo(const PrintResult& r, const QString& error)
    {
        if (!error.isEmpty())
            return {error};
        if (!r.pdfPath.isEmpty())
            return {QFileInfo(r.pdfPath).absolutePath() == QFileInfo(AppPaths::printsDir()).absoluteFilePath()
                        ? QStringLiteral("PDF")
                        : r.pdfPath};
        return {asked.value(asked.size() - 1)};
    }
    Went layoutPrint(const QString& printer)
    {
        ReportRows rows(QStringList{QStringLiteral("DESCRIPTION")});
        rows.addRow({QStringLiteral("Haemoglobin")});
        LayoutPrintRequest req;
        req.layout = QStringLiteral("REPORT15");
        req.printer = printer;
        const LayoutPrintOutcome o = printOnLayout(req, rows);
        EXPECT_EQ(o.outcome == LayoutPrintOutcome::Outcome::Printed, o.error.isEmpty()) << o.error.toStdString();
        return wentTo(o.print, o.error);
    }
    Went designerPrint(const QString& printer)
    {
        S().G_D_KOT_PRINTER = printer;
        const ResultPrintOutcome o = printResultReport(printtest::sampleReport(QStringLiteral("CBC")),
                                                       DesignerSet{SizeSet::Size10, true}, printtest::allOn());
        EXPECT_EQ(o.outcome == ResultPrintOutcome::Outcome::Printed, o.error.isEmpty()) << o.error.toStdString();
        return wentTo(o.print, o.error);
    }
};

}  // namespace

TEST_F(ReportPrinterChoice, BothPathsChooseTheReportPrinterAlike)
{
    using P = reportoutput::SystemPrinters;
    const QString gone = QStringLiteral("The printer \"OLD LASER\" is not installed.");
    const struct {
        P printers;
        QString reportPrinter;  // D_KOT_PRINTER
        QString expected;
    } cases[] = {
        // A blank report printer, as a new settings row holds it, is the system's default.
        {P{{"INKJET", "LASER"}, "LASER"}, "", "LASER"},
        {P{{"INKJET", "LASER"}, "LASER"}, " ", "LASER"},
        {P{{"INKJET", "LASER"}, ""}, " ", "INKJET"},  // no default set: the first printer
        {P{{"INKJET", "LASER"}, "LASER"}, "INKJET", "INKJET"},
        {P{{"INKJET", "LASER"}, "LASER"}, "OLD LASER", gone},
        {P{{"INKJET", "LASER"}, "LASER"}, "inkjet", "The printer \"inkjet\" is not installed."},
        // No printer at all: the report is kept as a PDF in prints/ whatever the setting names.
        {P{}, " ", "PDF"},
        {P{}, "OLD LASER", "PDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(("printers " + c.printers.names.join(',') + ", report printer \"" + c.reportPrinter + '"').toStdString());
        reportoutput::setSystemPrinters(c.printers);
        EXPECT_EQ(layoutPrint(c.reportPrinter), Went{c.expected});
        EXPECT_EQ(designerPrint(c.reportPrinter), Went{c.expected});
        // The choice holds for the report only: later prints choose afresh.
        EXPECT_EQ(reportoutput::printerName(), QString());
    }
}
