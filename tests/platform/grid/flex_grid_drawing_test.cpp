#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QImage>
#include <QStyledItemDelegate>
#include <gtest/gtest.h>

using namespace kesta;

// The grid leaves out the drawing of cells that show nothing of their own. What it shows must
// be what the full drawing of every cell shows: texts, back colours of empty cells, bold and
// coloured texts, and the current cell with the focus.
TEST(FlexGridDrawing, EmptyCellsLeftOutLookAsWhenEveryCellIsDrawn)
{
    FlexGrid g;
    g.resize(420, 260);
    g.setRows(8);
    g.setCols(4);
    g.setHeadings(Qt::Horizontal, {QStringLiteral("TEST NAME"), QStringLiteral("QTY"), QStringLiteral("RATE")});
    g.setTextMatrix(1, 1, QStringLiteral("GLUCOSE"));
    g.setTextMatrix(2, 2, QStringLiteral("1"));
    g.setCellFontBold(2, 2, true);
    g.setTextMatrix(3, 3, QStringLiteral("150"));
    g.setCellForeColor(3, 3, QColor(192, 0, 0));
    const QColor marked(255, 192, 128);
    g.setCellBackColor(4, 2, marked);  // an empty cell with a colour of its own
    g.setTextMatrix(5, 1, QString());  // a cell that holds an empty text
    g.show();
    g.setFocus();
    g.setCell(6, 3);  // the current cell, empty, with the focus
    QApplication::processEvents();

    const QImage leftOut = g.grab().toImage();
    QStyledItemDelegate everyCell;
    g.setItemDelegate(&everyCell);
    QApplication::processEvents();
    const QImage drawn = g.grab().toImage();
    g.setItemDelegate(nullptr);

    ASSERT_EQ(leftOut.size(), drawn.size());
    EXPECT_TRUE(leftOut == drawn);
    // The coloured empty cell is there in both.
    const QRect cell = g.cellRectInParent(4, 2);  // a grid without a parent: its own coordinates
    EXPECT_EQ(leftOut.pixelColor(cell.center()), marked);
}
