// Finding a stored bill by its reference number, and the dues of a stored bill.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/BillCancel.h"
#include "billing/Dues.h"
#include "billing/SampleDraft.h"
#include "billing/StoredBill.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Users.h"

#include <QSqlQuery>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

qint64 store(const QSqlDatabase& db, const QString& ref, const QString& date, const QString& billNo)
{
    BillDraft d = sampleDraft();
    d.ref = ref;
    d.billDate = date;
    d.billNo = billNo;
    const SaveResult r = saveBill(db, d, SaveOptions{});
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.billNo;
}

}  // namespace

class StoredBill : public DeskTest {};

TEST_F(StoredBill, ReferenceFindsOneBillOrSaysWhyNot)
{
    QSqlDatabase db = programDb();
    store(db, "17", "05/03/2024", "1");
    store(db, "17", "06/03/2024", "2");
    store(db, "18", "06/03/2024", "3");
    store(db, "019", "06/03/2024", "4");
    db::exec(db, "UPDATE SALES SET RPT_REM = 'CANCELLED' WHERE BILL_NO = 1");

    struct Case {
        const char* ref;
        bool daily;
        QDate date;
        bool skipCancelled;
        BillMatch::Status status;
        QList<qint64> bills;
    };
    const QDate d5(2024, 3, 5), d6(2024, 3, 6);
    const Case cases[] = {
        {"18", false, {}, false, BillMatch::Status::Found, {3}},
        {"19", false, {}, false, BillMatch::Status::Found, {4}},    // stored as 019: by value
        {" 017 ", false, {}, false, BillMatch::Status::Shared, {1, 2}},
        {"17", false, {}, true, BillMatch::Status::Found, {2}},     // the cancelled one passed over
        {"17", true, d5, false, BillMatch::Status::Found, {1}},
        {"17", true, d6, false, BillMatch::Status::Found, {2}},
        {"18", true, d5, false, BillMatch::Status::Unknown, {}},
        {"99", false, {}, false, BillMatch::Status::Unknown, {}},
        {"", false, {}, false, BillMatch::Status::Unknown, {}},
        {"0", false, {}, false, BillMatch::Status::Unknown, {}},
        {"17.5", false, {}, false, BillMatch::Status::Unknown, {}},
        {"1' OR '1'='1", false, {}, false, BillMatch::Status::Unknown, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        const BillMatch m = findBillByRef(db, c.ref, FindOptions{c.daily, c.date, c.skipCancelled});
        EXPECT_EQ(m.status, c.status);
        EXPECT_EQ(m.billNos, c.bills);
        if (m.found()) {
            EXPECT_EQ(m.billNo, c.bills.first());
            EXPECT_EQ(m.cancelled, m.billNo == 1);
        }
    }
    const BillMatch m = findBillByRef(db, "18", FindOptions{});
    EXPECT_EQ(m.billDate, d6);

    // The candidates come from an index, not from a walk over every bill line.
    const QString steps = test::planOf(db, "SELECT BILL_NO FROM SALES WHERE DREF*1.0 = ?", {18.0});
    EXPECT_TRUE(steps.contains("SALES_REF_NUMBER", Qt::CaseInsensitive)) << steps.toStdString();
}

TEST(Dues, ReckonedFromGrossDiscountChargeAndPayments)
{
    struct Case {
        double gross, discount;
        bool percent;
        std::optional<double> storedDiscount;
        double collection, paid, received;
        qint64 net;
        double due, refund;
    };
    const Case cases[] = {
        {1000, 0, false, {}, 0, 0, 0, 1000, 1000, 0},
        {1000, 100, false, {}, 0, 400, 0, 900, 500, 0},
        {1000, 10, true, {}, 0, 400, 0, 900, 500, 0},
        {1000, 10, true, 50.0, 0, 0, 0, 950, 950, 0},       // the stored amount stands
        {1000, 0, false, {}, 50, 500, 200, 1050, 350, 0},   // charge added after the discount
        {1000, 0, false, {}, 0, 500, 500, 1000, 0, 0},      // paid off by receipts
        {1000, 0, false, {}, 0, 800, 300, 1000, -100, 100}, // overpaid: refund
        {300, 10.5, false, {}, 0, 0, 0, 290, 290, 0},       // 289.5 to the even neighbour
        {300, 11.5, false, {}, 0, 0, 0, 288, 288, 0},       // 288.5 to the even neighbour
        {300, 0, false, {}, 0, 12.5, 0, 300, 287.5, 0},     // the due keeps the payment's paise
        {300, 0, false, {}, 0, 100.25, 200.5, 300, -0.75, 0.75},  // and the receipts' paise
    };
    for (const Case& c : cases) {
        const DuesFigures f = reckonDues(DuesInput{c.gross, c.discount, c.percent, c.storedDiscount, c.collection,
                                                   c.paid, c.received});
        EXPECT_EQ(f.net, c.net) << c.gross << " " << c.discount;
        EXPECT_EQ(f.due, c.due) << c.gross << " " << c.discount;
        EXPECT_EQ(f.refund(), c.refund);
    }
}

TEST_F(StoredBill, StoredDuesCountEveryReceipt)
{
    QSqlDatabase db = programDb();
    const qint64 bill = store(db, "17", "05/03/2024", "1");
    // Gross 300, discount 10.5 stored, charge 50, paid 150.5 at billing: net 340, due 189.5.
    auto dues = storedDues(db, bill, false);
    ASSERT_TRUE(dues);
    EXPECT_EQ(dues->net, 340);
    EXPECT_EQ(dues->due, 189.5);
    for (int received : {100, 120}) {
        ASSERT_TRUE(db::exec(db, "INSERT INTO RECEIVE (DREC_NO, DUES_RECE, DREF) VALUES (?, ?, '17')", {bill, received})
                        .isActive());
    }
    dues = storedDues(db, bill, false);
    ASSERT_TRUE(dues);
    EXPECT_EQ(dues->due, -30.5);
    EXPECT_EQ(dues->refund(), 30.5);
    QString error;
    EXPECT_FALSE(storedDues(db, 999, false, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(BillKeyedTables, EveryBillTableIsListedWithItsKey)
{
    QStringList names;
    for (const TableDef& t : schema::billKeyedTables(Edition::Barcode)) {
        names << t.name;
        EXPECT_TRUE(t.columnNames().contains(t.billKey)) << t.name.toStdString();
    }
    for (const char* t : {"SALES", "DSALE", "RECEIVE", "PER_DT", "DNOTE_PER"})
        EXPECT_TRUE(names.contains(t)) << t;
    EXPECT_FALSE(names.contains("temp_BILL"));
}

TEST_F(StoredBill, CancellingMarksOnlyThatBillForThoseAllowed)
{
    QSqlDatabase db = programDb();
    const qint64 a = store(db, "17", "05/03/2024", "1");
    const qint64 b = store(db, "18", "05/03/2024", "2");
    auto remarks = [&](qint64 bill) {
        QStringList out;
        QSqlQuery q = db::exec(db, "SELECT RPT_REM, AMOUNT FROM SALES WHERE BILL_NO = ? ORDER BY SL", {bill});
        while (q.next())
            out << q.value(0).toString().trimmed() + "/" + q.value(1).toString();
        return out;
    };
    EXPECT_EQ(cancelBill(db, a, "ADM").status, CancelResult::Status::NotAllowed);
    EXPECT_EQ(cancelBill(db, a, users::NO_RIGHTS).status, CancelResult::Status::NotAllowed);
    EXPECT_EQ(cancelBill(db, a, users::SUADM).status, CancelResult::Status::NotAllowed);
    EXPECT_EQ(remarks(a), (QStringList{"/120", "/180"}));

    const CancelResult r = cancelBill(db, a, "SADM");
    EXPECT_EQ(r.status, CancelResult::Status::Cancelled);
    EXPECT_EQ(r.lines, 2);
    // Amounts stay: the bill prints as billed, with its mark.
    EXPECT_EQ(remarks(a), (QStringList{"CANCELLED/120", "CANCELLED/180"}));
    EXPECT_EQ(remarks(b), (QStringList{"/120", "/180"}));
    EXPECT_EQ(cancelBill(db, a, "SADM").status, CancelResult::Status::AlreadyCancelled);
    EXPECT_EQ(cancelBill(db, 99, "SADM").status, CancelResult::Status::NoBill);
    EXPECT_TRUE(findBillByRef(db, "17", FindOptions{}).cancelled);
}
