#pragma once
// The raw-material master "RAW MATERIAL MASTER": one raw material at a time, by code. The
// next code is proposed; SAVE adds a raw material, UPDATE changes the one of the code shown,
// DELETE removes it after a question, FIND picks one by name through the look-up popup.
#include "data/Database.h"
#include "masters/FRMFIND.h"
#include "platform/forms/VbForm.h"
#include "stock/RawMaterials.h"

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kesta {

class FRMRMA : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMRMA");
    // The key this form gives the look-up popup.
    static inline const QString FindKey = QStringLiteral("FRMRMA");
    FRMRMA();

    QLineEdit* TXTCODE;
    QLineEdit* txtname;
    QLineEdit* txtpr;
    QLineEdit* txttx;
    QLineEdit* TXTUN;
    QLineEdit* TXTOD;
    QListWidget* List1;  // the unit names; the unit is typed freely
    QGroupBox* Frame1;
    QPushButton* Command1;  // SAVE
    QPushButton* Command2;  // UPDATE
    QPushButton* Command5;  // FIND
    QPushButton* Command3;  // DELETE
    QPushButton* Command4;  // EXIT

    void CLEAR_FIELDS();
    void CLEAR_FIELDS1();
    void BILLGEON();
    void connect();
    // A raw material picked in the look-up popup into the boxes.
    void FILLFIELDS(const FoundRow& picked);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

private:
    bool CHECK_FIELDS();
    // The boxes as a raw material; empty after telling the user when a figure is no number.
    std::optional<stock::RawMaterial> typed();
    void TXTCODE_LostFocus();
    void reconnect();

    FormDb db_{DbRole::Data};
    bool connOpen_ = false;
};

}  // namespace kesta
