/*
 * Changes reports at print time through section and control references and checks what the pages
 * then show. Report::open finds a layout by name, and sections(n).controls(name) gives a reference
 * whose setters return false when they refuse a change. pages() lays out the current state, so
 * data and properties are set first and it is called again after later changes. Refusals are also
 * checked in the recent log, which is cleared just before the call being watched.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "common/AppPaths.h"
#include "common/Log.h"
#include "platform/report/Report.h"
#include "ReportTestSupport.h"

using namespace kesta;
using namespace kesta::reporttest;

namespace {

// One row keeps the report on a single page, so the tests can read pages[0].
ReportRows cultureRows()
{
    ReportRows rows({"S_CODE", "DESCRIPTION", "TEST_V", "N_V", "DMETHOD"});
    rows.addRow({1, "Organism isolated", "Escherichia coli", "", "Culture"});
    return rows;
}

// A solid colour, so that any pixel of a printed image tells which file it came from. QImage::save
// takes the format from the name's suffix.
QString savePicture(const QString& name, const QColor& colour)
{
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = scratchPath(name);
    img.save(path);
    return path;
}

}  // namespace

TEST(ReportRuntime, ControlsAreFoundByNameIgnoringCase)
{
    auto rpt = Report::open(QStringLiteral("RPTCU"));
    ASSERT_TRUE(rpt);
    rpt->setDataSource(cultureRows());
    // Names as the print procedures spell them, against the layout's spelling.
    const struct {
        int section;
        const char* name;
        const char* layoutName;
    } names[] = {
        {2, "LBLHD1", "lblhd1"}, {2, "lbltC", "LBLTC"}, {2, "lblUHID", "LBLUHID"},
        {2, "lblREC", "lblrec"}, {5, "lblDgr", "lbldgr"}, {5, "lbl_FT1", "LBL_FT1"},
        {5, "LBLPN", "lblpn"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        ReportControlRef c = rpt->sections(n.section).controls(QString::fromLatin1(n.name));
        ASSERT_TRUE(c.isValid());
        // The reference shows the layout's spelling, so the name was matched to the existing
        // control.
        EXPECT_EQ(c.get()->name, QString::fromLatin1(n.layoutName));
        // Both setters matter for the check on the page: a control that is hidden or has no text
        // makes no item.
        EXPECT_TRUE(c.setCaption(QStringLiteral("set %1").arg(n.name)));
        EXPECT_TRUE(c.setVisible(true));
    }
    EXPECT_TRUE(rpt->sections(5).controls("image1").setVisible(false));
    const PageModel m = rpt->pages();
    ASSERT_EQ(m.pageCount(), 1);
    for (const auto& n : names) {
        // Searched with the caller's spelling, so the page's lookup must ignore case as well.
        const PageItem* it = m.pages[0].item(QString::fromLatin1(n.name));
        ASSERT_TRUE(it) << n.name;
        EXPECT_EQ(it->text, QStringLiteral("set %1").arg(n.name));
    }
}

TEST(ReportRuntime, SettersOnWhatTheLayoutLacksFailAndChangeNothing)
{
    auto rpt = Report::open(QStringLiteral("RPTCU"));
    ASSERT_TRUE(rpt);
    // A copy, which keeps the layout's values whatever the setters below do to the report.
    const ReportLayout before = rpt->layout();
    // The cases share one report, so a change that slips through is still there in the comparison
    // at the end. Some differ from a valid call in one point only: lblpn exists, but in section 5,
    // and section 6 gets a height that a real section would take.
    const struct {
        const char* what;
        std::function<bool(Report&)> set;
    } cases[] = {
        {"unknown control", [](Report& r) { return r.sections(2).controls("NOPE").setCaption("x"); }},
        {"control of another section", [](Report& r) { return r.sections(2).controls("lblpn").setVisible(true); }},
        {"section 0", [](Report& r) { return r.sections(0).controls("lblpn").setVisible(true); }},
        {"section 6", [](Report& r) { return r.sections(6).setHeight(100); }},
        {"caption of a line", [](Report& r) { return r.sections(2).controls("LINE1").setCaption("x"); }},
        {"picture of a label", [](Report& r) { return r.sections(2).controls("lbln").setPicture(QImage(2, 2, QImage::Format_RGB32)); }},
        {"bold of an image", [](Report& r) { return r.sections(2).controls("IMG3").setBold(true); }},
        {"alignment 3", [](Report& r) { return r.sections(2).controls("LBLHD1").setAlignment(3); }},
        {"negative width", [](Report& r) { return r.sections(2).controls("IMG3").setWidth(-1); }},
        {"font size 0", [](Report& r) { return r.sections(2).controls("LBLHD1").setFontSize(0); }},
        {"negative margin", [](Report& r) { return r.setLeftMargin(-10); }},
        {"negative section height", [](Report& r) { return r.sections(3).setHeight(-1); }},
    };
    for (const auto& c : cases) {
        clearRecentLog();
        EXPECT_FALSE(c.set(*rpt)) << c.what;
        EXPECT_EQ(recentLog().size(), 1) << c.what;
        // The count above is only an EXPECT and lets the test go on, and first() must not be
        // called on an empty list.
        if (!recentLog().isEmpty())
            EXPECT_TRUE(recentLog().first().startsWith(QStringLiteral("report RPTCU: "))) << c.what;
    }
    const ReportLayout after = rpt->layout();
    EXPECT_EQ(after.margins, before.margins);
    for (int s = 1; s <= 5; ++s) {
        // Asserted because the loop below uses one index for both lists.
        ASSERT_EQ(after.section(s)->controls.size(), before.section(s)->controls.size());
        EXPECT_EQ(after.section(s)->height, before.section(s)->height);
        for (int i = 0; i < after.section(s)->controls.size(); ++i) {
            const ReportControl& a = after.section(s)->controls[i];
            const ReportControl& b = before.section(s)->controls[i];
            EXPECT_TRUE(a.caption == b.caption && a.visible == b.visible && a.width == b.width
                        && a.alignment == b.alignment && a.font == b.font && a.picture.isNull())
                << a.name.toStdString();
        }
    }
}

TEST(ReportRuntime, PropertiesSetAtPrintTimeShowInThePages)
{
    auto rpt = Report::open(QStringLiteral("RPTCU"));
    ASSERT_TRUE(rpt);
    rpt->setDataSource(cultureRows());
    // The first argument is the top margin: the rectangles below lie 400 down and 100 to the
    // right.
    ASSERT_TRUE(rpt->setMargins(400, 100, 100, 500));
    ReportControlRef hd = rpt->sections(2).controls("LBLHD2");
    ASSERT_TRUE(hd.setCaption("Second line"));
    ASSERT_TRUE(hd.setVisible(true));
    ASSERT_TRUE(hd.setAlignment(1));
    // Shows as weight 400 in the font checked below, while the family stays the layout's.
    ASSERT_TRUE(hd.setBold(false));
    ASSERT_TRUE(hd.setFontSize(16));
    ASSERT_TRUE(hd.setTop(650));
    ASSERT_TRUE(hd.setLeft(10));
    ASSERT_TRUE(hd.setWidth(11000));
    ASSERT_TRUE(hd.setHeight(450));
    // The report font stays what it was for the controls that use it.
    ReportControlRef ft = rpt->sections(5).controls("LBL_FT1");
    ASSERT_TRUE(ft.setCaption("Statement"));
    ASSERT_TRUE(ft.setVisible(true));
    // LBL_FT2 alone changes size. LBL_FT1 must still print at 8.25, which it would not if the
    // setter wrote into a font both share.
    ASSERT_TRUE(rpt->sections(5).controls("LBL_FT2").setFontSize(12));

    const PageModel m = rpt->pages();
    const PageItem* it = m.pages[0].item("lblhd2");
    ASSERT_TRUE(it);
    EXPECT_EQ(it->text, QStringLiteral("Second line"));
    EXPECT_EQ(it->alignment, 1);
    EXPECT_EQ(it->font, (FontSpec{"Times New Roman", 16, 400}));
    // Margin plus the control's place in its section: 100 + 10 = 110 across, 400 + 650 = 1050
    // down. The page header starts right at the margin, so nothing above it takes up height.
    EXPECT_EQ(it->rect, QRect(100 + 10, 400 + 650, 11000, 450));
    EXPECT_EQ(m.pages[0].item("LBL_FT1")->font, (FontSpec{"Arial", 8.25, 400}));
    // The detail starts under the page header, from the top margin.
    EXPECT_EQ(m.pages[0].item("Text1")->rect.top(), 400 + 5310);
}

TEST(ReportRuntime, PictureThatDoesNotLoadLeavesTheImageEmptyAndHidden)
{
    const QString good = savePicture(QStringLiteral("sign-good.png"), Qt::darkBlue);
    const QString other = savePicture(QStringLiteral("logo-other.png"), Qt::darkGreen);
    const QString corrupt = scratchPath(QStringLiteral("sign-corrupt.png"));
    {
        // The enclosing block closes the file, so its bytes are written out before a report reads
        // it.
        QFile f(corrupt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no picture");
    }
    // A file that is not there, one whose content is no image, and an empty path must all end in
    // the same state.
    for (const QString& bad : {scratchPath(QStringLiteral("sign-missing.png")), corrupt, QString()}) {
        SCOPED_TRACE(bad.toStdString());
        auto rpt = Report::open(QStringLiteral("RPTCU"));
        ASSERT_TRUE(rpt);
        rpt->setDataSource(cultureRows());
        ReportControlRef sig = rpt->sections(5).controls("IMAGE1");
        ASSERT_TRUE(sig.setVisible(true));
        // A good picture goes in first; otherwise the checks for a dropped picture would pass on
        // an image that never had one.
        ASSERT_TRUE(sig.setPicture(good));
        EXPECT_EQ(rpt->pages().pages[0].item("Image1")->image.pixelColor(0, 0), QColor(Qt::darkBlue));

        // The next picture fails: the earlier signature must not print in its place.
        clearRecentLog();
        EXPECT_FALSE(sig.setPicture(bad));
        EXPECT_FALSE(sig.get()->visible);
        EXPECT_TRUE(sig.get()->picture.isNull());
        EXPECT_TRUE(rpt->pages().pages[0].itemsOf("Image1").isEmpty());
        // Exactly one line, from setPicture: laying out the page without the picture logs nothing
        // more.
        ASSERT_EQ(recentLog().size(), 1);
        EXPECT_TRUE(recentLog().first().contains(QStringLiteral("Image1")));

        // Shown again with the box hidden by the failure, it still has nothing to print.
        ASSERT_TRUE(sig.setVisible(true));
        EXPECT_TRUE(rpt->pages().pages[0].itemsOf("Image1").isEmpty());
    }
    // A relative name is a file of the program folder.
    auto rpt = Report::open(QStringLiteral("RPTCU"));
    ReportControlRef logo = rpt->sections(2).controls("img3");
    ASSERT_TRUE(logo.setVisible(true));
    // Found because the scratch folder is report-tests inside the program folder.
    ASSERT_TRUE(logo.setPicture(QStringLiteral("report-tests/logo-other.png")));
    ASSERT_TRUE(logo.setLeft(100));
    ASSERT_TRUE(logo.setWidth(2000));
    const PageItem* it = rpt->pages().pages[0].item("IMG3");
    ASSERT_TRUE(it);
    EXPECT_EQ(it->image.pixelColor(0, 0), QColor(Qt::darkGreen));
    EXPECT_EQ(it->rect.width(), 2000);
    (void)other;
}

TEST(ReportRuntime, EachPrintStartsFromTheLayout)
{
    const QString sig = savePicture(QStringLiteral("sign.png"), Qt::black);
    {
        // Changed, laid out and destroyed before the second report opens, so anything written back
        // into a shared layout would show there.
        auto first = Report::open(QStringLiteral("RPTCU"));
        ASSERT_TRUE(first);
        first->sections(2).controls("lblr").setCaption(QString());
        first->sections(2).controls("lbln").setCaption(QStringLiteral("Mr. First Patient"));
        first->sections(5).controls("lblDg2").setVisible(false);
        first->sections(5).controls("Image1").setVisible(true);
        first->sections(5).controls("Image1").setPicture(sig);
        first->sections(3).setHeight(400);
        first->setTopMargin(2000);
        first->setDataSource(cultureRows());
        // Proves that the changes took effect in the first report; only then does their absence
        // from the second mean something.
        ASSERT_EQ(first->pages().pages[0].itemsOf("Image1").size(), 1);
    }
    auto second = Report::open(QStringLiteral("rptcu"));
    ASSERT_TRUE(second);
    second->setDataSource(cultureRows());
    const Page page = second->pages().pages[0];
    EXPECT_EQ(page.item("lblr")->text, QStringLiteral("Ref No.               :"));
    EXPECT_TRUE(page.itemsOf("lbln").isEmpty());
    EXPECT_EQ(page.item("LBLDG2")->text, QStringLiteral("Signature"));
    EXPECT_TRUE(page.itemsOf("Image1").isEmpty());
    // The layout's own height and margins, against the 400 and 2000 set on the first report.
    EXPECT_EQ(second->layout().section(3)->height, 225);
    EXPECT_EQ(second->layout().margins, Margins{});
}
