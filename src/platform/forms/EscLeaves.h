#pragma once
// Esc leaves a form for another one, asking only when typing would be lost.
//
// The form tells what it shows of its work (the texts that would be lost) and marks when that
// is at rest: opened, or saved. Esc then leaves at once while the form shows what it showed at
// rest; otherwise it asks "DO WANT TO QUIT " with No the default, and No keeps the form as it
// is. The form hands its keys here twice: from takesKey, which hears a control's keys before
// the control does (a list or a grid would take Esc for itself), and from keyPressEvent, which
// gets the keys no control took (a button's or an option's Esc).
#include <QString>
#include <QStringList>
#include <functional>

class QKeyEvent;

namespace kesta {

class VbForm;

class EscLeaves {
public:
    using Shown = std::function<QStringList()>;
    // The form Esc leaves, the form shown after it, and what the form shows of its work.
    EscLeaves(VbForm& form, QString shownNext, Shown shown);

    // What the form shows now is its work at rest: Esc leaves it without a question.
    void atRest();
    // A plain Esc (the keypad's too) leaves the form, or keeps it when the user keeps the
    // typing; true for such a key, which goes no further. Any other key: false.
    bool take(const QKeyEvent* e);

private:
    VbForm& form_;
    QString shownNext_;
    Shown shown_;
    QStringList atRest_;
};

}  // namespace kesta
