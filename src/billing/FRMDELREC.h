#pragma once
// The record purge: the lines, summaries and saved results of every bill dated between two
// typed days go, and every saved result dated in them; their receipts, notes and narrative reports stay, as do masters and
// settings. The dates are checked first, the question says how many bills and rows would go
// and what is kept, a backup is offered first when the program can take one, and the result
// names what was removed.
#include "platform/forms/VbForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class FRMDELREC : public VbForm {
    Q_OBJECT
public:
    FRMDELREC();

    void Form_Load() override;

    QLabel* Label5;
    QLineEdit* TXTDT1;
    QLabel* Label1;
    QLineEdit* txtdt2;
    QPushButton* Command1;

    void TXTDT1_KeyPress(int& k);
    void txtdt2_KeyPress(int& k);
    void Command1_Click();

private:
    // The backup is offered once per opening: after it the purge goes on to its question.
};

}  // namespace kesta
