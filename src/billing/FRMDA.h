#pragma once
// The add-doctor dialog: adds a referring doctor to the doctor master while a bill or a
// report is being typed, and hands the new doctor back to the screen that opened it (the
// pop-up convention of platform/forms/HandBack.h).
#include "data/Database.h"
#include "platform/forms/HandBack.h"
#include "platform/forms/VbForm.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace kesta {

// The doctor the dialog added.
struct NewDoctor {
    QString shown;  // title, one blank and the name, as a doctor box shows it (SEL_TEXT)
    QString name;   // the name as typed (SEL_DOCTOR)
};

class FRMDA : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMDA");
    FRMDA();

    // Shows the dialog for the screen that asks for a new doctor; a doctor added reaches
    // that screen's receiver only.
    static FRMDA* openFor(QObject* opener, HandBack<NewDoctor>::Receiver receiver);

    QLabel* Label1;
    QLineEdit* TXTD;
    QLineEdit* txtsn;
    QListWidget* List1;
    QLabel* Label2;

    void Form_Load() override;
    void Form_Activate() override;

    void TXTD_KeyPress(int& k);
    void TXTD_KeyDown(int& code, int shift);
    void List1_Click();
    void List1_KeyPress(int& k);
    void txtsn_KeyDown(int& code, int shift);
    void txtsn_KeyPress(int& k);

private:
    // The hand-back: the mirrors SEL_TEXT and SEL_DOCTOR, then the opener.
    void handBack(const NewDoctor& doctor);

    HandBack<NewDoctor> handBack_;
    FormDb db_{DbRole::Data};
};

}  // namespace kesta
