#include "platform/grid/FlexGrid.h"

#include "platform/forms/Twips.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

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

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    setItemDelegate(new CellDrawing(this));
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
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
    connect(this, &QTableWidget::currentCellChanged, this, &FlexGrid::onCurrentChanged);
}

// Every row and column has a heading item, so that a heading can be written as a cell. They
// are put in untold and the header told once, as setHeadings does: told one by one, the
// header would lay itself out again for each of a hundred rows.
void FlexGrid::setRows(int rows)
{
    const int data = std::max(0, rows - 1);
    setRowCount(data);
    addHeadingItems(Qt::Vertical, data);
}

void FlexGrid::setCols(int cols)
{
    const int data = std::max(0, cols - 1);
    setColumnCount(data);
    addHeadingItems(Qt::Horizontal, data);
}

void FlexGrid::addHeadingItems(Qt::Orientation which, int count)
{
    const bool rows = which == Qt::Vertical;
    int first = -1, last = -1;
    {
        const QSignalBlocker quiet(model());
        for (int i = 0; i < count; ++i) {
            if (rows ? verticalHeaderItem(i) : horizontalHeaderItem(i))
                continue;
            if (rows)
                setVerticalHeaderItem(i, new QTableWidgetItem(QString()));
            else
                setHorizontalHeaderItem(i, new QTableWidgetItem(QString()));
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first >= 0)
        emit model()->headerDataChanged(which, first, last);
}

QTableWidgetItem* FlexGrid::item(int r, int c) const
{
    if (r == 0 && c >= 1)
        return horizontalHeaderItem(c - 1);
    if (c == 0 && r >= 1)
        return verticalHeaderItem(r - 1);
    if (r < 1 || c < 1)
        return nullptr;
    return QTableWidget::item(r - 1, c - 1);
}

QTableWidgetItem* FlexGrid::ensureItem(int r, int c)
{
    if (QTableWidgetItem* it = item(r, c))
        return it;
    if (r < 1 || c < 1 || r >= Rows() || c >= Cols())
        return nullptr;
    auto* it = new QTableWidgetItem(QString());
    it->setFlags(Qt::ItemIsEnabled);
    setItem(r - 1, c - 1, it);
    return it;
}

void FlexGrid::setHeadings(Qt::Orientation which, const QStringList& texts)
{
    const bool rows = which == Qt::Vertical;
    const int n = std::min<int>(texts.size(), rows ? rowCount() : columnCount());
    if (n <= 0)
        return;
    {
        const QSignalBlocker quiet(model());
        for (int i = 0; i < n; ++i) {
            QTableWidgetItem* it = rows ? verticalHeaderItem(i) : horizontalHeaderItem(i);
            if (!it) {
                it = new QTableWidgetItem(QString());
                if (rows)
                    setVerticalHeaderItem(i, it);
                else
                    setHorizontalHeaderItem(i, it);
            }
            it->setText(texts.at(i));
        }
    }
    emit model()->headerDataChanged(which, 0, n - 1);
}

QString FlexGrid::TextMatrix(int r, int c) const
{
    const QTableWidgetItem* it = item(r, c);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int r, int c, const QString& text)
{
    if (QTableWidgetItem* it = ensureItem(r, c))
        it->setText(text);
}

QColor FlexGrid::CellBackColor(int r, int c) const
{
    const QTableWidgetItem* it = item(r, c);
    if (!it || it->background().style() == Qt::NoBrush)
        return QColor(Qt::white);
    return it->background().color();
}

void FlexGrid::setCellBackColor(int r, int c, const QColor& colour)
{
    if (r < 1 || c < 1)
        return;
    if (QTableWidgetItem* it = ensureItem(r, c))
        it->setBackground(colour);
}

QColor FlexGrid::CellForeColor(int r, int c) const
{
    const QTableWidgetItem* it = item(r, c);
    if (!it || it->foreground().style() == Qt::NoBrush)
        return QColor(Qt::black);
    return it->foreground().color();
}

void FlexGrid::setCellForeColor(int r, int c, const QColor& colour)
{
    if (r < 1 || c < 1)
        return;
    if (QTableWidgetItem* it = ensureItem(r, c))
        it->setForeground(colour);
}

bool FlexGrid::CellFontBold(int r, int c) const
{
    const QTableWidgetItem* it = item(r, c);
    if (!it || !it->data(Qt::FontRole).isValid())
        return font().bold();
    return it->font().bold();
}

void FlexGrid::setCellFontBold(int r, int c, bool bold)
{
    if (r < 1 || c < 1)
        return;
    if (QTableWidgetItem* it = ensureItem(r, c)) {
        QFont f = it->data(Qt::FontRole).isValid() ? it->font() : font();
        f.setBold(bold);
        it->setFont(f);
    }
}

Qt::Alignment FlexGrid::CellAlignment(int r, int c) const
{
    const QTableWidgetItem* it = item(r, c);
    if (!it || !it->data(Qt::TextAlignmentRole).isValid())
        return Qt::AlignLeft | Qt::AlignVCenter;
    return Qt::Alignment(it->textAlignment());
}

void FlexGrid::setCellAlignment(int r, int c, Qt::Alignment alignment)
{
    if (r < 1 || c < 1)
        return;
    if (QTableWidgetItem* it = ensureItem(r, c))
        it->setTextAlignment(alignment);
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
    if (r - 1 < rowCount() && c - 1 < columnCount()) {
        setCurrentCell(r - 1, c - 1);
        scrollTo(model()->index(r - 1, c - 1));
    }
    // setCurrentCell does nothing when the cell is already current.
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
    QTableWidget::focusInEvent(e);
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
    for (int r = 1; r < Rows(); ++r) {
        for (int c = 1; c < Cols(); ++c)
            if (QTableWidgetItem* it = item(r, c))
                it->setText(QString());
        setTextMatrix(r, 0, QString());
    }
    rowData_.clear();
}

}  // namespace kesta
