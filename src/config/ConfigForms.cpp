/*
 * Hands the form registry a factory per form name, so each form is constructed only when its
 * factory runs.
 */
#include "config/ConfigForms.h"

#include "common/FormNames.h"
#include "config/FRMCLEAN.h"
#include "config/FRM_CONFO.h"
#include "platform/forms/VbForm.h"

namespace kesta {

void registerConfigForms()
{
    Forms().add(forms::FRM_CONFO, [] { return new FRM_CONFO; });
    Forms().add(forms::FRMCLEAN, [] { return new FRMCLEAN; });
}

}  // namespace kesta
