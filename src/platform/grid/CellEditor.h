#pragma once
// The floating cell editor of a grid (TEXT2): typing on the grid opens it over the current
// cell with the cell's text and the typed character; Enter writes it back and, as a rule,
// moves on by enterMove().
#include <QPointer>

class QLineEdit;

namespace kesta {

class FlexGrid;

class CellEditor {
public:
    CellEditor(FlexGrid* grid, QLineEdit* box);
    // Places the box over the grid's current cell.
    void placeOverCurrentCell();
    // Opens the box on the current cell: its text followed by the typed text, caret at the
    // end, the box takes the focus.
    void open(const QString& typed);
    // Writes the box's text into the grid's current cell.
    void writeBack();
    // Hides and empties the box and gives the focus back to the grid.
    void close();
    // The grid editors' Enter move: the next column, or column 1 of the next row (the last
    // row stays); the box is hidden and placed over the new cell, the grid keeps the focus.
    void enterMove();

private:
    QPointer<FlexGrid> grid_;
    QPointer<QLineEdit> box_;
};

}  // namespace kesta
