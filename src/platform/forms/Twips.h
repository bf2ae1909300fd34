#pragma once
// Form geometry is given in twips: 1440 to the inch, 15 to a pixel at 96 dpi.
#include <QWidget>
#include <cmath>

namespace kesta {

constexpr int twipsPerPixel = 15;

constexpr int tw(int twips) { return (twips + (twips >= 0 ? 7 : -7)) / twipsPerPixel; }
constexpr int toTwips(int px) { return px * twipsPerPixel; }

inline void setTwipsGeometry(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

}  // namespace kesta
