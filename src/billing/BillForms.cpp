#include "billing/BillForms.h"

#include "billing/FRMBILL.h"
#include "billing/FRMDA.h"
#include "billing/FRMDULIST.h"
#include "billing/FRMDUECOL.h"
#include "common/FormNames.h"
#include "platform/forms/VbForm.h"

namespace kesta {

void registerBillForms()
{
    FormRegistry& r = Forms();
    r.add(forms::FRMBILL, [] { return new FRMBILL; });
    r.add(forms::FRMDA, [] { return new FRMDA; });
    r.add(forms::FRMDULIST, [] { return new FRMDULIST; });
    r.add(forms::FRMDUECOL, [] { return new FRMDUECOL; });
}

}  // namespace kesta
