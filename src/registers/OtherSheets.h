#pragma once
// The purchase, profit and loss, doctor-wise, company-wise and item-wise registers as
// sheets. Each register's rows (read by its query function) are written once into a
// one-sheet workbook; the form's grid shows the same sheet from its column-heading row on,
// so the grid and the workbook can never disagree.
//
// A cancelled bill is listed with its mark in a REMARK column of its own and adds nothing to
// a total. Amounts are numbers, dates are dates.
#include "platform/workbook/Workbook.h"
#include "registers/ItemSales.h"
#include "registers/PurchaseRegister.h"
#include "registers/SalesRegister.h"

#include <QString>

namespace kesta {
class FlexGrid;
}

namespace kesta::registers {

// A register as written: the workbook and the row of its column headings.
struct RegisterSheet {
    Workbook workbook;
    int headingRow = 1;
    QString baseName;  // of the exported file
    const Worksheet& sheet() const { return workbook.sheet(0); }
};

struct Range {
    QDate from, to;
};

RegisterSheet purchaseBillWiseSheet(const PurchaseRegister& reg, const Range& r, const QString& labName);
RegisterSheet purchaseItemWiseSheet(const PurchaseRegister& reg, const Range& r, const QString& labName);
RegisterSheet profitAndLossSheet(const ProfitAndLoss& pl, const Range& r, const QString& labName);

struct PartyHeading {
    QString labName;
    QString doctor;       // the doctor or company box as typed
    QString salesPerson;  // the sales person or party box as typed
    bool outsideColumn = false;  // D_RPT_OUT
    // The older edition's register has neither: it cancels no bill and shows no commission.
    bool remarkColumn = true;
    bool commissionRow = true;
    // The commission per cent of the doctor or sales person named (namedCommissionPercent).
    float commissionPercent = 0;
};
// One row per bill with its net, the grand total (the sum of the rows, to the paisa) and the
// commission: the named entry's per cent of the grand total of the nets, so no commission is
// paid on a discount (without the commission row, the GRAND TOTAL row is the sheet's last).
RegisterSheet doctorWiseSheet(const SalesRegister& reg, const Range& r, const PartyHeading& h);
// One row per bill with its medical date and proposal number, and the grand total.
RegisterSheet companyWiseSheet(const SalesRegister& reg, const Range& r, const PartyHeading& h);

// The heading of the item-wise sheets and of their printed reports.
QString itemReportTitle(const Range& r);
RegisterSheet itemSummarySheet(const ItemSummary& sum, const Range& r, const QString& labName);
RegisterSheet itemDetailsSheet(const QList<ItemDetailGroup>& groups, const Range& r, const QString& labName);
// The sale lines in the grid's columns: the doctor on the first row, one row per line, the
// sub-total, the commission, the total and "END".
RegisterSheet saleLinesSheet(const SaleLines& lines, const QString& doctor);


// Shows the sheet in the grid: the heading row in the grid's fixed row, the rows below it
// from row 1. The grid grows when the register needs more rows than it has.
void showInGrid(FlexGrid* grid, const RegisterSheet& sheet);
// The text a grid shows for a cell's value.
QString cellText(const QVariant& value);

// Writes the workbook under a new name (baseName, the date and time) in exports/ and opens
// it in the desktop's spreadsheet program; without one the user is told where it is. A file
// that cannot be written is told with the reason. True when written (its path in writtenPath).
bool exportWorkbook(const Workbook& wb, const QString& baseName, QString* writtenPath = nullptr);
// The two halves of exportWorkbook, for a caller that writes under the busy cursor and tells
// the user afterwards: the file written, its path (empty with the reason when it could not
// be); and the written file opened in the spreadsheet program, or the user told where it is.
QString writeWorkbook(const Workbook& wb, const QString& baseName, QString* error);
void showWrittenWorkbook(const QString& path);
// What the user is told when the register could not be written.
QString notWrittenText(const QString& error);
// The register's workbook under its base name, as exportWorkbook.
bool exportSheet(const RegisterSheet& sheet, QString* writtenPath = nullptr);

}  // namespace kesta::registers
