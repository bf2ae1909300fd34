#pragma once
// The report form (caption "REPORT"): the report desk picks a bill of the day by its
// reference number, the bill's tests with their result template lines and saved results
// fill the result grid MF3, results are typed into it and the report is saved and printed.
//
// The form holds its controls as members named as the controls and its handlers as methods
// named control plus event; the procedures keep the desk's names (connect, datamf2, FCLEAN,
// ASC_SEX_CALL, NE, ES_CALL2). The reading of the bill and the building of the grid rows
// are plain functions (reports/ReportLoad.h); the form writes what they return.
#include "billing/FRMDA.h"
#include "billing/StoredBill.h"
#include "data/Database.h"
#include "platform/forms/VbForm.h"
#include "reports/OpensOnBill.h"
#include "reports/ReportLoad.h"
#include "reports/calc/ResultGrid.h"
#include "reports/save/ReportSave.h"

#include <cstdint>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kesta {

class FlexGrid;
class ReportPreview;
struct PickListResult;

class FRMRP : public VbForm, public OpensOnBill {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMRP");
    FRMRP();

    // ---- header ---------------------------------------------------------------------
    QLabel* Label2;
    QLineEdit* TXTRDT;  // report date, masked "##/##/####"
    QLabel* Label1;
    QLineEdit* TXTREF;
    QLineEdit* txtmr;
    QListWidget* List1;
    QLabel* Label3;
    QLineEdit* txtname;
    QLabel* Label15;
    QLineEdit* txtage;
    QLineEdit* txtyfm;
    QListWidget* List2;
    QListWidget* List3;
    QLabel* Label4;
    QLineEdit* TXTSPECI;
    QListWidget* List6;
    QLabel* Label16;
    QLineEdit* txtcdt;
    QLabel* Label5;
    QLineEdit* TXTINV;
    QLabel* LBL_EXFL;
    QLineEdit* TXTCARD;
    QLabel* Label6;
    QLineEdit* TXTDR;
    QListWidget* DLIST;
    QLabel* Label7;

    // ---- grids and their boxes ------------------------------------------------------
    FlexGrid* MF2;  // the day's bills
    FlexGrid* MF3;  // the result grid
    QLineEdit* TEXT2;
    QLineEdit* txts;
    QLineEdit* TXTRDTW;

    // ---- lower area -----------------------------------------------------------------
    QPushButton* CMDNT;     // NOTES
    QPushButton* Command6;  // PRINT PREVIEW
    QPushButton* Command1;  // PRINT
    QPushButton* Command3;  // NEXT
    QPushButton* Command5;  // CHANGE
    QPushButton* Command4;  // QUIT
    QPushButton* CMDBILL;
    QPushButton* CMDUT;
    QPushButton* CMDEXTR;
    QLabel* Label19;
    QLineEdit* TXTBILL;
    QLabel* Label20;
    QLineEdit* txtdue;
    QLabel* Label21;
    QLineEdit* txtmob;
    QPlainTextEdit* TXT_MSG;
    QPushButton* cmd_clear;
    QPushButton* SEND;

    // ---- print choice ---------------------------------------------------------------
    QGroupBox* Frame1;
    QListWidget* RLIST;
    QPushButton* CMDOK;
    QPushButton* XMD_SEL;
    QPushButton* CMD_R_C;

    // ---- hidden work boxes and key hints --------------------------------------------
    QLineEdit* P_FILE;
    QLineEdit* TEXTA;
    QLabel* Label13;
    QLabel* Label9;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label14;
    QLabel* Label17;
    QLabel* Label8;
    QLabel* Label10;

    // ---- form state -----------------------------------------------------------------
    // -1 when the loaded patient is female (the normal ranges read it), 0 otherwise.
    int16_t ASC_SEX_F = 0;
    // What is still owed on the loaded bill, in paise; the print buttons refuse a report
    // with dues unless the settings allow it.
    billing::Paise BILL_DUE = 0;
    // Time of day at which the loaded bill was saved.
    QString RP_BILL_TIME;
    // The doctor as the doctor box shows it (also the type-ahead's search text) and the
    // doctor master's name of the report's doctor. The form's own: the bill screens keep
    // theirs apart, so that one desk's doctor never lands on the other's report or bill.
    QString SEL_TEXT;
    QString SEL_DOCTOR;
    // A bill is loaded and the form shows it: what a save or print may attach to.
    bool billLoaded() const { return loaded_.isSet(); }

    // ---- events ---------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    // Closing the window asks as Esc does while results typed since the load or the last
    // save would be lost.
    bool Form_QueryUnload() override;

    // ---- procedures -----------------------------------------------------------------
    // The overtype rule of the report forms' boxes (KEY_FLAG on, a character above a blank,
    // nothing selected): the character after the caret is selected so the typed one replaces it.
    static void overwriteKey(QLineEdit* box, int keyAscii);
    // Loads the bill as if its day and reference number were typed and Enter pressed; the
    // result grid then has the focus.
    bool openOnBill(const QString& ref, const QDate& billDate) override;
    // Opens the form's connection to the data file.
    bool connect();
    FormDb& formDb() { return db_; }
    // Fills the day's bill list for the date in TXTRDT.
    void datamf2();
    // Empties the result grid: every cell of rows 1 on, with its colours and type.
    void FCLEAN();
    // Sets ASC_SEX_F from the age-unit-and-sex box.
    void ASC_SEX_CALL();
    // The current test's template in the grid for a new patient; refills the doctor list.
    void NE();
    // Esc: asks whether to quit; Yes hands the focus to QUIT.
    void ES_CALL2();
    // Closes the form and returns to the main screen (QUIT).
    void QUIT();

    // ---- handlers -------------------------------------------------------------------
    void TXTRDT_KeyDown(int& keyCode, int shift);
    void TXTRDT_KeyPress(int& keyAscii);
    void TXTRDT_LostFocus();
    // A date box holding a date that is no date: says so, keeps the focus, and is true.
    bool refuseDateThatIsNoDate();
    void MF2_EnterCell();
    void MF2_LeaveCell();
    void MF2_KeyPress(int& keyAscii);
    void TXTRDTW_KeyPress(int& keyAscii);
    void TXTRDTW_LostFocus();
    void TXTREF_Change();
    void TXTREF_KeyDown(int& keyCode, int shift);
    void TXTREF_KeyPress(int& keyAscii);
    void TXTREF_LostFocus();
    // The result grid's keys: every typed key of the grid goes through this handler;
    // Enter runs the row's calculation (reports/calc) and moves entry on.
    void MF3_KeyPress(int& keyAscii);
    void MF3_KeyDown(int& keyCode, int shift);
    void MF3_EnterCell();
    void MF3_LeaveCell();
    void MF3_GotFocus();
    void TEXT2_KeyDown(int& keyCode, int shift);
    void TEXT2_KeyPress(int& keyAscii);
    void CMDNT_Click();
    // The pick list closed: a value taken or added goes into the row the key was typed on.
    void pickListClosed(const PickListResult& result);
    // Patient header boxes and their pick lists.
    void txtmr_KeyDown(int& keyCode, int shift);
    void txtmr_KeyPress(int& keyAscii);
    void txtname_KeyDown(int& keyCode, int shift);
    void txtname_KeyPress(int& keyAscii);
    void txtage_KeyDown(int& keyCode, int shift);
    void txtage_KeyPress(int& keyAscii);
    void txtyfm_KeyDown(int& keyCode, int shift);
    void txtyfm_KeyPress(int& keyAscii);
    void txtcdt_KeyPress(int& keyAscii);
    void TXTCARD_KeyPress(int& keyAscii);
    void txts_KeyPress(int& keyAscii);
    void List1_KeyPress(int& keyAscii);
    void List2_KeyDown(int& keyCode, int shift);
    void List2_KeyPress(int& keyAscii);
    void List3_KeyDown(int& keyCode, int shift);
    void List3_KeyPress(int& keyAscii);
    // Investigation, doctor and specimen boxes and their lists.
    void TXTDR_GotFocus();
    void TXTDR_KeyDown(int& keyCode, int shift);
    void TXTDR_KeyPress(int& keyAscii);
    void TXTINV_KeyDown(int& keyCode, int shift);
    void TXTINV_KeyPress(int& keyAscii);
    void TXTSPECI_KeyDown(int& keyCode, int shift);
    // Arriving in the specimen box, or typing over it, while the grid's recorded column is
    // the description column: the box shows the specimen search text.
    void TXTSPECI_GotFocus();
    void TXTSPECI_Change();
    void TXTSPECI_KeyPress(int& keyAscii);
    void DLIST_KeyDown(int& keyCode, int shift);
    void DLIST_KeyPress(int& keyAscii);
    // What the add-doctor dialog opened by F3 hands back to this form.
    void takeNewDoctor(const QString& shown, const QString& name);
    void List6_KeyPress(int& keyAscii);
    void Command3_Click();
    void Command5_Click();
    void Command4_Click();

    // Saving and printing (FRMRPPrint.cpp). PRINT and PRINT PREVIEW save the report and open
    // the print choice; OK and DESCRIPTIVE print the chosen tests.
    void Command1_Click();
    void Command1_KeyPress(int& keyAscii);
    void Command6_Click();
    void Command6_KeyPress(int& keyAscii);
    void XMD_SEL_Click();
    void RLIST_KeyPress(int& keyAscii);
    void CMDOK_Click();
    void CMDOK_KeyPress(int& keyAscii);
    void CMD_R_C_Click();
    // Notices to the patient.
    void SEND_Click();
    void cmd_clear_Click();
    void CMDEXTR_Click();
    void CMDBILL_Click();
    void CMDUT_Click();
    // The older edition's bill and utility buttons: the form closes and the other opens.
    void leaveFor(const QString& form);

    // -1 after PRINT PREVIEW, 0 after PRINT: whether the print choice previews.
    int16_t PREVIEW_FLAG = 0;
    // Plain (true) or colour printing, as the last OK or DESCRIPTIVE chose.
    bool PLAIN_PRINT_FLAG = true;
    // Set by DESCRIPTIVE and kept while the form lives: later prints on a layout are
    // descriptive ones too.
    bool DESCRIPTIVE_FLAG = false;
    // The report name of the last descriptive print on a layout.
    QString DES_RPT_NAME;

    // Values of the differential count for the bill in the grid (zero after a load).
    const reports::calc::DifferentialState& differential() const { return diff_; }

    // Values of this screen only.
    // -1: a doctor has been handed to the doctor box, whose next Enter moves on.
    int16_t DLIST_FLAG = 0;
    // Set by F2 in the result grid: the doctor kept in SEL_TEXT counts as chosen, so the
    // investigation box's doctor search starts afresh with the next letter typed there.
    bool DOCTOR_KEPT_BY_F2 = false;
    // The age unit last taken from the age-unit list.
    QString PICK_LIST2;

private:
    void buildControls();
    void wireEntry();
    void wireHeader();
    QString billDoctorName(const QString& billDoctor);
    // Doctor look-up in DNMK by the exact name: title, a blank and the name, or none when
    // the name is not there or its title is missing. bareName gets the stored name.
    std::optional<QString> storedDoctor(const QString& name, QString* bareName = nullptr);
    std::optional<QString> storedSpecimen(const QString& name);
    void takeSpecimen(const QString& entry);
    void doctorTypeAhead(QChar c, bool anywhere);
    void shortenSearch(QString& search, QString& lastMatch);
    QList<reports::calc::ResultRow> resultRows() const;
    void applyWrites(const QList<reports::calc::CellWrite>& writes);
    void markValue(int row, bool marked);
    // Opens TEXT2 over the VALUE cell of the current row holding text, caret at caretPos.
    void openEditor(const QString& text, int caretPos);
    // A key typed on the grid that opened the editor, entered as the editor would take it.
    void typeIntoEditor(int key);
    void placeEditor();
    void commitEditor();
    void enterOnGrid(int row, int col);
    // Where Enter that lands on `row` leaves the cursor: the row itself, or past the heading,
    // spacer and closing rows from there to the next row that takes a value or a step of
    // its own; `row` when the bill has none below.
    int entryRowFrom(int row) const;
    // A key typed on a row that takes no value goes on to the next row that does, and is
    // handled there; false (and a beep) when the bill has none below.
    bool passKeyOn(int row, int key);
    void openPickList(int row, const QString& typed);
    void wireEvents();
    // Writes the day's bills into MF2 (headings only when there is a bill).
    void fillBillList(const std::optional<QDate>& day);
    // The histopathology rule of the reference box: with the specimen "HISTROPATH" an empty
    // reference box cannot be left by Enter or Down arrow.
    bool mayLeaveReference() const;
    // Forgets the bill on the form: header, grid, print choice, dues, notes and message.
    void clearLoadedBill();
    // Loads the bill of the reference number and day in the boxes (nothing for no number).
    void loadReference();
    void showBill(const reports::LoadedBill& bill);
    void writeGridRows(const QList<reports::GridRow>& rows);
    void ensureGridRows(int dataRows);
    void setNotes(const std::array<QString, 10>& lines);
    void placePrintChoice();
    // Moves the print choice inside the form where its setting puts it out of sight.
    void keepPrintChoiceInside();
    void wirePrint();
    // The header boxes and the grid as a save reads them; the day and bill number are the
    // loaded bill's.
    reports::ReportHeaderValues headerValues() const;
    QList<reports::GridRow> gridRows() const;
    void writeHeaderBack(const reports::ReportHeaderValues& h);
    // PRINT and PRINT PREVIEW: date check, the print rows and the saved results, the frame.
    void saveAndChoose(bool preview);
    // OK and DESCRIPTIVE.
    void printChosen(bool descriptive);
    void fillPrintChoice();
    // The chosen tests of a previewed print are marked printed when the preview's own Print
    // sends the pages.
    void markWhenPreviewPrinted(ReportPreview* preview, const QStringList& testCodes);

    FormDb db_{DbRole::Data};
    // The bill the form loaded (number, reference and bill date as stored): what a save acts
    // on and checks, and what the print choice marks, whatever the boxes show by then.
    billing::LoadedBillKey loaded_;
    // The loaded bill's lines: what the print choice lists.
    QList<reports::BilledTest> loadedLines_;
    reports::calc::DifferentialState diff_;
    // Row on which the pick list was opened; -1 while it is not open for this grid.
    int pickRow_ = -1;
    // Type-ahead of the doctor and specimen boxes: the last match's index, the doctor search
    // text at that match, the specimen search text and its text at the last match.
    int WK_I5 = 0;
    // The result grid's recorded column: the column of the last key on the grid, 3 when the
    // grid takes the focus, when the form loads and when the doctor box hands over.
    int WK_I2 = 3;
    QString WK_S4;
    QString TSPXX;
    QString TSPXXX;
    bool SPECI_LIST_OPEN = false;
    QString PICK_LIST3;
    // Set once the user chose to quit: leaving the boxes then loads and lists nothing.
    bool quitting_ = false;
    // Set while a bill handed to the form is loaded: the focus moving to the result grid
    // then neither lists the day's bills nor loads the bill again.
    bool openingOnBill_ = false;
    // The result column as the load or the last save left it, and as it stands now.
    QStringList resultsAtRest_;
    QStringList typedResults() const;
    // Results typed since the load or the last save would be lost (the window closes or
    // another load replaces the grid): asks as Esc does; true when they may go.
    bool mayDropTypedResults();
};

}  // namespace kesta
