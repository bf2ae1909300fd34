#pragma once
// The add-doctor dialog: adds a referring doctor to the doctor master while a bill or a
// report is being typed, and hands the new doctor to the screen that opened it.
#include "data/Database.h"
#include "platform/forms/VbForm.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kesta {

// A screen with a doctor box that the dialog can write the new doctor into.
class DoctorBoxOwner {
public:
    virtual ~DoctorBoxOwner() = default;
    // shown: title, blank and name as the doctor box shows it; name: the name alone.
    virtual void takeNewDoctor(const QString& shown, const QString& name) = 0;
};

class FRMDA : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMDA");
    FRMDA();

    // Shows the dialog for the screen that asks for a new doctor.
    static FRMDA* openFor(VbForm* opener);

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
    QPointer<VbForm> opener_;
    FormDb db_{DbRole::Data};
};

}  // namespace kesta
