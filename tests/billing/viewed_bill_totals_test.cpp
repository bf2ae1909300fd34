// The delete and cancellation screens show a stored bill's totals in the edit form's way: every
// figure in the amount form, a discount of nothing as ".00" and, with nothing paid, the whole
// net as due, on the load and when Enter in the discount and payment boxes reckons them again.
#include "billing/BillFormFixture.h"

#include "billing/FRMBILLD.h"
#include "billing/SampleDraft.h"
#include "billing/rm.h"
#include "common/FormNames.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class ViewedBillTotals : public BillFormTest {
protected:
    void SetUp() override
    {
        BillFormTest::SetUp();
        // Bill 57, reference 17 of 05/03/2024: ALP 120 and BS 180, no discount, no charge,
        // nothing paid.
        saveSampleBill();
        sql("UPDATE SALES SET DISCP = '0', DISCOUNT = 0, D_COL_CH = 0, PAYMENT = 0 WHERE BILL_NO = 57");
    }
    BillScreen* onDelete()
    {
        FRMBILLD* f = openDelete();
        if (!f)
            return nullptr;
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        f->TXTREF->setFocus();
        f->TXTREF->selectAll();
        typeKeys(QStringLiteral("17"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->loadedBillNo(), 57);
        return f;
    }
    BillScreen* onCancellation()
    {
        auto* f = qobject_cast<rm*>(Forms().show(forms::rm));
        if (!f)
            return nullptr;
        showActive(f);
        f->txtkot->setFocus();
        typeKeys(QStringLiteral("57"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->loadedBillNo(), 57);
        return f;
    }
    static QString totals(BillScreen* f)
    {
        return QStringList{f->LBLTOT->text(), f->lbldisamt->text(), f->LBLDISTOT->text(), f->lbldue->text(),
                           f->lblrefund->text()}
            .join(QLatin1Char('|'));
    }
};

}  // namespace

TEST_F(ViewedBillTotals, EveryFigureStandsInTheAmountForm)
{
    for (const bool deleting : {true, false}) {
        const QString name = deleting ? forms::FRMBILLD : forms::rm;
        SCOPED_TRACE(name.toStdString());
        BillScreen* f = deleting ? onDelete() : onCancellation();
        ASSERT_TRUE(f);
        EXPECT_EQ(totals(f), "300.00|.00|300.00|300.00|");

        // Enter through the discount and payment boxes reckons the same figures again.
        f->txtdisp->setFocus();
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtpay);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->txtpay->text(), "0");
        EXPECT_EQ(totals(f), "300.00|.00|300.00|300.00|");

        // A discount and a part payment: the due with its paise.
        f->txtdisp->setFocus();
        f->txtdisp->selectAll();
        typeKeys(QStringLiteral("20"));
        pressKey(Qt::Key_Return);
        f->txtpay->selectAll();
        typeKeys(QStringLiteral("100.5"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(totals(f), "300.00|20.00|280.00|179.50|");
        Forms().unload(name);
        flushDeletes();
    }
}
