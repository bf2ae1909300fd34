// The commission on a new bill's lines is the commission of the doctor on the bill: a doctor
// changed after the tests were added gives every line his own, however he was taken. A line
// whose commission was marked with F12 keeps its mark.
#include "billing/BillFormFixture.h"

#include "common/Vb.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

TEST_F(BillFormTest, ADoctorChangedAfterTheTestsGivesEveryLineHisCommission)
{
    sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('NIRMALA', 'Dr.', 0)"));
    struct Case {
        const char* how;
        std::function<void(FRMBILL*)> change;
        QStringList stored;  // SALES: test | commission, in line order
    };
    const auto typedOver = [](const char* typed, Qt::Key key) {
        return [typed, key](FRMBILL* f) {
            f->TXTINV->setFocus();
            pressKey(Qt::Key_Home, Qt::ShiftModifier);
            typeKeys(QString::fromLatin1(typed));
            pressKey(key);
        };
    };
    const QList<Case> cases{
        {"typed and Enter, to a doctor of 0 %", typedOver("nirm", Qt::Key_Return),
         {"ALKALINE PHOSPHATASE|0", "TSH|0"}},
        {"typed and Esc, to a doctor without a commission", typedOver("seem", Qt::Key_Escape),
         {"ALKALINE PHOSPHATASE|0", "TSH|0"}},
        {"Enter on SELF in the list",
         [](FRMBILL* f) {
             f->TXTINV->setFocus();
             pressKey(Qt::Key_Down);
             while (currentEntry(f->DLIST) != QLatin1String(" SELF"))
                 pressKey(Qt::Key_Up);
             pressKey(Qt::Key_Return);
         },
         {"ALKALINE PHOSPHATASE|0", "TSH|0"}},
        {"typed and Enter, to a doctor of 13.5 %", typedOver("anil", Qt::Key_Return),
         {"ALKALINE PHOSPHATASE|14", "TSH|14"}},
        {"the second line marked with F12 first",
         [typedOver](FRMBILL* f) {
             f->MF2->setFocus();
             f->MF2->setCell(2, ColName);
             pressKey(Qt::Key_F12);
             ASSERT_EQ(f->MF2->TextMatrix(2, ColDrcp), QStringLiteral("1"));
             typedOver("nirm", Qt::Key_Return)(f);
         },
         {"ALKALINE PHOSPHATASE|0", "TSH|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        sql(QStringLiteral("DELETE FROM SALES"));
        sql(QStringLiteral("DELETE FROM DSALE"));
        FRMBILL* f = open();
        f->txtname->setText(QStringLiteral("RAVI"));
        twoTests(f);  // under Dr. RAMAN, 12.5 %
        ASSERT_EQ(lineOf(f, 1), QStringLiteral("ALKALINE PHOSPHATASE|1|150|150|12"));
        ASSERT_EQ(lineOf(f, 2), QStringLiteral("TSH|1|400|400|12"));
        c.change(f);
        ASSERT_NE(f->TXTINV->text(), QStringLiteral("Dr. RAMAN"));

        prompts.answer(QStringLiteral("PRINT BILL"), false);
        f->Command3->click();
        prompts.verifyDone();
        EXPECT_EQ(rows("SELECT ITEM, CAST(CPER AS INTEGER) FROM SALES ORDER BY SL"), c.stored);
        Forms().unload(FRMBILL::Name);
        flushDeletes();
    }
}
