// Taking the referring doctor leads to the bill grid's first test name, shown as the cell
// with the focus, however the doctor was taken.
#include "billing/BillFormFixture.h"

#include "common/Vb.h"
#include "platform/forms/VbEvents.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

TEST_F(BillFormTest, TakingTheDoctorLeadsToTheFirstTestNameInTheFocusColour)
{
    struct Case {
        const char* how;
        const char* typed;
        QList<Qt::Key> keys;
        const char* doctor;
    };
    const QList<Case> cases{
        {"typed and Enter", "ram", {Qt::Key_Return}, "Dr. RAMAN"},
        {"typed and Esc", "anil", {Qt::Key_Escape}, "ANIL KUMAR"},
        {"Enter twice on an empty box", "", {Qt::Key_Return, Qt::Key_Return}, " SELF"},
        {"Enter in the list", "", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "Dr. ANIL KUMAR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        FRMBILL* f = open();
        f->TXTINV->setFocus();
        typeKeys(QString::fromLatin1(c.typed));
        for (Qt::Key k : c.keys)
            pressKey(k);
        EXPECT_EQ(Trim(f->TXTINV->text()), Trim(QString::fromLatin1(c.doctor)));
        ASSERT_EQ(focus(), f->MF2);
        EXPECT_EQ(f->MF2->Row(), 1);
        EXPECT_EQ(f->MF2->Col(), ColName);
        // The cell the next key goes to is the one in the focus colour.
        EXPECT_EQ(f->MF2->CellBackColor(1, ColName), kFocusRed);
        Forms().unload(FRMBILL::Name);
        flushDeletes();
    }
}
