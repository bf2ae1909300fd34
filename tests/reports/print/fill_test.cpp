// The fill steps of a result report, read from the page model: logo and rule lines, the
// heading by report medium, the patient block, the pathologist block, signature and footer.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTime>

#include "common/Log.h"
#include "platform/report/ReportFonts.h"
#include "reports/print/PrintTestSupport.h"

using namespace kesta;
using namespace kesta::reports;
using namespace kesta::printtest;

namespace {

const QTime kPrintedAt(10, 5, 33);

std::unique_ptr<Report> filled(const ResultReport& r, const ReportPrintSettings& s,
                               DesignerSet set = {SizeSet::Size10, true})
{
    QString why;
    auto rpt = fillResultReport(r, set, s, kPrintedAt, &why);
    EXPECT_TRUE(rpt) << why.toStdString();
    return rpt;
}

PageModel pagesOf(ReportKind kind, const ReportPrintSettings& s, ResultReport r = sampleReport(),
                  DesignerSet set = {SizeSet::Size10, true})
{
    r.testName = testNameOf(kind);
    auto rpt = filled(r, s, set);
    return rpt ? rpt->pages() : PageModel{};
}

// What a control printed on the first page; "-" when it printed nothing.
std::string printed(const PageModel& m, const char* control)
{
    if (m.pages.isEmpty())
        return "no pages";
    const PageItem* it = m.pages.first().item(QLatin1String(control));
    return it ? it->text.toStdString() : std::string("-");
}

const ReportControl& control(const Report& rpt, const char* name)
{
    static const ReportControl none;
    const auto at = rpt.layout().find(QLatin1String(name));
    return at ? rpt.layout().section(at->first)->controls[at->second] : none;
}

int pagesHolding(const PageModel& m, const char* control)
{
    int n = 0;
    for (const Page& p : m.pages)
        n += p.item(QLatin1String(control)) ? 1 : 0;
    return n;
}

}  // namespace

TEST(ReportPrintFill, LogoFollowsItsSwitchAndFileOnEveryDesigner)
{
    const ReportPrintSettings on = allOn();
    for (ReportKind kind : kKinds) {
        SCOPED_TRACE(testNameOf(kind).toStdString());
        // Switched on with a picture: at the set place and size, on every page.
        ResultReport longReport = sampleReport();
        longReport.rows = numberedLines(70);
        const PageModel m = pagesOf(kind, on, longReport);
        ASSERT_GE(m.pageCount(), 2);
        for (const Page& p : m.pages) {
            const PageItem* logo = p.item("IMG3");
            ASSERT_TRUE(logo);
            EXPECT_EQ(logo->kind, PageItem::Kind::Image);
            EXPECT_EQ(logo->rect, QRect(360 + 200, 360 + 100, 1140, 760));
            EXPECT_EQ(logo->image.pixelColor(5, 5), QColor(20, 80, 160));
        }

        // Switched off: no logo, though the file is there.
        ReportPrintSettings off = on;
        off.logoPrint = 0;
        EXPECT_EQ(pagesHolding(pagesOf(kind, off), "IMG3"), 0);

        // Switched on without a file: culture designers keep the box shown, the others hide
        // it; the box holds no picture, so neither prints one.
        ReportPrintSettings noFile = on;
        noFile.logoFile.clear();
        ResultReport r = sampleReport(testNameOf(kind));
        auto rpt = filled(r, noFile);
        ASSERT_TRUE(rpt);
        EXPECT_EQ(control(*rpt, "IMG3").visible, kind == ReportKind::Culture);
        EXPECT_EQ(pagesHolding(rpt->pages(), "IMG3"), 0);

        // A file that does not load prints no logo, never an earlier one.
        ReportPrintSettings missing = on;
        missing.logoFile = QStringLiteral("print-tests/no-such-logo.png");
        EXPECT_EQ(pagesHolding(pagesOf(kind, missing), "IMG3"), 0);
    }
}

TEST(ReportPrintFill, RuleLinesFollowTheirOwnSwitches)
{
    ResultReport longReport = sampleReport();
    longReport.rows = numberedLines(70);
    for (ReportKind kind : kKinds) {
        SCOPED_TRACE(testNameOf(kind).toStdString());
        const PageModel all = pagesOf(kind, allOn(), longReport);
        ASSERT_GE(all.pageCount(), 2);
        for (const Page& p : all.pages)
            for (const char* line : {"LINE1", "LINE2", "LINE3"})
                EXPECT_TRUE(p.item(line)) << line;
        // The rule of the report footer prints once, under the last results.
        EXPECT_EQ(pagesHolding(all, "LINE4"), 1);
        EXPECT_TRUE(all.pages.last().item("LINE4"));

        const struct {
            std::array<int16_t, 4> switches;
            std::array<bool, 4> shown;
        } cases[] = {
            {{1, 0, 1, 1}, {true, false, true, true}},
            {{0, 2, -1, 0}, {false, true, false, false}},
            {{-3, 0, 0, 5}, {false, false, false, true}},
        };
        for (const auto& c : cases) {
            ReportPrintSettings s = allOn();
            s.ruleLines = c.switches;
            const PageModel m = pagesOf(kind, s);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(m.pages.first().item(QStringLiteral("LINE%1").arg(i + 1)) != nullptr, c.shown[i])
                    << "LINE" << i + 1 << " switch " << c.switches[i];
            // A hidden rule keeps the page header's height: the results start where they did.
            EXPECT_EQ(m.pages.first().item("Text1")->rect.top(), all.pages.first().item("Text1")->rect.top());
        }
    }
}

TEST(ReportPrintFill, HeadingPrintsOnPlainPaperOnlyCentredOrRightJustified)
{
    for (ReportKind kind : kKinds) {
        SCOPED_TRACE(testNameOf(kind).toStdString());
        ReportPrintSettings plain = allOn();
        const PageModel centred = pagesOf(kind, plain);
        const char* const labels[] = {"LBLHD1", "LBLHD2", "LBLHD3", "LBLHD4", "LBLHD5"};
        const char* const texts[] = {"CITY DIAGNOSTIC LABORATORY", "12 Station Road, Pune", "Phone 020 5550 1234",
                                     "Open 7 am to 9 pm", "Home collection on call"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(printed(centred, labels[i]), texts[i]);
            EXPECT_EQ(centred.pages.first().item(QLatin1String(labels[i]))->alignment, AlignCentre);
        }
        // The laboratory's name keeps its bold face on every designer.
        EXPECT_TRUE(centred.pages.first().item("LBLHD1")->font.bold());

        for (int16_t off : {0, -1}) {
            plain.headingCentred = off;
            const PageModel right = pagesOf(kind, plain);
            for (const char* l : labels)
                EXPECT_EQ(right.pages.first().item(QLatin1String(l))->alignment, AlignRight) << l;
        }

        // An empty line prints nothing at its place; the others keep theirs.
        plain = allOn();
        plain.heading[3].clear();
        const PageModel gap = pagesOf(kind, plain);
        EXPECT_EQ(printed(gap, "LBLHD4"), "-");
        EXPECT_EQ(gap.pages.first().item("LBLHD5")->rect, centred.pages.first().item("LBLHD5")->rect);
        // Texts print as the settings hold them.
        plain.heading[0] = QStringLiteral("  CITY LAB  ");
        EXPECT_EQ(printed(pagesOf(kind, plain), "LBLHD1"), "  CITY LAB  ");

        // Printed letter-head: none of the five lines, the band keeps its height, the logo
        // and the rules still print.
        for (int16_t letterhead : {1, 2}) {
            ReportPrintSettings sheet = allOn();
            sheet.letterhead = letterhead;
            const PageModel m = pagesOf(kind, sheet);
            for (const char* l : labels)
                EXPECT_EQ(printed(m, l), "-") << l;
            EXPECT_EQ(m.pages.first().item("lbln")->rect, centred.pages.first().item("lbln")->rect);
            EXPECT_TRUE(m.pages.first().item("IMG3"));
            EXPECT_TRUE(m.pages.first().item("LINE1"));
        }
    }
}

TEST(ReportPrintFill, PatientBlockFromTheReportFormsBoxes)
{
    const ReportPrintSettings s = allOn();
    for (ReportKind kind : kKinds) {
        SCOPED_TRACE(testNameOf(kind).toStdString());
        const PageModel m = pagesOf(kind, s);
        EXPECT_EQ(printed(m, "lblref"), "1234/5678");
        EXPECT_EQ(printed(m, "lblr"), "Ref No.               :");
        EXPECT_EQ(printed(m, "lbldt"), "14/03/2026");
        EXPECT_EQ(printed(m, "lblrec"), "15/03/2026");
        EXPECT_EQ(printed(m, "lblto"), "Referred by");
        EXPECT_EQ(printed(m, "lbldr"), "Dr. A. Rao");
        EXPECT_EQ(printed(m, "Label4"), ":");
        EXPECT_EQ(printed(m, "lbln"), "Mr. Ravi Kumar");
        EXPECT_EQ(printed(m, "RPTAGE"), "42 Yrs./M");
        EXPECT_EQ(printed(m, "lblsp"), "Blood");
        EXPECT_EQ(printed(m, "lblinv"), "CBC,");
        // The colon after "Patient Name " goes on culture reports whatever the doctor.
        EXPECT_EQ(printed(m, "LBLTC"), kind == ReportKind::Culture ? "-" : ":");
        // The registration line prints on urine and stool reports only.
        EXPECT_EQ(printed(m, "LBLUHID"), kind == ReportKind::UrineStool ? "UH-0042" : "-");
        EXPECT_EQ(printed(m, "Label14"), kind == ReportKind::UrineStool ? "Reg. No." : "-");

        // Times: the bill's time after the collection date, the time of printing after the
        // reporting date, except on culture reports.
        ReportPrintSettings timed = s;
        timed.showTimes = 2;
        const PageModel t = pagesOf(kind, timed);
        EXPECT_EQ(printed(t, "lbldt"), "14/03/2026 09:42:17");
        EXPECT_EQ(printed(t, "lblrec"), kind == ReportKind::Culture ? "15/03/2026" : "15/03/2026 10:05:33");
        timed.showTimes = -1;
        EXPECT_EQ(printed(pagesOf(kind, timed), "lbldt"), "14/03/2026");
    }

    const struct {
        const char* what;
        void (*change)(ReportHeader&);
        const char* label;
        const char* text;
    } cases[] = {
        {"reference of blanks", [](ReportHeader& h) { h.refNo = QStringLiteral("   "); }, "lblref", "-"},
        {"reference of blanks takes its caption", [](ReportHeader& h) { h.refNo = QStringLiteral("   "); }, "lblr", "-"},
        {"blanks around reference and bill",
         [](ReportHeader& h) { h.refNo = QStringLiteral(" 12  "); h.billNo = QStringLiteral(" 7 "); }, "lblref", " 12/ 7"},
        {"no bill number", [](ReportHeader& h) { h.billNo.clear(); }, "lblref", "1234/"},
        {"no doctor", [](ReportHeader& h) { h.doctor = QStringLiteral("  "); }, "lbldr", "-"},
        {"no doctor: no caption", [](ReportHeader& h) { h.doctor.clear(); }, "lblto", "-"},
        {"no doctor: the doctor line's colon goes", [](ReportHeader& h) { h.doctor.clear(); }, "Label4", "-"},
        {"no doctor: the name line keeps its colon", [](ReportHeader& h) { h.doctor.clear(); }, "LBLTC", ":"},
        {"doctor typed with blanks", [](ReportHeader& h) { h.doctor = QStringLiteral("  Dr. B "); }, "lbldr", "  Dr. B "},
        {"no title", [](ReportHeader& h) { h.title.clear(); }, "lbln", " Ravi Kumar"},
        {"title in blanks", [](ReportHeader& h) { h.title = QStringLiteral(" Baby  "); }, "lbln", "Baby Ravi Kumar"},
        {"no unit and sex", [](ReportHeader& h) { h.ageUnitSex = QStringLiteral(" "); }, "RPTAGE", "42 "},
        {"no specimen", [](ReportHeader& h) { h.specimen.clear(); }, "lblsp", "-"},
    };
    for (const auto& c : cases) {
        ResultReport r = sampleReport(QStringLiteral("BIOCHEM"));
        c.change(r.header);
        EXPECT_EQ(printed(filled(r, s)->pages(), c.label), c.text) << c.what;
    }

    // A culture report without a doctor: neither colon.
    ResultReport culture = sampleReport(QStringLiteral("CULTURE"));
    culture.header.doctor.clear();
    const PageModel c = filled(culture, s)->pages();
    EXPECT_EQ(printed(c, "LBLTC"), "-");
    EXPECT_EQ(printed(c, "Label4"), "-");
    EXPECT_EQ(printed(c, "Label8"), ":");

    // Times on and no bill loaded yet: the collection date and one blank.
    ResultReport noBill = sampleReport();
    noBill.header.billTime.clear();
    ReportPrintSettings timed = s;
    timed.showTimes = 1;
    auto rpt = filled(noBill, timed);
    EXPECT_EQ(control(*rpt, "lbldt").caption, QStringLiteral("14/03/2026 "));
}

TEST(ReportPrintFill, PathologistSignatureAndFooterFollowTheirSwitches)
{
    for (ReportKind kind : kKinds) {
        SCOPED_TRACE(testNameOf(kind).toStdString());
        const int footerTop = [&] {
            const PageModel m = pagesOf(kind, allOn());
            for (const PlacedBand& b : m.pages.last().bands)
                if (b.section == kReportFooter)
                    return b.top;
            return -1;
        }();
        ASSERT_GT(footerTop, 0);

        const PageModel m = pagesOf(kind, allOn());
        EXPECT_EQ(printed(m, "lblpn"), "Dr. S. Kulkarni");
        EXPECT_EQ(printed(m, "lbldgr"), "MD (Pathology)");
        EXPECT_EQ(printed(m, "LBLDG2"), "-");
        EXPECT_EQ(printed(m, "LBL_LAB_INCH"), "Dr. M. Joshi");
        EXPECT_EQ(printed(m, "LBL_FT1"), "Results relate only to the sample tested.");
        EXPECT_EQ(printed(m, "LBL_FT2"), "Not valid for medico-legal purposes.");
        EXPECT_EQ(printed(m, "LBL_FT3"), "Please correlate clinically.");
        const PageItem* sign = m.pages.last().item("Image1");
        ASSERT_TRUE(sign);
        EXPECT_EQ(sign->rect, QRect(360 + 7700, footerTop + 300, 2000, 700));
        EXPECT_EQ(sign->image.pixelColor(3, 3), QColor(10, 10, 90));

        // Everything off: no pathologist's lines but the bare "Signature" caption, no picture,
        // no statements (neither the settings' nor any of the layout's); the second doctor
        // prints all the same.
        ReportPrintSettings off = allOn();
        off.pathologistDetails = 0;
        off.signature = -1;
        off.footerPrint = 0;
        const PageModel o = pagesOf(kind, off);
        for (const char* gone : {"lblpn", "lbldgr", "Image1", "LBL_FT1", "LBL_FT2", "LBL_FT3"})
            EXPECT_EQ(printed(o, gone), "-") << gone;
        EXPECT_EQ(printed(o, "LBLDG2"), "Signature");
        EXPECT_EQ(printed(o, "LBL_LAB_INCH"), "Dr. M. Joshi");

        // Signature at the top left corner of the report footer.
        ReportPrintSettings corner = allOn();
        corner.signatureTop = corner.signatureLeft = 0;
        EXPECT_EQ(pagesOf(kind, corner).pages.last().item("Image1")->rect.topLeft(), QPoint(360, footerTop));
    }

    // A signature that does not load prints none; nor does an empty file name.
    for (const QString& file : {QStringLiteral("print-tests/gone.png"), QString()}) {
        ReportPrintSettings s = allOn();
        s.signatureFile = file;
        clearRecentLog();
        auto rpt = filled(sampleReport(), s);
        EXPECT_EQ(pagesHolding(rpt->pages(), "Image1"), 0) << file.toStdString();
        EXPECT_FALSE(recentLog().filter(QStringLiteral("Image1")).isEmpty()) << "the failed load is logged";
    }

    // Pathologist lines as the masters give them: a Null name is a single blank.
    ResultReport r = sampleReport();
    r.pathologists = {QStringLiteral(" "), QStringLiteral(" "), QString()};
    auto rpt = filled(r, allOn());
    EXPECT_EQ(control(*rpt, "lblpn").caption, QStringLiteral(" "));
    EXPECT_TRUE(control(*rpt, "lblpn").visible);
    EXPECT_EQ(printed(rpt->pages(), "LBL_LAB_INCH"), "-");
}

TEST(ReportPrintFill, NothingOfAnEarlierPrintShowsOnALaterOne)
{
    // First print: a signed report with its logo, no reference, no doctor, pathologist's lines.
    ReportPrintSettings first = allOn();
    ResultReport a = sampleReport(QStringLiteral("BIOCHEM"));
    a.header.refNo.clear();
    a.header.doctor.clear();
    a.header.name = QStringLiteral("First Patient");
    const PageModel one = filled(a, first)->pages();
    ASSERT_TRUE(one.pages.first().item("IMG3"));
    ASSERT_TRUE(one.pages.last().item("Image1"));
    EXPECT_EQ(printed(one, "lblr"), "-");
    EXPECT_EQ(printed(one, "Label4"), "-");

    // Second print on the same designer: the logo switched on without a file, the signature
    // file gone, pathologist's lines off, a reference and a doctor.
    ReportPrintSettings second = allOn();
    second.logoFile.clear();
    second.signatureFile = QStringLiteral("print-tests/removed-signature.png");
    second.pathologistDetails = 0;
    second.letterhead = 1;
    ResultReport b = sampleReport(QStringLiteral("BIOCHEM"));
    b.header.name = QStringLiteral("Second Patient");
    const PageModel two = filled(b, second)->pages();
    EXPECT_EQ(pagesHolding(two, "IMG3"), 0);
    EXPECT_EQ(pagesHolding(two, "Image1"), 0);
    EXPECT_EQ(printed(two, "lblr"), "Ref No.               :");
    EXPECT_EQ(printed(two, "Label4"), ":");
    EXPECT_EQ(printed(two, "LBLDG2"), "Signature");
    EXPECT_EQ(printed(two, "LBLHD1"), "-");
    EXPECT_EQ(printed(two, "lbln"), "Mr. Second Patient");
    for (const Page& p : two.pages)
        EXPECT_FALSE(p.texts().join(QLatin1Char('\n')).contains(QStringLiteral("First Patient")));
}

TEST(ReportPrintFill, LongValuesWrapOntoAFurtherLineInsteadOfLosingTheirEnd)
{
    ResultReport r = sampleReport();
    r.header.title = QStringLiteral("Baby ");
    r.header.name = QStringLiteral("Venkatanarasimha Raghavendra Subramaniam");
    r.header.age = QStringLiteral("11");
    r.header.ageUnitSex = QStringLiteral("Months/F");
    r.header.specimen = QStringLiteral("Early morning mid-stream urine");
    r.header.card = QStringLiteral("71403202612103512");
    r.pathologists.designation = QStringLiteral("MBBS, MD (Pathology), DNB, Consultant Pathologist");
    r.pathologists.second = QStringLiteral("Dr. M. Joshi, MBBS, DCP, Consultant Microbiologist");
    // Whether a text shows whole in its box, measured as the page draws it.
    auto wholeIn = [](const PageItem& it) {
        const QFontMetricsF fm(reportfonts::twipsFont(it.font));
        const QRectF need = fm.boundingRect(QRectF(0, 0, it.rect.width(), 1e7), textFlags(it.alignment), it.text);
        return need.width() <= it.rect.width() + 1 && need.height() <= it.rect.height() + 1;
    };
    for (ReportKind kind : kKinds)
        for (const DesignerSet& set : allSets()) {
            SCOPED_TRACE(designerName(kind, set).toStdString());
            const PageModel plain = pagesOf(kind, allOn(), sampleReport(), set);
            const PageModel m = pagesOf(kind, allOn(), r, set);
            const Page& first = m.pages.first();
            const Page& last = m.pages.last();
            for (const char* value : {"lbln", "RPTAGE", "lblsp", "lblUHID"})
                if (const PageItem* it = first.item(QLatin1String(value)))
                    EXPECT_TRUE(wholeIn(*it)) << value << ": " << it->text.toStdString();
            for (const char* line : {"lblpn", "lbldgr", "LBL_LAB_INCH"})
                EXPECT_TRUE(wholeIn(*last.item(QLatin1String(line)))) << line;
            EXPECT_EQ(first.item("lbln")->text, QStringLiteral("Baby Venkatanarasimha Raghavendra Subramaniam"));
            // The lines below the grown name move down together, those below the grown
            // specimen further; the results start under it all.
            auto movedDown = [&](const char* c) {
                return first.item(QLatin1String(c))->rect.top() - plain.pages.first().item(QLatin1String(c))->rect.top();
            };
            const int byName = movedDown("lblto");
            EXPECT_GT(byName, 0);
            for (const char* line : {"Label4", "lbldr", "Label16", "lblsp", "lblref"})
                EXPECT_EQ(movedDown(line), byName) << line;
            const int bySpecimen = movedDown("Label17");
            EXPECT_GT(bySpecimen, byName);
            EXPECT_EQ(movedDown("lblinv"), bySpecimen);
            EXPECT_EQ(movedDown("Label2"), bySpecimen);
            EXPECT_GT(first.item("Text1")->rect.top(), first.item("LINE3")->rect.top());
            // The footer statements stay under the grown pathologist's lines.
            EXPECT_GT(last.item("LBL_FT1")->rect.top(), last.item("lbldgr")->rect.bottom());
        }
}
