// The result template grid of the test master, driven by its keys.
#include "labtests/TestMasterFixture.h"

#include "shell/FRMUT.h"

using namespace kesta;
using namespace kesta::test;

class TestMasterGrid : public TestMasterFixture {
protected:
    void SetUp() override
    {
        TestMasterFixture::SetUp();
        addHead(QStringLiteral("CBC"), 12);
        f = openTest(QStringLiteral("CBC"));
        f->TXTTY->setText(QStringLiteral("Single"));
        f->TXT_RPT_NM->setText(QStringLiteral("RPT"));
        f->txt_test_place->setText(QStringLiteral("IN SIDE"));
    }
    void key(Qt::Key k) { QTest::keyClick(f->MF3, k); }
    QString cell(int r, int c) { return f->MF3->TextMatrix(r, c); }
    // Lines 1..n named L1..Ln with a price, and the end marker after them.
    void fillLines(int n)
    {
        for (int r = 1; r <= n; ++r) {
            f->MF3->setTextMatrix(r, 2, QStringLiteral("L%1").arg(r));
            f->MF3->setTextMatrix(r, 9, QStringLiteral("%1.00").arg(r));
        }
        f->MF3->setTextMatrix(n + 1, 2, QStringLiteral("END"));
    }
    FRMTEJE* f = nullptr;
};

TEST_F(TestMasterGrid, FocusTypingAndEnterMoveTheCurrentCell)
{
    // First focus: line 1, "Method"; later focuses leave the cell where it is.
    f->MF3->setFocus();
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 3);
    EXPECT_EQ(f->MF3->CellBackColor(1, 3), kFocusRed);
    f->MF3->setCell(4, 5);
    f->TCODE->setFocus();
    f->MF3->setFocus();
    EXPECT_EQ(f->MF3->Row(), 4);
    EXPECT_EQ(f->MF3->Col(), 5);
    EXPECT_EQ(f->MF3->CellBackColor(1, 3), kWhite);

    // Typing opens the editor over the cell with the cell's text and the character.
    f->MF3->setTextMatrix(4, 5, QStringLiteral("12"));
    QTest::keyClicks(f->MF3, QStringLiteral("5"));
    EXPECT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("125"));
    EXPECT_EQ(f->TEXT2->geometry(), f->MF3->cellRectInParent(4, 5));
    EXPECT_EQ(QApplication::focusWidget(), f->TEXT2);
    pressEnter(f->TEXT2);
    EXPECT_EQ(cell(4, 5), QStringLiteral("125"));
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Col(), 6);
    EXPECT_EQ(f->MF3->CellBackColor(4, 5), kWhite);
    EXPECT_EQ(f->MF3->CellBackColor(4, 6), kFocusRed);

    // Enter on the grid: the next cell; after the last column the next line; line 399 stays.
    const struct {
        int row, col, toRow, toCol;
    } moves[] = {{7, 3, 7, 4}, {7, 12, 8, 1}, {399, 12, 399, 1}};
    for (const auto& m : moves) {
        f->MF3->setCell(m.row, m.col);
        key(Qt::Key_Return);
        EXPECT_EQ(f->MF3->Row(), m.toRow) << m.row << "," << m.col;
        EXPECT_EQ(f->MF3->Col(), m.toCol) << m.row << "," << m.col;
    }
    EXPECT_FALSE(f->TEXT2->isVisible());

    // F6 empties only the current cell.
    f->MF3->setTextMatrix(2, 1, QStringLiteral("A"));
    f->MF3->setTextMatrix(2, 2, QStringLiteral("B"));
    f->MF3->setCell(2, 2);
    key(Qt::Key_F6);
    EXPECT_EQ(cell(2, 2), QString());
    EXPECT_EQ(cell(2, 1), QStringLiteral("A"));
}

TEST_F(TestMasterGrid, TheEditorWritesOnlyTheCellItWasOpenedOver)
{
    f->MF3->setFocus();
    f->MF3->setCell(2, 2);
    QTest::keyClicks(f->MF3, QStringLiteral("H"));
    QTest::keyClicks(f->TEXT2, QStringLiteral("B"));
    // Leaving the editor (a click elsewhere, Tab) keeps what it held for its own cell.
    f->TXTF->setFocus();
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_EQ(cell(2, 2), QStringLiteral("HB"));
    f->MF3->setFocus();
    f->MF3->setCell(5, 5);
    EXPECT_EQ(cell(5, 5), QString());
}

TEST_F(TestMasterGrid, DeleteAndInsertMoveLinesAndKeepPricesNumbers)
{
    fillLines(20);
    f->MF3->setTextMatrix(6, 11, QStringLiteral("abc"));  // not a number: kept as typed
    f->MF3->setTextMatrix(6, 4, QStringLiteral(" 5 "));   // text cells keep their blanks
    f->MF3->setTextMatrix(399, 2, QStringLiteral("LAST"));
    f->MF3->setFocus();
    f->MF3->setCell(5, 7);
    key(Qt::Key_F9);
    EXPECT_EQ(cell(5, 2), QStringLiteral("L6"));
    EXPECT_EQ(cell(5, 9), QStringLiteral("6"));
    EXPECT_EQ(cell(5, 11), QStringLiteral("abc"));
    EXPECT_EQ(cell(5, 12), QString());
    EXPECT_EQ(cell(5, 4), QStringLiteral(" 5 "));
    EXPECT_EQ(cell(19, 2), QStringLiteral("L20"));
    EXPECT_EQ(cell(20, 2), QStringLiteral("END"));
    EXPECT_EQ(cell(4, 9), QStringLiteral("4.00"));  // lines above do not move
    // The bottom line moves up too and the last line is left empty.
    EXPECT_EQ(cell(398, 2), QStringLiteral("LAST"));
    EXPECT_EQ(cell(399, 2), QString());
    EXPECT_EQ(cell(5, 0), QStringLiteral(" 5"));
    EXPECT_EQ(f->MF3->Row(), 5);
    EXPECT_EQ(f->MF3->Col(), 2);
    EXPECT_EQ(f->MF3->CellBackColor(5, 2), kFocusRed);
    EXPECT_EQ(f->MF3->CellBackColor(5, 7), kWhite);

    key(Qt::Key_F5);
    for (int c = 1; c <= 12; ++c)
        EXPECT_EQ(cell(5, c), QString()) << c;
    EXPECT_EQ(cell(6, 2), QStringLiteral("L6"));
    EXPECT_EQ(cell(21, 2), QStringLiteral("END"));
    EXPECT_EQ(cell(399, 2), QStringLiteral("LAST"));
    EXPECT_EQ(f->MF3->Row(), 5);
    EXPECT_EQ(f->MF3->Col(), 1);
    // Inserting at the last line only empties it.
    f->MF3->setCell(399, 3);
    key(Qt::Key_F5);
    EXPECT_EQ(cell(399, 2), QString());
    EXPECT_EQ(cell(398, 2), QString());
}

TEST_F(TestMasterGrid, KeysAreRefusedUntilTheTypeIsSingleOrMulti)
{
    fillLines(3);
    for (const char* type : {"single", "MULTI", "", "Profile"}) {
        f->TXTTY->setText(QString::fromLatin1(type));
        f->MF3->setFocus();
        f->MF3->setCell(2, 2);
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_F9, Qt::Key_F5, Qt::Key_F6, Qt::Key_F10, Qt::Key_X}) {
            f->MF3->setFocus();
            prompts.expect(QStringLiteral("Test Type Must be Single or Multi"));
            key(k);
            EXPECT_EQ(QApplication::focusWidget(), f->TXTTY) << type;
        }
        EXPECT_EQ(f->MF3->Row(), 2) << type;
        EXPECT_EQ(cell(2, 2), QStringLiteral("L2")) << type;
        EXPECT_EQ(cell(3, 2), QStringLiteral("L3")) << type;
        EXPECT_FALSE(f->TEXT2->isVisible()) << type;
    }
    // Blanks around the type are ignored.
    f->TXTTY->setText(QStringLiteral(" Multi "));
    f->MF3->setFocus();
    key(Qt::Key_F6);
    EXPECT_EQ(cell(2, 2), QString());
}

TEST_F(TestMasterGrid, SaveKeysAskAndNoLeavesWithoutSaving)
{
    fillLines(2);
    f->txt_test_place->clear();
    f->MF3->setFocus();
    prompts.expect(QStringLiteral("TEST DONE IN IS FIELD IS EMPTY"));
    key(Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), f->txt_test_place);
    EXPECT_TRUE(Forms().isLoaded(FRMTEJE::Name));

    // A blank place counts as filled; No leaves for the utility menu and stores nothing.
    f->txt_test_place->setText(QStringLiteral(" "));
    f->MF3->setFocus();
    prompts.answer(QStringLiteral("SAVE TEST"), false);
    key(Qt::Key_F2);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMTEJE::Name));
    EXPECT_TRUE(Forms().isLoaded(FRMUT::Name));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TSDT")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TNMK WHERE TS_TYPE IS NOT NULL")), 0);

    // F2 saves as F10 does.
    f = openTest(QStringLiteral("CBC"));
    f->TXTTY->setText(QStringLiteral("Single"));
    f->TXT_RPT_NM->setText(QStringLiteral("RPT"));
    f->txt_test_place->setText(QStringLiteral("IN SIDE"));
    fillLines(2);
    f->MF3->setFocus();
    prompts.answer(QStringLiteral("SAVE TEST"), true);
    key(Qt::Key_F2);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMTEJE::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TSDT WHERE TEST_NAME = 'CBC'")), 3);
}

TEST_F(TestMasterGrid, AReopenedTestShowsEmptyCellsEmptyAndAPriceIsTypedAfresh)
{
    typeLine(f, 1, {"", "HB", "", "13"});
    typeLine(f, 2, {"", "RBC", "", "", "", "", "", "", "45", "", "40.50"});
    typeCell(f, 3, 2, QStringLiteral("END"));
    saveByKey(f);
    f = openTest(QStringLiteral("CBC"));
    ASSERT_NE(f, nullptr);

    // What a save writes for an empty cell shows as an empty cell: no "0" price, no "0" short
    // name, no single blank in a text cell.
    for (int c : {1, 3, 5, 6, 7, 8, 9, 10, 11, 12})
        EXPECT_EQ(cell(1, c), QString()) << c;
    EXPECT_EQ(cell(1, 4), QStringLiteral("13"));
    EXPECT_EQ(cell(2, 9), QStringLiteral("45"));
    EXPECT_EQ(cell(2, 11), QStringLiteral("40.5"));
    EXPECT_EQ(cell(2, 12), QString());

    // Typing on a price starts its text afresh; typing into an empty text cell adds no blank.
    f->MF3->setFocus();
    f->MF3->setCell(2, 9);
    QTest::keyClicks(f->MF3, QStringLiteral("5"));
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("5"));
    QTest::keyClicks(f->TEXT2, QStringLiteral("0"));
    pressEnter(f->TEXT2);
    EXPECT_EQ(cell(2, 9), QStringLiteral("50"));
    typeCell(f, 1, 9, QStringLiteral("80"));
    typeCell(f, 1, 3, QStringLiteral("CYAN"));
    // Backspace opens a price as it stands, to edit it.
    f->MF3->setFocus();
    f->MF3->setCell(2, 11);
    QTest::keyClick(f->MF3, Qt::Key_Backspace);
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("40.5"));
    QTest::keyClick(f->TEXT2, Qt::Key_Backspace);
    QTest::keyClick(f->TEXT2, Qt::Key_Backspace);
    pressEnter(f->TEXT2);
    EXPECT_EQ(cell(2, 11), QStringLiteral("40"));
    // A text cell holding text is still edited from its end.
    typeCell(f, 2, 2, QStringLiteral(" COUNT"));
    f->TXTTY->setText(QStringLiteral("Multi"));
    saveByKey(f);

    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT DESCRIPTION, DMETHOD, PRICE, PRICE_CGS, PRICE_LAB, "
                                                       "DSHORT_DES FROM TSDT WHERE TEST_NAME = 'CBC' ORDER BY T_CODE"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("HB"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("CYAN"));
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 80);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 0);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("0"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("RBC COUNT"));
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 50);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 40);
    // The profile bills its priced lines at the prices typed.
    QSqlQuery b = db::exec(programDb(), QStringLiteral("SELECT TEST_NAME, PRICE FROM BNMK ORDER BY TEST_NAME"));
    QStringList billed;
    while (b.next())
        billed << b.value(0).toString() + "=" + b.value(1).toString();
    EXPECT_EQ(billed, (QStringList{"HB=80", "RBC COUNT=50"}));
}
