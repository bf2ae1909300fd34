#pragma once
// The descriptive-test launcher: lists the tests whose report type is "Descriptive" and opens
// the general report form on the one chosen, by type-ahead in the box, Enter on the list or
// the entry's access key. A few keys jump to other forms.
#include "data/Database.h"

#include <optional>
#include "platform/forms/VbForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace kesta {

class FRMRP_D : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMRP_D");
    FRMRP_D();

    QLabel* Label1;
    QLineEdit* Text1;
    QListWidget* List1;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QGroupBox* Frame2;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QCheckBox* Check4;
    QCheckBox* Check5;
    QCheckBox* Check6;

    void Form_Load() override;
    void Form_Activate() override;

    // The name of entry i: its text from the third character on (key and hyphen dropped).
    QString entryName(int i) const;

private:
    void Text1_KeyPress(int& keyAscii);
    void Text1_KeyDown(int& keyCode, int shift);
    void List1_KeyPress(int& keyAscii);
    void showTyped();
    // Acts on a chosen name. self is the launcher while it stays open (Enter), nullptr once
    // it has closed (access key).
    static void actOnName(FRMRP_D* self, const QString& name);
    // The report type (not the line type) of a test's first template line; nothing when it
    // has no template lines.
    static std::optional<QString> templateReportType(const QString& testName);

    FormDb db_{DbRole::Data};
    int lastMatch_ = 0;
    QString searchText_;  // the typed text that last matched an entry
    // The text typed in the box, which the box shows: the search continues it. It starts
    // empty, whatever test name another form left in the shared test name, which follows it.
    QString typed_;
};

}  // namespace kesta
