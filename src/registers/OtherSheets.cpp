/*
 * Turns registers that have already been read into one-sheet workbooks, then shows such a sheet in
 * a grid or writes it to disk. Each builder fills a RegisterSheet through a Writer and records the
 * row of its column headings; showInGrid later subtracts that row to place the cells, so the two
 * must agree. Totals are taken from the register passed in and not added up here. On export,
 * writeWorkbook saves the file and showWrittenWorkbook presents it, while exportWorkbook runs both
 * and reports a failure.
 */
#include "registers/OtherSheets.h"

#include "common/Dates.h"
#include "platform/forms/Prompter.h"
#include "platform/grid/FlexGrid.h"
#include "registers/SheetCells.h"

#include <QFile>

#include <algorithm>

namespace kesta::registers {

namespace {

QString rangeText(const Range& r) { return dmySlash(r.from) + QStringLiteral(" TO ") + dmySlash(r.to); }

// Adds one sheet to the register's workbook and writes cells into it. It holds a bare pointer to
// that sheet, which the workbook owns, so a Writer must not be used once the RegisterSheet is gone
// or has been assigned anew.
class Writer {
public:
    Writer(RegisterSheet& rs, const QString& sheetName) : s_(rs.workbook.addSheet(sheetName)) {}
    void put(int row, int column, const QVariant& value, const CellFont& font)
    {
        s_->setCell(row, column, value, font);
    }
    void headings(int row, const QList<QPair<QString, double>>& cols)
    {
        // The list counts from 0 and sheet columns from 1, so cols[0] heads column 1. The position
        // in the list is the only link between a heading and the column numbers the builders write
        // their values to.
        for (int i = 0; i < cols.size(); ++i) {
            put(row, i + 1, cols[i].first, kHeading);
            s_->setColumnWidth(i + 1, cols[i].second);
        }
    }

private:
    Worksheet* s_;
};

// The workbook is still empty here. RegisterSheet::sheet() reads sheet 0, so a Writer has to be
// made on the result before anything asks for the sheet.
RegisterSheet start(const QString& baseName, int headingRow)
{
    RegisterSheet rs;
    rs.baseName = baseName;
    rs.headingRow = headingRow;
    return rs;
}

// How a register's sheet begins: the file and sheet it is written as, the row of its column
// headings, and where the lab's name and the title stand in rows 1 and 2.
struct SheetHead {
    const char* baseName;
    const char* sheetName;
    // Also the origin of the grid: the sheet row with this number becomes grid row 0, and what
    // lies above it is not shown there.
    int headingRow;
    int labColumn;
    int titleColumn;
};

const SheetHead kPurchaseBills{"PURCHASE_BILL_WISE", "PURCHASE", 4, 4, 3};
const SheetHead kPurchaseItems{"PURCHASE_ITEM_WISE", "PURCHASE ITEMS", 4, 4, 3};
// No headings are written for this one. Row 9 is named so that the first figure, in row 10, falls
// on grid row 1.
const SheetHead kProfitAndLoss{"PROFIT_AND_LOSS", "PROFIT AND LOSS", 9, 4, 3};
const SheetHead kDoctorWise{"DOCTOR_WISE", "DOCTOR WISE", 6, 4, 3};
const SheetHead kCompanyWise{"COMPANY_WISE", "COMPANY WISE", 6, 4, 3};
const SheetHead kItemSummary{"ITEM_SUMMARY", "ITEM SUMMARY", 4, 1, 1};
const SheetHead kItemDetails{"ITEM_DETAILS", "ITEM DETAILS", 4, 1, 1};

// The sheet of the register with the lab's name and the title written; the writer writes the
// rest of it.
Writer begin(RegisterSheet& rs, const SheetHead& head, const QString& labName, const QString& title)
{
    // This assignment replaces the whole workbook, so it has to come before the Writer, whose
    // pointer would otherwise lead into the workbook thrown away.
    rs = start(QString::fromLatin1(head.baseName), head.headingRow);
    Writer w(rs, QString::fromLatin1(head.sheetName));
    w.put(1, head.labColumn, labName, kLabName);
    w.put(2, head.titleColumn, title, kTitle);
    return w;
}

}  // namespace

RegisterSheet purchaseBillWiseSheet(const PurchaseRegister& reg, const Range& r, const QString& labName)
{
    RegisterSheet rs;
    Writer w = begin(rs, kPurchaseBills, labName, QStringLiteral("PURCHASE/EXPENSE REPORT FROM ") + rangeText(r));
    w.headings(4, {{QStringLiteral("SL"), 5},
                   {QStringLiteral("BIL NO"), 9},
                   {QStringLiteral("DATE"), 11},
                   {QStringLiteral("PARTY/EXEPENCE  NAME"), 30},
                   {QStringLiteral("AMOUNT"), 12}});
    // Here row is the last row used and is raised before each bill. Three bills fill rows 6 to 8
    // and the grand total stands in row 10; with no bills it stands in row 7.
    int row = 5;  // row 5 stays empty
    int serial = 0;
    for (const PurchaseBill& b : reg.bills) {
        ++row;
        w.put(row, 1, ++serial, kData);
        w.put(row, 2, whole(b.billNo), kData);
        w.put(row, 3, day(b.billDate), kData);
        w.put(row, 4, b.name, kData);
        w.put(row, 5, money(b.total), kData);
    }
    w.put(row + 2, 4, QStringLiteral("GRAND TOTAL"), kGrandTotal);
    w.put(row + 2, 5, money(reg.total), kGrandTotal);
    return rs;
}

RegisterSheet purchaseItemWiseSheet(const PurchaseRegister& reg, const Range& r, const QString& labName)
{
    RegisterSheet rs;
    Writer w = begin(rs, kPurchaseItems, labName,
                     QStringLiteral("PURCHASE/EXPENSE REPORT BILL & ITEM WISE FROM ") + rangeText(r));
    w.headings(4, {{QStringLiteral("SL"), 5},
                   {QStringLiteral("BIL NO"), 9},
                   {QStringLiteral("DATE"), 11},
                   {QStringLiteral("PARTY/EXPENSE NAME"), 28},
                   {QStringLiteral("ITEM/PRODUCT NAME"), 28},
                   {QStringLiteral("AMOUNT"), 12}});
    // Unlike in the bill-wise sheet, row is the next free row. A first bill of two lines takes
    // rows 5 and 6 with its TOTAL in row 7, and the next bill starts in row 8.
    int row = 5;
    int serial = 0;
    for (const PurchaseBill& b : reg.bills) {
        w.put(row, 1, ++serial, kData);
        w.put(row, 2, whole(b.billNo), kData);
        w.put(row, 3, day(b.billDate), kData);
        w.put(row, 4, b.name, kData);
        // The first item shares the row of the bill's number, date and name; further items leave
        // those columns empty. A bill without lines would get its TOTAL on that same row.
        for (const PurchaseLine& l : b.lines) {
            w.put(row, 5, l.item, kData);
            w.put(row, 6, money(l.amount), kData);
            ++row;
        }
        w.put(row, 5, QStringLiteral("TOTAL"), kBillTotal);
        w.put(row, 6, money(b.total), kBillTotal);
        ++row;
    }
    ++row;  // one blank row before the grand total
    w.put(row, 4, QStringLiteral("GRAND TOTAL"), kGrandTotal);
    w.put(row, 6, money(reg.total), kGrandTotal);
    return rs;
}

RegisterSheet profitAndLossSheet(const ProfitAndLoss& pl, const Range& r, const QString& labName)
{
    RegisterSheet rs;
    Writer w = begin(rs, kProfitAndLoss, labName, QStringLiteral("PROFIT & LOSS STATEMENT FROM ") + rangeText(r));
    const QString rule4(42, u'-');
    const QString rule5(19, u'-');
    w.put(10, 4, QStringLiteral("TOTAL SALE "), kGrandTotal);
    w.put(10, 5, money(pl.sale), kGrandTotal);
    w.put(11, 4, QStringLiteral("TOTAL PURCHASE "), kGrandTotal);
    w.put(11, 5, money(pl.purchase), kGrandTotal);
    w.put(12, 4, rule4, kData);
    w.put(12, 5, rule5, kData);
    w.put(13, 4, QStringLiteral("DIFFRENCE"), kGrandTotal);
    // Sale less purchase, so the figure is negative when the purchases of the range exceed its
    // sales.
    w.put(13, 5, money(pl.difference()), kGrandTotal);
    w.put(14, 4, rule4, kData);
    w.put(14, 5, rule5, kData);
    return rs;
}

namespace {

// The per cent as typed in the master (7.3, not 7.30000019); the amount as a number that a
// spreadsheet adds up, the one its plain figure of fifteen digits shows (the last of them
// carried by the single-precision per cent), neither brought to whole rupees nor to paise.
QString commissionPercentText(float percent) { return QString::number(percent, 'g', 7) + QStringLiteral(" % "); }
// Multiplies in double precision and passes the result through a text of fifteen significant
// digits to drop the noise beyond them. 10 per cent of 123.45 rupees gives 12.345, with the half
// paisa kept.
double commissionAmount(float percent, Paise netTotal)
{
    return QString::number(static_cast<double>(percent) / 100.0 * rupees(netTotal), 'g', 15).toDouble();
}

}  // namespace

// Builds the column list first, since the optional columns decide where REMARK falls, then writes
// one row per bill, the grand total and, if asked for, the commission.
RegisterSheet doctorWiseSheet(const SalesRegister& reg, const Range& r, const PartyHeading& h)
{
    RegisterSheet rs;
    Writer w = begin(rs, kDoctorWise, h.labName, QStringLiteral("DOCTOR WISE SALES REPORT FROM ") + rangeText(r));
    w.put(4, 3, QStringLiteral("DOCTOR NAME ") + h.doctor, kHeading);
    if (!h.salesPerson.isEmpty())
        w.put(4, 7, QStringLiteral("MARKETED BY ") + h.salesPerson, kHeading);
    QList<QPair<QString, double>> cols{{QStringLiteral("SL"), 5},          {QStringLiteral("REF. NO"), 9},
                                       {QStringLiteral("DATE"), 11},       {QStringLiteral("PAITENT NAME"), 28},
                                       {QStringLiteral("MOBILE NO"), 13},  {QStringLiteral("AMOUNT"), 12}};
    if (h.outsideColumn)
        cols.append({QStringLiteral("TEST AMT OUT"), 13});
    // Taken before REMARK is appended, so it is the column after all the others: 7 without TEST
    // AMT OUT, 8 with it. Moving this below the append would shift the mark one column too far.
    const int remark = cols.size() + 1;
    if (h.remarkColumn)
        cols.append({QStringLiteral("REMARK"), 12});
    w.headings(6, cols);
    // The last row used, so row 7 stays empty and the first bill goes to row 8, which is grid row
    // 2.
    int row = 7;
    int serial = 0;
    for (const RegisterBill& b : reg.bills) {
        ++row;
        w.put(row, 1, ++serial, kData);
        w.put(row, 2, reference(b.ref), kData);
        w.put(row, 3, day(b.billDate), kData);
        w.put(row, 4, b.name, kData);
        w.put(row, 5, b.mobile, kData);
        // A cancelled bill keeps its serial number and its details but gets no amount, so the
        // visible amounts still add up to the grand total.
        if (b.cancelled) {
            w.put(row, remark, kCancelled, kData);
            continue;
        }
        w.put(row, 6, money(b.money.lineNet()), kData);
        if (h.outsideColumn)
            w.put(row, 7, money(b.outside), kData);
    }
    w.put(row + 2, 4, QStringLiteral("GRAND TOTAL"), kGrandTotal);
    w.put(row + 2, 6, money(reg.totals.lineNet), kGrandTotal);
    if (h.outsideColumn)
        w.put(row + 2, 7, money(reg.totals.outside), kGrandTotal);
    if (h.commissionRow) {
        w.put(row + 4, 4, QStringLiteral("CUT @ "), kGrandTotal);
        w.put(row + 4, 5, commissionPercentText(h.commissionPercent), kGrandTotal);
        // Written as the bare number and not through money(), because the commission may have
        // digits below the paisa.
        w.put(row + 4, 6, commissionAmount(h.commissionPercent, reg.totals.lineNet), kGrandTotal);
    }
    return rs;
}

// Laid out like the doctor-wise sheet but with fixed columns: of the heading's switches only
// remarkColumn is looked at, and no commission is written. The doctor and salesPerson fields carry
// the company and the party.
RegisterSheet companyWiseSheet(const SalesRegister& reg, const Range& r, const PartyHeading& h)
{
    RegisterSheet rs;
    Writer w = begin(rs, kCompanyWise, h.labName, QStringLiteral("COMPANY WISE SALES REPORT FROM ") + rangeText(r));
    w.put(4, 3, QStringLiteral("COMPANY NAME ") + h.doctor, kHeading);
    if (!h.salesPerson.isEmpty())
        w.put(4, 7, QStringLiteral("PARTY ") + h.salesPerson, kHeading);
    QList<QPair<QString, double>> cols{{QStringLiteral("SL"), 5},           {QStringLiteral("APP. DATE"), 11},
                                       {QStringLiteral("MED. DATE"), 11},   {QStringLiteral("CLIENT NAME"), 28},
                                       {QStringLiteral("PERPOSAL NO"), 14}, {QStringLiteral("AMOUNT"), 12}};
    if (h.remarkColumn)
        cols.append({QStringLiteral("REMARK"), 12});
    w.headings(6, cols);
    int row = 7;
    int serial = 0;
    for (const RegisterBill& b : reg.bills) {
        ++row;
        w.put(row, 1, ++serial, kData);
        w.put(row, 2, day(b.billDate), kData);
        w.put(row, 3, day(b.medicalDate), kData);
        w.put(row, 4, b.name, kData);
        // The PERPOSAL NO column is filled from the bill's mobile field.
        w.put(row, 5, b.mobile, kData);
        // Six columns come before REMARK whatever the switches, so its number can be fixed at 7
        // here, unlike in the doctor-wise sheet.
        if (b.cancelled)
            w.put(row, 7, kCancelled, kData);
        else
            w.put(row, 6, money(b.money.lineNet()), kData);
    }
    w.put(row + 2, 4, QStringLiteral("GRAND TOTAL"), kGrandTotal);
    w.put(row + 2, 6, money(reg.totals.lineNet), kGrandTotal);
    return rs;
}

// TO is followed by two spaces here, so this is not the same text as rangeText gives.
QString itemReportTitle(const Range& r)
{
    return QStringLiteral("ITEM WISE SALE DETAILS FROM ") + dmySlash(r.from) + QStringLiteral(" TO  ") + dmySlash(r.to);
}

RegisterSheet itemSummarySheet(const ItemSummary& sum, const Range& r, const QString& labName)
{
    RegisterSheet rs;
    Writer w = begin(rs, kItemSummary, labName, itemReportTitle(r));
    w.headings(4, {{QStringLiteral("TEST NAME"), 30},
                   {QStringLiteral("QTY"), 8},
                   {QStringLiteral("RATE"), 12},
                   {QStringLiteral("AMOUNT"), 12}});
    // Starts on the heading row itself, so the first test goes to row 5 with no empty row between.
    // The total stands two rows below the last test, or in row 6 when there is none.
    int row = 4;
    for (const ItemSummaryRow& s : sum.rows) {
        ++row;
        w.put(row, 1, s.test, kData);
        w.put(row, 2, s.quantity, kData);
        w.put(row, 3, money(s.rate), kData);
        w.put(row, 4, money(s.amount), kData);
    }
    w.put(row + 2, 1, QStringLiteral("TOTAL"), kGrandTotal);
    w.put(row + 2, 4, money(sum.total), kGrandTotal);
    return rs;
}

RegisterSheet itemDetailsSheet(const QList<ItemDetailGroup>& groups, const Range& r, const QString& labName)
{
    RegisterSheet rs;
    Writer w = begin(rs, kItemDetails, labName, itemReportTitle(r));
    w.headings(4, {{QStringLiteral("REF. NO"), 10},
                   {QStringLiteral("DATE"), 11},
                   {QStringLiteral("PATIENT NAME"), 30},
                   {QStringLiteral("DOCTOR NAME"), 30}});
    // Draws a dashed line across the four columns as ordinary text cells, so it shows in the grid
    // as well as in the workbook.
    auto rule = [&w](int row) {
        w.put(row, 1, QString(10, u'-'), kData);
        w.put(row, 2, QString(10, u'-'), kData);
        w.put(row, 3, QString(50, u'-'), kData);
        w.put(row, 4, QString(50, u'-'), kData);
    };
    // The next free row. A group takes its lines plus three rows, for the test's name and the two
    // dashed lines: three lines from row 5 fill rows 5 to 10.
    int row = 5;
    for (const ItemDetailGroup& g : groups) {
        w.put(row++, 3, g.test, kBillTotal);
        rule(row++);
        for (const ItemDetailLine& l : g.lines) {
            w.put(row, 1, reference(l.ref), kData);
            w.put(row, 2, day(l.billDate), kData);
            w.put(row, 3, l.patient, kData);
            w.put(row, 4, l.doctor, kData);
            ++row;
        }
        rule(row++);
    }
    return rs;
}

RegisterSheet saleLinesSheet(const SaleLines& lines, const QString& doctor)
{
    // Does without begin(), as this sheet has no lab name or title and its headings stand in row
    // 1.
    RegisterSheet rs = start(QStringLiteral("SALE_LINES"), 1);
    Writer w(rs, QStringLiteral("SALE LINES"));
    w.headings(1, {{QStringLiteral("Ref No."), 8},
                   {QStringLiteral("Date"), 11},
                   {QStringLiteral("Patient Name"), 26},
                   {QStringLiteral("SL."), 5},
                   {QStringLiteral("Description"), 26},
                   {QStringLiteral("Qty"), 6},
                   {QStringLiteral("Rate"), 10},
                   {QStringLiteral("Amount"), 12},
                   {QString(), 12}});
    int row = 2;  // the grid's row 1
    // The doctor goes to row 2, row 3 stays empty and the lines start in row 4. With no lines the
    // doctor is left out too.
    if (!lines.lines.isEmpty()) {
        w.put(row, 3, doctor, kBillTotal);
        row += 2;
        for (const SaleLine& l : lines.lines) {
            w.put(row, 1, reference(l.ref), kData);
            w.put(row, 2, day(l.billDate), kData);
            w.put(row, 3, l.patient, kData);
            w.put(row, 4, l.sl, kData);
            w.put(row, 5, l.item, kData);
            w.put(row, 6, l.quantity, kData);
            w.put(row, 7, money(l.rate), kData);
            // A cancelled line still shows its quantity and rate, but its amount cell stays empty.
            if (!l.cancelled)
                w.put(row, 8, money(l.amount), kData);
            w.put(row, 9, l.remark.trimmed(), kData);
            ++row;
        }
    }
    // With two lines in rows 4 and 5, the sub-total goes to row 7, the cut to row 8, TOTAL to row
    // 11 and END to row 12. Without lines or a sub-total, TOTAL stands in row 4 and END in row 5.
    if (lines.subTotal > 0) {
        ++row;
        w.put(row, 7, QStringLiteral("Sub Total"), kBillTotal);
        w.put(row, 8, money(lines.subTotal), kBillTotal);
        ++row;
        w.put(row, 7, QStringLiteral("Cut"), kBillTotal);
        w.put(row, 8, money(lines.commission), kBillTotal);
        ++row;
    }
    w.put(row + 2, 7, QStringLiteral("TOTAL"), kBillTotal);
    w.put(row + 2, 8, money(lines.total()), kBillTotal);
    w.put(row + 3, 1, QStringLiteral("END"), kBillTotal);
    return rs;
}

// Dates and texts are picked out by type first; whatever remains is read as a number, so a serial
// of 5 shows as 5 and an amount of 1234.50 as 1234.5.
QString cellText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return dmySlash(v.toDate());
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    // An amount in rupees and paise, or a commission with all its digits, as its plain figure.
    return QString::number(v.toDouble(), 'g', 15);
}

// Goes through the cells twice: once to find how many rows the grid needs, then, after it has
// grown, to fill them.
void showInGrid(FlexGrid* grid, const RegisterSheet& rs)
{
    grid->clearData();
    // Starting at 0 keeps the count from going negative when the sheet has no cell below its
    // heading row.
    int lastRow = 0;
    for (auto it = rs.sheet().cells().cbegin(); it != rs.sheet().cells().cend(); ++it)
        lastRow = std::max(lastRow, it.key().first - rs.headingRow);
    // One more for grid row 0. The profit and loss sheet ends in row 14 with heading row 9, so
    // lastRow is 5 and six rows are needed. A grid with more rows keeps them.
    if (lastRow + 1 > grid->Rows())
        grid->setRows(lastRow + 1);
    // Empties the captions first, as a sheet may have fewer headings than the grid has columns, or
    // none at all.
    for (int c = 1; c < grid->Cols(); ++c)
        grid->setTextMatrix(0, c, QString());
    // The sheet's column widths, in characters, as twips of the grid's font.
    const auto& widths = rs.sheet().columnWidths();
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        if (it.key() < grid->Cols())
            grid->setColWidth(it.key(), static_cast<int>(it.value() * 120));
    for (auto it = rs.sheet().cells().cbegin(); it != rs.sheet().cells().cend(); ++it) {
        const int r = it.key().first - rs.headingRow;
        const int c = it.key().second;
        // The lab's name, the title and the party lines stand above the heading row and give a
        // negative r, for example 4 - 6 = -2, so they are left out, as are columns the grid lacks.
        if (r < 0 || c >= grid->Cols())
            continue;
        grid->setTextMatrix(r, c, cellText(it.value().value));
    }
    // Numbers all rows below the heading row in column 0, including those the register left empty.
    for (int r = 1; r < grid->Rows(); ++r)
        grid->setTextMatrix(r, 0, QStringLiteral(" %1").arg(r));
}

QString writeWorkbook(const Workbook& wb, const QString& baseName, QString* error)
{
    const QString path = newExportPath(baseName, QStringLiteral(".xlsx"), error);
    if (path.isEmpty())
        return QString();
    // Both failures return an empty path, which callers take as the sign that nothing was written.
    if (!wb.save(path, error)) {
        QFile::remove(path);  // the empty file that claimed the name
        return QString();
    }
    return path;
}

QString notWrittenText(const QString& error) { return QStringLiteral("COULD NOT SAVE THE REGISTER: ") + error; }

void showWrittenWorkbook(const QString& path)
{
    if (!openInSpreadsheetProgram(path))
        MsgBox(QStringLiteral("REGISTER SAVED AS ") + path);
}

// True means that the file was written, even if no program could open it. writtenPath may be null,
// and is left untouched on failure.
bool exportWorkbook(const Workbook& wb, const QString& baseName, QString* writtenPath)
{
    QString error;
    const QString path = writeWorkbook(wb, baseName, &error);
    if (path.isEmpty()) {
        MsgBox(notWrittenText(error), Prompter::Icon::Critical);
        return false;
    }
    if (writtenPath)
        *writtenPath = path;
    showWrittenWorkbook(path);
    return true;
}

bool exportSheet(const RegisterSheet& rs, QString* writtenPath)
{
    return exportWorkbook(rs.workbook, rs.baseName, writtenPath);
}

}  // namespace kesta::registers
