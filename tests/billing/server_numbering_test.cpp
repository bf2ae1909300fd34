// The bill screen on a database server: the save draws the bill and reference numbers whatever
// the numbering setting says, so a desk never offers numbers another desk takes meanwhile.
#include "BillFormFixture.h"

#include "billing/SampleDraft.h"
#include "support/TestServer.h"

#include <QDate>

using namespace kesta;
using namespace kesta::test;

TEST_F(BillFormTest, OnAServerTheSaveDrawsTheNumbersAnotherDeskTookWhileTheBillWasTyped)
{
    if (!test::serverUnderTest())
        GTEST_SKIP() << "needs a database server (scripts/test starts one)";
    setSetting(QStringLiteral("D_BILL_NETWORK"), 0);
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    // Nothing is drawn, nor offered, when the screen opens.
    EXPECT_FALSE(f->txtkot->isVisible());
    EXPECT_FALSE(f->TXTREF->isVisible());
    EXPECT_TRUE(f->TXTREF->text().isEmpty());

    // Another desk saves the day's first bill while this one is typed.
    billing::BillDraft other = sampleDraft();
    other.billNo = QStringLiteral("1");
    other.ref = QStringLiteral("1");
    other.billDate = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    other.name = QStringLiteral("OTHER DESK");
    ASSERT_TRUE(billing::saveBill(anotherDesk(), other, {}).ok());

    f->txtname->setFocus();
    typeKeys(QStringLiteral("RAVI"));
    pressKey(Qt::Key_Return);
    twoTests(f);
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT BILL_NO || '|' || DREF || '|' || NAME FROM DSALE ORDER BY BILL_NO")),
              (QStringList{"1|1|OTHER DESK", "2|2|RAVI"}));
}
