#include "platform/grid/FlexGrid.h"

#include "platform/forms/Twips.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace kesta {

namespace {

// The grid's headings. A row-number column given a fixed width keeps that width whatever its
// numbers say, so the header does not measure every row's number for a width the grid would
// not use: on a grid of a hundred rows that measuring is most of what each layout costs.
class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
    {
        setSectionsClickable(true);
    }
    QSize sizeHint() const override
    {
        if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
            return QSize(maximumWidth(), defaultSectionSize());
        return QHeaderView::sizeHint();
    }

    // A fixed back colour: each heading flat in it, framed in grey, its text 3 pixels in.
    void setFixedBack(const QColor& colour)
    {
        fixedBack_ = colour;
        viewport()->update();
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!fixedBack_.isValid()) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        painter->save();
        painter->fillRect(rect, fixedBack_);
        painter->setPen(QColor(128, 128, 128));
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        if (!text.isEmpty()) {
            const QRect inside = rect.adjusted(kTextIn, 1, -2, -1);
            painter->setPen(palette().color(QPalette::ButtonText));
            painter->drawText(inside, int(defaultAlignment()),
                              fontMetrics().elidedText(text, textElideMode(), inside.width()));
        }
        painter->restore();
    }

    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        if (!fixedBack_.isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        const QFontMetrics fm = fontMetrics();
        return QSize(fm.horizontalAdvance(text) + kTextIn + 2 + kMargin, fm.height() + 2 + kMargin);
    }

private:
    static constexpr int kTextIn = 3;
    static constexpr int kMargin = 5;  // the room the style gives a heading round its text
    QColor fixedBack_;
};

// A cell shows nothing of its own until it holds a text, a picture or a back colour: the grid
// has painted its back colour and lines already, and drawing such a cell draws nothing more.
// A grid of a hundred rows shows scores of empty cells, and taking each through the whole
// drawing of an item is most of what showing it costs. The current cell, which shows the
// focus, is always drawn.
class CellDrawing : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!(option.state & (QStyle::State_HasFocus | QStyle::State_Selected)) && showsNothing(index))
            return;
        QStyledItemDelegate::paint(painter, option, index);
    }

protected:
    // A text coloured like its cell's back (a value marked red on the red current cell) is
    // drawn in a darker shade of its own colour, dark enough to read on that back.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant back = index.data(Qt::BackgroundRole);
        const QVariant fore = index.data(Qt::ForegroundRole);
        if (!back.isValid() || !fore.isValid())
            return;
        const QColor b = back.value<QBrush>().color();
        QColor f = fore.value<QBrush>().color();
        if (contrast(f, b) >= kLeastContrast)
            return;
        for (double shade = 0.9; shade > 0 && contrast(f, b) < kReadableContrast; shade -= 0.1) {
            const QColor c = fore.value<QBrush>().color();
            f = QColor::fromRgbF(c.redF() * shade, c.greenF() * shade, c.blueF() * shade);
        }
        if (contrast(f, b) < kReadableContrast)
            f = contrast(QColor(Qt::black), b) >= contrast(QColor(Qt::white), b) ? QColor(Qt::black) : QColor(Qt::white);
        option->palette.setColor(QPalette::Text, f);
        option->palette.setColor(QPalette::HighlightedText, f);
    }

private:
    static constexpr double kLeastContrast = 3.0;
    static constexpr double kReadableContrast = 4.5;

    static double luminance(const QColor& c)
    {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    }
    static double contrast(const QColor& a, const QColor& b)
    {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
    static bool showsNothing(const QModelIndex& index)
    {
        const QVariant text = index.data(Qt::DisplayRole);
        if (text.isValid() && !text.toString().isEmpty())
            return false;
        for (int role : {Qt::BackgroundRole, Qt::DecorationRole, Qt::CheckStateRole})
            if (index.data(role).isValid())
                return false;
        return true;
    }
};

}  // namespace

// The cells of a grid as plain rows of texts, the looks of the cells given one, and the
// headings of the fixed row and column. A cell is blank until anything is written to it or
// it is given a look; from then on it takes no selection and no editing of its own, as a cell
// of the desk's grids always has. The view draws a changed cell again at once, as ever; the
// model's notices of changed cells follow once the desk is idle again, one a cell for a few
// cells and one for the whole block when a listing writes thousands of them.
class GridCells : public QAbstractTableModel {
public:
    explicit GridCells(FlexGrid* view) : QAbstractTableModel(view), view_(view) {}

    struct Look {
        QBrush back;
        QBrush fore;
        std::optional<QFont> font;
        std::optional<int> alignment;
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : cols_;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int r = index.row(), c = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return made(r, c) ? QVariant(text(r, c)) : QVariant();
        case Qt::BackgroundRole:
            if (const Look* l = look(r, c); l && l->back.style() != Qt::NoBrush)
                return l->back;
            return {};
        case Qt::ForegroundRole:
            if (const Look* l = look(r, c); l && l->fore.style() != Qt::NoBrush)
                return l->fore;
            return {};
        case Qt::FontRole:
            if (const Look* l = look(r, c); l && l->font)
                return *l->font;
            return {};
        case Qt::TextAlignmentRole:
            if (const Look* l = look(r, c); l && l->alignment)
                return *l->alignment;
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const std::vector<QString>& heads = orientation == Qt::Vertical ? rowHeads_ : colHeads_;
        if (section < 0 || size_t(section) >= heads.size())
            return {};
        return heads[size_t(section)];
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        if (made(index.row(), index.column()))
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEditable | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled
               | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    }

    void setRows(int rows)
    {
        rows = std::max(0, rows);
        if (rows == rows_)
            return;
        flush();
        if (rows > rows_) {
            beginInsertRows(QModelIndex(), rows_, rows - 1);
            texts_.resize(size_t(rows));
            rowHeads_.resize(size_t(rows));
            rows_ = rows;
            endInsertRows();
        } else {
            beginRemoveRows(QModelIndex(), rows, rows_ - 1);
            texts_.resize(size_t(rows));
            rowHeads_.resize(size_t(rows));
            dropLooks([rows](int r, int) { return r >= rows; });
            rows_ = rows;
            endRemoveRows();
        }
    }

    void setCols(int cols)
    {
        cols = std::max(0, cols);
        if (cols == cols_)
            return;
        flush();
        if (cols > cols_) {
            beginInsertColumns(QModelIndex(), cols_, cols - 1);
            colHeads_.resize(size_t(cols));
            cols_ = cols;
            endInsertColumns();
        } else {
            beginRemoveColumns(QModelIndex(), cols, cols_ - 1);
            for (Row& row : texts_)
                if (row.texts.size() > size_t(cols)) {
                    row.texts.resize(size_t(cols));
                    row.made.resize(size_t(cols));
                }
            colHeads_.resize(size_t(cols));
            dropLooks([cols](int, int c) { return c >= cols; });
            cols_ = cols;
            endRemoveColumns();
        }
    }

    bool inRange(int r, int c) const { return r >= 0 && c >= 0 && r < rows_ && c < cols_; }

    bool made(int r, int c) const
    {
        const Row& row = texts_[size_t(r)];
        return size_t(c) < row.made.size() && row.made[size_t(c)];
    }

    QString text(int r, int c) const
    {
        if (!inRange(r, c))
            return {};
        const Row& row = texts_[size_t(r)];
        return size_t(c) < row.texts.size() ? row.texts[size_t(c)] : QString();
    }

    // Writes a cell's text (0-based data cell in range); a text it holds already changes nothing.
    void setText(int r, int c, const QString& text)
    {
        Row& row = rowFor(r);
        if (row.made[size_t(c)] && row.texts[size_t(c)] == text)
            return;
        row.made[size_t(c)] = true;
        row.texts[size_t(c)] = text;
        changed(r, c);
    }

    const Look* look(int r, int c) const
    {
        auto it = looks_.constFind(key(r, c));
        return it == looks_.constEnd() ? nullptr : &*it;
    }

    // The look of a cell (0-based data cell in range) to change; the cell counts as written.
    Look& lookFor(int r, int c)
    {
        rowFor(r).made[size_t(c)] = true;
        changed(r, c);
        return looks_[key(r, c)];
    }

    QString heading(Qt::Orientation which, int i) const
    {
        const std::vector<QString>& heads = which == Qt::Vertical ? rowHeads_ : colHeads_;
        return i >= 0 && size_t(i) < heads.size() ? heads[size_t(i)] : QString();
    }

    void setHeading(Qt::Orientation which, int i, const QString& text)
    {
        std::vector<QString>& heads = which == Qt::Vertical ? rowHeads_ : colHeads_;
        if (i < 0 || size_t(i) >= heads.size() || heads[size_t(i)] == text)
            return;
        heads[size_t(i)] = text;
        emit headerDataChanged(which, i, i);
    }

    void setHeadings(Qt::Orientation which, const QStringList& texts)
    {
        std::vector<QString>& heads = which == Qt::Vertical ? rowHeads_ : colHeads_;
        const int n = std::min<int>(int(texts.size()), int(heads.size()));
        if (n <= 0)
            return;
        for (int i = 0; i < n; ++i)
            heads[size_t(i)] = texts.at(i);
        emit headerDataChanged(which, 0, n - 1);
    }

    // Every written data cell emptied of its text (its look stays), and every row number
    // unless they are kept.
    void clearTexts(bool keepNumbers = false)
    {
        for (int r = 0; r < rows_; ++r) {
            Row& row = texts_[size_t(r)];
            for (size_t c = 0; c < row.texts.size(); ++c)
                if (!row.texts[c].isEmpty()) {
                    row.texts[c] = QString();
                    changed(r, int(c));
                }
        }
        if (keepNumbers)
            return;
        bool numbers = false;
        for (QString& n : rowHeads_)
            if (!n.isEmpty()) {
                n = QString();
                numbers = true;
            }
        if (numbers && rows_ > 0)
            emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    }

    // Every data cell blank again, without text or look.
    void clearAll()
    {
        for (Row& row : texts_)
            row = Row();
        looks_.clear();
        if (rows_ > 0 && cols_ > 0) {
            changed(0, 0);
            changed(rows_ - 1, cols_ - 1);
        }
    }

    // Tells the view of the cells changed since the last notice.
    void flush()
    {
        flushPosted_ = false;
        if (bottom_ < 0)
            return;
        const int top = top_, left = left_;
        const int bottom = std::min(bottom_, rows_ - 1), right = std::min(right_, cols_ - 1);
        const bool block = wholeView_;
        const std::vector<std::pair<int, int>> few = std::move(few_);
        few_.clear();
        wholeView_ = false;
        top_ = left_ = INT_MAX;
        bottom_ = right_ = -1;
        if (block) {
            if (top <= bottom && left <= right)
                emit dataChanged(index(top, left), index(bottom, right));
            return;
        }
        for (const auto& [r, c] : few)
            if (inRange(r, c))
                emit dataChanged(index(r, c), index(r, c));
    }

private:
    struct Row {
        std::vector<QString> texts;
        std::vector<bool> made;
    };

    static quint64 key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }

    Row& rowFor(int r)
    {
        Row& row = texts_[size_t(r)];
        if (row.texts.size() < size_t(cols_)) {
            row.texts.resize(size_t(cols_));
            row.made.resize(size_t(cols_));
        }
        return row;
    }

    template <typename Gone>
    void dropLooks(Gone gone)
    {
        for (auto it = looks_.begin(); it != looks_.end();) {
            const int r = int(it.key() >> 32), c = int(it.key() & 0xffffffffu);
            it = gone(r, c) ? looks_.erase(it) : std::next(it);
        }
    }

    void changed(int r, int c)
    {
        top_ = std::min(top_, r);
        bottom_ = std::max(bottom_, r);
        left_ = std::min(left_, c);
        right_ = std::max(right_, c);
        if (!wholeView_) {
            if (few_.size() < kFewCells) {
                if (few_.empty() || few_.back() != std::make_pair(r, c)) {
                    few_.emplace_back(r, c);
                    view_->update(index(r, c));
                }
            } else {
                wholeView_ = true;
                view_->viewport()->update();
            }
        }
        if (!flushPosted_) {
            flushPosted_ = true;
            QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
        }
    }

    static constexpr size_t kFewCells = 64;

    FlexGrid* view_;
    int rows_ = 0, cols_ = 0;
    std::vector<Row> texts_;
    QHash<quint64, Look> looks_;
    std::vector<QString> rowHeads_, colHeads_;
    int top_ = INT_MAX, bottom_ = -1, left_ = INT_MAX, right_ = -1;
    std::vector<std::pair<int, int>> few_;  // the cells changed since the last notice, while few
    bool wholeView_ = false;                // too many for one a cell: the view is drawn whole
    bool flushPosted_ = false;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), cells_(new GridCells(this))
{
    // The headings first: each is then given the cells once, where replacing the view's own
    // headings after the cells were given would give them to four headings, not two.
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(cells_);
    setItemDelegate(new CellDrawing(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current cell shows by its back colour; a selection highlight would hide it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { tellRowsInView(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                onCurrentChanged(current.row(), current.column(), previous.row(), previous.column());
            });
}

int FlexGrid::Rows() const { return cells_->rowCount() + 1; }
int FlexGrid::Cols() const { return cells_->columnCount() + 1; }

void FlexGrid::setRows(int rows) { cells_->setRows(std::max(0, rows - 1)); }

void FlexGrid::setCols(int cols) { cells_->setCols(std::max(0, cols - 1)); }

void FlexGrid::setHeadings(Qt::Orientation which, const QStringList& texts) { cells_->setHeadings(which, texts); }

QString FlexGrid::TextMatrix(int r, int c) const
{
    if (r == 0 && c >= 1)
        return cells_->heading(Qt::Horizontal, c - 1);
    if (c == 0 && r >= 1)
        return cells_->heading(Qt::Vertical, r - 1);
    if (r < 1 || c < 1)
        return {};
    return cells_->text(r - 1, c - 1);
}

void FlexGrid::setTextMatrix(int r, int c, const QString& text)
{
    if (r == 0 && c >= 1)
        cells_->setHeading(Qt::Horizontal, c - 1, text);
    else if (c == 0 && r >= 1)
        cells_->setHeading(Qt::Vertical, r - 1, text);
    else if (r >= 1 && c >= 1 && cells_->inRange(r - 1, c - 1))
        cells_->setText(r - 1, c - 1, text);
}

namespace {
// A data cell of the grid, 0-based, or nothing for the fixed cells and cells past the edge.
std::optional<std::pair<int, int>> dataCell(const GridCells* cells, int r, int c)
{
    if (r < 1 || c < 1 || !cells->inRange(r - 1, c - 1))
        return std::nullopt;
    return std::make_pair(r - 1, c - 1);
}
}  // namespace

QColor FlexGrid::CellBackColor(int r, int c) const
{
    const auto at = dataCell(cells_, r, c);
    const GridCells::Look* l = at ? cells_->look(at->first, at->second) : nullptr;
    if (!l || l->back.style() == Qt::NoBrush)
        return QColor(Qt::white);
    return l->back.color();
}

void FlexGrid::setCellBackColor(int r, int c, const QColor& colour)
{
    const auto at = dataCell(cells_, r, c);
    if (!at)
        return;
    GridCells::Look& l = cells_->lookFor(at->first, at->second);
    l.back = QBrush(colour);
}

QColor FlexGrid::CellForeColor(int r, int c) const
{
    const auto at = dataCell(cells_, r, c);
    const GridCells::Look* l = at ? cells_->look(at->first, at->second) : nullptr;
    if (!l || l->fore.style() == Qt::NoBrush)
        return QColor(Qt::black);
    return l->fore.color();
}

void FlexGrid::setCellForeColor(int r, int c, const QColor& colour)
{
    const auto at = dataCell(cells_, r, c);
    if (!at)
        return;
    GridCells::Look& l = cells_->lookFor(at->first, at->second);
    l.fore = QBrush(colour);
}

bool FlexGrid::CellFontBold(int r, int c) const
{
    const auto at = dataCell(cells_, r, c);
    const GridCells::Look* l = at ? cells_->look(at->first, at->second) : nullptr;
    if (!l || !l->font)
        return font().bold();
    return l->font->bold();
}

void FlexGrid::setCellFontBold(int r, int c, bool bold)
{
    const auto at = dataCell(cells_, r, c);
    if (!at)
        return;
    GridCells::Look& l = cells_->lookFor(at->first, at->second);
    QFont f = l.font ? *l.font : font();
    f.setBold(bold);
    l.font = f;
}

Qt::Alignment FlexGrid::CellAlignment(int r, int c) const
{
    const auto at = dataCell(cells_, r, c);
    const GridCells::Look* l = at ? cells_->look(at->first, at->second) : nullptr;
    if (!l || !l->alignment)
        return Qt::AlignLeft | Qt::AlignVCenter;
    return Qt::Alignment(*l->alignment);
}

void FlexGrid::setCellAlignment(int r, int c, Qt::Alignment alignment)
{
    const auto at = dataCell(cells_, r, c);
    if (!at)
        return;
    GridCells::Look& l = cells_->lookFor(at->first, at->second);
    l.alignment = int(alignment);
}
qint64 FlexGrid::RowData(int r) const { return rowData_.value(r, 0); }

void FlexGrid::setRowData(int r, qint64 value)
{
    if (value == 0)
        rowData_.remove(r);
    else
        rowData_.insert(r, value);
}

void FlexGrid::setColWidth(int c, int twips)
{
    if (c == 0)
        verticalHeader()->setFixedWidth(tw(twips));
    else if (c < Cols())
        setColumnWidth(c - 1, tw(twips));
}

void FlexGrid::setFixedBackColor(const QColor& colour)
{
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()})
        if (auto* g = dynamic_cast<GridHeader*>(h))
            g->setFixedBack(colour);
}

void FlexGrid::setColHidden(int c, bool hidden)
{
    if (c >= 1 && c < Cols())
        setColumnHidden(c - 1, hidden);
}

int FlexGrid::ColWidth(int c) const
{
    if (c == 0)
        return toTwips(verticalHeader()->width());
    return toTwips(columnWidth(c - 1));
}

QRect FlexGrid::cellRectInParent(int r, int c) const
{
    if (r < 1 || c < 1)
        return {};
    QRect rect = visualRect(model()->index(r - 1, c - 1));
    rect.moveTopLeft(viewport()->mapTo(parentWidget() ? parentWidget() : const_cast<FlexGrid*>(this),
                                       rect.topLeft()));
    return rect;
}

void FlexGrid::setCell(int r, int c)
{
    r = std::clamp(r, 1, std::max(1, Rows() - 1));
    c = std::clamp(c, 1, std::max(1, Cols() - 1));
    if (r - 1 < cells_->rowCount() && c - 1 < cells_->columnCount()) {
        setCurrentIndex(model()->index(r - 1, c - 1));
        scrollTo(model()->index(r - 1, c - 1));
    }
    // setCurrentIndex does nothing when the cell is already current.
    row_ = r;
    col_ = c;
}

void FlexGrid::onCurrentChanged(int row, int col, int prevRow, int prevCol)
{
    if (row < 0 || col < 0)
        return;
    if (moving_)
        return;
    moving_ = true;
    if (prevRow >= 0 && prevCol >= 0) {
        row_ = prevRow + 1;
        col_ = prevCol + 1;
        if (LeaveCell)
            LeaveCell();
    }
    row_ = row + 1;
    col_ = col + 1;
    if (EnterCell)
        EnterCell();
    moving_ = false;
}

void FlexGrid::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
}

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    tellRowsInView();
}

int FlexGrid::LastRowInView() const
{
    const int rows = cells_->rowCount();
    if (rows == 0)
        return 0;
    const int r = rowAt(std::max(0, viewport()->height() - 1));
    return (r < 0 ? rows - 1 : r) + 1;
}

void FlexGrid::tellRowsInView()
{
    if (RowsInView)
        RowsInView(LastRowInView());
}

void FlexGrid::moveRow(int from, int to, int firstCol, int lastCol)
{
    for (int c = firstCol; c <= lastCol; ++c)
        setTextMatrix(to, c, TextMatrix(from, c));
    setRowData(to, RowData(from));
}

void FlexGrid::shiftUp(int fromRow, int firstCol, int lastCol)
{
    const int last = Rows() - 1;
    for (int r = fromRow; r < last; ++r)
        moveRow(r + 1, r, firstCol, lastCol);
    for (int c = firstCol; c <= lastCol; ++c)
        setTextMatrix(last, c, QString());
    setRowData(last, 0);
}

void FlexGrid::shiftDown(int fromRow, int firstCol, int lastCol)
{
    const int last = Rows() - 1;
    for (int r = last; r > fromRow; --r)
        moveRow(r - 1, r, firstCol, lastCol);
    for (int c = firstCol; c <= lastCol; ++c)
        setTextMatrix(fromRow, c, QString());
    setRowData(fromRow, 0);
}

void FlexGrid::clearData()
{
    cells_->clearTexts();
    rowData_.clear();
}

void FlexGrid::clearTexts() { cells_->clearTexts(true); }

void FlexGrid::clearCells() { cells_->clearAll(); }

}  // namespace kesta
