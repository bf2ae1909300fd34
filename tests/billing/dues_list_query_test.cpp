// The dues list's rows and totals, and the dates its editor takes.
#include "billing/DuesList.h"
#include "billing/DuesListFixture.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

const QDate d(int day) { return QDate(2024, 3, day); }

QStringList cellsOf(const DuesListRow& r, int last)
{
    return r.cells.mid(0, last);
}

}  // namespace

class DuesListQuery : public DeskTest {
protected:
    // Bills of 10 to 12 March with dues unpaid, partly and fully collected, overpaid and
    // cancelled, an older bill whose dues were collected in the range, and a later bill.
    void SetUp() override
    {
        DeskTest::SetUp();
        QSqlDatabase db = programDb();
        storeDuesBill(db, {1, d(10), 1000, 0, 1000});  // paid in full at billing
        storeDuesBill(db, {2, d(10), 1000, 100, 400});  // partly collected, once more after the range
        storeDuesBill(db, {3, d(11), 500, 0, 0});       // nothing paid
        storeDuesBill(db, {4, d(12), 700, 0, 200});     // the rest collected the same day
        storeDuesBill(db, {5, d(12), 600, 0, 100});     // cancelled
        storeDuesBill(db, {6, d(5), 800, 0, 300});      // billed before the range, collected in it
        storeDuesBill(db, {7, d(13), 400, 0, 0});       // after the range
        storeDuesBill(db, {8, d(12), 300, 0, 300});     // collected beyond its net
        storeReceipt(db, 2, d(11), 300);
        storeReceipt(db, 2, d(20), 100);
        storeReceipt(db, 4, d(12), 500);
        storeReceipt(db, 6, d(11), 200);
        storeReceipt(db, 6, d(12), 100);
        storeReceipt(db, 8, d(12), 200);
        cancelStoredBill(db, 5);
    }
};

TEST_F(DuesListQuery, ListsEachBillOnceWithWhatRemainsAfterLaterReceiptsAndTotalsOnlyLiveBills)
{
    QString error;
    const auto listing = listDues(programDb(), d(10), d(12), false, &error);
    ASSERT_TRUE(listing) << error.toStdString();
    const QList<DuesListRow>& rows = listing->rows;
    ASSERT_EQ(rows.size(), 18);

    using K = DuesListRow::Kind;
    struct Expect {
        int gridRow;
        K kind;
        QStringList cells;  // from column 1
    };
    const Expect expected[] = {
        {1, K::Bill, {"10", "10/03/2024", "PATIENT 1", "1000", "0", "0", "1000", "1000", "0", "1000", "", ""}},
        {2, K::Bill, {"20", "10/03/2024", "PATIENT 2", "1000", "100", "0", "900", "800", "100", "400", "", ""}},
        {3, K::Bill, {"30", "11/03/2024", "PATIENT 3", "500", "0", "0", "500", "0", "500", "0", "", ""}},
        {4, K::Bill, {"40", "12/03/2024", "PATIENT 4", "700", "0", "0", "700", "700", "0", "200", "", ""}},
        // Cancelled: its mark and no figure of the bill, as those count in no total; the 100
        // paid at billing was taken all the same.
        {5, K::Bill, {"50", "12/03/2024", "PATIENT 5", "", "", "", "", "", "CANCELLED", "100", "", ""}},
        // Collected beyond its net: owes nothing, 200 given back out of the 300 paid at billing.
        {6, K::Bill, {"80", "12/03/2024", "PATIENT 8", "300", "0", "0", "300", "500", "0", "100", "", "200"}},
        {7, K::Blank, {"", "", "", "", "", "", "", "", "", "", "", ""}},
        {8, K::Blank, {"", "", "", "", "", "", "", "", "", "", "", ""}},
        // Sale total: the cash kept of the payments at billing, the cancelled bill's
        // included; the refunds given back.
        {9, K::BillsTotal, {"", "", "", "", "", "0", "TOTAL", "", "", "1800", "", "200"}},
        {10, K::Caption, {"", "", "DUES COLLECTION", "", "", "", "", "", "", "", "", ""}},
        // One row per receipt of the range, on the day it was received; paid and due as of now.
        {11, K::Collection, {"20", "11/03/2024", "PATIENT 2", "1000", "100", "0", "900", "800", "100", "0", "300", ""}},
        {12, K::Collection, {"40", "12/03/2024", "PATIENT 4", "700", "0", "0", "700", "700", "0", "0", "500", ""}},
        {13, K::Collection, {"60", "11/03/2024", "PATIENT 6", "800", "0", "0", "800", "600", "200", "0", "200", ""}},
        {14, K::Collection, {"60", "12/03/2024", "PATIENT 6", "800", "0", "0", "800", "600", "200", "0", "100", ""}},
        {15, K::Collection, {"80", "12/03/2024", "PATIENT 8", "300", "0", "0", "300", "500", "0", "0", "200", ""}},
        {16, K::Blank, {"", "", "", "", "", "", "", "", "", "", "", ""}},
        {17, K::Blank, {"", "", "", "", "", "", "", "", "", "", "", ""}},
        // Still owed on the range's bills; collected in the range; all money kept in the range.
        {18, K::Total, {"", "", "", "", "", "", "TOTAL", "", "600", "", "1300", "3100"}},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.gridRow);
        const DuesListRow& r = rows[e.gridRow - 1];
        EXPECT_EQ(r.kind, e.kind);
        EXPECT_EQ(cellsOf(r, DlColumns), e.cells);
    }
    EXPECT_TRUE(rows[4].cancelled);
    EXPECT_EQ(listing->saleTotal, 1800);
    EXPECT_EQ(listing->duesTotal, 600);
    EXPECT_EQ(listing->refundTotal, 200);
    EXPECT_EQ(listing->receivedTotal, 1300);
    EXPECT_EQ(listing->grandTotal, 3100);
    EXPECT_EQ(listing->billCount, 6);
    EXPECT_EQ(listing->collectionCount, 5);
}

// A range whose bills' numbers lie far apart (one numbered long after the others, as a bill
// brought into the range from another day keeps its number) lists every bill as a range of
// close numbers does: the same rows for the other bills, and the far one with all its lines
// and receipts, while the bills numbered between them stay out.
TEST_F(DuesListQuery, BillsWithNumbersFarApartAreListedAsCloseOnesAre)
{
    QSqlDatabase db = programDb();
    const auto close = listDues(db, d(10), d(12), false);
    ASSERT_TRUE(close);
    storeDuesBill(db, {5000, d(11), 250, 10, 40});
    storeDuesBill(db, {4000, d(20), 900, 0, 0});  // between them, on another day
    sql("INSERT INTO SALES (BILL_NO, BILL_DT, SL, ITEM, AMOUNT, DREF) VALUES (5000, '2024-03-11', 2, 'ESR', 50.5, '50000')");
    storeReceipt(db, 5000, d(12), 60);
    storeReceipt(db, 5000, d(25), 25);
    QString error;
    const auto far = listDues(db, d(10), d(12), false, &error);
    ASSERT_TRUE(far) << error.toStdString();

    auto billRows = [](const DuesListing& l) {
        QList<QStringList> out;
        for (const DuesListRow& r : l.rows)
            if (r.kind == DuesListRow::Kind::Bill)
                out << r.cells.mid(0, DlColumns);
        return out;
    };
    QList<QStringList> expected = billRows(*close);
    // Gross 250 + 50.50, discount 10, net 290.50; 40 at billing and 60 + 25 collected since.
    expected << QStringList{"50000", "11/03/2024", "PATIENT 5000", "300.5", "10", "0", "290.5", "125", "165.5",
                            "40", "", ""};
    EXPECT_EQ(billRows(*far), expected);
    EXPECT_EQ(far->billCount, close->billCount + 1);
    EXPECT_EQ(far->collectionCount, close->collectionCount + 1);
    EXPECT_EQ(far->receivedTotal, close->receivedTotal + 60);
}

TEST_F(DuesListQuery, ReceiptsOfACancelledBillCountAsMoneyTaken)
{
    QSqlDatabase db = programDb();
    storeReceipt(db, 5, d(12), 50);
    const auto listing = listDues(db, d(12), d(12), false);
    ASSERT_TRUE(listing);
    const auto cancelledRows = std::count_if(listing->rows.begin(), listing->rows.end(), [](const DuesListRow& r) {
        return r.billNo == 5;
    });
    EXPECT_EQ(cancelledRows, 2);  // listed among the bills and the collections, marked
    for (const DuesListRow& r : listing->rows)
        if (r.billNo == 5)
            EXPECT_EQ(r.cell(DlDue), kCancelledDue);
    // Bills 4, 5 and 8: sale 200 + 100 (taken on 5 at billing) + 300 less 8's refund of 200,
    // nothing owed on the live ones; collected on 4, 6, 8 and the cancelled 5: 500 + 100 + 200
    // + 50 (the 50 was taken before the bill was cancelled).
    EXPECT_EQ(listing->saleTotal, 400);
    EXPECT_EQ(listing->receivedTotal, 850);
    EXPECT_EQ(listing->duesTotal, 0);
    EXPECT_EQ(listing->rows.last().cells.mid(DlDue - 1), (QStringList{"0", "", "850", "1250"}));
}

TEST_F(DuesListQuery, ABillIsReckonedFromItsLowestNumberedLineWhateverOrderItsLinesWereStoredIn)
{
    // Bill 9's saved line becomes its second, without its money columns; its first line, a
    // free one stored after it, holds them with a collection charge of 50. A list that took
    // the line stored first would show the bill without its charge or its payment.
    storeDuesBill(programDb(), {9, d(11), 900, 0, 100});
    sql("UPDATE SALES SET SL = 2, TOT_AMT = 0, PAYMENT = 0 WHERE BILL_NO = 9");
    sql("INSERT INTO SALES (BILL_NO, BILL_DT, SL, ITEM, AMOUNT, TOT_AMT, DISCP, DISCOUNT, D_COL_CH, PAYMENT, DREF) "
        "VALUES (9, '2024-03-11', 1, 'FREE', 0, 900, 0, 0, 50, 100, '90')");
    storeReceipt(programDb(), 9, d(11), 150);
    // Bill 3 as an older data file holds it: a summary without lines, reckoned from itself.
    sql("UPDATE DSALE SET GROSS = 500, NET_AMOUNT = 450, PAYMENT = 20 WHERE BILL_NO = 3");
    sql("DELETE FROM SALES WHERE BILL_NO = 3");
    // A receipt whose bill has no summary any more: shown as the receipt recorded the bill
    // (net 400, 360 left after it).
    collectDue(programDb(), {7, d(13), 400, 0, 0}, d(11), 40);
    sql("DELETE FROM DSALE WHERE BILL_NO = 7");

    QString error;
    const auto listing = listDues(programDb(), d(11), d(11), false, &error);
    ASSERT_TRUE(listing) << error.toStdString();
    using K = DuesListRow::Kind;
    struct Expect {
        K kind;
        qint64 billNo;
        QStringList cells;
    };
    const Expect expected[] = {
        {K::Bill, 3, {"30", "11/03/2024", "PATIENT 3", "500", "50", "0", "450", "20", "430", "20", "", ""}},
        {K::Bill, 9, {"90", "11/03/2024", "PATIENT 9", "900", "0", "50", "950", "250", "700", "100", "", ""}},
        {K::Collection, 2, {"20", "11/03/2024", "PATIENT 2", "1000", "100", "0", "900", "800", "100", "0", "300", ""}},
        {K::Collection, 6, {"60", "11/03/2024", "PATIENT 6", "800", "0", "0", "800", "600", "200", "0", "200", ""}},
        {K::Collection, 7, {"70", "11/03/2024", "PATIENT 7", "400", "0", "", "400", "40", "BILL DELETED", "0", "40", ""}},
        {K::Collection, 9, {"90", "11/03/2024", "PATIENT 9", "900", "0", "50", "950", "250", "700", "0", "150", ""}},
    };
    QList<DuesListRow> listed;
    for (const DuesListRow& r : listing->rows)
        if (r.kind == K::Bill || r.kind == K::Collection)
            listed << r;
    ASSERT_EQ(listed.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(listed[i].kind, expected[i].kind);
        EXPECT_EQ(listed[i].billNo, expected[i].billNo);
        EXPECT_FALSE(listed[i].cancelled);
        EXPECT_EQ(listed[i].cells, expected[i].cells);
    }
    EXPECT_EQ(listing->saleTotal, 120);
    EXPECT_EQ(listing->duesTotal, 1130);
    EXPECT_EQ(listing->receivedTotal, 690);
}

// The list takes a bill for cancelled by the mark on any of its lines, read as a single
// bill's figures read it: blanks around the mark ignored, anything else about it not.
TEST_F(DuesListQuery, TheCancelledMarkOnAnyLineIsReadAsTheBillsOwnFiguresReadIt)
{
    const struct {
        const char* remark;
        bool cancelled;
    } cases[] = {
        {"CANCELLED", true}, {"  CANCELLED  ", true}, {"cancelled", false}, {"CANCELLED.", false},
        {"\tCANCELLED", false}, {"CANCEL LED", false}, {"", false}, {"   ", false}, {"ऋCANCELLED", false},
    };
    QSqlDatabase db = programDb();
    qint64 billNo = 100;
    for (const auto& c : cases) {
        storeDuesBill(db, {billNo, d(15), 300, 0, 100});
        sql("INSERT INTO SALES (BILL_NO, BILL_DT, SL, ITEM, AMOUNT, RPT_REM, DREF) VALUES (?, '2024-03-15', 2, 'ESR', "
            "50, ?, ?)",
            {billNo, QString::fromUtf8(c.remark), QString::number(billNo * 10)});
        EXPECT_EQ(isCancelledRemark(QString::fromUtf8(c.remark)), c.cancelled) << c.remark;
        ++billNo;
    }
    QString error;
    const auto listing = listDues(db, d(15), d(15), false, &error);
    ASSERT_TRUE(listing) << error.toStdString();
    ASSERT_EQ(listing->billCount, int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const DuesListRow& r = listing->rows[qsizetype(i)];
        SCOPED_TRACE(cases[i].remark);
        EXPECT_EQ(r.billNo, 100 + qint64(i));
        EXPECT_EQ(r.cancelled, cases[i].cancelled);
        EXPECT_EQ(r.cell(DlDue), cases[i].cancelled ? kCancelledDue : QStringLiteral("250"));
    }
}

TEST_F(DuesListQuery, ARangeWithoutBillsOrReceiptsGivesTheBareTotals)
{
    const auto listing = listDues(programDb(), d(1), d(2), false);
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->rows.size(), 4);
    EXPECT_EQ(listing->rows[0].cells, QStringList(DlColumns));
    EXPECT_EQ(listing->rows[1].cell(DlNet), "TOTAL");
    EXPECT_EQ(listing->rows[1].cell(DlSale), "");
    EXPECT_EQ(listing->rows[2].cell(DlName), "DUES COLLECTION");
    EXPECT_EQ(listing->rows[3].cells, (QStringList{"", "", "", "", "", "", "TOTAL", "", "0", "", "0", "0"}));
}

TEST_F(DuesListQuery, AnUnreadableDataFileIsAFailureNotAnEmptyList)
{
    sql("DROP TABLE RECEIVE");
    QString error;
    EXPECT_FALSE(listDues(programDb(), d(10), d(12), false, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(DuesListDate, TypedFormsGiveTheirDateOrNone)
{
    const QDate today(2024, 3, 16);
    struct Case {
        const char* typed;
        QDate want;  // null: refused
    };
    const Case cases[] = {
        {"16", d(16)},          {"5", d(5)},           {"163", d(16)},          {"1603", d(16)},
        {"16/03", d(16)},       {"160324", d(16)},     {"16/03/24", d(16)},     {"16/03/2024", d(16)},
        {"16-03-2024", d(16)},  {"16.03.2024", d(16)}, {" 9/03/2024", d(9)},    {"01/01/30", QDate(1930, 1, 1)},
        {"16/03/45", QDate(1945, 3, 16)},             {"29/02/2024", QDate(2024, 2, 29)},
        {"31/12/29", QDate(2029, 12, 31)},
        {"", {}},               {"0", {}},             {"31/04/2024", {}},      {"16/13/2024", {}},
        {"29/02/2023", {}},     {"16/3/2024", {}},     {"16/3/", {}},           {"16/3", {}},
        {"ab/03/2024", {}},     {"16/ab/2024", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto got = readDuesListDate(QString::fromLatin1(c.typed), today);
        if (c.want.isNull())
            EXPECT_FALSE(got) << got->toString(Qt::ISODate).toStdString();
        else
            EXPECT_EQ(got, c.want);
    }
}
