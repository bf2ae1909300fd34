#include "masters/MasterForms.h"

#include "masters/FRMDR.h"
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
}

}  // namespace kesta
