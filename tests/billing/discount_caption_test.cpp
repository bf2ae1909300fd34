// The discount box says what its number is: the caption beside it names rupees or per cent
// as the discount setting takes the number, on every screen that takes a bill's discount,
// before and after a bill is loaded and its figures reckoned; and the note about a refused key
// gives only whole discounts as examples, as a fraction is refused.
#include "billing/StoredBillFixture.h"

#include "billing/FRMDUECOL.h"
#include "common/NumberBox.h"

#include <QTest>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

const QString kRupees = QStringLiteral("DISCOUNT Rs.");
const QString kPerCent = QStringLiteral("DIS. % ");

class DiscountCaption : public StoredBillScreenTest {
protected:
    // The note a key the discount box refuses leaves under it.
    static QString noteOfRefusedKey(BillScreen* f)
    {
        f->txtdisp->setFocus();
        f->txtdisp->selectAll();
        QTest::keyClicks(f->txtdisp, QStringLiteral("x"));
        return refusalShown(f->txtdisp);
    }
    static QString noteFor(bool percent)
    {
        return percent ? QStringLiteral("\"x\" IS NOT TAKEN: TYPE THE DISCOUNT % IN DIGITS (10 OR 15)")
                       : QStringLiteral("\"x\" IS NOT TAKEN: TYPE THE DISCOUNT IN DIGITS (300 OR 1,500)");
    }
};

}  // namespace

TEST_F(DiscountCaption, TheNewBillScreenSaysRupeesOrPerCentAndGivesWholeExamples)
{
    for (const bool percent : {false, true}) {
        SCOPED_TRACE(percent);
        setSetting(QStringLiteral("D_DIS_PER"), percent ? 1 : 0);
        FRMBILL* f = open();
        ASSERT_TRUE(f);
        const QString caption = percent ? kPerCent : kRupees;
        EXPECT_EQ(f->LBLDIS_C->text(), caption);
        EXPECT_EQ(noteOfRefusedKey(f), noteFor(percent));
        // A discount taken with Enter leaves the caption as it was.
        readyForTests(f);
        typeKeys(QStringLiteral("alk"));
        pressKey(Qt::Key_Return);
        f->txtdisp->setFocus();
        f->txtdisp->selectAll();
        typeKeys(QStringLiteral("10"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->lbldisamt->text(), percent ? "15.00" : "10.00");
        EXPECT_EQ(f->LBLDIS_C->text(), caption);
        f->Form_Activate();
        EXPECT_EQ(f->LBLDIS_C->text(), caption);
        Forms().unload(FRMBILL::Name);
        flushDeletes();
    }
    prompts.verifyDone();
}

TEST_F(DiscountCaption, TheScreensOfAStoredBillSayRupeesOrPerCentBeforeAndAfterTheLoad)
{
    storeBill();
    for (const QString& screen : {FRMBILLed::Name, FRMBILLE::Name}) {
        for (const bool percent : {false, true}) {
            SCOPED_TRACE(screen.toStdString() + (percent ? " per cent" : " rupees"));
            setSetting(QStringLiteral("D_DIS_PER"), percent ? 1 : 0);
            StoredBillScreen* f = openModify(screen);
            ASSERT_TRUE(f);
            const QString caption = percent ? kPerCent : kRupees;
            EXPECT_EQ(f->LBLDIS_C->text(), caption);
            loadByKeys(f, QStringLiteral("17"));
            ASSERT_EQ(f->txtname->text(), "RAVI");
            EXPECT_EQ(f->LBLDIS_C->text(), caption);
            EXPECT_EQ(noteOfRefusedKey(f), noteFor(percent));
            f->txtdisp->selectAll();
            typeKeys(QStringLiteral("10"));
            pressKey(Qt::Key_Return);
            EXPECT_EQ(f->LBLDIS_C->text(), caption);
            f->Form_Activate();
            EXPECT_EQ(f->LBLDIS_C->text(), caption);
            Forms().unload(screen);
            flushDeletes();
        }
    }
    prompts.verifyDone();
}

TEST_F(DiscountCaption, TheDuesScreenSaysRupeesOrPerCentOfTheDiscountItShows)
{
    storeBill();
    for (const bool percent : {false, true}) {
        SCOPED_TRACE(percent);
        setSetting(QStringLiteral("D_DIS_PER"), percent ? 1 : 0);
        FRMDUECOL* f = openDues();
        ASSERT_TRUE(f);
        const QString caption = percent ? kPerCent : kRupees;
        EXPECT_EQ(f->LBLDIS_C->text(), caption);
        EXPECT_EQ(noteOfRefusedKey(f), noteFor(percent));
        f->txtdisp->selectAll();
        typeKeys(QStringLiteral("5"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->LBLDIS_C->text(), caption);
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        pressKey(Qt::Key_Return);
        f->TXTREF->selectAll();
        typeKeys(QStringLiteral("17"));
        pressKey(Qt::Key_Return);
        ASSERT_TRUE(f->loadedBill());
        EXPECT_EQ(f->LBLDIS_C->text(), caption);
        f->Form_Activate();
        EXPECT_EQ(f->LBLDIS_C->text(), caption);
        Forms().unload(FRMDUECOL::Name);
        flushDeletes();
    }
    prompts.verifyDone();
}
