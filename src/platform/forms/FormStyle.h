#pragma once
// The look the desk's forms share: their font and the colours of windows and captions.
#include <QColor>
#include <QFont>

class QWidget;

namespace kesta {

// The forms' font ("MS Sans Serif", printed and shown through its installed stand-in).
QFont sansFont(double pt, bool bold = false);
// A window's or frame's back colour.
void setFormColour(QWidget* w, const QColor& back);
// A caption's text colour.
void setTextColour(QWidget* w, const QColor& text);

}  // namespace kesta
