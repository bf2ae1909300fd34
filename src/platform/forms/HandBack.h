#pragma once
// How a pop-up hands a value back to the form that opened it.
//
// 1. The opener opens the pop-up through the pop-up's static openFor(opener, ..., receiver):
//    it shows (or loads) the pop-up's single instance through the registry and records two
//    things together: who opened it (a guarded reference) and what the opener does with the
//    pop-up's typed result (a callback). Opening it again, from the same or another form,
//    replaces both: a pop-up serves the form that opened it last, never an earlier one.
// 2. The pop-up hands back in one function of its own (its hand-back function): there, and
//    nowhere else, it writes the program-wide values other forms still read as mirrors of
//    the result (the pick list's GRID_CELLS and WK_I10, the look-up's WK_S1 and WK_S2, the
//    add-doctor dialog's SEL_TEXT, the note lines), then gives the result to the opener.
// 3. An opener that is gone gets nothing, and no other form is loaded or written: a pop-up
//    never looks its opener up by name.
//
// HandBack holds the opener and its callback for a pop-up.
#include <QObject>
#include <QPointer>
#include <functional>

namespace kesta {

template <class Result>
class HandBack {
public:
    using Receiver = std::function<void(const Result&)>;

    // The opener and what it does with a result; replaces an earlier opener.
    void openedBy(QObject* opener, Receiver receiver)
    {
        opener_ = opener;
        receiver_ = std::move(receiver);
    }
    QObject* opener() const { return opener_.data(); }
    bool isOpenedBy(const QObject* o) const { return o && opener_.data() == o; }

    // Gives the result to the opener, when it is still there. The callback may open the
    // pop-up again (for itself or another form): it runs on a copy.
    void give(const Result& result) const
    {
        if (!opener_ || !receiver_)
            return;
        const Receiver receive = receiver_;
        receive(result);
    }
    // Forgets the opener (the pop-up closed): nothing more reaches it.
    void clear()
    {
        opener_ = nullptr;
        receiver_ = nullptr;
    }

private:
    QPointer<QObject> opener_;
    Receiver receiver_;
};

}  // namespace kesta
