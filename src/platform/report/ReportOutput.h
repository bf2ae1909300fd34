#pragma once
// Output of a page model: one QPainter backend for the preview window, the printer and
// PDF files. Nothing here shows a message box; callers get a result to tell the user.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/report/PageModel.h"

class QPainter;

namespace kesta {

struct PrintResult {
    bool ok = false;
    QString error;    // why it failed, in words for the user
    QString pdfPath;  // set when the output went to a PDF file
    QString printer;  // the printer that got the pages
    int pages = 0;
    // What the desk is told when no printer was found and the pages went to a PDF file.
    QString savedAsPdfText() const { return QStringLiteral("NO PRINTER FOUND: THE PRINT IS SAVED AS ") + pdfPath; }
};

namespace reportoutput {

// The printer prints go to: a name chosen by the printer setup, or empty for the
// system's default printer.
void setPrinterName(const QString& name);
QString printerName();

// The printer the prints of one scope go to (the bill printer for a bill); the previous
// choice comes back when the scope ends. A blank name means the system's default printer.
class ScopedPrinter {
public:
    explicit ScopedPrinter(const QString& name) : previous_(printerName()) { setPrinterName(name); }
    ~ScopedPrinter() { setPrinterName(previous_); }
    ScopedPrinter(const ScopedPrinter&) = delete;
    ScopedPrinter& operator=(const ScopedPrinter&) = delete;

private:
    QString previous_;
};

// The printers of the system, by name, and the one the system takes by default (empty when
// none is set).
struct SystemPrinters {
    QStringList names;
    QString defaultName;
};
SystemPrinters systemPrinters();

// Which printer a print asked for `requested` goes to, among these printers: a blank name is
// the system's default printer (the first one when no default is set); a name is that
// printer, case counting, and one that is not among them is an error. With no printers at
// all the pages go to a PDF file instead. Every print, of whatever path, chooses here.
struct PrinterChoice {
    QString printer;     // the printer that gets the pages
    bool toPdf = false;  // no printer at all: the pages go to a PDF file in prints/
    QString error;       // set: nothing is printed
};
PrinterChoice choosePrinter(const QString& requested, const SystemPrinters& printers);

// Where print() sends its pages instead of a printer, given the printer it chose (tests see
// which printer a print path chose); an empty function restores the printers.
using PrintSink = std::function<PrintResult(const PageModel& model, const QString& printer)>;
void setPrintSink(PrintSink sink);
// The printers print() chooses among instead of the system's (tests stand in for a desk with
// printers); nothing restores the system's.
void setSystemPrinters(std::optional<SystemPrinters> printers);

// The dots per inch a PDF's bar codes are drawn for.
inline constexpr double kPdfBarcodeDpi = 203;

// Draws one page. The painter's coordinates must be twips from the paper's top left
// corner (scale a device painter by its resolution / 1440). Bar codes are drawn with
// modules of whole dots of barDpi, or of the painter's device when it is 0.
void paintPage(QPainter& painter, const Page& page, double barDpi = 0);

// Writes every page into a PDF file.
PrintResult writePdf(const PageModel& model, const QString& path);

// Prints every page on the current printer (see choosePrinter) without a dialog. With no
// printer installed the pages go to a new PDF file in the program folder's prints/ folder
// instead, and the result names it. A chosen printer that is not installed is an error.
PrintResult print(const PageModel& model);

// A fresh file name in prints/ for a report of this name.
QString newPrintPdfPath(const QString& reportName);

}  // namespace reportoutput

}  // namespace kesta
