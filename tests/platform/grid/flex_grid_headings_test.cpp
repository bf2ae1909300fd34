#include "platform/forms/Twips.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <gtest/gtest.h>

using namespace kesta;

namespace {

QString headerText(const FlexGrid& g, Qt::Orientation o, int section)
{
    return g.model()->headerData(section, o).toString();
}

}  // namespace

// Headings set in one pass read back as the cells of the fixed row and column, reach the
// headers the grid shows, and leave a text past the grid's edge out.
TEST(FlexGridHeadings, SetInOnePassShowAsTheFixedCells)
{
    FlexGrid g;
    g.setRows(4);
    g.setCols(3);
    g.setHeadings(Qt::Vertical, {QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3"), QStringLiteral(" 4")});
    g.setHeadings(Qt::Horizontal, {QStringLiteral("NAME"), QStringLiteral("QTY")});
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral(" 1"));
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral(" 3"));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("NAME"));
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("QTY"));
    EXPECT_EQ(headerText(g, Qt::Vertical, 2), QStringLiteral(" 3"));
    EXPECT_EQ(headerText(g, Qt::Horizontal, 1), QStringLiteral("QTY"));
    EXPECT_EQ(g.Rows(), 4);

    // Set again, the texts replace the earlier ones, and the cells stay as they were.
    g.setTextMatrix(1, 1, QStringLiteral("GLUCOSE"));
    g.setHeadings(Qt::Horizontal, {QStringLiteral("TEST NAME")});
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("TEST NAME"));
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("QTY"));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("GLUCOSE"));
}

// The row-number column keeps the width it was given however long its numbers are, and a
// grid that gives it none sizes it to its numbers.
TEST(FlexGridHeadings, RowNumberColumnWidth)
{
    const QString longNumber = QStringLiteral(" 1234567890123");
    for (const bool fixed : {true, false}) {
        SCOPED_TRACE(fixed ? "fixed width" : "sized to its numbers");
        FlexGrid g;
        g.resize(400, 300);
        if (fixed)
            g.setColWidth(0, 500);
        g.setRows(30);
        g.setCols(3);
        QStringList numbers;
        for (int r = 1; r < g.Rows(); ++r)
            numbers << (r == 29 ? longNumber : QStringLiteral(" %1").arg(r));
        g.setHeadings(Qt::Vertical, numbers);
        g.show();
        QApplication::processEvents();
        const int width = g.verticalHeader()->width();
        const int numberWidth = QFontMetrics(g.verticalHeader()->font()).horizontalAdvance(longNumber);
        if (fixed) {
            EXPECT_EQ(width, tw(500));
            EXPECT_EQ(g.ColWidth(0), toTwips(tw(500)));
        } else {
            EXPECT_GE(width, numberWidth);
        }
    }
}
