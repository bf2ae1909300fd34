#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QHeaderView>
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

// A grid with a fixed back colour draws its headings flat in it, framed in grey, with their
// texts; the headings keep the room for their type.
TEST(FlexGridDrawing, FixedCellsDrawFlatInTheirColourWithTheirTexts)
{
    FlexGrid g;
    g.resize(420, 200);
    g.setRows(5);
    g.setCols(3);
    g.setColWidth(0, 500);
    const QColor fixed(192, 255, 192);
    g.setFixedBackColor(fixed);
    g.setHeadings(Qt::Horizontal, {QStringLiteral("TEST NAME"), QString()});
    g.setHeadings(Qt::Vertical, {QStringLiteral(" 1"), QStringLiteral(" 2")});
    g.show();
    QApplication::processEvents();
    QHeaderView* top = g.horizontalHeader();
    QHeaderView* side = g.verticalHeader();
    EXPECT_GE(top->height(), top->fontMetrics().height() + 2);

    auto picture = [](QHeaderView* h) { return h->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    auto countOf = [](const QImage& img, const QRect& r, auto pred) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += pred(QColor(img.pixel(x, y))) ? 1 : 0;
        return n;
    };
    const auto dark = [](const QColor& c) { return c.lightness() < 80; };
    const QImage topPicture = picture(top);
    const QRect named(top->sectionViewportPosition(0), 0, top->sectionSize(0), top->height());
    const QRect blank(top->sectionViewportPosition(1), 0, top->sectionSize(1), top->height());
    // Flat: inside the frame every pixel that is not the text is the fixed colour.
    const QRect inside = blank.adjusted(1, 1, -2, -2);
    EXPECT_EQ(countOf(topPicture, inside, [&](const QColor& c) { return c != fixed; }), 0);
    EXPECT_EQ(QColor(topPicture.pixel(blank.left(), blank.center().y())), QColor(128, 128, 128));
    EXPECT_GT(countOf(topPicture, named, dark), 10);  // the heading's text
    EXPECT_EQ(countOf(topPicture, blank, dark), 0);

    const QImage sidePicture = picture(side);
    const QRect first(0, side->sectionViewportPosition(0), side->width(), side->sectionSize(0));
    const QRect third(0, side->sectionViewportPosition(2), side->width(), side->sectionSize(2));
    EXPECT_GT(countOf(sidePicture, first, dark), 5);  // its row number
    EXPECT_EQ(QColor(sidePicture.pixel(third.center())), fixed);
}
