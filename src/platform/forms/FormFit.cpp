#include "platform/forms/FormFit.h"


#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace kesta {

namespace {

// Scrolls one view's bars so that the rectangle (in the view's viewport coordinates) is in
// sight, as much of it as fits, its top-left first.
void scrollToShow(QAbstractScrollArea* view, const QRect& r)
{
    const QRect port = view->viewport()->rect();
    QScrollBar* h = view->horizontalScrollBar();
    QScrollBar* v = view->verticalScrollBar();
    int dx = 0, dy = 0;
    if (r.right() > port.right())
        dx = r.right() - port.right();
    if (r.left() - dx < port.left())
        dx = r.left() - port.left();
    if (r.bottom() > port.bottom())
        dy = r.bottom() - port.bottom();
    if (r.top() - dy < port.top())
        dy = r.top() - port.top();
    if (dx)
        h->setValue(h->value() + dx);
    if (dy)
        v->setValue(v->value() + dy);
}

}  // namespace

void revealControl(QWidget* control)
{
    if (!control)
        return;
    // Innermost view first: a scroll area inside an MDI child is scrolled before the frame.
    for (QWidget* p = control->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        auto* view = qobject_cast<QAbstractScrollArea*>(p);
        if (!view || (!qobject_cast<QScrollArea*>(view) && !qobject_cast<QMdiArea*>(view)))
            continue;
        QWidget* port = view->viewport();
        if (!port->isAncestorOf(control))
            continue;
        const QRect r(control->mapTo(port, QPoint(0, 0)), control->size());
        scrollToShow(view, r);
    }
}

void followFocusInScrolledViews()
{
    static bool on = false;
    if (on || !qApp)
        return;
    on = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) { revealControl(now); });
}

QRect roomOnScreen(const QWidget* window)
{
    const QScreen* s = window ? window->screen() : nullptr;
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1366, 768);
}


}  // namespace kesta
