#include "support/DeskTest.h"
#include "support/RowText.h"

#include "common/Globals.h"
#include "masters/FRMDRE.h"
#include "masters/FRM_GPAD.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

// The floating editor of the master grids stays open over its cell when the user clicks
// another cell. Coming back into it, by the mouse or by Shift+Tab, must finish the cell it
// shows, never the cell the user clicked meanwhile.
class MasterGridEditor : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(FRMDRE::Name, [] { return new FRMDRE; });
        Forms().add(FRM_GPAD::Name, [] { return new FRM_GPAD; });
        standIns({QStringLiteral("FRMUT"), QStringLiteral("FRMI")});
        G().CUR_USER_NAME = QStringLiteral("DESK");
        G().CUR_USER_TYPE = QStringLiteral("ADM");
    }
    template <class Form>
    Form* open()
    {
        auto* f = qobject_cast<Form*>(Forms().show(Form::Name));
        EXPECT_NE(f, nullptr);
        showActive(f);
        f->MF3->setFocus();
        return f;
    }
    static void clickCell(FlexGrid* g, int row, int col)
    {
        const QRect r = g->visualRect(g->model()->index(row - 1, col - 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Back into the editor left open: by a click into it, or by Shift+Tab from the grid.
    static void backIntoEditor(QLineEdit* editor, bool byMouse)
    {
        if (byMouse)
            QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
};

TEST_F(MasterGridEditor, AnEditorLeftOpenFinishesTheCellItWasOpenedOver)
{
    for (const bool byMouse : {true, false}) {
        sql(QStringLiteral("DELETE FROM DNMK"));
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('ANIL', 'Dr.', 5), ('BINA', 'Dr.', 7)"));
        auto* f = open<FRMDRE>();
        FlexGrid* g = f->MF3;
        QTest::keyClicks(g, QStringLiteral("K"));  // the editor opens on ANIL's name
        ASSERT_TRUE(f->TEXT2->isVisible());
        clickCell(g, 2, 3);                          // BINA's commission
        ASSERT_EQ(g->Row(), 2);
        ASSERT_EQ(g->Col(), 3);
        EXPECT_TRUE(f->TEXT2->isVisible()) << byMouse;
        EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("ANIL")) << byMouse;

        backIntoEditor(f->TEXT2, byMouse);
        ASSERT_EQ(QApplication::focusWidget(), f->TEXT2) << byMouse;
        EXPECT_EQ(g->Row(), 1) << byMouse;  // the cursor is back on the cell being typed
        EXPECT_EQ(g->Col(), 2) << byMouse;
        typeKeys(QStringLiteral("UMAR"));
        pressEnter(f->TEXT2);
        EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("ANILKUMAR")) << byMouse;
        EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("7")) << byMouse;
        EXPECT_EQ(g->Row(), 1) << byMouse;
        EXPECT_EQ(g->Col(), 3) << byMouse;
        EXPECT_EQ(g->CellBackColor(2, 3), kWhite) << byMouse;
        EXPECT_EQ(g->CellBackColor(1, 3), kFocusRed) << byMouse;

        f->Command1->click();
        flushDeletes();
        EXPECT_EQ(joinedRows(programDb(), QStringLiteral("SELECT DR_NAME, CPER FROM DNMK ORDER BY DR_NAME")),
                  (QStringList{"ANILKUMAR|5", "BINA|7"}))
            << byMouse;
    }
}

TEST_F(MasterGridEditor, TheTestGroupGridKeepsItsCodesToo)
{
    sql(QStringLiteral("INSERT INTO TMGP VALUES ('HAEMATOLOGY', 1, 1, 'HAEM'), ('BIOCHEMISTRY', 2, 2, 'BIO')"));
    auto* f = open<FRM_GPAD>();
    FlexGrid* g = f->MF3;
    g->setCell(1, 1);
    QTest::keyClicks(g, QStringLiteral(" "));  // the name of group 1
    typeKeys(QStringLiteral("II"));
    clickCell(g, 2, 2);                           // group 2's code
    backIntoEditor(f->TEXT2, false);              // TEXT2 comes just before the grid in the tab order
    ASSERT_EQ(QApplication::focusWidget(), f->TEXT2);
    pressEnter(f->TEXT2);
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("HAEMATOLOGY II"));
    EXPECT_EQ(g->TextMatrix(2, 2), QStringLiteral("2"));
    f->Command1->click();
    EXPECT_EQ(joinedRows(programDb(), QStringLiteral("SELECT TEST_GROUP, TEST_GROUP_CODE FROM TMGP ORDER BY TEST_GROUP_CODE")),
              (QStringList{"HAEMATOLOGY II|1", "BIOCHEMISTRY|2"}));
}
