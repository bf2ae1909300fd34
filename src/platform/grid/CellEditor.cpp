#include "platform/grid/CellEditor.h"

#include "platform/grid/FlexGrid.h"

#include <QLineEdit>

#include <algorithm>

namespace kesta {

CellEditor::CellEditor(FlexGrid* grid, QLineEdit* box) : grid_(grid), box_(box)
{
    box_->setFont(grid_->font());
    box_->setFrame(false);
}

void CellEditor::placeOverCurrentCell()
{
    const QRect r = grid_->cellRectInParent(grid_->Row(), grid_->Col());
    if (r.isValid())
        box_->setGeometry(r);
    box_->raise();
}

void CellEditor::open(const QString& typed)
{
    box_->setText(grid_->Text() + typed);
    placeOverCurrentCell();
    box_->show();
    box_->setCursorPosition(box_->text().size());
    box_->setFocus();
}

void CellEditor::writeBack() { grid_->setText(box_->text()); }

void CellEditor::close()
{
    box_->hide();
    box_->clear();
    placeOverCurrentCell();
    grid_->setFocus();
}

void CellEditor::enterMove()
{
    const int c = grid_->Col();
    if (c < grid_->Cols() - 1)
        grid_->setCell(grid_->Row(), c + 1);
    else
        grid_->setCell(std::min(grid_->Row() + 1, grid_->Rows() - 1), 1);
    box_->hide();
    placeOverCurrentCell();
    grid_->setFocus();
}

}  // namespace kesta
