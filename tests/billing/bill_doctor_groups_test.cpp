// With test-group picking on, the group list follows a doctor of the master taken from the
// doctor list; SELF, which the master does not hold, only fills the doctor box.
#include "billing/BillFormFixture.h"

#include "common/Vb.h"
#include "platform/forms/VbEvents.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

TEST_F(BillFormTest, GroupListFollowsOnlyADoctorOfTheMasterTakenFromTheList)
{
    struct Case {
        int row;  // in the doctor list: " SELF", then the master's names in order
        const char* shown;
        bool groups;
    };
    for (const Case& c : std::initializer_list<Case>{{0, " SELF", false}, {1, "Dr. ANIL KUMAR", true}}) {
        SCOPED_TRACE(c.shown);
        S().G_TGP = 1;
        FRMBILL* f = open();
        f->TXTSAMP->setFocus();
        pressKey(Qt::Key_Return);  // GENERAL
        f->TXTINV->setFocus();
        pressKey(Qt::Key_Down);
        ASSERT_EQ(focus(), f->DLIST);
        f->DLIST->setCurrentRow(c.row);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTINV->text(), QString::fromLatin1(c.shown));
        EXPECT_FALSE(f->DLIST->isVisible());
        EXPECT_EQ(f->List6->isVisible(), c.groups);
        if (c.groups)
            EXPECT_EQ(f->List6->currentRow(), 0);
        ASSERT_EQ(focus(), f->MF2);
        EXPECT_EQ(f->MF2->Row(), 1);
        EXPECT_EQ(f->MF2->Col(), ColName);
        // The grid takes the first test at once.
        typeKeys(QStringLiteral("tsh"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF2->TextMatrix(1, ColName), QStringLiteral("TSH"));
        Forms().unload(FRMBILL::Name);
        flushDeletes();
    }
}
