// The new-bill screen driven through its key table, in both editions.
#include "billing/BillFormFixture.h"

#include "support/BillKeyTable.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class FRMBILLKeyTable : public BillFormTest, public ::testing::WithParamInterface<Edition> {
protected:
    Edition edition() const override { return GetParam(); }
};

}  // namespace

TEST_P(FRMBILLKeyTable, EveryKeyOfTheTableDoesWhatItsRowSays)
{
    KeyTableScreen screen;
    screen.open = [] {
        auto* f = qobject_cast<BillScreen*>(Forms().show(FRMBILL::Name));
        if (f)
            showActive(f);
        return f;
    };
    screen.before = [this](BillScreen* b, const KeyRow& row) {
        // A doctor taken from the list by typing, and the box entered again.
        if (row.place == QLatin1String("TXTINV") && row.key == Qt::Key_M) {
            typeKeys(QStringLiteral("ram"));
            pressKey(Qt::Key_Return);
            b->TXTINV->setFocus();
        }
        // A name typed in the doctor or sales-person box: the doctor list shows it chosen.
        if ((row.place == QLatin1String("TXTINV") || row.place == QLatin1String("TXT_SALES_PER"))
            && row.key == Qt::Key_Down)
            typeKeys(QStringLiteral("ram"));
        // The bill date's Up is an ADM user's.
        if (row.place == QLatin1String("TXTRDT") && row.key == Qt::Key_Up)
            G().CUR_USER_TYPE = QStringLiteral("ADM");
        // A test name typed on the first line: the editor and the test list open, the list
        // showing a test chosen with others below it; Down enters the list.
        if (row.place == QLatin1String("TEXT2:1") || row.place == QLatin1String("List1")) {
            readyForTests(qobject_cast<FRMBILL*>(b));
            typeKeys(QStringLiteral("hae"));
            if (row.place == QLatin1String("List1"))
                pressKey(Qt::Key_Down);
        }
    };
    screen.close = [](BillScreen*) {
        Forms().unload(FRMBILL::Name);
        G().CUR_USER_TYPE = QStringLiteral("SADM");
    };
    // Where the save draws the numbers, the screen shows no reference box to type in.
    const bool noReference = numbersDrawnAtSaveOnServer();
    screen.applies = [noReference](const KeyRow& row) { return !(noReference && row.place == QLatin1String("TXTREF")); };
    driveKeyTable(prompts, newBillKeys(), screen);
}

// Tab from PRINT brings the focus to QUIT and no further: the bill being typed stays on the
// screen, and QUIT closes it only when pressed (asking first, as a bill is on it).
TEST_P(FRMBILLKeyTable, TabFromPrintOntoQuitKeepsTheBillBeingTyped)
{
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    readyForTests(f);
    typeKeys(QStringLiteral("alk"));
    pressKey(Qt::Key_Return);
    f->txtname->setText(QStringLiteral("RAVI"));
    f->Command3->setFocus();
    pressKey(Qt::Key_Tab);
    QApplication::processEvents();
    flushDeletes();
    ASSERT_TRUE(Forms().isLoaded(FRMBILL::Name));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(focus(), f->Command2);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("ALKALINE PHOSPHATASE|1|150|150|0"));
    EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI"));
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("FRMUT")));
    prompts.verifyDone();
    // Pressed, it asks; No keeps the bill, Yes leaves for the utility menu.
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    flushDeletes();
    ASSERT_TRUE(Forms().isLoaded(FRMBILL::Name));
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("ALKALINE PHOSPHATASE|1|150|150|0"));
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMBILL::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMUT")));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, FRMBILLKeyTable, ::testing::Values(Edition::Barcode, Edition::Sms),
                         [](const ::testing::TestParamInfo<Edition>& info) {
                             return info.param == Edition::Sms ? std::string("Older") : std::string("Newer");
                         });

namespace {
class NewBillGridSearch : public BillFormTest {};
}  // namespace

// Esc on a test name with nothing typed, answered No, leaves the grid as it was: no test list
// over it. With a search typed, No takes the search up again as it stood; F2, which the hint
// under the grid names for leaving the choice of a test, then closes the list and the editor
// and leads to the discount, as F2 on the grid does, nothing billed.
TEST_F(NewBillGridSearch, EscAnsweredNoOpensNoEmptyListAndF2LeavesTheSearch)
{
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    readyForTests(f);
    ASSERT_EQ(f->MF2->Row(), 1);
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    EXPECT_FALSE(f->List1->isVisible()) << f->List1->count() << " entries";
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_EQ(focus(), f->MF2);

    // A search typed, left with Esc in the editor, and taken up again by Esc, No.
    typeKeys(QStringLiteral("alk"));
    ASSERT_EQ(focus(), f->TEXT2);
    pressKey(Qt::Key_Escape);
    ASSERT_EQ(focus(), f->MF2);
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    ASSERT_EQ(focus(), f->TEXT2);
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("alk"));
    EXPECT_TRUE(f->List1->isVisible());
    pressKey(Qt::Key_F2);
    EXPECT_EQ(focus(), f->txtdisp);
    EXPECT_FALSE(f->List1->isVisible());
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_TRUE(f->MF2->TextMatrix(1, 1).isEmpty());

    // F2 from inside the list does the same; the search starts anew on the grid.
    f->MF2->setFocus();
    f->MF2->setCell(1, 1);
    typeKeys(QStringLiteral("b"));
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->List1);
    pressKey(Qt::Key_F2);
    EXPECT_EQ(focus(), f->txtdisp);
    EXPECT_FALSE(f->List1->isVisible());
    EXPECT_FALSE(f->TEXT2->isVisible());
    f->MF2->setFocus();
    typeKeys(QStringLiteral("tsh"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("TSH|1|400|400|0"));
    prompts.verifyDone();
}
