#include "reports/ReportForms.h"

#include "platform/forms/VbForm.h"
#include "reports/FRMRP.h"
#include "reports/FRMRP_D.h"

namespace kesta {

void registerReportForms()
{
    Forms().add(FRMRP::Name, [] { return new FRMRP; });
    Forms().add(FRMRP_D::Name, [] { return new FRMRP_D; });
}

}  // namespace kesta
