#include "masters/MasterForms.h"

#include "masters/FRMDRE.h"
#include "platform/forms/VbForm.h"

namespace kesta {

void registerMasterForms()
{
    FormRegistry& r = Forms();
    r.add(FRMDRE::Name, [] { return new FRMDRE; });
}

}  // namespace kesta
