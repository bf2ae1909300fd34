#pragma once
// The printed receipt of a dues collection: the bill layout RPTBILL with the bill's lines as
// stored, its letterhead and header, and a footer stating the receipt as stored (the amount
// received now, with its paise, and the due or the refund that remains).
#include "billing/BillPrint.h"
#include "billing/DuesCollection.h"

namespace kesta::billing {

// The receipt filled into the bill layout; nullptr when the layout cannot be loaded.
std::unique_ptr<Report> fillDuesReceipt(const StoredBill& bill, const DuesReceipt& receipt, Edition edition);

// The receipt of a stored collection, shown in a preview window or printed at once (a PDF in
// prints/ when no printer is installed). Nothing is printed when the bill has no lines.
BillPrintResult printDuesReceipt(QSqlDatabase database, const DuesReceipt& receipt, bool preview, Edition edition);

}  // namespace kesta::billing
