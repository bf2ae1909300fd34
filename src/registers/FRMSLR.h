#pragma once
// The register form "SALE REGISTER": a date range, the doctor and sales-person filters, the
// user box, and the commands that write the sales registers as workbooks. Each command
// checks the two dates first and tells "DATE IS NOT CORRECT" for a box that holds no date
// or a range that ends before it starts.
#include "data/Database.h"
#include "platform/forms/VbForm.h"
#include "registers/SalesRegister.h"

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class FRMSLR : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMSLR");
    FRMSLR();

    QLabel* Label1;  // FROM
    QLineEdit* TXTDT1;
    QLabel* Label2;  // TO
    QLineEdit* TXTDT2;
    QLabel* Label5;  // USER
    QLineEdit* TXTUSER;
    QGroupBox* Frame1;
    QLabel* Label3;  // Doctor/Company Name
    QLineEdit* TXTINV;
    QLabel* Label4;  // Sales Person/Party
    QLineEdit* TXT_SALES_PER;
    QPushButton* Command5;   // BILL WISE IN EXCEL
    QPushButton* CMD_BL_IT;  // BILL & ITEM IN  EXCEL
    QPushButton* Command2;   // QUIT

    void connect();
    void Form_Load() override;
    void Form_Unload() override;

    void Command5_Click();
    void CMD_BL_IT_Click();
    void Command2_Click();

    // The path of the workbook written last (empty when none).
    QString lastWorkbook() const { return lastWorkbook_; }

private:
    void TXTDT1_KeyPress(int& k);
    void TXTDT2_KeyPress(int& k);
    void TXTINV_KeyPress(int& k);
    // The range of the two date boxes; empty after telling the user and putting the focus
    // on the box to mend.
    std::optional<registers::RegisterQuery> typedRange();

    FormDb db_{DbRole::Data};
    QString lastWorkbook_;
};

}  // namespace kesta
