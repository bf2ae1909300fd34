#include "platform/grid/CellEditor.h"

#include "platform/grid/FlexGrid.h"

#include <QHash>
#include <QLineEdit>

#include <algorithm>

namespace kesta {

// The box's validator: the rule of the column the grid stands on, nothing on other columns.
class ColumnRules : public QValidator {
public:
    ColumnRules(FlexGrid* grid, QObject* parent) : QValidator(parent), grid_(grid) {}
    State validate(QString& input, int& pos) const override
    {
        const auto rule = grid_ ? rules.constFind(grid_->Col()) : rules.constEnd();
        if (rule == rules.constEnd())
            return Acceptable;
        return NumberBoxValidator(*rule, nullptr).validate(input, pos);
    }
    QHash<int, NumberRule> rules;

private:
    QPointer<FlexGrid> grid_;
};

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

void CellEditor::setNumberColumn(int col, NumberRule rule)
{
    if (!rules_) {
        rules_ = new ColumnRules(grid_, box_);
        box_->setValidator(rules_);
    }
    rules_->rules.insert(col, rule);
}

bool CellEditor::fits(const QString& text) const
{
    QString t = text;
    int pos = 0;
    return !rules_ || rules_->validate(t, pos) != QValidator::Invalid;
}

void CellEditor::open(const QString& typed)
{
    if (!fits(grid_->Text() + typed))
        return;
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
