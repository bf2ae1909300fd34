#include "platform/forms/BackToIndex.h"

#include "common/FormNames.h"
#include "platform/forms/VbForm.h"

namespace kesta {

namespace {

std::function<void()>& closingAlong()
{
    static std::function<void()> close;
    return close;
}

}  // namespace

void setClosingAlong(std::function<void()> closeAlong) { closingAlong() = std::move(closeAlong); }

void backToIndex(VbForm& form)
{
    // A copy: a form the call closes may set it anew.
    if (const std::function<void()> close = closingAlong())
        close();
    form.Unload();
    Forms().show(forms::FRMI);
}

}  // namespace kesta
