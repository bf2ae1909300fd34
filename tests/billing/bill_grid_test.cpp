// The bill grid under the keys: the test type-ahead, codes, the line walk, deleting lines,
// the commission mark, and the patient type a line is priced by.
#include "billing/BillFormFixture.h"

#include "platform/forms/VbEvents.h"
#include "platform/widgets/TypeAhead.h"

using namespace kesta;
using namespace kesta::test;

TEST_F(BillFormTest, TestTypeAheadMatchesRefusesAndBacksUp)
{
    FRMBILL* f = open();
    readyForTests(f);
    // The letters pick a test that begins with them, else one that holds them: "ph" is
    // PHOSPHORUS, though ALKALINE PHOSPHATASE before it holds "ph" too; "pha" only the
    // latter holds.
    typeKeys(QStringLiteral("p"));
    ASSERT_EQ(focus(), f->TEXT2);
    EXPECT_TRUE(f->List1->isVisible());
    EXPECT_EQ(f->List1->currentItem()->text(), QStringLiteral("PHOSPHORUS"));
    typeKeys(QStringLiteral("H"));
    EXPECT_EQ(f->List1->currentItem()->text(), QStringLiteral("PHOSPHORUS"));
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("pH"));
    typeKeys(QStringLiteral("a"));
    EXPECT_EQ(f->List1->currentItem()->text(), QStringLiteral("ALKALINE PHOSPHATASE"));
    // A letter no test holds with the others is refused and the selection stays.
    typeKeys(QStringLiteral("z"));
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("pHa"));
    EXPECT_EQ(f->CUR_TEST_NAME, QStringLiteral("pHa"));
    EXPECT_EQ(f->List1->currentItem()->text(), QStringLiteral("ALKALINE PHOSPHATASE"));
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("p"));
    // Esc closes the editor and keeps the typed text for the next key.
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_FALSE(f->List1->isVisible());
    ASSERT_EQ(focus(), f->MF2);
    typeKeys(QStringLiteral("hor"));
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("phor"));
    // Down goes into the list on the test it highlights; Enter there adds it and moves to
    // the next line.
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->List1);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("PHOSPHORUS|1|200|200|0"));
    EXPECT_EQ(f->MF2->Row(), 2);
    EXPECT_TRUE(f->CUR_TEST_NAME.isEmpty());
    EXPECT_EQ(focus(), f->MF2);
}

TEST_F(BillFormTest, ACodeTypedOrScannedAddsItsTest)
{
    FRMBILL* f = open();
    readyForTests(f, QStringLiteral("LAB"));
    typeKeys(QStringLiteral("301"));
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("301"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("TSH|1|300|300|0"));
    EXPECT_EQ(f->MF2->TextMatrix(1, 15), QStringLiteral("OUTSIDE"));

    // The beginning of a code that no test has in full: nothing is added.
    typeKeys(QStringLiteral("30"));
    prompts.expect(QStringLiteral("BARCODE NOT FOUND"));
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->MF2->TextMatrix(2, 1).isEmpty());
    EXPECT_TRUE(f->CUR_TEST_NAME.isEmpty());
    EXPECT_EQ(focus(), f->MF2);
    // Digits that begin no code and no name are refused like any other character.
    typeKeys(QStringLiteral("9"));
    EXPECT_TRUE(f->CUR_TEST_NAME.isEmpty());
}

TEST_F(BillFormTest, TheLineWalkRecomputesTheAmount)
{
    FRMBILL* f = open();
    readyForTests(f);
    typeKeys(QStringLiteral("haem"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF2->Row(), 2);
    // Back on the line: Enter on a filled name goes to the quantity.
    pressKey(Qt::Key_Up);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->Col(), 2);
    typeKeys(QStringLiteral("2"));
    ASSERT_EQ(focus(), f->TEXT2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("HAEMOGLOBIN|2|62.5|125|0"));
    EXPECT_EQ(f->LBLTOT->text(), QStringLiteral("125.00"));
    EXPECT_EQ(f->MF2->Col(), 3);  // on the rate
    typeKeys(QStringLiteral("33.3"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("HAEMOGLOBIN|2|33.3|67|0"));
    EXPECT_EQ(f->MF2->Col(), 3);
    // A typed amount counts in the total at once.
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("70"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->LBLTOT->text(), QStringLiteral("70.00"));
    EXPECT_EQ(f->MF2->Col(), 5);
    // Enter walks on to column 8 and then to the next line's name.
    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->Col(), 8);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->Row(), 2);
    EXPECT_EQ(f->MF2->Col(), 1);
}

TEST_F(BillFormTest, LinesAreTypedWithoutGapsAndDeletedWhole)
{
    FRMBILL* f = open();
    readyForTests(f);
    for (const char* t : {"alk", "blo", "tsh"}) {
        typeKeys(QString::fromLatin1(t));
        pressKey(Qt::Key_Return);
    }
    // Typing two rows below the last line is refused, one row up at a time.
    f->MF2->setCell(5, 1);
    prompts.expect(QStringLiteral("INVALID SL.NO3"));
    typeKeys(QStringLiteral("p"));
    EXPECT_EQ(f->MF2->Row(), 4);
    EXPECT_FALSE(f->TEXT2->isVisible());

    // F12 marks line 3 for commission; F12 again clears the mark.
    f->MF2->setCell(3, 1);
    pressKey(Qt::Key_F12);
    EXPECT_EQ(f->MF2->TextMatrix(3, 9), QStringLiteral("1"));
    EXPECT_EQ(f->MF2->CellForeColor(3, 1), kFocusRed);
    EXPECT_EQ(f->MF2->Col(), 9);
    pressKey(Qt::Key_F12);
    EXPECT_EQ(f->MF2->TextMatrix(3, 9), QStringLiteral("0"));
    EXPECT_EQ(f->MF2->CellForeColor(3, 1), QColor(Qt::black));
    pressKey(Qt::Key_F12);

    // F7 on line 2: line 3 moves up whole, with its place and its mark; its old row empties.
    f->MF2->setCell(2, 1);
    pressKey(Qt::Key_F7);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("ALKALINE PHOSPHATASE|1|150|150|0"));
    EXPECT_EQ(lineOf(f, 2), QStringLiteral("TSH|1|400|400|1"));
    EXPECT_EQ(f->MF2->TextMatrix(2, 15), QStringLiteral("OUTSIDE"));
    EXPECT_EQ(f->MF2->CellForeColor(2, 1), kFocusRed);
    for (int c = 1; c <= 15; ++c)
        EXPECT_TRUE(f->MF2->TextMatrix(3, c).isEmpty()) << "column " << c;
    EXPECT_EQ(f->MF2->TextMatrix(2, 0), QStringLiteral(" 2"));
    EXPECT_EQ(f->LBLTOT->text(), QStringLiteral("550.00"));
    // F7 on the only line left empties the grid.
    f->MF2->setCell(1, 1);
    pressKey(Qt::Key_F7);
    pressKey(Qt::Key_F7);
    EXPECT_TRUE(f->MF2->TextMatrix(1, 1).isEmpty());
    EXPECT_EQ(f->LBLTOT->text(), QStringLiteral(".00"));
}

TEST_F(BillFormTest, APatientTypeIsNeededBeforeATestIsPriced)
{
    FRMBILL* f = open();
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->MF2);
    typeKeys(QStringLiteral("alk"));
    prompts.expect(QStringLiteral("SELECT THE PATIENT TYPE (GENERAL, CGS OR LAB) BEFORE THE TESTS"));
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->MF2->TextMatrix(1, 1).isEmpty());
    EXPECT_EQ(focus(), f->TXTSAMP);

    // Enter on the empty box takes GENERAL; tests added then take its price.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTSAMP->text(), QStringLiteral("GENERAL"));
    f->MF2->setFocus();
    typeKeys(QStringLiteral("alk"));
    pressKey(Qt::Key_Return);
    // Another type later leaves the lines already priced as they are.
    f->TXTSAMP->setFocus();
    pressKey(Qt::Key_Home, Qt::ShiftModifier);  // GENERAL selected gives way to the type typed
    typeKeys(QStringLiteral("l"));
    pressKey(Qt::Key_Return);
    f->MF2->setFocus();
    typeKeys(QStringLiteral("alk"));
    prompts.answer(QStringLiteral("ALKALINE PHOSPHATASE IS ALREADY ON THE BILL (LINE 1). ADD IT AGAIN"), true);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("ALKALINE PHOSPHATASE|1|150|150|0"));
    EXPECT_EQ(lineOf(f, 2), QStringLiteral("ALKALINE PHOSPHATASE|1|100|100|0"));
}

TEST_F(BillFormTest, PatientTypeTypeAhead)
{
    FRMBILL* f = open();
    f->TXTSAMP->setFocus();
    typeKeys(QStringLiteral("g"));
    EXPECT_EQ(f->SAMPLIST->currentItem()->text(), QStringLiteral("GENERAL"));
    typeKeys(QStringLiteral("x"));
    EXPECT_EQ(f->TXTSAMP->text(), QStringLiteral("g"));
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Backspace);
    EXPECT_TRUE(f->TXTSAMP->text().isEmpty());
    typeKeys(QStringLiteral("LA"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTSAMP->text(), QStringLiteral("LAB"));
    EXPECT_FALSE(f->SAMPLIST->isVisible());
    EXPECT_EQ(focus(), f->txtmr);
    // Down after a match on LAB goes into the list at CGS.
    f->TXTSAMP->setFocus();
    pressKey(Qt::Key_Down);
    EXPECT_EQ(focus(), f->SAMPLIST);
    EXPECT_EQ(f->SAMPLIST->currentItem()->text(), QStringLiteral("CGS"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTSAMP->text(), QStringLiteral("CGS"));
}

TEST_F(BillFormTest, GroupBoxAndProfileList)
{
    setSetting(QStringLiteral("D_TEST_GP"), 1);
    FRMBILL* f = open();
    f->TXTGP->setFocus();
    // The first Enter on the empty box opens the group list; the second takes its entry.
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->List6->isVisible());
    EXPECT_EQ(focus(), f->TXTGP);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTGP->text(), QStringLiteral("BIOCHEMISTRY"));
    EXPECT_EQ(entries(f->List1),
              (QStringList{"ALKALINE PHOSPHATASE", "BLOOD SUGAR", "CHOLESTEROL", "PHOSPHORUS", "TRIGLYCERIDES"}));
    EXPECT_EQ(focus(), f->MF2);
    // Groups match from their beginning only (BIOCHEMISTRY selected gives way to the typing).
    f->TXTGP->setFocus();
    pressKey(Qt::Key_Home, Qt::ShiftModifier);
    typeKeys(QStringLiteral("h"));
    EXPECT_EQ(f->List6->currentItem()->text(), QStringLiteral("HAEMATOLOGY"));
    typeKeys(QStringLiteral("o"));
    EXPECT_EQ(f->List6->currentItem()->text(), QStringLiteral("HORMONES"));
    typeKeys(QStringLiteral("x"));
    EXPECT_EQ(f->TXTGP->text(), QStringLiteral("ho"));

    // No profile narrows the new bill's pick list: the profile list is never shown.
    EXPECT_FALSE(f->List5->isVisible());
}

// After a group has narrowed the pick list, a letter or a code of a test the list does not
// offer bills nothing: Enter takes only what the list shows highlighted.
TEST_F(BillFormTest, ANarrowedListBillsOnlyWhatItShows)
{
    setSetting(QStringLiteral("D_TEST_GP"), 1);
    price("BILIRUBIN", "111", 90, 80, 70, "6", "BIOCHEMISTRY", "2", "BIL");
    price("BLOOD SUGAR FASTING", "B", 70, 60, 50, "7", "BIOCHEMISTRY", "2", "FBS");
    price("VITAMIN B12", "401", 900, 800, 700, "8", "HORMONES", "4", "B12");
    price("FERRITIN", "40", 500, 450, 400, "9", "BIOCHEMISTRY", "2", "FER");
    FRMBILL* f = open();
    readyForTests(f);
    f->TXTGP->setFocus();
    typeKeys(QStringLiteral("ho"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(entries(f->List1), (QStringList{"TSH", "VITAMIN B12"}));
    ASSERT_EQ(focus(), f->MF2);

    // "B" is the code of a test outside the group: it is no code here, only the letter
    // VITAMIN B12 holds (the letters after it, which no test of the group holds with it,
    // are refused), and Enter adds the entry the list highlights.
    typeKeys(QStringLiteral("BILI"));
    EXPECT_EQ(f->CUR_TEST_NAME, QStringLiteral("B"));
    const QListWidgetItem* shown = f->List1->currentItem();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isSelected());
    const QString highlighted = shown->text();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), highlighted);
    for (int r = 1; r <= 3; ++r)
        EXPECT_NE(f->MF2->TextMatrix(r, 1), QStringLiteral("BLOOD SUGAR FASTING")) << r;

    // "40" begins the code of VITAMIN B12 but is whole only for FERRITIN, which the list
    // does not offer: nothing is highlighted and Enter adds nothing.
    ASSERT_EQ(f->MF2->TextMatrix(1, 1), QStringLiteral("VITAMIN B12"));
    const int row = f->MF2->Row();
    typeKeys(QStringLiteral("40"));
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("40"));
    EXPECT_TRUE(highlightedEntry(f->List1).isEmpty());
    prompts.expect(QStringLiteral("BARCODE NOT FOUND"));
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->MF2->TextMatrix(row, 1).isEmpty());
    // The whole code of a test the list offers highlights it, and Enter bills it.
    typeKeys(QStringLiteral("301"));
    EXPECT_EQ(highlightedEntry(f->List1), QStringLiteral("TSH"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, row), QStringLiteral("TSH|1|400|400|0"));
}

// What the pick list highlights is what Enter puts on the bill: a name typed wins over a
// test whose code is the same text, and a code typed stays a code.
TEST_F(BillFormTest, EnterAddsTheHighlightedTest)
{
    price("BILIRUBIN", "111", 90, 80, 70, "6", "BIOCHEMISTRY", "2", "BIL");
    price("BLOOD SUGAR FASTING", "B", 70, 60, 50, "7", "BIOCHEMISTRY", "2", "FBS");
    price("VITAMIN B12", "401", 900, 800, 700, "8", "HORMONES", "4", "B12");
    price("FERRITIN", "12", 500, 450, 400, "9", "HORMONES", "4", "FER");
    FRMBILL* f = open();
    readyForTests(f);
    typeKeys(QStringLiteral("B"));
    EXPECT_EQ(f->List1->currentItem()->text(), QStringLiteral("BILIRUBIN"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("BILIRUBIN|1|90|90|0"));

    // A code as a scanner types it: its digits are not looked for in the names, and the
    // list shows its test once the code is whole.
    typeKeys(QStringLiteral("1"));
    EXPECT_EQ(f->List1->currentItem(), nullptr);
    typeKeys(QStringLiteral("2"));
    ASSERT_NE(f->List1->currentItem(), nullptr);
    EXPECT_EQ(f->List1->currentItem()->text(), QStringLiteral("FERRITIN"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 2), QStringLiteral("FERRITIN|1|500|500|0"));

    // The same test again is told; No leaves the bill as it was, Yes adds it a second time.
    typeKeys(QStringLiteral("bili"));
    prompts.answer(QStringLiteral("BILIRUBIN IS ALREADY ON THE BILL (LINE 1). ADD IT AGAIN"), false);
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->MF2->TextMatrix(3, 1).isEmpty());
    EXPECT_EQ(f->MF2->Row(), 3);
    EXPECT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->LBLTOT->text(), QStringLiteral("590.00"));
    typeKeys(QStringLiteral("bili"));
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->List1);
    prompts.answer(QStringLiteral("BILIRUBIN IS ALREADY ON THE BILL (LINE 1). ADD IT AGAIN"), true);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 3), QStringLiteral("BILIRUBIN|1|90|90|0"));
    EXPECT_EQ(f->LBLTOT->text(), QStringLiteral("680.00"));
}

// A name cell holding "NO" says so at every key, and the total box takes the focus.
TEST_F(BillFormTest, AKeyOnANameCellHoldingNoIsReported)
{
    FRMBILL* f = open();
    readyForTests(f);
    f->MF2->setTextMatrix(1, 1, QStringLiteral("NO"));
    struct Case {
        const char* what;
        Qt::Key key;
        QWidget* focusAfter;
    };
    // Enter leaves the focus on the total box; a letter opens the search over the cell.
    for (const Case& c : {Case{"Enter", Qt::Key_Return, f->LBLTOT}, Case{"a letter", Qt::Key_A, f->TEXT2}}) {
        f->MF2->setFocus();
        f->MF2->setCell(1, 1);
        prompts.expect(QStringLiteral("MF2 KEYPRESS"));
        pressKey(c.key);
        prompts.verifyDone();
        EXPECT_EQ(focus(), c.focusAfter) << c.what;
    }
    EXPECT_EQ(f->MF2->Col(), 1);
    // Any other name gives no message.
    f->MF2->setTextMatrix(1, 1, QStringLiteral("NOT"));
    f->MF2->setFocus();
    f->MF2->setCell(1, 1);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->Col(), 2);
}

// Esc in the grid asks whether to leave; staying, the test name search comes back as it was.
TEST_F(BillFormTest, EscAnsweredNoInTheTestNameReopensTheSearch)
{
    FRMBILL* f = open();
    readyForTests(f);
    typeKeys(QStringLiteral("phor"));
    ASSERT_EQ(f->List1->currentItem()->text(), QStringLiteral("PHOSPHORUS"));
    pressKey(Qt::Key_Escape);  // closes the editor and the list
    ASSERT_EQ(focus(), f->MF2);
    ASSERT_FALSE(f->List1->isVisible());

    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    EXPECT_TRUE(f->List1->isVisible());
    EXPECT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(focus(), f->TEXT2);
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("phor"));
    EXPECT_EQ(f->CUR_TEST_NAME, QStringLiteral("phor"));
    EXPECT_EQ(f->SEARCH_TEXT, QStringLiteral("phor"));
    EXPECT_EQ(f->List1->currentItem()->text(), QStringLiteral("PHOSPHORUS"));
    // The search goes on from there and bills the test.
    typeKeys(QStringLiteral("u"));
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("phoru"));
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("PHOSPHORUS|1|200|200|0"));

    // In another column Esc only asks: nothing opens and the cell keeps its text.
    f->MF2->setFocus();
    f->MF2->setCell(1, 2);
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_FALSE(f->List1->isVisible());
    EXPECT_EQ(f->MF2->TextMatrix(1, 2), QStringLiteral("1"));

    // Answered Yes, the screen closes and nothing more happens.
    f->MF2->setCell(2, 1);
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    pressKey(Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMBILL::Name));
}
