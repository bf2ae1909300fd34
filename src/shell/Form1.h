#pragma once
// The older quick menu of the report desk: the tests of TNMK, Enter or an access key opens
// the test's report entry form. No menu opens it.
#include "data/Database.h"
#include "platform/forms/VbForm.h"
#include "shell/FRMUT.h"

class QLabel;
class QListWidget;

namespace kesta {

class Form1 : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("Form1");
    Form1();

    QListWidget* List1;
    QLabel* Label1;

    void Form_Load() override;
    void Form_Activate() override;
    const QList<MenuEntry>& entries() const { return entries_; }
    static void dispatch(const QString& name);

private:
    void List1_KeyPress(int& keyAscii);
    FormDb db_{DbRole::ProgramFolder};
    QList<MenuEntry> entries_;
};

}  // namespace kesta
