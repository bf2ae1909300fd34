#pragma once
// The look the desk's forms share: their font and the colours of windows and captions.
#include <QColor>
#include <QFont>

#include "platform/forms/Twips.h"

class QWidget;

namespace kesta {

// The forms' font ("MS Sans Serif", printed and shown through its installed stand-in).
QFont sansFont(double pt, bool bold = false);
// A window's or frame's back colour.
void setFormColour(QWidget* w, const QColor& back);
// A caption's text colour.
void setTextColour(QWidget* w, const QColor& text);

// Loads the forms' type in the sizes they use and draws every letter of it once. The first form
// opened after a start would otherwise wait for the font files and the drawing of each letter;
// done while the login window waits for the user, that first form opens as fast as later ones.
void warmFormFonts();

// A control of the form, named as the form's code knows it, in the given font and place
// (twips).
template <class W>
W* addControl(QWidget* parent, const char* name, int left, int top, int width, int height, const QFont& font)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setFont(font);
    setTwipsGeometry(w, left, top, width, height);
    return w;
}

}  // namespace kesta
