#pragma once
// Formulation: for one test, the raw materials that making it consumes. The test is chosen
// by type-ahead from the test list, the quantity and unit of the test are typed (the unit
// from the unit list), and the raw materials are entered in the same grid as a purchase;
// F2 in the grid saves. The unit box keeps the test's own unit: taking a raw material never
// writes its unit there.
#include "data/Database.h"
#include "platform/forms/VbForm.h"
#include "platform/widgets/TypeAhead.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace kesta {
class FlexGrid;
}

namespace kesta::purchase {
class LineGrid;
}

namespace kesta {

class FRMNM : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMNM");
    FRMNM();

    QLabel* Label4;
    QLineEdit* txtname;
    QListWidget* wlist;
    QLabel* Label5;
    QLineEdit* TXTQTY;
    QLabel* Label3;
    QLineEdit* TXTUN;
    QListWidget* List2;
    FlexGrid* MF2;
    QListWidget* List1;
    QLineEdit* TEXT2;
    QLabel* Label1;
    QLabel* LBLTOT;

    purchase::LineGrid* grid() const { return grid_; }

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void SAVE();
    void CLEAR_FIELDS1();

private:
    bool CHECK_FIELDS();
    void loadProduct();
    void txtname_KeyPress(int& k);
    void txtname_KeyDown(int& k, int shift);
    void wlist_KeyPress(int& k);
    void TXTQTY_KeyPress(int& k);
    void TXTUN_KeyPress(int& k);
    void TXTUN_KeyDown(int& k, int shift);
    void List2_KeyPress(int& k);
    QSqlDatabase database();

    FormDb db_{DbRole::Data};
    purchase::LineGrid* grid_ = nullptr;
    // Each box searches its own list and remembers its own last match.
    TypeAheadText product_;
    TypeAheadText unit_;
    int productMatch_ = 0;
    int unitMatch_ = 0;
    // Enter in the empty product box has shown the test list once already.
    bool listShown_ = false;
};

}  // namespace kesta
