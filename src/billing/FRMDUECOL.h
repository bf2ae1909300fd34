#pragma once
// The dues collection form: the bill screen in its dues mode. A stored bill is taken up by
// its reference number (and bill date where reference numbers restart daily), its lines,
// figures and receipts so far are shown locked, and one payment is taken: PRINT and PRINT
// PREVIEW record it (one receipt, the bill's due written anew) and print the receipt.
// Before a bill is loaded the grid, pick lists and boxes work as on the bill screen, except
// that the box beside the name takes a collection centre and every test its general price.
#include "billing/BillFigures.h"
#include "billing/BillScreen.h"
#include "billing/DuesCollection.h"

#include <optional>

namespace kesta {

class FRMDUECOL : public BillScreen {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMDUECOL");
    FRMDUECOL();

    QLabel* LBL_RDT1;
    QLineEdit* TXTRDT1;  // DUES COLLECTION DATE
    QLabel* LBL_TOT_AMT_PAID;
    QLabel* Label19;  // "F3 TO ADD" beside the collection centre

    // Enter in the reference box: the bill for collection.
    void LOAD_BILL();
    // The dues figures from the loaded bill and the payment box (the bill screen's own
    // arithmetic before a bill is loaded).
    void SUNCAL();
    // Records the collection shown; false (the user told why, nothing stored) when refused.
    bool SAVE();
    void CLEAR_FIELDS();

    void TXTREF_KeyPress(int& k);
    void TXTRDT1_KeyPress(int& k);
    void txtpay_KeyPress(int& k);
    void txtdisp_KeyPress(int& k);
    void Command3_Click();
    void Command6_Click();

    // The bill on the form since its last load (none after clearing).
    std::optional<billing::DuesBillKey> loadedBill() const
    {
        return loaded_ ? std::optional(loaded_->key) : std::nullopt;
    }
    // The collection recorded for the loaded bill, which PRINT and PRINT PREVIEW reprint.
    const std::optional<billing::DuesReceipt>& savedReceipt() const { return saved_; }

    // The number the bill number box shows until a bill is loaded.
    void BILLGEON();
    void Form_Activate() override;

protected:
    void loadBill() override;
    void doKeyRow(const KeyRow& row) override;
    bool Form_QueryUnload() override;
    // The amount paid is refused in the receipt's words.
    QString amountRefusal(const QLineEdit* box) const override;
    // What stays unsaved is the receipt of the bill.
    QString unsavedBillText() const override;

private:
    // A payment typed for the loaded bill that no receipt holds yet: leaving asks first.
    bool paymentUnsaved() const;
    bool quitDropsTyping() const override { return paymentUnsaved(); }
    // The collection of the loaded bill: recorded now, or the one already recorded.
    bool collected();
    void showPaid(double paidBefore, double now, double due);
    void printReceipt(bool preview);

    struct Loaded {
        billing::DuesBillKey key;
        QString refBox;   // the reference and bill date boxes as the load left them
        QString dateBox;
        billing::BillFigures figures;
        QStringList basis;  // the stored figures shown (billing::duesBasis)
    };
    std::optional<Loaded> loaded_;
    std::optional<billing::DuesReceipt> saved_;
    // The last collection, when its answer was lost and the server could not yet tell
    // whether it stored the receipt: the next save asks before recording again.
    std::optional<billing::CollectionResult> unconfirmed_;
};

}  // namespace kesta
