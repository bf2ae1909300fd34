// The general report as printed: its reference line reads "Ref No." and its name line has no
// colon on the designer; the named reports of the print database print within the report
// printer's four margins on either paper.
#include "load_fixture.h"

#include "../platform/report/ReportTestSupport.h"
#include "common/FormNames.h"
#include "reports/FRMRP_D.h"
#include "reports/general/FRMGN.h"
#include "reports/general/GeneralPrint.h"
#include "reports/printlayout/LayoutPrint.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace kesta::test {
namespace {

using namespace reports::general;

// Texts come in page order, then in the order of the page's items. A control with no text item on
// any page gives an empty list, which is how the callers check that a label did not print;
// comparing whole lists also catches a label printed twice.
QStringList printedTexts(const PageModel& m, const char* control)
{
    QStringList out;
    for (const Page& p : m.pages)
        for (const PageItem* it : p.itemsOf(QLatin1String(control)))
            if (it->kind == PageItem::Kind::Text)
                out << it->text;
    return out;
}

TEST(GeneralDesignerCaptions, TheReferenceLineReadsRefNoAndTheNameLineHasNoColon)
{
    // A number with leading blanks is expected back exactly as typed, not trimmed. Three blanks
    // count as no reference, and then the label goes along with the number.
    for (const char* ref : {"17", "  17", "   "}) {
        SCOPED_TRACE(ref);
        auto rpt = reports::openPrintLayout(QStringLiteral("RPTGN"), QString());
        ASSERT_NE(rpt, nullptr);
        GeneralPrintJob job;
        job.header.ref = QString::fromLatin1(ref);
        job.header.name = QStringLiteral("RAVI KUMAR");
        job.header.title = QStringLiteral("Mr. ");
        job.billNo = 11;
        ReportRows rows = printRows(job.header, blankLines(), PrintRowSettings{});
        rows.addRow({});
        rpt->setDataSource(rows);
        // Both the rows and the fill have to be in place before pages() is called, because the
        // checks read only the page model it returns.
        fillGeneralReport(*rpt, job, generalPrintSettings(reports::ReportPrintSettings{}));
        const PageModel m = rpt->pages();
        ASSERT_FALSE(m.pages.isEmpty());
        const bool blank = QString::fromLatin1(ref).trimmed().isEmpty();
        EXPECT_EQ(printedTexts(m, "lblr"), blank ? QStringList() : QStringList{QStringLiteral("Ref No.")});
        EXPECT_EQ(printedTexts(m, "lblref"), blank ? QStringList() : QStringList{QString::fromLatin1(ref)});
        EXPECT_EQ(printedTexts(m, "LBLTC"), QStringList()) << "the name line's colon";
        // The title brings its own trailing blank, so "Mr. " and "RAVI KUMAR" must print with one
        // blank between them, not two.
        EXPECT_EQ(printedTexts(m, "lbln"), QStringList{QStringLiteral("Mr. RAVI KUMAR")});
    }
}

class GeneralNamedReportMargins : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(forms::FRMGN, [] { return new FRMGN; });
        Forms().add(FRMRP_D::Name, [] { return new FRMRP_D; });
        standIns({QStringLiteral("FRMI")}, VbForm::Kind::MdiChild);
        sql(QStringLiteral("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, DV, PV, RPT_TYPE) VALUES (7, 'G', 'GENERAL', "
                           "'GENERAL EXAMINATION', 'GENERAL', 'Descriptive')"));
        addTemplate({.test = "GENERAL", .tCode = 1, .description = "Colour", .value = "Pale yellow"});
        addTemplate({.test = "GENERAL", .tCode = 2, .description = "END"});
        // Reference 5 on 5 March 2024 is what namePlace opens, and code 7 ties the bill's line to
        // the test inserted above.
        addSale({.billNo = 11, .date = {2024, 3, 5}, .ref = "5", .item = "GENERAL", .tCode = "7",
                 .name = "RAVI KUMAR", .title = "Mr. ", .age = "45", .sex = "Yrs./M", .doctor = "DR. MEHTA"});
        setSetting(QStringLiteral("D_REF_DT"), 1);
        setSetting(QStringLiteral("D_PRINT_MOD"), QStringLiteral("A"));
        G().CUR_TEST_NAME = QStringLiteral("GENERAL");
        RP().SEL_REF_NO.clear();
    }
    void TearDown() override
    {
        // On its normal path namePlace has already unloaded the form. This covers its early
        // return, so that no form is left when the base fixture is taken down.
        Forms().unload(forms::FRMGN);
        flushDeletes();
        ReportLoadFixture::TearDown();
    }

    // Where the patient's name starts on the first page of PRINT PREVIEW's print, in points
    // from the paper's top left corner.
    std::optional<QPointF> namePlace(int paper, int left, int top)
    {
        // The settings are written before the form is shown, and the form is unloaded at the end,
        // so a second call does not run on a form opened under the first call's margins.
        setSetting(QStringLiteral("D_RPT_TY"), paper);
        setSetting(QStringLiteral("DlFM"), left);
        setSetting(QStringLiteral("DTPM"), top);
        // Plain paper's own margins, which the named reports do not take.
        setSetting(QStringLiteral("D_LEFT_MRJ_WHD"), 300);
        setSetting(QStringLiteral("D_TOP_MRJ_WHD"), 300);
        auto* f = qobject_cast<FRMGN*>(Forms().show(forms::FRMGN));
        // ASSERT_NE cannot be used here, since it returns void and this function returns a value;
        // hence the expectation followed by a return of its own.
        EXPECT_NE(f, nullptr);
        if (!f)
            return std::nullopt;
        showActive(f);
        EXPECT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
        f->TXTSPECI->setText(QStringLiteral("Urine"));
        // Paper and margins are part of the file name (named-0-360-360.pdf), so the existence
        // check below cannot be met by the print of another call.
        const QString pdf = home.filePath(QStringLiteral("named-%1-%2-%3.pdf").arg(paper).arg(left).arg(top));
        f->pdfOutput = pdf;
        // The space key presses the button that has the focus, so the print takes the same way as
        // at the keyboard. The output path must be set before that.
        f->Command6->setFocus();
        pressKey(Qt::Key_Space);
        Forms().unload(forms::FRMGN);
        flushDeletes();
        EXPECT_TRUE(QFileInfo::exists(pdf));
        // With -bbox pdftotext writes each word with its box in points, measured from the top
        // left; the two 1s limit it to the first page and the dash sends the result to standard
        // output.
        const QString words = reporttest::run("pdftotext", {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                           QStringLiteral("1"), QStringLiteral("-l"),
                                                           QStringLiteral("1"), pdf, QStringLiteral("-")});
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>RAVI</word>"));
        // The word found is the name after "Mr. ", so its x lies somewhat right of where the
        // printed line begins. That suits the lower bounds the test checks.
        const auto m = word.match(words);
        EXPECT_TRUE(m.hasMatch()) << words.left(2000).toStdString();
        if (!m.hasMatch())
            return std::nullopt;
        return QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
};

TEST_F(GeneralNamedReportMargins, TheFourReportMarginsHoldOnBothPapers)
{
    if (!reporttest::haveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    for (int paper : {0, 1}) {
        SCOPED_TRACE(paper ? "letterhead paper" : "plain paper");
        // Margins are in twentieths of a point: 360 is 18 points, 1440 is 72 and 1080 is 54.
        const auto narrow = namePlace(paper, 360, 360);
        const auto wide = namePlace(paper, 1440, 1080);
        ASSERT_TRUE(narrow && wide);
        // The text starts within the margins asked for (a report wider than the room left
        // is printed a little smaller, so its texts do not move by the margins' difference).
        EXPECT_GE(narrow->x(), 360 / 20.0);
        EXPECT_GE(wide->x(), 1440 / 20.0);
        EXPECT_GE(wide->y(), 1080 / 20.0);
        // The margins differ by 54 points across and 36 down; the lower limits of 30 and 18 leave
        // room for the smaller print. Had the print taken the 300s, both calls would give the same
        // place and these checks would fail.
        EXPECT_GT(wide->x() - narrow->x(), 30);
        EXPECT_GT(wide->y() - narrow->y(), 18);
    }
}

}  // namespace
}  // namespace kesta::test
