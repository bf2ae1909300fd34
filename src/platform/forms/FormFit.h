#pragma once
// Keeps the desk's forms usable on a small screen (1366x768): windows placed with their
// title bar on the screen, forms larger than the room they get shown in scrolled views that
// follow the keyboard focus, and captions that would be cut drawn a little smaller.
#include <QRect>

class QMdiArea;
class QWidget;

class QHeaderView;

namespace kesta {

// Scrolls every scrolled view that holds the control (a form's scroll area, the frame's MDI
// area) so that as much of the control as the view has room for is in sight.
void revealControl(QWidget* control);

// Turns on, once for the program, the scrolling of views to the control that gets the focus.
void followFocusInScrolledViews();

// Room on the screen for a top-level window: the available area of its screen.
QRect roomOnScreen(const QWidget* window);

}  // namespace kesta

namespace kesta {

// True when the caption of a button, check box, radio button, label or group box is drawn
// whole in the control's size and font; a control without a caption fits.
bool captionFits(const QWidget* control);
// The width a grid's heading needs to show its text whole (0 for an empty heading).
int headingWidthNeeded(const QHeaderView* header, int section);
// Draws each cut caption among the controls of the form a little smaller, down to a readable
// least size, so that the whole caption shows in the control's place.
void fitCaptions(QWidget* form);

}  // namespace kesta
