#pragma once
// The main screen: the buttons that open the working forms. Its load reads the settings
// row into the settings values, so every return to it takes the settings afresh.
#include "data/Database.h"
#include "platform/forms/VbForm.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kesta {

class FRMI : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMI");
    FRMI();

    QPushButton* Command1;  // BILL
    QPushButton* Command2;  // REPORT
    QPushButton* CMDUT;     // UTILITY
    QPushButton* Command4;  // QUIT
    QPushButton* Command3;  // DOCTOR DETAILS
    QPushButton* Command5;  // ADD TEST
    QPushButton* Command6;  // SEARCH
    QPushButton* Command7;  // BULK SMS
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;

    void Form_Load() override;
    void Form_Activate() override;
    // The main screen is the program's own face in the frame: Alt+F4 on it closes the frame,
    // as on any program's main window (each open child is asked first).
    QWidget* windowAltF4Closes() override;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void CMDUT_Click();
    void Option1_Click();
    void Option2_Click();

private:
    // Closes the main screen and opens a form that replaces it; nothing happens when that
    // form is not part of this program.
    // Opens what the button with this caption opens, after its rights rule.
    void openButton(const QString& caption);
    FormDb db_{DbRole::ProgramFolder};
};

}  // namespace kesta
