#include "platform/forms/BusyCursor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

namespace kesta {

namespace {

int depth = 0;
QElapsedTimer& sincePainted()
{
    static QElapsedTimer t;
    return t;
}

void paintNow()
{
    // The windows drawn as they stand (a pressed button drawn released, the cursor shown),
    // then whatever else the window system asks to have painted; no user input is taken.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sincePainted().restart();
}

}  // namespace

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (depth++ == 0)
        paintNow();
}

BusyCursor::~BusyCursor()
{
    --depth;
    QApplication::restoreOverrideCursor();
}

void BusyCursor::keepPainted()
{
    if (depth == 0 || sincePainted().elapsed() < 100)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sincePainted().restart();
}

}  // namespace kesta
