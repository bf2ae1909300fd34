#pragma once
// A bill screen that shows one stored bill to act on it by its own buttons: the delete and
// cancellation screens. Besides the bill screen's boxes it has these screens' own captions,
// the key hints under the buttons, and a box for what was collected on the bill since
// billing, so the amounts shown add up to the due: TOTAL - discount + charge - paid -
// received later = due.
#include "billing/BillFigures.h"
#include "billing/BillScreen.h"
#include "platform/forms/Twips.h"

namespace kesta {

class ViewedBillScreen : public BillScreen {
    Q_OBJECT
public:
    ViewedBillScreen(const QString& name, const BillScreenOptions& options);

    // The discount box's caption, whether the discount is typed as an amount or a per cent.
    QLabel* Label13;
    // The key hints under the buttons.
    QLabel* Label1;
    QLabel* Label2;
    // What was collected on the bill since billing, beside the amount paid at billing.
    QLabel* LBL_REC_LATER;
    QLabel* lblreclater;

    void Form_Load() override;

protected:
    // Shows the receipts collected on the stored bill since billing, as its figures give
    // them; the totals reckoned again on the screen count them as paid.
    void showReceivedLater(qint64 billNo);
    double paidSinceBilling() const override { return billing::toRupees(receivedLater_); }
    // Nothing of the bill shown before stays: its charge and its receipts go with the rest.
    void afterClear() override;

private:
    billing::Paise receivedLater_ = 0;
};

}  // namespace kesta
