#pragma once
// The master grid editor: a whole small table in one grid, typed over through the floating
// editor TEXT2, saved back on SAVE. The referring-doctor, title, test-name and test-group
// masters are this one design with their own parameters, load and save rows.
#include "common/GridLines.h"
#include "common/NumberBox.h"
#include "data/Database.h"
#include "data/TableSync.h"
#include "platform/forms/VbForm.h"

#include <QMap>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class CellEditor;
class FlexGrid;

struct MasterGridParams {
    QString caption;
    int rows = 1000;
    int cols = 4;
    QStringList headings;       // data columns 1, 2, ...
    QList<int> colWidths;       // twips, from column 0
    double fontPt = 12;
    int markerCol = 0;          // 0: the form has no end marker
    QString marker;             // written by the load after the last entry
    bool markerWhenEmpty = true;  // an empty table gets the marker in row 1
    gridlines::EndRule markerRule = gridlines::kBillEnd;  // which texts end the save
    int fieldCols = 0;          // columns 1..fieldCols move with a line (delete / insert)
    enum class F9 { BlankFirstTwo, DeleteLine } f9 = F9::BlankFirstTwo;
    bool f4InsertsLine = false;
    bool f5InsertsLine = false;  // where the form's hint names F5 for inserting
    QString saveCaption = QStringLiteral("SAVE");
    int firstFocusCol = 2;
    // The load leaves a blank line between the last entry and the marker, and the grid's first
    // focus is on it, so that what a user types first starts a new entry instead of running on
    // into the first one.
    bool opensOnNewLine = false;
    // After a save: the form stays open when the marker ended the walk (test names, test
    // groups); the other forms close and show the main screen.
    bool staysOpenAtMarker = false;
    // Columns that hold a number: keys that would leave anything else there are refused.
    QMap<int, NumberRule> numberColumns;
};

class MasterGridForm : public VbForm {
    Q_OBJECT
public:
    MasterGridForm(const QString& name, const MasterGridParams& params, Kind kind = Kind::TopLevel);
    ~MasterGridForm() override;

    FlexGrid* MF3;
    QLineEdit* TEXT2;
    QPushButton* Command1;  // SAVE
    QPushButton* Command2;  // QUIT

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    // Rewrites the table from the grid; false (with a message, form left open) on failure.
    bool SAVE();
    void ROWDEL();
    void rowins();

    const MasterGridParams& params() const { return p_; }

protected:
    // Reads the table into the grid from row 1 (RowData = the row's rowid); returns the
    // number of entries.
    virtual int fillGrid() = 0;
    // The table and columns the save writes, and one row per grid entry.
    virtual TableSync syncSpec() const = 0;
    // Called once at the start of each save (a form notes the time of the save here).
    virtual void beginSave() {}
    // The values of a grid row to store, or nothing when the row is left out.
    virtual std::optional<QVariantList> rowValues(int row) const = 0;

    // Text of a cell, one blank when empty (how the save reads every cell).
    QString cell(int row, int col) const;
    // Places a control in twips.
    QLabel* addLabel(const QString& text, int left, int top, int width, int height);

    FormDb db_{DbRole::Data};

private:
    void MF3_GotFocus();
    void MF3_EnterCell();
    void MF3_LeaveCell();
    void MF3_KeyPress(int& k);
    void MF3_KeyDown(int& code, int shift);
    void TEXT2_KeyPress(int& k);
    void TEXT2_GotFocus();
    void Command1_KeyPress(int& k);
    void quit();
    void enterMove();

    MasterGridParams p_;
    CellEditor* editor_;
    bool firstFocusDone_ = false;
    int firstFocusRow_ = 1;
    int firstFocusColumn_ = 1;
    int editRow_ = 0;  // the cell the editor was opened over
    int editCol_ = 0;
    QList<qint64> loaded_;
};

}  // namespace kesta
