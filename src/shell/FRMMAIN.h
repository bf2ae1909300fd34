#pragma once
// The frame: one window holding the main screen, the utility menu and the report forms.
#include "platform/forms/VbForm.h"

class QMdiArea;

namespace kesta {

class FRMMAIN : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMMAIN");
    FRMMAIN();
    QMdiArea* area() const { return area_; }

    void Form_Load() override;      // MDIForm_Load
    void Form_Activate() override;  // MDIForm_Activate
    // Closing the frame ends the program, whatever window has the keyboard (Alt+F4 and the
    // close box reach the frame for every form inside it): every form still open is asked
    // first, as its own closing asks, and one that is kept keeps the program going; when none
    // of them asked, the program asks "DO WANT TO QUIT " itself, with No the default.
    bool Form_QueryUnload() override;
    // Closes the child windows; after the end was agreed, the program's other windows too
    // (a bill window is never left behind with no frame to come back to).
    void Form_Unload() override;
    // Ends the program as closing the frame does; false when the user kept it going.
    bool endProgram();

private:
    QMdiArea* area_;
    bool ending_ = false;  // the end of the program was agreed
};

}  // namespace kesta
