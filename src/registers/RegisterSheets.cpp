#include "registers/RegisterSheets.h"

#include "common/Dates.h"
#include "data/Settings.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Prompter.h"
#include "registers/OtherSheets.h"
#include "registers/SheetCells.h"

#include <algorithm>

namespace kesta::registers {

RegisterLayout RegisterLayout::fromSettings(const Settings& s)
{
    RegisterLayout l;
    l.labName = s.G_D_COMP_NAME;
    l.ageSex = s.G_D_AGE_SEX_SALE > 0;
    l.otherField = s.G_D_OTH_FLD_RPT > 0;
    l.otherCaption = s.G_D_OTH_FLD;
    l.outside = s.G_D_RPT_OUT > 0;
    l.doctor = s.G_D_DR_SALES_RPT > 0;
    l.discount = s.G_D_DISCOUNT_RPT > 0;
    l.cash = s.G_D_CASH_RPT > 0;
    l.salesPerson = s.G_D_SALES_PER_RPT > 0;
    l.mobile = s.G_D_MOB_RPT > 0;
    return l;
}

namespace {

// The collection charge, added to the amount less the discount to make the net, so that a
// row reads AMOUNT - DISCOUNT + CHARGE = NET AMOUNT.
const QString kChargeCaption = QStringLiteral("COLL. CHARGE");

// What a register column holds.
enum class Col { Serial, Ref, Date, Name, AgeSex, Uhid, Test, Amount, Outside, Doctor, Discount, Charge, Net, Cash,
                 Dues, Refund, SalesPerson, Mobile, Remark };

struct Column {
    Col key;
    QString caption;
    double width;
};

// The columns of one register in sheet order; a column that is switched off is simply not
// in the list, so every row written through it lines up with the headings.
class Columns {
public:
    void add(Col key, const QString& caption, double width, bool on = true)
    {
        if (on)
            list_.append({key, caption, width});
    }
    // The sheet column (from 1) of a key; 0 when the register has no such column.
    int at(Col key) const
    {
        for (int i = 0; i < list_.size(); ++i)
            if (list_[i].key == key)
                return i + 1;
        return 0;
    }
    const QList<Column>& list() const { return list_; }

private:
    QList<Column> list_;
};

class SheetWriter {
public:
    SheetWriter(Worksheet* sheet, const Columns& columns) : s_(sheet), cols_(columns) {}
    void put(int row, int column, const QVariant& value, const CellFont& font)
    {
        if (column < 1)
            return;
        s_->setCell(row, column, value, font);
    }
    void put(int row, Col key, const QVariant& value, const CellFont& font) { put(row, cols_.at(key), value, font); }
    const Columns& columns() const { return cols_; }
    void headings(int row)
    {
        for (int i = 0; i < cols_.list().size(); ++i) {
            put(row, i + 1, cols_.list()[i].caption, kHeading);
            s_->setColumnWidth(i + 1, cols_.list()[i].width);
        }
    }

private:
    Worksheet* s_;
    const Columns& cols_;
};

QString rangeText(const RegisterQuery& q) { return dmySlash(q.from) + QStringLiteral(" TO ") + dmySlash(q.to); }

// The grand totals under the columns that carry them, the label under the patient's name.
// A bill's money on its row. A cancelled bill shows only the money taken at billing (and what
// of it was given back): its gross, net and dues count nowhere.
void billMoney(SheetWriter& w, int row, const RegisterBill& b, const CellFont& font)
{
    const billing::BillFigures& m = b.money;
    if (!b.cancelled) {
        w.put(row, Col::Amount, money(m.gross), font);
        w.put(row, Col::Outside, money(b.outside), font);
        w.put(row, Col::Discount, money(m.discount), font);
        w.put(row, Col::Charge, money(m.charge), font);
        w.put(row, Col::Net, money(m.net), font);
        w.put(row, Col::Dues, money(m.due()), font);
    }
    w.put(row, Col::Cash, money(m.keptAtBilling()), font);
    w.put(row, Col::Refund, money(m.refund()), font);
}

void grandTotal(SheetWriter& w, int row, const RegisterTotals& t)
{
    w.put(row, Col::Name, QStringLiteral("GRAND TOTAL"), kGrandTotal);
    w.put(row, Col::Amount, money(t.gross), kGrandTotal);
    w.put(row, Col::Outside, money(t.outside), kGrandTotal);
    w.put(row, Col::Discount, money(t.discount), kGrandTotal);
    w.put(row, Col::Charge, money(t.charge), kGrandTotal);
    w.put(row, Col::Net, money(t.net), kGrandTotal);
    w.put(row, Col::Cash, money(t.cash), kGrandTotal);
    w.put(row, Col::Dues, money(t.dues), kGrandTotal);
    w.put(row, Col::Refund, money(t.refunds), kGrandTotal);
}

constexpr int kAmountColumn = 9;  // of the dues collected, whatever the switches

// Where a receipt taken on a bill cancelled since shows the bill's mark: under REMARK, as a
// cancelled bill's row shows it, unless the amounts stand there; then in the first column
// past every heading. Never under a heading whose figures a reader adds up.
int receiptMarkColumn(const Columns& cols)
{
    const int remark = cols.at(Col::Remark);
    if (remark && remark != kAmountColumn)
        return remark;
    return std::max(static_cast<int>(cols.list().size()) + 1, kAmountColumn + 1);
}

// The dues collected in the range from heading row h: one row per receipt from h + 2 (a
// receipt of a bill cancelled since with the bill's mark), its total two rows below the last
// (or at h + 2 when there is none), and the total cash two rows further.
void collections(SheetWriter& w, int h, const SalesRegister& reg, const RegisterQuery& q)
{
    constexpr int kLabelColumn = 6;
    const int mark = receiptMarkColumn(w.columns());
    w.put(h, 3, QStringLiteral("DUES COLLECTION FROM ") + rangeText(q), kTitle);
    int row = h + 2;
    int serial = 0;
    for (const Collection& c : reg.collections) {
        w.put(row, 1, ++serial, kData);
        w.put(row, 2, reference(c.ref), kData);
        w.put(row, 3, day(c.date), kData);
        w.put(row, 4, c.name, kData);
        w.put(row, kAmountColumn, money(c.amount), kCollected);
        if (c.cancelled)
            w.put(row, mark, kCancelled, kData);
        ++row;
    }
    const int total = reg.collections.isEmpty() ? h + 2 : row + 1;
    w.put(total, kLabelColumn, QStringLiteral("TOTAL DUES COLLECTION"), kGrandTotal);
    w.put(total, kAmountColumn, money(reg.totals.collected), kGrandTotal);
    w.put(total + 2, kLabelColumn, QStringLiteral("TOTAL CASH(SALE+DUE COLLECTION)"), kGrandTotal);
    w.put(total + 2, kAmountColumn, money(reg.totals.totalCash()), kGrandTotal);
}

}  // namespace

Workbook billAndItemWorkbook(const SalesRegister& reg, const RegisterQuery& query, const RegisterLayout& layout)
{
    Columns cols;
    cols.add(Col::Serial, QStringLiteral("SL"), 5);
    cols.add(Col::Ref, QStringLiteral("BIL NO"), 8);
    cols.add(Col::Date, QStringLiteral("DATE"), 11);
    cols.add(Col::Name, QStringLiteral("PATIENT NAME"), 26);
    cols.add(Col::Test, QStringLiteral("TEST NAME"), 28);
    cols.add(Col::Amount, QStringLiteral("AMOUNT"), 11);
    // The doctor stands on each bill's TOTAL row, in a column without a heading.
    cols.add(Col::Doctor, QString(), 24);
    cols.add(Col::Discount, QStringLiteral("DISCOUNT"), 10);
    cols.add(Col::Charge, kChargeCaption, 12);
    cols.add(Col::Net, QStringLiteral("NET AMOUNT"), 11);
    cols.add(Col::Outside, QStringLiteral("TEST AMT OUT"), 12, layout.outside);
    cols.add(Col::Cash, QStringLiteral("CASH REC."), 10);
    cols.add(Col::Dues, QStringLiteral("DUES"), 9);
    cols.add(Col::Refund, QStringLiteral("REFUND"), 9);
    cols.add(Col::SalesPerson, QStringLiteral("SALES PERSON"), 18);
    cols.add(Col::Remark, QStringLiteral("REMARK"), 12, layout.remarkColumn);

    Workbook wb;
    Worksheet* s = wb.addSheet(QStringLiteral("BILL AND ITEM"));
    SheetWriter w(s, cols);
    w.put(1, 4, layout.labName, kLabName);
    w.put(2, 3, QStringLiteral("SALES REPORT BILL & ITEM WISE FROM ") + rangeText(query), kTitle);
    w.headings(4);

    int row = 5;
    int serial = 0;
    for (const RegisterBill& b : reg.bills) {
        if (serial % 2048 == 2047)
            BusyCursor::keepPainted();
        w.put(row, Col::Serial, ++serial, kData);
        w.put(row, Col::Ref, reference(b.ref), kData);
        w.put(row, Col::Date, day(b.billDate), kData);
        w.put(row, Col::Name, b.name, kData);
        if (b.cancelled)
            w.put(row, Col::Remark, kCancelled, kData);
        for (const RegisterLine& line : b.lines) {
            w.put(row, Col::Test, line.item, kData);
            // A cancelled bill's tests are named but count for nothing.
            if (!b.cancelled) {
                w.put(row, Col::Amount, money(line.amount), kData);
                if (line.outside)
                    w.put(row, Col::Outside, money(line.amount), kData);
            }
            ++row;
        }
        w.put(row, Col::Test, QStringLiteral("TOTAL"), kBillTotal);
        w.put(row, Col::Doctor, b.doctor, kBillTotal);
        billMoney(w, row, b, kBillTotal);
        w.put(row, Col::SalesPerson, b.salesPerson, kBillTotal);
        ++row;
    }
    const int grand = row + 1;
    grandTotal(w, grand, reg.totals);
    collections(w, grand + 2, reg, query);
    return wb;
}

Workbook billWiseWorkbook(const SalesRegister& reg, const RegisterQuery& query, const RegisterLayout& layout)
{
    Columns cols;
    cols.add(Col::Serial, QStringLiteral("SL"), 5);
    cols.add(Col::Ref, QStringLiteral("BIL NO"), 8);
    cols.add(Col::Date, QStringLiteral("DATE"), 11);
    cols.add(Col::Name, QStringLiteral("PATIENT NAME"), 26);
    cols.add(Col::AgeSex, QStringLiteral("AGE/SEX"), 10, layout.ageSex);
    cols.add(Col::Uhid, layout.otherCaption, 14, layout.otherField);
    cols.add(Col::Amount, QStringLiteral("AMOUNT"), 11);
    cols.add(Col::Outside, QStringLiteral("TEST AMT_OUT"), 13, layout.outside);
    cols.add(Col::Doctor, QStringLiteral("DR. NAME"), 24, layout.doctor);
    cols.add(Col::Discount, QStringLiteral("DISCOUNT"), 10, layout.discount);
    cols.add(Col::Charge, kChargeCaption, 12, layout.discount);
    cols.add(Col::Net, QStringLiteral("NET AMOUNT"), 11, layout.discount);
    cols.add(Col::Cash, QStringLiteral("CASH REC."), 10, layout.cash);
    cols.add(Col::Dues, QStringLiteral("DUES"), 9, layout.cash);
    cols.add(Col::Refund, QStringLiteral("REFUND"), 9, layout.cash);
    cols.add(Col::SalesPerson, QStringLiteral("SALES PERSON"), 18, layout.salesPerson);
    cols.add(Col::Mobile, QStringLiteral("MOBILE NO"), 13, layout.mobile);
    cols.add(Col::Remark, QStringLiteral("REMARK"), 12, layout.remarkColumn);

    Workbook wb;
    Worksheet* s = wb.addSheet(QStringLiteral("BILL WISE"));
    SheetWriter w(s, cols);
    w.put(1, 4, layout.labName, kLabName);
    w.put(2, 3, QStringLiteral("SALES REPORT FROM ") + rangeText(query), kTitle);
    if (!query.user.trimmed().isEmpty())
        w.put(2, 8, QStringLiteral("USER NAME : ") + query.user, kTitle);
    w.headings(4);

    int row = 6;  // row 5 stays empty
    int serial = 0;
    for (const RegisterBill& b : reg.bills) {
        if (serial % 4096 == 4095)
            BusyCursor::keepPainted();
        w.put(row, Col::Serial, ++serial, kData);
        w.put(row, Col::Ref, reference(b.ref), kData);
        w.put(row, Col::Date, day(b.billDate), kData);
        w.put(row, Col::Name, b.name, kData);
        w.put(row, Col::AgeSex, b.ageSex, kData);
        w.put(row, Col::Uhid, b.uhid, kData);
        w.put(row, Col::Doctor, b.doctor, kData);
        w.put(row, Col::SalesPerson, b.salesPerson, kData);
        w.put(row, Col::Mobile, b.mobile, kData);
        if (b.cancelled)
            w.put(row, Col::Remark, kCancelled, kData);
        billMoney(w, row, b, kData);
        ++row;
    }
    const int grand = row + 1;
    grandTotal(w, grand, reg.totals);
    if (layout.cash)
        collections(w, grand + 2, reg, query);
    return wb;
}

bool exportSalesRegister(RegisterKind kind, const QSqlDatabase& db, const RegisterQuery& query,
                         const RegisterLayout& layout, QString* writtenPath)
{
    QString error;
    const auto reg = readSalesRegister(db, query, &error);
    if (!reg) {
        MsgBox(QStringLiteral("COULD NOT READ THE SALES: ") + error, Prompter::Icon::Critical);
        return false;
    }
    if (reg->bills.isEmpty()) {
        MsgBox(QStringLiteral("NO DATA FOUND"));
        return false;
    }
    if (kind == RegisterKind::BillAndItem)
        return exportWorkbook(billAndItemWorkbook(*reg, query, layout), QStringLiteral("SALES_BILL_ITEM"), writtenPath);
    return exportWorkbook(billWiseWorkbook(*reg, query, layout), QStringLiteral("SALES_BILL_WISE"), writtenPath);
}

}  // namespace kesta::registers
