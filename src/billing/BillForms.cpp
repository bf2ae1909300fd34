/*
 * Gives the form registry one factory for each bill form, a lambda that makes a new object at each
 * call, stored under a name from forms::.
 */
#include "billing/BillForms.h"

#include "billing/FRMBILL.h"
#include "billing/FRMBILLD.h"
#include "billing/FRMDELREC.h"
#include "billing/FRMBILLE.h"
#include "billing/FRMBILLed.h"
#include "billing/FRMDA.h"
#include "billing/FRMDULIST.h"
#include "billing/FRMDUECOL.h"
#include "billing/rm.h"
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
    r.add(forms::FRMBILLD, [] { return new FRMBILLD; });
    r.add(forms::FRMDELREC, [] { return new FRMDELREC; });
    r.add(forms::rm, [] { return new rm; });
    // FRMBILLed, FRMBILLE and FRMBILLD are three separate classes, so the name and the class on
    // each line must be changed together.
    r.add(forms::FRMBILLed, [] { return new FRMBILLed; });
    r.add(forms::FRMBILLE, [] { return new FRMBILLE; });
}

}  // namespace kesta
