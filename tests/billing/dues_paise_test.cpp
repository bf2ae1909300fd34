// The dues screen keeps paise as the bill screen does: the paid-so-far and the due show the
// stored figures with their paise, a receipt typed with paise is stored and printed with them,
// and a text that is no amount of money is refused whole, at Enter and at PRINT, with the box
// named.
#include "billing/BillFormFixture.h"

#include "billing/BillFigures.h"
#include "billing/FRMDUECOL.h"
#include "billing/SampleDraft.h"
#include "platform/report/ReportOutput.h"
#include "support/PrintCapture.h"
#include "platform/report/ReportPages.h"

#include <QSqlQuery>

#include <optional>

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

class DuesWithPaise : public BillFormTest {
protected:
    void SetUp() override
    {
        BillFormTest::SetUp();
        caught.emplace(pages);
    }
    void TearDown() override
    {
        caught.reset();
        BillFormTest::TearDown();
    }
    // The sample bill (gross 300, discount 10.5, charge 50: net 340) under number and
    // reference n, paid as given at billing.
    void storeBill(int n, const QString& payment)
    {
        BillDraft d = storedSample();
        d.billNo = d.ref = QString::number(n);
        d.payment = payment;
        d.due = QString::number(340 - payment.toDouble(), 'f', 2);
        const SaveResult r = saveBill(programDb(), d, SaveOptions{});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    // The bill date and reference typed, Enter, then Enter on to the amount box.
    void loadByKeys(FRMDUECOL* f, int ref)
    {
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTREF);
        f->TXTREF->selectAll();
        typeKeys(QString::number(ref));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTRDT1);
        typeKeys(QStringLiteral("09032024"));  // the day of the collection
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtpay);
    }
    // The text a control printed on the first page of the last print.
    QString printed(const char* control) const
    {
        if (pages.isEmpty() || pages.last().pages.isEmpty())
            return QStringLiteral("<nothing printed>");
        const PageItem* it = pages.last().pages.first().item(QLatin1String(control));
        return it ? it->text : QString();
    }
    // The receipts of the bill ("received|balance") and its lines' due.
    QStringList receipts(int n)
    {
        return rows(QStringLiteral("SELECT DUES_RECE, DUES_BAL FROM RECEIVE WHERE DREC_NO = %1 ORDER BY REC_DT").arg(n));
    }
    QStringList dues(int n)
    {
        return rows(QStringLiteral("SELECT DISTINCT DUE_AMT FROM SALES WHERE BILL_NO = %1").arg(n));
    }
    QList<PageModel> pages;
    std::optional<CaughtPrints> caught;
};

}  // namespace

TEST_F(DuesWithPaise, TheScreenShowsStoresAndPrintsTheFiguresWithTheirPaise)
{
    // The bill paid 150.5 (its stored due 189.5) was shown as paid "150" with "190" due, and
    // a receipt typed 100.5 was stored and printed as 100.
    const struct {
        const char* what;
        const char* paidAtBilling;
        const char* typed;
        const char *paidShown, *dueShown;          // as loaded
        const char *paidNow, *dueNow, *refundNow;  // with the amount typed
        const char* stored;                        // the receipt row: received|balance
    } cases[] = {
        {"whole figures", "150", "100", "Rs.150.00+0.00", "190", "Rs.150.00+100.00", "90", "", "100.0|90.0"},
        {"paid with paise at billing", "150.5", "100", "Rs.150.50+0.00", "189.50", "Rs.150.50+100.00", "89.50", "",
         "100.0|89.5"},
        {"a receipt with paise", "150.5", "100.5", "Rs.150.50+0.00", "189.50", "Rs.150.50+100.50", "89", "",
         "100.5|89.0"},
        {"two decimals", "150", "100.25", "Rs.150.00+0.00", "190", "Rs.150.00+100.25", "89.75", "", "100.25|89.75"},
        {"paid off to the paisa", "150.5", "189.50", "Rs.150.50+0.00", "189.50", "Rs.150.50+189.50", "0", "", "189.5|0.0"},
        {"more than owed", "150", "200.75", "Rs.150.00+0.00", "190", "Rs.150.00+200.75", "", "10.75", "200.75|-10.75"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeBill(++n, QString::fromLatin1(c.paidAtBilling));
        FRMDUECOL* f = openDues();
        ASSERT_TRUE(f);
        loadByKeys(f, n);
        EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), QStringLiteral("TOTAL AMOUNT PAID  ") + c.paidShown);
        EXPECT_EQ(f->lbldue->text(), QString::fromLatin1(c.dueShown));
        f->txtpay->selectAll();
        typeKeys(QString::fromLatin1(c.typed));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->Command6);
        EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), QStringLiteral("TOTAL AMOUNT PAID  ") + c.paidNow);
        EXPECT_EQ(f->lbldue->text(), QString::fromLatin1(c.dueNow));
        EXPECT_EQ(f->lblrefund->text(), QString::fromLatin1(c.refundNow));

        // PRINT.
        f->Command3->setFocus();
        pressKey(Qt::Key_Space);
        ASSERT_TRUE(f->savedReceipt());
        EXPECT_EQ(receipts(n), QStringList{QString::fromLatin1(c.stored)});
        const QString balance = QString::fromLatin1(c.stored).section(QLatin1Char('|'), 1);
        EXPECT_EQ(dues(n), QStringList{balance});
        // The stored figures add up: net = paid at billing + received + balance.
        QSqlQuery sum = db::exec(programDb(),
                                 QStringLiteral("SELECT D.NET_AMOUNT - D.PAYMENT - R.DUES_RECE - R.DUES_BAL FROM DSALE D, "
                                                "RECEIVE R WHERE D.BILL_NO = ? AND R.DREC_NO = D.BILL_NO"),
                                 {n});
        ASSERT_TRUE(sum.next());
        EXPECT_NEAR(sum.value(0).toDouble(), 0.0, 1e-9);
        // The form and the receipt say what was stored.
        EXPECT_EQ(f->txtpay->text(), QString::number(QString::fromLatin1(c.typed).toDouble(), 'g', 15));
        EXPECT_EQ(f->lbldue->text(), QString::fromLatin1(c.dueNow));
        ASSERT_FALSE(pages.isEmpty());
        // The receipt prints this collection with its paise, and the bill's figures as they
        // now stand: what was paid before it and what remains, adding up to the net.
        const auto figures = billFigures(programDb(), n, false);
        ASSERT_TRUE(figures);
        const Paise now = toPaise(QString::fromLatin1(c.typed).toDouble());
        EXPECT_EQ(printed("LBLRECAMT"), moneyText(now));
        EXPECT_EQ(printed("lblpay"), moneyText(figures->paid() - now));
        EXPECT_EQ(printed("lbldr"), figures->refund() > 0 ? "Amount to be Refund" : "Amount Due");
        EXPECT_EQ(printed("lbldrm"), moneyText(figures->refund() > 0 ? figures->refund() : figures->due()));
        EXPECT_EQ(printed("lbldistot"), moneyText(figures->net));
        f->Unload();
        flushDeletes();
    }
    prompts.verifyDone();
}

TEST_F(DuesWithPaise, TwoReceiptsWithPaiseAreBothCountedOnTheNextLoad)
{
    storeBill(1, QStringLiteral("150.5"));
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    for (const char* typed : {"40.25", "60.5"}) {
        loadByKeys(f, 1);
        f->txtpay->selectAll();
        typeKeys(QString::fromLatin1(typed));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->Command6);
        pressKey(Qt::Key_Space);  // PRINT PREVIEW: recorded, previewed, cleared
        ASSERT_FALSE(f->loadedBill());
    }
    loadByKeys(f, 1);
    EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), QStringLiteral("TOTAL AMOUNT PAID  Rs.251.25+0.00"));
    EXPECT_EQ(f->lbldue->text(), QStringLiteral("88.75"));
    EXPECT_EQ(receipts(1), (QStringList{"40.25|149.25", "60.5|88.75"}));
    prompts.verifyDone();
}

TEST_F(DuesWithPaise, ATextThatIsNoAmountOfMoneyIsRefusedWholeAtEnterAndAtPrintWithTheBoxNamed)
{
    // "100.505" was stored as 101 and ".300" (Rs.300 typed, its letters refused) as 0, both
    // without a word.
    storeBill(1, QStringLiteral("150.5"));
    const QString notAnAmount = QStringLiteral("AMOUNT PAID IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)");
    const struct {
        const char* typed;
        const char* kept;  // the box, the refused keys signalled and left out
    } cases[] = {{"100.505", "100.505"}, {"Rs.300", ".300"}};
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    loadByKeys(f, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f->txtpay->setFocus();
        f->txtpay->selectAll();
        typeKeys(QString::fromLatin1(c.typed));
        // Enter refuses it where it was typed.
        prompts.expect(notAnAmount);
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        ASSERT_EQ(focus(), f->txtpay);
        EXPECT_EQ(f->txtpay->text(), QString::fromLatin1(c.kept));
        // Nothing typed counts until it is an amount: the due shown is the bill's.
        EXPECT_EQ(f->lbldue->text(), QStringLiteral("189.50"));
        // Left for the buttons without Enter, it is refused by the save, which says what is
        // not saved.
        for (QPushButton* button : {f->Command6, f->Command3}) {
            button->setFocus();
            prompts.expect(notAnAmount + QStringLiteral("\nNO RECEIPT IS SAVED FOR BILL NO 1 OF RAVI"));
            pressKey(Qt::Key_Space);
            prompts.verifyDone();
            EXPECT_TRUE(receipts(1).isEmpty());
            EXPECT_EQ(dues(1), QStringList{"189.5"});
            EXPECT_TRUE(pages.isEmpty());
            EXPECT_TRUE(previews().isEmpty());
            // The box keeps what it held, with the focus, for the user to mend.
            EXPECT_EQ(f->txtpay->text(), QString::fromLatin1(c.kept));
            EXPECT_EQ(focus(), f->txtpay);
        }
    }
    // Mended, the receipt is stored as typed.
    f->txtpay->setFocus();
    f->txtpay->selectAll();
    typeKeys(QStringLiteral("100.50"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Space);
    EXPECT_EQ(receipts(1), QStringList{"100.5|89.0"});
    prompts.verifyDone();
}
