// The dues list's amount columns add up to the totals under them, cancelled bills and their
// receipts included in the listing.
#include "billing/DuesList.h"
#include "billing/DuesListFixture.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

const QDate d(int day) { return QDate(2024, 3, day); }

qint64 sumOf(const DuesListing& l, DuesListRow::Kind kind, int column)
{
    qint64 sum = 0;
    for (const DuesListRow& r : l.rows)
        if (r.kind == kind)
            sum += r.cell(column).toLongLong();
    return sum;
}

const DuesListRow& rowOf(const DuesListing& l, DuesListRow::Kind kind)
{
    static const DuesListRow none;
    for (const DuesListRow& r : l.rows)
        if (r.kind == kind)
            return r;
    ADD_FAILURE() << "no such row";
    return none;
}

}  // namespace

class DuesListColumns : public DeskTest {};

TEST_F(DuesListColumns, ACancelledBillShowsItsMarkAndNoAmountSoEveryColumnAddsUpToItsTotal)
{
    QSqlDatabase db = programDb();
    storeDuesBill(db, {1, d(10), 1000, 100, 400});
    storeDuesBill(db, {2, d(10), 650, 0, 180});   // cancelled after a receipt
    storeDuesBill(db, {3, d(11), 500, 0, 500});
    storeDuesBill(db, {4, d(2), 300, 0, 0});      // billed before the range
    storeReceipt(db, 1, d(11), 250);
    storeReceipt(db, 2, d(11), 70);
    storeReceipt(db, 4, d(12), 300);
    cancelStoredBill(db, 2);

    QString error;
    const auto listing = listDues(db, d(10), d(12), false, &error);
    ASSERT_TRUE(listing) << error.toStdString();
    using K = DuesListRow::Kind;

    // The cancelled bill, among the bills and among the collections: named and marked, with
    // no figure of the bill (gross, net, paid, due) in any amount column. The money taken on
    // it before it was cancelled was taken: the 180 paid at billing as its sale amount, and
    // the 70 of its receipt, on the day it was received, among the collections.
    for (const DuesListRow& r : listing->rows) {
        if (r.billNo != 2)
            continue;
        SCOPED_TRACE(int(r.kind));
        EXPECT_TRUE(r.cancelled);
        const bool receipt = r.kind == K::Collection;
        EXPECT_EQ(r.cells.mid(0, 3),
                  (QStringList{"20", receipt ? "11/03/2024" : "10/03/2024", "PATIENT 2"}));
        EXPECT_EQ(r.cells.mid(DlGross - 1), receipt ? (QStringList{"", "", "", "", "", "CANCELLED", "0", "70", ""})
                                                    : (QStringList{"", "", "", "", "", "CANCELLED", "180", "", ""}));
    }

    // Each total is the sum of the cells of its column in its section.
    const DuesListRow& billsTotal = rowOf(*listing, K::BillsTotal);
    const DuesListRow& total = rowOf(*listing, K::Total);
    EXPECT_EQ(billsTotal.cell(DlSale), QString::number(sumOf(*listing, K::Bill, DlSale)));
    EXPECT_EQ(total.cell(DlDue), QString::number(sumOf(*listing, K::Bill, DlDue)));
    EXPECT_EQ(total.cell(DlReceived), QString::number(sumOf(*listing, K::Collection, DlReceived)));
    EXPECT_EQ(total.cell(DlGrand), QString::number(billsTotal.cell(DlSale).toLongLong()
                                                   + total.cell(DlReceived).toLongLong()));
    // And the figures themselves: sale 400 + 180 + 500; dues 900 - 650 and 0; collected 250
    // + 70 + 300.
    EXPECT_EQ(billsTotal.cell(DlSale), "1080");
    EXPECT_EQ(total.cells.mid(DlDue - 1), (QStringList{"250", "", "620", "1700"}));
}
