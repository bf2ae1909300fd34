// The general report's rules and letterhead on plain paper: the rule over the patient block
// always, never a rule over the footer statements, whatever the value reports' line settings;
// the letterhead lines inside the rules' margins.
#include "load_fixture.h"

#include "reports/general/GeneralPrint.h"
#include "reports/printlayout/LayoutPrint.h"
#include "support/ReportOverlap.h"

namespace kesta::test {
namespace {

using namespace reports::general;

class GeneralPrintRules : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        setSetting(QStringLiteral("D_RPT_TY"), 0);  // plain paper: the letterhead is printed
        setSetting(QStringLiteral("D_HD_ALIN"), 1);
        setSetting(QStringLiteral("D_COMP_NAME"), QStringLiteral("CITY DIAGNOSTIC LABORATORY & RESEARCH"));
        setSetting(QStringLiteral("D_COMP_AD1"),
                   QStringLiteral("12 STATION ROAD, NEAR THE OLD BUS STAND, OPPOSITE THE HOSPITAL"));
        setSetting(QStringLiteral("D_COMP_AD2"), QStringLiteral("PHONE 0123 456789"));
        setSetting(QStringLiteral("D_COMP_AD3"), QStringLiteral("OPEN ALL DAYS"));
        setSetting(QStringLiteral("D_FOOTER_PRINT"), 1);
        setSetting(QStringLiteral("D_FT_ST1"), QStringLiteral("NOT VALID FOR MEDICO LEGAL PURPOSE"));
        setSetting(QStringLiteral("D_FT_ST2"), QStringLiteral("PLEASE CORRELATE CLINICALLY"));
        setSetting(QStringLiteral("D_FT_ST3"), QStringLiteral("THANK YOU"));
    }
};

// The rules as the page model draws them with the lab's line settings, and the letterhead
// lines against the rules' margins.
TEST_F(GeneralPrintRules, TheTopRuleAlwaysPrintsAndNoRuleStandsOverTheFooter)
{
    for (const int shown : {1, 0}) {
        SCOPED_TRACE(shown ? "line settings on" : "line settings off");
        for (const char* s : {"D_LN1_SHOW", "D_LN2_SHOW", "D_LN3_SHOW", "D_LN4_SHOW"})
            setSetting(QLatin1String(s), shown);
        auto rpt = reports::openPrintLayout(QStringLiteral("RPTGN"), QString());
        ASSERT_NE(rpt, nullptr);
        GeneralPrintJob job;
        job.header.name = QStringLiteral("RAVI KUMAR");
        ReportRows rows = printRows(job.header, blankLines(), PrintRowSettings{});
        rows.addRow({});
        rpt->setDataSource(rows);
        fillGeneralReport(*rpt, job, generalPrintSettings(reports::ReportPrintSettings::fromSettings(S())));
        const PageModel m = rpt->pages();
        ASSERT_FALSE(m.pages.isEmpty());
        const Page& first = m.pages.first();
        for (const char* line : {"LINE1", "LINE2", "LINE3"})
            EXPECT_EQ(first.itemsOf(QLatin1String(line)).size(), 1) << line;
        for (const Page& p : m.pages)
            EXPECT_TRUE(p.itemsOf(QStringLiteral("LINE4")).isEmpty());

        // Every letterhead line lies within the rules, left and right.
        const PageItem* rule = first.itemsOf(QStringLiteral("LINE1")).value(0);
        ASSERT_NE(rule, nullptr);
        int headings = 0;
        for (const PageItem& it : first.items) {
            if (!it.control.startsWith(QLatin1String("LBLHD"), Qt::CaseInsensitive) || it.kind != PageItem::Kind::Text || it.text.isEmpty())
                continue;
            ++headings;
            EXPECT_GE(it.rect.left(), rule->rect.left()) << it.control.toStdString();
            EXPECT_LE(it.rect.right(), rule->rect.right()) << it.control.toStdString();
        }
        EXPECT_EQ(headings, 4);
    }
}

// The logo follows its switch alone: with logo printing on, the logo box shows at its place
// even before a file is named (it keeps the picture it holds); off, it is hidden whatever the
// file. The letterhead lines are centred on the switch and otherwise keep the layout's
// alignment.
TEST_F(GeneralPrintRules, LogoFollowsItsSwitchAndAnUncentredHeadingKeepsTheLayoutsAlignment)
{
    struct Case {
        int logoPrint;
        const char* logoFile;
        bool logoShown;
    };
    const Case cases[] = {{1, "", true}, {0, "LOGO.BMP", false}, {0, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("logo ") + std::to_string(c.logoPrint) + " file '" + c.logoFile + "'");
        setSetting(QStringLiteral("D_LOGO_PRINT"), c.logoPrint);
        setSetting(QStringLiteral("D_LOGO_FL"), QLatin1String(c.logoFile));
        auto rpt = reports::openPrintLayout(QStringLiteral("RPTGN"), QString());
        ASSERT_NE(rpt, nullptr);
        const ReportControl* designed = rpt->sections(reports::kPageHeader).controls(QStringLiteral("IMG3")).get();
        ASSERT_NE(designed, nullptr);
        const QRect place(designed->left, designed->top, designed->width, designed->height);
        fillGeneralReport(*rpt, GeneralPrintJob{}, generalPrintSettings(reports::ReportPrintSettings::fromSettings(S())));
        const ReportControl* logo = rpt->sections(reports::kPageHeader).controls(QStringLiteral("IMG3")).get();
        EXPECT_EQ(logo->visible, c.logoShown);
        EXPECT_EQ(QRect(logo->left, logo->top, logo->width, logo->height), place);
    }

    for (const int centred : {0, 1}) {
        SCOPED_TRACE(centred ? "centred" : "not centred");
        setSetting(QStringLiteral("D_HD_ALIN"), centred);
        auto rpt = reports::openPrintLayout(QStringLiteral("RPTGN"), QString());
        ASSERT_NE(rpt, nullptr);
        auto head = rpt->sections(reports::kPageHeader);
        head.controls(QStringLiteral("LBLHD2")).setAlignment(AlignLeft);  // as a lab's layout may have it
        fillGeneralReport(*rpt, GeneralPrintJob{}, generalPrintSettings(reports::ReportPrintSettings::fromSettings(S())));
        EXPECT_EQ(head.controls(QStringLiteral("LBLHD1")).get()->alignment, AlignCentre);
        EXPECT_EQ(head.controls(QStringLiteral("LBLHD2")).get()->alignment, centred ? AlignCentre : AlignLeft);
    }
}

// The page header carries the fixed caption "LABORATORY INVESTIGATION REPORT" over the rule
// and the report's title by its test on a label of its own under the patient block: both
// print, apart from each other and from every other text, on the designer and on the named
// layouts built on it. A test without a print name prints the caption alone.
TEST_F(GeneralPrintRules, TheFixedCaptionAndTheTitleByTestBothPrint)
{
    struct Case {
        const char* layout;
        const char* test;
        const char* printName;
        const char* title;
    };
    const Case cases[] = {{"RPTGN", "GENERAL", "GENERAL", "REPORT ON PATHOLOGICAL EXAMINATION"},
                          {"RPTGN", "SEMEN ANALYSIS", "SEMEN EXAMINATION REPORT", "SEMEN EXAMINATION REPORT"},
                          {"RPTGN", "PAP SMEAR", " ", ""},
                          {"REPORT15_G", "GENERAL", "GENERAL", "REPORT ON PATHOLOGICAL EXAMINATION"},
                          {"REPORT6_G_BG", "GENERAL", "GENERAL", "REPORT ON PATHOLOGICAL EXAMINATION"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.test);
        auto rpt = reports::openPrintLayout(QLatin1String(c.layout), QString());
        ASSERT_NE(rpt, nullptr);
        GeneralPrintJob job;
        job.header.name = QStringLiteral("RAVI KUMAR");
        job.header.investigation = QStringLiteral("GENERAL EXAMINATION");
        job.title = reportTitle(QLatin1String(c.test), QLatin1String(c.printName));
        Lines lines = blankLines();
        lines[0].c[Description] = QStringLiteral("Colour");
        lines[0].c[Value] = QStringLiteral("Pale yellow");
        ReportRows rows = printRows(job.header, lines, PrintRowSettings{});
        rows.addRow({});
        rpt->setDataSource(rows);
        fillGeneralReport(*rpt, job, generalPrintSettings(reports::ReportPrintSettings::fromSettings(S())));
        const PageModel m = rpt->pages();
        ASSERT_FALSE(m.pages.isEmpty());
        const Page& first = m.pages.first();

        const PageItem* caption = first.item(QStringLiteral("Label11"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text, QStringLiteral("LABORATORY INVESTIGATION REPORT"));
        EXPECT_EQ(caption->alignment, AlignCentre);
        // Over the rule that heads the patient block.
        const PageItem* rule = first.item(QStringLiteral("LINE1"));
        ASSERT_NE(rule, nullptr);
        EXPECT_LE(caption->rect.bottom(), rule->rect.top());

        const PageItem* title = first.item(QStringLiteral("lblrp"));
        if (*c.title == 0) {
            EXPECT_TRUE(title == nullptr || title->text.isEmpty());
        } else {
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text, QLatin1String(c.title));
            EXPECT_EQ(title->alignment, AlignCentre);
            EXPECT_TRUE(title->font.bold());
            EXPECT_FALSE(title->rect.intersects(caption->rect));
            // Under the investigation and over the column headings.
            const PageItem* inv = first.item(QStringLiteral("lblinv"));
            const PageItem* headings = first.item(QStringLiteral("Label2"));
            ASSERT_NE(inv, nullptr);
            ASSERT_NE(headings, nullptr);
            EXPECT_GE(title->rect.top(), inv->rect.bottom());
            EXPECT_LE(title->rect.bottom(), headings->rect.top());
        }
        EXPECT_EQ(textFaults(m, {QStringLiteral("IMGBG")}).join(QLatin1Char('\n')).toStdString(), "");
    }
}

}  // namespace
}  // namespace kesta::test
