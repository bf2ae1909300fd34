/*
 * Adds FRMSLR to the form list with a function creating it on demand.
 */
#include "registers/RegisterForms.h"

#include "common/FormNames.h"
#include "platform/forms/VbForm.h"
#include "registers/FRMSLR.h"

namespace kesta {

void registerRegisterForms()
{
    Forms().add(forms::FRMSLR, [] { return new FRMSLR; });
}

}  // namespace kesta
