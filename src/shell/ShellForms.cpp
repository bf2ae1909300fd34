#include "shell/ShellForms.h"

#include "billing/BillForms.h"
#include "labtests/TestMasterForms.h"
#include "masters/MasterForms.h"
#include "platform/forms/VbForm.h"
#include "reports/ReportForms.h"
#include "shell/FRMADM.h"
#include "shell/FRMI.h"
#include "shell/FRMMAIN.h"
#include "shell/FRMUT.h"
#include "shell/Form1.h"
#include "shell/frmlogin.h"

namespace kesta {

void registerShellForms()
{
    FormRegistry& r = Forms();
    r.add(frmlogin::Name, [] { return new frmlogin; });
    r.add(FRMMAIN::Name, [] { return new FRMMAIN; });
    r.add(FRMI::Name, [] { return new FRMI; });
    r.add(FRMUT::Name, [] { return new FRMUT; });
    r.add(FRMADM::Name, [] { return new FRMADM; });
    r.add(Form1::Name, [] { return new Form1; });
    // The frame's MDI area: showing a child window opens the frame first.
    r.setMdiAreaProvider([] {
        auto* frame = Forms().form<FRMMAIN>(FRMMAIN::Name);
        if (!frame || !frame->isVisible())
            frame = qobject_cast<FRMMAIN*>(Forms().show(FRMMAIN::Name));
        return frame ? frame->area() : nullptr;
    });
}

void registerAllForms()
{
    registerShellForms();
    registerMasterForms();
    registerTestMasterForms();
    registerBillForms();
    registerReportForms();
}

}  // namespace kesta
