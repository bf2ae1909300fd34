#pragma once
// "TEST DETAILS": puts a test's spare template lines (TSDT1) back into its template (TSDT)
// for a test code typed in the box, without opening the test master.
#include "data/Database.h"
#include "platform/forms/VbForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class FlexGrid;

class FRMTEJ : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMTEJ");
    FRMTEJ();

    QLabel* Label1;
    QLineEdit* TCODE;
    FlexGrid* MF3;
    QLineEdit* TEXT2;
    QLabel* Label2;
    QPushButton* Command1;

    void Form_Load() override;
    void Form_Unload() override;
    bool connect();
    void Command1_Click();

private:
    FormDb db_{DbRole::Data};
};

}  // namespace kesta
