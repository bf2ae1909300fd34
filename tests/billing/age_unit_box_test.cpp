// The age unit and sex box of the screens that take up a stored bill, driven with keys:
// walking the header with Enter keeps what each box holds, and a unit taken from the list
// replaces the unit the box held, keeping the sex.
#include "billing/StoredBillFixture.h"

#include <QListWidget>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class AgeUnitBox : public StoredBillScreenTest {
protected:
    // Bill 57 as an infant's: "Mrs." 8 Months, female.
    StoredBillScreen* modifyInfantsBill()
    {
        storeBill();
        sql(QStringLiteral("UPDATE SALES SET S_NAME = 'Mrs.', AGE = '8', SEX = 'Months/F' WHERE BILL_NO = 57"));
        StoredBillScreen* f = openModify();
        if (!f)
            return nullptr;
        loadByKeys(f, QStringLiteral("17"));
        EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Months/F"));
        return f;
    }
    // Enter from the title box through name, age, the unit list and the unit box.
    void walkHeaderWithEnter(StoredBillScreen* f)
    {
        f->txtmr->setFocus();
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtname);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtage);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->List2);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtyfm);
        pressKey(Qt::Key_Return);
        ASSERT_NE(focus(), f->txtyfm);
    }
    QString storedSex() { return column(QStringLiteral("SELECT DISTINCT SEX FROM SALES WHERE BILL_NO = 57")).join('|'); }
    void saveWithoutPrint(StoredBillScreen* f)
    {
        prompts.answer(QStringLiteral("PRINT BILL"), false);
        f->Command6->click();
        prompts.verifyDone();
    }
};

}  // namespace

TEST_F(AgeUnitBox, WalkingTheHeaderWithEnterKeepsTheUnitAndTheSex)
{
    // The walk made it "Yrs./F": the title's sex replaced the unit, and the list's first
    // entry then went in front of the bare sex.
    StoredBillScreen* f = modifyInfantsBill();
    ASSERT_TRUE(f);
    walkHeaderWithEnter(f);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Mrs."));
    EXPECT_EQ(f->txtage->text(), QStringLiteral("8"));
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Months/F"));
    // A second walk changes nothing either.
    walkHeaderWithEnter(f);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Months/F"));
    saveWithoutPrint(f);
    EXPECT_EQ(storedSex(), QStringLiteral("Months/F"));
}

TEST_F(AgeUnitBox, AUnitTakenFromTheListReplacesTheOldOneAndKeepsTheSex)
{
    // Choosing a unit left a box that already held one as it was ("Yrs./F" stayed).
    StoredBillScreen* f = modifyInfantsBill();
    ASSERT_TRUE(f);
    struct Case {
        const char* unit;
        const char* shown;
    };
    for (const Case& c : {Case{"Yrs.", "Yrs./F"}, Case{"Months", "Months/F"}, Case{"Day", "Day/F"},
                          Case{"Hours", "Hours/F"}, Case{"Months", "Months/F"}}) {
        f->txtage->setFocus();
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->List2);
        // The list opens on the unit the box holds, so Enter alone keeps it.
        const QString before = f->txtyfm->text();
        EXPECT_TRUE(before.startsWith(f->List2->currentItem()->text())) << before.toStdString();
        // Up in the list goes back to the box; Home goes to the first unit.
        pressKey(Qt::Key_Home);
        while (f->List2->currentItem()->text() != QString::fromLatin1(c.unit) &&
               f->List2->currentRow() < f->List2->count() - 1)
            pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->txtyfm->text(), QString::fromLatin1(c.shown)) << c.unit;
        EXPECT_EQ(focus(), f->txtyfm);
    }
    // A key typed in the unit box opens the list on the unit it holds: Enter keeps it.
    f->txtyfm->setFocus();
    typeKeys(QStringLiteral("x"));
    ASSERT_EQ(focus(), f->List2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Months/F"));
    saveWithoutPrint(f);
    EXPECT_EQ(storedSex(), QStringLiteral("Months/F"));
}

TEST_F(AgeUnitBox, TakingATitleSetsTheSexAndKeepsTheUnit)
{
    // The title list's Enter replaced "Months/F" by "/M", and the walk then made it "Yrs./M".
    StoredBillScreen* f = modifyInfantsBill();
    ASSERT_TRUE(f);
    f->List4->show();
    f->List4->setFocus();
    f->List4->setCurrentItem(f->List4->findItems(QStringLiteral("Mr."), Qt::MatchExactly).value(0));
    ASSERT_TRUE(f->List4->currentItem());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Mr."));
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Months/M"));
    EXPECT_EQ(focus(), f->txtname);
}
