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
#include "platform/forms/VbForm.h"

namespace kesta {

void registerMasterForms()
{
    FormRegistry& r = Forms();
    r.add(FRMDRE::Name, [] { return new FRMDRE; });
    r.add(FRMDR::Name, [] { return new FRMDR; });
    r.add(frmuna::Name, [] { return new frmuna; });
    r.add(FRMFIND::Name, [] { return new FRMFIND; });
    r.add(FRMTADD::Name, [] { return new FRMTADD; });
    r.add(FRM_GPAD::Name, [] { return new FRM_GPAD; });
    r.add(FRM_GNAD::Name, [] { return new FRM_GNAD; });
    r.add(FRMSPD::Name, [] { return new FRMSPD; });
    r.add(FRMWI::Name, [] { return new FRMWI; });
}

}  // namespace kesta
