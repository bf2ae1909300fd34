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
    // Closing the frame closes its child windows: each is asked first, as its own window
    // would be, and one that is kept keeps the frame open.
    bool Form_QueryUnload() override;
    void Form_Unload() override;

private:
    QMdiArea* area_;
};

}  // namespace kesta
