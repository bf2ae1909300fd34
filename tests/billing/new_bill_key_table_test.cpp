// The new-bill screen driven through its key table.
#include "billing/BillFormFixture.h"

#include "support/BillKeyTable.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class FRMBILLKeyTable : public BillFormTest {};

}  // namespace

TEST_F(FRMBILLKeyTable, EveryKeyOfTheTableDoesWhatItsRowSays)
{
    KeyTableScreen screen;
    screen.open = [] {
        auto* f = qobject_cast<BillScreen*>(Forms().show(FRMBILL::Name));
        if (f)
            showActive(f);
        return f;
    };
    screen.close = [](BillScreen*) { Forms().unload(FRMBILL::Name); };
    // Where the save draws the numbers, the screen shows no reference box to type in.
    const bool noReference = numbersDrawnAtSaveOnServer();
    screen.applies = [noReference](const KeyRow& row) { return !(noReference && row.place == QLatin1String("TXTREF")); };
    driveKeyTable(prompts, newBillKeys(), screen);
}
