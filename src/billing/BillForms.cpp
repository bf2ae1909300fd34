#include "billing/BillForms.h"

#include "billing/FRMBILL.h"
#include "billing/FRMDA.h"
#include "platform/forms/VbForm.h"

namespace kesta {

void registerBillForms()
{
    FormRegistry& r = Forms();
    r.add(FRMBILL::Name, [] { return new FRMBILL; });
    r.add(FRMDA::Name, [] { return new FRMDA; });
}

}  // namespace kesta
