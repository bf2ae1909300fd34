#pragma once
// A control that is made the first time anything uses it. A form that opens with many hidden
// pick lists makes each one when its box first needs it, not all of them at every opening:
// making and filling a list is a good part of what opening such a form costs, and most
// bills use two or three of them.
//
// Whatever is used first, the control is then as the form would have had it from the start:
// the maker sets it up (its place, type, colours, events, the entries the form read for it)
// and the form goes on with it. It cannot be copied, so that no copy makes a second one.
#include <QPointer>
#include <functional>

namespace kesta {

template <class W>
class MadeOnUse {
public:
    MadeOnUse() = default;
    MadeOnUse(const MadeOnUse&) = delete;
    MadeOnUse& operator=(const MadeOnUse&) = delete;

    void setMaker(std::function<W*()> make) { make_ = std::move(make); }

    W* get() const
    {
        if (!made_ && make_) {
            made_ = true;
            widget_ = make_();
        }
        return widget_;
    }
    W* operator->() const { return get(); }
    operator W*() const { return get(); }

    // The control when it was made already, without making it.
    W* ifMade() const { return widget_; }

    // Ends the control made, if any: the next use makes it anew, as the first did.
    void forget()
    {
        delete widget_.data();
        widget_ = nullptr;
        made_ = false;
    }

private:
    std::function<W*()> make_;
    mutable bool made_ = false;
    mutable QPointer<W> widget_;
};

}  // namespace kesta
