/*
 * Edits a grid cell through one line edit laid over it. open() fills the box from the current cell
 * and the typed text; only writeBack() carries the result to the grid, so it has to run before
 * close(), which empties the box, or enterMove(), which changes the current cell. The column rules
 * sit in one validator that looks up the grid's current column at each check, so moving the grid
 * changes what the box accepts.
 */
#include "platform/grid/CellEditor.h"

#include "platform/grid/FlexGrid.h"

#include <QHash>
#include <QLineEdit>
#include <QSet>

#include <algorithm>

namespace kesta {

// The box's validator: the rule of the column the grid stands on, nothing on other columns.
class ColumnRules : public QValidator {
public:
    ColumnRules(FlexGrid* grid, QObject* parent) : QValidator(parent), grid_(grid) {}
    State validate(QString& input, int& pos) const override
    {
        // Checked before the number rules, so a column given both is treated as fixed.
        if (grid_ && fixed.contains(grid_->Col()))
            return input.isEmpty() ? Acceptable : Invalid;
        const auto rule = grid_ ? rules.constFind(grid_->Col()) : rules.constEnd();
        if (rule == rules.constEnd())
            return Acceptable;
        return NumberBoxValidator(*rule, nullptr).validate(input, pos);
    }
    QHash<int, NumberRule> rules;
    QSet<int> fixed;

private:
    QPointer<FlexGrid> grid_;
};

QString textAfterKey(QString text, QChar key)
{
    // A cell of blanks only is an empty cell as the template keeps it: typing starts the
    // text, it does not follow an unseen blank.
    if (text.trimmed().isEmpty())
        text.clear();
    if (key == QChar(8))
        text.chop(1);
    else if (key.unicode() >= 32)
        text += key;
    return text;
}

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
    // Built on the first rule set by either setter and shared by both; the box is its parent and
    // deletes it.
    if (!rules_) {
        rules_ = new ColumnRules(grid_, box_);
        box_->setValidator(rules_);
    }
    rules_->rules.insert(col, rule);
}

void CellEditor::setFixedColumn(int col)
{
    if (!rules_) {
        rules_ = new ColumnRules(grid_, box_);
        box_->setValidator(rules_);
    }
    rules_->fixed.insert(col);
}

bool CellEditor::takesText(int col) const { return !rules_ || !rules_->fixed.contains(col); }

bool CellEditor::fits(const QString& text) const
{
    if (!takesText(grid_->Col()))
        return false;
    QString t = text;
    int pos = 0;
    // An Intermediate verdict passes too, so a number only begun can still open the box.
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

bool CellEditor::writeBack()
{
    if (!takesText(grid_->Col()))
        return false;
    grid_->setText(box_->text());
    return true;
}

void CellEditor::close()
{
    box_->hide();
    box_->clear();
    placeOverCurrentCell();
    grid_->setFocus();
}

void CellEditor::enterMove()
{
    // With 5 columns and 10 rows, (3, 4) goes to (4, 1), and (9, 4) to (9, 1).
    const int c = grid_->Col();
    if (c < grid_->Cols() - 1)
        grid_->setCell(grid_->Row(), c + 1);
    else
        grid_->setCell(std::min(grid_->Row() + 1, grid_->Rows() - 1), 1);
    // The box keeps its text while hidden; the next open() replaces it.
    box_->hide();
    placeOverCurrentCell();
    grid_->setFocus();
}

}  // namespace kesta
