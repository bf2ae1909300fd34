#pragma once
// The 104-line grid of raw materials that the purchase and formulation screens share: a
// description column chosen from the raw-material list by type-ahead (or, where no name
// begins with it, by a raw material's code, typed or scanned), then quantity, rate, amount
// and unit typed in a floating editor. Lines are filled from the top (a name cannot be
// typed below an empty line), F7 deletes the current line and closes the gap, and the
// total adds the positive amount of every line in use.
#include "purchase/Money.h"
#include "purchase/PurchaseStore.h"
#include "platform/widgets/TypeAhead.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kesta {
class FlexGrid;
class CellEditor;
}

namespace kesta::purchase {

// Down in a box with a pick list leads into the list, one entry below the one the box's
// typing found.
void downIntoList(QListWidget* list, int lastMatch);

enum Column { ColName = 1, ColQty = 2, ColRate = 3, ColAmount = 4, ColUnit = 5 };
constexpr int kLines = 104;

class LineGrid : public QObject {
    Q_OBJECT
public:
    // The grid, its pick list and editor, and the label that shows the total; all owned by
    // the form.
    LineGrid(FlexGrid* grid, QListWidget* list, QLineEdit* editor, QLabel* total, QObject* parent);

    // Headings, serials, widths and colours; the first column is headed nameHeading.
    void layOut(const QString& nameHeading, bool bold);
    // The raw materials to pick from, the codes that may be typed instead of a name, and how
    // a picked, typed or scanned text finds its row.
    void setNames(const QStringList& names);
    void setCodes(const QStringList& codes) { codes_ = codes; }
    std::function<std::optional<RawMaterial>(const QString& text, FindBy by)> lookUp;
    // F2 on the grid.
    std::function<void()> onF2;
    // After the total changed.
    std::function<void()> onTotal;
    // When the grid gets the focus.
    std::function<void()> onGridFocus;


    // The lines in use from line 1 down (a line is in use when its name or amount holds
    // something); every one is kept, whatever its amount.
    QList<PurchaseLine> lines() const;
    void setLines(const QList<PurchaseLine>& lines);
    // Empties every line; the current cell goes to line 1.
    void clearLines();
    // Puts the grid on column 1 of line 1 and gives it the focus.
    void enterAtTop();
    // Puts the grid on a cell of a line and gives it the focus.
    void goTo(int line, int column);

    qint64 total() const { return tot_; }
    void TOTCAL();
    void ROWDEL();

    // Keys (also callable by tests through real key events).
    void MF2_KeyDown(int& key, int shift);
    void MF2_KeyPress(int& key);
    void TEXT2_KeyPress(int& key);
    void TEXT2_KeyDown(int& key, int shift);
    void List1_KeyPress(int& key);

    int srow = 0;
    int scol = 0;

private:
    bool ROWCH();
    void placeList();
    void openEditor(const QString& text);
    void closeEditor();
    // Esc in the editor or the pick list: both close, nothing is written, the grid has the
    // focus on the same cell.
    void cancelEdit();
    void search(QChar c);
    // Enter on the name being typed: the raw material the text names (see the definition).
    void takeTypedName(int row, QString typed);
    void fillLine(int row, const RawMaterial& m);
    void moveOn();
    void refuse(const QString& message);
    bool lineInUse(int row) const;

    QPointer<FlexGrid> MF2;
    QPointer<QListWidget> List1;
    QPointer<QLineEdit> TEXT2;
    QPointer<QLabel> LBLTOT;
    CellEditor* cells_ = nullptr;
    TypeAheadText search_;
    // The keys typed into the open name editor while none of them got into the search text.
    QString keyed_;
    QStringList codes_;
    int lastMatch_ = 0;
    qint64 tot_ = 0;
};

}  // namespace kesta::purchase
