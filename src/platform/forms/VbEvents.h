#pragma once
// The event bridge: the desk's forms are written as handlers named control plus event
// (TXTUSER_KeyPress, Command1_Click...). One event filter per control turns Qt's events
// into those events, with the same arguments and the same power to change or swallow a key:
//
//   VbEvents::on(TXTUSER).KeyPress = [this](int& k) { TXTUSER_KeyPress(k); };
//
// KeyDown/KeyUp get the key code (vbKey constants below) and the shift state; KeyPress gets
// the character code (13 Enter, 27 Esc, 8 Backspace) and may change it (0 swallows the key,
// another code types that character instead). GotFocus and LostFocus do not fire when only
// the window lost or regained activation (a message box, another program). Enter on a
// button clicks it, as the desk expects.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace kesta {

namespace vbKey {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
              Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36,
              Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
              F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118,
              F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123;
}
constexpr int vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;

// The key code of a Qt key event (0 when the key has none).
int vbKeyCode(const QKeyEvent* e);
int vbShiftState(Qt::KeyboardModifiers m);

class VbEvents : public QObject {
    Q_OBJECT
public:
    // The bridge of a control, created on first use and owned by the control.
    static VbEvents& on(QWidget* control);

    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyCode, int shift)> KeyUp;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void()> Change;
    std::function<void()> Click;
    std::function<void()> DblClick;

    // Enter on a button clicks it (on by default for buttons); off, Enter does not press it.
    bool enterClicksButton = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit VbEvents(QWidget* control);
    bool handleKeyPress(QKeyEvent* e);
    void retype(int keyAscii, Qt::KeyboardModifiers mods);

    QPointer<QWidget> control_;
    bool retyping_ = false;
    bool hadFocus_ = false;
    // The key the form took from its key table: its release is the form's too.
    int takenKey_ = 0;
};

// The focus colour: the control with the focus turns red, RGB(255, 100, 100), and white when
// left; with whiteOnChange it turns white again at the first change of its text.
extern const QColor kFocusRed;
extern const QColor kWhite;
void useFocusColour(QWidget* control, bool whiteOnChange = false);
// The control takes the focus colour no more and is white (a screen whose box keeps its colour).
void dropFocusColour(QWidget* control);
void setBackColor(QWidget* control, const QColor& colour);
QColor backColor(const QWidget* control);

}  // namespace kesta
