#pragma once
// The bill screen taking up a stored bill to change it: the modification screen and the bill
// edit form are this screen with their own options. The bill is loaded by its reference
// number (Enter, or leaving the reference box while no bill is loaded), shown with the
// receipts collected since billing counted as paid, and stored again over the bill that was
// loaded (billing/BillModify.h), never as a new bill.
#include "billing/BillModify.h"
#include "billing/BillScreen.h"

class QGroupBox;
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
    // Where the form has no charge box of its own: a loaded bill that carries a collection
    // charge shows it (caption and amount, nothing to type in), so the figures shown add up.
    bool showsChargeOfBill = false;
    bool showsSalesPerson = true;
    bool showsGroupBox = true;
    // PRINT PREVIEW shows the bill at once: no question, no requisition slip, and the screen
    // is cleared only when the bill was shown.
    bool previewAsksNothing = false;
    QString caption;
    // The next bill and reference numbers are offered when the screen opens and after each
    // bill: the bill number in its box, the reference in its box (with the focus at opening)
    // and under "Previous Ref". A number offered is only shown: the save keys on the bill
    // loaded, and leaving the reference box on the number offered looks nothing up.
    bool offersNextNumbers = false;
    // The bill prints its logo only with D_LOGO_PRINT 1 or more.
    bool logoNeedsLogoPrint = false;
    // The bill shown again from this screen carries neither the second picture (the
    // signature) nor the bar code; the logo and the letterhead stay.
    bool reprintsWithoutSignatureOrBarcode = false;
    // Leaving the bill date box by Tab, Shift+Tab or the mouse leads on as Enter does.
    bool billDateLeaveMovesOn = false;
    // Leaving the sales-person box by Tab, Shift+Tab or the mouse leads on as Enter does (to
    // the discount, or under D_P_P to PRINT PREVIEW), unless the box's list took the focus.
    bool salesPersonLeaveMovesOn = false;
    // The text that tells a bill was cancelled (empty: the cancellation's own wording).
    QString cancelledText;
    // A loaded bill's lines are followed by the end mark "NO" on the name cell of the row
    // after them, on which Enter leads to the total.
    bool marksEndOfLines = false;
    // After a load the collection-centre list closes and the focus goes on to the centre box
    // (through the bill-number box when it takes the focus), not into the grid; leaving the
    // reference box of a loaded bill, its reference not another bill's, leads there too.
    bool loadLeadsToCentre = false;
    // The preview names the bill as bill/reference (the print at once always names it by the
    // bill number alone).
    bool printNamesBillNo = false;
    // The preview too shows the bill on its layout alone, as the print at once always does: no
    // letterhead lines, pictures, bar code, age or closing line, on the layout's own margin.
    bool printsBillAlone = false;
    // The reference is looked up on the bill date typed, whatever D_REF_DT says.
    bool refOnBillDate = false;
    // Enter on a reference no bill of the date has, with a bill loaded, tells so and keeps
    // that bill: leaving the box then gives it the new reference (when no other bill has it).
    bool unknownRefKeepsBill = false;
};

class StoredBillScreen : public BillScreen {
    Q_OBJECT
public:
    StoredBillScreen(const QString& name, const BillScreenOptions& screen, const StoredBillScreenOptions& mode);

    QPushButton* CMDDEL = nullptr;            // CANCEL (DELETE where the screen deletes bills)
    QLabel* LBL_TOT_AMT_PAID = nullptr;       // paid at billing and since
    QLabel* LBL_CANCELLED = nullptr;          // shown while a cancelled bill is on the screen
    QGroupBox* Frame2 = nullptr;              // "Previous Ref", where the next numbers are offered
    QLabel* lblrefpp = nullptr;               // the next reference number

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
    // A bill only taken up and looked at loses nothing when the screen goes: no question.
    bool Form_QueryUnload() override;
    // Whether the boxes and lines that make the bill's money stand as loaded: then the screen
    // shows, and a save stores, the figures the bill was stored with.
    bool figuresAsStored() const;
    // The next numbers offered again (where the screen offers them) after the grid is freed.
    void BILLGEON() override;

protected:
    // Esc in the name box: the screen closes, asking first only when the bill on it was
    // changed, and the desk is back on the main screen (the report list and the utility menu
    // under it closed too when the screen was reached from there).
    void doKeyRow(const KeyRow& row) override;
    void loadBill() override;
    void afterSave(const billing::SaveResult& result) override;
    bool beforeSave(billing::BillDraft& bill) override;
    std::optional<billing::SaveResult> storeBill(const QSqlDatabase& db, const billing::BillDraft& bill,
                                                 const billing::SaveOptions& options) override;
    double paidSinceBilling() const override;
    // A stored bill stays as it was: what is not saved is the changes to it.
    QString unsavedBillText() const override;
    void afterClear() override;
    billing::BillPrintResult printLetterheadBill(PrintPath path) override;

    StoredBillScreenOptions mode_;

private:
    void showLoaded(const billing::LoadedBill& bill);
    // The bill's figures as stored, with the receipts read at the load.
    billing::BillFigures storedFigures() const;
    // The stored figures shown again where a key reckoned the totals afresh from boxes that
    // still stand as loaded.
    void keepStoredFigures();
    void showStoredFigures();
    // What the bill's money is made of on the screen: the lines and the totals boxes.
    QString moneyKey() const;
    // A doctor taken in place of the bill's own: every line's commission becomes the new
    // doctor's.
    void followDoctor();
    // The handlers of the boxes that reckon the totals or take a doctor are followed by the
    // two steps above.
    void followKeys();
    // The end mark "NO" on the row after the last line.
    void markEndOfLines();
    void deleteLoaded();
    void forget();
    // The next bill and reference numbers shown, where the screen offers them.
    void offerNextNumbers();
    // Leaving the bill date box: on to the reference unless the focus went there already.
    void billDateLeft();
    // Leaving the sales-person box: on to the discount (or PRINT PREVIEW).
    void salesPersonLeft();
    QString shownKey() const;
    // The bill just saved on the letterhead layout, in a preview window or on the printer.
    billing::BillPrintResult letterheadBill(bool preview);

    billing::LoadedBill loaded_;
    QString loadedKey_;
    QString loadedMoneyKey_;
    QString linesDoctor_;          // the doctor whose commission the lines carry
    int linesCommission_ = 0;      // that commission
    QString triedRef_;  // the reference last looked up without a bill loaded
    // The reference box was entered on the number offered: the first key typed replaces it.
    bool offerGivesWay_ = false;
};

}  // namespace kesta
