#pragma once
// The histopathology report form (caption "REPORT"): the report of one billed patient is
// found by its reference number and bill date, written as the lines of the test's result
// template, saved, previewed and printed on RPTHS.
//
// The form keeps what it reports on as its own: the test it was opened for, the bill found,
// the doctor text of its doctor box. What the save and the print do is in HistoReport.h.
#include "billing/StoredBill.h"
#include "data/Database.h"
#include "platform/forms/VbForm.h"
#include "reports/OpensOnBill.h"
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

class FRMHIST : public VbForm, public OpensOnBill {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMHIST");
    FRMHIST();

    QLineEdit* TXTREF;
    QLineEdit* TXTRDT;   // the bill's date, dd/mm/yyyy
    QLineEdit* TXTRDTW;  // date editor laid over TXTRDT while a date is typed
    QLineEdit* txtname;
    QLineEdit* txtage;
    QLineEdit* TXTSPECI;
    QLineEdit* TXTINV;
    QLineEdit* TXTDR;
    QListWidget* DLIST;
    QLineEdit* Text1;
    QLineEdit* Text5;
    QLineEdit* Text3;
    // The narrative sections' bodies, each under its heading box.
    QPlainTextEdit* Body1;
    QPlainTextEdit* Body5;
    QPlainTextEdit* Body3;
    FlexGrid* MF3;
    QLineEdit* TEXT2;
    QLineEdit* TXTRP;  // hidden: the test's print value, the report's heading
    QPushButton* Command6;  // PRINT PREVIEW
    QPushButton* Command1;  // PRINT
    QPushButton* Command2;  // SAVE
    QPushButton* Command3;  // NEXT
    QPushButton* Command5;  // CHANGE
    QPushButton* Command4;  // QUIT

    void Form_Load() override;
    void Form_Activate() override;

    // Opens the report of the bill with this reference number and bill date, as if typed.
    bool openOnBill(const QString& ref, const QDate& billDate) override;

    // Checks and saves the report; false (the user told why) when it was refused or failed.
    bool savep();

    // The grid's lines, rows 1 to 19.
    QList<reports::hist::GridLine> gridLines() const;
    // The narrative sections as the form shows them.
    QList<reports::hist::Narrative> narrative() const;
    // The bill the report belongs to (0 before one is found) and the doctor text of the box.
    qint64 billNo() const { return loaded_.billNo; }
    const QString& doctorText() const { return selText_; }
    // The window of the last preview, for a look at it.
    QWidget* lastPreview() const { return lastPreview_; }

    static constexpr int kLineRows = 19;
    static constexpr int kValueCol = 2;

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
    void QUIT();

    void TXTREF_KeyDown(int& keyCode, int shift);
    void TXTREF_KeyPress(int& keyAscii);
    void TXTRDT_KeyDown(int& keyCode, int shift);
    void TXTRDT_KeyPress(int& keyAscii);
    void TXTRDTW_KeyPress(int& keyAscii);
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

    FormDb db_{DbRole::Data};
    QString testName_;   // the test the form was opened for, taken at load
    QString invDefault_;
    QList<reports::hist::GridLine> template_;
    // The bill the report was loaded for: saves and prints act on it alone.
    billing::LoadedBillKey loaded_;
    QString selText_;    // what the doctor box shows
    QString selDoctor_;  // the doctor master's name of the doctor taken from the list
    int16_t dlistFlag_ = 0;
    int lastMatch_ = 0;
    int pickRow_ = -1;
    QPointer<QWidget> lastPreview_;
};

}  // namespace kesta
