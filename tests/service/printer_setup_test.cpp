#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>

#include "billing/BillPrint.h"
#include "billing/SampleDraft.h"
#include "common/FormNames.h"
#include "data/Settings.h"
#include "platform/report/ReportOutput.h"
#include "reports/print/PrintTestSupport.h"
#include "service/FRMPRINTER.h"
#include "support/PrintCapture.h"

using namespace kesta;

namespace {

class PrinterSetupTest : public kesta::test::PrintCaptureTest {
protected:
    void SetUp() override
    {
        PrintCaptureTest::SetUp();
        reportoutput::setSystemPrinters(reportoutput::SystemPrinters{{"BILL-Q", "REPORT-Q"}, "BILL-Q"});
    }
    FRMPRINTER* open() { return qobject_cast<FRMPRINTER*>(Forms().show(forms::FRMPRINTER)); }
};

}  // namespace

TEST_F(PrinterSetupTest, SavedNamesAreStoredInForceAtOnceAndShownAgain)
{
    auto* f = open();
    ASSERT_TRUE(f);
    f->TXT_KOT->setText(QStringLiteral("Lab's report laser"));
    f->TXT_BILL->setText(QString());
    prompts.expect(QStringLiteral("PRINTER SETUP UPDATED"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT D_KOT_PRINTER FROM RPTSS")), QStringList{"Lab's report laser"});
    EXPECT_EQ(column(QStringLiteral("SELECT D_BILL_PRINTER FROM RPTSS")), QStringList{" "});
    EXPECT_EQ(S().G_D_KOT_PRINTER, QStringLiteral("Lab's report laser"));
    EXPECT_EQ(S().G_D_BILL_PRINTER, QStringLiteral(" "));

    Forms().unload(forms::FRMPRINTER);
    f = open();
    EXPECT_EQ(f->TXT_KOT->text(), QStringLiteral("Lab's report laser"));
    EXPECT_EQ(f->TXT_BILL->text(), QStringLiteral(" "));
}

TEST_F(PrinterSetupTest, AFailedSaveSaysSoAndChangesNothingInForce)
{
    auto* f = open();
    ASSERT_TRUE(f);
    sql(QStringLiteral("DELETE FROM RPTSS"));
    S().G_D_KOT_PRINTER = QStringLiteral("OLD");
    f->TXT_KOT->setText(QStringLiteral("NEW"));
    prompts.expect(QStringLiteral("PRINTER SETUP NOT SAVED: the settings row is missing"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(S().G_D_KOT_PRINTER, QStringLiteral("OLD"));
}

TEST_F(PrinterSetupTest, EnterInTheListFillsOnlyTheBoxOfTheChosenKind)
{
    auto* f = open();
    ASSERT_TRUE(f);
    f->List2->clear();
    f->List2->addItems({QStringLiteral("DESK-A"), QStringLiteral("DESK-B")});
    f->TXT_KOT->setText(QStringLiteral("KEEP"));
    f->Option2->setChecked(true);
    f->List2->setCurrentRow(1);
    kesta::test::showActive(f);
    f->List2->setFocus();
    QTest::keyClick(f->List2, Qt::Key_Return);
    EXPECT_EQ(f->TXT_BILL->text(), QStringLiteral("DESK-B"));
    EXPECT_EQ(f->TXT_KOT->text(), QStringLiteral("KEEP"));
    // Taking a printer is no choice in force until it is saved.
    EXPECT_EQ(reportoutput::printerName(), QString());
}

TEST_F(PrinterSetupTest, TheBillPrintsOnTheBillPrinterAndTheCurrentPrinterComesBack)
{
    const billing::SaveResult saved = billing::saveBill(programDb(), kesta::test::sampleDraft(), {});
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    S().G_D_BILL_PRINTER = QStringLiteral("BILL-Q");
    S().G_D_KOT_PRINTER = QStringLiteral("REPORT-Q");
    S().G_D_BILL_PP = 0;
    const billing::BillPrintResult r = billing::printBill(programDb(), saved.billNo, Edition::Barcode);
    ASSERT_EQ(r.outcome, billing::BillPrintResult::Outcome::Printed) << r.error.toStdString();
    EXPECT_EQ(asked, QStringList{"BILL-Q"});
    EXPECT_EQ(reportoutput::printerName(), QString());
}

TEST_F(PrinterSetupTest, AResultReportPrintsOnTheReportPrinter)
{
    S().G_D_BILL_PRINTER = QStringLiteral("BILL-Q");
    S().G_D_KOT_PRINTER = QStringLiteral("REPORT-Q");
    const reports::ResultReport report = printtest::sampleReport(QStringLiteral("CBC"));
    const reports::ResultPrintOutcome r =
        reports::printResultReport(report, reports::DesignerSet{reports::SizeSet::Size10, true}, printtest::allOn());
    ASSERT_EQ(r.outcome, reports::ResultPrintOutcome::Outcome::Printed) << r.error.toStdString();
    EXPECT_EQ(asked, QStringList{"REPORT-Q"});
}

TEST(PrinterQueue, APrintToAQueueThatDoesNotExistIsAnError)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "no printer queue on this machine: with none, prints go to a PDF";
    const reportoutput::ScopedPrinter chosen(QStringLiteral("no-such-queue-4711"));
    PageModel m;
    m.name = QStringLiteral("TEST");
    m.pageSize = QSize(11906, 16838);
    m.pages.append(Page{});
    const PrintResult r = reportoutput::print(m);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("The printer \"no-such-queue-4711\" is not installed."));
}
