/*
 * Lays out small reports and checks where bands and items land on the pages, with positions in
 * twips. A test gives the report its rows, changes controls or sections where it needs to, then
 * calls pages() and reads the returned model; after a change it calls pages() again. Sections go
 * by number: 1 report header, 2 page header, 3 detail, 4 page footer, 5 report footer. The last
 * test also paints a page and compares pixels.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "common/Log.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPages.h"
#include "ReportTestSupport.h"

using namespace kesta;
using namespace kesta::reporttest;

namespace {

// Keeps the order the bands have on the page. A section that did not print gives an empty list, on
// which first() must not be called.
QList<PlacedBand> bandsOf(const Page& p, int section)
{
    QList<PlacedBand> out;
    for (const PlacedBand& b : p.bands)
        if (b.section == section)
            out << b;
    return out;
}

// Rounded up because item rectangles hold whole numbers. Measuring the font keeps the expected
// heights right on machines whose fonts differ.
int lineSpacing(const FontSpec& f)
{
    return int(std::ceil(QFontMetricsF(reportfonts::twipsFont(f)).lineSpacing()));
}

}  // namespace

// The first body starts at 1200, the footer at 5400, and a detail band is 250 high: 16 rows end at
// 5200, a 17th would reach 5450. Later pages have no report header and start at 800, so 18 rows
// end at 5300. The last 6 rows end at 2300.
TEST(ReportPages, LongListRunsOverThreePagesWithHeadersAndFootersInPlace)
{
    auto rpt = listReport();
    ASSERT_TRUE(rpt);
    // 16 rows fit on the first page, 18 on the second: 40 rows end on the third.
    rpt->setDataSource(numberedRows(40));
    const PageModel m = rpt->pages();
    EXPECT_EQ(m.title, QStringLiteral("LIST"));
    EXPECT_EQ(m.pageSize, QSize(8000, 6000));
    ASSERT_EQ(m.pageCount(), 3);

    // Runs on across the pages, so a row skipped or printed twice at a page break fails the check
    // of b.row.
    int nextRow = 0;
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const Page& page = m.pages[p];
        // Report header on the first page only, above the page header.
        EXPECT_EQ(bandsOf(page, 1).size(), p == 0 ? 1 : 0);
        ASSERT_EQ(bandsOf(page, 2).size(), 1);
        EXPECT_EQ(bandsOf(page, 2).first().top, p == 0 ? 700 : 300);
        ASSERT_TRUE(page.item("PH"));
        EXPECT_EQ(page.item("PH")->rect.topLeft(), QPoint(300, p == 0 ? 700 : 300));
        // Page footer at the bottom of every page, numbered.
        ASSERT_EQ(bandsOf(page, 4).size(), 1);
        EXPECT_EQ(bandsOf(page, 4).first().top, kFooterTop);
        // The first page already carries the total, which is known only once the whole report is
        // laid out.
        EXPECT_EQ(page.item("PF")->text, QStringLiteral("Page %1 of 3").arg(p + 1));

        const auto details = bandsOf(page, 3);
        ASSERT_FALSE(details.isEmpty());
        // The expected top of the next band; after the loop it is the end of the last band on the
        // page.
        int y = p == 0 ? kFirstBodyTop : kLaterBodyTop;
        for (const PlacedBand& b : details) {
            EXPECT_EQ(b.row, nextRow++);
            EXPECT_EQ(b.top, y);  // bands follow each other without gaps
            EXPECT_LE(b.top + b.height, kFooterTop);
            y += b.height;
        }
        // A page ends only when the next band would not fit.
        if (p < 2)
            EXPECT_GT(y + kDetail, kFooterTop);
        EXPECT_EQ(page.itemsOf("RF").size(), p == 2 ? 1 : 0);
    }
    EXPECT_EQ(nextRow, 40);
    const Page& last = m.pages[2];
    // The report footer follows the last row directly and does not sink to the page bottom: 2050 +
    // 250 = 2300.
    EXPECT_EQ(bandsOf(last, 5).first().top, bandsOf(last, 3).last().top + kDetail);
    EXPECT_EQ(m.pages[0].itemsOf("RH").size(), 1);

    // The detail texts are the rows' values in order; the number pattern formats VALUE.
    EXPECT_EQ(m.pages[0].item("D1")->text, QStringLiteral("row 1"));
    EXPECT_EQ(m.pages[0].item("D2")->text, QStringLiteral("1.00"));
    EXPECT_EQ(last.itemsOf("D1").last()->text, QStringLiteral("row 40"));
}

TEST(ReportPages, ReportFooterThatDoesNotFitGoesToANewPage)
{
    auto rpt = listReport();
    // 16 rows fill the first page to 5200: the 600 of the report footer would pass 5400.
    rpt->setDataSource(numberedRows(16));
    PageModel m = rpt->pages();
    ASSERT_EQ(m.pageCount(), 2);
    EXPECT_TRUE(bandsOf(m.pages[0], 5).isEmpty());
    EXPECT_TRUE(bandsOf(m.pages[1], 3).isEmpty());
    // The page opened for the report footer alone still gets its page header, so the footer starts
    // at 800 and not at the margin.
    ASSERT_EQ(bandsOf(m.pages[1], 2).size(), 1);
    ASSERT_EQ(bandsOf(m.pages[1], 5).size(), 1);
    EXPECT_EQ(bandsOf(m.pages[1], 5).first().top, kLaterBodyTop);

    // 14 rows end at 4700 and leave room for it; 15 would not (4950 + 600 > 5400).
    rpt->setDataSource(numberedRows(15));
    EXPECT_EQ(rpt->pages().pageCount(), 2);
    rpt->setDataSource(numberedRows(14));
    m = rpt->pages();
    ASSERT_EQ(m.pageCount(), 1);
    EXPECT_EQ(bandsOf(m.pages[0], 5).first().top, kFirstBodyTop + 14 * kDetail);

    // No rows at all: headers and footers still print, once.
    rpt->setDataSource(numberedRows(0));
    m = rpt->pages();
    ASSERT_EQ(m.pageCount(), 1);
    EXPECT_EQ(bandsOf(m.pages[0], 5).first().top, kFirstBodyTop);
}

TEST(ReportPages, GrowingTextMakesItsBandTallerAndPushesWhatIsBelow)
{
    auto rpt = listReport();
    ReportRows rows({"NAME", "VALUE", "NOTE"});
    const QString longName = QStringLiteral("Amoxicillin with clavulanic acid by disc diffusion, "
                                            "extended panel for urinary isolates");
    const QString longNote = QStringLiteral("a note far too long for its box of two thousand twips");
    rows.addRow({"short", 1, ""});
    rows.addRow({longName, 2, longNote});
    rows.addRow({"after", 3, ""});
    rpt->setDataSource(rows);
    rpt->sections(2).controls("phgrow").setCaption(QStringLiteral("a heading that needs three lines or more"));
    const PageModel m = rpt->pages();
    ASSERT_EQ(m.pageCount(), 1);
    const Page& page = m.pages[0];
    const FontSpec font = rpt->layout().font;
    const int line = lineSpacing(font);

    // Page header: the growing label pushes the label and the rule below it down.
    const PageItem* grow = page.item("PHGROW");
    ASSERT_TRUE(grow);
    // 250 is the label's height in the layout. The growth is measured because it depends on the
    // font; what lies below the label, and the band's height, must change by the same amount.
    const int growth = grow->rect.height() - 250;
    EXPECT_GT(grow->rect.height(), 2 * line);  // three lines at least
    EXPECT_EQ(page.item("PHBELOW")->rect.top(), 700 + 260 + growth);
    EXPECT_EQ(page.item("PHLINE")->rect.top(), 700 + 495 + growth);
    EXPECT_EQ(page.item("PH")->rect.top(), 700);
    EXPECT_EQ(bandsOf(page, 2).first().height, 500 + growth);

    // Detail: the long name wraps onto several lines and its band grows with it; the
    // note, whose box does not grow, keeps its one line; the next row follows the band.
    const auto details = bandsOf(page, 3);
    ASSERT_EQ(details.size(), 3);
    EXPECT_EQ(details[0].height, kDetail);
    EXPECT_GT(details[1].height, line);
    EXPECT_EQ(details[2].top, details[1].top + details[1].height);
    const auto names = page.itemsOf("D1");
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[1]->rect.height(), details[1].height);
    // Only the second row has a NOTE and empty text makes no item, so the first D3 found is the
    // long one.
    const PageItem* note = page.item("D3");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, longNote);
    // The text is kept whole while the box stays at 250, or at one line where the font's line is
    // taller.
    EXPECT_EQ(note->rect.height(), std::max(kDetail, line));
    EXPECT_EQ(names[2]->rect.top(), details[2].top);
}

TEST(ReportPages, RowWithNothingInItPrintsABlankBand)
{
    auto rpt = listReport();
    ReportRows rows({"NAME", "VALUE", "NOTE"});
    rows.addRow({"first", 1, "x"});
    // The two blank rows swap null and empty text between the columns, so both kinds are tried in
    // each.
    rows.addRow({QVariant(), QString(), QString()});
    rows.addRow({QString(), QVariant(), QVariant()});
    rows.addRow({"last", 4, ""});
    rpt->setDataSource(rows);
    const Page page = rpt->pages().pages.first();
    const auto details = bandsOf(page, 3);
    ASSERT_EQ(details.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(details[i].height, kDetail);
        EXPECT_EQ(details[i].top, kFirstBodyTop + i * kDetail);
    }
    // Rows count from 0, so 1 and 2 are the blank ones: they take up height but leave no item.
    for (const PageItem& it : page.items)
        EXPECT_TRUE(it.row != 1 && it.row != 2) << it.control.toStdString();
    EXPECT_EQ(page.itemsOf("D1").last()->rect.top(), kFirstBodyTop + 3 * kDetail);
}

TEST(ReportPages, HiddenControlsAndSectionsDoNotPrint)
{
    auto rpt = listReport();
    rpt->setDataSource(numberedRows(3));
    ASSERT_TRUE(rpt->sections(3).controls("d2").setVisible(false));
    // Hiding a control leaves its band in place, but hiding a section takes its height away, here
    // the 400 between 300 and 700.
    ASSERT_TRUE(rpt->sections(1).setVisible(false));
    const Page page = rpt->pages().pages.first();
    EXPECT_TRUE(page.itemsOf("D2").isEmpty());
    EXPECT_EQ(page.itemsOf("D1").size(), 3);
    EXPECT_TRUE(page.itemsOf("RH").isEmpty());
    // Without the report header the page header moves up to the top margin.
    EXPECT_EQ(bandsOf(page, 2).first().top, 300);
}

TEST(ReportPages, TextBoxesFindTheirColumnsIgnoringCaseAndFormatNumbers)
{
    auto rpt = listReport();
    ReportRows rows({"nAmE", "value", "Note"});
    rows.addRow({"a", 12.5, "n"});
    rows.addRow({"b", QStringLiteral("7"), "n"});
    rows.addRow({"c", QStringLiteral("n/a"), "n"});
    rows.addRow({"d", 1234567.891, "n"});
    rpt->setDataSource(rows);
    const Page page = rpt->pages().pages.first();
    QStringList values;
    for (const PageItem* it : page.itemsOf("D2"))
        values << it->text;
    // Text that reads as a number is formatted like one, other text passes unchanged, and
    // thousands are not grouped.
    EXPECT_EQ(values, (QStringList{"12.50", "7.00", "n/a", "1234567.89"}));
    EXPECT_EQ(page.itemsOf("D1").size(), 4);
    EXPECT_EQ(page.item("D2")->alignment, 1);

    // A column the rows lack prints nothing and is logged.
    ReportRows other({"NAME"});
    other.addRow({"only"});
    rpt->setDataSource(other);
    // Cleared first, so that the match on VALUE can only come from the layout run that follows.
    clearRecentLog();
    EXPECT_TRUE(rpt->pages().pages.first().itemsOf("D2").isEmpty());
    EXPECT_TRUE(recentLog().join('\n').contains(QStringLiteral("VALUE")));
}

TEST(ReportPages, OverlappingControlsAreDrawnInLayoutOrder)
{
    auto layout = reportlayouts::fromJson(QStringLiteral("OVER"), R"({
      "width": 2000, "margins": {"top": 0, "left": 0, "right": 0, "bottom": 0},
      "page": {"width": 2880, "height": 1440},
      "sections": [{}, {}, {"height": 1000, "controls": [
        {"name": "Under", "kind": "image", "left": 0, "top": 0, "width": 1440, "height": 720},
        {"name": "Over", "kind": "image", "left": 720, "top": 0, "width": 1440, "height": 720},
        {"name": "Hidden", "kind": "image", "left": 0, "top": 0, "width": 2880, "height": 1440, "visible": false}]},
      {}, {}]})");
    ASSERT_TRUE(layout);
    Report rpt(*layout);
    ReportRows rows({"X"});
    rows.addRow({1});
    rpt.setDataSource(rows);
    // Tiny pictures are enough: they are stretched to the box, so one sampled pixel tells which
    // control was drawn there.
    QImage red(4, 4, QImage::Format_RGB32), blue(4, 4, QImage::Format_RGB32), green(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    green.fill(Qt::green);
    ASSERT_TRUE(rpt.sections(3).controls("under").setPicture(red));
    ASSERT_TRUE(rpt.sections(3).controls("over").setPicture(blue));
    ASSERT_TRUE(rpt.sections(3).controls("hidden").setPicture(green));
    const PageModel m = rpt.pages();
    // Hidden has a picture too, so only its visible flag keeps it out.
    ASSERT_EQ(m.pages.first().items.size(), 2);
    EXPECT_EQ(m.pages.first().items[0].control, QStringLiteral("Under"));

    // Drawn at 96 dpi: 15 twips a pixel, so the overlap is x 48..96.
    QImage canvas(192, 96, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.scale(1 / 15.0, 1 / 15.0);
    reportoutput::paintPage(p, m.pages.first());
    p.end();
    // Under covers x 0..96 and Over x 48..144, both y 0..48. So x 20 is Under alone, 70 the
    // overlap with the later control on top, and 120 Over alone. Y 70 lies below both and would be
    // green if Hidden were drawn.
    EXPECT_EQ(QColor(canvas.pixel(20, 20)), QColor(Qt::red));
    EXPECT_EQ(QColor(canvas.pixel(70, 20)), QColor(Qt::blue));
    EXPECT_EQ(QColor(canvas.pixel(120, 20)), QColor(Qt::blue));
    EXPECT_EQ(QColor(canvas.pixel(20, 70)), QColor(Qt::white));
}
