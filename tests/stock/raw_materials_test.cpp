/*
 * Drives the raw-material screen by key and mouse, as a user at the desk would, and then reads the
 * SCHEEMR table to see what was really stored. The tests share a fixture that registers the screen
 * and its find popup, opens the screen with the cursor in the code box, and returns the table as
 * joined text. Message texts are announced to prompts before the click or key that raises them,
 * and verifyDone settles the account afterwards. Two tests skip the screen and call the code
 * proposal and the formulation loader directly.
 */
#include "support/DeskTest.h"
#include "support/RowText.h"
#include "support/RecordingPrompter.h"
#include "support/Retype.h"

#include "data/Database.h"
#include "masters/FRMFIND.h"
#include "stock/FRMRMA.h"
#include "purchase/FormulationStore.h"
#include "purchase/Money.h"
#include "stock/RawMaterials.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::stock;
using namespace kesta::test;

namespace {

class RawMaterialMaster : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(FRMRMA::Name, [] { return new FRMRMA; });
        Forms().add(FRMFIND::Name, [] { return new FRMFIND; });
    }
    // Forms are unloaded before the base class takes down what its own SetUp made, so a screen
    // from one test is not left for the next.
    void TearDown() override
    {
        Forms().unload(FRMFIND::Name);
        Forms().unload(FRMRMA::Name);
        flushDeletes();
        DeskTest::TearDown();
    }
    // EXPECT is used because ASSERT returns without a value, which a function returning a pointer
    // can't do. A failed open therefore hands back null, and callers must assert on it before
    // touching a box.
    FRMRMA* open()
    {
        auto* f = qobject_cast<FRMRMA*>(Forms().show(FRMRMA::Name));
        EXPECT_NE(f, nullptr);
        if (f) {
            showActive(f);
            f->TXTCODE->setFocus();
        }
        return f;
    }
    // Gives one string per row in the order code, name, unit, price, tax, minimum stock. That
    // differs from the order of the boxes, where price and tax come before the unit.
    QStringList rows()
    {
        return joinedRows(programDb(),
                          QStringLiteral("SELECT SG_CODE, SG_NAME, GR_NAME, PRICE, TAX, OD_QTY FROM SCHEEMR ORDER BY SG_CODE"));
    }
};

// The proposal is the largest number that a code begins with, plus one. Codes 1, 2 and 10 give 11,
// where comparing them as text would take 2 as the largest and give 3. 12A counts as 12 and gives
// 13, while A7 begins with no number and leaves the proposal at 1.
TEST_F(RawMaterialMaster, NextCodeFollowsTheLargestCodesValue)
{
    const struct {
        QStringList codes;
        QString proposed;
    } cases[] = {
        {{}, QStringLiteral("1")},
        {{"1", "2", "10"}, QStringLiteral("11")},
        {{"3", "12A"}, QStringLiteral("13")},
        {{"A7"}, QStringLiteral("1")},
        {{"40000"}, QStringLiteral("40001")},  // past a 16-bit counter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed.toStdString());
        // Rows of the previous case would raise the proposal, so each case starts from an empty
        // table.
        sql(QStringLiteral("DELETE FROM SCHEEMR"));
        for (const QString& code : c.codes)
            sql(QStringLiteral("INSERT INTO SCHEEMR (SG_CODE, SG_NAME) VALUES (?, ?)"), {code, QStringLiteral("N") + code});
        // A result without a value turns into -1, which no case expects, so it shows as a plain
        // mismatch.
        EXPECT_EQ(nextRawMaterialCode(programDb()).value_or(-1), c.proposed.toLongLong());
    }
}

TEST_F(RawMaterialMaster, RoundTripThroughTheBoxes)
{
    FRMRMA* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("1"));
    EXPECT_EQ(f->txttx->text(), QStringLiteral("0"));

    // Typed with Enter from box to box, as the desk does.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
    typeKeys(QStringLiteral("SUGAR"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("12.50"));
    pressKey(Qt::Key_Return);
    // Enter alone passes the tax box, and the 0 it opened with is what the saved row holds.
    pressKey(Qt::Key_Return);  // tax stays 0
    typeKeys(QStringLiteral("KG"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTOD);
    typeKeys(QStringLiteral("5"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Command1);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    // The price typed as 12.50 reads back as 12.5, since it is compared as a number's text and not
    // as the keys struck.
    EXPECT_EQ(rows(), QStringList{"1|SUGAR|KG|12.5|0|5"});
    EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("2"));
    EXPECT_TRUE(f->txtname->text().isEmpty());
    EXPECT_EQ(f->TXTUN->text(), QStringLiteral("KG")) << "unit and minimum stock stay for the next one";

    // The same name in other letters is refused; so is a code already saved.
    retypeBox(f->txtname, QStringLiteral("sugar"));
    // Code 2 is free at this point, so the refusal can come only from the name.
    prompts.expect(QStringLiteral("RAW MATERIAL NAME ALREADY EXSIST"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    retypeBox(f->TXTCODE, QStringLiteral("1"));
    f->txtname->setFocus();  // leaving the code box loads SUGAR
    EXPECT_EQ(f->txtname->text(), QStringLiteral("SUGAR"));
    EXPECT_EQ(f->txtpr->text(), QStringLiteral("12.5"));
    // SALT is a name no row has, which leaves the used code 1 as the only ground for refusing
    // SAVE.
    retypeBox(f->txtname, QStringLiteral("SALT"));
    prompts.expect(QStringLiteral("THIS CODE IS ALREADY SAVED: USE UPDATE TO CHANGE IT"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(rows(), QStringList{"1|SUGAR|KG|12.5|0|5"}) << "a saved raw material is never replaced by SAVE";

    // A figure that is no number is told and nothing is written.
    retypeBox(f->txtpr, QStringLiteral("12,5"));
    prompts.expect(QStringLiteral("ERROR PRICE IS NOT A NUMBER"));
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    prompts.verifyDone();
    // The name box still held SALT, so an unchanged row shows that the bad price stopped the whole
    // update and not just its own column.
    EXPECT_EQ(rows(), QStringList{"1|SUGAR|KG|12.5|0|5"});
}

// A figure typed with thousands separators is taken as the box then shows it: Enter writes it
// plain and the master stores it so. One that is no number is refused at Enter, in its box.
TEST_F(RawMaterialMaster, AFigureWithSeparatorsIsTakenAsShownAndOneThatIsNoNumberIsRefusedAtEnter)
{
    FRMRMA* f = open();
    ASSERT_NE(f, nullptr);
    retypeBox(f->txtname, QStringLiteral("SUGAR"));
    // A null message marks a figure that is accepted, and next is then the box or button Enter
    // must move to. Refused figures have no next because the cursor stays. Each box gets its
    // refused figure first and its good one second, so the good ones are left standing for the
    // SAVE at the end.
    const struct {
        QLineEdit* box;
        const char *typed, *shown, *message;
        QWidget* next;
    } cases[] = {
        {f->txtpr, "12,5", "12,5", "ERROR PRICE IS NOT A NUMBER", nullptr},
        {f->txtpr, "1,250.50", "1250.50", nullptr, f->txttx},
        {f->txttx, "5,0", "5,0", "ERROR TAX IS NOT A NUMBER", nullptr},
        {f->txttx, "5", "5", nullptr, f->TXTUN},
        {f->TXTOD, "1,00,0", "1,00,0", "ERROR MINIUM STOCK IS NOT A NUMBER", nullptr},
        {f->TXTOD, "1,000", "1000", nullptr, f->Command1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        retypeBox(c.box, QString::fromLatin1(c.typed));
        if (c.message)
            prompts.expect(QString::fromLatin1(c.message));
        pressKey(Qt::Key_Return);
        // Checked inside the loop so that a message that never came is charged to the figure that
        // should have raised it.
        prompts.verifyDone();
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        if (c.message) {
            EXPECT_EQ(QApplication::focusWidget(), c.box);
            // The refused text is left selected in full, so the next key typed replaces it.
            EXPECT_EQ(c.box->selectedText(), c.box->text());
        } else {
            EXPECT_EQ(QApplication::focusWidget(), c.next);
        }
    }
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    prompts.verifyDone();
    // The code is the 1 proposed for an empty table, and the unit is empty because its box was
    // never filled.
    EXPECT_EQ(rows(), QStringList{"1|SUGAR||1250.5|5|1000"});
}

TEST_F(RawMaterialMaster, FindHandsBackAllSixValues)
{
    sql(QStringLiteral("INSERT INTO SCHEEMR (SG_CODE, SG_NAME, GR_NAME, PRICE, TAX, OD_QTY) VALUES "
                       "('4', 'SUGAR', 'KG', 12.5, 2, 7), ('9', 'ALUM', NULL, NULL, NULL, NULL)"));
    FRMRMA* f = open();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->Command5, Qt::LeftButton);
    auto* popup = Forms().form<FRMFIND>(FRMFIND::Name);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    QListWidget* list = popup->CmbFind->list();
    // Asserted before item(1) is used, since a shorter list would return a null item.
    ASSERT_EQ(list->count(), 2);
    // The list runs by name and not by code: ALUM with code 9 comes before SUGAR with code 4,
    // which makes SUGAR item 1.
    EXPECT_EQ(popup->CmbFind->itemText(0), QStringLiteral("ALUM"));
    // The click goes to the viewport because visualItemRect gives its rectangle in viewport
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    const QStringList sugar{"4", "SUGAR", "12.5", "2", "KG", "7"};
    const auto boxes = [f] {
        return QStringList{f->TXTCODE->text(), f->txtname->text(), f->txtpr->text(),
                           f->txttx->text(),   f->TXTUN->text(),   f->TXTOD->text()};
    };
    EXPECT_EQ(boxes(), sugar);

    // ALUM holds no unit and no figures: every box shows that, none keeps SUGAR's.
    QTest::mouseClick(f->Command5, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    ASSERT_EQ(list->count(), 2);
    // One Down from the edit line lands on ALUM and fills the boxes at once, without Enter.
    QTest::keyClick(popup->CmbFind->lineEdit(), Qt::Key_Down);
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(boxes(), (QStringList{"9", "ALUM", "0", "0", "", "0"}));

    // UPDATE stores ALUM as picked, not with SUGAR's minimum stock or unit.
    prompts.expect(QStringLiteral("DATA UPDATED"));
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    prompts.verifyDone();
    // The NULL figures of ALUM were shown as 0 and are stored as 0 by UPDATE, while SUGAR's row is
    // untouched.
    EXPECT_EQ(rows(), (QStringList{"4|SUGAR|KG|12.5|2|7", "9|ALUM||0|0|0"}));
}

TEST_F(RawMaterialMaster, RenameAndDeleteAskWhenLinesStillNameIt)
{
    sql(QStringLiteral("INSERT INTO SCHEEMR (SG_CODE, SG_NAME, GR_NAME, PRICE, TAX, OD_QTY) VALUES "
                       "('1', 'SUGAR', 'KG', 12, 0, 5), ('2', 'SALT', 'KG', 4, 0, 1)"));
    // This one purchase line is the 1 counted in both the rename and the delete question.
    sql(QStringLiteral("INSERT INTO PUR (BILL_NO, BILL_DT, ITEM, QTY, AMOUNT) VALUES (1, '2024-04-01', 'SUGAR', 10, 120)"));
    FRMRMA* f = open();
    ASSERT_NE(f, nullptr);
    retypeBox(f->TXTCODE, QStringLiteral("1"));
    // Leaving the code box loads the row, so the name typed next counts as a rename of SUGAR.
    f->txtname->setFocus();

    // Another raw material's name is refused.
    retypeBox(f->txtname, QStringLiteral("salt"));
    prompts.expect(QStringLiteral("RAW MATERIAL NAME ALREADY EXSIST"));
    QTest::mouseClick(f->Command2, Qt::LeftButton);

    // A rename that purchase lines would no longer follow asks first; No changes nothing.
    retypeBox(f->txtname, QStringLiteral("CANE SUGAR"));
    prompts.answer(QStringLiteral("1 PURCHASE, FORMULATION OR ISSUE LINES NAME \"SUGAR\" AND KEEP THAT NAME.\n"
                                  "RENAME IT ALL THE SAME?"),
                   false);
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT SG_NAME FROM SCHEEMR WHERE SG_CODE = '1'")), QStringList{"SUGAR"});

    // A price change keeps the name and asks nothing.
    retypeBox(f->txtname, QStringLiteral("SUGAR"));
    // The name is back to the stored one, so the line count no longer matters and UPDATE goes
    // straight through.
    retypeBox(f->txtpr, QStringLiteral("13"));
    prompts.expect(QStringLiteral("DATA UPDATED"));
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT PRICE FROM SCHEEMR WHERE SG_CODE = '1'")), QStringList{"13"});

    // UPDATE of a code no row has is told.
    retypeBox(f->TXTCODE, QStringLiteral("77"));
    retypeBox(f->txtname, QStringLiteral("NEW"));
    prompts.expect(QStringLiteral("NO RAW MATERIAL HAS THIS CODE"));
    QTest::mouseClick(f->Command2, Qt::LeftButton);

    // DELETE names what goes and what still names it; No keeps it, Yes removes it.
    retypeBox(f->TXTCODE, QStringLiteral("1"));
    f->txtname->setFocus();
    const QString question =
        QStringLiteral("DELETE RAW MATERIAL 1 \"SUGAR\"?\n1 PURCHASE, FORMULATION OR ISSUE LINES STILL NAME IT.");
    prompts.answer(question, false);
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    // Still two rows: the No kept SUGAR, and the UPDATE of code 77 added nothing.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SCHEEMR")), QStringList{"2"});
    // The code is entered again so that SUGAR is loaded afresh before the second DELETE, whatever
    // the boxes held after the No.
    retypeBox(f->TXTCODE, QStringLiteral("1"));
    f->txtname->setFocus();
    prompts.answer(question, true);
    prompts.expect(QStringLiteral("DATA DELETED"));
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT SG_NAME FROM SCHEEMR")), QStringList{"SALT"});
    prompts.verifyDone();
}

TEST_F(RawMaterialMaster, FormulationLoadsInSavedOrder)
{
    // Each row repeats the item, quantity and unit of its formulation and adds one ingredient. The
    // LIPID row sits between the two Glucose rows to show that lines are picked by item, and SUGAR
    // comes before ALUM so that sorting by name would be noticed.
    sql(QStringLiteral("INSERT INTO frmu (item, qty, UNIT, rm_name, rm_qty, rm_RATE, rm_amount, rm_unIT) VALUES "
                       "('Glucose', '10', 'ML', 'SUGAR', '2.5', '12', '30', 'KG'), "
                       "('LIPID', '1', 'ML', 'SALT', '1', '4', '4', 'KG'), "
                       "('Glucose', '10', 'ML', 'ALUM', '0.75', '20', '15', 'G')"));
    const auto f = purchase::loadFormulation(programDb(), QStringLiteral("GLUCOSE"));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->item, QStringLiteral("Glucose")) << "the stored letter case";
    EXPECT_EQ(purchase::plainText(f->qty), QStringLiteral("10"));
    EXPECT_EQ(f->unit, QStringLiteral("ML"));
    ASSERT_EQ(f->lines.size(), 2);
    EXPECT_EQ(f->lines[0].item, QStringLiteral("SUGAR"));
    EXPECT_EQ(purchase::plainText(f->lines[0].qty), QStringLiteral("2.5"));
    EXPECT_EQ(f->lines[1].item, QStringLiteral("ALUM"));
    EXPECT_EQ(purchase::plainText(f->lines[1].qty), QStringLiteral("0.75"));
    // An item with no rows gives no value at all, not a formulation with an empty list of lines.
    EXPECT_FALSE(purchase::loadFormulation(programDb(), QStringLiteral("UREA")).has_value());
}

}  // namespace
