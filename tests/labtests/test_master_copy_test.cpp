// Copying template lines into the test master's grid from another test of the current data
// file or of the older-data file.
#include "labtests/TestMasterFixture.h"

#include "data/Schema.h"

using namespace kesta;
using namespace kesta::test;

// Checks that picking a name in the search box TXTF copies that test's lines into the grid of the
// test being edited. Option4 and Option3 fill List2 with names from the current or the older data
// file, typing narrows the choice, and Enter copies below the lines in use. The grid,
// NEXT_LINE_ROW, the type and group boxes and the cursor are then compared with what the copy
// should leave. Each test starts from the rows and the open NEWTEST screen that SetUp prepares,
// and some go on to save and read the stored lines.
class TestMasterCopy : public TestMasterFixture {
protected:
    void SetUp() override
    {
        TestMasterFixture::SetUp();
        sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, TS_CODE, TS_TYPE) VALUES ('CBC', '12', 'Single'), "
                           "('HDL', '40', 'Multi'), ('ZINC', '50', 'Single')"));
        for (int i = 1; i <= 3; ++i)
            addLine("TSDT", QStringLiteral("CBC"), QStringLiteral("12"), i, QStringLiteral("CBC LINE %1").arg(i),
                    QStringLiteral("V%1").arg(i), QStringLiteral("HAEMATOLOGY"));
        addLine("TSDT", QStringLiteral("CBC"), QStringLiteral("12"), 4, QStringLiteral("END"));
        addLine("TSDT", QStringLiteral("LIPID"), QStringLiteral("40"), 2, QStringLiteral("HDL"), QStringLiteral("LIPID"),
                QStringLiteral("BIOCHEMISTRY"), QStringLiteral("Multi"));
        addLine("TSDT", QStringLiteral("LIPID"), QStringLiteral("40"), 1, QStringLiteral("TOTAL CHOL"));
        addLine("TSDT", QStringLiteral("RENAL"), QStringLiteral("41"), 1, QStringLiteral("HDL"), QStringLiteral("RENAL"),
                QStringLiteral("BIOCHEMISTRY"), QStringLiteral("Multi"));
        addHead(QStringLiteral("NEWTEST"), 60);
        f = openTest(QStringLiteral("NEWTEST"));
        f->TXTTY->setText(QStringLiteral("Single"));
    }
    QString cell(int r, int c) { return f->MF3->TextMatrix(r, c); }
    // Gives an empty string when the list has no current item, so a comparison fails cleanly
    // instead of following a null pointer.
    QString selected() { return f->List2->currentItem() ? f->List2->currentItem()->text() : QString(); }
    FRMTEJE* f = nullptr;
};

// Copies CBC twice below two typed lines, then saves. The second copy meets the END line that the
// first one brought along.
TEST_F(TestMasterCopy, CopiedLinesGoBelowTheLinesInUseAboveAnEndLineAndAreSavedAsThisTests)
{
    typeCell(f, 1, 2, QStringLiteral("MY LINE 1"));
    typeCell(f, 2, 2, QStringLiteral("MY LINE 2"));
    // Typing into cells does not move NEXT_LINE_ROW. The copy below still starts at row 3, so it
    // has to go by what the grid holds and not by this number alone.
    EXPECT_EQ(f->NEXT_LINE_ROW, 1);

    f->TXTF->setFocus();
    typeKeys(QStringLiteral("cb"));
    EXPECT_TRUE(f->List2->isVisible());
    EXPECT_EQ(selected(), QStringLiteral("CBC"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), QStringLiteral("MY LINE 1"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("MY LINE 2"));
    EXPECT_EQ(cell(3, 2), QStringLiteral("CBC LINE 1"));
    EXPECT_EQ(cell(3, 4), QStringLiteral("V1"));
    // A price of 0 and a blank cell show empty.
    EXPECT_EQ(cell(3, 9), QString());
    EXPECT_EQ(cell(3, 3), QString());
    EXPECT_EQ(cell(6, 2), QStringLiteral("END"));
    // Four lines copied from row 3 on fill rows 3 to 6, which leaves 7 as the next row.
    EXPECT_EQ(f->NEXT_LINE_ROW, 7);
    EXPECT_EQ(f->TXTTY->text(), QStringLiteral("Single"));
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("HAEMATOLOGY"));
    EXPECT_EQ(f->TXT_GP_CODE->text(), QStringLiteral("7"));
    EXPECT_FALSE(f->List2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    // After a copy the cursor returns to the top of the grid, not to the copied lines.
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 1);

    // Again through the list: the search text goes on from what was typed before.
    f->TXTF->setFocus();
    typeKeys(QStringLiteral("c"));
    EXPECT_EQ(f->TXTF->text(), QStringLiteral("cbc"));
    // Down moves the focus into the list and one name further; Up goes back to CBC, so Enter is
    // now pressed in the list instead of the box.
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->List2);
    EXPECT_EQ(selected(), QStringLiteral("HDL"));
    pressKey(Qt::Key_Up);
    pressKey(Qt::Key_Return);
    // The grid ends with the end line of the first copy: the second copy goes in above it,
    // where a save takes it, and that end line moves down.
    EXPECT_EQ(cell(5, 2), QStringLiteral("CBC LINE 3"));
    EXPECT_EQ(cell(6, 2), QStringLiteral("CBC LINE 1"));
    // The second copy starts on row 6, where END stood: its lines take rows 6 to 8, its own END
    // row 9, and the first END is pushed to row 10.
    EXPECT_EQ(cell(8, 2), QStringLiteral("CBC LINE 3"));
    EXPECT_EQ(cell(9, 2), QStringLiteral("END"));
    EXPECT_EQ(cell(10, 2), QStringLiteral("END"));
    EXPECT_EQ(cell(11, 2), QString());
    // Row 6 plus four copied lines gives 10, which is the row of the END line that was moved down.
    EXPECT_EQ(f->NEXT_LINE_ROW, 10);

    // Saved under this test's name and code, down to the first end marker; the source stays.
    const auto source = table(QStringLiteral("TSDT"), QStringLiteral("WHERE TEST_NAME = 'CBC'"));
    // The screen opened by name gets its code, report name and place filled in here, ahead of the
    // save.
    f->TCODE->setText(QStringLiteral("60"));
    f->TXT_RPT_NM->setText(QStringLiteral("RPT"));
    f->txt_test_place->setText(QStringLiteral("IN SIDE"));
    saveByKey(f);
    const auto saved = table(QStringLiteral("TSDT"), QStringLiteral("WHERE TEST_NAME = 'NEWTEST'"));
    // Two typed lines, twice three CBC lines and one END make nine; the END in row 10 lies beyond
    // the first marker and is not stored.
    ASSERT_EQ(saved.size(), 9);
    // Saved rows count from 0, so index 2 is grid row 3. Column 8 holds the code, which must be 60
    // and not the 12 of the source.
    EXPECT_EQ(saved[2][1], QStringLiteral("CBC LINE 1"));
    EXPECT_EQ(saved[2][8], QStringLiteral("60"));
    EXPECT_EQ(saved[5][1], QStringLiteral("CBC LINE 1"));
    EXPECT_EQ(saved[7][1], QStringLiteral("CBC LINE 3"));
    EXPECT_EQ(saved[8][1], QStringLiteral("END"));
    EXPECT_EQ(table(QStringLiteral("TSDT"), QStringLiteral("WHERE TEST_NAME = 'CBC'")), source);
}

// HDL is in the name list through BNMK, but no line in TSDT has it as its test name, so the lines
// are looked up by description instead.
TEST_F(TestMasterCopy, ByLineNameWhenNoTestHasItAndNothingWhenNeither)
{
    // HDL is no test's name but a line of two tests: their lines come in line-number order.
    f->TXTF->setFocus();
    typeKeys(QStringLiteral("h"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(cell(1, 4), QStringLiteral("RENAL"));
    EXPECT_EQ(cell(2, 4), QStringLiteral("LIPID"));
    EXPECT_EQ(cell(3, 2), QString());
    EXPECT_EQ(f->TXTTY->text(), QStringLiteral("Multi"));
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("BIOCHEMISTRY"));
    EXPECT_EQ(f->NEXT_LINE_ROW, 3);

    // A character that no name goes on with is refused; Backspace shortens the search.
    f->TXTF->setFocus();
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->TXTF->text(), QString());
    typeKeys(QStringLiteral("zq"));
    // No name begins with ZQ, so the q is dropped and the choice stays on ZINC.
    EXPECT_EQ(f->TXTF->text(), QStringLiteral("z"));
    EXPECT_EQ(selected(), QStringLiteral("ZINC"));
    // ZINC has no lines: nothing changes and the cursor waits where the next lines would go.
    f->TXTTY->setText(QStringLiteral("Single"));
    f->TXTF->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->NEXT_LINE_ROW, 3);
    EXPECT_EQ(f->TXTTY->text(), QStringLiteral("Single"));
    EXPECT_EQ(cell(3, 2), QString());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    // Row 3 is NEXT_LINE_ROW, unlike a successful copy, which ends on row 1.
    EXPECT_EQ(f->MF3->Row(), 3);
    EXPECT_EQ(f->MF3->Col(), 1);

    // Enter in an empty box copies nothing, whatever the list holds.
    f->TXTF->setFocus();
    f->TXTF->clear();
    // A row is selected by hand because CBC has lines: if Enter went by the list alone, they would
    // appear in row 3.
    f->List2->setCurrentRow(0);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(cell(3, 2), QString());
    // With an empty box the cursor goes to row 1, not to the next free row as it does for a name
    // without lines.
    EXPECT_EQ(f->MF3->Row(), 1);
}

TEST_F(TestMasterCopy, MissingValuesCopyAsEmptyCellsAndAFullGridTakesNothing)
{
    sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, TS_CODE) VALUES ('BARE', '70')"));
    // Only the test name and line number are given, so the columns copied to the grid are NULL, as
    // are the type and group.
    sql(QStringLiteral("INSERT INTO TSDT (TEST_NAME, T_CODE) VALUES ('BARE', 1)"));
    f->Option4->click();  // the list takes the name added since the screen opened
    f->TXTF->setFocus();
    typeKeys(QStringLiteral("ba"));
    pressKey(Qt::Key_Return);
    for (int c = 1; c <= 12; ++c)
        EXPECT_EQ(cell(1, c), QString()) << c;
    // The box held Single from SetUp, so a missing type clears it rather than leaving the old one.
    EXPECT_EQ(f->TXTTY->text(), QString());
    EXPECT_EQ(f->Txt_u_gp->text(), QString());
    EXPECT_EQ(f->TXT_GP_CODE->text(), QString());
    // The copied line counts although all its cells are empty: one line from row 1 gives 2.
    EXPECT_EQ(f->NEXT_LINE_ROW, 2);

    // Four lines do not fit below a line typed into line 397.
    f->TXTTY->setText(QStringLiteral("Multi"));
    // The four CBC lines would need rows 398 to 401. Row 398 is checked afterwards to show that
    // the copy is refused as a whole and not cut short.
    f->MF3->setTextMatrix(397, 2, QStringLiteral("LOW"));
    f->TXTF->setFocus();
    // Two Backspaces take away the ba of the last search, which a copy leaves in the box.
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Backspace);
    typeKeys(QStringLiteral("c"));
    prompts.expect(QStringLiteral("NO ROOM IN THE GRID FOR 4 MORE LINES"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(cell(398, 2), QString());
    EXPECT_EQ(f->TXTTY->text(), QStringLiteral("Multi"));
    EXPECT_EQ(f->NEXT_LINE_ROW, 2);
}

// The older file is built with the same schema, and its two lines are inserted in reverse to show
// that the copy sorts them.
TEST_F(TestMasterCopy, FromTheOlderDataFileWhichIsOnlyRead)
{
    {
        // The inner block ends the life of this handle before the form reads the file.
        QSqlDatabase older = db::createFile(db::olderDataFile());
        QString error;
        ASSERT_TRUE(schema::apply(older, Edition::Barcode, &error)) << error.toStdString();
        for (const char* s : {"INSERT INTO BNMK (TEST_NAME, TS_CODE) VALUES ('OLD SUGAR', '5')",
                              "INSERT INTO TSDT (TEST_NAME, T_CODE, DESCRIPTION, TEST_V, NORMAL_R, TEST_GROUP, "
                              "TEST_GROUP_CODE, TS_TYPE) VALUES ('OLD SUGAR', 2, 'PP', '140', '<160', 'BIO', '1', "
                              "'Multi'), ('OLD SUGAR', 1, 'FASTING', '90', '70-110', 'BIO', '1', 'Multi')"})
            ASSERT_TRUE(db::exec(older, QString::fromLatin1(s), {}, &error).isActive()) << error.toStdString();
    }
    // Two lines and one name make 3, the total expected at the end; -1 marks a query that returned
    // no row.
    auto olderRows = [] {
        QSqlQuery q = db::exec(db::connectionFor(db::olderDataFile()),
                               QStringLiteral("SELECT (SELECT COUNT(*) FROM TSDT) + (SELECT COUNT(*) FROM BNMK)"));
        return q.next() ? q.value(0).toInt() : -1;
    };
    const auto current = snapshot();

    f->Option3->click();
    QStringList names;
    for (int i = 0; i < f->List2->count(); ++i)
        names << f->List2->item(i)->text();
    EXPECT_EQ(names, QStringList{QStringLiteral("OLD SUGAR")});
    // Changing the source fills the list but does not open it; it shows once something is typed.
    EXPECT_FALSE(f->List2->isVisible());
    f->TXTF->setFocus();
    typeKeys(QStringLiteral("old"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), QStringLiteral("FASTING"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("PP"));
    EXPECT_EQ(cell(2, 5), QStringLiteral("<160"));
    EXPECT_EQ(f->TXTTY->text(), QStringLiteral("Multi"));
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("BIO"));

    // Back to the current data: its names only, each once.
    f->Option4->click();
    // The second click would double the names if the list were not emptied before it is filled.
    f->Option4->click();
    EXPECT_EQ(f->List2->count(), 3);
    EXPECT_EQ(f->List2->item(0)->text(), QStringLiteral("CBC"));
    EXPECT_EQ(olderRows(), 3);
    EXPECT_EQ(snapshot(), current);
}

// Choosing the older file only leaves the list empty; the message is expected at Enter, when the
// copy needs the file.
TEST_F(TestMasterCopy, AMissingOlderDataFileIsReported)
{
    f->Option3->click();
    EXPECT_EQ(f->List2->count(), 0);
    // Set directly, because with an empty list no typed character would match a name and be
    // accepted.
    f->TXTF->setText(QStringLiteral("CBC"));
    f->TXTF->setFocus();
    prompts.expect(QStringLiteral("OLDER DATA FILE CANNOT BE OPENED: ") + db::olderDataFile());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), QString());
    EXPECT_EQ(f->NEXT_LINE_ROW, 1);
    EXPECT_EQ(G().CONN_OPEN, 0);
}

TEST_F(TestMasterCopy, ATestStoredWithEmptyLinesBelowItsLastTakesCopiesBelowThatLine)
{
    // A test once saved without an end line: its one line and 398 empty ones.
    addHead(QStringLiteral("OLD"), 80);
    addLine("TSDT", QStringLiteral("OLD"), QStringLiteral("80"), 1, QStringLiteral("OLD LINE"));
    // The empty lines hold blanks and zeros rather than NULL, so finding the last used line has to
    // treat both as nothing entered.
    for (int i = 2; i <= 399; ++i)
        sql(QStringLiteral("INSERT INTO TSDT (TEST_NAME, TS_CODE, T_CODE, DESCRIPTION, TEST_V, NORMAL_R, PRICE, "
                           "DSHORT_DES, PRICE_CGS, PRICE_LAB) VALUES ('OLD', '80', ?, ' ', ' ', ' ', 0, '0', 0, 0)"),
            {i});
    f = openTest(QStringLiteral("OLD"));
    EXPECT_EQ(f->NEXT_LINE_ROW, 2);
    EXPECT_EQ(f->MF3->Row(), 1);
    f->TXTF->setFocus();
    typeKeys(QStringLiteral("cb"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(cell(2, 2), QStringLiteral("CBC LINE 1"));
    EXPECT_EQ(cell(5, 2), QStringLiteral("END"));

    f->TXT_RPT_NM->setText(QStringLiteral("RPT"));
    f->txt_test_place->setText(QStringLiteral("IN SIDE"));
    saveByKey(f);
    // The old line, three CBC lines and END make five: the save replaces the 399 stored rows and
    // drops the empty tail.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TSDT WHERE TEST_NAME = 'OLD'")), 5);
}
