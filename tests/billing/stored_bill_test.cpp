// Finding a stored bill by its reference number, and the dues of a stored bill.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/BillCancel.h"
#include "billing/BillFigures.h"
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

// Starts from the shared sample draft and varies only the reference, date and bill number, so the
// tests may rely on its two lines of 120 and 180. A failed save is reported but does not stop the
// test, and the number handed back is the one the save settled on.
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
    // Marks bill 1 straight in the table, so finding is tested apart from cancelBill and its user
    // check. Bills 1 and 2 share reference 17, and this mark is what lets skipCancelled narrow
    // them to bill 2.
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
    // A reference is matched by its number, with blanks and leading zeros ignored: " 017 " reaches
    // bills 1 and 2 and so is Shared, with both listed. With daily set the date must match as
    // well, so 17 on the 5th is bill 1 alone, still found though cancelled, while 18 on the 5th is
    // Unknown because bill 3 is dated the 6th. Empty text, zero, a fraction or other text finds
    // nothing.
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
        // The single bill number and its cancelled mark are checked only for one clear match; a
        // shared or unknown reference is judged by its status and list.
        if (m.found()) {
            EXPECT_EQ(m.billNo, c.bills.first());
            EXPECT_EQ(m.cancelled, m.billNo == 1);
        }
    }
    const BillMatch m = findBillByRef(db, "18", FindOptions{});
    EXPECT_EQ(m.billDate, d6);

    // The candidates come from an index, not from a walk over every bill line.
    const QString steps = test::planOf(db, "SELECT BILL_NO FROM SALES WHERE DREF*1.0 = ?", {18.0});
    // The plan is taken of the query text written here, not of the one findBillByRef runs, so a
    // change to how that function compares DREF has to be carried over to this text.
    EXPECT_TRUE(steps.contains("SALES_REF_NUMBER", Qt::CaseInsensitive)) << steps.toStdString();
}

// Works in memory without a database: StoredMoney gathers the lines and figuresOf reckons from it.
TEST(BillFiguresRule, FromTheStoredLinesDiscountChargePaymentAndReceipts)
{
    // Lines, discount, charge and paid are in rupees, while the Paise fields are hundredths: a
    // line of 1000 gives a gross of 100000.
    struct Case {
        std::vector<double> lines;
        QVariant discount;  // SALES.DISCOUNT as stored (NULL on some older files)
        double discountTyped;
        bool percent;
        double charge, paid;
        Paise received;
        Paise gross, net, due, refund, taken;
        bool cancelled;
    };
    // Taken stops at the net, and what lies above it is the refund: 800 paid and 300 received on a
    // net of 1000 give taken 100000 and refund 10000. The typed per cent counts only where the
    // stored discount is NULL: 10 % of 1000 takes off 100, but a stored 50 stands.
    const Case cases[] = {
        {{1000}, 0.0, 0, false, 0, 0, 0, 100000, 100000, 100000, 0, 0, false},
        {{600, 400}, 100.0, 100, false, 0, 400, 0, 100000, 90000, 50000, 0, 40000, false},
        {{1000}, QVariant(), 10, true, 0, 400, 0, 100000, 90000, 50000, 0, 40000, false},  // an older file's per cent
        {{1000}, 50.0, 10, true, 0, 0, 0, 100000, 95000, 95000, 0, 0, false},               // the stored amount stands
        {{1000}, 0.0, 0, false, 50, 500, 20000, 100000, 105000, 35000, 0, 70000, false},    // the charge after the discount
        {{1000}, 0.0, 0, false, 0, 800, 30000, 100000, 100000, 0, 10000, 100000, false},    // overpaid: refund
        // The plain sum of the lines, no running rounding: 62.5 + 36.5 is 99.
        {{62.5, 36.5}, 0.0, 0, false, 0, 50, 0, 9900, 9900, 4900, 0, 5000, false},
        // An older bill's discount with paise: the net keeps them, as the figures add up.
        {{300}, 10.5, 10, false, 50, 150.5, 0, 30000, 33950, 18900, 0, 15050, false},
        {{300}, 0.0, 0, false, 0, 100.25, 20050, 30000, 30000, 0, 75, 30000, false},  // the receipts' paise
        // Cancelled after money was taken: the money taken counts all the same.
        {{120}, 0.0, 0, false, 0, 50, 3000, 12000, 12000, 4000, 0, 8000, true},
    };
    for (const Case& c : cases) {
        StoredMoney m;
        m.billNo = 7;
        // Every line carries the whole bill's discount, charge and payment, which must count once:
        // 600 and 400 with a discount of 100 net 90000, not 80000.
        for (double amount : c.lines)
            m.addLine(amount, c.cancelled ? QStringLiteral("CANCELLED") : QStringLiteral(" "), c.discount,
                      c.discountTyped, c.charge, c.paid);
        m.received = c.received;
        const BillFigures f = figuresOf(m, c.percent);
        SCOPED_TRACE(f.gross);
        EXPECT_EQ(f.gross, c.gross);
        EXPECT_EQ(f.net, c.net);
        // Holds for the per-cent rows too, so the discount reported is the one really taken off.
        EXPECT_EQ(f.gross - f.discount + f.charge, f.net);
        EXPECT_EQ(f.due(), c.due);
        EXPECT_EQ(f.refund(), c.refund);
        EXPECT_EQ(f.taken(), c.taken);
        EXPECT_EQ(f.cancelled, c.cancelled);
    }
    EXPECT_EQ((QStringList{moneyText(140000), moneyText(50), moneyText(-6600), moneyText(0)}),
              (QStringList{"1400.00", "0.50", "-66.00", "0.00"}));
}

TEST_F(StoredBill, TheBillsFiguresCountEveryReceipt)
{
    QSqlDatabase db = programDb();
    const qint64 bill = store(db, "17", "05/03/2024", "1");
    // Lines of 300, discount 10, charge 50, paid 150.5 at billing: net 340, due 189.5.
    auto f = billFigures(db, bill, false);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->found);
    EXPECT_EQ(f->net, 34000);
    // 340 less the 150.5 paid at billing leaves 189.5.
    EXPECT_EQ(f->due(), 18950);
    for (double received : {100.0, 120.0}) {
        ASSERT_TRUE(db::exec(db, "INSERT INTO RECEIVE (DREC_NO, DUES_RECE, DREF) VALUES (?, ?, '17')", {bill, received})
                        .isActive());
    }
    f = billFigures(db, bill, false);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->receivedLater, 22000);
    // 150.5 at billing and 220 in the two receipts make 370.5, which is 30.5 over the net of 340;
    // taken therefore stays at 340.
    EXPECT_EQ(f->refund(), 3050);
    EXPECT_EQ(f->taken(), 34000);
    // A number with no lines is no bill.
    f = billFigures(db, 999, false);
    ASSERT_TRUE(f);
    // A missing bill still yields a result, so callers must look at found before using the
    // figures.
    EXPECT_FALSE(f->found);
}

TEST(BillKeyedTables, EveryBillTableIsListedWithItsKey)
{
    QStringList names;
    for (const TableDef& t : schema::billKeyedTables(Edition::Barcode)) {
        names << t.name;
        // The key named for a table must be one of its own columns.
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
    // Gives mark and amount of each line in SL order; trimming makes a blank mark read as empty,
    // as in "/120".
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
    // The three refusals above must leave both lines as they were.
    EXPECT_EQ(remarks(a), (QStringList{"/120", "/180"}));

    const CancelResult r = cancelBill(db, a, "SADM");
    EXPECT_EQ(r.status, CancelResult::Status::Cancelled);
    EXPECT_EQ(r.lines, 2);
    // Amounts stay: the bill prints as billed, with its mark.
    EXPECT_EQ(remarks(a), (QStringList{"CANCELLED/120", "CANCELLED/180"}));
    EXPECT_EQ(remarks(b), (QStringList{"/120", "/180"}));
    // Cancelling again is told apart from a bill number that does not exist.
    EXPECT_EQ(cancelBill(db, a, "SADM").status, CancelResult::Status::AlreadyCancelled);
    EXPECT_EQ(cancelBill(db, 99, "SADM").status, CancelResult::Status::NoBill);
    // With default options a cancelled bill is still found, and carries its mark.
    EXPECT_TRUE(findBillByRef(db, "17", FindOptions{}).cancelled);
}
