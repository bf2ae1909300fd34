#include "billing/FRMBILLE.h"

namespace kesta {

static BillScreenOptions editFormOptions()
{
    BillScreenOptions o = BillScreenOptions::changingStoredBill();
    o.generalPriceOnly = true;
    o.showsProfileList = true;
    o.tellsEndMark = false;
    o.namesInCapitals = true;
    o.testNamesFromStart = true;
    o.gridWalk = BillScreenOptions::nineColumnGrid();
    o.keys = billEditKeys();
    o.fixedTitles = true;
    o.keepsWrongPassword = true;
    return o;
}

static StoredBillScreenOptions editMode()
{
    StoredBillScreenOptions m;
    m.hasCancel = false;
    m.showsInvestigation = false;
    m.showsCollectionCharge = false;
    m.showsSalesPerson = false;
    m.showsGroupBox = false;
    m.caption = QStringLiteral("BILL EDIT/ MODIFY");
    m.previewAsksNothing = true;
    return m;
}

FRMBILLE::FRMBILLE() : StoredBillScreen(Name, editFormOptions(), editMode()) {}

}  // namespace kesta
