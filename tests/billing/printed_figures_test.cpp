// What the patient holds after a collection or a reprint: the dues receipt and the bill
// reprinted from the modification and edit screens print the bill's figures as stored, its
// receipts counted, every amount in one form, and rows that add up.
#include "billing/StoredBillFixture.h"

#include "billing/DuesCollection.h"
#include "billing/FRMDUECOL.h"
#include "billing/SampleDraft.h"
#include "platform/report/ReportOutput.h"
#include "support/PageOverlap.h"

#include "billing/PrintedTotals.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

struct Priced {
    const char* test;
    const char* amount;
};

class PrintedFigures : public StoredBillScreenTest {
protected:
    // A bill of reference and number n on 05/03/2024 as the bill screen saves it, whole
    // figures throughout: the lines, a discount amount, a collection charge, the payment.
    void storeBill(int n, const QList<Priced>& lines, int discount, int charge, int paid)
    {
        BillDraft d = sampleDraft();
        d.billNo = d.ref = QString::number(n);
        d.rows.clear();
        int gross = 0;
        for (const Priced& l : lines) {
            d.rows << line(QString::fromLatin1(l.test), QString::fromLatin1(l.amount));
            gross += QString::fromLatin1(l.amount).toInt();
        }
        while (d.rows.size() < 104)
            d.rows << QStringList(15, QString());
        const int net = gross - discount + charge;
        d.gross = QString::number(gross);
        d.discountTyped = QString::number(discount);
        d.discountAmount = discount;
        d.collection = QString::number(charge);
        d.net = QString::number(net);
        d.payment = QString::number(paid);
        d.due = QString::number(net - paid);
        const SaveResult r = saveBill(programDb(), d, SaveOptions{});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    // A collection recorded as the dues screen records it.
    void collect(int n, const QString& amount)
    {
        CollectionRequest c;
        c.bill = DuesBillKey{n, QString::number(n), QDate(2024, 3, 5)};
        c.paymentTyped = amount;
        c.collectedOn = QDate(2024, 3, 9);
        const CollectionResult r = recordCollection(programDb(), c);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    static QStringList totalsOfTheOnePreview()
    {
        const QList<ReportPreview*> shown = previews();
        if (shown.size() != 1 || shown.first()->model().pages.isEmpty())
            return {QStringLiteral("%1 previews").arg(shown.size())};
        const Page& p = shown.first()->model().pages.first();
        QStringList out = printedTotals(p);
        out << overprints(p);
        return out;
    }
};

}  // namespace

TEST_F(PrintedFigures, TheDuesReceiptShowsTheNetWhatWasPaidBeforeThisReceiptAndWhatRemains)
{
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
        for (const QString& e : c.earlier)
            collect(n, e);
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
        typeKeys(QStringLiteral("20032024"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtpay);
        typeKeys(QString::fromLatin1(c.received));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->Command6);
        pressKey(Qt::Key_Space);  // PRINT PREVIEW
        EXPECT_EQ(totalsOfTheOnePreview(), c.totals);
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
    for (const QString& form : {FRMBILLed::Name, FRMBILLE::Name}) {
        for (const auto& b : bills) {
            SCOPED_TRACE(form.toStdString() + " bill " + b.ref);
            StoredBillScreen* f = openModify(form);
            ASSERT_NE(f, nullptr);
            loadByKeys(f, QString::fromLatin1(b.ref));
            ASSERT_EQ(f->txtkot->text(), QString::fromLatin1(b.ref));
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
