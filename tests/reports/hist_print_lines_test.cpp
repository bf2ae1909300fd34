// The histopathology report prints one line per saved line, through the one text box of its
// detail, in the saved order: a heading is a line like the others, with no blank line before
// it and no print of its own.
#include <gtest/gtest.h>

#include "reports/hist/HistoReport.h"

using namespace kesta;
using namespace kesta::reports::hist;

// Fills the histopathology report from seven saved lines held in memory, without a database, and
// lays it out into pages. The walk then gathers the text of the detail section, page by page, and
// counts the detail bands. Texts and bands are both compared with the saved lines, so a line lost,
// doubled, moved or printed by a second control would show.
TEST(HistoPrintLines, EverySavedLineIsOnePrintedLineThroughText2)
{
    HistoPrint p;
    p.header.ref = QStringLiteral("17");
    p.header.name = QStringLiteral("Mrs. SITA");
    p.header.specimen = QStringLiteral("BREAST LUMP");
    p.header.testName = kHistoTest;
    p.title = QStringLiteral("HISTOPATHOLOGY REPORT");
    // The row numbers leave gaps, from 2 to 4 and from 5 to 7, and the flags mix H, B, Y, y, N and
    // none. Seven lines must still give seven bands: neither a gap nor a flag adds a line.
    p.lines = {{QStringLiteral("CLINICAL HISTORY"), -1, QStringLiteral("H")},
               {QStringLiteral("Lump in the left breast for two months."), -1, QStringLiteral("B")},
               {QStringLiteral("GROSS"), 1, QStringLiteral("Y")},
               {QStringLiteral("Received a grey white soft tissue bit."), 2, QStringLiteral("N")},
               {QStringLiteral("MICROSCOPY"), 4, QStringLiteral("y")},
               {QStringLiteral("Fibroadenoma."), 5, QStringLiteral("N")},
               {QStringLiteral("Free line"), 7, QString()}};
    QString why;
    const auto rpt = fillReport(p, reports::ReportPrintSettings{}, QDate(2024, 3, 9), &why);
    ASSERT_NE(rpt, nullptr) << why.toStdString();
    const PageModel m = rpt->pages();
    ASSERT_FALSE(m.pages.isEmpty());

    QStringList printed;
    int bands = 0;
    for (const Page& page : m.pages) {
        for (const PlacedBand& b : page.bands)
            bands += b.section == ReportLayout::Detail;
        for (const PageItem& it : page.items) {
            if (it.section != ReportLayout::Detail || it.kind != PageItem::Kind::Text)
                continue;
            EXPECT_EQ(it.control, QStringLiteral("Text2")) << it.text.toStdString();
            EXPECT_EQ(it.font.family, QStringLiteral("Courier New"));
            EXPECT_EQ(it.font.weight, 400) << it.text.toStdString() << " prints bold";
            EXPECT_FALSE(it.font.underline) << it.text.toStdString();
            printed << it.text;
        }
    }
    QStringList saved;
    for (const SavedLine& l : p.lines)
        saved << l.text;
    // Comparing whole lists checks order and number as well as wording.
    EXPECT_EQ(printed, saved);
    EXPECT_EQ(bands, p.lines.size()) << "one detail band per line, none blank";
}
