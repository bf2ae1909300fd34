#include "reports/ReportForms.h"

#include "platform/forms/VbForm.h"
#include "reports/FRMRP.h"

namespace kesta {

void registerReportForms()
{
    Forms().add(FRMRP::Name, [] { return new FRMRP; });
}

}  // namespace kesta
