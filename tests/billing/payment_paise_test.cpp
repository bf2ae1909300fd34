// A payment typed with paise is stored with them, beside the due reckoned from it, so the
// stored figures add up (net = paid + due) and the printed bill shows what was stored.
#include "BillFormFixture.h"

#include "billing/FRMBILLed.h"
#include "platform/report/ReportOutput.h"
#include "support/PrintCapture.h"
#include "platform/report/ReportPages.h"

#include <QSqlQuery>

#include <optional>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class PaymentWithPaise : public BillFormTest {
protected:
    void SetUp() override
    {
        BillFormTest::SetUp();
        setSetting(QStringLiteral("D_BILL_PP"), 0);
        setSetting(QStringLiteral("D_REQ_P"), 0);
        caught.emplace(pages);
    }
    void TearDown() override
    {
        caught.reset();
        BillFormTest::TearDown();
    }
    // The text a control printed on the first page of the last print.
    QString printed(const char* control) const
    {
        if (pages.isEmpty() || pages.last().pages.isEmpty())
            return QStringLiteral("<nothing printed>");
        const PageItem* it = pages.last().pages.first().item(QLatin1String(control));
        return it ? it->text : QString();
    }
    // The money of the stored bill: SALES (first line) then DSALE, each "net|paid|due|refund".
    QStringList storedMoney()
    {
        return rows(QStringLiteral("SELECT TOT_AMT, PAYMENT, DUE_AMT FROM SALES WHERE SL = 1"))
               + rows(QStringLiteral("SELECT NET_AMOUNT, PAYMENT, DUES, AMT_REFUND FROM DSALE"));
    }
    QList<PageModel> pages;
    std::optional<CaughtPrints> caught;
};

}  // namespace

TEST_F(PaymentWithPaise, IsStoredAndPrintedWithItsPaiseBesideTheDue)
{
    // 150.5 paid on 550 was stored as PAYMENT 150 beside DUES 399.5 and printed as
    // "Amount Paid 150" over "Amount Due 399.50".
    FRMBILL* f = open();
    readyForTests(f);
    for (const char* name : {"alk", "tsh"}) {
        typeKeys(QString::fromLatin1(name));
        pressKey(Qt::Key_Return);
    }
    ASSERT_EQ(f->LBLTOT->text(), QStringLiteral("550.00"));
    f->txtname->setText(QStringLiteral("RAVI"));
    f->txtpay->setFocus();
    f->txtpay->selectAll();
    typeKeys(QStringLiteral("150.5"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtpay->text(), QStringLiteral("150.5"));
    EXPECT_EQ(f->lbldue->text(), QStringLiteral("399.50"));

    f->txtdisp->setFocus();
    prompts.answer(QStringLiteral("PRINT BILL"), true);
    pressKey(Qt::Key_F2);
    prompts.verifyDone();

    EXPECT_EQ(storedMoney(), (QStringList{"550|150.5|399.5", "550.0|150.5|399.5|0.0"}));
    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT NET_AMOUNT - PAYMENT - DUES FROM DSALE"));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 0.0);

    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(printed("lblpay"), QStringLiteral("150.50"));
    EXPECT_EQ(printed("lbldr"), QStringLiteral("Amount Due"));
    EXPECT_EQ(printed("lbldrm"), QStringLiteral("399.50"));
}

TEST_F(PaymentWithPaise, AnOverpaymentWithPaiseIsStoredBesideItsRefund)
{
    FRMBILL* f = open();
    readyForTests(f);
    typeKeys(QStringLiteral("alk"));
    pressKey(Qt::Key_Return);
    f->txtname->setText(QStringLiteral("RAVI"));
    f->txtpay->setFocus();
    f->txtpay->selectAll();
    typeKeys(QStringLiteral("200.75"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->lblrefund->text(), QStringLiteral("50.75"));

    f->txtdisp->setFocus();
    prompts.answer(QStringLiteral("PRINT BILL"), true);
    pressKey(Qt::Key_F2);
    prompts.verifyDone();

    EXPECT_EQ(storedMoney(), (QStringList{"150|200.75|0.0", "150.0|200.75|0.0|50.75"}));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(printed("lblpay"), QStringLiteral("200.75"));
    EXPECT_EQ(printed("lbldr"), QStringLiteral("Amount to be Refund"));
    EXPECT_EQ(printed("lbldrm"), QStringLiteral("50.75"));
}
