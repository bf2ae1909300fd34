// The bill edit form driven through its key table, a stored bill loaded, and what the keys
// lead to beyond where the focus goes: the line a test is taken on, the end mark below the
// loaded lines, the doctor box, the totals as they show, the texts and the prints.
#include "billing/StoredBillFixture.h"

#include "platform/grid/FlexGrid.h"
#include "support/BillKeyTable.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

using namespace kesta;
using namespace kesta::test;

namespace {

class FRMBILLEKeyTable : public StoredBillScreenTest {
protected:
    StoredBillScreen* openEdit() { return openModify(FRMBILLE::Name); }
    StoredBillScreen* openLoaded()
    {
        StoredBillScreen* f = openEdit();
        if (f)
            loadByKeys(f, QStringLiteral("17"));
        return f;
    }
    // The cursor on the first free line's test name, Enter: the test list opens on its first
    // entry with the editor over the cell.
    static void openSearchOnFreeLine(BillScreen* f)
    {
        f->MF2->setFocus();
        f->MF2->setCell(4, ColName);
        QApplication::processEvents();
        pressKey(Qt::Key_Return);
        // A test not on the bill yet.
        const auto found = f->List1->findItems(QStringLiteral("HAEMOGLOBIN"), Qt::MatchExactly);
        if (!found.isEmpty())
            f->List1->setCurrentItem(found.first());
    }
};

}  // namespace

TEST_F(FRMBILLEKeyTable, EveryKeyOfTheTableDoesWhatItsRowSays)
{
    storeBill();
    KeyTableScreen screen;
    screen.open = [this]() -> BillScreen* { return openLoaded(); };
    screen.before = [](BillScreen* f, const KeyRow& row) {
        if (row.place == QLatin1String("MF2:1") && row.key == Qt::Key_Return) {
            // The end mark the load wrote below the two lines.
            f->MF2->setCell(3, ColName);
        } else if (row.place == QLatin1String("TEXT2:1")) {
            openSearchOnFreeLine(f);
        } else if (row.place == QLatin1String("List1")) {
            openSearchOnFreeLine(f);
            pressKey(Qt::Key_Down);
        } else if (row.place == QLatin1String("TXTINV") && row.key == Qt::Key_Return) {
            f->TXTINV->end(false);
            pressKey(Qt::Key_Backspace);
        } else if (row.place == QLatin1String("MF2") && row.key == Qt::Key_Escape) {
            f->MF2->setCell(1, ColQty);
        } else if (row.place == QLatin1String("MF2:1") && row.key == Qt::Key_Escape) {
            f->MF2->setCell(4, ColName);
        }
        QApplication::processEvents();
    };
    screen.close = [](BillScreen*) { Forms().unload(FRMBILLE::Name); };
    driveKeyTable(prompts, billEditKeys(), screen);
}
