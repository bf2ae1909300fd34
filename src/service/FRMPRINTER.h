#pragma once
// Printer setup: the report printer and the bill printer, taken from the printers the system
// has (or typed), stored in the settings row the program reads at its start (the program
// folder's) and in force at once for every print. Taking a printer from the list also makes
// it the current printer of the prints that name none.
#include "platform/forms/EscLeaves.h"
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
    // Esc leaves the form for the utility menu: at once when the names shown are the ones
    // stored, else when the user gives them up (No the default).
    bool takesKey(QWidget* control, const QKeyEvent* e) override;

    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* Label2;
    QLineEdit* TXT_KOT;
    QLabel* Label1;
    QLineEdit* TXT_BILL;
    QListWidget* List2;
    QListWidget* List1;  // hidden: the lines GetPrinterSettings writes
    QLabel* Label3;  // says when the system has no printer
    QPushButton* Command1;

    void List2_KeyPress(int& k);
    void Command1_Click();

    // Makes the first printer of the system's named exactly so (case counts) the current
    // printer; nothing changes when none is.
    static void SelectPrinter(const QString& name);
    // Writes the ten lines describing the printer's device settings into List1; false, with
    // List1 as it was, when the printer cannot be opened or its settings cannot be read.
    bool GetPrinterSettings(const QString& name);
    static QString ByteToString(const QByteArray& bytes);
    static QString StripNulls(QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QStringList shownNames() const;
    EscLeaves esc_;  // at rest: the names as last read or saved
};

}  // namespace kesta
