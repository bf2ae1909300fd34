/*
 * Drives the formulation form mostly by keys, the way a user works through it: product, quantity,
 * unit, then the grid of raw materials, with F2 to save. Keys carry no target and go to whatever
 * has focus, so the focus assertions between steps also guard the steps after them. Results are
 * checked on screen and in the frmu table. Messages and answers are queued in prompts before the
 * key that brings them up.
 */
#include "purchase/PurchaseFixture.h"

#include "platform/grid/FlexGrid.h"
#include "purchase/FRMNM.h"
#include "purchase/FormulationStore.h"
#include "purchase/LineGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace kesta;
using namespace kesta::purchase;
using namespace kesta::test;

class FormulationForm : public PurchaseFixture {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it prepares the data file and its raw materials and
        // units. The tests added here are what the product box searches.
        PurchaseFixture::SetUp();
        for (const char* t : {"LFT", "CBC", "BLOOD SUGAR"})
            sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME) VALUES (?)"), {QString::fromLatin1(t)});
    }
    FRMNM* open()
    {
        auto* f = qobject_cast<FRMNM*>(Forms().show(FRMNM::Name));
        EXPECT_NE(f, nullptr);
        showActive(f);
        return f;
    }
    // Columns 1 to 5 of a grid row: name, quantity, rate, amount and unit. Row 1 is the first
    // line.
    static QStringList line(FRMNM* f, int r)
    {
        QStringList out;
        for (int c = 1; c <= 5; ++c)
            out << f->MF2->TextMatrix(r, c);
        return out;
    }
};

TEST_F(FormulationForm, AFormulationEnteredByKeysIsSavedAndReloaded)
{
    FRMNM* f = open();
    ASSERT_EQ(QApplication::focusWidget(), f->txtname);
    // Lower case is enough: of the three tests, CBC alone begins with these letters.
    typeKeys(QStringLiteral("cb"));
    EXPECT_EQ(f->wlist->currentItem()->text(), "CBC");
    pressKey(Qt::Key_Return);
    // No formulation yet: a new one is started for the test chosen.
    EXPECT_EQ(f->txtname->text(), "CBC");
    EXPECT_EQ(f->TXTQTY->text(), "0");
    ASSERT_EQ(QApplication::focusWidget(), f->TXTQTY);
    // The box already holds 0, so it is selected for the typing to replace it.
    f->TXTQTY->selectAll();
    typeKeys(QStringLiteral("2.50"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTUN);
    typeKeys(QStringLiteral("te"));
    EXPECT_EQ(f->List2->currentItem()->text(), "TEST");
    // Down on the last entry leaves it highlighted and moves into the list.
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->List2);
    EXPECT_EQ(f->List2->currentItem()->text(), "TEST");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTUN->text(), "TEST");
    // The first Enter took the entry from the list into the box. This second one leaves the box
    // for the grid.
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->MF2);

    typeKeys(QStringLiteral("rea"));
    pressKey(Qt::Key_Return);
    // Picking a raw material fills the line with quantity 1 and the price from SCHEEMR. The rate
    // keeps four decimals, while the amount is rounded to two: 1 x 12.3456 gives 12.35.
    EXPECT_EQ(line(f, 1), (QStringList{"Reagent O'Neil", "1", "12.3456", "12.35", "ML"}));
    typeKeys(QStringLiteral("3"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("10.13"));
    pressKey(Qt::Key_Return);
    // Changing quantity or rate works the amount out again: 3 x 10.13 = 30.39.
    EXPECT_EQ(line(f, 1), (QStringList{"Reagent O'Neil", "3", "10.13", "30.39", "ML"}));
    // These two Enters pass the amount and unit cells and open the second line.
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("glo"));
    pressKey(Qt::Key_Return);
    // The total takes the new line when the line is left from its UNIT cell.
    EXPECT_EQ(f->LBLTOT->text(), "30.39");
    // Four Enters go through quantity, rate, amount and unit. Leaving the unit cell moves to row 3
    // and adds the line: 30.39 + 2.4 = 32.79.
    for (int i = 0; i < 4; ++i)
        pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->Row(), 3);
    EXPECT_EQ(f->LBLTOT->text(), "32.79");

    pressKey(Qt::Key_F2);
    // The header is repeated on each stored line, and 2.50 is stored as 2.5. Ordering by rowid
    // shows that the lines were written in grid order.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM frmu ORDER BY rowid")),
              (QStringList{"CBC|2.5|TEST|Reagent O'Neil|3|10.13|30.39|ML", "CBC|2.5|TEST|Gloves|1|2.4|2.4|BOX"}));
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
    // The save empties the grid but keeps the product name, which is why a single Enter can load
    // the formulation again below.
    EXPECT_EQ(f->txtname->text(), "CBC");
    EXPECT_TRUE(f->MF2->TextMatrix(1, ColName).isEmpty());

    // Enter on the product loads it back.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTQTY->text(), "2.5");
    EXPECT_EQ(f->TXTUN->text(), "TEST");
    EXPECT_EQ(line(f, 1), (QStringList{"Reagent O'Neil", "3", "10.13", "30.39", "ML"}));
    EXPECT_EQ(line(f, 2), (QStringList{"Gloves", "1", "2.4", "2.4", "BOX"}));
    EXPECT_EQ(f->LBLTOT->text(), "32.79");
    prompts.verifyDone();
}

TEST_F(FormulationForm, TakingARawMaterialLeavesTheProductUnitAlone)
{
    FRMNM* f = open();
    typeKeys(QStringLiteral("lf"));
    pressKey(Qt::Key_Return);
    f->TXTQTY->selectAll();
    typeKeys(QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    // Enter takes the unit as typed.
    typeKeys(QStringLiteral("ml"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTUN->text(), "ml");
    ASSERT_EQ(QApplication::focusWidget(), f->MF2);
    typeKeys(QStringLiteral("glu"));
    pressKey(Qt::Key_Return);
    // The raw material's unit goes into its own grid line. The product's unit box must still read
    // ml afterwards.
    EXPECT_EQ(f->MF2->TextMatrix(1, ColUnit), "KIT");
    f->TXTUN->setFocus();
    EXPECT_EQ(f->TXTUN->text(), "ml");

    // With the unit emptied the check stops the save, and the box stays empty.
    f->TXTUN->clear();
    // Focus is put in the grid first, so that finding it in the unit box after F2 shows that the
    // failed check moved it there.
    f->MF2->setFocus();
    prompts.expect(QStringLiteral("Unit is Empty"));
    pressKey(Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTUN);
    EXPECT_EQ(f->TXTUN->text(), "");
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM frmu")), QStringList{"0"});
    prompts.verifyDone();
}

// The grid is empty throughout this test. If the header were not checked first, F2 would ask about
// removing LFT instead of giving the header message.
TEST_F(FormulationForm, TheHeaderIsCheckedBeforeAnythingIsReplaced)
{
    ASSERT_TRUE(saveFormulation(programDb(), {QStringLiteral("LFT"), kUnit, QStringLiteral("TEST"),
                                              {{QStringLiteral("Gloves"), kUnit, kUnit, kUnit, QStringLiteral("BOX")}}}));
    FRMNM* f = open();
    struct Case {
        const char* qty;
        // An empty quantity and a zero one give the same message. Text that is no number has its
        // own.
        const char* message;
    } cases[] = {{"0", "Qty is Empty"}, {"", "Qty is Empty"}, {"12 kg", "Qty is not a Number"}};
    for (const Case& c : cases) {
        f->txtname->setText(QStringLiteral("LFT"));
        f->TXTQTY->setText(QString::fromLatin1(c.qty));
        f->TXTUN->setText(QStringLiteral("TEST"));
        f->MF2->setFocus();
        prompts.expect(QString::fromLatin1(c.message));
        pressKey(Qt::Key_F2);
        EXPECT_EQ(QApplication::focusWidget(), f->TXTQTY) << c.qty;
    }
    // A name of blanks counts as empty. The quantity box was last given "12 kg" and is not set
    // again here, yet the name is what gets reported, so it is checked before the quantity.
    f->txtname->setText(QStringLiteral(" "));
    f->MF2->setFocus();
    prompts.expect(QStringLiteral("Product Name is Empty"));
    pressKey(Qt::Key_F2);

    // Saving no line at all removes the formulation only when the user says so.
    f->txtname->setText(QStringLiteral("LFT"));
    // The unit is still TEST from the loop above, so the header is now complete and F2 reaches the
    // removal question.
    f->TXTQTY->setText(QStringLiteral("1"));
    f->MF2->setFocus();
    prompts.answer(QStringLiteral("REMOVE THE FORMULATION OF LFT ?"), false);
    pressKey(Qt::Key_F2);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM frmu")), QStringList{"1"});
    // The refusal left the header in place, so the same F2 asks again without anything being
    // retyped.
    prompts.answer(QStringLiteral("REMOVE THE FORMULATION OF LFT ?"), true);
    pressKey(Qt::Key_F2);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM frmu")), QStringList{"0"});
    prompts.verifyDone();
}

TEST_F(FormulationForm, WithAnEmptyUnitMasterTheUnitIsTypedOrLeftBlank)
{
    // A new program folder: nothing has written a unit yet.
    sql(QStringLiteral("DELETE FROM UNM"));
    FRMNM* f = open();
    typeKeys(QStringLiteral("cb"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTQTY);
    EXPECT_EQ(f->TXTUN->text(), " ") << "a started formulation leaves a single blank for its unit";
    f->TXTQTY->selectAll();
    typeKeys(QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTUN);
    // The blank is a unit: Enter goes on to the raw materials, and the blank is saved.
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->MF2);
    typeKeys(QStringLiteral("rea"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_F2);

    // With no unit to pick, the unit is typed in place of the blank, and saves as typed.
    f->TXTQTY->setFocus();
    f->txtname->clear();
    f->txtname->setFocus();
    typeKeys(QStringLiteral("lf"));
    pressKey(Qt::Key_Return);
    f->TXTQTY->selectAll();
    typeKeys(QStringLiteral("2"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("ml"));
    EXPECT_EQ(f->TXTUN->text(), "ml");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->MF2);
    typeKeys(QStringLiteral("glu"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_F2);

    // The first formulation's unit is stored as the single blank, not as an empty text, and the
    // second one's stays in lower case as typed.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM frmu ORDER BY item")),
              (QStringList{"CBC|1| |Reagent O'Neil|1|12.3456|12.35|ML", "LFT|2|ml|Glucose Kit|1|40|40|KIT"}));
    prompts.verifyDone();
}

TEST_F(FormulationForm, TheUnitListCompletesAUnitAndRefusesWhatMatchesNone)
{
    FRMNM* f = open();
    typeKeys(QStringLiteral("lf"));
    pressKey(Qt::Key_Return);
    // Enter accepts the starting quantity of 0 and moves on. The quantity is not checked until the
    // save.
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTUN);
    const struct {
        const char* typed;
        const char* shown;      // the box after typing
        const char* highlight;  // the unit list's entry
    } cases[] = {
        {"n", "n", "NOS"},
        {"mg", "m", "ML"},  // g matches no unit: refused, and ML stays highlighted
        {"t", "t", "TEST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptying the box, leaving it and coming back starts each search afresh, so no case
        // continues the text of the one before.
        f->TXTUN->clear();
        f->MF2->setFocus();
        f->TXTUN->setFocus();
        typeKeys(QString::fromLatin1(c.typed));
        EXPECT_EQ(f->TXTUN->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(currentEntry(f->List2), QString::fromLatin1(c.highlight));
    }
}

// Esc must close a list without taking its highlighted entry, leaving the typed text and the focus
// as they were for the user to go on from.
TEST_F(FormulationForm, EscClosesEachPickListAndGivesItsBoxBack)
{
    FRMNM* f = open();
    // The test list, from its box and from inside the list.
    typeKeys(QStringLiteral("c"));
    ASSERT_TRUE(f->wlist->isVisible());
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(f->wlist->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
    EXPECT_EQ(f->txtname->text(), "c");
    // Down opens the closed list again and moves into it.
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->wlist);
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(f->wlist->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
    EXPECT_EQ(f->txtname->text(), "c");
    // The search carries on from the text that Esc kept: "c" and "b" together find CBC.
    typeKeys(QStringLiteral("b"));
    EXPECT_EQ(f->wlist->currentItem()->text(), "CBC");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTQTY);
    pressKey(Qt::Key_Return);

    // The unit list.
    ASSERT_EQ(QApplication::focusWidget(), f->TXTUN);
    typeKeys(QStringLiteral("m"));
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->List2);
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(f->List2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TXTUN);
    // ML was highlighted in the list, but Esc leaves the "m" that was typed.
    EXPECT_EQ(f->TXTUN->text(), "m");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->MF2);

    // The raw-material list of the grid, with an empty master too.
    sql(QStringLiteral("DELETE FROM SCHEEMR"));
    // The form is already open when the table is emptied, so the grid is handed an empty name list
    // directly.
    f->grid()->setNames({});
    typeKeys(QStringLiteral("x"));
    ASSERT_TRUE(f->List1->isVisible());
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(f->List1->isVisible());
    // The cell editor closes along with the list, and the "x" typed into it does not reach the
    // line.
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->MF2);
    EXPECT_EQ(line(f, 1), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM frmu")), QStringList{"0"});
    prompts.verifyDone();
}

TEST_F(FormulationForm, ACodeTypedOnALineFindsItsRawMaterialOrIsTold)
{
    FRMNM* f = open();
    // Goes straight to the first line's name cell. Picking a raw material there needs no product
    // chosen first.
    f->grid()->enterAtTop();
    // 89 is just the beginning of code 8901. A code has to match in full, so this is reported and
    // nothing is filled in.
    prompts.expect(QStringLiteral("NO RAW MATERIAL HAS THE CODE OR NAME \"89\""));
    typeKeys(QStringLiteral("89"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(line(f, 1), (QStringList{"", "", "", "", ""}));
    // The cell stays on the name, so the code can be typed again at once.
    EXPECT_EQ(f->MF2->Col(), ColName);

    typeKeys(QStringLiteral("8901"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(line(f, 1), (QStringList{"Reagent O'Neil", "1", "12.3456", "12.35", "ML"}));
    // A code that is found fills the line as picking the name does and moves on to the quantity.
    EXPECT_EQ(f->MF2->Col(), ColQty);
    prompts.verifyDone();
}
