// Result reports out of the print procedures: the designers of every size with and without
// the method column, preview or print, and the PDF text read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPrinterInfo>

#include "common/Log.h"
#include "data/Settings.h"
#include "platform/report/ReportTestSupport.h"
#include "reports/print/PrintTestSupport.h"

using namespace kesta;
using namespace kesta::reports;
using namespace kesta::printtest;
using namespace kesta::reporttest;

namespace {

// Shared by the tests that change settings or open previews. Settings are global, so each test
// starts by copying them and ends by closing its preview windows and putting the copy back;
// otherwise a changed text size or laboratory name would leak into the next test.
class ReportPrintOutput : public ::testing::Test {
protected:
    void SetUp() override { saved = S(); }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview*>(w))
                w->close();
        // No event loop runs between tests, so a deletion posted with deleteLater would stay
        // pending. Sending the DeferredDelete events here carries it out before the settings are
        // restored.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        S() = saved;
    }
    Settings saved;
};

// Returns a pointer into the layout's own control list, or null when the name is absent, so the
// layout must outlive the result. The lookup yields a section number and an index within that
// section. The tests ask for the same heading as lblhd1 and as LBLHD1, so letter case must not
// count.
const ReportControl* find(const ReportLayout& l, const char* name)
{
    const auto at = l.find(QLatin1String(name));
    return at ? &l.section(at->first)->controls[at->second] : nullptr;
}

// The control must exist: the result of find is dereferenced unchecked, so a wrong name crashes
// the test instead of failing an expectation.
double pointsOf(const ReportLayout& l, const char* name) { return l.fontOf(*find(l, name)).size; }

// The lines of pdftotext's layout output that hold text, each with its blanks closed up.
QStringList textLines(const QString& text)
{
    // Layout output pads columns with runs of blanks whose width depends on the fonts. Reducing
    // each run to one blank lets the same expected text hold for all sizes. A form feed at a page
    // end counts as white space too and disappears.
    QStringList out;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (!l.simplified().isEmpty())
            out << l.simplified();
    return out;
}

}  // namespace

TEST_F(ReportPrintOutput, SizeSetsAndMethodlessLayoutsDifferOnlyWhereTheyShould)
{
    const struct {
        ReportKind kind;
        // The arrays are indexed by size: 10, 11, 12. Biochemistry at size 11, for example, must
        // have a detail height of 285 and a footer of 3015. The page header has a single value
        // because it must not change with the size or the method column.
        int detail[3], footer[3], pageHeader;
    } kinds[] = {
        {ReportKind::Culture, {225, 285, 285}, {2985, 3015, 3045}, 5310},
        {ReportKind::Biochemistry, {225, 285, 300}, {3255, 3015, 3015}, 5205},
        {ReportKind::UrineStool, {240, 300, 300}, {2955, 2955, 3045}, 5085},
        {ReportKind::Other, {255, 300, 285}, {3450, 3450, 3450}, 5100},
    };
    const SizeSet sizes[] = {SizeSet::Size10, SizeSet::Size11, SizeSet::Size12};
    // These fractions are exact in binary, so comparing the doubles with EXPECT_EQ needs no
    // tolerance.
    const double rowPoints[] = {9.75, 11.25, 12};
    for (const auto& k : kinds) {
        // The designer of the default set is the yardstick for its kind: captions, control counts
        // and the pathologist block's places are compared with it, not with fixed numbers.
        const auto base = reportlayouts::load(designerName(k.kind, {}));
        ASSERT_TRUE(base);
        for (int i = 0; i < 3; ++i)
            for (bool method : {true, false}) {
                const QString name = designerName(k.kind, {sizes[i], method});
                SCOPED_TRACE(name.toStdString());
                const auto l = reportlayouts::load(name);
                ASSERT_TRUE(l);
                EXPECT_EQ(l->section(2)->height, k.pageHeader);
                EXPECT_EQ(l->section(3)->height, k.detail[i]);
                EXPECT_EQ(l->section(5)->height, k.footer[i]);
                EXPECT_EQ(l->caption, base->caption);
                for (const char* text : {"Text1", "Text2", "Text3"})
                    EXPECT_EQ(pointsOf(*l, text), rowPoints[i]) << text;
                EXPECT_EQ(pointsOf(*l, "lblhd1"), i == 0 ? 18 : 24);
                EXPECT_EQ(pointsOf(*l, "LBLHD3"), i == 0 ? 11.25 : 12);
                EXPECT_EQ(pointsOf(*l, "LBLHD5"), 11.25);
                // The method column's heading and box, and nothing else, are left out.
                EXPECT_EQ(find(*l, "Label12") != nullptr, method);
                EXPECT_EQ(find(*l, "Text4") != nullptr, method);
                // The sum covers the page header and the footer only. Both Label12 and Text4 go
                // with the method column, yet the sum falls by just one, because the result box
                // belongs to another section. Any further control lost or added in these two
                // sections breaks the equality.
                EXPECT_EQ(l->section(2)->controls.size() + l->section(5)->controls.size(),
                          base->section(2)->controls.size() + base->section(5)->controls.size() - (method ? 0 : 1));
                // Every control a fill step writes is there, in its section.
                for (const char* head : {"IMG3", "LINE1", "LINE2", "LINE3", "LBLHD1", "LBLHD2", "LBLHD3", "LBLHD4",
                                         "LBLHD5", "lblr", "lblref", "lblrec", "lbldt", "lbltC", "lblto", "lbldr",
                                         "lbln", "RPTAGE", "lblsp", "lblUHID", "lblinv"})
                    EXPECT_EQ(l->find(QLatin1String(head)).value_or(std::pair(0, 0)).first, 2) << head;
                // A missing control becomes the pair (0, 0), so it is reported as section 0
                // instead of 5 and nothing is dereferenced.
                for (const char* foot : {"LINE4", "lblpn", "lblDgr", "lblDg2", "image1", "LBL_FT1", "LBL_FT2",
                                         "LBL_FT3", "LBL_LAB_INCH"})
                    EXPECT_EQ(l->find(QLatin1String(foot)).value_or(std::pair(0, 0)).first, 5) << foot;
                // The pathologist block keeps its size-10 places.
                EXPECT_EQ(find(*l, "lblpn")->top, find(*base, "lblpn")->top);
                // Tops must match even where the footer section changes height, as Culture's does
                // from 2985 to 3045.
                EXPECT_EQ(find(*l, "LBL_FT3")->top, find(*base, "LBL_FT3")->top);
            }
    }
    // Biochemistry results in Calibri, its heading in Arial Narrow from size 11 on.
    const auto bio = reportlayouts::load(QStringLiteral("RPTBIO_B_WM"));
    ASSERT_TRUE(bio);
    EXPECT_EQ(bio->fontOf(*find(*bio, "Text2")).family, QStringLiteral("Calibri"));
    EXPECT_EQ(bio->fontOf(*find(*bio, "LBLHD2")), (FontSpec{"Arial Narrow", 14.25, 700}));
    EXPECT_EQ(bio->fontOf(*find(*bio, "LBL_FT1")), (FontSpec{"Arial", 8.25, 400}));
    // Without the method column the description runs up to the results.
    EXPECT_EQ(find(*bio, "Text1")->width, 5600);
}

TEST_F(ReportPrintOutput, EveryDesignerPrintsTheSampleReportAsAPdfThatReadsBack)
{
    if (!haveTool("pdftotext"))
        GTEST_SKIP() << "poppler-utils are not installed";
    ReportPrintSettings s = allOn();
    s.showTimes = 1;
    s.reportLines = 30;
    for (ReportKind kind : kKinds)
        for (const DesignerSet& set : allSets()) {
            ResultReport r = sampleReport(testNameOf(kind));
            // The middle line is blank and takes no row, so the comment block has two lines under
            // its heading.
            r.noteLines = noteLines({"Fasting sample.", "", "Repeat after two weeks."});
            const QString name = designerName(kind, set);
            SCOPED_TRACE(name.toStdString());
            // The time is passed in, not read from the clock, so the reporting time can be
            // compared literally as 10:05:33 below.
            auto rpt = fillResultReport(r, set, s, QTime(10, 5, 33));
            ASSERT_TRUE(rpt);
            const QString pdf = scratchPath(name + QStringLiteral(".pdf"));
            const PrintResult out = rpt->exportPdf(pdf);
            ASSERT_TRUE(out.ok) << out.error.toStdString();
            // Filled to the report length, and still one page: the foot stays with the results.
            EXPECT_EQ(out.pages, 1);
            const QStringList lines = textLines(pdfText(pdf));
            // Returns the first line that contains the part, letter case counting. A text that is
            // absent gives "(none)", so the failed comparison shows at once that nothing was
            // found.
            auto lineWith = [&](const char* part) {
                for (const QString& l : lines)
                    if (l.contains(QLatin1String(part)))
                        return l.toStdString();
                return std::string("(none)");
            };
            EXPECT_EQ(lineWith("DIAGNOSTIC"), "CITY DIAGNOSTIC LABORATORY");
            EXPECT_EQ(lineWith("Station Road"), "12 Station Road, Pune");
            EXPECT_EQ(lineWith("Home collection"), "Home collection on call");
            const bool culture = kind == ReportKind::Culture;
            // The whole line is compared, which also proves that the left and right header fields
            // share one line. Culture differs from the other kinds here by having no colon after
            // the label.
            EXPECT_EQ(lineWith("Patient Name"), std::string("Patient Name ") + (culture ? "" : ": ")
                                                    + "Mr. Ravi Kumar Age/Sex : 42 Yrs./M Date of Collection : "
                                                      "14/03/2026 09:42:17");
            // Culture prints the reporting date without its time although times are switched on;
            // its collection time above is still printed.
            EXPECT_EQ(lineWith("Referred by"), std::string("Referred by : Dr. A. Rao Date of Reporting : 15/03/2026")
                                                   + (culture ? "" : " 10:05:33"));
            // The registration number is expected on the urine and stool designers only.
            EXPECT_EQ(lineWith("Specimen"), std::string("Specimen : Blood ")
                                                + (kind == ReportKind::UrineStool ? "Reg. No. UH-0042 " : "")
                                                + "Ref No. : 1234/5678");
            EXPECT_EQ(lineWith("Investigation"), "Investigation : CBC,");
            EXPECT_EQ(lineWith("Test Description"),
                      set.methodColumn ? "Test Description Method Results/ Unit Ref Range"
                                       : "Test Description Results/ Unit Ref Range");
            EXPECT_EQ(lineWith("Haemoglobin"), set.methodColumn ? "Haemoglobin Colorimetry 13.6 gm/dl 13.0 - 17.0"
                                                                : "Haemoglobin 13.6 gm/dl 13.0 - 17.0");
            EXPECT_EQ(lineWith("Platelet"), set.methodColumn ? "Platelet Count Impedance 2.45 lakh/cumm 1.5 - 4.5"
                                                             : "Platelet Count 2.45 lakh/cumm 1.5 - 4.5");
            EXPECT_EQ(lineWith("Kulkarni"), "Dr. S. Kulkarni");
            EXPECT_EQ(lineWith("Joshi"), "Dr. M. Joshi MD (Pathology)");
            EXPECT_EQ(lineWith("medico"), "Not valid for medico-legal purposes.");

            // Top to bottom: results, comments, the one end line, the pathologist, the footer.
            const QStringList order = {"COMPLETE BLOOD COUNT", "Haemoglobin", "Platelet Count", "COMMENTS :-",
                                       "Fasting sample.", "Repeat after two weeks.", "......End of Report.......",
                                       "Dr. S. Kulkarni", "Results relate only to the sample tested.",
                                       "Please correlate clinically."};
            // Each text is searched from the first line, and its first match must lie below the
            // previous one. With matches at 12 and 14, 14 > 12 passes. A missing text gives -1,
            // which can never exceed the mark, and the maximum keeps the mark at 14 for the texts
            // that follow.
            qsizetype at = -1;
            for (const QString& want : order) {
                qsizetype found = -1;
                for (qsizetype i = 0; i < lines.size() && found < 0; ++i)
                    if (lines[i].contains(want))
                        found = i;
                EXPECT_GT(found, at) << want.toStdString();
                at = std::max(at, found);
            }
            EXPECT_EQ(lines.filter(QStringLiteral("End of Report")).size(), 1);
            EXPECT_TRUE(lines.filter(QStringLiteral("Signature")).isEmpty());
        }
}

TEST_F(ReportPrintOutput, FillerRowsNeverCarryTheFootOntoAPageOfItsOwn)
{
    ResultReport r = sampleReport(QStringLiteral("BIOCHEM"));
    for (const DesignerSet& set : {DesignerSet{SizeSet::Size10, true}, DesignerSet{SizeSet::Size12, false}}) {
        SCOPED_TRACE(designerName(ReportKind::Biochemistry, set).toStdString());
        ReportPrintSettings s = allOn();
        s.reportLines = 90;  // more lines than the page holds under this header and foot
        // Emptied for each set, so the message looked for below can only come from this fill.
        clearRecentLog();
        PrintRowCounts counts;
        auto rpt = fillResultReport(r, set, s, QTime(10, 0), nullptr, &counts);
        ASSERT_TRUE(rpt);
        const PageModel m = rpt->pages();
        EXPECT_EQ(m.pageCount(), 1);
        // The lower bound shows that the fill is cut to the page and not dropped altogether. The
        // upper bound is the uncut rule, target minus line count plus one: 8 lines towards 90
        // would give 83.
        EXPECT_GT(counts.fillerRows, 10);
        EXPECT_LT(counts.fillerRows, fillerRowCount(r.testName, counts.lineCount, 90));
        EXPECT_FALSE(recentLog().filter(QStringLiteral("filler rows")).isEmpty());
        // As many as fit: one row more would need a second page.
        rpt->setDataSource(buildPrintRows(r.rows, r.noteLines, r.testName, 90, nullptr, counts.fillerRows + 1));
        // Replacing the data source must lead to a new layout; the page count of 1 found above may
        // not be reused.
        EXPECT_EQ(rpt->pages().pageCount(), 2);

        // A report that needs two pages keeps its foot on the second, filled up to its end.
        ResultReport longer = r;
        // Forty-five result lines overflow one page by themselves, so here the second page comes
        // from results and not from filler rows.
        longer.rows = numberedLines(45);
        auto two = fillResultReport(longer, set, s, QTime(10, 0), nullptr, &counts);
        const PageModel m2 = two->pages();
        // Exactly two: the filler rows may use up the rest of the second page but must not open a
        // third.
        EXPECT_EQ(m2.pageCount(), 2);
        EXPECT_TRUE(m2.pages.last().item("LBL_FT3"));
        EXPECT_FALSE(m2.pages.first().item("LBL_FT3"));
        for (const Page& p : m2.pages)
            EXPECT_TRUE(p.item("Label2")) << "column headings on every page";
    }

    // A report length that fits is filled as the rule says.
    ReportPrintSettings s = allOn();
    s.reportLines = 20;
    PrintRowCounts counts;
    // Only the counts matter, and they are written during the fill, so the returned report is
    // dropped.
    fillResultReport(r, {}, s, QTime(10, 0), nullptr, &counts);
    EXPECT_EQ(counts.fillerRows, fillerRowCount(r.testName, counts.lineCount, 20));
    // Without this the equality above would also hold for 0 against 0.
    EXPECT_GT(counts.fillerRows, 0);
}

TEST_F(ReportPrintOutput, ProceduresPreviewOrPrintOnTheDesignerOfTheirSet)
{
    S().G_D_COMP_NAME = QStringLiteral("SETTINGS LABORATORY");
    S().G_DBDL = 0;
    S().G_DLFM = 500;
    ResultReport r = sampleReport(QStringLiteral("CULTURE"));
    r.preview = true;
    const struct {
        // All six procedures share one signature, so a table can pair each with the Culture
        // designer it must use, whatever size and method settings are in force.
        ResultPrintOutcome (*procedure)(const ResultReport&);
        const char* designer;
    } procedures[] = {
        {PRT1, "RPTCU"},       {PRT_M, "RPTCU_M"},       {PRT_B, "RPTCU_B"},
        {PRT_WM, "RPTCU_WM"},  {PRT_M_WM, "RPTCU_M_WM"}, {PRT_B_WM, "RPTCU_B_WM"},
    };
    for (const auto& p : procedures) {
        const ResultPrintOutcome out = p.procedure(r);
        // Asserted, because the checks below dereference the preview.
        ASSERT_EQ(out.outcome, ResultPrintOutcome::Outcome::Previewed) << p.designer;
        EXPECT_EQ(out.designer.toStdString(), p.designer);
        ASSERT_TRUE(out.preview);
        EXPECT_TRUE(out.preview->isVisible());
        EXPECT_EQ(out.preview->model().name.toStdString(), p.designer);
        EXPECT_EQ(out.preview->model().title, QStringLiteral("CULTURE"));
        const Page& page = out.preview->model().pages.first();
        EXPECT_EQ(page.item("LBLHD1")->text, QStringLiteral("SETTINGS LABORATORY"));
        // The control's own left of 270 moves by the margin of 500, to 770.
        EXPECT_EQ(page.item("Label15")->rect.left(), 500 + 270);  // the settings' left margin
    }

    // The settings choose the set.
    S().G_D_FT_SZ = 14;
    // Size 14 is none of 10, 11 and 12 and so falls back to the size 11 set (_M); a method setting
    // of 0 adds _WM. The next pair, 12 and 1, gives _B alone, which shows that the settings are
    // read at each call.
    S().G_D_MTHD_SHOW = 0;
    r.testName = QStringLiteral("STOOL");
    EXPECT_EQ(printResultReportAsSet(r).designer, QStringLiteral("RPTUS_M_WM"));
    S().G_D_FT_SZ = 12;
    S().G_D_MTHD_SHOW = 1;
    EXPECT_EQ(printResultReportAsSet(r).preview->model().name, QStringLiteral("RPTUS_B"));

    // Nothing chosen, or only the print choice's end row: nothing shown, nothing said.
    ResultReport none = r;
    none.rows = numberedLines(0);
    // The blank description marks this as the choice's end row; with a real description the same
    // text would count as a result line.
    none.rows.addRow({1, QStringLiteral(" "), kChoiceEndOfReport, QStringLiteral(" "), QStringLiteral(" ")});
    // The second case is a default report, whose table has had no rows put into it at all.
    for (const ResultReport& empty : {none, ResultReport{}}) {
        const ResultPrintOutcome out = PRT1(empty);
        EXPECT_EQ(out.outcome, ResultPrintOutcome::Outcome::NothingToPrint);
        EXPECT_FALSE(out.preview);
        EXPECT_TRUE(out.error.isEmpty());
    }

    // Printed at once: with no printer installed the pages become a PDF in prints/.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        r.preview = false;
        const ResultPrintOutcome out = PRT_B_WM(r);
        ASSERT_EQ(out.outcome, ResultPrintOutcome::Outcome::Printed) << out.error.toStdString();
        EXPECT_FALSE(out.preview);
        EXPECT_TRUE(QFileInfo::exists(out.print.pdfPath));
        // Both sides are made absolute, so a relative prints directory compares equal too.
        EXPECT_EQ(QFileInfo(out.print.pdfPath).absolutePath(), QFileInfo(AppPaths::printsDir()).absoluteFilePath());
        if (haveTool("pdftotext"))
            EXPECT_TRUE(pdfText(out.print.pdfPath).contains(QStringLiteral("Haemoglobin")));
    }

}
