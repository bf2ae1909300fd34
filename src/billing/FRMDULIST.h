#pragma once
// The dues list: for a range of bill dates, every bill with what was paid on it and what is
// still due, then the dues collected in the range (billing/DuesList.h). It opens on today;
// the two dates are typed through one date editor laid over the box being changed and
// completed with Enter, and Enter in the second date lists the range. PRINT prints the list
// as it is shown, PRINT PREVIEW shows it on screen, QUIT goes back to the utility menu.
#include <optional>

#include "billing/DuesList.h"
#include "data/Database.h"
#include "platform/forms/VbForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class FlexGrid;

class FRMDULIST : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMDULIST");
    FRMDULIST();

    QLabel* Label5;
    QLineEdit* TXTDT1;
    QLabel* Label1;
    QLineEdit* txtdt2;
    FlexGrid* MF3;
    QPushButton* Command3;  // PRINT PREVIEW
    QPushButton* Command1;  // PRINT
    QPushButton* Command2;  // QUIT
    QLineEdit* TXTRDTW;     // the date editor

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    // Lists the range in the two date boxes into the grid.
    void SLRCAL();
    // The listing the grid shows (none before the first listing, or after one that failed).
    const std::optional<billing::DuesListing>& listing() const { return listing_; }

    void TXTDT1_KeyPress(int& k);
    void txtdt2_KeyPress(int& k);
    void TXTRDTW_KeyPress(int& k);
    void MF3_KeyDown(int& code, int shift);
    void MF3_EnterCell();
    void MF3_LeaveCell();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    void dateBoxKeyPress(QLineEdit* box, int& k);
    void showListing(const billing::DuesListing& listing);
    // Every data cell emptied; the row numbers stay.
    void emptyGrid();
    bool connect();

    FormDb db_{DbRole::Data};
    std::optional<billing::DuesListing> listing_;
    QLineEdit* editing_ = nullptr;  // the date box the editor lies over
};

}  // namespace kesta
