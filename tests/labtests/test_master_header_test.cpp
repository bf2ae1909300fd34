// The header boxes of the test master: loading a stored test, the Enter chain and its pick
// lists, and the under-group type-ahead.
#include "labtests/TestMasterFixture.h"

using namespace kesta;
using namespace kesta::test;

class TestMasterHeader : public TestMasterFixture {};

TEST_F(TestMasterHeader, LoadFillsTheBoxesFromEachTable)
{
    addHead(QStringLiteral("CBC"), 12, QStringLiteral("C"), QVariant(), QVariant());
    sql(QStringLiteral("UPDATE TNMK SET TS_TYPE = 'Single', TEST_GROUP = 'HEAD GROUP', RPT_NM = 'RPTCBC'"));
    sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, TS_CODE, PRICE, DLINE, PRICE_CGS, PRICE_LAB, RPT_TYPE, TEST_PLACE) "
                       "VALUES ('CBC', ' 12 ', 150, 3, NULL, NULL, NULL, NULL)"));
    // Lines out of order, the first with a Null type and a Null description.
    sql(QStringLiteral("INSERT INTO TSDT (TEST_NAME, T_CODE, DESCRIPTION, TEST_V, PRICE, TS_TYPE, TEST_GROUP, "
                       "TEST_GROUP_CODE, RPT_TYPE) VALUES ('CBC', 2, 'RBC', '4.5', 0, 'Single', 'G2', '9', 'x')"));
    sql(QStringLiteral("INSERT INTO TSDT (TEST_NAME, T_CODE, DESCRIPTION, TEST_V, PRICE, TS_TYPE, TEST_GROUP, "
                       "TEST_GROUP_CODE, RPT_TYPE) VALUES ('CBC', 1, NULL, '13', 12.5, NULL, 'HAEMATOLOGY', '3', "
                       "'Value Based')"));
    addLine("TSDT", QStringLiteral("OTHER"), QStringLiteral("12"), 3, QStringLiteral("NOT MINE"));
    FRMTEJE* f = openTest(QStringLiteral("CBC"));

    EXPECT_EQ(f->TCODE->text(), QStringLiteral("12"));
    EXPECT_EQ(f->CUR_AKEY, QStringLiteral("C"));
    EXPECT_EQ(f->CUR_DV, QStringLiteral(" "));
    EXPECT_EQ(f->tpv, QStringLiteral(" "));
    EXPECT_EQ(f->TXTTEST_HD->text(), QStringLiteral(" "));
    EXPECT_EQ(f->TXT_RPT_NM->text(), QStringLiteral("RPTCBC"));
    EXPECT_EQ(f->TXTPR->text(), QStringLiteral("150"));
    EXPECT_EQ(f->TXTLINE->text(), QStringLiteral("3"));
    EXPECT_EQ(f->TXTPR_CG->text(), QStringLiteral("0"));
    EXPECT_EQ(f->TXTPR_LAB->text(), QStringLiteral("0"));
    EXPECT_EQ(f->txt_test_place->text(), QString());
    // The first template line wins over the head row.
    EXPECT_EQ(f->TXTTY->text(), QString());
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("HAEMATOLOGY"));
    EXPECT_EQ(f->TXT_GP_CODE->text(), QStringLiteral("3"));
    EXPECT_EQ(f->txtrpty->text(), QStringLiteral("Value Based"));
    // A missing cell shows empty, never the text of another line.
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QString());
    EXPECT_EQ(f->MF3->TextMatrix(1, 4), QStringLiteral("13"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 9), QStringLiteral("12.5"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 3), QString());
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("RBC"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QString());
    EXPECT_EQ(f->NEXT_LINE_ROW, 3);
    EXPECT_EQ(f->MF3->TextMatrix(0, 2), QStringLiteral("DESCRIPTION"));
    EXPECT_EQ(f->MF3->TextMatrix(399, 0), QStringLiteral(" 399"));
    EXPECT_EQ(f->MF3->Rows(), 400);
    EXPECT_EQ(f->MF3->Cols(), 13);
    EXPECT_EQ(QApplication::focusWidget(), f->TCODE);
    for (QWidget* w : std::initializer_list<QWidget*>{f->List1, f->List2, f->List3, f->rptlist, f->list_u_gp, f->TEXT2})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(f->Option1->isChecked());
    EXPECT_FALSE(f->Option3->isChecked());
    EXPECT_FALSE(f->Option4->isChecked());
    EXPECT_EQ(G().CONN_OPEN, 0);
}

TEST_F(TestMasterHeader, EnterChainStopsOnAnUnknownTypeAndOpensEmptyBoxesLists)
{
    FRMTEJE* f = openTest(QStringLiteral("NEW"));
    f->TXTTY->setFocus();
    for (const char* type : {"single", "MULTI", "", "Singles"}) {
        f->TXTTY->setText(QString::fromLatin1(type));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->TXTTY) << type;
    }
    f->TXTTY->setText(QStringLiteral(" Multi "));
    pressKey(Qt::Key_Return);
    // A profile's way to the grid leads through its report name.
    EXPECT_EQ(QApplication::focusWidget(), f->TXT_RPT_NM);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 1);

    // A report type or place holding anything, a blank too, moves on without its list.
    f->txtrpty->setText(QStringLiteral(" "));
    f->txtrpty->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->txt_test_place);
    EXPECT_FALSE(f->rptlist->isVisible());
    f->txt_test_place->setText(QStringLiteral("ELSEWHERE"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Txt_u_gp);

    // The rates: red while in them, white again when left.
    f->TXTPR->setFocus();
    EXPECT_EQ(backColor(f->TXTPR), kFocusRed);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(backColor(f->TXTPR), kWhite);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTPR_CG);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(backColor(f->TXTPR_CG), kWhite);
    f->TXTPR_CG->setFocus();
    f->TXTPR_CG->setText(QStringLiteral("5"));
    EXPECT_EQ(backColor(f->TXTPR_CG), kWhite);
}

TEST_F(TestMasterHeader, UnderGroupTypeAheadAndConfirmation)
{
    addGroup(QStringLiteral("BIOCHEMISTRY"), 1);
    addGroup(QStringLiteral("BLOOD BANK"), 2);
    addGroup(QStringLiteral("BIOPSY"), 4);
    FRMTEJE* f = openTest(QStringLiteral("NEW"));
    f->Txt_u_gp->setFocus();
    auto selected = [f] { return f->list_u_gp->currentItem() ? f->list_u_gp->currentItem()->text() : QString(); };

    typeKeys(QStringLiteral("b"));
    EXPECT_TRUE(f->list_u_gp->isVisible());
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("b"));
    EXPECT_EQ(selected(), QStringLiteral("BIOCHEMISTRY"));
    typeKeys(QStringLiteral("iop"));
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("biop"));
    EXPECT_EQ(selected(), QStringLiteral("BIOPSY"));
    EXPECT_EQ(f->PICK_POS, 2);
    // A character no group goes on with is taken off again.
    typeKeys(QStringLiteral("x"));
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("biop"));
    EXPECT_EQ(selected(), QStringLiteral("BIOPSY"));
    // Pasted text does not stay: the box shows what was accepted.
    f->Txt_u_gp->setText(QStringLiteral("PASTED"));
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("biop"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("BIOPSY"));
    EXPECT_EQ(f->TXT_GP_CODE->text(), QStringLiteral("4"));
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 1);
    EXPECT_FALSE(f->list_u_gp->isVisible());

    // Backspace shortens the text by its trimmed length; blanks count in the search.
    f->tgn.clear();
    f->Txt_u_gp->setFocus();
    typeKeys(QStringLiteral("blood b"));
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("blood b"));
    EXPECT_EQ(selected(), QStringLiteral("BLOOD BANK"));
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("blood "));
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("bloo"));

    // Enter in an empty box confirms the first group of the list.
    for (int i = 0; i < 4; ++i)
        pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->Txt_u_gp->text(), QString());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("BIOCHEMISTRY"));
    EXPECT_EQ(f->TXT_GP_CODE->text(), QStringLiteral("1"));

    // Down opens the list after the last matched entry; Enter there confirms it.
    f->Txt_u_gp->setFocus();
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->list_u_gp);
    pressKey(Qt::Key_Up);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("BLOOD BANK"));
    EXPECT_EQ(f->TXT_GP_CODE->text(), QStringLiteral("2"));
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
}

TEST_F(TestMasterHeader, AGroupHalfTypedAndLeftWithoutEnterIsNotKept)
{
    addGroup(QStringLiteral("BIOCHEMISTRY"), 1);
    addGroup(QStringLiteral("HAEMATOLOGY"), 3);
    addHead(QStringLiteral("CBC"), 12);
    addLine("TSDT", QStringLiteral("CBC"), QStringLiteral("12"), 1, QStringLiteral("END"), QStringLiteral("V"),
            QStringLiteral("HAEMATOLOGY"));
    sql(QStringLiteral("UPDATE TSDT SET TEST_GROUP_CODE = '3'"));
    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("HAEMATOLOGY"));

    // "bio" typed over the group, then a click on the grid: the box and the code go back to
    // the group the test has, never "bio" with HAEMATOLOGY's code.
    f->Txt_u_gp->setFocus();
    for (int i = 0; i < 11; ++i)
        pressKey(Qt::Key_Backspace);
    typeKeys(QStringLiteral("bio"));
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("bio"));
    f->MF3->setFocus();
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("HAEMATOLOGY"));
    EXPECT_EQ(f->TXT_GP_CODE->text(), QStringLiteral("3"));
    EXPECT_FALSE(f->list_u_gp->isVisible());

    // Through the list by the arrow keys the choice still waits for Enter; Enter confirms.
    f->Txt_u_gp->setFocus();
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->list_u_gp);
    pressKey(Qt::Key_Up);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("BIOCHEMISTRY"));
    EXPECT_EQ(f->TXT_GP_CODE->text(), QStringLiteral("1"));

    f->TCODE->setText(QStringLiteral("12"));
    f->TXT_RPT_NM->setText(QStringLiteral("RPT"));
    f->txt_test_place->setText(QStringLiteral("IN SIDE"));
    f->TXTTY->setText(QStringLiteral("Single"));
    saveByKey(f);
    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT TEST_GROUP, T_GROUP_CODE FROM TNMK"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("BIOCHEMISTRY"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("1"));
}

TEST_F(TestMasterHeader, ARateReachedByEnterIsReplacedByTheRateTyped)
{
    addHead(QStringLiteral("CBC"), 12);
    sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, TS_CODE, PRICE, DLINE, PRICE_CGS, PRICE_LAB) "
                       "VALUES ('CBC', '12', 150, 3, 120, 90)"));
    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    ASSERT_EQ(f->TXTPR->text(), QStringLiteral("150"));
    f->TXTTY->setFocus();
    f->TXTTY->setText(QStringLiteral("Single"));
    pressKey(Qt::Key_Return);
    // Before, "200" typed on the rate 150 made it 150200.
    for (QLineEdit* box : {f->TXTPR, f->TXTPR_CG, f->TXTPR_LAB}) {
        ASSERT_EQ(QApplication::focusWidget(), box);
        typeKeys(QStringLiteral("200"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(box->text(), QStringLiteral("200")) << box->objectName().toStdString();
    }
    EXPECT_EQ(QApplication::focusWidget(), f->TXTLINE);
    // A click puts the caret where it falls, to mend a rate.
    QTest::mouseClick(f->TXTPR, Qt::LeftButton, {}, QPoint(f->TXTPR->width() - 4, f->TXTPR->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), f->TXTPR);
    EXPECT_FALSE(f->TXTPR->hasSelectedText());
    EXPECT_EQ(f->TXTPR->cursorPosition(), 3);
    // The CGS and LAB rates still turn red on the focus.
    f->TXTPR_LAB->setFocus();
    EXPECT_EQ(backColor(f->TXTPR_LAB), kFocusRed);
}

// A profile's report name is required by the save: the Enter chain of a profile leads
// through it on the way to the grid, and Tab and Shift+Tab meet it where Enter does, between
// the lines and the report type. The name typed there is the one stored.
TEST_F(TestMasterHeader, AProfilesReportNameIsOnItsEnterChainAndBesideItOnTheTabs)
{
    addHead(QStringLiteral("LFT"), 20, QStringLiteral("L"));
    FRMTEJE* f = openTest(QStringLiteral("LFT"));
    ASSERT_NE(f, nullptr);
    f->TXTTY->setFocus();
    typeKeys(QStringLiteral("M"));
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);  // "Multi" taken from the list
    ASSERT_EQ(f->TXTTY->text(), QStringLiteral("Multi"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXT_RPT_NM);
    EXPECT_EQ(backColor(f->TXT_RPT_NM), kFocusRed);
    typeKeys(QStringLiteral("RPTLFT"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 1);

    // Shift+Tab back from the report type, and Tab on from the lines.
    f->txtrpty->setFocus();
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->TXT_RPT_NM);
    f->TXTLINE->setFocus();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->TXT_RPT_NM);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->txtrpty);

    // The rest of the profile by keys: the place from its list, a priced line, the save.
    f->txt_test_place->setFocus();
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);  // "IN SIDE"
    typeCell(f, 1, 2, QStringLiteral("SGOT"));
    typeCell(f, 1, 9, QStringLiteral("40"));
    typeCell(f, 2, 2, QStringLiteral("END"));
    saveByKey(f);
    EXPECT_FALSE(Forms().isLoaded(FRMTEJE::Name));
    EXPECT_EQ(column(QStringLiteral("SELECT RPT_NM FROM TNMK WHERE TEST_NAME = 'LFT'")), QStringList{"RPTLFT"});
}
