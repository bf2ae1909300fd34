#include "reports/ReportForms.h"

#include "common/FormNames.h"
#include "platform/forms/VbForm.h"
#include "reports/FRMRP.h"
#include "reports/FRMRPBR.h"
#include "reports/FRMRPL.h"
#include "reports/FRMRP_D.h"
#include "reports/hist/FRMHIST.h"
#include "reports/general/FRMGN.h"

namespace kesta {

void registerReportForms()
{
    Forms().add(forms::FRMRP, [] { return new FRMRP; });
    Forms().add(forms::FRMRP_D, [] { return new FRMRP_D; });
    Forms().add(forms::FRMHIST, [] { return new FRMHIST; });
    Forms().add(forms::FRMRPL, [] { return new FRMRPL; });
    Forms().add(forms::FRMRPBR, [] { return new FRMRPBR; });
    Forms().add(forms::FRMGN, [] { return new FRMGN; });
}

}  // namespace kesta
