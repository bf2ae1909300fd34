#pragma once
// A masked date box (dd/mm/yyyy) that takes the keys pressed first. However it gets the focus
// (the screen opening on it, Enter or an arrow from another box, Tab, the program, the window
// coming back after a message), its date is selected whole with the caret at its start, so
// the first digit typed begins a new date and the rest follow it: "25/12/2026" or "25122026"
// typed at once is the date it shows. A separator typed where the box has just stepped over
// one is the one it shows, and is taken so. A click still puts the caret where it falls.
#include <QLineEdit>

namespace kesta {

class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace kesta
