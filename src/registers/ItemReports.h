#pragma once
// The item-wise sale summary and details on their printed layouts (RPTITEM, RPTITEMD), filled
// from the rows the register functions return; the form shows them in the report preview.
#include "platform/report/Report.h"
#include "registers/ItemSales.h"
#include "registers/OtherSheets.h"

#include <memory>

namespace kesta::registers {

struct Letterhead {
    QString labName;
    QString addressLines[3];  // the second to the fourth address line
};

// The summary's rows as the layout reads them (ITEM, QTY, RATE, AMOUNT, all text): one per
// test, then a rule and the total when the total is above nothing.
ReportRows itemSummaryRows(const ItemSummary& sum);
// The details' rows (BILL_NO, BILL_DT, WT_NAME, DR_NAME): per test its name, a rule, its
// lines (the reference number and the date as "dd. MM. yy") and a closing rule.
ReportRows itemDetailRows(const QList<ItemDetailGroup>& groups);

// Nullptr, with the reason in *error, when the layout cannot be loaded.
std::unique_ptr<Report> itemSummaryReport(const ItemSummary& sum, const Range& r, const QString& labName,
                                          QString* error = nullptr);
std::unique_ptr<Report> itemDetailsReport(const QList<ItemDetailGroup>& groups, const Range& r,
                                          const Letterhead& head, QString* error = nullptr);

}  // namespace kesta::registers
