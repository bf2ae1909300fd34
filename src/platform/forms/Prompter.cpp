#include "platform/forms/Prompter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>

namespace kesta {

namespace {

QMessageBox::Icon toBoxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::Exclamation: return QMessageBox::Warning;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    case Prompter::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// In a question the arrow keys would walk the focus from one button to the other, and Enter
// presses the button with the focus: an arrow pressed out of habit, or on the way to the
// number pad, would make the answer Yes where No was the default. The arrows are taken away
// from the box; Tab still moves between the buttons, and Y and N answer at once.
class ArrowsStay : public QObject {
public:
    explicit ArrowsStay(QMessageBox& box) : QObject(&box)
    {
        box.installEventFilter(this);
        for (QWidget* w : box.findChildren<QWidget*>())
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            return false;
        }
    }
};

// The window a box is asked over has the keys back when the box closes, on the control it
// left them on. Not every window system gives them back by itself: without that, the keys
// typed after an OK went nowhere and no control showed the focus. A box asked before the
// window had them back (two boxes in a row) is asked over that same window.
class GivesKeysBack {
public:
    GivesKeysBack() : owner_(QApplication::activeWindow())
    {
        if (!owner_ && lastOwner() && lastOwner()->isVisible())
            owner_ = lastOwner();
    }
    ~GivesKeysBack()
    {
        if (!owner_ || !owner_->isVisible())
            return;
        lastOwner() = owner_;
        owner_->activateWindow();
    }
    QWidget* owner() const { return owner_; }

private:
    static QPointer<QWidget>& lastOwner()
    {
        static QPointer<QWidget> last;
        return last;
    }
    QPointer<QWidget> owner_;
};

class BoxPrompter : public Prompter {
public:
    void info(const QString& text, Icon icon) override
    {
        GivesKeysBack keys;
        QMessageBox box(toBoxIcon(icon), QApplication::applicationDisplayName(), text, QMessageBox::Ok, keys.owner());
        box.exec();
    }
    bool askYesNo(const QString& text, Icon icon) override
    {
        GivesKeysBack keys;
        QMessageBox box(toBoxIcon(icon), QApplication::applicationDisplayName(), text,
                        QMessageBox::Yes | QMessageBox::No, keys.owner());
        new ArrowsStay(box);
        return box.exec() == QMessageBox::Yes;
    }
    bool askYesNoDefaultNo(const QString& text, Icon icon) override
    {
        GivesKeysBack keys;
        QMessageBox box(toBoxIcon(icon), QApplication::applicationDisplayName(), text,
                        QMessageBox::Yes | QMessageBox::No, keys.owner());
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        new ArrowsStay(box);
        return box.exec() == QMessageBox::Yes;
    }
};

BoxPrompter g_boxes;
Prompter* g_current = nullptr;

}  // namespace

Prompter& Prompter::instance() { return g_current ? *g_current : g_boxes; }
void Prompter::install(Prompter* p) { g_current = p; }

}  // namespace kesta
