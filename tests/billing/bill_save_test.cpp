// Building a bill's rows and storing them: numbering, the checks inside the saving
// transaction, and what a failure leaves behind.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/BillLine.h"
#include "billing/BillSave.h"
#include "billing/SampleDraft.h"
#include "data/Database.h"

#include <QSqlQuery>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

TEST(BillRows, OneSalesRowPerBillableLineInTableOrder)
{
    const QList<QVariantList> rows = salesRows(sampleDraft());
    ASSERT_EQ(rows.size(), 2);  // the free line is not stored
    const QVariantList& r = rows.at(1);
    ASSERT_EQ(r.size(), 41);
    const QVariantList expected{
        57, "2024-03-05", "RAVI", 2, "BS", 1.0, 180.0, 180.0, "Dr. RAMAN", "7", "G7", "Single", " ", "7",
        "DESK", "", "ADM", "10:35:12",
        150.5, // payment with its paise: 340 = 150.5 paid + 189.5 due
        10,    // discount as typed
        10.0, "CGS", 12, "17", "Mr. ", "35", "Yrs./M", 300, 189.5, 0.0, "BIOCHEMISTRY", "BIO", 2, "ALP,BS,",
        "SD-BS", " ",            // an empty UHID is stored as a blank
        "9876543210",            // the mobile number without its leading blanks
        50.0, " ",               // no sales person: a blank
        "2024-03-06",            // a medical date that is no date: today
        " "};                    // no test place: a blank
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ(r.at(i).toString(), expected.at(i).toString()) << "column " << i + 1;
    EXPECT_EQ(rows.at(0).at(3).toInt(), 1);
    EXPECT_EQ(rows.at(0).at(4).toString(), QStringLiteral("ALP"));

    BillDraft d = sampleDraft();
    d.payment = QStringLiteral("151.5");
    d.patientType.clear();
    d.rows[0][ColDrcp - 1] = QStringLiteral("99999");  // no sensible percentage
    const QVariantList first = salesRows(d).at(0);
    EXPECT_DOUBLE_EQ(first.at(18).toDouble(), 151.5);
    EXPECT_EQ(first.at(21).toString(), QStringLiteral(" "));
    EXPECT_EQ(first.at(22).toInt(), 0);
}

TEST(BillRows, SummaryRowAndTheEndMarker)
{
    BillDraft d = sampleDraft();
    const QVariantList s = dsaleRow(d);
    ASSERT_EQ(s.size(), 16);
    EXPECT_EQ(s.at(0).toInt(), 57);
    EXPECT_EQ(s.at(2).toString(), QStringLiteral("10:35:12"));
    EXPECT_DOUBLE_EQ(s.at(4).toDouble(), 300);
    EXPECT_EQ(s.at(5).toInt(), 10);
    EXPECT_DOUBLE_EQ(s.at(6).toDouble(), 340);
    EXPECT_DOUBLE_EQ(s.at(7).toDouble(), 150.5);  // the payment with its paise, beside the due
    EXPECT_DOUBLE_EQ(s.at(8).toDouble(), 189.5);
    EXPECT_DOUBLE_EQ(s.at(9).toDouble(), 0);
    // The last row walked is an empty row: a blank group and code 0.
    EXPECT_EQ(s.at(11).toString(), QStringLiteral(" "));
    EXPECT_EQ(s.at(12).toInt(), 0);
    EXPECT_DOUBLE_EQ(s.at(15).toDouble(), 40);

    // Nothing below an end marker is stored.
    d.rows[1] = line(QStringLiteral("END"), QStringLiteral("0"));
    EXPECT_EQ(salesRows(d).size(), 1);
    EXPECT_EQ(billableLineCount(d), 1);
    EXPECT_EQ(dsaleRow(d).at(11).toString(), QStringLiteral("BIO"));
}

TEST(BillRows, TypedShortDatesAndTheBarCodeText)
{
    const QDate today(2026, 7, 20);
    struct Case {
        const char* typed;
        QDate date;
    };
    for (const Case& c : std::initializer_list<Case>{{"05/03/2024", {2024, 3, 5}},
                                                     {"05-03-2024", {2024, 3, 5}},
                                                     {"05.03.2024", {2024, 3, 5}},
                                                     {"5", {2026, 7, 5}},
                                                     {"05/03", {2026, 3, 5}},
                                                     {"05/03/24", {2024, 3, 5}},
                                                     {"31/02/2024", {}},
                                                     {"5/3/2024", {}},
                                                     {"", {}},
                                                     {"ab/03/2024", {}}}) {
        const auto d = typedBillDate(QString::fromLatin1(c.typed), today);
        EXPECT_EQ(d.value_or(QDate()), c.date) << c.typed;
    }
    EXPECT_EQ(composeUhid(QStringLiteral(" 125 "), QStringLiteral("05/03/2024"), QStringLiteral("17"), QTime(10, 35, 12)),
              QStringLiteral("125050320241710:35:12"));
    EXPECT_EQ(composeUhid(QString(), QStringLiteral("05/03/2024"), QStringLiteral("3"), QTime(9, 5, 0)),
              QStringLiteral("05032024309:05:00"));
}

class BillSave : public DeskTest {
protected:
    QSqlDatabase db() const { return programDb(); }
    int count(const QString& sqlText, const QVariantList& values = {})
    {
        QSqlQuery q = db::exec(db(), sqlText, values);
        return q.next() ? q.value(0).toInt() : -1;
    }
    QStringList names(qint64 billNo)
    {
        QStringList out;
        QSqlQuery q = db::exec(db(), QStringLiteral("SELECT WT_NAME || ':' || ITEM FROM SALES WHERE BILL_NO = ? ORDER BY SL"),
                               {billNo});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

TEST_F(BillSave, NumbersFollowTheStoredBills)
{
    EXPECT_EQ(nextBillNo(db()), 1);
    EXPECT_EQ(nextRefNo(db(), false, QDate(2024, 3, 5)), 1);
    // References compare as numbers: 10 follows 9.
    for (auto [bill, date, ref] : std::initializer_list<std::tuple<int, const char*, const char*>>{
             {40000, "2024-03-04", "9"}, {41000, "2024-03-04", "10"}, {41001, "2024-03-05", " 3"}})
        sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, DREF) VALUES (?, ?, ?)"), {bill, date, ref});
    // Bill numbers run past the 16-bit range.
    EXPECT_EQ(nextBillNo(db()), 41002);
    EXPECT_EQ(nextRefNo(db(), false, QDate(2024, 3, 5)), 11);
    EXPECT_EQ(nextRefNo(db(), true, QDate(2024, 3, 5)), 4);
    EXPECT_EQ(nextRefNo(db(), true, QDate(2024, 3, 6)), 1);
}

// No bill is saved under a number that leaves none for the next bill, and once the last one
// is taken every way of numbering a bill says the numbers are used up.
TEST_F(BillSave, BillNumbersEndAtTheLastOne)
{
    const qint64 last = kLastBillNo;
    ASSERT_LT(last, qint64(INT32_MAX));  // the number after it still fits the columns
    struct Case {
        const char* what;
        qint64 largestStored;  // 0: no bill yet
        const char* typed;
        bool network;
        SaveResult::Status status;
    };
    const Case cases[] = {
        {"no number typed, numbers left", 6, "", false, SaveResult::Status::NoBillNo},
        {"the last number typed", 0, "2147483646", false, SaveResult::Status::Saved},
        {"the column's own last number typed", 0, "2147483647", false, SaveResult::Status::BillNoTooLarge},
        {"a number past the column typed", 0, "99999999999", false, SaveResult::Status::BillNoTooLarge},
        {"the number before the last drawn", 2147483645, "", true, SaveResult::Status::Saved},
        {"nothing left to draw", 2147483646, "", true, SaveResult::Status::BillNosUsedUp},
        {"a taken number typed, nothing left", 2147483646, "5", false, SaveResult::Status::BillNosUsedUp},
        {"no number typed, nothing left", 2147483646, "", false, SaveResult::Status::BillNosUsedUp},
    };
    for (const Case& c : cases) {
        sql(QStringLiteral("DELETE FROM SALES"));
        sql(QStringLiteral("DELETE FROM DSALE"));
        if (c.largestStored > 0) {
            sql(QStringLiteral("INSERT INTO DSALE (BILL_NO, BILL_DT, DREF) VALUES (5, '2020-01-01', '1')"));
            sql(QStringLiteral("INSERT INTO DSALE (BILL_NO, BILL_DT, DREF) VALUES (?, '2020-01-01', '2')"),
                {c.largestStored});
        }
        BillDraft d = sampleDraft();
        d.billNo = QString::fromLatin1(c.typed);
        SaveOptions o;
        o.network = c.network;
        const SaveResult r = saveBill(db(), d, o);
        EXPECT_EQ(r.status, c.status) << c.what;
        if (r.ok())
            EXPECT_LE(r.billNo, last) << c.what;
        else
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SALES")), 0) << c.what;
    }
    bool usedUp = false;
    QString why;
    EXPECT_FALSE(nextBillNo(db(), &why, &usedUp));
    EXPECT_TRUE(usedUp);
    EXPECT_EQ(why, billNosUsedUpText());
}

TEST_F(BillSave, NextReferenceReadsEveryReferenceByItsLeadingNumberFromTheIndex)
{
    struct Case {
        const char* refs;  // stored references, "|" between them
        bool daily;
        qint64 next;
    };
    const Case cases[] = {
        {"", false, 1},
        {"9|10| 3", false, 11},     // by value, not as text
        {"12A|7", false, 13},       // a leading number counts
        {"ABC|X7", false, 1},       // texts without a leading number are 0
        {"-5|2", false, 3},
        {"4.5", false, 5},          // brought to the even whole number: 4, then one more
        {"9|10| 3", true, 4},       // the day's own: 10 and 9 are of the day before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refs);
        sql(QStringLiteral("DELETE FROM SALES"));
        int bill = 0;
        const QStringList refs = QString::fromLatin1(c.refs).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (const QString& ref : refs) {
            const char* day = c.daily && ref != QLatin1String(" 3") ? "2024-03-04" : "2024-03-05";
            sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, DREF) VALUES (?, ?, ?)"), {++bill, day, ref});
        }
        EXPECT_EQ(nextRefNo(db(), c.daily, QDate(2024, 3, 5)), c.next);
    }

    // The newest bill deleted: its number and reference are drawn again.
    sql(QStringLiteral("DELETE FROM SALES"));
    ASSERT_TRUE(saveBill(db(), sampleDraft(), {}).ok());
    EXPECT_EQ(nextRefNo(db(), false, QDate(2024, 3, 5)), 18);
    sql(QStringLiteral("DELETE FROM SALES WHERE BILL_NO = 57"));
    sql(QStringLiteral("DELETE FROM DSALE WHERE BILL_NO = 57"));
    EXPECT_EQ(nextRefNo(db(), false, QDate(2024, 3, 5)), 1);
    EXPECT_EQ(nextBillNo(db()), 1);

    // The largest reference comes from the file's index, not from a walk over every bill.
    const QString steps = test::planOf(db(), QStringLiteral("SELECT MAX(DREF*1.0) FROM SALES"));
    EXPECT_TRUE(steps.contains(QLatin1String("SALES_REF_NUMBER"), Qt::CaseInsensitive)) << steps.toStdString();
}

TEST_F(BillSave, StoresTheBillInOneGo)
{
    const SaveResult r = saveBill(db(), sampleDraft(), {});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.billNo, 57);
    EXPECT_FALSE(r.billNoRedrawn);
    EXPECT_EQ(names(57), (QStringList{"RAVI:ALP", "RAVI:BS"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DSALE WHERE BILL_NO = 57 AND DREF = '17'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SALES WHERE USER_PASS IS NULL OR USER_PASS <> ''")), 0);
    EXPECT_EQ(nextBillNo(db()), 58);
    EXPECT_EQ(nextRefNo(db(), true, QDate(2024, 3, 5)), 18);
}

TEST_F(BillSave, AnotherBillUnderTheNumberIsLeftAlone)
{
    BillDraft other = sampleDraft();
    other.name = QStringLiteral("OTHER DESK");
    other.ref = QStringLiteral("16");
    ASSERT_TRUE(saveBill(db(), other, {}).ok());

    // This desk drew 57 too before the other desk saved: it gets a new number.
    const SaveResult r = saveBill(db(), sampleDraft(), {});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_TRUE(r.billNoRedrawn);
    EXPECT_EQ(r.billNo, 58);
    EXPECT_EQ(names(57), (QStringList{"OTHER DESK:ALP", "OTHER DESK:BS"}));
    EXPECT_EQ(names(58), (QStringList{"RAVI:ALP", "RAVI:BS"}));

    // The bill a screen saved itself is replaced when saved again.
    BillDraft again = sampleDraft();
    again.billNo = QStringLiteral("58");
    again.rows[0] = QStringList(15, QString());
    SaveOptions own;
    own.ownBillNo = 58;
    const SaveResult r2 = saveBill(db(), again, own);
    ASSERT_TRUE(r2.ok()) << r2.error.toStdString();
    EXPECT_EQ(r2.billNo, 58);
    EXPECT_EQ(names(58), QStringList{"RAVI:BS"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DSALE")), 2);
}

TEST_F(BillSave, ReferenceNumberIsCheckedInsideTheSave)
{
    ASSERT_TRUE(saveBill(db(), sampleDraft(), {}).ok());
    BillDraft d = sampleDraft();
    d.billNo = QStringLiteral("58");
    for (const char* ref : {"17", "017", " 17"}) {
        d.ref = QString::fromLatin1(ref);
        EXPECT_EQ(saveBill(db(), d, {}).status, SaveResult::Status::RefTaken) << ref;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DSALE")), 1);
    // The same number on another day is another reference.
    d.ref = QStringLiteral("17");
    d.billDate = QStringLiteral("06/03/2024");
    EXPECT_TRUE(saveBill(db(), d, {}).ok());
}

TEST_F(BillSave, AReferenceIsTakenByAnotherBillOfTheDayByValueOrAsTheSameText)
{
    const char* day = "2024-03-05";
    // The day's references as stored: on bill lines, on a summary row alone, on the day before.
    for (const auto& [bill, date, ref] : std::initializer_list<std::tuple<int, const char*, QString>>{
             {1, day, QStringLiteral("17")}, {2, day, QStringLiteral("12A")}, {3, day, QStringLiteral(" ABC ")},
             {4, day, QStringLiteral("0025")}, {5, day, QStringLiteral("1.5e1")},
             {6, day, QString(QChar(0x00A0)) + QStringLiteral("40")}, {8, "2024-03-04", QStringLiteral("30")}})
        sql(QStringLiteral("INSERT INTO SALES (BILL_NO, SL, BILL_DT, DREF) VALUES (?, 1, ?, ?)"), {bill, date, ref});
    sql(QStringLiteral("INSERT INTO SALES (BILL_NO, SL, BILL_DT, DREF) VALUES (9, 1, ?, NULL)"), {day});
    sql(QStringLiteral("INSERT INTO DSALE (BILL_NO, BILL_DT, DREF) VALUES (7, ?, '55')"), {day});
    struct Case {
        const char* ref;
        qint64 exceptBillNo;
        bool taken;
    };
    const Case cases[] = {
        {"17", 0, true},    {"017", 0, true},   {" 17 ", 0, true},  {"17.0", 0, true},
        {"17", 1, false},   // the bill's own reference
        {"18", 0, false},   {"1", 0, false},    {"170", 0, false},
        {"12A", 0, true},   {" 12A", 0, true},  {"12", 0, false},   {"12a", 0, false},
        {"ABC", 0, true},   {"ABD", 0, false},  {"0", 0, false},
        {"25", 0, true},    {"15", 0, true},    {"40", 0, true},    {"55", 0, true},
        {"30", 0, false},   // only the day before
        {"  ", 0, true},    // a reference never stored reads as a blank one
    };
    for (const Case& c : cases)
        EXPECT_EQ(refInUse(db(), QString::fromLatin1(c.ref), QDate(2024, 3, 5), c.exceptBillNo), c.taken)
            << c.ref << " except " << c.exceptBillNo;

    // The candidates come from the index on the day and the leading number.
    const QString steps =
        test::planOf(db(), QStringLiteral("SELECT DREF FROM SALES WHERE BILL_DT = ? AND DREF*1.0 BETWEEN ? AND ?"),
                     {QString::fromLatin1(day), 16.5, 17.5});
    EXPECT_TRUE(steps.contains(QLatin1String("SALES_DAY_REF_NUMBER"), Qt::CaseInsensitive)) << steps.toStdString();
}

TEST_F(BillSave, RefusesABillWithoutNumberReferenceOrLine)
{
    struct Case {
        const char* what;
        std::function<void(BillDraft&)> change;
        SaveResult::Status status;
    };
    const QList<Case> cases{
        {"bill number 0", [](BillDraft& d) { d.billNo = QStringLiteral("0"); }, SaveResult::Status::NoBillNo},
        {"no bill number", [](BillDraft& d) { d.billNo.clear(); }, SaveResult::Status::NoBillNo},
        {"blank reference", [](BillDraft& d) { d.ref = QStringLiteral("  "); }, SaveResult::Status::NoRef},
        {"only a free line",
         [](BillDraft& d) {
             d.rows[0] = QStringList(15, QString());
             d.rows[2] = QStringList(15, QString());
         },
         SaveResult::Status::NoLines},
    };
    for (const Case& c : cases) {
        BillDraft d = sampleDraft();
        c.change(d);
        EXPECT_EQ(saveBill(db(), d, {}).status, c.status) << c.what;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SALES")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DSALE")), 0);
}

TEST_F(BillSave, AFailedWriteLeavesNothingBehind)
{
    ASSERT_TRUE(saveBill(db(), sampleDraft(), {}).ok());
    test::refuseRows(db(), QStringLiteral("no_summary"), QStringLiteral("INSERT"), QStringLiteral("DSALE"), {},
                     QStringLiteral("disk is full"));
    BillDraft d = sampleDraft();
    d.billNo = QStringLiteral("58");
    d.ref = QStringLiteral("18");
    const SaveResult r = saveBill(db(), d, {});
    EXPECT_EQ(r.status, SaveResult::Status::Failed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("disk is full"))) << r.error.toStdString();
    EXPECT_TRUE(names(58).isEmpty());
    // The bill saved before the failure is still whole.
    EXPECT_EQ(names(57).size(), 2);

    // Replacing its own bill, a failed save keeps the old rows.
    SaveOptions own;
    own.ownBillNo = 57;
    EXPECT_EQ(saveBill(db(), sampleDraft(), own).status, SaveResult::Status::Failed);
    EXPECT_EQ(names(57).size(), 2);
}

TEST_F(BillSave, NetworkModeDrawsTheNumbersAndComposesTheBarCode)
{
    ASSERT_TRUE(saveBill(db(), sampleDraft(), {}).ok());
    BillDraft d = sampleDraft();
    d.billNo.clear();
    d.ref.clear();
    SaveOptions net;
    net.network = true;
    net.refDaily = true;
    const SaveResult r = saveBill(db(), d, net);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.billNo, 58);
    EXPECT_EQ(r.ref, QStringLiteral("18"));
    EXPECT_EQ(r.uhid, QStringLiteral("58050320241810:35:12"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SALES WHERE DUHID = ? AND DREF = '18'"), {r.uhid}), 2);

    // A UHID the user typed is kept; one the screen composed follows a redrawn number.
    d.uhid = QStringLiteral("CARD-4411");
    EXPECT_EQ(saveBill(db(), d, net).uhid, QStringLiteral("CARD-4411"));
    BillDraft composed = sampleDraft();
    composed.ref = QStringLiteral("30");
    composed.uhid = composeUhid(QStringLiteral("57"), composed.billDate, composed.ref, composed.time);
    composed.uhidComposed = true;
    const SaveResult r3 = saveBill(db(), composed, {});
    ASSERT_TRUE(r3.ok());
    EXPECT_EQ(r3.billNo, 60);
    EXPECT_EQ(r3.uhid, QStringLiteral("60050320243010:35:12"));
}

TEST_F(BillSave, AmountsAreStoredAsTheBoxesShowThemOrRefused)
{
    // Grouped digits are read whole (the payment "1,500" was stored as 1).
    struct Stored {
        const char *payment, *discount, *lineAmount;
        double paymentStored;
        qint64 discountStored;
        double amountStored;
    };
    qint64 bill = 100;
    // The payment keeps its paise (it was brought to a whole number beside a due with them).
    for (const Stored& c : std::initializer_list<Stored>{{"1,500", "1,250", "1,250", 1500, 1250, 1250},
                                                         {"12,34,567.50", "10", "12,34,567.50", 1234567.5, 10, 1234567.5},
                                                         {"150.5", "10", "120", 150.5, 10, 120}}) {
        BillDraft d = sampleDraft();
        d.billNo = QString::number(++bill);
        d.ref = QString::number(bill);
        d.payment = QString::fromLatin1(c.payment);
        d.discountTyped = QString::fromLatin1(c.discount);
        d.rows[0] = line(QStringLiteral("ALP"), QString::fromLatin1(c.lineAmount));
        ASSERT_TRUE(saveBill(db(), d, {}).ok()) << c.payment;
        QSqlQuery q = db::exec(db(), QStringLiteral("SELECT PAYMENT, DISCP, AMOUNT FROM SALES WHERE BILL_NO = ? AND SL = 1"),
                               {bill});
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), c.paymentStored) << c.payment;
        EXPECT_EQ(q.value(1).toLongLong(), c.discountStored) << c.discount;
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.amountStored) << c.lineAmount;
    }

    // An amount its column cannot hold is refused, never stored as 0 (it was, while the
    // screen showed a refund).
    struct Refused {
        const char *payment, *discount, *gross, *field, *message;
    };
    for (const Refused& c : std::initializer_list<Refused>{
             {"2500000000", "10", "300.00", "PAYMENT", "PAYMENT IS TOO LARGE: THE BILL CANNOT STORE IT"},
             {"150", "3,000,000,000", "300.00", "DISCP", "DISCOUNT IS TOO LARGE: THE BILL CANNOT STORE IT"},
             {"150", "10", "99999999999.00", "TOT_AMT", "TOTAL AMOUNT IS TOO LARGE: THE BILL CANNOT STORE IT"}}) {
        BillDraft d = sampleDraft();
        d.payment = QString::fromLatin1(c.payment);
        d.discountTyped = QString::fromLatin1(c.discount);
        d.gross = QString::fromLatin1(c.gross);
        const SaveResult r = saveBill(db(), d, {});
        EXPECT_EQ(r.status, SaveResult::Status::TooLarge) << c.payment;
        EXPECT_EQ(r.field, QString::fromLatin1(c.field)) << c.payment;
        EXPECT_EQ(amountTooLargeText(r.field), QString::fromLatin1(c.message));
    }
    // The discount is kept as typed in whole-number columns: a fraction is refused whole (10.5
    // was stored as 10 beside a net reckoned from 10.5), 10.00 is the whole 10.
    for (const char* typed : {"10.5", "0.25", "12.50"}) {
        BillDraft d = sampleDraft();
        d.discountTyped = QString::fromLatin1(typed);
        const SaveResult r = saveBill(db(), d, {});
        EXPECT_EQ(r.status, SaveResult::Status::NotWhole) << typed;
        EXPECT_EQ(r.field, QStringLiteral("DISCP")) << typed;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SALES WHERE BILL_NO = 57")), 0);
    BillDraft whole = sampleDraft();
    whole.discountTyped = QStringLiteral("10.00");
    ASSERT_TRUE(saveBill(db(), whole, {}).ok());
    EXPECT_EQ(count(QStringLiteral("SELECT DISCP FROM SALES WHERE BILL_NO = 57 AND SL = 1")), 10);
}

TEST_F(BillSave, AnAmountBoxHoldingNoAmountIsRefusedNotStoredAsZero)
{
    // The payment "1e9" and "Rs.300" were stored as 0; "1e10" was told as too large.
    struct Refused {
        const char *payment, *discount, *collection, *field, *message;
    };
    for (const Refused& c : std::initializer_list<Refused>{
             {"1e9", "10", "50", "PAYMENT", "PAYMENT IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)"},
             {"Rs.300", "10", "50", "PAYMENT", "PAYMENT IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)"},
             {"1e10", "10", "50", "PAYMENT", "PAYMENT IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)"},
             {"150", "1,50,0", "50", "DISCP", "DISCOUNT IS NOT AN AMOUNT: TYPE IT IN DIGITS (300 OR 1,500)"},
             {"150", "10", "5O", "D_COL_CH",
              "COLLECTION CHARGE IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)"}}) {
        BillDraft d = sampleDraft();
        d.payment = QString::fromLatin1(c.payment);
        d.discountTyped = QString::fromLatin1(c.discount);
        d.collection = QString::fromLatin1(c.collection);
        const SaveResult r = saveBill(db(), d, {});
        EXPECT_EQ(r.status, SaveResult::Status::NotAnAmount) << c.payment;
        EXPECT_EQ(r.field, QString::fromLatin1(c.field)) << c.payment;
        EXPECT_EQ(notAnAmountText(r.field), QString::fromLatin1(c.message));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SALES")), 0);
    // A box left blank is 0, as before.
    BillDraft d = sampleDraft();
    d.payment.clear();
    d.collection = QStringLiteral(" ");
    ASSERT_TRUE(saveBill(db(), d, {}).ok());
    EXPECT_EQ(count(QStringLiteral("SELECT PAYMENT FROM SALES WHERE SL = 1")), 0);
}

TEST_F(BillSave, AnImpossibleDateIsRefusedNotTakenAsToday)
{
    struct Case {
        const char *billDate, *medDate;
        SaveResult::Status status;
        const char* field;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"05/03/2024", "31/02/2026", SaveResult::Status::BadDate, "M_DT"},  // was stored as today
             {"05/03/2024", "31/04/2026", SaveResult::Status::BadDate, "M_DT"},
             {"30/02/2024", "  /  /    ", SaveResult::Status::BadDate, "BILL_DT"}}) {
        BillDraft d = sampleDraft();
        d.billDate = QString::fromLatin1(c.billDate);
        d.medDate = QString::fromLatin1(c.medDate);
        const SaveResult r = saveBill(db(), d, {});
        EXPECT_EQ(r.status, c.status) << c.medDate;
        EXPECT_EQ(r.field, QString::fromLatin1(c.field)) << c.medDate;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SALES")), 0);

    // A blank medical date stands for today, a real one is stored as typed.
    BillDraft d = sampleDraft();
    d.medDate = QStringLiteral("28/02/2026");
    ASSERT_TRUE(saveBill(db(), d, {}).ok());
    QSqlQuery q = db::exec(db(), QStringLiteral("SELECT M_DT FROM DSALE WHERE BILL_NO = 57"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("2026-02-28"));
}
