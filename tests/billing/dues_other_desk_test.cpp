// Collecting a due on a bill that another desk changes while it is on the dues screen: the
// screen took the payment against the figures it showed, so a bill stored with other figures
// now is not collected on until it is loaded again, and the desk is told so before anything
// is recorded. A receipt another desk took meanwhile changes no figure of the bill.
#include "billing/BillFormFixture.h"

#include "billing/BillModify.h"
#include "billing/DuesCollection.h"
#include "billing/FRMDUECOL.h"
#include "billing/SampleDraft.h"
#include "billing/StoredBill.h"
#include "support/RecordingPrompter.h"
#include "support/TestServer.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

// The sample bill as the bill screen stores it: the 10.5 typed takes 10 off the gross of
// 300, what the whole net of 290 leaves (net 340 with the charge of 50).
BillDraft storedSample()
{
    BillDraft d = sampleDraft();
    d.discountAmount = 10;
    return d;
}

class DuesOtherDesk : public BillFormTest {
protected:
    void SetUp() override
    {
        BillFormTest::SetUp();
        ASSERT_TRUE(saveBill(programDb(), storedSample(), SaveOptions{}).ok());
    }
    void loadAndPay(FRMDUECOL* f, const QString& amount)
    {
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTREF);
        f->TXTREF->selectAll();
        typeKeys(QStringLiteral("17"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTRDT1);
        typeKeys(QStringLiteral("09032024"));  // the day of the collection
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtpay);
        f->txtpay->selectAll();
        typeKeys(amount);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->Command6);
    }
    // Another desk adds a test of 200 to the bill through the modification: gross 500.
    void addTestOnAnotherDesk()
    {
        QSqlDatabase other = anotherDesk();
        const LoadResult theirs = loadStoredBillNo(other, 57);
        ASSERT_TRUE(theirs.ok()) << theirs.error.toStdString();
        BillDraft d = theirs.bill.draft;
        // The screen hands over every row of its grid, the free ones too.
        while (d.rows.size() < kMaxModifiedLines)
            d.rows << QStringList(BillLineCols, QString());
        d.rows[2] = line(QStringLiteral("TSH"), QStringLiteral("200"));
        d.gross = QStringLiteral("500.00");
        d.userName = QStringLiteral("EDITOR");
        d.userType = QStringLiteral("SUADM");
        d.time = QTime(16, 5, 0);
        d.today = QDate(2024, 3, 9);
        const ModifyResult r = saveStoredBill(other, d, theirs.bill, ModifyOptions{});
        ASSERT_TRUE(r.ok()) << modifyResultText(r).toStdString();
        ASSERT_EQ(column("SELECT DISTINCT TOT_AMT FROM SALES WHERE BILL_NO = 57"), QStringList{"500"});
    }
    QStringList receiptRows() { return rows("SELECT DUES_RECE, DUES_BAL FROM RECEIVE ORDER BY rowid", '/'); }
    QStringList dueOnLines() { return column("SELECT DISTINCT DUE_AMT FROM SALES WHERE BILL_NO = 57"); }
};

}  // namespace

TEST_F(DuesOtherDesk, ABillChangedAfterTheLoadIsToldAndNothingIsRecordedUntilItIsLoadedAgain)
{
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    loadAndPay(f, QStringLiteral("189.50"));
    ASSERT_EQ(f->lbldue->text(), "0");
    addTestOnAnotherDesk();
    const QStringList dueBefore = dueOnLines();

    // Neither print button records anything, and nothing is printed or shown.
    for (QPushButton* button : {f->Command3, f->Command6}) {
        SCOPED_TRACE(button->text().toStdString());
        prompts.expect(kBillChangedElsewhere);
        button->click();
        prompts.verifyDone();
        EXPECT_TRUE(receiptRows().isEmpty());
        EXPECT_EQ(dueOnLines(), dueBefore);
        EXPECT_TRUE(previews().isEmpty());
        EXPECT_FALSE(f->savedReceipt());
    }
    // The focus is where Enter loads the bill again.
    EXPECT_EQ(focus(), f->TXTREF);

    // Loaded again, the screen shows the bill as it is now, and the collection goes through.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(3, 1), "TSH");
    EXPECT_EQ(f->lbldue->text(), "389.50");
    ASSERT_EQ(focus(), f->TXTRDT1);
    typeKeys(QStringLiteral("09032024"));  // the day of the collection
    pressKey(Qt::Key_Return);
    f->txtpay->selectAll();
    typeKeys(QStringLiteral("389.50"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->Command6);
    RecordingPrompter rec(true);
    Prompter::install(&rec);
    f->Command3->click();
    Prompter::install(&prompts);
    EXPECT_FALSE(rec.shown.contains(kBillChangedElsewhere));
    EXPECT_EQ(receiptRows(), (QStringList{"389.5/0.0"}));
    EXPECT_EQ(dueOnLines(), QStringList{"0"});
}

TEST_F(DuesOtherDesk, OnlyAChangeOfTheBillsFiguresStopsACollection)
{
    const auto loaded = duesBasis(programDb(), 57);
    ASSERT_TRUE(loaded);
    const CollectionRequest request{{57, QStringLiteral("17"), QDate(2024, 3, 5)},
                                    QStringLiteral("100"),
                                    QDate(2024, 4, 2),
                                    false,
                                    *loaded};
    struct Case {
        const char* what;
        const char* change;  // what another desk stored after the load
        bool stops;
    };
    const Case cases[] = {
        {"a line's rate", "UPDATE SALES SET RATE = 130, AMOUNT = 130 WHERE BILL_NO = 57 AND ITEM = 'ALP'", true},
        {"the gross", "UPDATE SALES SET TOT_AMT = 310 WHERE BILL_NO = 57", true},
        {"the discount", "UPDATE SALES SET DISCP = 20, DISCOUNT = 20 WHERE BILL_NO = 57", true},
        {"the collection charge", "UPDATE SALES SET D_COL_CH = 0 WHERE BILL_NO = 57", true},
        {"the payment at billing", "UPDATE SALES SET PAYMENT = 200 WHERE BILL_NO = 57", true},
        {"a line taken off", "DELETE FROM SALES WHERE BILL_NO = 57 AND ITEM = 'BS'", true},
        // Another desk's receipt rewrites the due only: it is counted, not refused.
        {"a receipt", "INSERT INTO RECEIVE (BL_DT, DUES_RECE, DUES_BAL, REC_DT, DREC_NO, DREF) "
                      "VALUES ('2024-03-05', 50, 140, '2024-03-20', 57, '17')",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bill as the load read it, then the other desk's change.
        for (const char* table : {"SALES", "DSALE", "RECEIVE"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        ASSERT_TRUE(saveBill(programDb(), storedSample(), SaveOptions{}).ok());
        ASSERT_EQ(duesBasis(programDb(), 57), loaded);
        QSqlDatabase other = anotherDesk();
        ASSERT_TRUE(db::exec(other, QString::fromLatin1(c.change)).isActive());
        if (!c.stops)
            ASSERT_TRUE(db::exec(other, "UPDATE SALES SET DUE_AMT = 140 WHERE BILL_NO = 57").isActive());
        const CollectionResult r = recordCollection(programDb(), request);
        if (c.stops) {
            EXPECT_EQ(r.status, CollectionResult::Status::Changed);
            EXPECT_EQ(collectionRefusalText(r), kBillChangedElsewhere);
            EXPECT_EQ(column("SELECT COUNT(*) FROM RECEIVE"), QStringList{"0"});
        } else {
            ASSERT_TRUE(r.ok()) << r.error.toStdString();
            EXPECT_EQ(r.receipt.balance, 39.5);
        }
    }
}
