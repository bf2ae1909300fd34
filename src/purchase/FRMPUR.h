#pragma once
// Purchase entry: the lab's purchase and expense bills, a bill number, date and party, up to
// 104 raw-material lines, a discount and a GST percentage. Enter in the GST box saves the
// bill; typing the number of a stored bill and leaving the box brings it back to be changed
// and saved again under its number; DELETE removes a stored bill.
#include "data/Database.h"
#include "platform/forms/VbForm.h"
#include "purchase/Money.h"
#include "purchase/PurchaseStore.h"

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kesta {
class FlexGrid;
}

namespace kesta::purchase {
class LineGrid;
}

namespace kesta {

class FRMPUR : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMPUR");
    FRMPUR();

    QLabel* Label1;
    QLineEdit* txtkot;
    QLabel* Label2;
    QLineEdit* txtdt;
    QLabel* Label4;
    QLineEdit* txtname;
    FlexGrid* MF2;
    QListWidget* List1;
    QLineEdit* TEXT2;
    QLabel* Label5;
    QLabel* LBLTOT;
    QLabel* Label6;
    QLineEdit* txtdisp;
    QLabel* lbldisamt;
    QLabel* Label7;
    QLineEdit* TXTTXP;
    QLabel* LBLSVAMT;
    QLabel* LBLNETAMT;
    QFrame* Frame1;
    QPushButton* Command4;  // EXIT
    QPushButton* Command5;  // DELETE

    purchase::LineGrid* grid() const { return grid_; }
    // The stored bill on screen, when one was loaded.
    std::optional<qint64> loadedBill() const { return loaded_; }

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void BILLGEON();
    void CLEAR_FIELDS();
    void SUNCAL();
    // The discount, GST and net of the lines' total and the two boxes, as they now stand.
    void showFigures();
    void SAVE();

    void txtkot_LostFocus();
    void Command4_Click();
    void Command5_Click();

private:
    void txtkot_KeyPress(int& k);
    void txtdt_KeyPress(int& k);
    void txtdt_LostFocus();
    void txtname_KeyPress(int& k);
    void txtdisp_KeyPress(int& k);
    void TXTTXP_KeyPress(int& k);
    QSqlDatabase database();

    FormDb db_{DbRole::Data};
    purchase::LineGrid* grid_ = nullptr;
    qint64 gstDefault_ = 0;
    std::optional<qint64> loaded_;
    std::optional<purchase::PurchaseBill> asLoaded_;  // the loaded bill as it was stored then
    bool numberFreed_ = false;  // the loaded bill was deleted since: its number may be taken
    bool stale_ = false;        // another desk changed the loaded bill: its number loads again
    purchase::PurchaseTotals totals_;
};

}  // namespace kesta
