#pragma once
// The histopathology report form (caption "REPORT"): the report of one billed patient is
// found by its reference number and bill date, written as the lines of the test's result
// template, saved, previewed and printed on RPTHS.
//
// The form keeps what it reports on as its own: the test it was opened for, the bill found,
// the doctor text of its doctor box. What the save and the print do is in HistoReport.h.
#include "reports/NarrativeReportForm.h"
#include "reports/hist/HistoReport.h"

#include <QDate>
#include <QPointer>
#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kesta {

class FlexGrid;
struct PickListResult;

class FRMHIST : public NarrativeReportForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMHIST");
    FRMHIST();

    // The boxes of this form alone; the shared ones (TXTREF, TXTRDT: the bill's date as
    // dd/mm/yyyy, txtname, txtage, TXTSPECI, TXTINV, TXTDR, DLIST, Text1, MF3, TEXT2 and the
    // buttons) are the base's.
    QLineEdit* TXTRDTW;  // date editor laid over TXTRDT while a date is typed
    QLineEdit* Text5;
    QLineEdit* Text3;
    // The narrative sections' bodies, each under its heading box.
    QPlainTextEdit* Body1;
    QPlainTextEdit* Body5;
    QPlainTextEdit* Body3;
    QLineEdit* TXTRP;  // hidden: the test's print value, the report's heading

    void Form_Load() override;
    void Form_Activate() override;
    // The window's X and Alt+F4 keep a report being written unless the user gives it up.
    bool Form_QueryUnload() override { return mayDropTyped(); }

    // Opens the report of the bill with this reference number and bill date, as if typed.
    bool openOnBill(const QString& ref, const QDate& billDate) override;

    // Checks and saves the report; false (the user told why) when it was refused or failed.
    bool savep();

    // The grid's lines, rows 1 to 19.
    QList<reports::hist::GridLine> gridLines() const;
    // The narrative sections as the form shows them.
    QList<reports::hist::Narrative> narrative() const;
    // The bill the report belongs to (0 before one is found) and the doctor text of the box.
    qint64 billNo() const { return loaded_.bill.billNo; }
    const QString& doctorText() const { return selText_; }
    // The window of the last preview, for a look at it.
    QWidget* lastPreview() const { return lastPreview_; }

    static constexpr int kLineRows = 19;
    static constexpr int kValueCol = 2;
    // The blood-smear block's usual findings, written by Esc on a free-text line into its row
    // and the rows 3, 6 and 7 below it.
    static inline const QString kSmearDefaults[4] = {
        QStringLiteral("Normocytic and normochromic . No immature cell seen"),
        QStringLiteral("TLC within normal limit. No immature cell seen"), QStringLiteral("Adequate in no."),
        QStringLiteral("None found")};

private:
    void buildControls();
    void wireEvents();
    void fillDoctorList();
    void readTestDefaults();
    void showGrid(const QList<reports::hist::GridLine>& lines);
    void resetPatient();
    void showNarrative(const QList<reports::hist::Narrative>& sections);
    // Finds the bill of the boxes' reference number and date and shows it with its saved
    // report; false (the user told why, the focus back in TXTREF) when there is none.
    bool loadReport();
    reports::hist::HistoHeader header() const;
    void printOrPreview(bool preview);
    std::optional<QDate> dayInDateBox() const override;
    reports::LoadedBillTexts loadedBillTexts() const override;
    // NEXT: a fresh report, the cursor at the start of the name box.
    void Command3_Click();
    void writeSmearDefaults(int row);

    void TXTREF_KeyDown(int& keyCode, int shift);
    void TXTREF_KeyPress(int& keyAscii);
    void TXTRDT_KeyDown(int& keyCode, int shift);
    void TXTRDT_KeyPress(int& keyAscii);
    void TXTRDTW_KeyPress(int& keyAscii);
    void TXTRDTW_KeyDown(int& keyCode, int shift);
    // Reads the date editor's text into the date box and puts the editor away, the focus
    // into the date box when asked; false (the user told, the editor keeps the focus) when
    // it is no date.
    bool takeTypedDate(bool focusDateBox = true);
    // The editor left by a click: its date taken and its bill loaded as on Enter.
    void TXTRDTW_LostFocus();
    // Loads the bill of the reference and the date box unless the report shown is that
    // bill's (or no reference is typed yet); false when the load was refused or kept back.
    bool loadForDate();
    // The reference box is left with another reference than the bill shown: the form lets
    // that patient go (asking first when typed work would go) and, when a reference alone
    // finds a bill, loads the new one. False when the user kept the bill shown (the box then
    // names it again) or the new reference was refused.
    bool leaveRef();
    // Writes the cell editor's text into the cell it was opened on and puts it away.
    void closeEditor();
    void headerKeyDown(QLineEdit* box, int& keyCode);
    void headerKeyPress(QLineEdit* box, int& keyAscii);
    void TXTINV_Enter();
    void TXTDR_KeyDown(int& keyCode, int shift);
    void TXTDR_KeyPress(int& keyAscii);
    void DLIST_KeyDown(int& keyCode, int shift);
    void DLIST_KeyPress(int& keyAscii);
    void takeDoctor(const QString& text);
    void MF3_KeyDown(int& keyCode, int shift);
    void MF3_KeyPress(int& keyAscii);
    void MF3_GotFocus();
    void TEXT2_KeyPress(int& keyAscii);
    void openEditor(QChar typed);
    void pickListClosed(const PickListResult& result);
    void buttonKeyPress(QPushButton* button, int& keyAscii);
    // What the desk has typed of the report: boxes, narrative and grid lines.
    QStringList typedState() const;
    // True when nothing typed since the last load, save or NEXT would be lost, or the user
    // gives it up.
    bool mayDropTyped() override;

    QString invDefault_;
    QList<reports::hist::GridLine> template_;
    QString selText_;    // what the doctor box shows
    QString selDoctor_;  // the doctor master's name of the doctor taken from the list
    int16_t dlistFlag_ = 0;
    int pickRow_ = -1;
    int editRow_ = -1;  // the row the cell editor was opened on
    QPointer<QWidget> lastPreview_;
    QStringList atRest_;  // typedState() right after the last load, save or NEXT
    bool takingDate_ = false;  // the date editor is being put away with its date taken
};

}  // namespace kesta
