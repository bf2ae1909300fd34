#include "billing/BillForms.h"

#include "billing/FRMBILL.h"
#include "billing/FRMBILLE.h"
#include "billing/FRMBILLed.h"
#include "billing/FRMDA.h"
#include "common/FormNames.h"
#include "platform/forms/VbForm.h"

namespace kesta {

void registerBillForms()
{
    FormRegistry& r = Forms();
    r.add(forms::FRMBILL, [] { return new FRMBILL; });
    r.add(forms::FRMDA, [] { return new FRMDA; });
    r.add(forms::FRMBILLed, [] { return new FRMBILLed; });
    r.add(forms::FRMBILLE, [] { return new FRMBILLE; });
}

}  // namespace kesta
