#pragma once
// The user master: a supervisor names himself and types his password; once verified as a
// user of type "SADM" he may create a user or change a user's name and password.
#include "data/Database.h"
#include "platform/forms/VbForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kesta {

class FRMADM : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMADM");
    FRMADM();

    QGroupBox* Frame1;
    QPushButton* Command1;  // SAVE
    QPushButton* Command2;  // EXIT
    QLabel* Label10;
    QLabel* Label11;
    QLineEdit* Text1;
    QLineEdit* TEXT2;
    QGroupBox* Frame2;
    QRadioButton* Option1;  // CREATENEW USER
    QRadioButton* Option2;  // CHANGE PASSWORD
    QLabel* Label3;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Text5;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* TXTRPT;

    void Form_Activate() override;
    void Form_Unload() override;

    // Whether a verified "SADM" holds the form, which SAVE requires. The hold lasts until a
    // wrong password is typed, the form is left for another form, or a SAVE is done; while
    // it lasts another user may be identified (with his own password) to change his row.
    bool supervisorHolds() const { return supervisorHolds_; }

    void Command1_Click();
    void Command2_Click();

private:
    void Text1_KeyPress(int& k);
    void TEXT2_KeyPress(int& k);
    void Text5_KeyPress(int& k);
    void Text3_KeyPress(int& k);
    void Text4_KeyPress(int& k);
    void Text4_LostFocus();
    void Option1_Click();
    void Option2_Click();
    void identify();
    bool CHECK_FIELDS();
    void showEntryBoxes(bool on);

    FormDb db_{DbRole::Data};
    bool supervisorHolds_ = false;
};

}  // namespace kesta
