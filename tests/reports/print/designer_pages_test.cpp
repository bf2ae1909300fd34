// The printed result reports as pages: on the paper within its margins, every text whole,
// no two texts of one band over each other, whatever the designer, size, method column,
// margins and lengths of names and results.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTime>

#include "data/Settings.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPages.h"
#include "reports/print/PrintTestSupport.h"
#include "support/DeskTest.h"

using namespace kesta;
using namespace kesta::reports;
using namespace kesta::printtest;

namespace {

// A fixed clock time, so that the printed reporting time can be compared as text.
const QTime kPrintedAt(9, 42, 17);

// The report is taken by value because its test name is replaced by the one that belongs to the
// kind; whatever name the caller set is lost.
PageModel pagesOf(ReportKind kind, const ReportPrintSettings& s, ResultReport r, DesignerSet set)
{
    r.testName = testNameOf(kind);
    QString why;
    auto rpt = fillResultReport(r, set, s, kPrintedAt, &why);
    // A fatal assertion cannot be used in a function that returns a value, so a failed fill is
    // reported here with its reason and the caller gets a model without pages.
    EXPECT_TRUE(rpt) << why.toStdString();
    return rpt ? rpt->pages() : PageModel{};
}

ReportPrintSettings withMargins(int top, int left, int right, int bottom)
{
    // Starts from everything switched on, so each margin set is tried against a full page. The
    // times are switched on as well, which makes the date texts longer.
    ReportPrintSettings s = allOn();
    s.topMargin = qint16(top);
    s.leftMargin = qint16(left);
    s.rightMargin = qint16(right);
    s.bottomMargin = qint16(bottom);
    s.showTimes = 1;
    return s;
}

// The margins a new installation prints with.
ReportPrintSettings firstStartMargins()
{
    // Reads the loaded settings, so it may be called only after the fixture's SetUp has filled
    // them. Just the four margins are taken over; the rest comes from withMargins.
    const ReportPrintSettings fresh = ReportPrintSettings::fromSettings(S());
    return withMargins(fresh.topMargin, fresh.leftMargin, fresh.rightMargin, fresh.bottomMargin);
}

// Everything as long as a desk can make it.
ResultReport longReport()
{
    ResultReport r = sampleReport();
    // Each row strains something different: a heading with blank cells, a long description beside
    // a long range, a long result, a comment with no other cell, and a number of 26 digits that
    // has no blank to wrap at.
    r.rows = chosenRows({
        {1, QStringLiteral("LIPID PROFILE"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")},
        {2, QStringLiteral("Serum Total Cholesterol (fasting, after 12 hours)"), QStringLiteral("262.5 mg/dL"),
         QStringLiteral("Desirable < 200, borderline 200 - 239, high >= 240"), QStringLiteral("CHOD-PAP")},
        {3, QStringLiteral("LDL Cholesterol"), QStringLiteral("171.3 mg/dL"), QStringLiteral("< 130"),
         QStringLiteral("CALCULATED")},
        {4, QStringLiteral("Widal"), QStringLiteral("Reactive at 1:320 dilution with S. typhi O and H antigens"),
         QStringLiteral("Non reactive"), QStringLiteral("Slide agglutination")},
        {5, QStringLiteral("Interpretation: values above the range were confirmed by repeating the test on a "
                           "fresh sample the same day; please correlate clinically."),
         QString(), QString(), QString()},
        {6, QStringLiteral("Sample number"), QStringLiteral("20260314001202603140012026"), QString(),
         QStringLiteral("CALCULATED")},
    });
    r.noteLines = noteLines({"Fasting sample received at 07:10.", "Reported after repeat analysis."});
    r.header.refNo = QStringLiteral("20260314001");
    r.header.billNo = QStringLiteral("123456");
    r.header.doctor = QStringLiteral("Dr. Venkatanarasimha Raghavendra Subramaniam, MD (General Medicine), DM");
    r.header.title = QStringLiteral("Baby ");
    r.header.name = QStringLiteral("Venkatanarasimha Raghavendra Subramaniam Iyengar");
    r.header.ageUnitSex = QStringLiteral("Months/F");
    r.header.specimen = QStringLiteral("Early morning mid-stream urine, second void");
    r.header.card = QStringLiteral("71403202612103512");
    r.header.investigations = QStringLiteral("LIPID PROFILE, WIDAL, COMPLETE BLOOD COUNT, LIVER FUNCTION TEST,");
    r.pathologists.designation = QStringLiteral("MBBS, MD (Pathology), DNB, Consultant Pathologist");
    r.pathologists.second = QStringLiteral("Dr. M. Joshi, MBBS, DCP, Consultant Microbiologist");
    return r;
}

ReportPrintSettings longLabName(ReportPrintSettings s)
{
    // Only the first two heading lines grow; the other three keep their short texts. The settings
    // are a copy, so the caller's margin set can be used again for the short names.
    s.heading[0] = QStringLiteral("SRI VENKATESHWARA ADVANCED DIAGNOSTIC AND RESEARCH LABORATORY");
    s.heading[1] = QStringLiteral("Plot 12, Station Road, Opposite the Municipal Market, Shivajinagar, Pune 411005");
    return s;
}

// How far down the text of an item reaches, as the page draws it into its box.
QRect inkOf(const PageItem& it)
{
    // A box is often taller than its text, and its empty foot may lie over a neighbour without
    // harm. A box 600 high whose text needs 240 therefore counts as 240. A text that needs more
    // than its box is held to the box here, and whole() reports it instead.
    const int need = inkHeight(it.font, wrappedTextHeight(it.font, it.rect.width(), it.text));
    return QRect(it.rect.left(), it.rect.top(), it.rect.width(), std::min(it.rect.height(), need));
}

// Whether the text shows whole in its box: no word cut at the side, no line at the foot.
bool whole(const PageItem& it)
{
    const QFontMetricsF fm(reportfonts::twipsFont(it.font));
    // The measuring box has the item's width but practically no limit in height, so the result is
    // the full height the text needs at that width. A word wider than the box makes the result
    // wider than the box. Both comparisons allow one unit for rounding.
    const QRectF need = fm.boundingRect(QRectF(0, 0, it.rect.width(), 1e7), textFlags(it.alignment), it.text);
    return need.width() <= it.rect.width() + 1 && need.height() <= it.rect.height() + 1;
}

// Every fault of the pages, one line each.
QStringList faultsOf(const PageModel& m, const ReportPrintSettings& s)
{
    QStringList faults;
    // The page less its four margins. On a page 12000 wide with 360 on either side, this area
    // starts at 360 and is 11280 wide.
    const QRect paper(s.leftMargin, s.topMargin, m.pageSize.width() - s.leftMargin - s.rightMargin,
                      m.pageSize.height() - s.topMargin - s.bottomMargin);
    for (int p = 0; p < m.pages.size(); ++p) {
        const Page& page = m.pages[p];
        for (const PageItem& it : page.items) {
            const QRect r = it.rect;
            // The far edges are worked out as left plus width and top plus height, because QRect's
            // right() and bottom() lie one unit short of them. An item that ends exactly on the
            // margin is inside.
            const bool inside = r.left() >= paper.left() && r.left() + r.width() <= paper.left() + paper.width()
                                && r.top() >= paper.top() && r.top() + r.height() <= paper.top() + paper.height();
            if (!inside)
                faults << QStringLiteral("page %1: %2 \"%3\" at %4,%5 %6x%7 is off the paper less its margins")
                              .arg(p + 1).arg(it.control, it.text).arg(r.left()).arg(r.top()).arg(r.width())
                              .arg(r.height());
            if (it.kind == PageItem::Kind::Text && !whole(it))
                faults << QStringLiteral("page %1: %2 \"%3\" is cut").arg(p + 1).arg(it.control, it.text);
        }
        // Starting the inner loop after i compares each pair once and never an item with itself.
        for (int i = 0; i < page.items.size(); ++i)
            for (int j = i + 1; j < page.items.size(); ++j) {
                const PageItem& a = page.items[i];
                const PageItem& b = page.items[j];
                // Only texts of the same section and the same row are compared. Rules and pictures
                // are left out, since a text may stand on them.
                if (a.kind != PageItem::Kind::Text || b.kind != PageItem::Kind::Text || a.section != b.section
                    || a.row != b.row)
                    continue;
                // Boxes that merely touch do not intersect: one from 0 with width 100 and the next
                // from 100 are no fault.
                if (inkOf(a).intersects(inkOf(b)))
                    faults << QStringLiteral("page %1: %2 \"%3\" prints over %4 \"%5\"")
                                  .arg(p + 1).arg(a.control, a.text, b.control, b.text);
            }
    }
    return faults;
}

// A new installation: its settings row as the first start writes it.
class DesignerPages : public kesta::test::DeskTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the program database is read in the next step. If the
        // settings cannot be loaded, the fatal assertion keeps the test body from running.
        DeskTest::SetUp();
        ASSERT_TRUE(loadSettings(programDb(), S()));
    }
};

}  // namespace

TEST_F(DesignerPages, EveryDesignerStaysOnThePaperWithEveryTextWholeAndAlone)
{
    // Three margin sets, short and long names, four kinds and six designer sets make 144 reports.
    // Margins are in twips, 1440 to the inch.
    const struct {
        const char* what;
        ReportPrintSettings settings;
    } margins[] = {
        {"first start's margins", firstStartMargins()},
        {"an inch all round", withMargins(1440, 1440, 1440, 1440)},
        {"a wide left margin for binding", withMargins(720, 2200, 200, 720)},
    };
    for (const auto& m : margins)
        for (bool longNames : {false, true})
            for (ReportKind kind : kKinds)
                for (const DesignerSet& set : allSets()) {
                    const ReportPrintSettings s = longNames ? longLabName(m.settings) : m.settings;
                    SCOPED_TRACE(designerName(kind, set).toStdString() + ", " + m.what
                                 + (longNames ? ", long names" : ", short names"));
                    const PageModel pages = pagesOf(kind, s, longNames ? longReport() : sampleReport(), set);
                    // Without this check a model with no pages would pass, because faultsOf finds
                    // nothing wrong in it.
                    ASSERT_FALSE(pages.pages.isEmpty());
                    // Comparing the joined list with an empty text makes a failure print every
                    // fault of the report at once.
                    EXPECT_EQ(faultsOf(pages, s).join(QLatin1Char('\n')).toStdString(), "");
                }
}

TEST_F(DesignerPages, AtTheFirstStartsMarginsReportsPrintAsDesignedAndCentred)
{
    for (ReportKind kind : kKinds)
        for (const DesignerSet& set : allSets()) {
            SCOPED_TRACE(designerName(kind, set).toStdString());
            const ReportPrintSettings s = firstStartMargins();
            const PageModel m = pagesOf(kind, s, sampleReport(), set);
            const Page& first = m.pages.first();
            // Nothing made smaller to fit: the column headings keep their 12 points.
            ASSERT_TRUE(first.item("Label2"));
            // This holds for all six sets, so the size set does not change the column headings.
            EXPECT_EQ(first.item("Label2")->font.size, 12);
            // The heading's centre is the paper's.
            const PageItem* name = first.item("lblhd1");
            // Looking up an item can give null, so this must stop the test before the pointer is
            // used.
            ASSERT_TRUE(name);
            // The centre is that of the whole sheet, not of the area between the margins. The
            // tolerance of 60 twips is a twenty-fourth of an inch.
            EXPECT_NEAR(name->rect.center().x(), m.pageSize.width() / 2, 60);
            // The reporting time prints whole.
            EXPECT_TRUE(first.item("lbldt")->text.endsWith(QStringLiteral("09:42:17")));
            EXPECT_TRUE(whole(*first.item("lbldt")));
        }
}

TEST_F(DesignerPages, ADescriptionSpansTheRowOnlyWhereNothingElseIsOnIt)
{
    ResultReport r = longReport();
    for (const DesignerSet& set : allSets()) {
        SCOPED_TRACE(designerName(ReportKind::Other, set).toStdString());
        const PageModel m = pagesOf(ReportKind::Other, firstStartMargins(), r, set);
        // Both pointers lead into the pages of m, so they are good only within this turn of the
        // loop.
        const PageItem* comment = nullptr;
        const PageItem* result = nullptr;
        for (const Page& page : m.pages)
            for (const PageItem* it : page.itemsOf("Text1")) {
                // The comment line has no value, range or method, while the cholesterol line has
                // all three. They are the two opposite cases for the width of a description.
                if (it->text.startsWith(QStringLiteral("Interpretation")))
                    comment = it;
                if (it->text.startsWith(QStringLiteral("Serum Total")))
                    result = it;
            }
        ASSERT_TRUE(comment && result);
        EXPECT_GT(comment->rect.width(), 9000);  // a comment line runs across the columns
        // The description of a line with a method or result ends where they begin.
        const int next = set.methodColumn ? 4164 : 5669;
        // The right edge may reach 4524 where there is a method column and 6029 where there is
        // none, because the description then has the room up to the result.
        EXPECT_LE(result->rect.left() + result->rect.width(), 360 + next);
    }
}

// The result column prints the value as the save stored it: the value-with-unit setting alone
// decides whether the unit stands beside it, and a per-cent text keeps its one unit.
TEST(DesignerPrintRows, ResultsPrintAsTheSaveStoredThem)
{
    ReportRows chosen({QStringLiteral("S_CODE"), QStringLiteral("DESCRIPTION"), QStringLiteral("TEST_V"),
                       QStringLiteral("D_UNIT")});
    // Value and unit are stored apart here, so the printed result must stay "13.6" although a unit
    // is at hand.
    chosen.addRow({1, QStringLiteral("Haemoglobin"), QStringLiteral("13.6"), QStringLiteral("gm/dl")});
    chosen.addRow({2, QStringLiteral("Glucose"), QStringLiteral("96 mg/dL"), QStringLiteral("mg/dL")});  // joined at save
    chosen.addRow({3, QStringLiteral("Pus cells"), QStringLiteral("NIL"), QStringLiteral("/hpf")});
    chosen.addRow({4, QStringLiteral("LIPID PROFILE"), QStringLiteral(" "), QStringLiteral("     ")});
    // The unit already stands inside this text, before the per-cent figure; adding it again at the
    // end would spoil the result.
    chosen.addRow({5, QStringLiteral("Haemoglobin %"), QStringLiteral("11.6  gm/dl    78.38 %"),
                   QStringLiteral("gm/dl")});
    const ReportRows rows = buildPrintRows(chosen, noteLines({}), QStringLiteral("CBC"), 0);
    QStringList values;
    // Only the five chosen rows are read, in the order they were added; rows behind them are not
    // looked at.
    for (int r = 0; r < 5; ++r)
        values << rows.value(r, QStringLiteral("TEST_V")).toString();
    EXPECT_EQ(values, (QStringList{"13.6", "96 mg/dL", "NIL", " ", "11.6  gm/dl    78.38 %"}));
}

TEST_F(DesignerPages, TheSignatureNeverStandsAloneOnAPage)
{
    // However many result lines, the page with the pathologist's lines also has the last
    // two results.
    for (ReportKind kind : {ReportKind::Other, ReportKind::Culture})
        for (int n = 20; n <= 75; ++n) {
            SCOPED_TRACE(designerName(kind, {SizeSet::Size12, true}).toStdString() + " with "
                         + std::to_string(n) + " lines");
            ResultReport r = sampleReport();
            // Trying every length from 20 to 75 moves the page break through the lines one at a
            // time, so the foot is met both with room to spare and with none.
            r.rows = numberedLines(n);
            const PageModel m = pagesOf(kind, firstStartMargins(), r, {SizeSet::Size12, true});
            // Finds the page that holds the pathologist's name; if several did, the last would be
            // taken.
            const Page* foot = nullptr;
            for (const Page& p : m.pages)
                if (p.item("lblpn"))
                    foot = &p;
            ASSERT_TRUE(foot);
            const QStringList texts = foot->texts();
            // The list is searched for a whole text, so "Parameter 2" is not mistaken for
            // "Parameter 20".
            EXPECT_TRUE(texts.contains(QStringLiteral("Parameter %1").arg(n))) << texts.join(QLatin1Char('|')).toStdString() << " pages " << m.pageCount();
            EXPECT_TRUE(texts.contains(QStringLiteral("Parameter %1").arg(n - 1)));
        }
}

TEST_F(DesignerPages, PrintLayoutsStayOnThePaperWithTheirTextsWholeAndAlone)
{
    // The named layouts of the print-database path, at a new installation's plain-paper
    // margins (their own right margin), with long texts in every column.
    const QStringList columns = {"D_COMP_NAME", "D_COMP_AD1", "D_COMP_AD2", "D_COMP_AD3", "D_NAME", "D_AGE",
                                 "D_REF_DR", "DREF", "D_SPECIMEN", "D_DATE", "D_CARD", "D_RPT_DT", "DESCRIPTION",
                                 "TEST_V", "ABNORMAL", "D_UNIT", "N_V", "D_DR2_LN1", "D_DR1_LN1", "D_DR1_LN2",
                                 "D_DR1_LN3", "D_FT_ST1", "D_FT_ST2", "D_FT_ST3"};
    ReportRows rows(columns);
    for (int i = 0; i < 30; ++i) {
        QVariantList v;
        // Values go in by position, so they are built in the order of the columns. Columns with a
        // typical form get a long but realistic value. The others get a long name with the column
        // and row number, so a fault message shows which cell it came from.
        for (const QString& c : columns)
            v << (c == QLatin1String("ABNORMAL")  ? QStringLiteral("*")
                  : c == QLatin1String("D_UNIT")    ? QStringLiteral("mill/cumm")
                  : c == QLatin1String("DREF")      ? QStringLiteral("20260314001/71403202612103512")
                  : c == QLatin1String("D_AGE")     ? QStringLiteral("11 Months/F")
                  : c == QLatin1String("D_DATE")    ? QStringLiteral("14/03/2026")
                  : c == QLatin1String("D_RPT_DT")  ? QStringLiteral("15/03/2026")
                  : c == QLatin1String("D_CARD")    ? QStringLiteral("71403202612103512")
                  : c == QLatin1String("TEST_V")    ? QStringLiteral("Reactive at 1:320 dilution")
                                                    : QStringLiteral("Venkatanarasimha Raghavendra %1 %2").arg(c).arg(i));
        rows.addRow(v);
    }
    const ReportPrintSettings fresh = ReportPrintSettings::fromSettings(S());
    for (const QString& name : reportlayouts::builtInNames()) {
        // Built-in layouts with other names are not covered by this test.
        if (!name.startsWith(QLatin1String("REPORT")))
            continue;
        SCOPED_TRACE(name.toStdString());
        auto rpt = Report::open(name);
        ASSERT_TRUE(rpt);
        rpt->setDataSource(rows);
        rpt->setTopMargin(S().G_D_TOP_MRJ_WHD);
        rpt->setBottomMargin(S().G_D_BOTT_MRJ_WHD);
        rpt->setLeftMargin(S().G_D_LEFT_MRJ_WHD);
        // faultsOf reads only the margins of these settings, and all four are replaced below, so
        // they match what the report was given.
        ReportPrintSettings margins = fresh;
        margins.topMargin = S().G_D_TOP_MRJ_WHD;
        margins.bottomMargin = S().G_D_BOTT_MRJ_WHD;
        margins.leftMargin = S().G_D_LEFT_MRJ_WHD;
        // The right margin is not set on the report, so the check has to use the one the layout
        // brings with it.
        margins.rightMargin = qint16(rpt->layout().margins.right);
        EXPECT_EQ(faultsOf(rpt->pages(), margins).join(QLatin1Char('\n')).toStdString(), "");
    }
}
