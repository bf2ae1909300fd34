#pragma once
// Whether a control plainly shows that it holds the keyboard focus: its picture with the focus
// and without it differ, in colours far apart, over at least as many pixels as a frame two
// pixels deep all round it would take. A one-pixel outline in a shade near the form's colour,
// or a caret alone, is not enough.
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <cstdlib>

namespace kesta::test {

// Pixels of two pictures of one control whose colours lie far apart.
inline int farApartPixels(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return x.width() * x.height();
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) >= 150)
                ++n;
        }
    return n;
}

inline int plainFocusLeast(const QWidget* w) { return 3 * (w->width() + w->height()); }

// The control as it looks now (with its parts and whatever is drawn over it).
inline QImage lookOf(QWidget* w)
{
    QApplication::processEvents();
    return w->grab().toImage();
}

// Empty when the control shows the focus plainly; else what fell short.
inline QString focusShortfall(const QImage& without, const QImage& with, const QWidget* w)
{
    const int apart = farApartPixels(without, with), least = plainFocusLeast(w);
    if (apart >= least)
        return {};
    return QStringLiteral("%1 (%2): %3 pixels change with the focus, %4 needed")
        .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
        .arg(apart)
        .arg(least);
}

// The control as its window shows it: whatever of the form lies over it hides it there too.
inline QImage windowLookOf(QWidget* w)
{
    QApplication::processEvents();
    QWidget* window = w->window();
    return window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size())).toImage();
}

// What a walk of the Tab keys met: the controls it stopped on, in turn, and every stop that
// did not plainly show the focus, or where no control of the screen had the keys.
struct TabChainWalk {
    QStringList stops;
    QStringList shortfalls;
};

// From where the keys are, Tab (Shift+Tab when `back`) pressed `stops` times on the screen.
// Each stop is the control the keys go to: it lies in the screen's window, that window is the
// active one, and the control as the window shows it differs plainly from itself once the
// focus has moved on. The walk ends early where the keys are lost.
inline TabChainWalk walkTabChain(QWidget* screen, int stops, bool back = false)
{
    TabChainWalk walk;
    QWidget* window = screen->window();
    for (int i = 0; i < stops; ++i) {
        QTest::qWaitFor([window] { return QApplication::activeWindow() == window && QApplication::focusWidget(); }, 500);
        QWidget* w = QApplication::focusWidget();
        if (QApplication::activeWindow() != window || !w || w->window() != window) {
            walk.shortfalls << QStringLiteral("stop %1: the keys are not on the screen (%2 has them)")
                                   .arg(i)
                                   .arg(w ? w->objectName() : QStringLiteral("nothing"));
            return walk;
        }
        walk.stops << w->objectName();
        const QImage with = windowLookOf(w);
        QPointer<QWidget> alive(w);
        QTest::keyClick(w, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        if (!alive || QApplication::focusWidget() == w)
            continue;  // gone with its screen, or it keeps the keys: nothing to compare
        const QString shortfall = focusShortfall(windowLookOf(w), with, w);
        if (!shortfall.isEmpty())
            walk.shortfalls << shortfall;
    }
    return walk;
}

}  // namespace kesta::test
