// The dues list shows where the keyboard is: the read-only date boxes, which have no caret,
// take the focus colour, and the grid reached by Tab shows its current cell and moves it.
#include "billing/DuesListFixture.h"
#include "billing/FRMDULIST.h"
#include "common/FormNames.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QLineEdit>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

class DuesListFocus : public DeskTest {};

TEST_F(DuesListFocus, TheControlWithTheFocusShowsIt)
{
    const QDate today = QDate::currentDate();
    storeDuesBill(programDb(), {1, today, 1000, 0, 600});
    auto* f = qobject_cast<FRMDULIST*>(Forms().show(forms::FRMDULIST));
    ASSERT_NE(f, nullptr);
    showActive(f);

    ASSERT_EQ(QApplication::focusWidget(), f->TXTDT1);
    EXPECT_EQ(backColor(f->TXTDT1), kFocusRed);
    EXPECT_EQ(backColor(f->txtdt2), kWhite);
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->txtdt2);
    EXPECT_EQ(backColor(f->txtdt2), kFocusRed);
    EXPECT_EQ(backColor(f->TXTDT1), kWhite);

    // A digit opens the date editor over the box; it shows the focus too.
    typeKeys("1");
    ASSERT_EQ(QApplication::focusWidget(), f->TXTRDTW);
    EXPECT_EQ(backColor(f->TXTRDTW), kFocusRed);
    pressKey(Qt::Key_Backspace);
    typeKeys(QString::number(today.day()));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->txtdt2);
    EXPECT_EQ(backColor(f->txtdt2), kFocusRed);

    // Tab into the grid: its current cell is red and the arrows move it.
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(backColor(f->txtdt2), kWhite);
    const int row = f->MF3->Row(), col = f->MF3->Col();
    EXPECT_EQ(f->MF3->CellBackColor(row, col), kFocusRed);
    pressKey(Qt::Key_Up);
    EXPECT_EQ(f->MF3->Row(), row - 1);
    EXPECT_EQ(f->MF3->CellBackColor(row - 1, col), kFocusRed);
    EXPECT_EQ(f->MF3->CellBackColor(row, col), kWhite);
}
