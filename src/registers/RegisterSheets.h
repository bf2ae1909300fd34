#pragma once
// The sales registers as workbooks: the bill-and-item register (every test line of every
// bill, a TOTAL row per bill) and the bill-wise register (one row per bill, its columns
// chosen by the register switches of the settings), each with a GRAND TOTAL row and the
// dues collected in the range.
//
// Each column is laid out once, so its heading, its data cells and its total always share
// a column whatever switches are off. Every row reads AMOUNT - DISCOUNT + COLL. CHARGE =
// NET AMOUNT. A cancelled bill's mark stands in a REMARK column of its own at the end; its
// amount, discount, charge, net and dues cells stay empty, as it adds nothing to those
// totals, while the money taken on it at billing stands under CASH REC. (and any refund under
// REFUND) and counts, so every total is the sum of the cells above it. The cash columns show
// what was kept: CASH REC. the payment at billing less any refund, DUES what is still owed,
// REFUND what was paid beyond the net and given back. Amounts are numbers, dates are dates.
#include "platform/workbook/Workbook.h"
#include "registers/SalesRegister.h"

#include <QSqlDatabase>
#include <QString>

namespace kesta {
struct Settings;
}

namespace kesta::registers {

struct RegisterLayout {
    QString labName;       // D_COMP_NAME
    bool ageSex = false;   // D_AGE_SEX_SALE
    bool otherField = false;  // D_OTH_FLD_RPT: the patient's UHID
    QString otherCaption;     // D_OTH_FLD
    bool outside = false;  // D_RPT_OUT
    bool doctor = false;   // D_DR_SALES_RPT
    bool discount = false; // D_DISCOUNT_RPT
    bool cash = false;     // D_CASH_RPT
    bool salesPerson = false;  // D_SALES_PER_RPT
    bool mobile = false;   // D_MOB_RPT
    // The REMARK column with the cancelled bills' mark; the older edition, which cancels no
    // bill, has none.
    bool remarkColumn = true;
    // A switch is on when its setting is above 0.
    static RegisterLayout fromSettings(const Settings& s);
};

enum class RegisterKind { BillAndItem, BillWise };

// The bill-and-item register: title and column headings in rows 1 to 4, bills from row 5.
// Only the outside switch of the layout is read.
Workbook billAndItemWorkbook(const SalesRegister& reg, const RegisterQuery& query, const RegisterLayout& layout);
// The bill-wise register: title (and the user asked for) in rows 1 and 2, headings in row 4,
// bills from row 6; the dues collected follow when the cash columns are on.
Workbook billWiseWorkbook(const SalesRegister& reg, const RegisterQuery& query, const RegisterLayout& layout);

// Reads the register, writes it under a new name in exports/ and opens it in the desktop's
// spreadsheet program; without one the user is told where it is. "NO DATA FOUND" when the
// range has no bill; a table that cannot be read or a file that cannot be written is told
// with the reason. True when a workbook was written (its path in writtenPath).
bool exportSalesRegister(RegisterKind kind, const QSqlDatabase& db, const RegisterQuery& query,
                         const RegisterLayout& layout, QString* writtenPath = nullptr);

}  // namespace kesta::registers
