// The total box and the grid's colours under the keys: a total typed over the lines is
// refused and the walk goes on into the discount box, so the discount typed next lands there;
// the dues screen's total box takes no typing at all; and a test added on the new bill leaves
// only the cell the cursor is on red.
#include "billing/BillFormFixture.h"

#include "billing/BillLine.h"
#include "billing/BillTotals.h"
#include "platform/forms/VbEvents.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class NewBillTotalBox : public BillFormTest, public ::testing::WithParamInterface<Edition> {
protected:
    Edition edition() const override { return GetParam(); }
    // ALKALINE PHOSPHATASE and BLOOD SUGAR by keys: 150 + 60 = 210.
    FRMBILL* openOnTwoTests()
    {
        FRMBILL* f = open();
        if (!f)
            return nullptr;
        readyForTests(f);
        for (const char* name : {"alk", "blo"}) {
            typeKeys(QString::fromLatin1(name));
            pressKey(Qt::Key_Return);
        }
        return f;
    }
};

bool isRed(const QColor& c) { return c == kFocusRed || c == BillScreen::kCellRed; }

}  // namespace

TEST_P(NewBillTotalBox, ATotalTypedOverTheLinesIsRefusedAndTheDiscountTypedNextLandsInTheDiscountBox)
{
    FRMBILL* f = openOnTwoTests();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->LBLTOT->text(), QStringLiteral("210.00"));
    f->LBLTOT->setFocus();
    f->LBLTOT->selectAll();
    typeKeys(QStringLiteral("500"));
    prompts.expect(totalIsTheLinesText(210));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(f->LBLTOT->text(), QStringLiteral("210.00"));
    ASSERT_EQ(focus(), f->txtdisp);
    // The discount goes where it is meant to.
    typeKeys(QStringLiteral("10"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(f->LBLTOT->text(), QStringLiteral("210.00"));
    EXPECT_EQ(f->txtdisp->text(), QStringLiteral("10"));
    EXPECT_EQ(f->LBLDISTOT->text(), QStringLiteral("200.00"));
    EXPECT_NE(focus(), f->LBLTOT);
}

// After a test is added the cursor stands on the next line's test name: that cell alone is
// red, not the amount cell beside it, nor any cell of the line just added.
TEST_P(NewBillTotalBox, ATestAddedLeavesOnlyTheCurrentCellRed)
{
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    readyForTests(f);
    for (const char* name : {"alk", "blo"}) {
        SCOPED_TRACE(name);
        typeKeys(QString::fromLatin1(name));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->MF2);
        const int row = f->MF2->Row(), col = f->MF2->Col();
        ASSERT_EQ(col, ColName);
        EXPECT_TRUE(isRed(f->MF2->CellBackColor(row, col)));
        for (int r = 1; r <= row + 1; ++r)
            for (int c = ColName; c <= BillLineCols; ++c) {
                if ((r == row && c == col) || f->MF2->ColWidth(c) == 0)
                    continue;
                EXPECT_FALSE(isRed(f->MF2->CellBackColor(r, c))) << "cell " << r << "," << c;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, NewBillTotalBox, ::testing::Values(Edition::Barcode, Edition::Sms),
                         [](const ::testing::TestParamInfo<Edition>& info) {
                             return info.param == Edition::Sms ? std::string("Older") : std::string("Newer");
                         });

// The dues screen stores no bill: its total box shows the lines' sum and takes no typing, and
// Enter there still leads on to the discount without a word.
TEST_F(BillFormTest, TheDuesScreensTotalBoxTakesNoTyping)
{
    FRMDUECOL* f = openDues();
    ASSERT_NE(f, nullptr);
    f->MF2->setFocus();
    f->MF2->setCell(1, 1);
    typeKeys(QStringLiteral("alk"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("1"));
    pressKey(Qt::Key_Return);  // the quantity: the amount and the total
    const QString total = f->LBLTOT->text();
    ASSERT_EQ(amountOf(total), 150);
    f->LBLTOT->setFocus();
    ASSERT_EQ(focus(), f->LBLTOT);
    f->LBLTOT->setCursorPosition(0);
    typeKeys(QStringLiteral("500"));
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(f->LBLTOT->text(), total);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(f->LBLTOT->text(), total);
    EXPECT_EQ(focus(), f->txtdisp);
}
