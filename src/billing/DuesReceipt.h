#pragma once
// The printed receipt of a dues collection: the bill layout RPTBILL with the bill's lines as
// stored, its header (under the letterhead on the preview), and a footer that adds up: the bill's totals, what was
// paid before this collection, the amount received now with its paise, and the due (0.00 when
// the bill is paid off) or the refund that remains.
#include "billing/BillPrint.h"
#include "billing/DuesCollection.h"

namespace kesta::billing {

// The receipt filled into the bill layout from the bill as stored once the collection was
// recorded (its figures count the receipt); nullptr when the layout cannot be loaded. For the
// preview it is headed by the letterhead and the logo (when D_LOGO_PRINT allows it) and names
// the bill as bill/reference; printed at once it is the bill alone, named by its bill number.
std::unique_ptr<Report> fillDuesReceipt(const StoredBill& bill, const DuesReceipt& receipt, bool preview,
                                        Edition edition);

// The receipt of a stored collection, shown in a preview window or printed at once (a PDF in
// prints/ when no printer is installed). Nothing is printed when the bill has no lines.
BillPrintResult printDuesReceipt(QSqlDatabase database, const DuesReceipt& receipt, bool preview, Edition edition);

}  // namespace kesta::billing
