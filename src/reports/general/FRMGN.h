#pragma once
// The general report form: a general or descriptive report written for one bill. The report
// date lists the day's bills, the reference number loads the bill and the report saved for it
// on that day, the header boxes and the report grid are typed over, and SAVE, PRINT and PRINT
// PREVIEW store and print it. The rules live in GeneralReport.h; the form holds the boxes.
#include "reports/NarrativeReportForm.h"
#include "reports/general/GeneralReport.h"

#include <QPointer>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kesta {

class FlexGrid;
class ReportPreview;

class FRMGN : public NarrativeReportForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMGN");
    FRMGN();

    // The boxes of this form alone; the shared ones (TXTRDT, TXTREF, txtname, txtage,
    // TXTSPECI, TXTINV, TXTDR, DLIST, Text1, MF3, TEXT2 and the buttons) are the base's.
    QLineEdit* txtmr;
    QListWidget* List1;
    QListWidget* List2;
    QLineEdit* txtyfm;
    QLineEdit* txtcdt;
    FlexGrid* MF2;

    void Form_Load() override;
    void Form_Activate() override;
    // The window's X and Alt+F4 keep a report being written unless the user gives it up.
    bool Form_QueryUnload() override { return mayDropTyped(); }
    bool openOnBill(const QString& ref, const QDate& billDate) override;

    reports::general::Lines lines() const;
    void setLines(const reports::general::Lines& lines);
    reports::general::Header header() const;

    void datamf2();
    // Loads the bill of the reference box and its saved report; false (told) when refused.
    bool loadReference();
    // Stores the report; false (told) when refused or failed.
    bool savep();
    void NE();
    void ES_CALL2();
    using NarrativeReportForm::QUIT;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command6_Click();

    // Where the last print went (a preview window, or the PDF when no printer is installed).
    QPointer<ReportPreview> lastPreview;
    QString lastPdf;
    // Set: prints go to this PDF file instead of the printer.
    QString pdfOutput;

private:
    void buildControls();
    void wireEvents();
    void MF3_KeyPress(int& keyAscii);
    void MF3_KeyDown(int& keyCode, int shift);
    void TEXT2_KeyPress(int& keyAscii);
    // Leaving the reference box: loads the bill it names when that is not the one shown.
    void TXTREF_LostFocus();
    void moveAfterEnter(int row, int col);
    void openEditor(QChar typed);
    void showBill(const reports::general::BillOfReport& bill);
    void showHeader(const reports::general::Header& h);
    // The doctor list's entry that a doctor as shown (title, a blank, the name) names, or the
    // text itself when no entry does.
    QString listedDoctor(const QString& shown) const;
    void titleRule();
    void takeUnit();
    void doctorEnter();
    void TXTDR_KeyPress(int& keyAscii);
    void DLIST_KeyPress(int& keyAscii);
    void showDoctorList(int row);
    // Prints what is saved: refused when the save is refused, the bill has dues, or the boxes
    // no longer name the bill loaded (nothing typed is thrown away then).
    void printReport(bool preview);

    std::optional<QDate> dayInDateBox() const override;
    reports::LoadedBillTexts loadedBillTexts() const override;
    // Whether what was typed since the bill was loaded may be given up (asked when there is
    // any: No keeps it).
    bool mayDropTyped() override;
    // What the report holds as it stands, to tell typing since the load.
    QStringList typedState() const;
    // Puts the loaded bill's reference and day back in the boxes (a reload the user declined).
    void keepLoadedBill();

    QString testCode_;
    QString printValue_;
    QString labFolder_;
    reports::general::Lines template_;
    QString doctorName_;  // the doctor master's name of the report's doctor
    // Set by F3 in the doctor list until the next Enter in the investigation box, which then
    // takes the doctor the dialog added (or the one shown, when it added none).
    int dlistFlag_ = 0;
    QString newDoctorShown_, newDoctorName_;
    bool openingOnBill_ = false;  // the bill is being opened for the report list
    bool shiftEnter_ = false;  // the Enter going down in the cell editor is Shift+Enter
    QStringList atRest_;  // the report as loaded or last saved
    // The reference and date texts of the last load that found nothing (none after a load).
    std::optional<std::pair<QString, QString>> failedLoad_;
};

}  // namespace kesta
