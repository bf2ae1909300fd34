#include "billing/DuesReceipt.h"

#include "common/Vb.h"
#include "data/Settings.h"

namespace kesta::billing {

std::unique_ptr<Report> fillDuesReceipt(const StoredBill& bill, const DuesReceipt& receipt, bool preview,
                                        Edition edition)
{
    auto rpt = fillBill(bill, BillLayout::Letterhead, edition);
    if (!rpt)
        return nullptr;
    auto head = rpt->sections(2);
    if (preview) {
        // The letterhead and the logo (by D_LOGO_PRINT) head the receipt; the second picture,
        // the bar code, the age and the closing line belong to the bill, and the receipt is on
        // the layout's own margin.
        leaveOutPictures(*rpt, S().G_D_LOGO_PRINT < 1, true);
        head.controls(QStringLiteral("LBL_BARCODE")).setVisible(false);
        head.controls(QStringLiteral("LBLAGE")).setCaption(QString());
        rpt->sections(5).controls(QStringLiteral("LBLFOR")).setCaption(QString());
        if (const auto designed = Report::open(rpt->name()))
            rpt->setLeftMargin(designed->layout().margins.left);
        head.controls(QStringLiteral("lblref"))
            .setCaption(QString::number(receipt.billNo) + QStringLiteral("/") + Trim(receipt.ref));
    } else {
        // Printed at once, the receipt is the bill alone, named by its bill number.
        leaveOutLetterhead(*rpt);
        head.controls(QStringLiteral("lblref")).setCaption(QString::number(receipt.billNo));
    }

    // The footer is the receipt's: the bill's net, what was paid before this collection, this
    // collection, and what remains after it, so the patient sees that they add up.
    const BillFigures& f = bill.money;
    const Paise now = toPaise(receipt.received);
    PrintedTotals t = billTotals(f);
    t.paidCaption = QStringLiteral("Paid Earlier");
    t.paid = f.paid() - now;
    t.laterCaption = QStringLiteral("Received Now");
    t.later = now;
    if (f.refund() > 0) {
        t.balanceCaption = QStringLiteral("Amount to be Refund");
        t.balance = f.refund();
    } else {
        t.balanceCaption = QStringLiteral("Amount Due");
        t.balance = f.due();
    }
    fillTotals(*rpt, t);
    keepOneLineTextsInPlace(*rpt);
    return rpt;
}

BillPrintResult printDuesReceipt(QSqlDatabase database, const DuesReceipt& receipt, bool preview, Edition edition)
{
    BillPrintResult r;
    const auto bill = billToPrint(database, receipt.billNo, r);
    if (!bill)
        return r;
    auto rpt = fillDuesReceipt(*bill, receipt, preview, edition);
    if (!rpt) {
        r.outcome = BillPrintResult::Outcome::Failed;
        r.error = QStringLiteral("the bill layout %1 could not be loaded")
                      .arg(billLayoutName(BillLayout::Letterhead, edition));
        return r;
    }
    return deliverBillPrint(*rpt, preview);
}

}  // namespace kesta::billing
