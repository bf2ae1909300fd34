#include "billing/DuesReceipt.h"

#include "common/Vb.h"

namespace kesta::billing {

namespace {
QString money(double v) { return Format(v, QStringLiteral("######.00")); }
}  // namespace

std::unique_ptr<Report> fillDuesReceipt(const StoredBill& bill, const DuesReceipt& receipt, Edition edition)
{
    auto rpt = fillBill(bill, BillLayout::Letterhead, edition);
    if (!rpt)
        return nullptr;
    auto head = rpt->sections(2);
    head.controls(QStringLiteral("lblref"))
        .setCaption(QString::number(receipt.billNo) + QStringLiteral("/") + Trim(receipt.ref));

    // The footer is the receipt's, not the bill's: the bill's own payment and due are
    // replaced, so a receipt never states what was owed before this collection.
    auto foot = rpt->sections(5);
    foot.controls(QStringLiteral("LBLAMT")).setCaption(Format(double(receipt.gross), QStringLiteral("#######.00")));
    if (receipt.discountAmount > 0) {
        foot.controls(QStringLiteral("lbldisamt")).setCaption(money(receipt.discountAmount));
        foot.controls(QStringLiteral("lbldistot")).setCaption(money(double(receipt.net)));
    } else {
        for (const char* name : {"lbldis", "lbldist", "lbldisamt", "lbldistot"})
            foot.controls(QLatin1String(name)).setCaption(QString());
    }
    foot.controls(QStringLiteral("lblpay")).setCaption(paidText(receipt.received));
    auto caption = foot.controls(QStringLiteral("lbldr"));
    auto amount = foot.controls(QStringLiteral("lbldrm"));
    if (receipt.balance > 0) {
        caption.setCaption(QStringLiteral("Amount Due"));
        amount.setCaption(dueText(receipt.balance));
    } else if (receipt.refund() > 0) {
        caption.setCaption(QStringLiteral("Amount to be Refund"));
        amount.setCaption(dueText(receipt.refund()));
    } else {
        caption.setCaption(QString());
        amount.setCaption(QString());
    }
    keepOneLineTextsInPlace(*rpt);
    return rpt;
}

BillPrintResult printDuesReceipt(QSqlDatabase database, const DuesReceipt& receipt, bool preview, Edition edition)
{
    BillPrintResult r;
    const auto bill = billToPrint(database, receipt.billNo, r);
    if (!bill)
        return r;
    auto rpt = fillDuesReceipt(*bill, receipt, edition);
    if (!rpt) {
        r.outcome = BillPrintResult::Outcome::Failed;
        r.error = QStringLiteral("the bill layout %1 could not be loaded")
                      .arg(billLayoutName(BillLayout::Letterhead, edition));
        return r;
    }
    return deliverBillPrint(*rpt, preview);
}

}  // namespace kesta::billing
