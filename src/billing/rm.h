#pragma once
// The bill-cancellation screen: the desk types a bill number, Enter or leaving the box shows
// that bill with its lines in the order of their tests' codes, CANCEL (after a question
// naming the bill) marks it cancelled by the one cancellation rule, and PRINT PREVIEW prints
// the stored bill with its remark. The header and the grid take their keys as on the other
// bill screens, but what is typed changes only the screen: nothing typed on it is saved, and
// CANCEL acts on the bill shown, never on a number left in the box after a look-up that found
// nothing.
#include "billing/BillPrint.h"
#include "billing/ViewedBillScreen.h"

#include <memory>

namespace kesta {

class Report;

class rm : public ViewedBillScreen {
    Q_OBJECT
public:
    rm();

    void Form_Load() override;

    // The bill shown (0: none; CANCEL and PRINT PREVIEW are off).
    qint64 loadedBillNo() const { return loaded_.billNo; }

    // The stored bill on the bill layout with its remark (its first line's RPT_REM:
    // "CANCELLED" once cancelled), as the cancellation screen prints it.
    static std::unique_ptr<Report> fillCancellationPrint(const billing::StoredBill& bill, Edition edition);

    void txtkot_KeyPress(int& k);
    void txtkot_LostFocus();
    void TXTRDT_KeyPress(int& k);
    void txtname_KeyPress(int& k);
    void TXTSAMP_KeyPress(int& k);
    void Command6_Click();  // PRINT PREVIEW
    void Command3_Click();  // CANCEL

private:
    // Shows the bill of the number in the bill-number box; false (the user told) when there
    // is none.
    bool lookUp();
    void forget();
    void showRemark(const QString& remark);

    struct Loaded {
        qint64 billNo = 0;
        QString ref;
        QString date;
        QString name;
    } loaded_;
    QString tried_;  // the number last looked up in vain
};

}  // namespace kesta
