// What the patient holds after a collection or a reprint: the dues receipt and the bill
// reprinted from the modification and edit screens print the bill's figures as stored, its
// receipts counted, every amount in one form, and rows that add up.
#include "billing/StoredBillFixture.h"

#include "billing/BillPrint.h"
#include "billing/DuesCollection.h"
#include "billing/FRMDUECOL.h"
#include "billing/SampleDraft.h"
#include "platform/report/ReportOutput.h"
#include "support/PageOverlap.h"
#include "support/PrintCapture.h"

#include "common/AppPaths.h"

#include <QImage>

#include "billing/PrintedTotals.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

// One test line of a bill, the amount as the text a desk would type. storeBill also adds the
// amounts up with toInt, which gives 0 for text that is not a whole number, so "12.50" here would
// reach the row but not the gross.
struct Priced {
    const char* test;
    const char* amount;
};

// The tests store bills and collections straight in the program's database, then drive the real
// screens and read the printed pages back as models. The helpers fix the inputs, so each expected
// total can be worked out by hand.
class PrintedFigures : public StoredBillScreenTest {
protected:
    // A bill of number n (and reference n, or the one given) on 05/03/2024 as the bill screen saves it, whole
    // figures throughout: the lines, a discount amount, a collection charge, the payment.
    void storeBill(int n, const QList<Priced>& lines, int discount, int charge, int paid, int ref = 0)
    {
        BillDraft d = sampleDraft();
        d.billNo = QString::number(n);
        // A ref of 0 stands for "same as the bill number", so 0 itself cannot be stored as a
        // reference through this helper.
        d.ref = QString::number(ref ? ref : n);
        d.rows.clear();
        int gross = 0;
        for (const Priced& l : lines) {
            d.rows << line(QString::fromLatin1(l.test), QString::fromLatin1(l.amount));
            gross += QString::fromLatin1(l.amount).toInt();
        }
        // The draft ends up with at least 104 rows whatever the number of tests; the spare ones
        // are fifteen empty cells each.
        while (d.rows.size() < 104)
            d.rows << QStringList(15, QString());
        // The draft carries figures that already agree with each other. For tests of 150, 200 and
        // 400 with 5 off, a charge of 50 and 500 paid: gross 750, net 750 - 5 + 50 = 795, due 795
        // - 500 = 295.
        const int net = gross - discount + charge;
        d.gross = QString::number(gross);
        d.discountTyped = QString::number(discount);
        d.discountAmount = discount;
        d.collection = QString::number(charge);
        d.net = QString::number(net);
        d.payment = QString::number(paid);
        d.due = QString::number(net - paid);
        const SaveResult r = saveBill(programDb(), d, SaveOptions{});
        // A failed ASSERT leaves only this helper: the test is marked failed but its body runs on,
        // so later failures may merely follow from this one.
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    // A collection recorded as the dues screen records it.
    void collect(int n, const QString& amount)
    {
        CollectionRequest c;
        // The key gives n twice, which fits a bill stored without a reference of its own. A bill
        // such as 21 with reference 9 could not be collected on through here.
        c.bill = DuesBillKey{n, QString::number(n), QDate(2024, 3, 5)};
        c.paymentTyped = amount;
        // The day lies between the bill's, 5 March, and the 20 March typed on the dues screen, so
        // this receipt is an earlier one there.
        c.collectedOn = QDate(2024, 3, 9);
        const CollectionResult r = recordCollection(programDb(), c);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    // A logo file named both as the logo and as the second picture, the lab's name and a left
    // margin of its own for the bill.
    void withLetterheadAndPictures(int logoPrint)
    {
        QImage logo(60, 40, QImage::Format_RGB32);
        logo.fill(Qt::red);
        // The picture has to exist on disk and be named by both settings; otherwise its absence
        // from a printed page would prove nothing about the layout.
        ASSERT_TRUE(logo.save(AppPaths::file(QStringLiteral("logo.png"))));
        setSetting(QStringLiteral("D_LOGO_FL"), QStringLiteral("logo.png"));
        setSetting(QStringLiteral("D_DIGIT_SIG_FL"), QStringLiteral("logo.png"));
        setSetting(QStringLiteral("D_LOGO_PRINT"), logoPrint);
        setSetting(QStringLiteral("D_COMP_NAME"), QStringLiteral("CITY DIAGNOSTIC LABORATORY"));
        setSetting(QStringLiteral("D_COMP_AD1"), QStringLiteral("MAIN ROAD"));
        // Any value other than the layout's own 300 would do; the difference of 1200 is what the
        // position checks look for.
        setSetting(QStringLiteral("D_BILL_LEFTM"), 1500);
    }
    // Where the patient's name stands on the bill as the bill desk prints it, on the margin
    // of the settings.
    int nameLeftOnTheBill(qint64 billNo)
    {
        // The bill is read back from the database and laid out afresh, so it must be stored, and
        // the settings made, before this call. A missing bill, page or name control gives -1,
        // which the callers rule out by asking for more than 0.
        const auto bill = readStoredBill(programDb(), billNo);
        const auto rpt = bill ? fillBill(*bill, BillLayout::Letterhead, edition()) : nullptr;
        const PageModel m = rpt ? rpt->pages() : PageModel{};
        const PageItem* name = m.pages.isEmpty() ? nullptr : m.pages.first().item(QStringLiteral("lbln"));
        return name ? name->rect.left() : -1;
    }
    static QString textOf(const Page& p, const char* control)
    {
        // A control that is not on the page gives a null string, which compares equal to "". A
        // check against "" therefore accepts both a blank control and an absent one; where absence
        // itself matters the tests ask item() directly.
        const PageItem* it = p.item(QLatin1String(control));
        return it ? it->text : QString();
    }
    static QStringList totalsOfTheOnePreview()
    {
        const QList<ReportPreview*> shown = previews();
        // Anything but one preview with a page comes back as a line such as "2 previews", so the
        // caller's comparison fails with a readable reason instead of reading a page that is not
        // there.
        if (shown.size() != 1 || shown.first()->model().pages.isEmpty())
            return {QStringLiteral("%1 previews").arg(shown.size())};
        const Page& p = shown.first()->model().pages.first();
        QStringList out = printedTotals(p);
        // Whatever overprints reports is added to the totals, so a match with the expected list
        // also means it reported nothing.
        out << overprints(p);
        return out;
    }
};

}  // namespace

TEST_F(PrintedFigures, TheDuesReceiptShowsTheNetWhatWasPaidBeforeThisReceiptAndWhatRemains)
{
    // The second case in figures: 1079 - 79 = 1000 net, 300 at billing and 200 since make 500 paid
    // earlier, and 1000 - 500 - 250.50 leaves 249.50. In the third, 350 + 100 = 450 against 500
    // received turns the last row into a refund of 50.
    const struct {
        const char* what;
        QList<Priced> lines;
        int discount, charge, paid;
        QStringList earlier;  // receipts collected before this one
        const char* received;
        QStringList totals;
    } cases[] = {
        {"paid off by this receipt",
         {{"ALP", "479"}, {"TSH", "600"}},
         0, 0, 300, {}, "779",
         {"TOTAL 1079.00", "Paid Earlier 300.00", "Received Now 779.00", "Amount Due 0.00"}},
        {"part paid after an earlier receipt, with paise",
         {{"ALP", "479"}, {"TSH", "600"}},
         79, 0, 300, {"200"}, "250.5",
         {"TOTAL 1079.00", "Disc. 79.00", "TOTAL 1000.00", "Paid Earlier 500.00", "Received Now 250.50",
          "Amount Due 249.50"}},
        {"a charge, and more received than owed",
         {{"ALP", "350"}},
         0, 100, 0, {}, "500",
         {"TOTAL 350.00", "Collection Charge 100.00", "TOTAL 450.00", "Paid Earlier 0.00", "Received Now 500.00",
          "Amount to be Refund 50.00"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeBill(++n, c.lines, c.discount, c.charge, c.paid);
        // The earlier receipts must be stored before the screen loads the bill, or they would be
        // missing from Paid Earlier.
        for (const QString& e : c.earlier)
            collect(n, e);
        FRMDUECOL* f = openDues();
        ASSERT_TRUE(f);
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        pressKey(Qt::Key_Return);
        // Keys go to whichever control has the focus, so each step checks it first; a wrong stop
        // would otherwise put the next text in another box.
        ASSERT_EQ(focus(), f->TXTREF);
        f->TXTREF->selectAll();
        typeKeys(QString::number(n));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTRDT1);
        typeKeys(QStringLiteral("20032024"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtpay);
        typeKeys(QString::fromLatin1(c.received));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->Command6);
        pressKey(Qt::Key_Space);  // PRINT PREVIEW
        EXPECT_EQ(totalsOfTheOnePreview(), c.totals);
        // The previews must be gone before the next case, since totalsOfTheOnePreview accepts only
        // one.
        for (ReportPreview* p : previews())
            p->close();
        f->Unload();
        flushDeletes();
    }
    prompts.verifyDone();
}

TEST_F(PrintedFigures, AReprintCountsTheReceiptsAndPrintsTheChargeOnEveryStoredBillScreen)
{
    // Paid 500 at billing and 200 on the dues screen afterwards.
    storeBill(17, {{"ALP", "150"}, {"PHOS", "200"}, {"TSH", "400"}}, 5, 50, 500);
    collect(17, QStringLiteral("200"));
    storeBill(18, {{"ALP", "150"}, {"BS", "60"}, {"TSH", "400"}}, 26, 50, 500);
    collect(18, QStringLiteral("200"));
    // Bill 17: 750 - 5 + 50 = 795, less 500 and 200, leaves 95 due. Bill 18: 610 - 26 + 50 = 634,
    // while 700 was paid, so 66 goes back.
    const struct {
        const char* ref;
        QStringList totals;
    } bills[] = {
        {"17",
         {"TOTAL 750.00", "Disc. 5.00", "Collection Charge 50.00", "TOTAL 795.00", "Amount Paid 500.00",
          "Received Later 200.00", "Amount Due 95.00"}},
        {"18",
         {"TOTAL 610.00", "Disc. 26.00", "Collection Charge 50.00", "TOTAL 634.00", "Amount Paid 500.00",
          "Received Later 200.00", "Amount to be Refund 66.00"}},
    };
    // Both screens work on the same two bills, so the second loads what the first has already
    // saved again. Equal totals there show that saving a bill as loaded leaves its figures and
    // receipts alone.
    for (const QString& form : {FRMBILLed::Name, FRMBILLE::Name}) {
        for (const auto& b : bills) {
            SCOPED_TRACE(form.toStdString() + " bill " + b.ref);
            StoredBillScreen* f = openModify(form);
            ASSERT_NE(f, nullptr);
            loadByKeys(f, QString::fromLatin1(b.ref));
            ASSERT_EQ(f->txtkot->text(), QString::fromLatin1(b.ref));
            // Only this screen is given an answer, and it is queued before the click because the
            // question comes up while the click is being handled.
            if (form == FRMBILLed::Name)
                prompts.answer(QStringLiteral("PRINT BILL"), true);
            f->Command6->click();  // PRINT PREVIEW: saved as loaded, then shown
            prompts.verifyDone();
            EXPECT_EQ(totalsOfTheOnePreview(), b.totals);
            for (ReportPreview* p : previews())
                p->close();
            Forms().unload(form);
            flushDeletes();
        }
    }
}

TEST_F(PrintedFigures, TheDuesReceiptPreviewHasTheLetterheadAndTheReceiptPrintedAtOnceIsTheBillAlone)
{
    // The bill's margin of the settings against the layout's own (300).
    const int shift = 1500 - 300;
    int n = 0;
    for (const int logoPrint : {0, 1}) {
        SCOPED_TRACE(logoPrint);
        withLetterheadAndPictures(logoPrint);
        storeBill(++n, {{"ALP", "479"}}, 0, 0, 100);
        const int onTheBill = nameLeftOnTheBill(n);
        ASSERT_GT(onTheBill, 0);
        FRMDUECOL* f = openDues();
        ASSERT_TRUE(f);
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        pressKey(Qt::Key_Return);
        f->TXTREF->selectAll();
        typeKeys(QString::number(n));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTRDT1);
        typeKeys(QStringLiteral("20032024"));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("100"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->Command6);
        QList<PageModel> caught;
        {
            CaughtPrints printer(caught);
            f->Command3->click();  // PRINT
        }
        ASSERT_EQ(caught.size(), 1);
        ASSERT_FALSE(caught.first().pages.isEmpty());
        // The page printed first and this preview must both show 100.00 paid earlier: printing
        // must not make the receipt count as an earlier payment of its own bill.
        f->Command6->click();  // PRINT PREVIEW, the same receipt
        ASSERT_EQ(previews().size(), 1);
        ASSERT_FALSE(previews().first()->model().pages.isEmpty());
        const Page atOnce = caught.first().pages.first();
        const Page shown = previews().first()->model().pages.first();

        EXPECT_EQ(textOf(atOnce, "lblref"), QString::number(n));
        // One arg call fills both places, so bill 2 is expected as "2/2".
        EXPECT_EQ(textOf(shown, "lblref"), QStringLiteral("%1/%1").arg(n));
        EXPECT_EQ(textOf(atOnce, "LBLHD1"), "");
        EXPECT_EQ(textOf(atOnce, "LBLHD2"), "");
        EXPECT_EQ(textOf(shown, "LBLHD1"), "CITY DIAGNOSTIC LABORATORY");
        EXPECT_EQ(textOf(shown, "LBLHD2"), "MAIN ROAD");
        EXPECT_FALSE(atOnce.item(QStringLiteral("IMG1")));
        // The logo setting decides only about the preview; the receipt printed at once has no logo
        // under either value.
        EXPECT_EQ(shown.item(QStringLiteral("IMG1")) != nullptr, logoPrint >= 1);
        for (const Page* p : {&atOnce, &shown}) {
            SCOPED_TRACE(p == &shown ? "preview" : "print");
            for (const char* left : {"IMG2", "LBL_BARCODE"})
                EXPECT_FALSE(p->item(QLatin1String(left))) << left;
            for (const char* left : {"LBLAGE", "LBLFOR"})
                EXPECT_EQ(textOf(*p, left), "") << left;
            ASSERT_TRUE(p->item(QStringLiteral("lbln")));
            // Both receipts keep the layout's margin of 300, so the name stands 1200 left of where
            // the bill, on 1500, has it.
            EXPECT_EQ(p->item(QStringLiteral("lbln"))->rect.left(), onTheBill - shift);
            EXPECT_EQ(printedTotals(*p), (QStringList{"TOTAL 479.00", "Paid Earlier 100.00", "Received Now 100.00",
                                                      "Amount Due 279.00"}));
        }
        for (ReportPreview* p : previews())
            p->close();
        f->Unload();
        flushDeletes();
    }
    prompts.verifyDone();
}

TEST_F(PrintedFigures, TheModifiedBillPrintedAtOnceIsTheBillAloneNamedByItsBillNumber)
{
    withLetterheadAndPictures(1);
    // Number 21 and reference 9 differ on purpose: the bill is loaded by 9, and the printed lblref
    // must then read 21. The totals are 150 + 400 + 50 = 600, less 200 paid, 400 due.
    storeBill(21, {{"ALP", "150"}, {"TSH", "400"}}, 0, 50, 200, 9);
    const int onTheBill = nameLeftOnTheBill(21);
    ASSERT_GT(onTheBill, 0);
    StoredBillScreen* f = openModify(FRMBILLed::Name);
    ASSERT_NE(f, nullptr);
    loadByKeys(f, QStringLiteral("9"));
    ASSERT_EQ(f->txtkot->text(), "21");
    QList<PageModel> caught;
    {
        CaughtPrints printer(caught);
        // No answer to PRINT BILL is queued here, unlike for the preview on the same screen.
        f->Command3->click();  // PRINT: saved as loaded and printed at once
    }
    prompts.verifyDone();
    ASSERT_EQ(caught.size(), 1);
    ASSERT_FALSE(caught.first().pages.isEmpty());
    const Page& p = caught.first().pages.first();
    EXPECT_EQ(textOf(p, "lblref"), "21");
    // The letterhead and both pictures were set above, so their absence comes from this way of
    // printing and not from empty settings.
    for (const char* left : {"LBLHD1", "LBLHD2", "LBLAGE", "LBLFOR"})
        EXPECT_EQ(textOf(p, left), "") << left;
    for (const char* left : {"IMG1", "IMG2", "LBL_BARCODE"})
        EXPECT_FALSE(p.item(QLatin1String(left))) << left;
    EXPECT_EQ(textOf(p, "lbln"), f->txtname->text());
    ASSERT_TRUE(p.item(QStringLiteral("lbln")));
    EXPECT_EQ(p.item(QStringLiteral("lbln"))->rect.left(), onTheBill - (1500 - 300));
    EXPECT_EQ(printedTotals(p), (QStringList{"TOTAL 550.00", "Collection Charge 50.00", "TOTAL 600.00",
                                             "Amount Paid 200.00", "Amount Due 400.00"}));
    // The screen keeps the bill.
    EXPECT_EQ(f->txtkot->text(), "21");
}
