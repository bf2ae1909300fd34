/*
 * Takes reports all the way to their output and reads the result back with outside tools: poppler
 * for text, fonts and page images, zbar for bar codes. The tests cover export to a named PDF,
 * printing without a printer, a path that cannot be written, and the preview window with its own
 * save. Tests that depend wholly on a tool skip when it is absent, while others leave out only the
 * text check. Page counts follow from the small list layout's band heights.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPrinterInfo>
#include <QToolButton>

#include "common/AppPaths.h"
#include "platform/report/ReportPreview.h"
#include "ReportTestSupport.h"

using namespace kesta;
using namespace kesta::reporttest;

namespace {

// Builds the culture report with sample rows and headings, or returns null when the layout cannot
// be opened, which the caller must check.
std::unique_ptr<Report> filledCultureReport()
{
    auto rpt = Report::open(QStringLiteral("RPTCU"));
    if (!rpt)
        return rpt;
    // Columns are bound by name without regard to case: the layout's text box asks for "n_v" and
    // gets N_V. Their order here is not the printed order, as the method is last here but prints
    // second.
    ReportRows rows({"S_CODE", "DESCRIPTION", "TEST_V", "N_V", "DMETHOD"});
    rows.addRow({1, "Organism isolated", "Escherichia coli", "", "Culture"});
    rows.addRow({2, "Colony count", "100000 CFU/ml", "below 10000 CFU/ml", "Plate count"});
    rows.addRow({3, "Nitrofurantoin", "Sensitive", "", "Disc diffusion"});
    rows.addRow({4, "", "", "", ""});
    rows.addRow({5, "", "......End of Report.......", "", ""});
    rpt->setDataSource(rows);
    rpt->setMargins(300, 150, 150, 300);
    auto head = rpt->sections(2);
    head.controls("LBLHD1").setCaption(QStringLiteral("RIVERSIDE PATHOLOGY LABORATORY"));
    // This heading is laid out hidden, so a caption alone would not print.
    head.controls("LBLHD1").setVisible(true);
    head.controls("lbln").setCaption(QStringLiteral("Mrs. Jane Sample"));
    head.controls("RPTAGE").setCaption(QStringLiteral("42 Y / F"));
    head.controls("lblref").setCaption(QStringLiteral("1234/567"));
    head.controls("lblsp").setCaption(QStringLiteral("Urine"));
    auto foot = rpt->sections(5);
    foot.controls("lblpn").setCaption(QStringLiteral("Dr. C. Pathologist"));
    foot.controls("lblpn").setVisible(true);
    return rpt;
}

bool popplerMissing() { return !haveTool("pdftotext") || !haveTool("pdftoppm") || !haveTool("pdffonts"); }

}  // namespace

TEST(ReportOutput, CultureReportPdfCarriesItsRowsInTheSubstitutedFonts)
{
    if (popplerMissing())
        GTEST_SKIP() << "poppler-utils are not installed";
    auto rpt = filledCultureReport();
    ASSERT_TRUE(rpt);
    const QString pdf = scratchPath(QStringLiteral("rptcu.pdf"));
    const PrintResult r = rpt->exportPdf(pdf);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.pages, 1);
    EXPECT_EQ(QFileInfo(r.pdfPath), QFileInfo(pdf));

    const QString text = pdfText(pdf);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Returns the first line holding the text, with each run of spaces reduced to one, so that
    // column gaps do not matter. With no match it returns an empty string, which fails the
    // comparison.
    auto lineWith = [&](const QString& s) {
        for (const QString& l : lines)
            if (l.contains(s))
                return l.simplified();
        return QString();
    };
    // Each row reads across its line in column order: description, method, result, range.
    EXPECT_EQ(lineWith("Organism isolated"), QStringLiteral("Organism isolated Culture Escherichia coli"));
    EXPECT_EQ(lineWith("Colony count"),
              QStringLiteral("Colony count Plate count 100000 CFU/ml below 10000 CFU/ml"));
    EXPECT_EQ(lineWith("Nitrofurantoin"), QStringLiteral("Nitrofurantoin Disc diffusion Sensitive"));
    EXPECT_EQ(lineWith("Test Description"), QStringLiteral("Test Description Method Results/ Unit Ref Range"));
    for (const char* s : {"RIVERSIDE PATHOLOGY LABORATORY", "Mrs. Jane Sample", "42 Y / F", "1234/567",
                          "......End of Report.......", "Dr. C. Pathologist", "Signature"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s;
    // Hidden as laid out: the title line and the registration label.
    EXPECT_FALSE(text.contains(QStringLiteral("LABORATORY INVESTIGATION REPORT")));
    EXPECT_FALSE(text.contains(QStringLiteral("Reg. No.")));
    // The rows come in order, under the headings.
    EXPECT_LT(text.indexOf("Test Description"), text.indexOf("Organism isolated"));
    EXPECT_LT(text.indexOf("Organism isolated"), text.indexOf("Colony count"));
    EXPECT_LT(text.indexOf("Nitrofurantoin"), text.indexOf("End of Report"));

    const QString fonts = run("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSerif-Bold"))) << fonts.toStdString();
    // The trailing space matters: pdffonts pads its name column, so this matches the regular face
    // and not "LiberationSerif-Bold".
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSerif "))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();

    // The page rasterises as an A4 page.
    const QString png = scratchPath(QStringLiteral("rptcu"));
    // With -singlefile, pdftoppm adds only ".png" to the given name and no page number, so the
    // image path is known beforehand.
    run("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf, png});
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // A4 is 210 x 297 mm, or 8.27 x 11.69 inches; at 50 dots per inch that is about 413 x 585
    // pixels. The tolerance allows for rounding.
    EXPECT_NEAR(page.width(), 413, 2);
    EXPECT_NEAR(page.height(), 585, 2);
}

TEST(ReportOutput, Code128PrintsAsASymbolAScannerReads)
{
    if (!haveTool("zbarimg") || !haveTool("pdftoppm"))
        GTEST_SKIP() << "zbar-tools or poppler-utils are not installed";
    // A label-sized page with the bar code in a box of the bill's size, text under it.
    const auto layout = reportlayouts::fromJson(QStringLiteral("CODE"), R"({
      "width": 4000, "margins": {"top": 200, "left": 200, "right": 200, "bottom": 200},
      "page": {"width": 4320, "height": 1440},
      "sections": [{}, {"height": 900, "controls": [
        {"name": "LBL_BARCODE", "kind": "barcode", "left": 0, "top": 0, "width": 3900,
         "height": 800, "align": "centre", "text": true, "font": {"family": "Arial", "size": 8}}]},
        {}, {}, {}]})");
    ASSERT_TRUE(layout);
    // The samples take different ways through the encoder: digits only, which go in pairs; mixed
    // text with a short number; and a run of eight digits between letters, where switching code
    // sets pays.
    for (const QString& code : {QStringLiteral("20261217123456"), QStringLiteral("UHID-42/Ab"),
                                QStringLiteral("ab12345678CD9")}) {
        SCOPED_TRACE(code.toStdString());
        Report rpt(*layout);
        ASSERT_TRUE(rpt.sections(2).controls("lbl_barcode").setCaption(code));
        const QString pdf = scratchPath(QStringLiteral("code.pdf"));
        ASSERT_TRUE(rpt.exportPdf(pdf).ok);
        const QString png = scratchPath(QStringLiteral("code"));
        // scratchPath removed only "code", without the extension. An image left from the previous
        // round would otherwise satisfy the exists check even if pdftoppm wrote nothing.
        QFile::remove(png + QStringLiteral(".png"));
        run("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, png});
        ASSERT_TRUE(QFile::exists(png + QStringLiteral(".png")));
        // All symbologies are turned off and Code 128 alone is turned on again, so a reading as
        // another kind of code cannot pass. --raw leaves out the type prefix, so the output is
        // just the text and a line end.
        const QString read = run("zbarimg", {"--raw", "-q", "-Sdisable", "-Scode128.enable",
                                             png + QStringLiteral(".png")});
        EXPECT_EQ(read.trimmed(), code);
        EXPECT_TRUE(pdfText(pdf).contains(code));  // the human-readable line
    }
}

TEST(ReportOutput, PrintWithNoPrinterInstalledBecomesAPdfInPrints)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here; this test must not print on it";
    auto rpt = listReport();
    rpt->setDataSource(numberedRows(20));
    // Names a printer that cannot exist here, since the test has skipped unless the list of
    // printers is empty.
    reportoutput::setPrinterName(QStringLiteral("Front desk laser"));
    // Prints twice in quick succession to show that the second PDF gets a name of its own and does
    // not replace the first.
    const PrintResult a = rpt->printReport();
    const PrintResult b = rpt->printReport();
    // The printer name is set for the program, not for this report, so it is cleared before any
    // assertion can leave the test early.
    reportoutput::setPrinterName(QString());
    for (const PrintResult& r : {a, b}) {
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // The first page holds (5400 - 1200) / 250 = 16 whole rows; the other 4 and the 600 high
        // report footer fit on the second.
        EXPECT_EQ(r.pages, 2);
        EXPECT_EQ(QFileInfo(r.pdfPath).absolutePath(), QFileInfo(AppPaths::printsDir()).absoluteFilePath());
        EXPECT_TRUE(QFile::exists(r.pdfPath));
        EXPECT_TRUE(QFileInfo(r.pdfPath).fileName().startsWith(QStringLiteral("LIST-")));
    }
    EXPECT_NE(a.pdfPath, b.pdfPath);
    if (haveTool("pdftotext"))
        EXPECT_TRUE(pdfText(a.pdfPath).contains(QStringLiteral("row 20")));
    QFile::remove(a.pdfPath);
    QFile::remove(b.pdfPath);
}

TEST(ReportOutput, PdfThatCannotBeWrittenIsAnError)
{
    auto rpt = listReport();
    // A plain file stands where the path needs a folder, so creating out.pdf fails whatever rights
    // the user has.
    QFile blocker(scratchPath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const PrintResult r = rpt->exportPdf(blocker.fileName() + QStringLiteral("/out.pdf"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.pdfPath.isEmpty());
}

TEST(ReportPreview, OpensModelessWithItsOwnPagesAndSavesAsPdf)
{
    // QPointer turns null when the window is destroyed, which the last check relies on.
    QPointer<ReportPreview> preview;
    {
        auto rpt = listReport();
        rpt->setDataSource(numberedRows(40));
        preview = rpt->show();
        ASSERT_TRUE(preview);
        // Later changes to the report (or its end) do not reach the open window.
        rpt->setDataSource(numberedRows(1));
    }
    QApplication::processEvents();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->isWindow());
    EXPECT_EQ(preview->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("LIST"));
    // 40 rows take 16 on the first page, (5400 - 800) / 250 = 18 on the second and 6 on the third,
    // where the report footer still fits.
    ASSERT_EQ(preview->pageCount(), 3);

    QLabel* pageLabel = nullptr;
    for (QLabel* l : preview->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Page ")))
            pageLabel = l;
    ASSERT_TRUE(pageLabel);
    EXPECT_EQ(pageLabel->text(), QStringLiteral("Page 1 of 3"));
    QToolButton* next = nullptr;
    for (QToolButton* b : preview->findChildren<QToolButton*>())
        if (b->text() == QStringLiteral("Next"))
            next = b;
    ASSERT_TRUE(next);
    next->click();
    next->click();
    // currentPage counts from 0 while the label counts from 1, so index 2 shows as page 3.
    EXPECT_EQ(preview->currentPage(), 2);
    EXPECT_EQ(pageLabel->text(), QStringLiteral("Page 3 of 3"));
    EXPECT_FALSE(next->isEnabled());
    preview->setZoom(2.0);
    EXPECT_DOUBLE_EQ(preview->zoom(), 2.0);
    preview->grab();  // paints the page at that zoom without complaint

    const QString pdf = scratchPath(QStringLiteral("preview.pdf"));
    const PrintResult r = preview->saveAsPdf(pdf);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.pages, 3);
    EXPECT_TRUE(preview->statusText().contains(QFileInfo(pdf).fileName()));
    if (haveTool("pdftotext")) {
        const QString text = pdfText(pdf);
        // Row 40 was replaced in the report by a single row before saving, so finding it shows
        // that the window saves the pages it was opened with.
        EXPECT_TRUE(text.contains(QStringLiteral("row 40")));
        EXPECT_TRUE(text.contains(QStringLiteral("Page 3 of 3")));
    }

    preview->close();
    // The window deletes itself on closing through a deferred delete. No event loop runs in the
    // test to carry that out, so it is delivered here by hand; without this the pointer would not
    // yet be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
}
