#pragma once
// The bill screen: the patient header, the referring doctor and sales person, the bill grid
// with its cell editor and pick lists, the totals, the notice text and the save and print
// buttons. The new-bill form is this screen; the screens that take up a stored bill
// (modification, edit, dues, delete, cancellation) are this screen with other options and
// their own way of loading a bill, so every bill screen runs the same procedures on the
// same controls.
//
// Positions are in twips. Handlers are named control plus event; the procedures keep the
// desk's names (TOTCAL, SUNCAL, ROWCH, ROWDEL, CLEAR_FIELDS, BILLGEON, SAVE).
#include "billing/BillLine.h"
#include "billing/BillSave.h"
#include "billing/BillScreenKeys.h"
#include "billing/BillTotals.h"
#include "billing/LeaveReason.h"
#include "billing/FRMDA.h"
#include "data/Database.h"
#include "platform/forms/MadeOnUse.h"
#include "platform/forms/VbForm.h"
#include "platform/widgets/TypeAhead.h"

#include <QColor>
#include <QHash>
#include <QListWidget>
#include <QPointer>
#include <functional>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kesta {

class CellEditor;
class FlexGrid;
namespace billing {
struct BillPrintResult;
}

struct BillScreenOptions {
    // Bill and reference numbers are drawn when the screen opens and after each bill
    // (never in network mode, where the save draws them).
    bool drawsNumbers = true;
    // The profile list stands at the right of the grid; Tab in the grid leads into it. The
    // new-bill and modification screens keep it hidden: their pick list is narrowed by a test
    // group only.
    bool showsProfileList = false;
    // The form QUIT shows after closing the screen.
    QString quitShows = QStringLiteral("FRMUT");
    // The screen shows a stored bill and acts on it only by its own buttons (delete and
    // cancellation screens): the boxes, lists and grid take their keys as on every bill
    // screen, but what is typed changes only the screen. Nothing saves the bill, and PRINT
    // and PRINT PREVIEW do nothing until the screen built on it gives them their work.
    bool viewOnly = false;
    // With the party setting (D_P_P), taking a sales person or party empties the discount,
    // collection charge and payment for the party's bill. A stored bill keeps its own.
    bool partyClearsAmounts = true;
    // Every test is billed at its general price: the box beside the name holds the collection
    // centre the sample came from, not a patient type choosing a price column, and its list
    // holds the centres.
    bool generalPriceOnly = false;
    // Every letter typed into the name box becomes a capital, whatever the capitals setting.
    bool namesInCapitals = false;
    // The test typed into a name cell is looked for at the start of the test names only.
    bool testNamesFromStart = false;
    // A key on a name cell holding the end mark "NO" is told ("MF2 KEYPRESS") before the
    // focus goes to the total box. The edit form writes the mark itself below a loaded
    // bill's lines, and Enter on it simply leads on to the total.
    bool tellsEndMark = true;
    // F12 in the grid marks or clears a line's commission. A stored bill's lines keep the
    // commission they were billed with: on the screens that change one, F12 does nothing.
    bool f12MarksCommission = true;
    // A doctor taken after the tests gives the lines his commission: each line carries the
    // commission of the doctor on the bill, not of the one taken when it was added. A line
    // whose commission F12 marked keeps its mark.
    bool linesFollowDoctor = false;
    // The net total and the due or refund follow every change of a line, not only the
    // passing of the discount box: a stored bill was paid for already, so what it now
    // costs and what goes back must show at once.
    bool totalsFollowLines = false;
    // The sales person is the desk's (kept for the whole run, whichever screen took it),
    // not only this screen's: a screen of a stored bill shows its bill's own.
    bool sharesSalesPerson = false;

    // The bill grid's columns and its walk under Enter, as the screen's own grid has them.
    struct GridWalk {
        // The last line column shown. The columns after it keep the line's other values
        // unseen: no key puts the cursor there and nothing typed reaches them.
        int lastShownColumn = billing::BillLineCols;
        // Enter on the grid itself steps right up to this column; Enter on it, or further
        // right, ends the line: the totals, then the next line's test name.
        int enterEndsLineAt = billing::ColTCode;
        // Enter on a typed rate leaves the cursor on the rate (as on a typed quantity); else
        // it moves on to the amount.
        bool rateEnterStaysOnRate = true;
    };
    GridWalk gridWalk;
    // What the keys do where this screen's own differ from the handlers' (see BillScreenKeys).
    BillScreenKeys keys;
    // The title list holds the fixed titles (" ", "Mr. ", "Mrs. ", "Miss ", "Md. ", "Baby ",
    // "Master ") and a title taken gives the sex by the fixed rule, not by the title master.
    bool fixedTitles = false;
    // A wrong supervisor password stays in its box (to be mended), the frame open.
    bool keepsWrongPassword = false;
    // The screen stores the patient header with the bill: a header left without a sex asks
    // for one after the age unit. Screens that store no header (dues, delete, cancellation)
    // ask nothing.
    bool asksMissingSex = true;
    // The grid of the screens that show a line's first nine columns (bill edit, dues, delete,
    // cancellation): Enter on the grid ends the line from the amount on, Enter in the editor
    // steps right up to the commission and then to the next line.
    static GridWalk nineColumnGrid();

    // A screen that only shows a stored bill and acts on it (the delete and cancellation
    // screens): no numbers drawn, no profile list, view only, the nine-column grid.
    static BillScreenOptions viewingStoredBill();
    // A screen that takes up a stored bill to change it (the modification screen and the bill
    // edit form): no numbers drawn, the bill keeps its own amounts when a party is taken, and
    // F12 leaves its lines' commission alone.
    static BillScreenOptions changingStoredBill();

    // The doctor box takes typing as a plain box: no search in the doctor list. Enter with no
    // doctor taken opens the list on the doctor taken last; with one taken it keeps that
    // doctor and goes to the grid; Backspace forgets the doctor taken, so the next Enter
    // opens the list.
    bool plainDoctorBox = false;
    // A test taken stays on its line: from the list the cursor is on the line's test name,
    // from the editor on its quantity; the next line is reached by Enter on the line.
    bool takenTestStaysOnLine = false;
    // The totals show every figure they reckon, 0 included: no discount shows ".00" and the
    // whole net total is shown as due, in the amount format, when nothing was paid.
    bool totalsShowZeros = false;
    // A test taken from the pick list is written over the line being edited and the cursor
    // stays on that line: on its name after Enter in the list, on its quantity after Enter in
    // the editor. The totals follow the quantity, the rate or the end of the line, and a test
    // already on the grid is written again without a question (lines typed on a screen that
    // stores no bill of its own are never saved).
    bool testStaysOnItsLine = false;
    // The totals paint the amount cell of a line that names a test without an amount. A grid
    // whose cursor stays on the line being typed shows only the cursor red.
    bool totalsMarkNextAmount = true;
    // In a plain doctor box Backspace forgets the doctor taken (the next Enter opens the list);
    // where it does not, Backspace only deletes, and Enter keeps the doctor taken.
    bool backspaceForgetsDoctor = true;
    // The doctor and sales-person boxes are entered with the doctor or sales person taken
    // (a loaded bill's own, as a rule) selected: the first key typed starts a new choice in
    // its place, and a key no entry answers leaves it as it was. In a plain doctor box a key
    // typed over the doctor forgets it as Backspace does: Enter then opens the list on the
    // first doctor holding what was typed (on the doctor the box stood on when none does).
    bool takenDoctorEnteredSelected = false;
    // Enter in the doctor list leads to the first line's test name, not to the first free line.
    bool doctorListLeadsToFirstLine = false;
    // With test-group picking on, the group list follows Enter in the doctor list, whatever
    // entry it takes (SELF too), and never a doctor taken in the doctor box. Otherwise it
    // follows a doctor of the master taken either way.
    bool groupsFollowDoctorListOnly = false;
    // Enter and Esc in the doctor box lead to the first line's test name as well.
    bool doctorBoxLeadsToFirstLine = false;
    // A test already on the bill is asked about before it goes on a second time.
    bool asksTestOnBill = true;
    // A test taken in the editor leaves the cursor on the test name of the first line without
    // an amount (after a loaded bill's lines, normally the row after the last), not on the row
    // after the line it was written on.
    bool editorTestLeadsPastLines = false;
    // Enter in the profile list leads to the first line's test name, not to the first free line.
    bool profileListLeadsToFirstLine = false;
};

// How much higher than first drawn the bands below the item grid lie (twips), the grid and the
// profile list that much shorter: so the bill screens, the modification and the dues screens
// show every box, total and button on a 1366x768 desk without scrolling.
inline constexpr int kLowerBandsUp = 900;

class BillScreen : public VbForm {
    Q_OBJECT
public:
    BillScreen(const QString& name, const BillScreenOptions& options);
    ~BillScreen() override;

    // ---- controls, band by band ------------------------------------------------------
    QLabel* Label4;
    QLineEdit* txtkot;
    QLabel* LBL_DT;
    QLineEdit* TXTRDT;
    QLabel* LBL_MED_DT;
    QLineEdit* TXTMDT;
    QLabel* Label17;
    QLineEdit* TXTREF;
    QLabel* LBL_MOB;
    QLineEdit* txtmob;

    QLabel* Label16;
    QLineEdit* TXTSAMP;
    MadeOnUse<QListWidget> SAMPLIST;
    QLineEdit* txtmr;
    MadeOnUse<QListWidget> List4;
    QLabel* Label6;
    QLineEdit* txtname;
    QLabel* Label18;
    QLineEdit* txtage;
    QListWidget* List2;
    QLineEdit* txtyfm;
    MadeOnUse<QListWidget> List3;
    QLabel* LBL_EXFL;
    QLineEdit* TXTUHID;

    QLabel* Label7;
    QLineEdit* TXTINV;
    QLabel* Label20;
    MadeOnUse<QListWidget> DLIST;
    QLabel* lbl_ts_gp;
    QLineEdit* TXTGP;
    MadeOnUse<QListWidget> List6;

    QLabel* LBLINV;
    QLineEdit* TXTINVD;
    FlexGrid* MF2;
    MadeOnUse<QListWidget> List1;
    QLabel* LBL_PROFILE;
    MadeOnUse<QListWidget> List5;
    QLineEdit* TEXT2;
    QLabel* Label23;
    QLabel* Label24;

    QPushButton* Command6;  // PRINT PREVIEW
    QPushButton* Command3;  // PRINT
    QPushButton* Command2;  // QUIT
    QLabel* LBL_SL_PR_C;
    QLineEdit* TXT_SALES_PER;
    QLabel* Label3;
    QLineEdit* LBLTOT;
    QLabel* LBLDIS_C;
    QLineEdit* txtdisp;
    QLabel* lbldisamt;
    QLabel* Label27;
    QLineEdit* TXTCOL_CH;
    QLabel* LBLCOL_CH;
    QLabel* Label15;
    QLabel* LBLDISTOT;
    QLabel* Label9;
    QLineEdit* txtpay;
    QLabel* Label12;
    QLabel* lbldue;
    QLabel* Label14;
    QLabel* lblrefund;
    QPlainTextEdit* TXT_MSG;
    QPushButton* cmd_clear;
    QPushButton* SEND;
    QFrame* Frame1;
    QLabel* Label8;
    QLineEdit* TXTPASS;
    QLineEdit* TXTRDTW;

    void Form_Load() override;
    void Form_Activate() override;
    // Does what the screen's key table says for the key in this control, if it says anything.
    bool takesKey(QWidget* control, const QKeyEvent* e) override;
    const BillScreenKeys& keys() const { return opt_.keys; }
    // The control (or the grid's cell on the current row) a key table names takes the focus.
    void focusPlace(const QString& place);
    void Form_Unload() override;
    // A screen that keeps its controls between openings (keepControlsBetweenOpenings) is
    // taken up again as its constructor left it: every box, list, grid cell and value of the
    // earlier opening goes; what the opening reads (settings, masters, numbers, the date) is
    // read again by Form_Load.
    bool keepsControls() const override { return !builtLook_.isEmpty(); }
    void takeUpAgain() override;
    // Closing the window asks as Esc does while a bill is being typed.
    bool Form_QueryUnload() override;

    // ---- procedures -----------------------------------------------------------------
    void LB_TX_PO();
    // Esc: hides the first open pick list and asks whether to leave the screen.
    void ES_CALL2();
    // Esc in a box: swallows the key and runs ES_CALL2; true when the key was Esc.
    bool escapes(int& k);
    void TOTCAL();
    void SUNCAL();
    // The totals after a line was added, removed or changed.
    void totalLines();
    // Whether a line may be typed on the row being edited (never below an empty row).
    bool ROWCH();
    void ROWDEL();
    void CLEAR_FIELDS();
    virtual void BILLGEON();
    // BILLGEON when whether the save draws the numbers is known already; connected: the
    // screen's connection was opened for this by its caller.
    void showNextNumbers(bool drawnAtSave, bool connected = false);
    void BAR_CODE_CAL();
    // Stores the bill on the screen; false (the user told why, the screen as it was) when
    // it was refused or failed.
    bool SAVE();

    // Puts a bill on the screen: header, lines, the boxes of the totals (net, due and refund
    // as the screen reckons them from these), the sales person and the doctor. The bill's
    // number becomes the screen's own, so a save replaces that bill's rows.
    void showBill(const billing::BillDraft& bill);

    // The number this screen saved the bill on it under (0: none yet).
    qint64 savedBillNo() const { return ownBillNo_; }
    // The position of the entry last matched by the screen's type-ahead boxes.
    int I1 = 0;

    // What the add-doctor dialog hands back to this screen.
    void takeNewDoctor(const QString& shown, const QString& name);

    // ---- handlers ---------------------------------------------------------------------
    void txtkot_KeyPress(int& k);
    void TXTRDT_KeyPress(int& k);
    void TXTRDT_KeyUp(int& code, int shift);
    void TXTMDT_KeyPress(int& k);
    void TXTMDT_KeyUp(int& code, int shift);
    void TXTREF_KeyDown(int& code, int shift);
    void TXTREF_KeyUp(int& code, int shift);
    void TXTREF_KeyPress(int& k);
    void TXTREF_LostFocus();
    void TXTRDTW_KeyPress(int& k);
    void txtmob_KeyPress(int& k);
    void txtmob_KeyUp(int& code, int shift);
    void TXTSAMP_GotFocus();
    void TXTSAMP_KeyPress(int& k);
    void TXTSAMP_KeyDown(int& code, int shift);
    void SAMPLIST_KeyPress(int& k);
    void txtmr_KeyPress(int& k);
    void txtmr_KeyDown(int& code, int shift);
    void List4_GotFocus();
    void List4_KeyPress(int& k);
    void txtname_KeyPress(int& k);
    void txtname_KeyDown(int& code, int shift);
    void txtage_KeyPress(int& k);
    void List2_GotFocus();
    void List2_KeyDown(int& code, int shift);
    void List2_KeyPress(int& k);
    void txtyfm_KeyPress(int& k);
    void List3_KeyPress(int& k);
    void TXTUHID_KeyPress(int& k);
    void TXTPASS_KeyPress(int& k);

    void TXTINV_GotFocus();
    void TXTINV_KeyDown(int& code, int shift);
    void TXTINV_KeyPress(int& k);
    void TXTINV_LostFocus();
    void DLIST_KeyDown(int& code, int shift);
    void DLIST_KeyPress(int& k);
    void DLIST_LostFocus();
    void TXT_SALES_PER_GotFocus();
    void TXT_SALES_PER_KeyDown(int& code, int shift);
    void TXT_SALES_PER_KeyPress(int& k);
    void TXT_SALES_PER_LostFocus();
    void TXTGP_KeyDown(int& code, int shift);
    void TXTGP_KeyPress(int& k);
    void List6_KeyPress(int& k);
    void List5_KeyPress(int& k);

    void MF2_EnterCell();
    void MF2_LeaveCell();
    void MF2_GotFocus();
    void MF2_LostFocus();
    void MF2_KeyDown(int& code, int shift);
    void MF2_KeyPress(int& k);
    void TEXT2_GotFocus();
    void TEXT2_KeyDown(int& code, int shift);
    void TEXT2_KeyPress(int& k);
    void List1_KeyPress(int& k);
    void List1_KeyDown(int& code, int shift);

    void LBLTOT_KeyPress(int& k);
    void LBLTOT_LostFocus();
    void txtdisp_KeyPress(int& k);
    void txtdisp_KeyDown(int& code, int shift);
    void TXTCOL_CH_KeyPress(int& k);
    void txtpay_KeyPress(int& k);
    void Command3_Click();
    void Command6_Click();
    void Command2_Click();
    void cmd_clear_Click();
    void SEND_Click();

    // ---- values of this screen (two screens open at once never share them) --------------
    // The grid cell being edited: line and column (1 = the test name).
    int16_t BILL_ROW = 1;
    int16_t BILL_COL = 1;
    // Commission percentage of the referring doctor chosen for the bill; every line added
    // afterwards carries it in its DRCP column.
    int16_t BILL_DRCP = 0;
    // The commission the lines were given, from the doctor taken when they were added or
    // since: what a line not marked with F12 carries.
    int16_t commissionOnLines_ = 0;
    // Gross total of the bill on the screen.
    double BILL_GROSS = 0;
    // The doctor as shown in the doctor box (title, blank, name) and the name alone.
    QString SEL_TEXT;
    QString SEL_DOCTOR;
    // -1: a doctor has been handed to the doctor box, whose next Enter moves on to the grid.
    int16_t DLIST_FLAG = 0;
    // "SALE" while the doctor list serves the sales-person box; the sales person as shown
    // (the desk's own when the screen shares it, see BillScreenOptions).
    QString SALES_PER_SEL;
    QString& SALES_PER_TXT;
    // The age unit last taken from the age-unit list.
    QString PICK_LIST2;
    // The test name (or code) being typed into the grid's name cell, and the part of it
    // that matched a pick-list entry last.
    QString CUR_TEST_NAME;
    QString SEARCH_TEXT;

    // Colours of the grid.
    static inline const QColor kGridBack{255, 255, 192};
    static inline const QColor kCellLeft{255, 255, 200};
    static inline const QColor kCellRed{225, 100, 100};

protected:
    // The sales person taken: on to the discount, or under D_P_P to PRINT PREVIEW.
    void salesPersonHandOff();
    // The screen closes for the main screen; reached from the report list, it takes the list
    // and the utility menu under it along.
    void leaveForMainScreen();
    // Hooks of the screens built on this one. loadBill runs at the end of the load (a screen
    // that takes up a stored bill reads it and shows it here); beforeSave gets the bill about
    // to be stored and may change it or refuse the save (false: nothing stored, the screen as
    // it was; the hook tells the user why); afterSave runs once the bill is stored.
    virtual void loadBill() {}
    virtual bool beforeSave(billing::BillDraft& bill)
    {
        Q_UNUSED(bill);
        return true;
    }
    virtual void afterSave(const billing::SaveResult& result) { Q_UNUSED(result); }
    // Stores the bill SAVE has built; a screen that takes up a stored bill stores it its own
    // way. nullopt: refused, the hook told the user why and nothing was stored.
    virtual std::optional<billing::SaveResult> storeBill(const QSqlDatabase& db, const billing::BillDraft& bill,
                                                         const billing::SaveOptions& options)
    {
        return billing::saveBill(db, bill, options);
    }
    // Receipts collected on the bill after billing, counted as paid by the totals.
    virtual double paidSinceBilling() const { return 0; }
    // Runs at the end of CLEAR_FIELDS: a screen clears what it shows of its own.
    virtual void afterClear() {}
    // A key table's row, done: each kind of row as every screen does it. A screen may do a
    // kind its own way (e.g. which list a box opens).
    virtual void doKeyRow(const KeyRow& row);
    // The pick list of this name, made now if it was not yet.
    QListWidget* listNamed(const QString& name);

    // PRINT, PRINT PREVIEW and the save key: save, offer the printouts, start the next bill.
    enum class PrintPath { Print, Preview, SaveKey };
    void finishBill(PrintPath path);
    // Checks the bill date and saves; the grid is locked once the bill is stored. False,
    // with the user told why, when nothing was stored.
    bool saveDatedBill();
    // A box the screen shows from the stored bill but that takes no typing here.
    static void showOnly(QLineEdit* box);
    // Whether the number boxes hold all that was typed into them. False, with the first box
    // that lost a key named and given the focus, its text selected to be typed again; `unsaved`,
    // when given, follows the message on a line of its own (which bill stays unsaved).
    bool numbersAsTyped(std::initializer_list<QLineEdit*> boxes, const QString& unsaved = {});
    // An amount box (or amount cell editor) taken with Enter: its text is read once, by the
    // rule the save reads it with. True, with an amount written back plain ("1,181" shows
    // 1181, as it is stored); false, told with the box named and left in the box, selected,
    // when it lost a key as it was typed or is no amount.
    bool amountTaken(QLineEdit* box);
    // What refuses the text of an amount box when it is taken; empty when it reads.
    virtual QString amountRefusal(const QLineEdit* box) const;
    // Which bill stays unsaved when the save refuses a box: its number and patient, as the
    // screen shows them.
    virtual QString unsavedBillText() const;
    // The bill on the screen by its number and patient as the screen shows them ("BILL NO 57
    // OF RAVI"; "THE BILL OF RAVI" before it has a number).
    QString billOnScreen() const;
    // A date box signals a key no date holds as the number boxes signal theirs.
    static void signalRefusedDateKeys(QLineEdit* date);
    // The frame "Previous Ref" (red caption) with its label lblrefpp, placed in twips; the
    // label shows its designed caption "Age/Serx" until the screen writes a number there.
    struct PreviousRefFrame {
        QGroupBox* frame;
        QLabel* label;
    };
    PreviousRefFrame addPreviousRefFrame(int left, int top, int width, int height);
    // The discount box of a screen that shows a stored bill: Enter recomputes what the
    // screen shows (nothing is saved) and moves on to the amount paid.
    void storedBillDiscountKeyPress(int& k);
    // The bill printout and the requisition slips of the bill just saved, as the user asks.
    void printSavedBill(PrintPath path);
    // The bill just saved on the letterhead layout, for a path: previewed or printed at once
    // as D_BILL_PP says on the bill screen; a screen that always does one of them says so.
    virtual billing::BillPrintResult printLetterheadBill(PrintPath path);
    // A line's amount from its quantity and rate cells.
    virtual QString lineAmountOf(const QString& quantity, const QString& rate) const;
    // Tells the user what became of a print when it was not simply printed or shown.
    static void tellPrintOutcome(const billing::BillPrintResult& r);
    // What the screen shows, as a bill to store.
    billing::BillDraft draft() const;
    // The screen's database connection, opened by the desk's connect convention; not open
    // when the data file cannot be reached.
    QSqlDatabase data();
    // Whether the save draws the numbers (network numbering, or a database server) rather
    // than the screen when it opens.
    bool numbersDrawnAtSave() const;
    // The same, asked of a connection to the data the caller holds already.
    bool numbersDrawnAtSave(const QSqlDatabase& data) const;

    // Called at the end of a screen's construction: the screen keeps its controls when it
    // is unloaded (building them is most of what opening it costs), and notes how each was
    // built, for takeUpAgain to put it back so. Only for a screen that adds no values of its
    // own to the bill screen's.
    void keepControlsBetweenOpenings();

    BillScreenOptions opt_;
    FormDb db_{DbRole::Data};
    // How the total box was last left.
    LeaveReason* totalLeft_ = nullptr;

private:
    void buildControls();
    void wireEvents();
    void fillLists();
    QStringList readEntries(const QString& sql, bool rtrim);
    QStringList profileEntries();
    // The entries of a pick list: into the list when it is made already, else kept for it
    // until it is.
    void giveEntries(MadeOnUse<QListWidget>& list, const QStringList& entries);
    // Entries read from the masters for a pick list: read now when the list is made already,
    // else when it is made.
    void giveEntries(MadeOnUse<QListWidget>& list, std::function<QStringList()> read);
    // A list, made when first used: placed, typed, coloured, given its focus and wired as it
    // would have been from the start, and filled with what was read for it. Every list is
    // raised as it is shown, so where it stands among the controls when made does not show.
    void makeOnUse(MadeOnUse<QListWidget>& slot, const char* objectName, int l, int t, int w, int h,
                   const QFont& font, bool pink, Qt::FocusPolicy focus, std::function<void(QListWidget*)> wire);

    // Header helpers.
    void billDateMove();
    void takeAmountBox(QLineEdit* box, QWidget* next);
    bool takeTotal();
    // The grid's lines as the totals read them.
    QList<billing::TotalsLine> totalsLines() const;
    // The gross and the amount boxes as SUNCAL reckons from them.
    billing::TotalsInput totalsInput() const;
    void numberBoxes();
    // After the age unit: the sex list, when the box holds no sex.
    bool asksSex();
    bool typeAheadKey(QLineEdit* box, QListWidget* list, MatchMode mode, QString& text, QString& matched, int& k,
                      const std::function<bool(const QString&)>& alsoAccept = {});
    // A box shows its text: selected whole, or with the caret at its end. A type-ahead box is
    // entered with its search text kept and the caret at the end, so the next key extends it.
    static void showSearchText(QLineEdit* box, const QString& text, bool selectWhole);
    // Tab into the box, too, leaves the caret where the box's got-focus handler put it.
    static void keepsCaretAtEndOnTab(QLineEdit* box);
    // A click into the box puts the caret where it lands after the got-focus handler ran:
    // `entered` runs again once the click is done, so what it selected stays selected.
    static void enteredAgainAfterClick(QLineEdit* box, std::function<void()> entered);

    // Doctor and sales person.
    void doctorHandOff(bool offerGroups = true);
    // A key in the doctor box where it is a plain box (see BillScreenOptions).
    void plainDoctorKey(int& k);
    void setDoctorCommission(const QString& entry);
    // Where the screen says so, the lines that carry the commission they were given take
    // the commission of the doctor now taken (BILL_DRCP).
    void linesTakeDoctorsCommission();
    // Takes a doctor list entry for the doctor box: the master's title and name and its
    // commission; SELF, or a name the master does not hold, as it stands and without one.
    void takeDoctorEntry(const QString& entry, bool fromList = false);
    // The doctor box shows the doctor taken last again (none: empty).
    void keepTakenDoctor();
    // Leaving the doctor box, or the sales-person box, with a text typed but not taken.
    void restoreUntakenDoctor();
    void restoreUntakenSalesPerson();
    // Whether the doctor box shows the doctor taken (or the bill's own), nothing typed since;
    // the sales-person box likewise.
    bool doctorShownAsTaken() const;
    bool salesPersonShownAsTaken() const;
    // Whether the doctor about to be saved is no doctor, SELF, one of the master or the stored
    // bill's own; otherwise the user is told, naming the box, and the focus goes there.
    bool doctorStands(const QString& doctor);
    // Takes a title: the box shows it and the sex part follows the title's gender.
    void takeTitle(const QString& title);
    // The title as typed in the box: the sex its row of the title master gives, if any.
    void confirmTypedTitle();
    // The sex mark ("/M", "/F") a title gives: on a screen of fixed titles by the fixed rule,
    // else by its row of the title master (a typed title only as the row writes it); none
    // for a title that tells none or that the titles do not hold.
    QString sexOfTitle(const QString& title, bool typed);
    // The sex part after a title is settled: the title's own sex; with none, the sex the
    // title before it gave goes too (it was that title's, not this one's), so the sex list
    // asks. A sex chosen in the sex list or stored with the bill stays.
    void followTitleSex(const QString& before, const QString& title, bool typed);
    // Opens the title list on an entry, with the focus.
    void openTitleList(int entry);
    // The title box is opened to change: the title it held is the one the change replaces.
    void beginTitleChange();
    // A key typed into the test-name cell, matched as the mode says.
    void testNameKey(QChar c, MatchMode mode);
    // The list shows the test of the code typed, when it lists it.
    void showCodedTest();
    void showNameEditor();
    // The test search opens again on the name cell as it stood (never below an empty line).
    void searchAgain();
    // The test search opened again on the name cell, as it stood when last left.
    void reopenTestSearch();
    // F2 on the grid, or in the choice of a test: the search is dropped, the test list and the
    // editor close, and the walk goes on in the totals.
    void leaveGridByF2();
    QList<int> listedTestsOfCode(const QString& text, bool whole);
    bool isListedTestCodePrefix(const QString& text);
    // Whether a bill is on the screen that was not saved.
    bool billBeingTyped() const;
    // Whether leaving the screen now throws away typing no save has kept: then the quit
    // question has No as its default. A new bill counts as soon as it is begun.
    virtual bool quitDropsTyping() const;

    // Grid and tests.
    void showTestPickList();
    // Shows a pick list over the boxes; one without entries stays closed, as it would offer
    // nothing to take. Whether the list is open.
    static bool openPickList(QListWidget* list);
    void placeEditor();
    void openEditorWith(const QString& text);
    void closeEditor();
    void moveOn();
    bool addTest(const std::optional<billing::PriceRow>& test);
    void writeLine(int row, const QStringList& cells);
    void refillTestList(const QString& sql, const QString& value);
    int firstFreeLine() const;
    void gotoLine(int row);
    // The test name of that line becomes current with the focus colour: where taking the
    // doctor leads.
    void leadToLine(int row);
    void chooseGroup(const QString& group);
    void setNoticeAmount();
    // The notice written anew from its opening, the tests on the grid and the amount.
    void rebuildNotice();

    // How a control of the screen was built: what an opening may change of it.
    struct BuiltLook {
        QPointer<QWidget> control;
        bool hidden = false;
        bool disabled = false;
        bool ownPalette = false;
        bool ownFont = false;
        QPalette palette;
        QFont font;
        QRect geometry;
        QString text;
        bool readOnly = false;
    };
    QList<BuiltLook> builtLook_;
    QList<int> builtColumnWidths_;

    CellEditor* editor_ = nullptr;
    QHash<const MadeOnUse<QListWidget>*, QList<std::function<QStringList()>>> pendingEntries_;
    QString supervisorHash_;      // RPT.DPASS, the supervisor password's stored hash
    QString MSG_IT;               // short description of the test last written
    QString SEL_GROUP;            // the group box's text
    QString SEL_GROUP_MATCH;
    int16_t GROUP_LIST_OPENED = 0;
    QString doctorMatched_;       // the doctor box's text at its last match
    QString doctorTaken_;         // the doctor box's text when a doctor was last taken
    QString doctorOfBill_;        // the doctor of the stored bill shown (null: none)
    QString titleTyped_;          // the title typed since the title list opened
    QString titleBefore_;         // the title the box held when it was last opened to change
    bool titleChanging_ = false;  // the title list was opened since a title was last settled
    bool testCodeTyped_ = false;  // the name cell's text is a test code, not a name
    QString salesMatched_;
    QString salesTaken_;          // the sales person taken last, which leaving the box keeps
    bool salesTyped_ = false;     // typed into the sales-person box since then
    QString ownSalesPerson_;      // the sales person of a screen that does not share it
    QString noticeAmount_;        // the amount sentence last added to the notice
    QString noticeGreeting_;      // the notice's opening, before the tests
    QString uhidComposed_;        // the UHID text the reference check composed
    qint64 ownBillNo_ = 0;
    // The last save of the bill shown, when its answer was lost and the server could not yet
    // tell whether it stored the bill: the next save asks before saving again.
    std::optional<billing::SaveResult> unconfirmed_;
    double outsideAmount_ = 0;
    double discountAmount_ = 0;
    QList<int> markedRows_;       // rows whose amount cell TOTCAL marked
};

}  // namespace kesta
