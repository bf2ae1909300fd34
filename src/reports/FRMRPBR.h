#pragma once
// The older report form (caption "REPORT"): one test's result template in a grid, a header
// with the reference number, received date, name, specimen, investigation and doctor, and a
// letter-style report on the layout RPTIB. The test is the one named by CUR_TEST_NAME when
// the form loads (or NEXT is pressed). The grid's lines become print rows by plain functions
// (reports/older/OlderReport.h); the form reads and writes its controls.
#include "data/Database.h"
#include "platform/forms/VbForm.h"

#include <QPointer>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kesta {

class FlexGrid;
class ReportPreview;
struct PickListResult;

class FRMRPBR : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMRPBR");
    FRMRPBR();

    QLineEdit* TXTREF;
    QLineEdit* TXTRDT;
    QLineEdit* txtname;
    QLineEdit* TXTSPECI;
    QLineEdit* TXTINV;
    QLineEdit* TXTDR;
    FlexGrid* MF3;
    QLineEdit* TEXT2;
    QPushButton* Command1;  // PRINT
    QPushButton* Command2;  // SAVE
    QPushButton* Command3;  // NEXT
    QPushButton* Command5;  // CHANGE
    QPushButton* Command4;  // QUIT
    QListWidget* DLIST;
    QLineEdit* TXTRDTW;
    std::array<QLabel*, 10> labels{};

    void Form_Load() override;
    void Form_Activate() override;

    // The current test's template lines into a cleared grid, and the doctor list refilled.
    void NE();
    // The grid's lines as this desk's print rows; false (the user told why) on failure.
    bool SAVE();

    // The doctor box's buffer: what was typed, or the chosen doctor's title and name.
    QString SEL_TEXT;
    // The first and second pathologist (name and three lines) as the form loaded them.
    std::array<QString, 4> firstPathologist;
    std::array<QString, 4> secondPathologist;
    // The preview of the last PRINT, while it is open.
    QPointer<ReportPreview> preview;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

private:
    void wireHeader();
    void wireGrid();
    void fillTemplate();
    void fillDoctors();
    void readPathologists();
    QString storedDoctor(const QString& name);
    void takeDoctorFromList();
    void doctorKeyPress(int& keyAscii);
    void doctorEnter();
    void openDayEntry(QChar typed);
    void dayEntered();
    void MF3_KeyPress(int& keyAscii);
    void MF3_KeyDown(int& keyCode, int shift);
    void openEditor(QChar typed);
    void editorEnter();
    void pickListClosed(const PickListResult& result);

    FormDb db_{DbRole::Data};
    int WK_I5 = 0;
    // Row the pick list was opened for; -1 while none is open for this grid.
    int pickRow_ = -1;
};

}  // namespace kesta
