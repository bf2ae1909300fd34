// The dues list's money, listed with the keys of the form: one collection row per receipt on
// the day it was received; money taken on a bill that was cancelled afterwards, at billing
// and later, counted as taken, its rows carrying the bill's CANCELLED mark; and refunds apart
// from what is owed.
#include "billing/DuesListFixture.h"
#include "billing/FRMDULIST.h"
#include "billing/DuesList.h"
#include "common/FormNames.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

QDate d(int day, int month = 3) { return QDate(2024, month, day); }

QStringList gridRow(FlexGrid* g, int r)
{
    QStringList out;
    for (int c = 1; c <= DlColumns; ++c)
        out << g->TextMatrix(r, c);
    return out;
}

class DuesListMarch : public DeskTest {
protected:
    // The list of 1 to 31 March, its dates typed into the form and listed with Enter.
    FRMDULIST* listMarch()
    {
        auto* f = qobject_cast<FRMDULIST*>(Forms().show(forms::FRMDULIST));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        f->TXTDT1->setFocus();
        typeKeys("01/03/2024");
        pressKey(Qt::Key_Return);  // completes the first date
        pressKey(Qt::Key_Return);  // on to the second
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->txtdt2));
        typeKeys("31/03/2024");
        pressKey(Qt::Key_Return);  // completes the second date
        pressKey(Qt::Key_Return);  // lists
        prompts.verifyDone();
        return f;
    }
};

class DuesListReceipts : public DuesListMarch {};
class DuesListRefunds : public DuesListMarch {};

}  // namespace

TEST_F(DuesListReceipts, EachReceiptOnItsOwnDayAndACancelledBillsReceiptCountedWithItsMark)
{
    QSqlDatabase db = programDb();
    storeDuesBill(db, {1, d(5), 1000, 0, 400});
    storeReceipt(db, 1, d(10), 300);
    storeReceipt(db, 1, d(20), 100);
    storeDuesBill(db, {2, d(6), 650, 0, 180});
    storeReceipt(db, 2, d(11), 70);  // taken before the bill was cancelled
    cancelStoredBill(db, 2);
    storeDuesBill(db, {3, d(20, 2), 300, 0, 0});  // billed in February, collected in March
    storeReceipt(db, 3, d(12), 300);

    FRMDULIST* f = listMarch();
    ASSERT_TRUE(f);
    const QStringList expected[] = {
        {"10", "05/03/2024", "PATIENT 1", "1000", "0", "0", "1000", "800", "200", "400", "", ""},
        // Its 180 paid at billing was taken before it was cancelled.
        {"20", "06/03/2024", "PATIENT 2", "", "", "", "", "", "CANCELLED", "180", "", ""},
        {"", "", "", "", "", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "0", "TOTAL", "", "", "580", "", ""},
        {"", "", "DUES COLLECTION", "", "", "", "", "", "", "", "", ""},
        // One row per receipt, dated the day it was received; before, bill 1 had one row of
        // 400 dated its bill's day, and the 70 taken on bill 2 was left out of every total.
        {"10", "10/03/2024", "PATIENT 1", "1000", "0", "0", "1000", "800", "200", "0", "300", ""},
        {"10", "20/03/2024", "PATIENT 1", "1000", "0", "0", "1000", "800", "200", "0", "100", ""},
        {"20", "11/03/2024", "PATIENT 2", "", "", "", "", "", "CANCELLED", "0", "70", ""},
        {"30", "12/03/2024", "PATIENT 3", "300", "0", "0", "300", "300", "0", "0", "300", ""},
        {"", "", "", "", "", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", "", "", "", "", ""},
        // Still owed 200; collected 770, the cancelled bill's 70 included; taken 580 + 770.
        {"", "", "", "", "", "", "TOTAL", "", "200", "", "770", "1350"},
    };
    for (int r = 1; r <= int(std::size(expected)); ++r)
        EXPECT_EQ(gridRow(f->MF3, r), expected[r - 1]) << "row " << r;
    EXPECT_EQ(gridRow(f->MF3, int(std::size(expected)) + 1).join(""), "");
}

// A bill paid beyond its net in the dues list, listed with the keys of the form: the sale
// amount is what the laboratory kept (the payment less the refund), the due is what is still
// owed, and the refund stands apart under "Amount(Refund)", its total on the bills' TOTAL row.
TEST_F(DuesListRefunds, TheDuesTotalIsWhatIsOwedAndRefundsStandApart)
{
    QSqlDatabase db = programDb();
    storeDuesBill(db, {1, d(5), 300, 0, 500});   // 200 given back
    storeDuesBill(db, {2, d(6), 1000, 0, 550});  // 450 owed

    FRMDULIST* f = listMarch();
    ASSERT_TRUE(f);
    // Before, bill 1 showed a due of -200 and a sale amount of 500: the dues total came to
    // 250 where 450 is owed, and the money taken to 1050 where the drawer holds 850.
    const QStringList expected[] = {
        {"10", "05/03/2024", "PATIENT 1", "300", "0", "0", "300", "500", "0", "300", "", "200"},
        {"20", "06/03/2024", "PATIENT 2", "1000", "0", "0", "1000", "550", "450", "550", "", ""},
        {"", "", "", "", "", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "0", "TOTAL", "", "", "850", "", "200"},
        {"", "", "DUES COLLECTION", "", "", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "TOTAL", "", "450", "", "0", "850"},
    };
    for (int r = 1; r <= int(std::size(expected)); ++r)
        EXPECT_EQ(gridRow(f->MF3, r), expected[r - 1]) << "row " << r;
}
