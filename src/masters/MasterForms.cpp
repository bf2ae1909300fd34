/*
 * Gives the form registry one factory per master form, keyed by form name, so that a form can be
 * shown by name without its caller knowing the class.
 */
#include "masters/MasterForms.h"

#include "masters/FRMDR.h"
#include "masters/FRMSPD.h"
#include "masters/FRMTADD.h"
#include "masters/FRMWI.h"
#include "masters/FRM_GNAD.h"
#include "masters/FRM_GPAD.h"
#include "masters/FRMDRE.h"
#include "masters/FRMFIND.h"
#include "masters/frmuna.h"
#include "common/FormNames.h"
#include "platform/forms/VbForm.h"

namespace kesta {

void registerMasterForms()
{
    FormRegistry& r = Forms();
    // The lambda builds its form only when it is called; registering by itself constructs no form.
    r.add(forms::FRMDRE, [] { return new FRMDRE; });
    r.add(forms::FRMDR, [] { return new FRMDR; });
    r.add(forms::frmuna, [] { return new frmuna; });
    r.add(forms::FRMFIND, [] { return new FRMFIND; });
    r.add(forms::FRMTADD, [] { return new FRMTADD; });
    r.add(forms::FRM_GPAD, [] { return new FRM_GPAD; });
    r.add(forms::FRM_GNAD, [] { return new FRM_GNAD; });
    r.add(forms::FRMSPD, [] { return new FRMSPD; });
    r.add(forms::FRMWI, [] { return new FRMWI; });
}

}  // namespace kesta
