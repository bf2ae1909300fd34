/*
 * Takes the chosen rows from the desk's working table to a printer, a PDF or a preview window on a
 * layout picked by name. layoutNameFor and descriptiveLayoutName derive a name from the
 * LayoutChoice flags, and the caller puts the name it wants into the request. printChosenOnLayout
 * then runs the whole path: readPrintRows copies the rows and flags abnormal values, printOnLayout
 * opens the layout, fills it and sends it out, and markPrinted follows only a print that
 * succeeded. Failures travel back in the outcome's error text.
 */
#include "reports/printlayout/LayoutPrint.h"

#include "common/Log.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/report/ReportOutput.h"
#include "reports/print/PrintRows.h"
#include "reports/printlayout/PrintChoice.h"
#include "reports/save/ReportSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace kesta::reports {

LayoutChoice LayoutChoice::fromSettings(bool plain, bool descriptivePrint)
{
    const Settings& s = S();
    LayoutChoice c;
    c.letterheadPaper = s.G_D_RPT_TY >= 1;
    c.methodColumn = s.G_D_MTHD_SHOW > 0;
    c.background = s.G_D_BG > 0;
    c.plain = plain;
    c.descriptive = descriptivePrint && s.G_D_RPT_DES > 0;
    return c;
}

std::optional<QString> layoutNameFor(const LayoutChoice& c)
{
    const QString paper = c.letterheadPaper ? QStringLiteral("REPORT6") : QStringLiteral("REPORT15");
    // The method column settles the name alone: background and colour add nothing to it, and a
    // descriptive print has no such layout.
    if (c.methodColumn) {
        if (c.descriptive)
            return std::nullopt;
        return paper + QStringLiteral("_M");
    }
    // Suffixes are joined in a fixed order, which the layout names must follow: plain paper with
    // background, colour and descriptive gives REPORT15_BG_C_DES, while the same flags on
    // letterhead paper give REPORT6_BG_DES.
    QString name = paper;
    if (c.background)
        name += QStringLiteral("_BG");
    // Colour matters only where the program prints the letterhead itself.
    if (!c.letterheadPaper && !c.plain)
        name += QStringLiteral("_C");
    if (c.descriptive)
        name += QStringLiteral("_DES");
    return name;
}

std::optional<QString> descriptiveLayoutName(const LayoutChoice& c, const QString& reportName)
{
    if (c.methodColumn && c.descriptive)
        return std::nullopt;
    const QString n = Trim(reportName);
    if (n.isEmpty())
        return std::nullopt;
    // A report name "SCAN" becomes "SCAN_B" or "SCAN_C" only when all three flags are off; with
    // letterhead paper, a method column or a background it stays "SCAN".
    if (!c.letterheadPaper && !c.methodColumn && !c.background)
        return n + (c.plain ? QStringLiteral("_B") : QStringLiteral("_C"));
    return n;
}

LayoutMargins LayoutMargins::fromSettings(bool letterheadPaper)
{
    const Settings& s = S();
    // The right margin starts empty and is set only for letterhead paper. printOnLayout skips
    // setRightMargin for an empty one, whereas a 0 would be applied as a real margin.
    LayoutMargins m;
    if (letterheadPaper) {
        m.top = s.G_DTPM;
        m.bottom = s.G_DFTM;
        m.left = s.G_DLFM;
        m.right = s.G_DRTM;
    } else {
        m.top = s.G_D_TOP_MRJ_WHD;
        m.bottom = s.G_D_BOTT_MRJ_WHD;
        m.left = s.G_D_LEFT_MRJ_WHD;
    }
    return m;
}

std::unique_ptr<Report> openPrintLayout(const QString& name, const QString& labFolder, QString* error)
{
    // Only a plain layout name may name a file: no folder parts from a report name.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QStringLiteral(".."))) {
        if (error)
            *error = QStringLiteral("no print layout named \"%1\"").arg(name);
        return nullptr;
    }
    if (!Trim(labFolder).isEmpty()) {
        QFile f(QDir(labFolder).filePath(name + QStringLiteral(".json")));
        // A lab file that cannot be opened is passed over silently, and one that opens but cannot
        // be parsed is logged. Both cases go on to the program's own layout, so the caller's error
        // then comes from Report::open.
        if (f.open(QIODevice::ReadOnly)) {
            QString why;
            if (auto layout = reportlayouts::fromJson(name, f.readAll(), &why))
                return std::make_unique<Report>(*layout);
            logWarning(QStringLiteral("print layout %1 of the lab's folder cannot be used: %2").arg(f.fileName(), why));
        }
    }
    return Report::open(name, error);
}

std::optional<ReportRows> readPrintRows(const QSqlDatabase& printDb, QString* error)
{
    // The temp schema belongs to one SQLite connection, so printDb must be the connection through
    // which fillPrintRows wrote the rows.
    ensureReportWorkTables(printDb);
    QString err;
    QSqlQuery q = db::exec(printDb, QStringLiteral("SELECT * FROM temp.TEMP_DT_PRINT ORDER BY S_CODE"), {}, &err);
    if (!q.isActive()) {
        if (error)
            *error = err;
        return std::nullopt;
    }
    const ReportRows raw = ReportRows::fromQuery(q);
    QStringList columns = raw.columns();
    // ABNORMAL stands last, so the column indexes found in the raw rows also hold for the copy,
    // and its value must be appended after all the others.
    columns << QStringLiteral("ABNORMAL");
    ReportRows out(columns);
    const int type = raw.columnIndex(QStringLiteral("S_TYPE"));
    const int bold = raw.columnIndex(QStringLiteral("D_BL_YN"));
    for (int r = 0; r < raw.rowCount(); ++r) {
        QVariantList values;
        for (int c = 0; c < raw.columns().size(); ++c)
            values << raw.value(r, c);
        // Heading rows are bold too; only a result line's flag marks a value outside its range.
        const QString code = Trim(raw.value(r, type).toString());
        const bool heading = code.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 || code == QLatin1String("Y*") ||
                             code.compare(QLatin1String("SP"), Qt::CaseInsensitive) == 0 || code == QLatin1String("#");
        // The end row is recognised by its text and never gets the mark, whatever its bold flag
        // holds.
        const bool endRow = raw.value(r, QStringLiteral("TEST_V")).toString() == kChoiceEndOfReport;
        values << ((!heading && !endRow && raw.value(r, bold).toInt() == 1) ? QStringLiteral("*") : QString());
        out.addRow(values);
    }
    return out;
}

LayoutPrintOutcome printOnLayout(const LayoutPrintRequest& request, const ReportRows& rows)
{
    // The outcome starts as Failed, so the early returns for errors only need to fill in the text.
    LayoutPrintOutcome o;
    if (rows.rowCount() == 0) {
        o.outcome = LayoutPrintOutcome::Outcome::NothingToPrint;
        return o;
    }
    QString why;
    std::unique_ptr<Report> report = openPrintLayout(request.layout, request.labFolder, &why);
    if (!report) {
        o.error = QStringLiteral("THE PRINT LAYOUT %1 CANNOT BE USED: %2").arg(request.layout, why);
        return o;
    }
    report->setDataSource(rows);
    report->setTopMargin(request.margins.top);
    report->setBottomMargin(request.margins.bottom);
    report->setLeftMargin(request.margins.left);
    if (request.margins.right)
        report->setRightMargin(*request.margins.right);
    if (request.fill)
        request.fill(*report);

    // A PDF path takes precedence over preview: with both set, the PDF is written and no window
    // opens.
    if (!request.pdfPath.isEmpty()) {
        o.print = report->exportPdf(request.pdfPath);
    } else if (request.preview) {
        // Returns before the check of the print result, since nothing has been printed yet. The
        // Previewed outcome also keeps printChosenOnLayout from marking the bill.
        o.preview = report->show();
        o.outcome = LayoutPrintOutcome::Outcome::Previewed;
        return o;
    } else {
        // The report printer is chosen as for every print: blank is the system's default
        // printer, and a name that is not installed is an error that prints nothing.
        const reportoutput::ScopedPrinter reportPrinter(request.printer);
        o.print = report->printReport();
    }
    if (!o.print.ok) {
        o.error = o.print.error;
        return o;
    }
    // A finished PDF counts as Printed just as paper does, so printChosenOnLayout marks the bill
    // for it too.
    o.outcome = LayoutPrintOutcome::Outcome::Printed;
    return o;
}

LayoutPrintOutcome printChosenOnLayout(const QSqlDatabase& printDb, const QSqlDatabase& dataDb,
                                       const LayoutPrintRequest& request, const PrintedBill& bill)
{
    QString why;
    const auto rows = readPrintRows(printDb, &why);
    if (!rows) {
        LayoutPrintOutcome o;
        o.error = QStringLiteral("THE PRINT ROWS CANNOT BE READ: ") + why;
        return o;
    }
    LayoutPrintOutcome o = printOnLayout(request, *rows);
    // When the mark fails the outcome stays Printed and only error is filled, because the pages
    // are already out. Callers must therefore look at error even after a successful print.
    if (o.outcome == LayoutPrintOutcome::Outcome::Printed &&
        !markPrinted(dataDb, bill.billNo, bill.day, bill.testCodes, &why))
        o.error = QStringLiteral("THE REPORT PRINTED, BUT THE BILL COULD NOT BE MARKED PRINTED: ") + why;
    return o;
}

}  // namespace kesta::reports
