// The dues collection form driven with keys: a bill loaded by its reference, the payment
// typed, the collection recorded once and the receipt printed.
#include "billing/BillFormFixture.h"

#include "billing/BillPrint.h"
#include "billing/DuesReceipt.h"
#include "billing/FRMDUECOL.h"
#include "billing/PrintedTotals.h"
#include "billing/SampleDraft.h"
#include "billing/StoredBill.h"
#include "platform/report/ReportTestSupport.h"
#include "support/RecordingPrompter.h"

#include <QPrinterInfo>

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

const QString kRefRefused = QStringLiteral("REFRENCE NO NOT FOUND PLEASE ENTER VALID REF. NO.");

class DuesForm : public BillFormTest {
protected:
    void SetUp() override
    {
        BillFormTest::SetUp();
        ASSERT_TRUE(saveBill(programDb(), storedSample(), SaveOptions{}).ok());
    }

    // The bill date typed, the reference typed and Enter: the bill on the form.
    void loadByKeys(FRMDUECOL* f, const QString& ref = QStringLiteral("17"))
    {
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTREF);
        typeKeys(ref);
        pressKey(Qt::Key_Return);
    }
    void payByKeys(FRMDUECOL* f, const QString& amount)
    {
        ASSERT_EQ(focus(), f->TXTRDT1);
        typeKeys(QStringLiteral("09032024"));  // the day of the collection
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtpay);
        typeKeys(amount);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->Command6);
    }
    QStringList receiptRows()
    {
        return rows("SELECT DUES_RECE, DUES_BAL FROM RECEIVE ORDER BY rowid", '/');
    }
    QStringList dueOnLines() { return column("SELECT DUE_AMT FROM SALES WHERE BILL_NO = 57 ORDER BY SL"); }
};

}  // namespace

TEST_F(DuesForm, KeyboardRoadLoadsPaysRecordsPreviewsAndClears)
{
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    EXPECT_EQ(focus(), f->TXTRDT);
    loadByKeys(f);
    EXPECT_EQ(f->txtkot->text(), "57");
    EXPECT_EQ(f->txtname->text(), "RAVI");
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), "ALP");
    EXPECT_EQ(f->LBLDISTOT->text(), "340.00");
    EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), "TOTAL AMOUNT PAID  Rs.150.50+0.00");
    EXPECT_EQ(f->lbldue->text(), "189.50");
    EXPECT_FALSE(f->MF2->isEnabled());
    EXPECT_FALSE(f->txtdisp->isEnabled());
    EXPECT_TRUE(f->txtpay->isEnabled());

    payByKeys(f, "100");
    EXPECT_EQ(f->lbldue->text(), "89.50");
    EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), "TOTAL AMOUNT PAID  Rs.150.50+100.00");
    pressKey(Qt::Key_Space);  // PRINT PREVIEW

    EXPECT_EQ(receiptRows(), (QStringList{"100.0/89.5"}));
    const QStringList dues = dueOnLines();
    ASSERT_FALSE(dues.isEmpty());
    EXPECT_EQ(dues, QStringList(dues.size(), "89.5"));
    ASSERT_EQ(previews().size(), 1);
    // Cleared for the next collection.
    EXPECT_FALSE(f->loadedBill());
    EXPECT_EQ(f->txtname->text(), "");
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), "");
    EXPECT_EQ(f->lbldue->text(), "");
    EXPECT_EQ(focus(), f->TXTREF);
    EXPECT_EQ(f->TXTCOL_CH->text(), "");
    // The next reference replaces the last.
    typeKeys("18");
    EXPECT_EQ(f->TXTREF->text(), "18");
    prompts.verifyDone();
}

TEST_F(DuesForm, PrintPressedThreeTimesRecordsOneReceipt)
{
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    loadByKeys(f);
    payByKeys(f, "60");
    RecordingPrompter rec(true);
    Prompter::install(&rec);
    for (int i = 0; i < 3; ++i)
        f->Command3->click();
    // A preview after the prints shows the same receipt again.
    f->Command6->click();
    Prompter::install(&prompts);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ASSERT_EQ(rec.shown.size(), 3) << rec.shown.join('/').toStdString();
        for (const QString& m : rec.shown)
            EXPECT_TRUE(m.startsWith("NO PRINTER FOUND: THE PRINT IS SAVED AS ")) << m.toStdString();
    }
    EXPECT_EQ(receiptRows(), (QStringList{"60.0/129.5"}));
    EXPECT_EQ(previews().size(), 1);
    EXPECT_EQ(dueOnLines().value(0), "129.5");
}

// The figures of a collection belong to the bill loaded since the form was last cleared,
// and only while the boxes naming it are as the load left them; a refused save prints
// nothing.
TEST_F(DuesForm, ACollectionIsRefusedUnlessTheLoadedBillIsTheOneNamed)
{
    saveBill(programDb(),
             [] {
                 BillDraft d = storedSample();
                 d.billNo = "58";
                 d.ref = "18";
                 return d;
             }(),
             SaveOptions{});
    struct Case {
        const char* what;
        std::function<void(FRMDUECOL*)> after;  // what happens between the load and PRINT PREVIEW
        QString message;
        bool load = true;
    };
    const Case cases[] = {
        {"never loaded", nullptr, kRefRefused, false},
        {"another reference typed without Enter", [](FRMDUECOL* f) { f->TXTREF->setText("18"); }, kRefRefused},
        {"the bill date changed", [](FRMDUECOL* f) { f->TXTRDT->setText("06/03/2024"); }, kRefRefused},
        {"an unknown reference tried", [](FRMDUECOL* f) {
             f->TXTREF->setFocus();
             f->TXTREF->setText("99");
             pressKey(Qt::Key_Return);
         }, kRefRefused},
        {"no collection date", [](FRMDUECOL* f) { f->TXTRDT1->setText("31/02/2025"); },
         QStringLiteral("DATE IS NOT CORRECT")},
        {"the form cleared", [](FRMDUECOL* f) { f->CLEAR_FIELDS(); }, kRefRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FRMDUECOL* f = openDues();
        ASSERT_TRUE(f);
        if (c.load)
            loadByKeys(f);
        f->txtpay->setText("100");
        if (QString(c.what) == "an unknown reference tried")
            prompts.expect("REF NO NOT FOUND");
        if (c.after)
            c.after(f);
        prompts.expect(c.message);
        f->Command6->click();
        prompts.verifyDone();
        EXPECT_TRUE(receiptRows().isEmpty());
        EXPECT_TRUE(previews().isEmpty());
        EXPECT_EQ(dueOnLines().value(0), "189.5");
        f->Unload();
        flushDeletes();
    }
}

TEST_F(DuesForm, AReceiptStoredByAnotherDeskAfterTheLoadIsCounted)
{
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    loadByKeys(f);
    ASSERT_EQ(f->lbldue->text(), "189.50");
    sql("INSERT INTO RECEIVE (BL_DT, DUES_RECE, DUES_BAL, REC_DT, DREC_NO, DREF) "
        "VALUES ('2024-03-05', 50, 140, '2024-03-20', 57, '17')");
    payByKeys(f, "100");
    f->Command6->click();
    EXPECT_EQ(receiptRows(), (QStringList{"50.0/140.0", "100.0/39.5"}));
    EXPECT_EQ(dueOnLines().value(0), "39.5");
}

TEST_F(DuesForm, ReceiptStatesTheStoredAmountAndTheDueOrRefund)
{
    // The sample bill: 300 less a discount of 10 and a charge of 50, 150.50 paid at billing.
    struct Case {
        double received;
        const char *now, *balance;
    };
    const Case cases[] = {
        {100, "Received Now 100.00", "Amount Due 89.50"},
        {189.5, "Received Now 189.50", "Amount Due 0.00"},
        {200, "Received Now 200.00", "Amount to be Refund 10.50"},
        // With paise as stored.
        {100.25, "Received Now 100.25", "Amount Due 89.25"},
        {200.25, "Received Now 200.25", "Amount to be Refund 10.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        sql("DELETE FROM RECEIVE");
        sql("INSERT INTO RECEIVE (BL_DT, DUES_RECE, DUES_BAL, REC_DT, DREC_NO, DREF) "
            "VALUES ('2024-03-05', ?, 0, '2024-04-02', 57, '17')",
            {c.received});
        const auto bill = readStoredBill(programDb(), 57);
        ASSERT_TRUE(bill);
        DuesReceipt r{57, "17", QDate(2024, 3, 5), "RAVI", 300, 10, 10, 340, 150.5, c.received, 0,
                      QDate(2024, 4, 2)};
        auto rpt = fillDuesReceipt(*bill, r, true, Edition::Barcode);
        ASSERT_TRUE(rpt);
        const PageModel m = rpt->pages();
        ASSERT_FALSE(m.pages.isEmpty());
        const PageItem* ref = m.pages.first().item(QStringLiteral("lblref"));
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->text.toStdString(), "57/17");
        EXPECT_EQ(printedTotals(m.pages.first()),
                  (QStringList{"TOTAL 300.00", "Disc. 10.00", "Collection Charge 50.00", "TOTAL 340.00",
                               "Paid Earlier 150.50", c.now, c.balance}));
    }
}

TEST_F(DuesForm, OverpaymentReceiptAsPdfShowsTheStoredAmountAndTheRefund)
{
    if (!reporttest::haveTool("pdftotext"))
        GTEST_SKIP() << "poppler-utils are not installed";
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    loadByKeys(f);
    payByKeys(f, "200.5");
    EXPECT_EQ(f->lblrefund->text(), "11");
    RecordingPrompter rec(true);
    Prompter::install(&rec);
    f->Command3->click();
    Prompter::install(&prompts);
    ASSERT_TRUE(f->savedReceipt());
    EXPECT_EQ(f->txtpay->text(), "200.5");  // as stored, with its paise
    EXPECT_EQ(receiptRows(), (QStringList{"200.5/-11.0"}));

    const auto bill = readStoredBill(programDb(), 57);
    ASSERT_TRUE(bill);
    auto rpt = fillDuesReceipt(*bill, *f->savedReceipt(), true, Edition::Barcode);
    ASSERT_TRUE(rpt);
    const QString pdf = reporttest::scratchPath(QStringLiteral("dues-receipt.pdf"));
    const PrintResult out = rpt->exportPdf(pdf);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    const QString text = reporttest::pdfText(pdf);
    EXPECT_TRUE(text.contains("ZEN LAB")) << text.toStdString();
    EXPECT_TRUE(text.contains("57/17")) << text.toStdString();
    EXPECT_TRUE(text.contains("RAVI"));
    EXPECT_TRUE(text.contains("ALP"));
    EXPECT_TRUE(text.contains(QRegularExpression("Amount to be Refund\\s*:?\\s*11\\b"))) << text.toStdString();
    EXPECT_FALSE(text.contains("Amount Due"));
    EXPECT_TRUE(text.contains("200.5")) << text.toStdString();
}

// A reference that names no single live bill loads nothing: the bill on the form stays.
TEST_F(DuesForm, AReferenceNamingNoSingleLiveBillLoadsNothing)
{
    const auto storeAs = [&](const char* billNo, const char* ref, const char* date) {
        BillDraft d = storedSample();
        d.billNo = billNo;
        d.ref = ref;
        d.billDate = date;
        ASSERT_TRUE(saveBill(programDb(), d, SaveOptions{}).ok());
    };
    storeAs("60", "20", "05/03/2024");
    storeAs("61", "20", "06/03/2024");
    storeAs("62", "21", "05/03/2024");
    sql("UPDATE SALES SET RPT_REM = 'CANCELLED' WHERE BILL_NO = 62");
    struct Case {
        const char* ref;
        QString message;
    };
    const Case cases[] = {
        {"12A", "REF NO NOT FOUND"},
        {"99", "REF NO NOT FOUND"},
        {"21", "REF NO NOT FOUND"},  // cancelled: nothing is owed on it
        {"20", sharedRefText("20", {60, 61})},
    };
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    loadByKeys(f);
    ASSERT_EQ(f->txtkot->text(), "57");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        f->TXTREF->setFocus();
        f->TXTREF->clear();
        typeKeys(c.ref);
        prompts.expect(c.message);
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        EXPECT_EQ(f->txtkot->text(), "57");
        EXPECT_EQ(f->MF2->TextMatrix(1, 1), "ALP");
        ASSERT_TRUE(f->loadedBill());
        EXPECT_EQ(f->loadedBill()->billNo, 57);
    }
}
