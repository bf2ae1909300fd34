/*
 * Drives the purchase screen through simulated keys and button clicks, then compares what the form
 * shows with what the PUR line table and the DPUR header table hold. A test opens the form, fills
 * lines by typing or through the grid's setLines, and saves by pressing Enter in the tax box.
 * Other tests store bills directly with savePurchase, either to have something to load or to play
 * another desk working on the same database. Messages and questions are queued on prompts before
 * the key or click that raises them, and verifyDone then closes the account. Figures handed to the
 * grid and the store are integers scaled by kUnit, while the checks read them as displayed text.
 */
#include "purchase/PurchaseFixture.h"

#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "purchase/FRMPUR.h"
#include "purchase/LineGrid.h"
#include "purchase/PurchaseStore.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace kesta;
using namespace kesta::purchase;
using namespace kesta::test;

// The helpers here work on the form as a user sees it: they read cell texts, not parsed figures,
// and type into boxes instead of setting them. Tests use setText or setLines where the typing
// itself is not under test.
class PurchaseForm : public PurchaseFixture {
protected:
    // The null check is an EXPECT because the ASSERT macros return without a value and so cannot
    // be used in a function that returns a pointer.
    FRMPUR* open()
    {
        auto* f = qobject_cast<FRMPUR*>(Forms().show(FRMPUR::Name));
        EXPECT_NE(f, nullptr);
        showActive(f);
        return f;
    }
    // Columns 1 to 5 in order: name, quantity, rate, amount and unit. The texts are compared as
    // they stand, so a rate typed as 2.40 and one reloaded as 2.4 count as different.
    static QStringList line(FRMPUR* f, int r)
    {
        QStringList out;
        for (int c = 1; c <= 5; ++c)
            out << f->MF2->TextMatrix(r, c);
        return out;
    }
    // The Delete goes straight to the box, but typeKeys is given no widget, so the box must
    // already hold the focus. Every caller focuses it, or has asserted its focus, beforehand.
    static void retype(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeKeys(text);
    }
};

TEST_F(PurchaseForm, OneBillEnteredByKeysIsSavedAndComesBack)
{
    // Set before the form opens, so that the tax box can start at 5. The same 5 has to be back in
    // the box once the bill is saved and the screen cleared.
    sql(QStringLiteral("UPDATE RPT SET VATP = 5"));
    FRMPUR* f = open();
    EXPECT_EQ(f->txtkot->text(), "1");
    EXPECT_EQ(f->TXTTXP->text(), "5");
    // The tax box shows its own colour until it is entered.
    EXPECT_EQ(backColor(f->TXTTXP), QColor(255, 224, 192));
    EXPECT_EQ(QApplication::focusWidget(), f->txtkot);

    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->txtdt);
    retype(f->txtdt, QStringLiteral("5/3/2026"));
    pressKey(Qt::Key_Return);
    // The date is read day first: 5/3/2026 is the fifth of March, padded here to 05-03-2026 and
    // stored further down as 2026-03-05.
    EXPECT_EQ(f->txtdt->text(), "05-03-2026");
    ASSERT_EQ(QApplication::focusWidget(), f->txtname);
    typeKeys(QStringLiteral("O'Brien Traders"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->MF2);

    // Type-ahead in lower case picks the raw material; Enter fills the line from the master.
    typeKeys(QStringLiteral("glu"));
    EXPECT_TRUE(f->List1->isVisible());
    EXPECT_EQ(f->List1->currentItem()->text(), "Glucose Kit");
    EXPECT_EQ(f->TEXT2->text(), "glu");
    pressKey(Qt::Key_Return);
    // One typed name fills the whole line: quantity 1, the master's rate of 40, the amount 1 x 40
    // and the unit. The cursor then waits on the quantity, the next figure likely to differ.
    EXPECT_EQ(line(f, 1), (QStringList{"Glucose Kit", "1", "40", "40", "KIT"}));
    EXPECT_EQ(f->MF2->Col(), ColQty);
    EXPECT_FALSE(f->List1->isVisible());

    typeKeys(QStringLiteral("2"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->Col(), ColRate);
    typeKeys(QStringLiteral("42.5"));
    pressKey(Qt::Key_Return);
    // Both edits feed the amount: 2 x 42.5 = 85. The total label follows at Enter, without a save
    // or a change of line.
    EXPECT_EQ(line(f, 1), (QStringList{"Glucose Kit", "2", "42.5", "85", "KIT"}));
    EXPECT_EQ(f->LBLTOT->text(), "85");
    // An Enter with nothing typed keeps the cell and moves one column on; from the unit it goes to
    // the name cell of the next line.
    pressKey(Qt::Key_Return);  // AMOUNT -> UNIT
    pressKey(Qt::Key_Return);  // UNIT -> line 2
    EXPECT_EQ(f->MF2->Row(), 2);
    EXPECT_EQ(f->MF2->Col(), ColName);

    // A character that starts no name is refused.
    typeKeys(QStringLiteral("gx"));
    // The x is dropped because no name begins with "gx", so the search text stays "g" and the
    // highlight stays on Gloves. Enter can therefore still take an entry after a slip of the
    // finger.
    EXPECT_EQ(f->TEXT2->text(), "g");
    EXPECT_EQ(f->List1->currentItem()->text(), "Gloves");
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);  // QTY. kept as 1
    typeKeys(QStringLiteral("2.40"));
    pressKey(Qt::Key_Return);
    // The rate keeps the text as typed, 2.40, while the computed amount is written in its shortest
    // form, 2.4. After a reload both read 2.4, since only the number is stored.
    EXPECT_EQ(line(f, 2), (QStringList{"Gloves", "1", "2.40", "2.4", "BOX"}));

    pressKey(Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), f->txtdisp);
    typeKeys(QStringLiteral("10%"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTTXP);
    // "10%" counts as 10: gross 87.40, discount 8.74, net before tax 79, GST 4.37 -> 4.
    EXPECT_EQ(f->lbldisamt->text(), "8.74");
    // Tax is taken on the gross, not on the discounted sum: 5 % of 87.40 is 4.37, rounded to 4.
    // The discounted 78.66 is rounded to 79, and 79 + 4 gives 83. Taxing the discounted sum would
    // give 3.93, which also rounds to 4, so this figure alone does not tell the two apart.
    EXPECT_EQ(f->LBLNETAMT->text(), "83.00");
    // Queued before the Enter, because the message comes up while that key is being handled.
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    pressKey(Qt::Key_Return);

    EXPECT_EQ(rows(QStringLiteral("SELECT BILL_NO, BILL_DT, WT_NAME, SL, ITEM, QTY, RATE, AMOUNT, UNIT FROM PUR")),
              (QStringList{"1|2026-03-05|O'Brien Traders|1|Glucose Kit|2|42.5|85|KIT",
                           "1|2026-03-05|O'Brien Traders|2|Gloves|1|2.4|2.4|BOX"}));
    // The header takes the discount as the number 10, without its percent sign, and the tax as the
    // rounded 4 that the net of 83 was built from.
    EXPECT_EQ(rows(QStringLiteral("SELECT GROSS, DISCP, DISCOUNT, SV_AMT, NET_AMOUNT FROM DPUR")),
              QStringList{"87.4|10|8.74|4|83"});
    // Saving also carries the rate paid back to the master: Glucose Kit stood at 40 and now costs
    // 42.5, so the next line for it would start from the new price.
    EXPECT_DOUBLE_EQ(price(QStringLiteral("Glucose Kit")).toDouble(), 42.5);
    // Cleared for the next bill.
    EXPECT_EQ(f->txtkot->text(), "2");
    // After a save the focus goes to the date, not to the number box, as the next number is
    // already filled in.
    EXPECT_EQ(QApplication::focusWidget(), f->txtdt);
    EXPECT_TRUE(f->MF2->TextMatrix(1, ColName).isEmpty());
    EXPECT_EQ(f->TXTTXP->text(), "5");

    // Typing the number back and leaving the box reloads the bill with its discount.
    f->txtkot->setFocus();
    retype(f->txtkot, QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    // loadedBill tells which stored bill the screen stands for. It is empty for a new bill, and it
    // decides whether a save replaces a stored bill or adds one.
    EXPECT_EQ(f->loadedBill(), 1);
    EXPECT_EQ(f->txtname->text(), "O'Brien Traders");
    EXPECT_EQ(f->txtdt->text(), "05-03-2026");
    EXPECT_EQ(line(f, 1), (QStringList{"Glucose Kit", "2", "42.5", "85", "KIT"}));
    EXPECT_EQ(line(f, 2), (QStringList{"Gloves", "1", "2.4", "2.4", "BOX"}));
    EXPECT_EQ(f->txtdisp->text(), "10");
    EXPECT_EQ(f->TXTTXP->text(), "5");
    EXPECT_EQ(f->LBLNETAMT->text(), "83.00");
    prompts.verifyDone();
}

// Each refused key moves the cursor up one row, so three keys climb from row 4 to row 1. The
// number in the message is the current row less two: 2 on row 4, 1 on row 3 and 0 on row 2.
TEST_F(PurchaseForm, ANameCannotBeTypedBelowAnEmptyLine)
{
    FRMPUR* f = open();
    f->MF2->setCell(4, ColName);
    f->MF2->setFocus();
    prompts.expect(QStringLiteral("INVALID SL.NO2"));
    typeKeys(QStringLiteral("g"));
    EXPECT_EQ(f->MF2->Row(), 3);
    prompts.expect(QStringLiteral("INVALID SL.NO1"));
    typeKeys(QStringLiteral("g"));
    EXPECT_EQ(f->MF2->Row(), 2);
    prompts.expect(QStringLiteral("INVALID SL.NO0"));
    typeKeys(QStringLiteral("g"));
    EXPECT_EQ(f->MF2->Row(), 1);
    // None of the three keys opened the cell editor; they only moved the cursor. The next key, on
    // row 1, would be the first with no empty line above it.
    EXPECT_FALSE(f->TEXT2->isVisible());
    prompts.verifyDone();
}

TEST_F(PurchaseForm, LinesAfterAZeroAmountCountAndF7ClosesTheGap)
{
    FRMPUR* f = open();
    // The raw 2400000 is shown as 2.4, so one kUnit is 1,000,000. The middle line has amount 0 on
    // purpose, to stand between two lines that do count.
    f->grid()->setLines({{QStringLiteral("Glucose Kit"), 2 * kUnit, 40 * kUnit, 80 * kUnit, QStringLiteral("KIT")},
                         {QStringLiteral("Free sample"), kUnit, 0, 0, QStringLiteral("NOS")},
                         {QStringLiteral("Gloves"), kUnit, 2400000, 2400000, QStringLiteral("BOX")}});
    // 80 + 0 + 2.4 = 82.4. A sum that stopped at the first zero amount would show 80.
    EXPECT_EQ(f->LBLTOT->text(), "82.4");
    f->MF2->setCell(1, ColQty);
    f->MF2->setFocus();
    pressKey(Qt::Key_F7);
    EXPECT_EQ(line(f, 1), (QStringList{"Free sample", "1", "0", "0", "NOS"}));
    EXPECT_EQ(line(f, 2), (QStringList{"Gloves", "1", "2.4", "2.4", "BOX"}));
    EXPECT_EQ(line(f, 3), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(f->LBLTOT->text(), "2.4");

    pressKey(Qt::Key_F2);
    f->TXTTXP->setFocus();
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    pressKey(Qt::Key_Return);
    // SL is numbered from the lines as they now stand, so the stored bill starts at 1 with no gap.
    // The line with amount 0 is stored like the others.
    EXPECT_EQ(rows(QStringLiteral("SELECT SL, ITEM, AMOUNT FROM PUR ORDER BY SL")),
              (QStringList{"1|Free sample|0", "2|Gloves|2.4"}));
    prompts.verifyDone();
}

TEST_F(PurchaseForm, DeleteAsksFirstAndTellsWhetherABillWasRemoved)
{
    PurchaseBill b;
    b.date = QDate(2026, 1, 2);
    b.lines = {{QStringLiteral("Gloves"), kUnit, 5 * kUnit, 5 * kUnit, QStringLiteral("BOX")}};
    // With nullopt as the last argument savePurchase adds a new bill and picks the number itself;
    // in an empty store that is 1.
    ASSERT_TRUE(savePurchase(programDb(), b, std::nullopt).ok);
    FRMPUR* f = open();
    f->txtkot->setText(QStringLiteral("1"));

    // Answering No must leave the stored line in place. The number was only set in the box, so the
    // button works from that number and does not need the bill loaded first.
    prompts.answer(QStringLiteral("DELETE PURCHASE BILL NO. 1 ?"), false);
    f->Command5->click();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PUR")), QStringList{"1"});

    prompts.answer(QStringLiteral("DELETE PURCHASE BILL NO. 1 ?"), true);
    prompts.expect(QStringLiteral("PURCHASE BILL HASBEEN DELETED SUCCESSFULLY"));
    f->Command5->click();
    // Lines and header are counted together, so a delete that left either one behind would not
    // give 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM PUR) + (SELECT COUNT(*) FROM DPUR)")),
              QStringList{"0"});

    // The question comes even though bill 1 is already gone. Whether anything was removed is known
    // only from the delete itself, and the second message reports it.
    prompts.answer(QStringLiteral("DELETE PURCHASE BILL NO. 1 ?"), true);
    prompts.expect(QStringLiteral("NO PURCHASE BILL NO. 1 IS STORED"));
    f->Command5->click();

    // Nothing to ask about without a positive number.
    f->txtkot->setText(QStringLiteral("abc"));
    f->Command5->click();
    prompts.verifyDone();
}

TEST_F(PurchaseForm, SavingRefusesWhatWouldLoseOrMisstateTheBill)
{
    FRMPUR* f = open();
    f->txtdt->setText(QStringLiteral("31/02/2026"));
    f->grid()->setLines({{QStringLiteral("Gloves"), kUnit, 5 * kUnit, 5 * kUnit, QStringLiteral("BOX")}});
    // February has no 31st, so the save stops at the date and puts the focus there. The lines stay
    // on screen, and the same bill is used for the next two attempts.
    prompts.expect(QStringLiteral("DATE IS NOT CORRECT"));
    f->TXTTXP->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->txtdt);

    f->txtdt->setText(QStringLiteral("02-01-2026"));
    f->txtdisp->setText(QStringLiteral("150"));
    // The date is valid now, so the save gets as far as the discount. The count below covers both
    // refusals: no line has been stored by either.
    prompts.expect(QStringLiteral("DISCOUNT CANNOT BE MORE THAN 100 %"));
    f->TXTTXP->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PUR")), QStringList{"0"});

    // A bill saved meanwhile by another desk keeps its number; this one takes the next.
    PurchaseBill other;
    other.date = QDate(2026, 1, 1);
    other.lines = {{QStringLiteral("Glucose Kit"), kUnit, kUnit, kUnit, QString()}};
    // The form was opened on an empty store and so offered number 1, which this direct save now
    // takes. The bill on screen was never loaded, so it must not replace bill 1.
    ASSERT_TRUE(savePurchase(programDb(), other, std::nullopt).ok);
    f->txtdisp->setText(QStringLiteral("0"));
    // The wording differs from the usual message because the number stored, 2, is not the one the
    // user saw in the box.
    prompts.expect(QStringLiteral("PURCHASE BILL SAVED AS NO. 2"));
    f->TXTTXP->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(rows(QStringLiteral("SELECT BILL_NO, ITEM FROM PUR ORDER BY BILL_NO")),
              (QStringList{"1|Glucose Kit", "2|Gloves"}));
    EXPECT_EQ(f->txtkot->text(), "3");
    prompts.verifyDone();
}

TEST_F(PurchaseForm, ExitClosesAfterADescriptionLookUp)
{
    FRMPUR* f = open();
    f->grid()->enterAtTop();
    typeKeys(QStringLiteral("a"));
    pressKey(Qt::Key_Return);
    // A single letter is enough when Enter takes the highlighted name.
    EXPECT_EQ(f->MF2->TextMatrix(1, ColName), "Alcohol Swab");
    // The master holds no price: the line takes 0, not an earlier item's rate.
    EXPECT_EQ(f->MF2->TextMatrix(1, ColRate), "0");
    f->Command4->click();
    // A closed form may be deleted later than the click, so pending deletions are run before
    // asking whether it is still loaded.
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMPUR::Name));
}

TEST_F(PurchaseForm, TypedLinesAreReplacedByAStoredBillOnlyWhenTheUserSaysSo)
{
    PurchaseBill stored;
    stored.date = QDate(2026, 2, 1);
    stored.party = QStringLiteral("Stored");
    stored.lines = {{QStringLiteral("Gloves"), kUnit, 5 * kUnit, 5 * kUnit, QStringLiteral("BOX")}};
    // Stored as bill 1 before the form opens, so the form offers 2 for the bill about to be typed.
    ASSERT_TRUE(savePurchase(programDb(), stored, std::nullopt).ok);
    FRMPUR* f = open();
    f->grid()->setLines({{QStringLiteral("Glucose Kit"), kUnit, 40 * kUnit, 40 * kUnit, QStringLiteral("KIT")},
                         {QStringLiteral("Gloves"), kUnit, kUnit, kUnit, QStringLiteral("BOX")}});
    f->txtkot->setFocus();

    prompts.answer(QStringLiteral("REPLACE THE LINES ON SCREEN WITH PURCHASE BILL NO. 1 ?"), false);
    retype(f->txtkot, QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(line(f, 1), (QStringList{"Glucose Kit", "1", "40", "40", "KIT"}));
    // After No the box goes back from 1 to 2. Left at 1, it would show the number of a bill that
    // is not the one on screen.
    EXPECT_EQ(f->txtkot->text(), "2");
    EXPECT_FALSE(f->loadedBill());

    f->txtkot->setFocus();
    prompts.answer(QStringLiteral("REPLACE THE LINES ON SCREEN WITH PURCHASE BILL NO. 1 ?"), true);
    retype(f->txtkot, QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(line(f, 1), (QStringList{"Gloves", "1", "5", "5", "BOX"}));
    // The screen held two lines and the stored bill has one, so loading has to clear the second
    // line as well as overwrite the first.
    EXPECT_EQ(line(f, 2), (QStringList{"", "", "", "", ""}));
    // A loaded bill shows its total with two decimals, 5.00, while a total recomputed from edited
    // lines is shown short, such as 85 or 82.4.
    EXPECT_EQ(f->LBLTOT->text(), "5.00");

    // A number that is stored under no bill leaves the screen as it is.
    f->txtkot->setFocus();
    retype(f->txtkot, QStringLiteral("7"));
    pressKey(Qt::Key_Return);
    // The unknown 7 is replaced by 1, the number of the bill still loaded.
    EXPECT_EQ(f->txtkot->text(), "1");
    EXPECT_EQ(f->txtname->text(), "Stored");
    prompts.verifyDone();
}

TEST_F(PurchaseForm, ALineBelowZeroIsPutRightBeforeTheBillIsStored)
{
    FRMPUR* f = open();
    f->txtdt->setText(QStringLiteral("02-01-2026"));
    f->grid()->setLines({{QStringLiteral("Glucose Kit"), kUnit, 100 * kUnit, 100 * kUnit, QStringLiteral("KIT")},
                         {QStringLiteral("Gloves"), kUnit, 40 * kUnit, 40 * kUnit, QStringLiteral("BOX")}});
    // The second amount typed as -40: once stored beside a header gross of 100.
    f->grid()->goTo(2, ColAmount);
    typeKeys(QStringLiteral("-40"));
    pressKey(Qt::Key_Return);
    // The cell accepts a negative figure at Enter; the sign is checked only when the bill is
    // saved.
    EXPECT_EQ(f->MF2->TextMatrix(2, ColAmount), "-40");

    prompts.expect(QStringLiteral("LINE 2: AMOUNT CANNOT BE LESS THAN 0"));
    f->TXTTXP->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM PUR) + (SELECT COUNT(*) FROM DPUR)")),
              QStringList{"0"});
    EXPECT_EQ(QApplication::focusWidget(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 2);
    // The refusal puts the cursor on the very cell it names, so the correction can be typed at
    // once without moving.
    EXPECT_EQ(f->MF2->Col(), ColAmount);

    // Put right, the lines and the header agree.
    typeKeys(QStringLiteral("40"));
    pressKey(Qt::Key_Return);
    f->TXTTXP->setFocus();
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    pressKey(Qt::Key_Return);
    // 100 + 40 = 140, read once as the sum of the stored lines and once as the header's gross.
    // Both must agree, since they are kept in separate tables.
    EXPECT_EQ(rows(QStringLiteral("SELECT SUM(AMOUNT) FROM PUR")), QStringList{"140"});
    EXPECT_EQ(rows(QStringLiteral("SELECT GROSS FROM DPUR")), QStringList{"140"});
    prompts.verifyDone();
}

TEST_F(PurchaseForm, AFigureTooLargeToStoreIsRefusedWhereItIsTyped)
{
    // The three cases reach the limit by different ways. The rate 99999999 passes by itself but
    // not when multiplied by the quantity already on the line; the other two figures are too large
    // on their own.
    struct Case {
        int column;
        const char* typed;
        const char* message;
    } cases[] = {
        // 99,999,999 x 99,999,999 was stored as 1,864,512,049,424.02.
        {ColRate, "99999999", "QTY. X RATE IS TOO LARGE TO STORE"},
        {ColQty, "1000000000", "QTY. IS TOO LARGE TO STORE"},
        {ColAmount, "99999999999999999999", "AMOUNT IS TOO LARGE TO STORE"},
    };
    FRMPUR* f = open();
    for (const Case& c : cases) {
        // The line is set afresh for each case, since the case before ended by writing 3 into one
        // of its cells. The starting amount is 99999999 x 2 = 199999998.
        f->grid()->setLines({{QStringLiteral("Gloves"), 99999999 * kUnit, 2 * kUnit, 199999998 * kUnit,
                              QStringLiteral("BOX")}});
        const QStringList before = line(f, 1);
        f->grid()->goTo(1, c.column);
        prompts.expect(QString::fromLatin1(c.message));
        typeKeys(QString::fromLatin1(c.typed));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(line(f, 1), before) << c.typed;
        EXPECT_EQ(f->LBLTOT->text(), "199999998") << c.typed;
        // The editor keeps the text, on the same cell, to be put right.
        EXPECT_EQ(QApplication::focusWidget(), f->TEXT2) << c.typed;
        EXPECT_EQ(f->TEXT2->text(), QString::fromLatin1(c.typed)) << c.typed;
        EXPECT_EQ(f->MF2->Col(), c.column) << c.typed;
        // The 3 replaces the refused text instead of being added to it, and Enter then writes it
        // to the cell that was being edited.
        typeKeys(QStringLiteral("3"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF2->TextMatrix(1, c.column), "3") << c.typed;
        prompts.verifyDone();
    }
}

TEST_F(PurchaseForm, AReloadedBillKeepsTheGstRateOfTheBox)
{
    sql(QStringLiteral("UPDATE RPT SET VATP = 5"));
    PurchaseBill stored;
    stored.date = QDate(2026, 2, 1);
    stored.party = QStringLiteral("Stored");
    stored.lines = {{QStringLiteral("Gloves"), kUnit, 10 * kUnit, 10 * kUnit, QStringLiteral("BOX")}};
    stored.gstPercent = 18 * kUnit;  // GST 1.80 stored as 2
    ASSERT_TRUE(savePurchase(programDb(), stored, std::nullopt).ok);
    FRMPUR* f = open();
    // VATP would give 5, so 18 is put in the box by hand, the rate the bill was stored with. The
    // header holds only the amount of 2, from which 18 cannot be read back.
    f->TXTTXP->setText(QStringLiteral("18"));
    f->txtkot->setFocus();
    retype(f->txtkot, QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->loadedBill(), 1);
    // Worked back from the rounded 2 on 10 this once read 20.
    EXPECT_EQ(f->TXTTXP->text(), "18");
    EXPECT_EQ(f->LBLSVAMT->text(), "2.00");

    // A line added before saving: 18 % of 1,000 is 180 (it was stored as 200); the stored tax
    // changes only when the user says so.
    f->grid()->setLines({stored.lines.first(),
                         {QStringLiteral("Glucose Kit"), kUnit, 990 * kUnit, 990 * kUnit, QStringLiteral("KIT")}});
    f->TXTTXP->setFocus();
    // The new gross is 10 + 990 = 1000 and 18 % of it is 180, not the stored 2, so the save asks
    // first. The question is queued ahead of the message, in the order they appear.
    prompts.answer(QStringLiteral("PURCHASE BILL NO. 1 WAS SAVED WITH GST 2.00.\nSAVE IT WITH GST 180.00 AT 18 % ?"), true);
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(rows(QStringLiteral("SELECT BILL_NO, GROSS, SV_AMT, NET_AMOUNT FROM DPUR")),
              QStringList{"1|1000|180|1180"});
    prompts.verifyDone();
}

TEST_F(PurchaseForm, ABillDeletedAndSavedAgainKeepsItsNumber)
{
    PurchaseBill b;
    b.date = QDate(2026, 1, 2);
    b.party = QStringLiteral("First");
    b.lines = {{QStringLiteral("Gloves"), kUnit, 5 * kUnit, 5 * kUnit, QStringLiteral("BOX")}};
    ASSERT_TRUE(savePurchase(programDb(), b, std::nullopt).ok);
    b.party = QStringLiteral("Second");
    // Saving the same bill again with nullopt adds a second one, number 2. It has to exist so that
    // a freed number 1 can be told from the next new number, 3.
    ASSERT_TRUE(savePurchase(programDb(), b, std::nullopt).ok);
    FRMPUR* f = open();
    f->txtkot->setFocus();
    retype(f->txtkot, QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->loadedBill(), 1);

    prompts.answer(QStringLiteral("DELETE PURCHASE BILL NO. 1 ?"), true);
    prompts.expect(QStringLiteral("PURCHASE BILL HASBEEN DELETED SUCCESSFULLY"));
    f->Command5->click();
    // Deleting a loaded bill keeps both its number and its contents on screen, which is what makes
    // storing it again possible.
    EXPECT_EQ(f->txtkot->text(), "1");
    EXPECT_EQ(f->txtname->text(), "First");
    // Saved again it is bill 1 once more, not bill 3.
    f->TXTTXP->setFocus();
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(rows(QStringLiteral("SELECT BILL_NO, WT_NAME FROM PUR ORDER BY BILL_NO")),
              (QStringList{"1|First", "2|Second"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT BILL_NO FROM DPUR ORDER BY BILL_NO")), (QStringList{"1", "2"}));
    EXPECT_EQ(f->txtkot->text(), "3");
    prompts.verifyDone();
}

TEST_F(PurchaseForm, EscClosesThePickListAndGivesTheCellBack)
{
    struct Case {
        const char* what;
        bool emptyMaster;
        bool fromList;  // Esc pressed in the list (reached with Down), not in the editor
    } cases[] = {
        // The master is emptied by the first case that wants it empty, so those come last.
        {"names, editor", false, false},
        {"names, list", false, true},
        {"empty master, editor", true, false},
        {"empty master, list", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.emptyMaster)
            sql(QStringLiteral("DELETE FROM SCHEEMR"));
        FRMPUR* f = open();
        f->grid()->setLines({{QStringLiteral("Gloves"), kUnit, 5 * kUnit, 5 * kUnit, QStringLiteral("BOX")}});
        f->grid()->goTo(2, ColName);
        typeKeys(QStringLiteral("g"));
        // The list opens even when the master has no raw materials, so Esc must be able to close
        // an empty list too.
        ASSERT_TRUE(f->List1->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), f->TEXT2);
        if (c.fromList) {
            pressKey(Qt::Key_Down);
            ASSERT_EQ(QApplication::focusWidget(), f->List1);
        }
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(f->List1->isVisible());
        EXPECT_FALSE(f->TEXT2->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f->MF2);
        EXPECT_EQ(f->MF2->Row(), 2);
        EXPECT_EQ(f->MF2->Col(), ColName);
        EXPECT_EQ(line(f, 2), (QStringList{"", "", "", "", ""}));
        EXPECT_EQ(line(f, 1), (QStringList{"Gloves", "1", "5", "5", "BOX"}));

        // The keys go on working: the grid moves, and a name is still taken by typing.
        pressKey(Qt::Key_Up);
        EXPECT_EQ(f->MF2->Row(), 1);
        pressKey(Qt::Key_Down);
        if (!c.emptyMaster) {
            // What was typed before Esc is still the search text.
            typeKeys(QStringLiteral("l"));
            EXPECT_EQ(f->TEXT2->text(), "gl");
            pressKey(Qt::Key_Return);
            // The rate 2.4 comes from the master, not from the 5 on the Gloves line above.
            EXPECT_EQ(line(f, 2), (QStringList{"Gloves", "1", "2.4", "2.4", "BOX"}));
        }
        // Closing the form drops its lines and the search text that outlives Esc, so neither
        // reaches the next round.
        f->Unload();
        flushDeletes();
        prompts.verifyDone();
    }
}

TEST_F(PurchaseForm, EscInACellEditorKeepsWhatTheCellHeld)
{
    FRMPUR* f = open();
    f->grid()->setLines({{QStringLiteral("Gloves"), 2 * kUnit, 5 * kUnit, 10 * kUnit, QStringLiteral("BOX")}});
    // The name column is left out because its editor works together with the pick list. In the
    // others the typed 7 must vanish: taken as a quantity, for example, it would turn the amount
    // of 10 into 35.
    for (int column : {int(ColQty), int(ColRate), int(ColAmount), int(ColUnit)}) {
        SCOPED_TRACE(column);
        f->grid()->goTo(1, column);
        typeKeys(QStringLiteral("7"));
        ASSERT_EQ(QApplication::focusWidget(), f->TEXT2);
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(f->TEXT2->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f->MF2);
        EXPECT_EQ(f->MF2->Col(), column);
        EXPECT_EQ(line(f, 1), (QStringList{"Gloves", "2", "5", "10", "BOX"}));
        EXPECT_EQ(f->LBLTOT->text(), "10");
    }
    // Esc on the grid itself below an empty line climbs nowhere and says nothing.
    f->grid()->goTo(3, ColName);
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(f->MF2->Row(), 3);
    prompts.verifyDone();
}

TEST_F(PurchaseForm, AReloadedBillIsNotSavedOverWhatAnotherDeskDidToIt)
{
    PurchaseBill mine;
    mine.date = QDate(2026, 2, 1);
    mine.party = QStringLiteral("Mine");
    mine.lines = {{QStringLiteral("Gloves"), kUnit, 5 * kUnit, 5 * kUnit, QStringLiteral("BOX")}};
    PurchaseBill theirs = mine;
    theirs.party = QStringLiteral("Theirs");
    theirs.lines = {{QStringLiteral("Glucose Kit"), kUnit, 40 * kUnit, 40 * kUnit, QStringLiteral("KIT")}};
    // No question is queued here, so this may be used only while the screen has no lines: just
    // after opening, or after a save has cleared it. Its ASSERT leaves the lambda only, not the
    // test.
    auto loadOne = [this](FRMPUR* f) {
        f->txtkot->setFocus();
        retype(f->txtkot, QStringLiteral("1"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->loadedBill(), 1);
    };
    auto saveByKeys = [](FRMPUR* f) {
        f->TXTTXP->setFocus();
        pressKey(Qt::Key_Return);
    };
    ASSERT_TRUE(savePurchase(programDb(), mine, std::nullopt).ok);
    FRMPUR* f = open();

    // Changed on another desk after it was loaded here: the other desk's bill stays.
    loadOne(f);
    // Passing the number 1 replaces the stored bill instead of adding one. Going straight to the
    // store, past the form, stands in for another desk.
    ASSERT_TRUE(savePurchase(programDb(), theirs, qint64(1)).ok);
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 WAS CHANGED ON ANOTHER DESK - NOTHING WAS SAVED, LOAD IT AGAIN"));
    saveByKeys(f);
    EXPECT_EQ(rows(QStringLiteral("SELECT WT_NAME, ITEM FROM PUR")), QStringList{"Theirs|Glucose Kit"});
    // The refused save leaves the user's own lines on screen, although they no longer match the
    // store.
    EXPECT_EQ(line(f, 1), (QStringList{"Gloves", "1", "5", "5", "BOX"}));
    // Enter in the number box, where the focus went, loads the bill as it now stands.
    ASSERT_EQ(QApplication::focusWidget(), f->txtkot);
    // Loading again asks first, because the lines kept from the refused save would be lost.
    prompts.answer(QStringLiteral("REPLACE THE LINES ON SCREEN WITH PURCHASE BILL NO. 1 ?"), true);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtname->text(), "Theirs");
    EXPECT_EQ(line(f, 1), (QStringList{"Glucose Kit", "1", "40", "40", "KIT"}));
    // As loaded now, it saves.
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    saveByKeys(f);
    EXPECT_EQ(rows(QStringLiteral("SELECT BILL_NO, WT_NAME FROM DPUR")), QStringList{"1|Theirs"});

    // Deleted on another desk and its number given to a new bill there: that bill stays.
    loadOne(f);
    ASSERT_EQ(deletePurchase(programDb(), 1), 1);
    // With the store empty, the new bill gets number 1 again. The number alone then looks
    // unchanged, so the form has to notice that the bill behind it is a different one.
    ASSERT_EQ(savePurchase(programDb(), mine, std::nullopt).billNo, 1);
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 WAS CHANGED ON ANOTHER DESK - NOTHING WAS SAVED, LOAD IT AGAIN"));
    saveByKeys(f);
    EXPECT_EQ(rows(QStringLiteral("SELECT WT_NAME, ITEM FROM PUR")), QStringList{"Mine|Gloves"});

    // Deleted on another desk: stored again only when the user says so.
    prompts.answer(QStringLiteral("REPLACE THE LINES ON SCREEN WITH PURCHASE BILL NO. 1 ?"), true);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->txtname->text(), "Mine");
    ASSERT_EQ(deletePurchase(programDb(), 1), 1);
    const QString again = QStringLiteral("PURCHASE BILL NO. 1 WAS DELETED ON ANOTHER DESK. STORE THE BILL ON SCREEN AGAIN ?");
    // A bill that is gone has nothing to be overwritten, so this case is a question and not a
    // refusal. After No the store stays empty and the screen keeps the bill, so the same save can
    // be tried again.
    prompts.answer(again, false);
    saveByKeys(f);
    EXPECT_EQ(rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM PUR) + (SELECT COUNT(*) FROM DPUR)")),
              QStringList{"0"});
    EXPECT_EQ(f->txtname->text(), "Mine");
    prompts.answer(again, true);
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    saveByKeys(f);
    // The bill comes back under its old number 1, and the form then offers 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT BILL_NO, WT_NAME, ITEM FROM PUR")), QStringList{"1|Mine|Gloves"});
    EXPECT_EQ(f->txtkot->text(), "2");
    prompts.verifyDone();
}

// A code typed or scanned on a line, which no name begins with, finds its raw material,
// whatever the list highlighted on the way; a text that is no code and begins no name fills
// nothing.
TEST_F(PurchaseForm, ACodeTypedOnALineFindsItsRawMaterialOrIsTold)
{
    FRMPUR* f = open();
    const QStringList none{"", "", "", "", ""};
    const struct {
        const char* typed;
        QStringList line;
        const char* told;  // the message, when nothing is found
    } cases[] = {
        {"8901", {"Reagent O'Neil", "1", "12.3456", "12.35", "ML"}, nullptr},
        // R highlights Reagent O'Neil; the code that follows is RM02's.
        {"RM02", {"Gloves", "1", "2.4", "2.4", "BOX"}, nullptr},
        {"glu", {"Glucose Kit", "1", "40", "40", "KIT"}, nullptr},
        {"89", none, "NO RAW MATERIAL HAS THE CODE OR NAME \"89\""},
        // Codes are exact: in other letters it is no code, and never the highlighted name.
        {"rm02", none, "NO RAW MATERIAL HAS THE CODE OR NAME \"rm02\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f->grid()->clearLines();
        f->grid()->enterAtTop();
        if (c.told)
            prompts.expect(QString::fromLatin1(c.told));
        typeKeys(QString::fromLatin1(c.typed));
        EXPECT_EQ(f->TEXT2->text(), QString::fromLatin1(c.typed)) << "every character gets in";
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        // For 8901 the rate keeps its four decimals, 12.3456, while the amount of 1 x 12.3456 is
        // rounded to 12.35.
        EXPECT_EQ(line(f, 1), c.line);
        EXPECT_FALSE(f->List1->isVisible());
        EXPECT_FALSE(f->TEXT2->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f->MF2);
        EXPECT_EQ(f->MF2->Row(), 1);
        // A find moves on to the quantity; a miss stays on the name, ready for another try.
        EXPECT_EQ(f->MF2->Col(), c.told ? ColName : ColQty);
    }

    // After a text found nothing, the next code scanned starts afresh on the same line.
    typeKeys(QStringLiteral("8901"));
    pressKey(Qt::Key_Return);
    // A miss drops its search text, unlike Esc, which keeps it. Otherwise this scan would be
    // searched as "rm028901".
    EXPECT_EQ(line(f, 1), (QStringList{"Reagent O'Neil", "1", "12.3456", "12.35", "ML"}));

    // The line found by its code is the one stored, and the one the registers count.
    f->txtdt->setText(QStringLiteral("05-03-2026"));
    f->TXTTXP->setFocus();
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    // The line stores the raw material's name and unit; the code served only to find it.
    EXPECT_EQ(rows(QStringLiteral("SELECT ITEM, UNIT FROM PUR")), QStringList{"Reagent O'Neil|ML"});
}

// The header keeps the GST amount only: a bill brought back shows the tax and net it was
// saved with, and a save that would store another tax asks first, with No as the default.
TEST_F(PurchaseForm, ALoadedBillShowsItsStoredTaxAndAsksBeforeStoringAnother)
{
    // Quantity, rate and percentages are given in whole numbers and scaled here. The amount is
    // multiplied by kUnit once, after qty x rate, as scaling both factors would scale it twice.
    const auto store = [this](const char* item, qint64 qty, qint64 rate, qint64 discount, qint64 gst) {
        PurchaseBill b;
        b.date = QDate(2026, 3, 5);
        b.party = QStringLiteral("O'Brien Traders");
        b.lines = {{QString::fromLatin1(item), qty * kUnit, rate * kUnit, qty * rate * kUnit, QStringLiteral("BOX")}};
        b.discountPercent = discount * kUnit;
        b.gstPercent = gst * kUnit;
        ASSERT_TRUE(savePurchase(programDb(), b, std::nullopt).ok);
    };
    store("Gloves", 2, 40, 0, 18);          // bill 1: GST 14.4 -> 14 on 80, net 94
    store("Glucose Kit", 445, 40, 5, 12);   // bill 2: 17800, discount 890, GST 2136, net 19046
    const QString header = QStringLiteral("SELECT GROSS, DISCP, DISCOUNT, SV_AMT, NET_AMOUNT FROM DPUR WHERE BILL_NO = ?");
    sql(QStringLiteral("UPDATE RPT SET VATP = 5"));
    FRMPUR* f = open();
    ASSERT_EQ(f->TXTTXP->text(), "5");
    const auto load = [&](const char* no) {
        f->txtkot->setFocus();
        retype(f->txtkot, QString::fromLatin1(no));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->loadedBill(), QString::fromLatin1(no).toLongLong());
    };
    const auto shown = [f] {
        return QStringList{f->txtdisp->text(), f->TXTTXP->text(), f->LBLTOT->text(), f->lbldisamt->text(),
                           f->LBLSVAMT->text(), f->LBLNETAMT->text()};
    };

    load("2");
    // VATP is 5, yet the box shows 12: the stored tax of 2136 is 12 % of the gross 17800. The net
    // is 17800 - 890 + 2136 = 19046.
    EXPECT_EQ(shown(), (QStringList{"5", "12", "17,800.00", "890.00", "2,136.00", "19,046.00"}));
    // Saved as it stands: the same figures, nothing asked.
    f->TXTTXP->setFocus();
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 2 SAVED"));
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(f->loadedBill());
    EXPECT_EQ(rows(header, {2}), QStringList{"17800|5|890|2136|19046"});
    prompts.verifyDone();

    // 14 on 80 is 17.5 %; the box's 5 % would give 4, so the bill shows a rate that gives 14.
    load("1");
    // 18 % of 80 is 14.40, which rounds to the stored 14, so the whole rate 18 is shown and not
    // the exact 17.5.
    EXPECT_EQ(shown(), (QStringList{"0", "18", "80.00", ".00", "14.00", "94.00"}));
    f->TXTTXP->setFocus();
    retype(f->TXTTXP, QStringLiteral("5"));
    const QString question = QStringLiteral("PURCHASE BILL NO. 1 WAS SAVED WITH GST 14.00.\nSAVE IT WITH GST 4.00 AT 5 % ?");
    prompts.answer(question, false);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    // askedDefaultNo holds the questions whose default was No, so an Enter pressed out of habit
    // does not change a stored tax.
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{question});
    EXPECT_EQ(rows(header, {1}), QStringList{"80|0|0|14|94"}) << "No keeps the stored tax";
    EXPECT_EQ(f->loadedBill(), 1) << "and the bill on screen";
    EXPECT_EQ(QApplication::focusWidget(), f->TXTTXP);
    // After No the screen still shows the tax for the typed 5 %, 4.00, while the store holds 14.
    // The next Enter therefore asks the same question again.
    EXPECT_EQ(f->LBLSVAMT->text(), "4.00");

    prompts.answer(question, true);
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    // With Yes the tax and the net change together: 80 + 4 = 84.
    EXPECT_EQ(rows(header, {1}), QStringList{"80|0|0|4|84"});
    EXPECT_FALSE(f->loadedBill());
}
