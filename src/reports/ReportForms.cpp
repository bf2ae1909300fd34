#include "reports/ReportForms.h"

#include "common/FormNames.h"
#include "platform/forms/BackToIndex.h"
#include "platform/forms/VbForm.h"
#include "reports/FRMRP.h"
#include "reports/FRMRPBR.h"
#include "reports/FRMRPL.h"
#include "reports/FRMRP_D.h"
#include "reports/ReportLoadState.h"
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
    // A form opened from the report list takes the list, and the utility menu under it, with
    // it when it goes back to the index, whichever desk's form it is.
    setClosingAlong([] {
        if (RP().FROM_RPT_LIST == -1) {
            Forms().unload(forms::FRMRPL);
            Forms().unload(forms::FRMUT);
        }
        RP().FROM_RPT_LIST = 0;
    });
}

}  // namespace kesta
