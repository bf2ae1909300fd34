// The paid-so-far line of the dues and modification screens writes every amount in it as
// the rest of the desk writes money: two decimals, so "Rs.1000.5+268.5" reads as two amounts
// of rupees and paise, not as one figure with a stray digit.
#include "billing/StoredBillFixture.h"

#include "billing/FRMDUECOL.h"
#include "billing/SampleDraft.h"
#include "support/PrintCapture.h"

#include <optional>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

// Catches the print of a recorded receipt for as long as a test runs: the catcher starts once the
// base fixture is up and goes before it is taken down, and the screens are driven on bills that
// storePaid() has written.
class PaidCaptions : public StoredBillScreenTest {
protected:
    // The receipts printed are caught, not sent to a printer.
    void SetUp() override
    {
        StoredBillScreenTest::SetUp();
        caught.emplace(pages);
    }
    void TearDown() override
    {
        // Released while the pages it was given still exist and before the base fixture takes the
        // desk down.
        caught.reset();
        StoredBillScreenTest::TearDown();
    }
    QList<PageModel> pages;
    // Optional so that catching starts in SetUp() and ends in TearDown(), not with the fixture
    // object's own life.
    std::optional<CaughtPrints> caught;
    // Bill and reference n of 05/03/2024: ALP 1000 and BS 500 (net 1500), paid as given at
    // billing.
    void storePaid(int n, const QString& payment)
    {
        BillDraft d = numberedDraft(n);
        d.rows.clear();
        d.rows << line(QStringLiteral("ALP"), QStringLiteral("1000")) << line(QStringLiteral("BS"), QStringLiteral("500"));
        // Below the two typed lines the draft is filled up to 104 rows of 15 empty cells.
        while (d.rows.size() < 104)
            d.rows << QStringList(15, QString());
        d.gross = d.net = QStringLiteral("1500.00");
        d.discountTyped = d.collection = QStringLiteral("0");
        d.discountAmount = 0;
        d.outsideAmount = 0;
        d.payment = payment;
        // Keeps net = paid + due: 1000.5 paid on 1500 leaves "499.50".
        d.due = QString::number(1500 - payment.toDouble(), 'f', 2);
        const SaveResult r = saveBill(programDb(), d, SaveOptions{});
        // A failed assertion here leaves just this helper; the calling test goes on and fails
        // later at the screen.
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
};

}  // namespace

TEST_F(PaidCaptions, TheDuesScreenWritesWhatWasPaidAndWhatIsPaidNowInTwoDecimals)
{
    const struct {
        const char *paidAtBilling, *typed;
        const char *loaded, *withTyped;
    } cases[] = {
        {"1000.5", "268.5", "TOTAL AMOUNT PAID  Rs.1000.50+0.00", "TOTAL AMOUNT PAID  Rs.1000.50+268.50"},
        {"0", "268.5", "TOTAL AMOUNT PAID  Rs.0.00+0.00", "TOTAL AMOUNT PAID  Rs.0.00+268.50"},
        {"1000", "200", "TOTAL AMOUNT PAID  Rs.1000.00+0.00", "TOTAL AMOUNT PAID  Rs.1000.00+200.00"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paidAtBilling);
        // A new bill for every case, whose reference is the case's number, so the key typed below
        // finds it alone.
        storePaid(++n, QString::fromLatin1(c.paidAtBilling));
        FRMDUECOL* f = openDues();
        ASSERT_TRUE(f);
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTREF);
        f->TXTREF->selectAll();
        typeKeys(QString::number(n));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTRDT1);
        // Before a payment is typed, the second amount stands at 0.00.
        EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), QString::fromLatin1(c.loaded));
        typeKeys(QStringLiteral("09032024"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtpay);
        // Selected first, so that the typed figure replaces what the box holds instead of joining
        // it.
        f->txtpay->selectAll();
        typeKeys(QString::fromLatin1(c.typed));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->Command6);
        EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), QString::fromLatin1(c.withTyped));
        // Recorded, the line still says the same.
        f->Command3->setFocus();
        pressKey(Qt::Key_Space);
        ASSERT_TRUE(f->savedReceipt());
        EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), QString::fromLatin1(c.withTyped));
        // The screen is unloaded and its pending deletion carried out before the next case opens
        // another.
        f->Unload();
        flushDeletes();
    }
    prompts.verifyDone();
}

TEST_F(PaidCaptions, TheModificationScreenWritesTheTotalPaidInTwoDecimals)
{
    storePaid(1, QStringLiteral("250.5"));
    storePaid(2, QStringLiteral("150"));
    storePaid(3, QStringLiteral("0"));
    // A later receipt on bill 2: 150 + 18.5 = 168.50 paid, and 1500 - 168.5 = 1331.5 left.
    sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, DUES_BAL, REC_DT) VALUES (2, '2', 18.5, 1331.5, '2024-03-06')");
    const struct {
        const char *ref, *caption;
    } cases[] = {
        {"1", "TOTAL AMOUNT PAID  Rs.250.50/="},
        {"2", "TOTAL AMOUNT PAID  Rs.168.50/="},
        {"3", "TOTAL AMOUNT PAID  Rs.0.00/="},
    };
    StoredBillScreen* f = openModify();
    ASSERT_TRUE(f);
    // One screen loads the three bills in turn, so a caption left over from the bill before would
    // show.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        loadByKeys(f, QString::fromLatin1(c.ref));
        // Makes sure the wanted bill is on the screen before its caption is judged.
        ASSERT_EQ(f->txtname->text(), QStringLiteral("PATIENT %1").arg(QString::fromLatin1(c.ref)));
        EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), QString::fromLatin1(c.caption));
    }
    prompts.verifyDone();
}
