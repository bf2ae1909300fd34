// A doctor the master holds with a blank before the name (typed so in the master before it
// stored names trimmed) is a doctor of the list like any other: the list offers it, the box
// shows it after the title with one blank, and the bill is saved with it.
#include "billing/BillFormFixture.h"

#include "common/Vb.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

TEST_F(BillFormTest, ADoctorStoredWithABlankBeforeTheNameIsTakenAndSaved)
{
    sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES (' MEERA KRISHNAMURTHY', 'Dr.', 5)"));
    struct Case {
        const char* how;
        std::function<void(FRMBILL*)> take;
        // Esc takes the entry highlighted as the list shows it, without its title.
        QString shown = QStringLiteral("Dr. MEERA KRISHNAMURTHY");
    };
    const QList<Case> cases{
        {"typed and Enter",
         [](FRMBILL*) {
             typeKeys(QStringLiteral("meera"));
             pressKey(Qt::Key_Return);
         }},
        {"typed and Esc",
         [](FRMBILL*) {
             typeKeys(QStringLiteral("krish"));
             pressKey(Qt::Key_Escape);
         },
         QStringLiteral("MEERA KRISHNAMURTHY")},
        {"Enter in the list",
         [](FRMBILL* f) {
             pressKey(Qt::Key_Down);
             for (int i = 0; i < f->DLIST->count() && !currentEntry(f->DLIST).contains(QLatin1String("MEERA")); ++i)
                 pressKey(Qt::Key_Down);
             // The list shows the name as it is read, without the blank before it.
             EXPECT_EQ(currentEntry(f->DLIST), QStringLiteral("MEERA KRISHNAMURTHY"));
             pressKey(Qt::Key_Return);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        sql(QStringLiteral("DELETE FROM SALES"));
        sql(QStringLiteral("DELETE FROM DSALE"));
        FRMBILL* f = open();
        f->txtname->setText(QStringLiteral("RAVI"));
        f->TXTSAMP->setFocus();
        pressKey(Qt::Key_Return);  // GENERAL
        f->TXTINV->setFocus();
        c.take(f);
        EXPECT_EQ(f->TXTINV->text(), c.shown);
        ASSERT_EQ(focus(), f->MF2);
        typeKeys(QStringLiteral("tsh"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->MF2->TextMatrix(1, ColName), QStringLiteral("TSH"));
        EXPECT_EQ(f->MF2->TextMatrix(1, ColDrcp), QStringLiteral("5"));

        prompts.answer(QStringLiteral("PRINT BILL"), false);
        f->Command3->click();
        prompts.verifyDone();
        EXPECT_EQ(rows("SELECT ITEM, DR_NAME, CAST(CPER AS INTEGER) FROM SALES"),
                  QStringList{QStringLiteral("TSH|") + c.shown + QStringLiteral("|5")});
        Forms().unload(FRMBILL::Name);
        flushDeletes();
    }
}
