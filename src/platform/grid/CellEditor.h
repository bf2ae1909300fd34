#pragma once
// The floating cell editor of a grid (TEXT2): typing on the grid opens it over the current
// cell with the cell's text and the typed character; Enter writes it back and, as a rule,
// moves on by enterMove(). A column that holds a number takes only keys that leave its text
// such a number, in the box and as the key that opens it.
#include "common/NumberBox.h"

#include <QPointer>

class QLineEdit;

namespace kesta {

class FlexGrid;

// A cell's text as the key that opens its editor leaves it: a printable key continues the
// text, Backspace takes its last character away, as in any box; other control keys add
// nothing. A cell of blanks only counts as empty.
QString textAfterKey(QString text, QChar key);

class CellEditor {
public:
    CellEditor(FlexGrid* grid, QLineEdit* box);
    // Places the box over the grid's current cell.
    void placeOverCurrentCell();
    // Opens the box on the current cell: its text followed by the typed text, caret at the
    // end, the box takes the focus. A number column refuses a key it cannot hold: the box
    // stays shut.
    void open(const QString& typed);
    // Column `col` holds a number of the rule; the box refuses other keys while on it.
    void setNumberColumn(int col, NumberRule rule);
    // Column `col` takes no typed text: its values come from elsewhere. The box does not open
    // on it, refuses keys while the grid stands on it and writes nothing into it.
    void setFixedColumn(int col);
    // Whether the column takes typed text at all.
    bool takesText(int col) const;
    // Whether the current column can hold the text (any text, for a column of words; none, for
    // a fixed column).
    bool fits(const QString& text) const;
    // Writes the box's text into the grid's current cell, unless that column takes no typed
    // text; false when nothing was written.
    bool writeBack();
    // Hides and empties the box and gives the focus back to the grid.
    void close();
    // The grid editors' Enter move: the next column, or column 1 of the next row (the last
    // row stays); the box is hidden and placed over the new cell, the grid keeps the focus.
    void enterMove();

private:
    QPointer<FlexGrid> grid_;
    QPointer<QLineEdit> box_;
    class ColumnRules* rules_ = nullptr;
};

}  // namespace kesta
