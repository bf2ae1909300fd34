#pragma once
// The pathologist blocks printed on reports: a name and three designation lines for each of
// two pathologists, kept in the one-row tables DOCTOR1 and DOCTOR2.
#include "data/Database.h"
#include "platform/forms/VbForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class FRMDR : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMDR");
    FRMDR();

    QLabel* Label1;
    QLineEdit* TXTDR1;
    QLabel* Label2;
    QLineEdit* DES1;
    QLineEdit* DES2;
    QLineEdit* DES3;
    QLabel* Label3;
    QLineEdit* TXTDR2;
    QLabel* Label4;
    QLineEdit* DES11;
    QLineEdit* DES22;
    QLineEdit* DES33;
    QPushButton* Command1;  // UPDATE
    QPushButton* Command2;  // QUIT

    void connect();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void Command1_Click();
    void Command2_Click();

private:
    void Command1_KeyPress(int& k);
    void Command2_GotFocus();
    // The boxes in their column, top to bottom: Enter and Down move one down, Up one up.
    QList<QLineEdit*> column() const;
    // The four boxes of one table's row.
    QList<QLineEdit*> block(int index) const;

    FormDb db_{DbRole::Data};
};

}  // namespace kesta
