// The delete and cancellation screens show a stored bill's totals in the edit form's way: every
// figure in the amount form, a discount of nothing as ".00" and, with nothing paid, the whole
// net as due, on the load and when Enter in the discount and payment boxes reckons them again.
// What was collected on the bill since billing stands in a box of its own, so the boxes add up
// to the due; and a look-up that finds nothing leaves no figure of the bill shown before.
#include "billing/BillFormFixture.h"

#include "billing/FRMBILLD.h"
#include "billing/ScreenCaptions.h"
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

// Gross 550, discount 55, charge 20 (net 515), 100 paid at billing and 114.25 collected since
// in two receipts: 300.75 due, and every figure of that sum stands in a box.
TEST_F(ViewedBillTotals, TheReceiptsSinceBillingShowAndTheBoxesAddUpToTheDue)
{
    sql("UPDATE SALES SET AMOUNT = 430 WHERE BILL_NO = 57 AND ITEM = 'BS'");
    sql("UPDATE SALES SET DISCP = '55', DISCOUNT = 55, D_COL_CH = 20, PAYMENT = 100 WHERE BILL_NO = 57");
    for (const char* received : {"60", "54.25"})
        sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, DUES_BAL, REC_DT) VALUES (57, '17', ?, 0, '2024-03-06')",
            {QString::fromLatin1(received).toDouble()});
    for (const bool deleting : {true, false}) {
        const QString name = deleting ? forms::FRMBILLD : forms::rm;
        SCOPED_TRACE(name.toStdString());
        BillScreen* f = deleting ? onDelete() : onCancellation();
        ASSERT_TRUE(f);
        for (const bool reckonedAgain : {false, true}) {
            SCOPED_TRACE(reckonedAgain ? "after Enter in the discount and the payment" : "as loaded");
            if (reckonedAgain) {
                f->txtdisp->setFocus();
                pressKey(Qt::Key_Return);
                ASSERT_EQ(focus(), f->txtpay);
                pressKey(Qt::Key_Return);
            }
            QWidget* later = boxCaptioned(f, QStringLiteral("Received Later"));
            ASSERT_TRUE(later) << "no box shows the receipts since billing";
            EXPECT_EQ(textOf(later), "114.25");
            const QString shown = QStringList{f->LBLTOT->text(), f->lbldisamt->text(), f->LBLCOL_CH->text(),
                                              f->LBLDISTOT->text(), f->lbldue->text()}
                                      .join(QLatin1Char('|'));
            EXPECT_EQ(shown, "550.00|55.00|20.00|515.00|300.75");
            EXPECT_EQ(amountOf(f->txtpay->text()), 100);
            // TOTAL - discount + charge - paid - received = due, read off the boxes.
            const double due = amountOf(f->LBLTOT->text()) - amountOf(f->lbldisamt->text())
                             + amountOf(f->LBLCOL_CH->text()) - amountOf(f->txtpay->text()) - amountOf(textOf(later));
            EXPECT_NEAR(due, amountOf(f->lbldue->text()), 0.001);
            EXPECT_EQ(f->lblrefund->text(), "");
        }
        Forms().unload(name);
        flushDeletes();
    }
}

// A bill with a charge and a receipt, then a number that finds nothing: no box keeps a figure
// of the bill shown before.
TEST_F(ViewedBillTotals, ALookUpThatFindsNothingLeavesNoFigureOfTheBillBefore)
{
    sql("UPDATE SALES SET D_COL_CH = 50, PAYMENT = 100 WHERE BILL_NO = 57");
    sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, DUES_BAL, REC_DT) VALUES (57, '17', 40, 0, '2024-03-06')");
    for (const bool deleting : {true, false}) {
        const QString name = deleting ? forms::FRMBILLD : forms::rm;
        SCOPED_TRACE(name.toStdString());
        BillScreen* f = deleting ? onDelete() : onCancellation();
        ASSERT_TRUE(f);
        ASSERT_EQ(f->TXTCOL_CH->text(), "50");
        ASSERT_EQ(f->LBLCOL_CH->text(), "50.00");
        QWidget* later = boxCaptioned(f, QStringLiteral("Received Later"));
        EXPECT_TRUE(later) << "no box shows the receipts since billing";
        if (later)
            EXPECT_EQ(textOf(later), "40.00");

        QLineEdit* number = deleting ? f->TXTREF : f->txtkot;
        number->setFocus();
        number->selectAll();
        typeKeys(QStringLiteral("99"));
        prompts.expect(deleting ? "REF NO NOT FOUND" : "BILL/REG. NO NOT FOUND");
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        EXPECT_EQ(f->txtname->text(), "");
        EXPECT_EQ(f->TXTCOL_CH->text(), "");
        EXPECT_EQ(f->LBLCOL_CH->text(), "");
        if (later)
            EXPECT_EQ(textOf(later), "");
        EXPECT_EQ(f->lbldue->text(), "");
        Forms().unload(name);
        flushDeletes();
    }
}
