/*
 * Keeps the form's texts as they stood at rest and compares them with the present ones when Esc
 * comes.
 */
#include "platform/forms/EscLeaves.h"

#include "platform/forms/Prompter.h"
#include "platform/forms/VbForm.h"

#include <QKeyEvent>

namespace kesta {

EscLeaves::EscLeaves(VbForm& form, QString shownNext, Shown shown)
    : form_(form), shownNext_(std::move(shownNext)), shown_(std::move(shown))
{
}

// Until the first call the kept list is empty, so Esc asks on a form that reports even one blank
// text.
void EscLeaves::atRest() { atRest_ = shown_(); }

bool EscLeaves::take(const QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (shown_() != atRest_ && !AskYesNoDefaultNo(QStringLiteral("DO WANT TO QUIT "), Prompter::Icon::Question))
        return true;
    const QString next = shownNext_;  // the form, and this with it, goes
    form_.Unload();
    Forms().show(next);
    return true;
}

}  // namespace kesta
