#include "platform/forms/VbEvents.h"

#include "platform/forms/VbForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace kesta {

const QColor kFocusRed(255, 100, 100);
const QColor kWhite(255, 255, 255);

int vbShiftState(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

int vbKeyCode(const QKeyEvent* e)
{
    const int k = e->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vbKey::F1 + (k - Qt::Key_F1);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (e->modifiers() & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0);
    switch (k) {
    case Qt::Key_Backspace: return vbKey::Back;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbKey::Tab;
    case Qt::Key_Return: case Qt::Key_Enter: return vbKey::Return;
    case Qt::Key_Shift: return vbKey::Shift;
    case Qt::Key_Control: return vbKey::Control;
    case Qt::Key_Alt: return vbKey::Menu;
    case Qt::Key_Escape: return vbKey::Escape;
    case Qt::Key_Space: return vbKey::Space;
    case Qt::Key_PageUp: return vbKey::PageUp;
    case Qt::Key_PageDown: return vbKey::PageDown;
    case Qt::Key_End: return vbKey::End;
    case Qt::Key_Home: return vbKey::Home;
    case Qt::Key_Left: return vbKey::Left;
    case Qt::Key_Up: return vbKey::Up;
    case Qt::Key_Right: return vbKey::Right;
    case Qt::Key_Down: return vbKey::Down;
    case Qt::Key_Insert: return vbKey::Insert;
    case Qt::Key_Delete: return vbKey::Delete;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    default: break;
    }
    return 0;
}

namespace {

// The character code a key press types, or 0 when it types none.
int keyAsciiOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0;
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty())
        return 0;
    const int c = t.at(0).unicode();
    // Ctrl+letters type control codes a box never shows (Ctrl+A is 1, or the letter itself on
    // some platforms): they are no typed character, so no handler takes them into a text.
    // Ctrl+Alt is AltGr on some keyboards and types real characters.
    const Qt::KeyboardModifiers m = e->modifiers();
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier))
        return 0;
    if (c == 127 || c < 32)
        return 0;
    return c;
}

}  // namespace

VbEvents& VbEvents::on(QWidget* control)
{
    if (auto* existing = control->findChild<VbEvents*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new VbEvents(control);
}

VbEvents::VbEvents(QWidget* control) : QObject(control), control_(control)
{
    control->installEventFilter(this);
    auto change = [this] { if (Change) Change(); };
    auto click = [this] { if (Click) Click(); };
    if (auto* le = qobject_cast<QLineEdit*>(control))
        connect(le, &QLineEdit::textChanged, this, change);
    else if (auto* te = qobject_cast<QTextEdit*>(control))
        connect(te, &QTextEdit::textChanged, this, change);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(control))
        connect(pe, &QPlainTextEdit::textChanged, this, change);
    else if (auto* cb = qobject_cast<QComboBox*>(control)) {
        connect(cb, &QComboBox::editTextChanged, this, change);
        connect(cb, &QComboBox::activated, this, click);
    } else if (auto* lw = qobject_cast<QListWidget*>(control))
        connect(lw, &QListWidget::currentRowChanged, this, click);
    else if (auto* b = qobject_cast<QAbstractButton*>(control))
        connect(b, &QAbstractButton::clicked, this, click);
}

void VbEvents::retype(int keyAscii, Qt::KeyboardModifiers mods)
{
    const QChar c(keyAscii);
    int key = c.unicode();
    if (c.isLetter() && c.unicode() < 128)
        key = Qt::Key_A + (c.toUpper().unicode() - 'A');
    else if (keyAscii == 13)
        key = Qt::Key_Return;
    else if (keyAscii == 8)
        key = Qt::Key_Backspace;
    else if (keyAscii == 27)
        key = Qt::Key_Escape;
    const QString text = (keyAscii == 13 || keyAscii == 27) ? QString() : QString(c);
    QKeyEvent ev(QEvent::KeyPress, key, mods & ~Qt::ShiftModifier, text);
    retyping_ = true;
    QApplication::sendEvent(control_, &ev);
    retyping_ = false;
}

bool VbEvents::handleKeyPress(QKeyEvent* e)
{
    QPointer<QWidget> guard = control_;
    bool swallow = false;
    if (KeyDown) {
        int code = vbKeyCode(e);
        if (code != 0) {
            KeyDown(code, vbShiftState(e->modifiers()));
            if (!guard)
                return true;
            if (code == 0)
                swallow = true;
        }
    }
    const int ascii = keyAsciiOf(e);
    if (ascii != 0 && KeyPress) {
        int k = ascii;
        KeyPress(k);
        if (!guard)
            return true;
        if (k == 0)
            return true;
        if (k != ascii) {
            retype(k, e->modifiers());
            return true;
        }
    }
    if (swallow)
        return true;
    if (ascii == 13) {
        if (auto* b = qobject_cast<QAbstractButton*>(control_.data())) {
            // A button whose Enter is not a press keeps the key from pressing it.
            if (enterClicksButton && b->isEnabled())
                b->click();
            return true;
        }
    }
    return false;
}

// A form that is being unloaded runs no more handlers (its boxes lose the focus as the
// window goes away; that is no user leaving a box).
static bool formIsUnloading(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* f = qobject_cast<const VbForm*>(p))
            return f->isUnloading();
    return false;
}

static VbForm* formOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* f = qobject_cast<VbForm*>(p))
            return f;
    return nullptr;
}

bool VbEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != control_ || retyping_ || formIsUnloading(control_))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        QPointer<QWidget> guard = control_;
        if (VbForm* f = formOf(control_); f && f->takesKey(control_, e)) {
            if (guard)
                takenKey_ = e->key();
            return true;
        }
        if (!guard)
            return true;
        return handleKeyPress(e);
    }
    case QEvent::KeyRelease:
        if (takenKey_ != 0 && static_cast<QKeyEvent*>(event)->key() == takenKey_) {
            takenKey_ = 0;
            return true;
        }
        if (KeyUp) {
            auto* e = static_cast<QKeyEvent*>(event);
            int code = vbKeyCode(e);
            if (code != 0) {
                KeyUp(code, vbShiftState(e->modifiers()));
                return code == 0;
            }
        }
        break;
    case QEvent::FocusIn: {
        // The first focus of a control comes with its window's activation when the form
        // opens; later activations only give back the focus it had.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool returning = (reason == Qt::ActiveWindowFocusReason && hadFocus_)
                               || reason == Qt::PopupFocusReason;
        hadFocus_ = true;
        if (GotFocus && !returning)
            GotFocus();
        break;
    }
    case QEvent::FocusOut: {
        // A LostFocus handler that puts the focus back on its own box (the desk's way of
        // refusing to leave it) must not set off the LostFocus of the box that had the
        // focus only for that moment.
        static int inLostFocus = 0;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (LostFocus && inLostFocus == 0 && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason) {
            ++inLostFocus;
            LostFocus();
            --inLostFocus;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (DblClick)
            DblClick();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---- focus colour -------------------------------------------------------------------

namespace {

QPalette::ColorRole roleFor(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w))
        return QPalette::Button;
    return QPalette::Base;
}

class FocusColourFilter : public QObject {
public:
    FocusColourFilter(QWidget* w, bool whiteOnChange) : QObject(w)
    {
        w->installEventFilter(this);
        if (whiteOnChange) {
            if (auto* le = qobject_cast<QLineEdit*>(w))
                connect(le, &QLineEdit::textChanged, this, [w] { setBackColor(w, kWhite); });
            else if (auto* cb = qobject_cast<QComboBox*>(w))
                connect(cb, &QComboBox::editTextChanged, this, [w] { setBackColor(w, kWhite); });
        }
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = static_cast<QWidget*>(o);
        // Red whenever the control holds the focus, also the first focus of a new window;
        // a message box over the window takes no colour away. A handler may move the focus
        // while the box is still up (the window inactive): the control that kept its red
        // over the box turns white when another control of its window takes the focus.
        if (e->type() == QEvent::FocusIn) {
            QPointer<QWidget>& kept = keptOverABox()[w->window()];
            if (kept && kept != w)
                setBackColor(kept, kWhite);
            kept = nullptr;
            setBackColor(w, kFocusRed);
        } else if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                setBackColor(w, kWhite);
            else
                keptOverABox()[w->window()] = w;
        }
        return false;
    }

private:
    // Per window, the control that kept the focus colour while the window was inactive.
    static QHash<const QWidget*, QPointer<QWidget>>& keptOverABox()
    {
        static QHash<const QWidget*, QPointer<QWidget>> kept;
        return kept;
    }
};

}  // namespace

void useFocusColour(QWidget* control, bool whiteOnChange)
{
    new FocusColourFilter(control, whiteOnChange);
    setBackColor(control, kWhite);
}

void dropFocusColour(QWidget* control)
{
    // The filter is no QObject class of its own to find by: it is told among the children by
    // its type.
    QList<FocusColourFilter*> filters;
    for (QObject* child : control->children())
        if (auto* filter = dynamic_cast<FocusColourFilter*>(child))
            filters << filter;
    for (FocusColourFilter* filter : filters) {
        control->removeEventFilter(filter);
        delete filter;
    }
    setBackColor(control, kWhite);
}

void setBackColor(QWidget* control, const QColor& colour)
{
    QPalette p = control->palette();
    p.setColor(roleFor(control), colour);
    control->setPalette(p);
    if (qobject_cast<QAbstractButton*>(control))
        control->setAutoFillBackground(true);
}

QColor backColor(const QWidget* control) { return control->palette().color(roleFor(control)); }

}  // namespace kesta
