// The reporting date's quick entry box, left without Enter: the typed short date is not
// taken, and the reporting date shows again as it was, so the screen never shows a date the
// report will not print.
#include "reports/load_fixture.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class QuickReportDateLeave : public ReportLoadFixture {
protected:
    FRMRP* openLoaded()
    {
        addPrintValue("PANEL", "PATHOLOGY");
        addTemplate({.test = "PANEL", .tsCode = "41", .tCode = 1, .description = QStringLiteral("HAEMOGLOBIN"),
                     .type = " ", .style = "N", .method = "M", .reportName = "PATHOLOGY REPORT"});
        addSale({.billNo = 7, .ref = "17", .item = "PANEL", .tsCode = "41"});
        return openReportDeskOnBill("05/03/2024", "17");
    }
};

}  // namespace

TEST_F(QuickReportDateLeave, LeavingWithoutEnterShowsTheReportingDateUnchanged)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    const QList<std::pair<const char*, std::function<void()>>> ways{
        {"Tab", [f] {
             pressKey(Qt::Key_Tab);
             EXPECT_EQ(QApplication::focusWidget(), f->TXTINV);  // on, as from the reporting date
         }},
        {"click on the investigation box", [f] { f->TXTINV->setFocus(Qt::MouseFocusReason); }},
        {"click on the grid", [f] { f->MF3->setFocus(Qt::MouseFocusReason); }}};
    for (const auto& [how, leave] : ways) {
        SCOPED_TRACE(how);
        const QString before = f->txtcdt->text();
        f->txtcdt->setFocus();
        typeKeys("9");
        ASSERT_TRUE(f->TXTRDTW->isVisible());
        ASSERT_FALSE(f->txtcdt->isVisible());
        leave();
        EXPECT_FALSE(f->TXTRDTW->isVisible());
        EXPECT_TRUE(f->txtcdt->isVisible());
        EXPECT_EQ(f->txtcdt->text(), before);
    }

    // Enter still takes the short date.
    f->txtcdt->setFocus();
    typeKeys("7/3");
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->txtcdt->isVisible());
    EXPECT_FALSE(f->TXTRDTW->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->txtcdt);
    EXPECT_TRUE(f->txtcdt->text().startsWith("07/03/")) << f->txtcdt->text().toStdString();
}
