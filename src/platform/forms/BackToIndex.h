#pragma once
// How a form goes back to the index: the forms it was reached through that close with it go
// first, then the form itself, and the index shows. Which forms go along is the opening
// desk's to say, once, when its forms are registered: the report desk says that a form opened
// from its report list takes the list, and the utility menu under it, along. Every form that
// goes back goes through here, so a bill screen leaves as a report form does without asking
// the report desk itself.
#include <functional>

namespace kesta {

class VbForm;

// Closes the forms that go along with a form leaving for the index (and forgets them: they
// went). Replaces what was set before.
void setClosingAlong(std::function<void()> closeAlong);

void backToIndex(VbForm& form);

}  // namespace kesta
