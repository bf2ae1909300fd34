#pragma once
// Data clearing: the referring doctors, the bills, the saved reports and the purchase and stock
// records, each ticked on its own, bills and reports either all of them or those of a range of
// bill dates. Asks before it acts (offering a backup first where one can be taken) and says
// what it removed.
#include "config/DataClearing.h"
#include "data/Database.h"
#include "platform/forms/VbForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kesta {

class FRMCLEAN : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMCLEAN");
    FRMCLEAN();

    QGroupBox* Frame1;   // OPTION
    QGroupBox* Frame2;   // Privious Report
    QRadioButton* Option1;  // TOTAL
    QRadioButton* Option2;  // DATE WISE
    QCheckBox* Check1;   // DOCTOR DETAILS
    QCheckBox* Check2;   // BILL
    QCheckBox* Check3;   // PREVIOUS REPORT
    QCheckBox* Check4;   // PURCHASE & STOCK
    QLabel* lbld1;
    QLineEdit* TXTDT1;
    QLabel* lbld2;
    QLineEdit* TXTDT2;
    QPushButton* Command2;  // CLEAR DATA

    void Form_Load() override;
    void Form_Activate() override;

    void Option1_Click();
    void Option2_Click();
    void Command2_Click();

private:
    void showDates(bool on);
    FormDb db_{DbRole::Data};
};

}  // namespace kesta
