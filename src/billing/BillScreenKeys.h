#pragma once
// What the keys do on a bill screen, as data. The six bill screens (new bill, modification,
// bill edit, dues, delete, cancellation) run the same handlers on the same controls; where a
// key does something of its own on one screen, that screen's table has a row for it, and the
// screen does what the row says before any handler of the control sees the key.
//
// A row may also only record what the control's own handler does with the key (byHandler):
// the handler then decides, and the table still says, for every reader and for the key
// tests, what the key does there. A row that departs from how the screen was designed, to
// mend a fault, says which fault in `mends`.
#include <QList>
#include <QString>
#include <Qt>

#include <initializer_list>

class QKeyEvent;
class QWidget;

namespace kesta {

enum class KeyDoes {
    // Hides the first open pick list and asks "DO WANT TO QUIT " (ES_CALL2).
    AsksQuit,
    // Swallowed: the focus, the text and the lists stay as they were.
    Nothing,
    // The place's own pick list opens and takes the focus (`to` names the list).
    OpensList,
    // The focus goes to `to`.
    MovesTo,
    // The screen closes; it asks first only when the bill on it was changed.
    ClosesScreen,
    // On a test name cell: the test search opens again on the cell as it stood.
    SearchesAgain,
    // The line ends: the totals, then the next line's test name.
    EndsLine,
    // The list named in `to` shows; the focus stays where it was.
    ShowsList,
};

struct KeyRow {
    // A control's object name. The grid is "MF2:n" for its column n (1 = the test name) and
    // "MF2" for any column without a row of its own; the cell editor likewise "TEXT2:n".
    QString place;
    // A Qt key; Shift+Tab is Qt::Key_Backtab.
    int key = 0;
    KeyDoes does = KeyDoes::Nothing;
    // MovesTo: the control (or "MF2:n") the focus goes to; OpensList: the list.
    QString to = {};
    // The control's own handler does this with the key; the table only says so.
    bool byHandler = false;
    // Empty unless the row mends a fault of the screen's design: then the fault.
    QString mends = {};
    // MovesTo into the grid: the line the cursor lands on; 0 any line, SameLine the line it
    // was on.
    int toRow = 0;
    static constexpr int SameLine = -1;
    // OpensList from a box whose typing has the list showing an entry chosen: the list is
    // entered on that entry, the one the user saw chosen.
    bool toShownEntry = false;
};

class BillScreenKeys {
public:
    BillScreenKeys() = default;
    BillScreenKeys(std::initializer_list<KeyRow> rows) : rows_(rows) {}

    // The row for a key in a place: the place's own, else (for "MF2:n" or "TEXT2:n") the
    // grid's or the editor's row for every column. Null when the table has none.
    const KeyRow* find(const QString& place, int key) const;
    const QList<KeyRow>& rows() const { return rows_; }
    void add(const KeyRow& row) { rows_ << row; }
    // A key that does nothing in a place (mends: the fault of the design it mends, if any).
    void nothing(const char* place, int key, const char* mends = "");
    // A key whose work the place's own handler does, as the row says.
    void byHandler(const char* place, int key, KeyDoes does, const char* to = "");
    // Enter on a test name cell that holds no test, nothing typed for it: the lines end and
    // the walk goes on in the total box. Every bill screen's grid has it.
    void enterOnEmptyNameEndsLines();

private:
    QList<KeyRow> rows_;
};

// The place a key pressed in a control lands on, as the tables name it; the grid and its
// editor carry the column given.
QString keyPlace(const QWidget* control, int gridColumn);
// The table's key of a key event (Shift+Tab as Qt::Key_Backtab, keypad Enter as Return).
int tableKey(const QKeyEvent* e);

// Each bill screen's table (each in its own file under billing/keys).
BillScreenKeys newBillKeys();
BillScreenKeys modificationKeys();
BillScreenKeys billEditKeys();
BillScreenKeys duesKeys();
BillScreenKeys deleteScreenKeys();
BillScreenKeys cancellationKeys();

}  // namespace kesta
