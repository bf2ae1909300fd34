#pragma once
// Printer setup: the report printer and the bill printer, taken from the printers the system
// has (or typed), stored in the settings row and in force at once for every print.
#include "platform/forms/VbForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kesta {

class FRMPRINTER : public VbForm {
    Q_OBJECT
public:
    FRMPRINTER();
    void Form_Load() override;
    void Form_Activate() override;

    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* Label2;
    QLineEdit* TXT_KOT;
    QLabel* Label1;
    QLineEdit* TXT_BILL;
    QListWidget* List2;
    QLabel* Label3;  // says when the system has no printer
    QPushButton* Command1;

    void List2_KeyPress(int& k);
    void Command1_Click();
};

}  // namespace kesta
