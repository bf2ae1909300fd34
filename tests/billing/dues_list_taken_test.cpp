// The dues list's money taken, listed with the keys of the form and printed: the payment at
// billing of a bill cancelled afterwards is money taken, as its later receipts are; a receipt
// whose bill was deleted or purged shows the bill as the receipt recorded it, owing nothing; and every bill's
// figures are those of its stored lines.
#include "billing/BillDelete.h"
#include "billing/BillFigures.h"
#include "billing/DuesList.h"
#include "billing/DuesListFixture.h"
#include "billing/FRMDULIST.h"
#include "common/FormNames.h"
#include "data/Users.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>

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

// The printed list read back from its pages: the texts of each listing row by column, a
// column printed empty where the row has no text in it.
QMap<int, QStringList> printedRows(const DuesListing& listing)
{
    QMap<int, QStringList> out;
    auto rpt = duesListReport(listing);
    EXPECT_TRUE(rpt);
    if (!rpt)
        return out;
    const PageModel m = rpt->pages();
    for (const Page& page : m.pages)
        for (const PlacedBand& b : page.bands)
            if (b.section == ReportLayout::Detail)
                out[b.row] = QStringList(DlColumns);
    for (const Page& page : m.pages)
        for (int c = 1; c <= DlColumns; ++c)
            for (const PageItem* it : page.itemsOf(QStringLiteral("TXTC%1").arg(c)))
                out[it->row][c - 1] = it->text;
    return out;
}

class DuesListTaken : public DeskTest {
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
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        typeKeys("31/03/2024");
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        return f;
    }

    // The grid from row 1 and the printed list both read `expected`, and nothing follows.
    void expectListed(FRMDULIST* f, const QList<QStringList>& expected)
    {
        ASSERT_TRUE(f->listing());
        ASSERT_EQ(f->listing()->rows.size(), expected.size());
        const QMap<int, QStringList> printed = printedRows(*f->listing());
        ASSERT_EQ(printed.size(), expected.size());
        for (int r = 1; r <= int(expected.size()); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(gridRow(f->MF3, r), expected[r - 1]);
            EXPECT_EQ(printed.value(r - 1), expected[r - 1]);
        }
        EXPECT_EQ(gridRow(f->MF3, int(expected.size()) + 1).join(""), "");
    }
};

const QStringList kFree(DlColumns);

}  // namespace

// FARAH, net 120, paid 50 at billing and 30 on the 15th, then cancelled: the 50 stands as her
// row's sale amount and counts with the 30 in every total. A cancelled bill paid beyond its
// net counts what was kept of its payment (250 less the 50 given back). Neither shows its
// gross, net or due, nor adds to the dues.
TEST_F(DuesListTaken, ABillCancelledAfterMoneyWasTakenCountsItsPaymentAtBillingAsTaken)
{
    QSqlDatabase db = programDb();
    const DuesBill farah{1, d(4), 120, 0, 50, QStringLiteral("FARAH")};
    storeDuesBill(db, farah);
    collectDue(db, farah, d(15), 30);
    cancelStoredBill(db, 1);
    storeDuesBill(db, {2, d(5), 200, 0, 250});
    cancelStoredBill(db, 2);
    storeDuesBill(db, {3, d(6), 500, 0, 100});

    FRMDULIST* f = listMarch();
    ASSERT_TRUE(f);
    // Before, the two cancelled rows had no sale amount: 100 sale, 130 taken in all, where
    // 50 + 200 + 100 + 30 was taken.
    expectListed(f, {
                        {"10", "04/03/2024", "FARAH", "", "", "", "", "", "CANCELLED", "50", "", ""},
                        {"20", "05/03/2024", "PATIENT 2", "", "", "", "", "", "CANCELLED", "200", "", "50"},
                        {"30", "06/03/2024", "PATIENT 3", "500", "0", "0", "500", "100", "400", "100", "", ""},
                        kFree,
                        kFree,
                        {"", "", "", "", "", "0", "TOTAL", "", "", "350", "", "50"},
                        {"", "", "DUES COLLECTION", "", "", "", "", "", "", "", "", ""},
                        {"10", "15/03/2024", "FARAH", "", "", "", "", "", "CANCELLED", "0", "30", ""},
                        kFree,
                        kFree,
                        {"", "", "", "", "", "", "TOTAL", "", "400", "", "30", "380"},
                    });
    const DuesListing& l = *f->listing();
    EXPECT_EQ(l.saleTotal, 350);
    EXPECT_EQ(l.refundTotal, 50);
    EXPECT_EQ(l.duesTotal, 400);
    EXPECT_EQ(l.receivedTotal, 30);
    EXPECT_EQ(l.grandTotal, 380);
}

// ELLA, net 400, paid 300, 100 collected on the 9th, then deleted: her receipt shows the bill
// paid in full, as the receipt recorded it. A bill purged after two receipts shows at each
// what it recorded then. Nothing of a bill that is gone is owed: each receipt says the bill
// is deleted in the place of a due, and none counts among the dues.
TEST_F(DuesListTaken, AReceiptWhoseBillIsGoneShowsTheBillAsTheReceiptRecordedIt)
{
    QSqlDatabase db = programDb();
    const DuesBill ella{5, d(1), 400, 0, 300, QStringLiteral("ELLA")};
    storeDuesBill(db, ella);
    collectDue(db, ella, d(9), 100);
    ASSERT_EQ(deleteBill(db, 5, users::SADM, Edition::Barcode).status, DeleteResult::Status::Deleted);
    const DuesBill purged{6, d(20, 2), 400, 0, 100};
    storeDuesBill(db, purged);
    collectDue(db, purged, d(5), 200);
    collectDue(db, purged, d(12), 100);
    ASSERT_EQ(purgeBills(db, d(20, 2), d(20, 2), users::SADM, Edition::Barcode).status,
              DeleteResult::Status::Deleted);

    FRMDULIST* f = listMarch();
    ASSERT_TRUE(f);
    // Before, ELLA's row read 400 | 0 | 400 | 100 | 300: a due of 300 on a bill paid in full,
    // the receipts alone taken for all that was paid; the purged bill's rows likewise.
    expectListed(f, {
                        kFree,
                        {"", "", "", "", "", "", "TOTAL", "", "", "", "", ""},
                        {"", "", "DUES COLLECTION", "", "", "", "", "", "", "", "", ""},
                        {"50", "09/03/2024", "ELLA", "400", "0", "", "400", "400", "BILL DELETED", "0", "100", ""},
                        {"60", "05/03/2024", "PATIENT 6", "400", "0", "", "400", "300", "BILL DELETED", "0", "200", ""},
                        {"60", "12/03/2024", "PATIENT 6", "400", "0", "", "400", "400", "BILL DELETED", "0", "100", ""},
                        kFree,
                        kFree,
                        {"", "", "", "", "", "", "TOTAL", "", "0", "", "400", "400"},
                    });
}

// A receipt keeps its bill's net with its paise: a bill whose collection charge has paise,
// deleted after a receipt, still shows what was paid on it to the paisa.
TEST_F(DuesListTaken, AReceiptKeepsTheNetOfItsBillWithItsPaise)
{
    QSqlDatabase db = programDb();
    const DuesBill bill{7, d(2), 300, 0, 100};
    storeDuesBill(db, bill);
    sql("UPDATE SALES SET D_COL_CH = 50.5 WHERE BILL_NO = 7");
    sql("UPDATE DSALE SET NET_AMOUNT = 350.5, DUES = 250.5 WHERE BILL_NO = 7");
    collectDue(db, bill, d(9), 50);
    ASSERT_EQ(deleteBill(db, 7, users::SADM, Edition::Barcode).status, DeleteResult::Status::Deleted);

    FRMDULIST* f = listMarch();
    ASSERT_TRUE(f);
    // Before, the receipt kept the net as 351 beside a due of 200.50: 150.50 paid, not 150.
    expectListed(f, {
                        kFree,
                        {"", "", "", "", "", "", "TOTAL", "", "", "", "", ""},
                        {"", "", "DUES COLLECTION", "", "", "", "", "", "", "", "", ""},
                        {"70", "09/03/2024", "PATIENT 7", "300", "0", "", "350.5", "150", "BILL DELETED", "0", "50", ""},
                        kFree,
                        kFree,
                        {"", "", "", "", "", "", "TOTAL", "", "0", "", "50", "50"},
                    });
}

// A bill's figures are those of its stored lines: two half-rupee lines add up to 99 whatever
// the summary says, and a discount with paise leaves a net with paise, owed to the paisa.
TEST_F(DuesListTaken, EachBillShowsTheFiguresOfItsStoredLines)
{
    QSqlDatabase db = programDb();
    storeDuesBill(db, {1, d(4), 99, 0, 50});
    // Its lines HAEMOGLOBIN 62.50 and CALCIUM 36.50, with a summary made from a total
    // rounded after each line, as older bills were stored.
    sql("UPDATE SALES SET AMOUNT = 62.5, TOT_AMT = 98 WHERE BILL_NO = 1");
    sql("INSERT INTO SALES (BILL_NO, BILL_DT, SL, ITEM, AMOUNT, TOT_AMT, DISCP, DISCOUNT, D_COL_CH, PAYMENT, DREF) "
        "SELECT BILL_NO, BILL_DT, SL + 1, 'CALCIUM', 36.5, 98, DISCP, DISCOUNT, D_COL_CH, PAYMENT, DREF FROM SALES "
        "WHERE BILL_NO = 1");
    sql("UPDATE DSALE SET GROSS = 98, NET_AMOUNT = 98 WHERE BILL_NO = 1");
    // A discount of 12.50 stored by an older desk, which took the fraction: a whole 12 as
    // typed and the amount with its paise.
    storeDuesBill(db, {2, d(5), 1550, 12, 1537});
    sql("UPDATE SALES SET DISCOUNT = 12.5 WHERE BILL_NO = 2");
    sql("UPDATE DSALE SET NET_AMOUNT = 1538, DUES = 1 WHERE BILL_NO = 2");

    FRMDULIST* f = listMarch();
    ASSERT_TRUE(f);
    // Before: 98 | 0 | 98 | 50 | 48 on the first; a net of 1538 and 1 owed on the second.
    expectListed(f, {
                        {"10", "04/03/2024", "PATIENT 1", "99", "0", "0", "99", "50", "49", "50", "", ""},
                        {"20", "05/03/2024", "PATIENT 2", "1550", "12.5", "0", "1537.5", "1537", "0.5", "1537", "", ""},
                        kFree,
                        kFree,
                        {"", "", "", "", "", "0", "TOTAL", "", "", "1587", "", ""},
                        {"", "", "DUES COLLECTION", "", "", "", "", "", "", "", "", ""},
                        {"", "", "", "", "", "", "TOTAL", "", "49.5", "", "0", "1587"},
                    });
}

// A bill is cancelled when any of its lines carries the mark as the cancellation writes it
// (blanks around it aside), the same for the list as for the bill's own figures: a remark
// typed in another letter case is a remark, on the server as on the file.
TEST_F(DuesListTaken, ABillIsCancelledByTheMarkOnAnyOfItsLinesAndByNothingElse)
{
    QSqlDatabase db = programDb();
    struct Case {
        qint64 no;
        const char* firstRemark;
        const char* secondRemark;
        bool cancelled;
    };
    const Case cases[] = {
        {1, "", "CANCELLED", true},
        {2, " CANCELLED ", " CANCELLED ", true},
        {3, "cancelled", "Cancelled", false},
        {4, "", "", false},
    };
    for (const Case& c : cases) {
        storeDuesBill(db, {c.no, d(4), 300, 0, 100});
        sql("INSERT INTO SALES (BILL_NO, BILL_DT, SL, ITEM, AMOUNT, DISCP, DISCOUNT, D_COL_CH, PAYMENT, DREF) "
            "SELECT BILL_NO, BILL_DT, SL + 1, 'CALCIUM', 50, DISCP, DISCOUNT, D_COL_CH, PAYMENT, DREF FROM SALES "
            "WHERE BILL_NO = ?",
            {c.no});
        sql("UPDATE SALES SET RPT_REM = ? WHERE BILL_NO = ? AND SL = 1", {QString::fromLatin1(c.firstRemark), c.no});
        sql("UPDATE SALES SET RPT_REM = ? WHERE BILL_NO = ? AND SL = 2", {QString::fromLatin1(c.secondRemark), c.no});
    }
    QString error;
    const auto listing = listDues(db, d(1), d(31), false, &error);
    ASSERT_TRUE(listing) << error.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        const auto row = std::find_if(listing->rows.begin(), listing->rows.end(), [&](const DuesListRow& r) {
            return r.kind == DuesListRow::Kind::Bill && r.billNo == c.no;
        });
        ASSERT_NE(row, listing->rows.end());
        const auto figures = billFigures(db, c.no, false);
        ASSERT_TRUE(figures);
        EXPECT_EQ(figures->cancelled, c.cancelled);
        EXPECT_EQ(row->cancelled, c.cancelled);
        EXPECT_EQ(row->cells.mid(DlGross - 1, 7),
                  c.cancelled ? (QStringList{"", "", "", "", "", "CANCELLED", "100"})
                              : (QStringList{"350", "0", "0", "350", "100", "250", "100"}));
    }
}
