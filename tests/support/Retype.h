#pragma once
// Replacing what a cell or a box holds, by keys, as a user does.
#include "platform/grid/FlexGrid.h"
#include "support/DeskTest.h"

#include <QApplication>
#include <QLineEdit>

namespace kesta::test {

// Blanks a grid cell with F6 and types the text over it.
inline void retypeCell(FlexGrid* grid, int row, int col, const QString& text)
{
    grid->setCell(row, col);
    QTest::keyClick(grid, Qt::Key_F6);
    if (text.isEmpty())
        return;
    typeKeys(text);
    pressEnter(QApplication::focusWidget());
}

// Selects everything in the box and types over it (an empty text deletes the selection).
inline void retypeBox(QLineEdit* box, const QString& text)
{
    ASSERT_NE(box, nullptr) << "no such box";
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        typeInto(box, text);
}

}  // namespace kesta::test
