// Opening printer setup puts the names of the settings row in force, as the boxes show them:
// a row changed since the start (by another desk of this folder) is what the prints use from
// then on, and a column without a value means no printer of its own.
#include "support/DeskTest.h"

#include "common/FormNames.h"
#include "data/Settings.h"
#include "platform/report/ReportOutput.h"
#include "service/FRMPRINTER.h"

#include <QLineEdit>

using namespace kesta;
using namespace kesta::test;

namespace {

class PrinterSetupLoad : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        reportoutput::setSystemPrinters(reportoutput::SystemPrinters{{"BILL-Q", "REPORT-Q"}, "BILL-Q"});
    }
    void TearDown() override
    {
        reportoutput::setPrinterName(QString());
        DeskTest::TearDown();
    }
};

}  // namespace

TEST_F(PrinterSetupLoad, TheStoredNamesAreInForceOnceTheFormHasShownThem)
{
    struct Case {
        QVariant report, bill;
        QString reportBox, billBox, reportInForce, billInForce;
    };
    const QList<Case> cases{
        {QVariant(), QStringLiteral("BILL-Q"), QString(), QStringLiteral("BILL-Q"), QStringLiteral(" "),
         QStringLiteral("BILL-Q")},
        {QStringLiteral("Lab's report laser"), QVariant(), QStringLiteral("Lab's report laser"), QString(),
         QStringLiteral("Lab's report laser"), QStringLiteral(" ")},
        {QStringLiteral(" "), QStringLiteral("REPORT-Q"), QStringLiteral(" "), QStringLiteral("REPORT-Q"),
         QStringLiteral(" "), QStringLiteral("REPORT-Q")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reportBox.toStdString() + " / " + c.billBox.toStdString());
        S().G_D_KOT_PRINTER = QStringLiteral("AT THE START");
        S().G_D_BILL_PRINTER = QStringLiteral("AT THE START");
        sql(QStringLiteral("UPDATE RPTSS SET D_KOT_PRINTER = ?, D_BILL_PRINTER = ?"), {c.report, c.bill});
        auto* f = qobject_cast<FRMPRINTER*>(Forms().show(forms::FRMPRINTER));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->TXT_KOT->text(), c.reportBox);
        EXPECT_EQ(f->TXT_BILL->text(), c.billBox);
        EXPECT_EQ(S().G_D_KOT_PRINTER, c.reportInForce);
        EXPECT_EQ(S().G_D_BILL_PRINTER, c.billInForce);
        Forms().unload(forms::FRMPRINTER);
    }
}

TEST_F(PrinterSetupLoad, WithoutASettingsRowTheNamesInForceStay)
{
    sql(QStringLiteral("DELETE FROM RPTSS"));
    S().G_D_KOT_PRINTER = QStringLiteral("REPORT-Q");
    S().G_D_BILL_PRINTER = QStringLiteral("BILL-Q");
    auto* f = qobject_cast<FRMPRINTER*>(Forms().show(forms::FRMPRINTER));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->TXT_KOT->text().isEmpty());
    EXPECT_EQ(S().G_D_KOT_PRINTER, QStringLiteral("REPORT-Q"));
    EXPECT_EQ(S().G_D_BILL_PRINTER, QStringLiteral("BILL-Q"));
}
