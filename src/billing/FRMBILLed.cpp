#include "billing/FRMBILLed.h"

#include "common/Vb.h"
#include "data/Settings.h"

namespace kesta {

static StoredBillScreenOptions modifyMode(Edition edition)
{
    StoredBillScreenOptions m;
    m.hasCancel = true;
    if (edition == Edition::Sms) {
        // The older edition has no cancellation: the screen is always fully editable and its
        // button deletes the bill.
        m.deletes = true;
    } else {
        m.cancelOnly = !on(S().G_D_EDFM);
    }
    return m;
}

static BillScreenOptions modifyOptions()
{
    BillScreenOptions o = BillScreenOptions::changingStoredBill();
    o.keys = modificationKeys();
    return o;
}

// The form is built for the edition the registry runs, which is the one it reports as its own.
FRMBILLed::FRMBILLed()
    : StoredBillScreen(Name, modifyOptions(), modifyMode(Forms().edition()))
{
}

}  // namespace kesta
