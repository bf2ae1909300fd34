#pragma once
// The general report form: a general or descriptive report written for one bill. The report
// date lists the day's bills, the reference number loads the bill and the report saved for it
// on that day, the header boxes and the report grid are typed over, and SAVE, PRINT and PRINT
// PREVIEW store and print it. The rules live in GeneralReport.h; the form holds the boxes.
#include "data/Database.h"
#include "platform/forms/VbForm.h"
#include "reports/OpensOnBill.h"
#include "reports/general/GeneralReport.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kesta {

class FlexGrid;
class ReportPreview;

class FRMGN : public VbForm, public OpensOnBill {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMGN");
    FRMGN();

    QLineEdit* TXTRDT;
    QLineEdit* TXTREF;
    QLineEdit* txtmr;
    QListWidget* List1;
    QLineEdit* txtname;
    QLineEdit* txtage;
    QListWidget* List2;
    QLineEdit* txtyfm;
    QLineEdit* TXTSPECI;
    QLineEdit* txtcdt;
    FlexGrid* MF2;
    QLineEdit* TXTINV;
    QLineEdit* TXTDR;
    QListWidget* DLIST;  // " SELF" twice, then the doctors by name
    QLineEdit* Text1;
    FlexGrid* MF3;
    QLineEdit* TEXT2;
    QPushButton* Command6;  // PRINT PREVIEW
    QPushButton* Command1;  // PRINT
    QPushButton* Command2;  // SAVE
    QPushButton* Command3;  // NEXT
    QPushButton* Command5;  // CHANGE
    QPushButton* Command4;  // QUIT

    void Form_Load() override;
    void Form_Activate() override;
    bool openOnBill(const QString& ref, const QDate& billDate) override;

    // The test the form was opened for, captured when it loaded.
    const QString& testName() const { return testName_; }
    qint64 loadedBill() const { return loaded_.bill.billNo; }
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
    void QUIT();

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
    void moveAfterEnter(int row, int col);
    void openEditor(QChar typed);
    void showBill(const reports::general::BillOfReport& bill);
    void showHeader(const reports::general::Header& h);
    void titleRule();
    void takeUnit();
    void doctorEnter();
    void TXTDR_KeyPress(int& keyAscii);
    void DLIST_KeyPress(int& keyAscii);
    void showDoctorList(int row);
    // Prints what is saved: refused when the save is refused, the bill has dues, or the boxes
    // no longer name the bill loaded (nothing typed is thrown away then).
    void printReport(bool preview);

    FormDb db_{DbRole::Data};
    QString testName_;
    QString testCode_;
    QString printValue_;
    QString labFolder_;
    reports::general::Lines template_;
    // The bill and report day the report was loaded for: saves and prints act on them alone.
    reports::general::LoadedReport loaded_;
    QString doctorName_;  // the doctor master's name of the report's doctor
    int lastMatch_ = 0;   // the doctor list's last type-ahead match
    bool quitting_ = false;
};

}  // namespace kesta
