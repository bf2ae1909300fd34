#include "platform/forms/BusyCursor.h"

#include <QApplication>
#include <QElapsedTimer>

namespace kesta {

namespace {

int depth = 0;
QElapsedTimer& sincePainted()
{
    static QElapsedTimer t;
    return t;
}

// What is due to be painted (the button just pressed drawn released, a window uncovered),
// and the cursor shown; no key or click is taken.
void paintNow()
{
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
