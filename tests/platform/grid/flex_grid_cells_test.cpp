// The grid's cells as the forms use them: what they read back, how they look beside a plain
// table of items holding the same, and that what a form writes reaches the screen.
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace kesta;

namespace {

// Counts the paintings of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

}  // namespace

// Fixed cells, cells past the edge and cells never written read as a new grid has them;
// emptying the data keeps the looks, taking the cells back drops them, and rows and columns
// given up and taken again come back empty.
TEST(FlexGridCells, ReadBackAsWritten)
{
    FlexGrid g;
    g.setRows(6);
    g.setCols(4);
    g.setTextMatrix(0, 1, QStringLiteral("NAME"));
    g.setTextMatrix(2, 0, QStringLiteral(" 2"));
    g.setTextMatrix(0, 0, QStringLiteral("corner"));  // the corner takes no text
    g.setTextMatrix(2, 3, QStringLiteral("150"));
    g.setTextMatrix(9, 1, QStringLiteral("past the last row"));
    g.setCellBackColor(2, 3, QColor(255, 100, 100));
    g.setCellForeColor(2, 3, QColor(192, 0, 0));
    g.setCellFontBold(2, 3, true);
    g.setCellAlignment(2, 3, Qt::AlignRight | Qt::AlignVCenter);
    g.setCellBackColor(0, 2, QColor(Qt::red));  // a fixed cell keeps its own look
    g.setRowData(2, 77);

    struct Case {
        int r, c;
        QString text;
        QColor back, fore;
        bool bold;
        Qt::Alignment alignment;
    };
    const Qt::Alignment plain = Qt::AlignLeft | Qt::AlignVCenter;
    const QColor white(Qt::white), black(Qt::black), red(255, 100, 100), dark(192, 0, 0);
    const Case cases[] = {
        {0, 1, "NAME", white, black, false, plain},
        {0, 2, "", white, black, false, plain},
        {2, 0, " 2", white, black, false, plain},
        {0, 0, "", white, black, false, plain},
        {2, 3, "150", red, dark, true, Qt::AlignRight | Qt::AlignVCenter},
        {1, 1, "", white, black, false, plain},
        {9, 1, "", white, black, false, plain},
        {2, 9, "", white, black, false, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.r << "," << c.c);
        EXPECT_EQ(g.TextMatrix(c.r, c.c), c.text);
        EXPECT_EQ(g.CellBackColor(c.r, c.c), c.back);
        EXPECT_EQ(g.CellForeColor(c.r, c.c), c.fore);
        EXPECT_EQ(g.CellFontBold(c.r, c.c), c.bold);
        EXPECT_EQ(g.CellAlignment(c.r, c.c), c.alignment);
    }
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("NAME"));
    EXPECT_EQ(g.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral(" 2"));

    g.clearData();
    EXPECT_EQ(g.TextMatrix(2, 3), QString());
    EXPECT_EQ(g.TextMatrix(2, 0), QString());
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("NAME"));
    EXPECT_EQ(g.CellBackColor(2, 3), red);
    EXPECT_TRUE(g.CellFontBold(2, 3));
    EXPECT_EQ(g.RowData(2), 0);

    g.setTextMatrix(2, 3, QStringLiteral("150"));
    g.setRowData(2, 77);
    g.clearCells();
    EXPECT_EQ(g.TextMatrix(2, 3), QString());
    EXPECT_EQ(g.CellBackColor(2, 3), white);
    EXPECT_EQ(g.CellForeColor(2, 3), black);
    EXPECT_FALSE(g.CellFontBold(2, 3));
    EXPECT_EQ(g.CellAlignment(2, 3), plain);
    EXPECT_EQ(g.RowData(2), 77);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("NAME"));

    g.setTextMatrix(5, 3, QStringLiteral("LAST"));
    g.setCellBackColor(5, 3, red);
    g.setTextMatrix(1, 3, QStringLiteral("COLUMN 3"));
    g.setRows(5);
    g.setCols(3);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.Cols(), 3);
    g.setRows(6);
    g.setCols(4);
    EXPECT_EQ(g.TextMatrix(5, 3), QString());
    EXPECT_EQ(g.CellBackColor(5, 3), white);
    EXPECT_EQ(g.TextMatrix(1, 3), QString());
    EXPECT_EQ(g.TextMatrix(0, 3), QString());
}

// Rows moved up and down carry their texts and numbers within the columns named.
TEST(FlexGridCells, ShiftsMoveTheNamedColumns)
{
    FlexGrid g;
    g.setRows(5);
    g.setCols(3);
    for (int r = 1; r < 5; ++r) {
        g.setTextMatrix(r, 1, QStringLiteral("A%1").arg(r));
        g.setTextMatrix(r, 2, QStringLiteral("B%1").arg(r));
        g.setRowData(r, r * 10);
    }
    g.shiftUp(2, 1, 1);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("A3"));
    EXPECT_EQ(g.TextMatrix(4, 1), QString());
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("B2"));  // not a moved column
    EXPECT_EQ(g.RowData(2), 30);
    EXPECT_EQ(g.RowData(4), 0);
    g.shiftDown(1, 1, 2);
    EXPECT_EQ(g.TextMatrix(1, 1), QString());
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("A1"));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("B2"));
    EXPECT_EQ(g.RowData(2), 10);
}

// Drawn with the same delegate, the grid looks exactly as a table of items holding the same
// texts, colours, weights, alignments and headings, with the same current cell in the focus:
// a grid of plain rows shows what a desk has always seen.
TEST(FlexGridCells, LookAsATableOfItemsHoldingTheSame)
{
    FlexGrid g;
    QTableWidget items;
    for (QTableView* t : std::initializer_list<QTableView*>{&g, &items}) {
        t->resize(460, 260);
        t->setWordWrap(false);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionMode(QAbstractItemView::NoSelection);
        t->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        t->horizontalHeader()->setHighlightSections(false);
        t->verticalHeader()->setHighlightSections(false);
        t->verticalHeader()->setFixedWidth(40);
        t->setColumnWidth(0, 140);
    }
    g.setRows(9);
    g.setCols(5);
    items.setRowCount(8);
    items.setColumnCount(4);
    const QStringList headings{QStringLiteral("TEST NAME"), QStringLiteral("QTY"), QStringLiteral("RATE"),
                               QStringLiteral("AMOUNT")};
    g.setHeadings(Qt::Horizontal, headings);
    for (int c = 0; c < 4; ++c)
        items.setHorizontalHeaderItem(c, new QTableWidgetItem(headings[c]));
    for (int r = 0; r < 8; ++r) {
        g.setTextMatrix(r + 1, 0, QStringLiteral(" %1").arg(r + 1));
        items.setVerticalHeaderItem(r, new QTableWidgetItem(QStringLiteral(" %1").arg(r + 1)));
    }
    auto item = [&items](int r, int c) {
        auto* it = items.item(r - 1, c - 1);
        if (!it) {
            it = new QTableWidgetItem;
            it->setFlags(Qt::ItemIsEnabled);
            items.setItem(r - 1, c - 1, it);
        }
        return it;
    };
    auto text = [&](int r, int c, const char* t) {
        g.setTextMatrix(r, c, QString::fromLatin1(t));
        item(r, c)->setText(QString::fromLatin1(t));
    };
    text(1, 1, "GLUCOSE FASTING");
    text(1, 2, "1");
    text(1, 3, "150");
    text(2, 1, "A NAME LONGER THAN ITS COLUMN IS CUT SHORT");
    text(3, 4, "");
    text(4, 3, "250.50");
    const QColor red(255, 100, 100), orange(255, 192, 128), dark(192, 0, 0);
    g.setCellBackColor(2, 2, orange);
    item(2, 2)->setBackground(orange);
    g.setCellForeColor(4, 3, dark);
    item(4, 3)->setForeground(dark);
    g.setCellFontBold(4, 3, true);
    QFont bold = g.font();
    bold.setBold(true);
    item(4, 3)->setFont(bold);
    g.setCellAlignment(1, 3, Qt::AlignRight | Qt::AlignVCenter);
    item(1, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g.setCellAlignment(4, 3, Qt::AlignLeft | Qt::AlignTop);
    item(4, 3)->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    g.setCellBackColor(5, 2, red);
    g.setTextMatrix(5, 2, QStringLiteral("12"));
    item(5, 2)->setBackground(red);
    item(5, 2)->setText(QStringLiteral("12"));

    QStyledItemDelegate plain;
    g.setItemDelegate(&plain);
    items.setItemDelegate(&plain);
    for (QTableView* t : std::initializer_list<QTableView*>{&g, &items}) {
        t->show();
        t->setFocus();
    }
    g.setCell(5, 2);
    items.setCurrentCell(4, 1);
    QApplication::processEvents();

    auto shot = [](QTableView* t) {
        t->activateWindow();
        QApplication::setActiveWindow(t);
        t->setFocus();
        QApplication::processEvents();
        return t->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage grid = shot(&g);
    const QImage table = shot(&items);
    g.setItemDelegate(nullptr);
    items.setItemDelegate(nullptr);
    ASSERT_EQ(grid.size(), table.size());
    EXPECT_TRUE(grid == table);
    EXPECT_EQ(g.Row(), 5);
    EXPECT_EQ(g.Col(), 2);
}

// A cell a form writes while the grid is on screen is drawn again once the desk is idle, and a
// listing of many cells is drawn once, not once a cell.
TEST(FlexGridCells, WrittenCellsReachTheScreenOnceTheDeskIsIdle)
{
    FlexGrid g;
    g.resize(400, 300);
    g.setRows(2000);
    g.setCols(6);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QApplication::processEvents();
    PaintCount painted(g.viewport());

    g.setTextMatrix(1, 1, QStringLiteral("GLUCOSE"));
    QApplication::processEvents();
    EXPECT_GE(painted.count, 1);
    const QRect cell = g.cellRectInParent(1, 1);  // a grid without a parent: its own coordinates
    const QImage shown = g.grab().toImage();
    int dark = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            dark += QColor(shown.pixel(x, y)).lightness() < 100 ? 1 : 0;
    EXPECT_GT(dark, 10);

    painted.count = 0;
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols(); ++c)
            g.setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    QApplication::processEvents();
    EXPECT_GE(painted.count, 1);
    EXPECT_LE(painted.count, 2);
    EXPECT_EQ(g.TextMatrix(1999, 5), QStringLiteral("1999.5"));
}
