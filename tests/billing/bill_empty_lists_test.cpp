// A pick list with no entries does not open on the new-bill screen: it would offer nothing to
// take and cover the lines and boxes below it.
#include "billing/BillFormFixture.h"

using namespace kesta;
using namespace kesta::test;

namespace {
class BillEmptyLists : public BillFormTest {};
}  // namespace

// A group without tests leaves the test list empty: a key on the test name opens no list, and
// Enter with nothing taken ends the lines as on any line without a test. Another group then
// gives the list back.
TEST_F(BillEmptyLists, TheTestListOfAGroupWithoutTestsDoesNotOpen)
{
    sql(QStringLiteral("INSERT INTO TMGP (TEST_GROUP) VALUES ('SEROLOGY')"));
    S().G_D_TEST_GP = 1;
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    readyForTests(f);
    f->TXTGP->setFocus();
    typeKeys(QStringLiteral("ser"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->List1->count(), 0);
    ASSERT_EQ(focus(), f->MF2);
    typeKeys(QStringLiteral("a"));
    EXPECT_FALSE(f->List1->isVisible());
    EXPECT_TRUE(f->TEXT2->text().isEmpty());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->LBLTOT);
    EXPECT_FALSE(f->List1->isVisible());
    EXPECT_TRUE(f->MF2->TextMatrix(1, 1).isEmpty());

    f->TXTGP->setFocus();
    pressKey(Qt::Key_Home, Qt::ShiftModifier);
    typeKeys(QStringLiteral("hor"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->MF2);
    typeKeys(QStringLiteral("t"));
    EXPECT_TRUE(f->List1->isVisible());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("TSH|1|400|400|0"));
    prompts.verifyDone();
}

// With no group in the master the group list opens neither from its box nor after the
// doctor, and Enter in the group box goes on to the grid with every test still listed.
TEST_F(BillEmptyLists, AnEmptyGroupListDoesNotOpen)
{
    sql(QStringLiteral("DELETE FROM TMGP"));
    S().G_D_TEST_GP = 1;
    S().G_TGP = 1;
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    f->TXTSAMP->setFocus();
    pressKey(Qt::Key_Return);  // GENERAL
    f->TXTINV->setFocus();
    typeKeys(QStringLiteral("ram"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->MF2);
    EXPECT_FALSE(f->List6->isVisible());

    f->TXTGP->setFocus();
    typeKeys(QStringLiteral("h"));
    EXPECT_FALSE(f->List6->isVisible());
    EXPECT_EQ(focus(), f->TXTGP);
    // Enter on the box, then again on it emptied: no group is taken, so none narrows the tests.
    for (int i = 0; i < 2; ++i) {
        f->TXTGP->setFocus();
        f->TXTGP->clear();
        pressKey(Qt::Key_Return);
        EXPECT_FALSE(f->List6->isVisible());
        EXPECT_EQ(focus(), f->MF2);
        EXPECT_EQ(f->List1->count(), 7);
    }
    typeKeys(QStringLiteral("tsh"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("TSH|1|400|400|12"));
    prompts.verifyDone();
}
