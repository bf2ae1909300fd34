#include "platform/widgets/DateBox.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace kesta {

namespace {
bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'); }
}  // namespace

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) { setInputMask(QStringLiteral("00/00/0000; ")); }

void DateBox::focusInEvent(QFocusEvent* e)
{
    // The box's own handling first: on Tab it moves the caret to the first blank and drops the
    // selection, on any other way in it leaves the caret where it was (after the year).
    QLineEdit::focusInEvent(e);
    // A window's first focus, and its return after a message, count as ways in too: a screen
    // opens on its date, and a date refused is typed again.
    if (e->reason() == Qt::MouseFocusReason)
        return;
    // Selected from its end back to its start: the caret stands at the start.
    const int length = displayText().size();
    setSelection(length, -length);
}

void DateBox::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    const int at = cursorPosition();
    if (typed.size() == 1 && isSeparator(typed.at(0)) && !hasSelectedText() && at > 0 && at <= displayText().size()
        && displayText().at(at - 1) == typed.at(0) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

}  // namespace kesta
