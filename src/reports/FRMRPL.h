#pragma once
// The report list (caption "REPORT LIST"): the desk finds a patient's bills and saved
// reports by reference number, bill number, name or mobile number, opens the report form
// that fits a listed line on that line's own bill, and a supervisor deletes a listed bill with
// its reports. The look-ups and the deletion are plain functions (reports/list/ReportList.h);
// the form writes what they return and remembers, per grid row, the line it shows.
#include "data/Database.h"
#include "platform/forms/VbForm.h"
#include "reports/list/ReportList.h"

#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class FlexGrid;

class FRMRPL : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMRPL");
    FRMRPL();

    QGroupBox* Frame1;
    QLabel* Label6;
    QLineEdit* TXTKOT;  // bill number
    QLabel* Label1;
    QLineEdit* TXTREF;  // reference number
    QLabel* Label2;
    QLineEdit* TXTN;    // patient name
    QLabel* Label4;
    QLineEdit* TXTMOB;  // mobile number
    FlexGrid* MF3;
    QPushButton* Command1;  // QUIT
    QPushButton* Command2;  // DELETE DATA
    QLineEdit* Text2;       // the on-screen editor of column 8

    void Form_Load() override;
    void Form_Activate() override;

    // Empties the grid's data rows and forgets the lines they showed.
    void CLEAR_FIELDS();
    // The look-ups by reference number, bill number, name and mobile number.
    void RPL();
    void RPL_B();
    void RPL2();
    void RPL3();
    // F9: takes the current line off the list (the stored data stays).
    void ROWDEL();

    // The line a grid row shows; nothing for a heading or an empty row.
    std::optional<reports::list::ListedLine> lineAt(int row);
    // The form that opens a line of this test (FRMRP, FRMGN or FRMHIST).
    QString formFor(const QString& test);

    void MF3_KeyPress(int& keyAscii);
    void MF3_KeyDown(int& keyCode, int shift);
    void MF3_GotFocus();
    void Text2_KeyPress(int& keyAscii);
    void Command1_Click();
    void Command2_Click();

private:
    void search(reports::list::SearchKey key, const QString& typed);
    void showListing(const reports::list::Listing& listing);
    void writeLine(int row, const reports::list::ListedLine& line);
    void openLine(int row);
    // Reads and writes the listing's bill lines not read yet as far as `row` and a screen on.
    void readThrough(int row);
    int rowsOnScreen() const;

    FormDb db_{DbRole::Data};
    std::vector<std::optional<reports::list::ListedLine>> lines_;
    // The last look-up, repeated after a deletion so the list shows what is left.
    std::optional<std::pair<reports::list::SearchKey, QString>> lastSearch_;
    // A listing whose bill lines are read as the grid shows them: a name of years of bills
    // holds hundreds of lines, of which the desk looks at the first screen or two.
    struct Unread {
        int firstRow = 0;  // the grid row of the block's first line
        int lines = 0;     // the lines the block holds
        int read = 0;      // of which this many are written
        bool cut = false;  // the look-up found more bill lines than the block holds
        reports::list::ListedLine last;
    };
    std::optional<Unread> unread_;
    bool reading_ = false;
};

}  // namespace kesta
