#include "platform/report/ReportOutput.h"

#include "common/AppPaths.h"
#include "platform/report/Code128.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <cmath>
#include <numeric>

namespace kesta::reportoutput {

namespace {

QString g_printerName;
PrintSink g_sink;
std::optional<SystemPrinters> g_printers;

// Widest module a bar code is drawn with (about half a millimetre): a short text in a wide
// box stays a compact symbol placed by the box's alignment.
constexpr double kMaxModule = 30.0;

QPageLayout pageLayout(const PageModel& m)
{
    // A named paper stays named (a printer then takes it from its A4 tray, not as a
    // custom size); margins are the layout's business, so the page layout has none.
    if (m.paper.isValid())
        return QPageLayout(m.paper, m.orientation, QMarginsF(0, 0, 0, 0));
    const QSize s = m.pageSize;
    const bool landscape = s.width() > s.height();
    const QSizeF portrait = landscape ? QSizeF(s.height() / 20.0, s.width() / 20.0)
                                      : QSizeF(s.width() / 20.0, s.height() / 20.0);
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

void paintBarcode(QPainter& p, const PageItem& it, double barDpi)
{
    const int total = std::accumulate(it.modules.begin(), it.modules.end(), 0)
                      + 2 * code128::kQuietModules;
    const QRectF box(it.rect);
    double textH = 0;
    QFont font;
    if (it.humanReadable) {
        font = reportfonts::twipsFont(it.font);
        textH = std::min(box.height() / 2, std::ceil(QFontMetricsF(font).lineSpacing()));
    }
    // Every module is a whole number of the output's dots, so bars and spaces of one width
    // print equally wide and a reader can tell 1, 2, 3 and 4 modules apart; as many dots as
    // the box allows, up to about half a millimetre.
    const double scale = p.deviceTransform().m11();  // device units per twip
    const double dpi = barDpi > 0 ? barDpi : scale * 1440;
    const double dot = 1440.0 / dpi;                  // twips
    const int maxDots = std::max(1, int(kMaxModule / dot));
    const int dots = std::min(maxDots, int(std::floor(box.width() / (total * dot))));
    // A box too narrow for one dot a module gets the symbol squeezed to its width.
    const double mw = dots >= 1 ? dots * dot : box.width() / total;
    const double symbolW = total * mw;
    double x = box.left();
    if (it.alignment == 1)
        x = box.right() - symbolW;
    else if (it.alignment == 2)
        x = box.left() + (box.width() - symbolW) / 2;
    if (scale > 0 && std::abs(dpi - scale * 1440) < 0.5)
        x = std::ceil(x * scale) / scale;  // bars start on a device dot
    const double barsH = box.height() - textH;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    double bx = x + code128::kQuietModules * mw;
    for (size_t i = 0; i < it.modules.size(); ++i) {
        const double w = it.modules[i] * mw;
        if (i % 2 == 0)
            p.fillRect(QRectF(bx, box.top(), w, barsH), Qt::black);
        bx += w;
    }
    if (it.humanReadable) {
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(x, box.top() + barsH, symbolW, textH), Qt::AlignHCenter | Qt::AlignTop,
                   it.text);
    }
    p.restore();
}

}  // namespace

void setPrinterName(const QString& name) { g_printerName = name.trimmed(); }
QString printerName() { return g_printerName; }
void setPrintSink(PrintSink sink) { g_sink = std::move(sink); }
void setSystemPrinters(std::optional<SystemPrinters> printers) { g_printers = std::move(printers); }

SystemPrinters systemPrinters()
{
    if (g_printers)
        return *g_printers;
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

PrinterChoice choosePrinter(const QString& requested, const SystemPrinters& printers)
{
    PrinterChoice c;
    if (printers.names.isEmpty()) {
        c.toPdf = true;
        return c;
    }
    const QString name = requested.trimmed();
    if (name.isEmpty()) {
        c.printer = printers.names.contains(printers.defaultName) ? printers.defaultName : printers.names.first();
        return c;
    }
    if (!printers.names.contains(name)) {
        c.error = QStringLiteral("The printer \"%1\" is not installed.").arg(name);
        return c;
    }
    c.printer = name;
    return c;
}

void paintPage(QPainter& p, const Page& page, double barDpi)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem& it : page.items) {
        switch (it.kind) {
        case PageItem::Kind::Text:
            p.save();
            p.setClipRect(it.rect, Qt::IntersectClip);
            p.setFont(reportfonts::twipsFont(it.font));
            p.setPen(Qt::black);
            p.drawText(QRectF(it.rect), textFlags(it.alignment), it.text);
            p.restore();
            break;
        case PageItem::Kind::Line: {
            QPen pen(Qt::black, std::max(1, it.lineWidth));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            const QRect r = it.rect;
            p.drawLine(QPointF(r.x(), r.y()), QPointF(r.x() + r.width(), r.y() + r.height()));
            break;
        }
        case PageItem::Kind::Image:
            p.drawImage(QRectF(it.rect), it.image);
            break;
        case PageItem::Kind::Barcode:
            paintBarcode(p, it, barDpi);
            break;
        }
    }
    p.restore();
}

static PrintResult paintAll(const PageModel& m, QPagedPaintDevice& device, int resolution,
                            const QString& target, double barDpi)
{
    PrintResult r;
    if (m.pages.isEmpty()) {
        r.error = QStringLiteral("The report has no pages.");
        return r;
    }
    QPainter p;
    if (!p.begin(&device)) {
        r.error = QStringLiteral("Could not start printing to %1.").arg(target);
        return r;
    }
    const double scale = resolution / 1440.0;
    for (int i = 0; i < m.pages.size(); ++i) {
        if (i > 0 && !device.newPage()) {
            p.end();
            r.error = QStringLiteral("Could not start page %1 on %2.").arg(i + 1).arg(target);
            return r;
        }
        p.resetTransform();
        p.scale(scale, scale);
        paintPage(p, m.pages[i], barDpi);
    }
    if (!p.end()) {
        r.error = QStringLiteral("Could not finish printing to %1.").arg(target);
        return r;
    }
    r.ok = true;
    r.pages = int(m.pages.size());
    return r;
}

PrintResult writePdf(const PageModel& m, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // QPdfWriter only says it failed once painting has begun; find out plainly first.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            PrintResult r;
            r.error = QStringLiteral("Could not write %1: %2").arg(path, probe.errorString());
            return r;
        }
    }
    QPdfWriter w(path);
    w.setResolution(1200);
    w.setPageLayout(pageLayout(m));
    w.setTitle(m.title.isEmpty() ? m.name : m.title);
    w.setCreator(QStringLiteral("kesta"));
    // A PDF is most often printed on the desk's label or receipt printer: its bar codes are
    // drawn in whole dots of the common 203-dpi thermal head, which also suit 300 and 600 dpi.
    PrintResult r = paintAll(m, w, w.resolution(), path, kPdfBarcodeDpi);
    if (r.ok)
        r.pdfPath = QFileInfo(path).absoluteFilePath();
    else
        QFile::remove(path);
    return r;
}

QString newPrintPdfPath(const QString& reportName)
{
    QString base = reportName;
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("report");
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QDir dir(AppPaths::printsDir());
    QString path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(base, stamp));
    for (int n = 2; QFile::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2-%3.pdf").arg(base, stamp).arg(n));
    return path;
}

PrintResult print(const PageModel& m)
{
    const PrinterChoice choice = choosePrinter(g_printerName, systemPrinters());
    if (!choice.error.isEmpty()) {
        PrintResult r;
        r.error = choice.error;
        return r;
    }
    if (choice.toPdf)
        return writePdf(m, newPrintPdfPath(m.name));
    if (g_sink)
        return g_sink(m, choice.printer);
    const QPrinterInfo info = QPrinterInfo::printerInfo(choice.printer);
    if (info.isNull()) {
        PrintResult r;
        r.error = QStringLiteral("The printer \"%1\" is not installed.").arg(choice.printer);
        return r;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(m));
    printer.setDocName(m.title.isEmpty() ? m.name : m.title);
    printer.setPrintRange(QPrinter::AllPages);
    PrintResult r = paintAll(m, printer, printer.resolution(), info.printerName(), printer.resolution());
    r.printer = info.printerName();
    return r;
}

}  // namespace kesta::reportoutput
