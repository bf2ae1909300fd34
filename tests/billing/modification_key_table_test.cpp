// The modification screen driven through its key table, a stored bill loaded.
#include "billing/StoredBillFixture.h"

#include "support/BillKeyTable.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class FRMBILLedKeyTable : public StoredBillScreenTest {};

}  // namespace

TEST_F(FRMBILLedKeyTable, EveryKeyOfTheTableDoesWhatItsRowSays)
{
    storeBill();
    KeyTableScreen screen;
    screen.open = [this]() -> BillScreen* {
        StoredBillScreen* f = openModify();
        if (f)
            loadByKeys(f, QStringLiteral("17"));
        return f;
    };
    screen.close = [](BillScreen*) { Forms().unload(FRMBILLed::Name); };
    driveKeyTable(prompts, modificationKeys(), screen);
}
