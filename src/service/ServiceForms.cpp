#include "service/ServiceForms.h"

#include "common/FormNames.h"
#include "platform/forms/VbForm.h"
#include "service/FRMBCP.h"
#include "service/FRMPRINTER.h"
#include "service/FRMSADM.h"
#include "service/FRMSMS.h"

namespace kesta {

void registerServiceForms()
{
    FormRegistry& r = Forms();
    r.add(forms::FRMSADM, [] { return new FRMSADM; });
    r.add(forms::FRMPRINTER, [] { return new FRMPRINTER; });
    r.add(forms::FRMBCP, [] { return new FRMBCP; });
    r.add(forms::FRMRCP, [] { return new FRMRCP; });
    r.add(forms::FRMSMS, [] { return new FRMSMS; });
}

}  // namespace kesta
