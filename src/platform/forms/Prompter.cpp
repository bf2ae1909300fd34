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

QPointer<QWidget>& lastGivenBack()
{
    static QPointer<QWidget> window;
    return window;
}

// The window a box is asked over: the active one; when a box follows another before the
// window system has made the window active again (a question, then its answer's OK), the
// window the first box gave the keys back to.
QWidget* askingWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* last = lastGivenBack();
    return last && last->isVisible() ? last : nullptr;
}

// Shows a box over the window that is active and, once it is answered, gives that window
// the keyboard again: the desk goes on typing where it was, and the box the handler moves
// the focus to shows it. Without this a desktop with no window manager (or a slow one)
// leaves the window inactive, and no box shows the focus until it is clicked.
int runOver(QMessageBox& box, QWidget* window)
{
    const QPointer<QWidget> back(window);
    const int answer = box.exec();
    if (back && back->isVisible() && QApplication::activeWindow() != back) {
        lastGivenBack() = back;
        back->activateWindow();
    }
    return answer;
}

class BoxPrompter : public Prompter {
public:
    void info(const QString& text, Icon icon) override
    {
        QWidget* window = askingWindow();
        QMessageBox box(toBoxIcon(icon), QApplication::applicationDisplayName(), text, QMessageBox::Ok, window);
        runOver(box, window);
    }
    bool askYesNo(const QString& text, Icon icon) override
    {
        QWidget* window = askingWindow();
        QMessageBox box(toBoxIcon(icon), QApplication::applicationDisplayName(), text,
                        QMessageBox::Yes | QMessageBox::No, window);
        new ArrowsStay(box);
        return runOver(box, window) == QMessageBox::Yes;
    }
    bool askYesNoDefaultNo(const QString& text, Icon icon) override
    {
        QWidget* window = askingWindow();
        QMessageBox box(toBoxIcon(icon), QApplication::applicationDisplayName(), text,
                        QMessageBox::Yes | QMessageBox::No, window);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        new ArrowsStay(box);
        return runOver(box, window) == QMessageBox::Yes;
    }
};

BoxPrompter g_boxes;
Prompter* g_current = nullptr;

}  // namespace

Prompter& Prompter::instance() { return g_current ? *g_current : g_boxes; }
void Prompter::install(Prompter* p) { g_current = p; }

}  // namespace kesta
