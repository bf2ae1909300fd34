#pragma once
// The grid of the desk's forms: a table of texts addressed as row and column, with one fixed
// row (row 0: headings) and one fixed column (column 0: row numbers) that stay in view, a
// current cell that moves by the keys and the mouse, a back colour, text colour, weight and
// alignment per cell, and a number per row (RowData) that forms use to remember where a row
// came from. Forms read and write it as TextMatrix(r, c); EnterCell and LeaveCell tell them
// when the current cell moves (during LeaveCell, Row() and Col() still name the cell being
// left). The cells live in one model of plain rows, drawn by one delegate: a listing of
// thousands of rows costs its texts, not an object per cell.
#include <QColor>
#include <QHash>
#include <QRect>
#include <QTableView>
#include <functional>

namespace kesta {

class GridCells;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    // Rows and Cols count the fixed row and column, as data rows 1..Rows()-1 and data
    // columns 1..Cols()-1 do.
    int Rows() const;
    int Cols() const;
    void setRows(int rows);
    void setCols(int cols);

    int Row() const { return row_; }
    int Col() const { return col_; }
    void setRow(int r) { setCell(r, col_); }
    void setCol(int c) { setCell(row_, c); }
    // Makes (r, c) the current cell (clamped to the data cells) and shows it.
    void setCell(int r, int c);

    // The texts of the fixed row (headings of columns 1.., Qt::Horizontal) or of the fixed
    // column (numbers of rows 1.., Qt::Vertical), as setTextMatrix on each would set them but
    // told to the grid once: the grid lays its headings out once rather than once a text.
    void setHeadings(Qt::Orientation which, const QStringList& texts);

    QString TextMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);
    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString& text) { setTextMatrix(row_, col_, text); }

    QColor CellBackColor(int r, int c) const;
    void setCellBackColor(int r, int c, const QColor& colour);
    // Text colour and boldness of one cell (black, not bold, until set).
    QColor CellForeColor(int r, int c) const;
    void setCellForeColor(int r, int c, const QColor& colour);
    bool CellFontBold(int r, int c) const;
    void setCellFontBold(int r, int c, bool bold);
    // Alignment of one cell's text (left and vertically centred until set).
    Qt::Alignment CellAlignment(int r, int c) const;
    void setCellAlignment(int r, int c, Qt::Alignment alignment);

    qint64 RowData(int r) const;
    void setRowData(int r, qint64 value);

    // The back colour of the fixed row and column: each heading is then drawn flat in it,
    // framed in grey (the style's own heading look until set).
    void setFixedBackColor(const QColor& colour);

    // Column width in twips (column 0 is the fixed column).
    void setColWidth(int c, int twips);
    int ColWidth(int c) const;
    // A hidden data column keeps its texts but takes no room, no click and no cursor: the arrow,
    // Home and End keys pass it by.
    void setColHidden(int c, bool hidden);

    // The rectangle of a cell in the coordinates of the grid's parent widget, for placing a
    // floating editor over it.
    QRect cellRectInParent(int r, int c) const;

    // Moves the texts (and row numbers kept in RowData) of rows from..last one row up; the
    // last row becomes empty. Only columns firstCol..lastCol move.
    void shiftUp(int fromRow, int firstCol, int lastCol);
    // Moves rows from..Rows()-2 one row down (the last row's contents are lost); row from
    // becomes empty.
    void shiftDown(int fromRow, int firstCol, int lastCol);
    // Empties every data cell and row number.
    void clearData();
    // Empties every data cell of its text; looks, row numbers and RowData stay.
    void clearTexts();
    // Takes every data cell back to how a new grid has it: no text, colour, weight or
    // alignment of its own. Headings, row numbers and RowData stay.
    void clearCells();

    std::function<void()> EnterCell;
    std::function<void()> LeaveCell;

    // The last data row in view (the last row when the rows end above the bottom).
    int LastRowInView() const;
    // Told the last data row in view whenever more rows may have come into view (the grid
    // scrolled or grew), before they are drawn: a form that writes a long listing as it is
    // looked at writes those rows then.
    std::function<void(int lastRow)> RowsInView;

protected:
    void keyboardSearch(const QString&) override {}
    void focusInEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void onCurrentChanged(int row, int col, int prevRow, int prevCol);
    void moveRow(int from, int to, int firstCol, int lastCol);
    void tellRowsInView();

    GridCells* cells_;
    int row_ = 1;
    int col_ = 1;
    bool moving_ = false;
    QHash<int, qint64> rowData_;
};

}  // namespace kesta
