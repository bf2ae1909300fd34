/*
 * Pairs four form names with functions that each create a new instance of their form, so
 * registering only fills the registry and builds no form here.
 */
#include "labtests/TestMasterForms.h"

#include "labtests/FRMAUTOENT.h"
#include "labtests/FRMNT.h"
#include "labtests/FRMTEJ.h"
#include "labtests/FRMTEJE.h"
#include "common/FormNames.h"
#include "platform/forms/VbForm.h"

namespace kesta {

void registerTestMasterForms()
{
    FormRegistry& r = Forms();
    r.add(forms::FRMTEJE, [] { return new FRMTEJE; });
    r.add(forms::FRMTEJ, [] { return new FRMTEJ; });
    r.add(forms::FRMAUTOENT, [] { return new FRMAUTOENT; });
    r.add(forms::FRMNT, [] { return new FRMNT; });
}

}  // namespace kesta
