#pragma once
// The service settings panel: a second editor of the settings row of the program-folder
// database (paths of the installation, the SMS sender, on/off switches), for the user type
// SUADM with the service access code. Its changes take effect at the next start. The newer
// edition asks for the code as the panel opens; the older one takes it in the panel's own
// PASSWORD box and keeps the protected boxes and UPDATE hidden until then.
#include "platform/forms/VbForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class FRMSADM : public VbForm {
    Q_OBJECT
public:
    FRMSADM();
    void Form_Load() override;
    void Form_Activate() override;

    // Asks for an access code (hidden as typed); tests put a script in its place.
    using CodeAsker = std::function<QString(const QString& prompt)>;
    static void setCodeAsker(CodeAsker asker);

    QList<QLineEdit*> boxes;  // in the order of service::panelFields()
    QLineEdit* box(const QString& name) const;
    QPushButton* Command7;    // UPDATE
    // Older edition only (nullptr in the newer): the masked PASSWORD box that takes the
    // access code, and the "PROFIT & LOSS" box, which nothing fills or saves.
    QLineEdit* TXTPASS = nullptr;
    QLineEdit* TXT_PROF = nullptr;
    bool unlocked() const { return unlocked_; }

    void Command7_Click();

private:
    bool unlock();
    bool setFirstCode();
    void loadOlder();
    void fill();
    void showProtected(bool shown);
    void TXTPASS_KeyPress(int& k);
    bool unlocked_ = false;
};

}  // namespace kesta
