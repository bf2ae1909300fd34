#pragma once
// The report desk driven as a user drives it: opened as the main screen opens it, and a bill
// found by its day and reference number with the keys and buttons a user presses.
#include <QString>

namespace kesta {
class FRMRP;
}

namespace kesta::test {

// Opens the report form as the main screen does and makes its window active.
FRMRP* openReportDesk();

// From the date box (which has the focus): Enter, CHANGE, the reference number typed over
// the box's text, and Enter.
void findBillByReference(FRMRP* f, const QString& ref);

// The day typed into the date box, then the bill found by its reference number.
void loadBillByKeys(FRMRP* f, const QString& day, const QString& ref);

// The report desk opened on a bill: the day's bill of that reference loaded by the keys.
FRMRP* openReportDeskOnBill(const QString& day = QStringLiteral("05/03/2024"),
                            const QString& ref = QStringLiteral("17"));

}  // namespace kesta::test
