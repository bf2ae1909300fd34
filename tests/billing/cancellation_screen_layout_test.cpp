// The cancellation screen as it opens and shows a bill: the payment in the pattern of the
// totals, the test-name column's width, and Tab reaching the supervisor password box.
#include "billing/BillFormFixture.h"

#include "billing/SampleDraft.h"
#include "billing/rm.h"
#include "common/FormNames.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class rmLayout : public BillFormTest {
protected:
    void SetUp() override
    {
        BillFormTest::SetUp();
        // Three bills of the sample, paid 150.50 each.
        for (int n : {1, 2, 3}) {
            BillDraft d = sampleDraft();
            d.billNo = QString::number(n);
            d.ref = QString::number(16 + n);
            const SaveResult r = saveBill(programDb(), d, SaveOptions{});
            ASSERT_TRUE(r.ok()) << r.error.toStdString();
        }
    }
    rm* open()
    {
        auto* f = qobject_cast<rm*>(Forms().show(forms::rm));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
};

}  // namespace

TEST_F(rmLayout, ThePaymentShowsWithTwoDecimalsAndTheTestNameColumnIs4000Twips)
{
    rm* f = open();
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->MF2->ColWidth(1), 4000, 15);
    typeKeys(QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->loadedBillNo(), 1);
    EXPECT_EQ(f->txtpay->text(), QStringLiteral("150.50"));
    EXPECT_NEAR(f->MF2->ColWidth(1), 4000, 15);

    // A bill paid nothing and one paid whole rupees.
    sql("UPDATE SALES SET PAYMENT = 0 WHERE BILL_NO = 2");
    sql("UPDATE SALES SET PAYMENT = 200 WHERE BILL_NO = 3");
    for (const auto& [bill, shown] : {std::pair{"2", ".00"}, std::pair{"3", "200.00"}}) {
        SCOPED_TRACE(bill);
        f->txtkot->setFocus();
        f->txtkot->selectAll();
        typeKeys(QLatin1String(bill));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->loadedBillNo(), QString::fromLatin1(bill).toLongLong());
        EXPECT_EQ(f->txtpay->text(), QLatin1String(shown));
    }
}

// The password box is in the Tab order from the start: after the sample box, and Shift+Tab
// from the bill-number box reaches it.
TEST_F(rmLayout, TabReachesThePasswordBoxFromTheStart)
{
    rm* f = open();
    ASSERT_TRUE(f);
    ASSERT_EQ(QApplication::focusWidget(), f->txtkot);
    ASSERT_TRUE(f->TXTPASS->isVisible());
    pressKey(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTPASS);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->txtkot);
    f->TXTSAMP->setFocus();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTPASS);
    // Forward from the bill-number box: the date, the name, the doctor.
    f->txtkot->setFocus();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTINV);
}
