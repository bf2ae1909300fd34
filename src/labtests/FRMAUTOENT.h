#pragma once
// The stock template loader: each button puts the lines of one ready-made stock template
// table into the result templates (TSDT) under a fixed test name, numbered from 1. Opening
// that test on the test master shows them; saving it there fills in the rest of each line.
#include "data/Database.h"
#include "platform/forms/VbForm.h"

class QPushButton;

namespace kesta {

class FRMAUTOENT : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMAUTOENT");
    FRMAUTOENT();

    QPushButton* Command1;   // BIOENT
    QPushButton* Command2;   // BLDENT
    QPushButton* Command3;   // BONENT
    QPushButton* Command4;   // CSFENT
    QPushButton* Command5;   // CULTENT
    QPushButton* Command6;   // HISTROENT
    QPushButton* Command7;   // SEMENT
    QPushButton* Command8;   // STLENT
    QPushButton* Command9;   // URENT
    QPushButton* Command10;  // WIDENT

    void Form_Unload() override;
    bool connect();

    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();

private:
    // Loads one stock table under a test name; false (with a message) when it failed.
    bool load(const QString& stockTable, const QString& testName);
    FormDb db_{DbRole::Data};
};

}  // namespace kesta
