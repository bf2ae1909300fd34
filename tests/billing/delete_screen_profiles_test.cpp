// The profile list of the bill screens that show one (the delete screen, the bill edit form)
// offers the tests that have priced lines to narrow the
// test list to; rows of the test master that only lead to a menu form are no profiles.
#include "billing/BillFormFixture.h"

#include "billing/FRMBILLD.h"
#include "billing/FRMBILLE.h"
#include "common/FormNames.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

TEST_F(BillFormTest, TheProfilesAreTheTestsWithPricedLines)
{
    // Rows a new folder gives the test master so that the utility menu lists its forms.
    int code = 90;
    for (const char* menuRow : {"DUES LIST", "STOCK", "FORMULATION", "BILL DELETE"})
        sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, T_CODE, TS_TYPE) VALUES (?, ?, 'Single')"),
            {QString::fromLatin1(menuRow), ++code});
    const QStringList profiles{"ALKALINE PHOSPHATASE", "BLOOD SUGAR", "PHOSPHORUS", "HAEMOGLOBIN", "TSH",
                               "LIPID PROFILE"};
    {
        auto* edit = qobject_cast<BillScreen*>(Forms().show(FRMBILLE::Name));
        ASSERT_NE(edit, nullptr);
        showActive(edit);
        ASSERT_TRUE(edit->List5->isVisible());
        EXPECT_EQ(entries(edit->List5), profiles);
        Forms().unload(FRMBILLE::Name);
        flushDeletes();
    }
    {
        // The new bill screen shows no profile list; one made after the opening, with the
        // screen's connection put away, has the same profiles.
        auto* bill = qobject_cast<BillScreen*>(Forms().show(FRMBILL::Name));
        ASSERT_NE(bill, nullptr);
        showActive(bill);
        ASSERT_EQ(bill->List5.ifMade(), nullptr);
        EXPECT_EQ(entries(bill->List5), profiles);
        EXPECT_FALSE(bill->List5->isVisible());
        Forms().unload(FRMBILL::Name);
        flushDeletes();
    }
    auto* f = qobject_cast<FRMBILLD*>(Forms().show(forms::FRMBILLD));
    ASSERT_NE(f, nullptr);
    showActive(f);
    ASSERT_TRUE(f->List5->isVisible());
    EXPECT_EQ(entries(f->List5), profiles);
    // The last profile narrows the test list to its priced lines.
    f->List5->setFocus();
    pressKey(Qt::Key_End);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(entries(f->List1), (QStringList{"CHOLESTEROL", "TRIGLYCERIDES"}));
    EXPECT_EQ(focus(), f->MF2);
}
