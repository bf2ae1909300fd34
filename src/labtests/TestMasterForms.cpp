#include "labtests/TestMasterForms.h"

#include "labtests/FRMAUTOENT.h"
#include "labtests/FRMNT.h"
#include "labtests/FRMTEJ.h"
#include "labtests/FRMTEJE.h"
#include "platform/forms/VbForm.h"

namespace kesta {

void registerTestMasterForms()
{
    FormRegistry& r = Forms();
    r.add(FRMTEJE::Name, [] { return new FRMTEJE; });
    r.add(FRMTEJ::Name, [] { return new FRMTEJ; });
    r.add(FRMAUTOENT::Name, [] { return new FRMAUTOENT; });
    r.add(FRMNT::Name, [] { return new FRMNT; });
}

}  // namespace kesta
