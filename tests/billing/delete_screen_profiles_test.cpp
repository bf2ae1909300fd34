// The delete screen's profile list offers the tests that have priced lines to narrow the
// test list to; rows of the test master that only lead to a menu form are no profiles.
#include "billing/BillFormFixture.h"

#include "billing/FRMBILLD.h"
#include "common/FormNames.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

TEST_F(BillFormTest, TheDeleteScreensProfilesAreTheTestsWithPricedLines)
{
    // Rows a new folder gives the test master so that the utility menu lists its forms.
    int code = 90;
    for (const char* menuRow : {"DUES LIST", "STOCK", "FORMULATION", "BILL DELETE"})
        sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, T_CODE, TS_TYPE) VALUES (?, ?, 'Single')"),
            {QString::fromLatin1(menuRow), ++code});
    auto* f = qobject_cast<FRMBILLD*>(Forms().show(forms::FRMBILLD));
    ASSERT_NE(f, nullptr);
    showActive(f);
    ASSERT_TRUE(f->List5->isVisible());
    EXPECT_EQ(entries(f->List5), (QStringList{"ALKALINE PHOSPHATASE", "BLOOD SUGAR", "PHOSPHORUS", "HAEMOGLOBIN",
                                              "TSH", "LIPID PROFILE"}));
    // The last profile narrows the test list to its priced lines.
    f->List5->setFocus();
    pressKey(Qt::Key_End);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(entries(f->List1), (QStringList{"CHOLESTEROL", "TRIGLYCERIDES"}));
    EXPECT_EQ(focus(), f->MF2);
}
