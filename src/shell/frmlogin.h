#pragma once
// The login: the first window of the program. A user name is looked up in USM of the
// program-folder file, then that user's password is verified; only then does OK act.
#include "data/Database.h"
#include "data/Users.h"
#include "platform/forms/VbForm.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class frmlogin : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("frmlogin");
    frmlogin();

    QLineEdit* TXTUSER;
    QLineEdit* TXTPASS;
    QPushButton* Command1;  // OK
    QPushButton* Command2;  // CANCEL

    void Form_Load() override;
    void Form_Activate() override;

    bool isVerified() const { return verified_; }

private:
    void TXTUSER_KeyPress(int& keyAscii);
    void TXTPASS_KeyPress(int& keyAscii);
    void lookUpUser();
    void checkPassword();
    void clearCandidate();
    void Command1_Click();
    void Command2_Click();

    FormDb db_{DbRole::ProgramFolder};
    std::optional<UserRow> candidate_;
    bool verified_ = false;
};

}  // namespace kesta
