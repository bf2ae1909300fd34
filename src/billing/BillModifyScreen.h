#pragma once
// The bill screen taking up a stored bill to change it: the modification screen and the bill
// edit form are this screen with their own options. The bill is loaded by its reference
// number (Enter, or leaving the reference box while no bill is loaded), shown with the
// receipts collected since billing counted as paid, and stored again over the bill that was
// loaded (billing/BillModify.h), never as a new bill.
#include "billing/BillModify.h"
#include "billing/BillScreen.h"

class QLabel;
class QPushButton;

namespace kesta {

struct StoredBillScreenOptions {
    // The CANCEL button: cancels the loaded bill after asking.
    bool hasCancel = true;
    // The button is DELETE instead: it takes the loaded bill out of the books with every row
    // that belongs to it (the older edition, which has no cancellation).
    bool deletes = false;
    // Only the bill's header and its cancellation: no name, grid or print (setting D_EDFM
    // below 1 makes the modification screen the cancellation screen).
    bool cancelOnly = false;
    // Boxes the form does not show (their values are kept and saved).
    bool showsInvestigation = true;
    bool showsCollectionCharge = true;
    bool showsSalesPerson = true;
    bool showsGroupBox = true;
    // PRINT PREVIEW shows the bill at once: no question, no requisition slip, and the screen
    // is cleared only when the bill was shown.
    bool previewAsksNothing = false;
    QString caption;
    // A loaded bill's lines are followed by the end mark "NO" on the name cell of the row
    // after them, on which Enter leads to the total.
    bool marksEndOfLines = false;
    // After a load the collection-centre list closes and the focus goes on to the centre box
    // (through the bill-number box when it takes the focus), not into the grid.
    bool loadLeadsToCentre = false;
    // The printed bill names the bill by its number: the preview as bill/reference, the print
    // at once by the bill number alone.
    bool printNamesBillNo = false;
};

class StoredBillScreen : public BillScreen {
    Q_OBJECT
public:
    StoredBillScreen(const QString& name, const BillScreenOptions& screen, const StoredBillScreenOptions& mode);

    QPushButton* CMDDEL = nullptr;            // CANCEL (DELETE where the screen deletes bills)
    QLabel* LBL_TOT_AMT_PAID = nullptr;       // paid at billing and since
    QLabel* LBL_CANCELLED = nullptr;          // shown while a cancelled bill is on the screen

    // Loads the bill of the reference typed, after asking when unsaved changes would be lost.
    void loadByRef();
    void CMDDEL_Click();
    void TXTREF_Leave();
    // PRINT: saves and prints the bill at once, asking nothing; the bill stays on the screen.
    void printAtOnce();
    // PRINT PREVIEW where it asks nothing: saves, shows the bill, clears the screen.
    void previewAtOnce();

    const billing::LoadedBill& loaded() const { return loaded_; }
    bool billLoaded() const;
    // Whether the bill on the screen differs from the bill as loaded.
    bool changedSinceLoad() const;
    bool quitDropsTyping() const override { return changedSinceLoad(); }

protected:
    void loadBill() override;
    void afterSave(const billing::SaveResult& result) override;
    std::optional<billing::SaveResult> storeBill(const QSqlDatabase& db, const billing::BillDraft& bill,
                                                 const billing::SaveOptions& options) override;
    double paidSinceBilling() const override;
    void afterClear() override;
    billing::BillPrintResult printLetterheadBill(PrintPath path) override;

    StoredBillScreenOptions mode_;

private:
    void showLoaded(const billing::LoadedBill& bill);
    // The end mark "NO" on the row after the last line.
    void markEndOfLines();
    void deleteLoaded();
    void forget();
    QString shownKey() const;
    // The bill just saved on the letterhead layout, in a preview window or on the printer.
    billing::BillPrintResult letterheadBill(bool preview);

    billing::LoadedBill loaded_;
    QString loadedKey_;
    QString triedRef_;  // the reference last looked up without a bill loaded
};

}  // namespace kesta
