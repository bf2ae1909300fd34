#pragma once
// The collection-centre master: one centre at a time, by code and name. The next free code
// is proposed; SAVE adds a centre, UPDATE renames the centre of the code shown, DELETE
// removes it, FIND picks a centre by name through the look-up popup.
#include "data/Database.h"
#include "masters/FRMFIND.h"
#include "platform/forms/VbForm.h"

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class frmuna : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("frmuna");
    // The key this form gives the look-up popup.
    static inline const QString FindKey = QStringLiteral("FRMSAMPS");
    frmuna();

    QLabel* Label1;
    QLineEdit* TXTCODE;
    QLabel* Label2;
    QLineEdit* TXTNAME;
    QGroupBox* Frame1;
    QPushButton* Command1;  // SAVE
    QPushButton* Command2;  // UPDATE
    QPushButton* Command5;  // FIND
    QPushButton* Command4;  // EXIT
    QPushButton* Command3;  // DELETE

    void CLEAR_FIELDS();
    void CLEAR_FIELDS1();
    void BILLGEON();
    void connect();
    // A centre picked in the look-up popup (its WK_S1 and WK_S2) into the boxes.
    void FILLFIELDS();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

    // The code proposed for the next new centre (0 when none could be proposed).
    qint64 nextCode() const { return nextCode_; }

private:
    bool CHECK_FIELDS();
    void TXTCODE_KeyPress(int& k);
    void TXTNAME_KeyPress(int& k);
    void TXTCODE_LostFocus();
    void reconnect();
    // The code box as a whole number of the code column; empty after telling the user.
    std::optional<qint32> typedCode();
    void showError(const QString& reason);

    FormDb db_{DbRole::Data};
    bool connOpen_ = false;
    bool loaded_ = false;
    qint64 nextCode_ = 0;
};

}  // namespace kesta
