#pragma once
// Whether a control plainly shows that it holds the keyboard focus: its picture with the focus
// and without it differ, in colours far apart, over at least as many pixels as a frame two
// pixels deep all round it would take. A one-pixel outline in a shade near the form's colour,
// or a caret alone, is not enough.
#include <QApplication>
#include <QImage>
#include <QString>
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

}  // namespace kesta::test
