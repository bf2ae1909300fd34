#include "shell/ShellForms.h"

#include "billing/BillForms.h"
#include "config/ConfigForms.h"
#include "labtests/TestMasterForms.h"
#include "masters/MasterForms.h"
#include "common/FormNames.h"
#include "platform/forms/VbForm.h"
#include "purchase/PurchaseForms.h"
#include "registers/RegisterForms.h"
#include "reports/ReportForms.h"
#include "service/ServiceForms.h"
#include "shell/FRMADM.h"
#include "shell/FRMI.h"
#include "shell/FRMMAIN.h"
#include "shell/FRMUT.h"
#include "shell/Form1.h"
#include "shell/frmlogin.h"
#include "stock/StockForms.h"

namespace kesta {

void registerShellForms()
{
    FormRegistry& r = Forms();
    r.add(forms::frmlogin, [] { return new frmlogin; });
    r.add(forms::FRMMAIN, [] { return new FRMMAIN; });
    r.add(forms::FRMI, [] { return new FRMI; });
    r.add(forms::FRMUT, [] { return new FRMUT; });
    r.add(forms::FRMADM, [] { return new FRMADM; });
    r.add(forms::Form1, [] { return new Form1; });
    // The frame's MDI area: showing a child window opens the frame first.
    r.setMdiAreaProvider([] {
        auto* frame = Forms().form<FRMMAIN>(forms::FRMMAIN);
        if (!frame || !frame->isVisible())
            frame = qobject_cast<FRMMAIN*>(Forms().show(forms::FRMMAIN));
        return frame ? frame->area() : nullptr;
    });
}

// Every form is registered by its name from FormNames.h. The forms built so far run as they
// are in both editions (add(name, factory)); a form the older edition shows differently gets
// its variant with add(name, Edition::Sms, factory) after the shared registration, in the
// registering file of its subsystem, and keeps the same name, so every caller opens it as
// before and the registry builds the running edition's variant.
void registerAllForms()
{
    registerShellForms();
    registerMasterForms();
    registerTestMasterForms();
    registerBillForms();
    registerReportForms();
    registerRegisterForms();
    registerPurchaseForms();
    registerConfigForms();
    registerStockForms();
    registerServiceForms();
}

}  // namespace kesta
