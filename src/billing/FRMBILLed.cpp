#include "billing/FRMBILLed.h"

#include "common/Vb.h"
#include "data/Settings.h"

namespace kesta {

static BillScreenOptions modifyScreenOptions()
{
    BillScreenOptions o;
    o.drawsNumbers = false;
    o.showsProfileList = true;
    o.quitShows = QStringLiteral("FRMUT");
    o.partyClearsAmounts = false;
    return o;
}

static StoredBillScreenOptions modifyMode()
{
    StoredBillScreenOptions m;
    m.hasCancel = true;
    m.cancelOnly = !on(S().G_D_EDFM);
    return m;
}

FRMBILLed::FRMBILLed() : StoredBillScreen(Name, modifyScreenOptions(), modifyMode()) {}

}  // namespace kesta
