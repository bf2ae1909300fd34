// Recording a dues collection: the receipt row, the bill's due written anew from the stored
// bill and every receipt, and what is refused.
#include "support/DeskTest.h"

#include "billing/DuesCollection.h"
#include "billing/SampleDraft.h"
#include "common/Dates.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

const QDate kBillDate(2024, 3, 5);
const QDate kCollected(2024, 4, 2);

class DuesCollection : public DeskTest {
protected:
    struct Bill {
        double gross = 1000;
        QString discountTyped = QStringLiteral("0");
        std::optional<double> discountAmount = 0.0;  // nullopt: stored without an amount
        QString collection = QStringLiteral("0");
        QString payment = QStringLiteral("0");
    };

    // Bill number n with reference n, one line of the gross.
    qint64 store(int n, const Bill& b)
    {
        BillDraft d = sampleDraft();
        d.billNo = QString::number(n);
        d.ref = QString::number(n);
        d.billDate = dmySlash(kBillDate);
        d.gross = QString::number(b.gross);
        d.discountTyped = b.discountTyped;
        d.discountAmount = b.discountAmount.value_or(0);
        d.collection = b.collection;
        d.payment = b.payment;
        d.rows.clear();
        d.rows << line(QStringLiteral("ALP"), QString::number(b.gross / 2))
               << line(QStringLiteral("BS"), QString::number(b.gross / 2));
        while (d.rows.size() < 104)
            d.rows << QStringList(15, QString());
        const SaveResult r = saveBill(programDb(), d, SaveOptions{});
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        if (!b.discountAmount)
            sql("UPDATE SALES SET DISCOUNT = NULL WHERE BILL_NO = ?", {r.billNo});
        return r.billNo;
    }
    CollectionRequest request(qint64 billNo, const QString& payment, bool percent = false)
    {
        return CollectionRequest{{billNo, QString::number(billNo), kBillDate}, payment, kCollected, percent};
    }
    // The due on each line of the bill.
    QStringList dueAmounts(qint64 billNo)
    {
        QStringList out;
        QSqlQuery q = db::exec(programDb(), "SELECT DUE_AMT FROM SALES WHERE BILL_NO = ? ORDER BY SL", {billNo});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    int receipts()
    {
        QSqlQuery q = db::exec(programDb(), "SELECT COUNT(*) FROM RECEIVE");
        return q.next() ? q.value(0).toInt() : -1;
    }
};

}  // namespace

TEST_F(DuesCollection, DueAfterEachCollectionFromTheStoredBillAndEveryReceipt)
{
    struct Case {
        const char* what;
        Bill bill;
        bool percent;
        QList<int> earlier;
        const char* payment;
        double received;
        double net;
        double balance, refund;
    };
    const Case cases[] = {
        {"discount as an amount", {1000, "100", 100.0, "0", "300"}, false, {}, "200", 200, 900, 400, 0},
        {"per cent, stored without an amount", {1000, "10", std::nullopt, "0", "300"}, true, {}, "200", 200, 900, 400,
         0},
        {"typed discount as an amount", {1000, "10", std::nullopt, "0", "300"}, false, {}, "200", 200, 990, 490, 0},
        {"collection charge and several receipts", {1000, "0", 0.0, "50", "500"}, false, {200, 150}, "100", 100, 1050,
         100, 0},
        {"paid off exactly", {1000, "0", 0.0, "0", "300"}, false, {400}, "300", 300, 1000, 0, 0},
        {"more paid than owed", {1000, "0", 0.0, "0", "300"}, false, {400}, "350", 350, 1000, -50, 50},
        {"12.5 kept with its paise", {300, "0", 0.0, "0", "0"}, false, {}, "12.5", 12.5, 300, 287.5, 0},
        {"two decimals", {300, "0", 0.0, "0", "0"}, false, {}, "13.25", 13.25, 300, 286.75, 0},
        {"paise paid beyond the net", {300, "0", 0.0, "0", "100"}, false, {}, "200.75", 200.75, 300, -0.75, 0.75},
        // A discount stored with its paise (as older bills were) leaves the net and the due with
        // them, on the receipt row as on the bill.
        {"net 289.5 owed to the paisa", {300, "10", 10.5, "0", "0"}, false, {}, "0", 0, 289.5, 289.5, 0},
        {"net 288.5 owed to the paisa", {300, "11", 11.5, "0", "0"}, false, {}, "0", 0, 288.5, 288.5, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 bill = store(++n, c.bill);
        for (int e : c.earlier)
            ASSERT_TRUE(recordCollection(programDb(), request(bill, QString::number(e))).ok());
        const CollectionResult r = recordCollection(programDb(), request(bill, QString::fromLatin1(c.payment), c.percent));
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.receipt.received, c.received);
        EXPECT_EQ(r.receipt.net, c.net);
        EXPECT_EQ(r.receipt.balance, c.balance);
        EXPECT_EQ(r.receipt.refund(), c.refund);
        EXPECT_EQ(dueAmounts(bill), QStringList(2, QString::number(c.balance)));
    }
}

TEST_F(DuesCollection, TheReceiptRowHoldsTheBillAsStoredAndTheDsaleRowKeepsItsDue)
{
    // Stored under the reference "007": the receipt keeps the bill's text, found by value.
    const qint64 bill = store(7, {1000, "100", 100.0, "50", "300"});
    sql("UPDATE SALES SET DREF = '007' WHERE BILL_NO = ?", {bill});
    QSqlQuery before = db::exec(programDb(), "SELECT DUES FROM DSALE WHERE BILL_NO = ?", {bill});
    ASSERT_TRUE(before.next());
    const QVariant dsaleDue = before.value(0);

    CollectionRequest req = request(bill, " 250 ");
    req.bill.ref = QStringLiteral("7");
    const CollectionResult r = recordCollection(programDb(), req);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();

    QSqlQuery q = db::exec(programDb(), "SELECT * FROM RECEIVE");
    ASSERT_TRUE(q.next());
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < q.record().count(); ++i) {
        columns << schema::fieldName(q.record(), i);
        values << q.value(i);
    }
    EXPECT_EQ(columns.mid(0, 10), (QStringList{"BL_DT", "NAME", "BL_GROSS", "BL_DISC", "BL_NET", "DUES_RECE",
                                                "DUES_BAL", "REC_DT", "DREC_NO", "DREF"}));
    EXPECT_EQ(values.mid(0, 10), (QVariantList{"2024-03-05", "RAVI", 1000, 100, 950, 250, 400, "2024-04-02", 7, "007"}));
    EXPECT_FALSE(q.next());
    EXPECT_EQ(dueAmounts(bill), (QStringList{"400", "400"}));
    QSqlQuery after = db::exec(programDb(), "SELECT DUES FROM DSALE WHERE BILL_NO = ?", {bill});
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.value(0), dsaleDue);
}

TEST_F(DuesCollection, RefusedCollectionsWriteNothing)
{
    const qint64 bill = store(3, {1000, "0", 0.0, "0", "300"});
    const qint64 cancelled = store(4, {1000, "0", 0.0, "0", "300"});
    sql("UPDATE SALES SET RPT_REM = 'CANCELLED' WHERE BILL_NO = ?", {cancelled});
    const QStringList dueBefore = dueAmounts(bill);
    struct Case {
        const char* what;
        CollectionRequest req;
        CollectionResult::Status status;
    };
    const auto with = [&](auto change) {
        CollectionRequest r = request(bill, "100");
        change(r);
        return r;
    };
    const Case cases[] = {
        {"negative amount", with([](auto& r) { r.paymentTyped = "-5"; }), CollectionResult::Status::BadPayment},
        {"letters", with([](auto& r) { r.paymentTyped = "abc"; }), CollectionResult::Status::NotAnAmount},
        {"nothing typed", with([](auto& r) { r.paymentTyped = ""; }), CollectionResult::Status::BadPayment},
        {"number then letters", with([](auto& r) { r.paymentTyped = "100x"; }), CollectionResult::Status::NotAnAmount},
        {"three decimals", with([](auto& r) { r.paymentTyped = "100.505"; }), CollectionResult::Status::NotAnAmount},
        {"no collection date", with([](auto& r) { r.collectedOn = QDate(); }), CollectionResult::Status::BadDate},
        {"another reference", with([](auto& r) { r.bill.ref = "8"; }), CollectionResult::Status::NoBill},
        {"another bill date", with([](auto& r) { r.bill.billDate = QDate(2024, 3, 6); }),
         CollectionResult::Status::NoBill},
        {"no such bill", with([](auto& r) { r.bill.billNo = 99; }), CollectionResult::Status::NoBill},
        {"cancelled bill", request(cancelled, "100"), CollectionResult::Status::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CollectionResult r = recordCollection(programDb(), c.req);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(collectionRefusalText(r).isEmpty());
        EXPECT_EQ(receipts(), 0);
        EXPECT_EQ(dueAmounts(bill), dueBefore);
    }
}

TEST_F(DuesCollection, AReceiptBeyondWhatIsKeptIsToldAsTooLargeAndNoAmountAsNoNumber)
{
    const qint64 bill = store(6, {1000, "0", 0.0, "0", "300"});
    const QString tooLarge = QStringLiteral("AMOUNT PAID IS TOO LARGE: THE RECEIPT CANNOT STORE IT");
    const QString noNumber = QStringLiteral("AMOUNT PAID SHOULD BE A NUMBER OF 0 OR MORE");
    const QString noAmount = QStringLiteral("AMOUNT PAID IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)");
    const struct {
        const char* typed;
        CollectionResult::Status status;
        const QString& message;
    } cases[] = {
        // Was refused as no number of 0 or more.
        {"3,000,000,000", CollectionResult::Status::TooLarge, tooLarge},
        {"3000000000", CollectionResult::Status::TooLarge, tooLarge},
        {"99999999999999999999", CollectionResult::Status::TooLarge, tooLarge},
        {"-3000000000", CollectionResult::Status::BadPayment, noNumber},
        {"1e9", CollectionResult::Status::NotAnAmount, noAmount},
        {"Rs.300", CollectionResult::Status::NotAnAmount, noAmount},
        {"1,50,0", CollectionResult::Status::NotAnAmount, noAmount},
        {"150.505", CollectionResult::Status::NotAnAmount, noAmount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const CollectionResult r = recordCollection(programDb(), request(bill, QString::fromLatin1(c.typed)));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(collectionRefusalText(r), c.message);
        EXPECT_EQ(receipts(), 0);
    }
    EXPECT_EQ(receivedAmount(QStringLiteral("2,147,483,647")), 2147483647);
}

TEST_F(DuesCollection, TwoDesksCollectingOnOneBillEachCountTheOthersReceipt)
{
    const qint64 bill = store(5, {1000, "0", 0.0, "0", "300"});
    const QString second = QStringLiteral("second-desk");
    {
        // The second desk's own connection to the same database, on whichever engine it is.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(programDb(), second);
        ASSERT_TRUE(other.open());
        // Both desks had the bill on screen with 700 due; each takes a payment.
        const CollectionResult a = recordCollection(programDb(), request(bill, "200"));
        const CollectionResult b = recordCollection(other, request(bill, "150"));
        ASSERT_TRUE(a.ok()) << a.error.toStdString();
        ASSERT_TRUE(b.ok()) << b.error.toStdString();
        EXPECT_EQ(a.receipt.balance, 500);
        EXPECT_EQ(b.receipt.balance, 350);
        other.close();
    }
    QSqlDatabase::removeDatabase(second);
    EXPECT_EQ(receipts(), 2);
    EXPECT_EQ(dueAmounts(bill), (QStringList{"350", "350"}));
}
