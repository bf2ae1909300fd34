#pragma once
// The test master: one test's definition on one screen. The header boxes (code, name, type,
// the three rates, lines, report name and type, where it is done, its group), the result
// template grid MF3 with its floating editor TEXT2, copying template lines from another test
// of the current or the older data file, the test's ten notes, and saving it all as one.
//
// The utility menu opens it on the test named in CUR_TEST_NAME.
//
// One class, its methods spread over files by concern: FRMTEJE.cpp (load, unload, events),
// FRMTEJELayout.cpp, FRMTEJEHeader.cpp, FRMTEJEGrid.cpp, FRMTEJECopy.cpp, FRMTEJESave.cpp.
// Its reads and writes are TestStore's.
#include "common/Globals.h"
#include "data/Database.h"
#include "platform/forms/EscLeaves.h"
#include "platform/forms/VbForm.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kesta {

class FlexGrid;

class FRMTEJE : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMTEJE");
    FRMTEJE();

    QLineEdit* TXT_RPT_NM;
    QLabel* Label_RPT_NM;
    QGroupBox* Frame2;      // COPY FROM DATA BASE
    QRadioButton* Option4;  // CURRENT DATA
    QRadioButton* Option3;  // OLD  DATA
    QListWidget* List3;     // IN SIDE / OUTSIDE
    QLineEdit* txt_test_place;
    QPushButton* CMDNT;     // NOTES
    QLineEdit* txtrpty;
    QListWidget* rptlist;   // Value Based / Descriptive
    QLineEdit* TXTPR_LAB;
    QLineEdit* TXTPR_CG;
    QLineEdit* TXT_GP_CODE;
    QListWidget* list_u_gp;
    QLineEdit* Txt_u_gp;
    QPushButton* Command2;  // TR (hidden): spare template lines back
    QLineEdit* TXTTEST_HD;
    QPushButton* Command1;  // DEL (hidden): delete the test
    QLineEdit* TXTLINE;
    QListWidget* List2;     // names to copy lines from
    QLineEdit* TXTF;
    QListWidget* List1;     // Single / Multi
    QLineEdit* TXTPR;
    QLineEdit* TXTTY;
    QLineEdit* TCODE;
    QGroupBox* Frame1;      // ADD
    QRadioButton* Option2;  // FROM EXISTING TEST
    QRadioButton* Option1;  // DIRECT
    QLineEdit* TESTDT;
    QLineEdit* TEXT2;
    FlexGrid* MF3;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    // Esc anywhere on the screen leaves it for the utility menu, as the save key's No does:
    // at once when nothing was typed since the test was opened, else when the user gives
    // the typing up (No the default).
    bool takesKey(QWidget* control, const QKeyEvent* e) override;

    // Stores the test on the screen; false (screen left open, message shown) when refused or
    // when the data file would not take it.
    bool SAVE();
    // Whether the header boxes allow a save; when not, the first refusal is shown (in the
    // order the boxes are met) and its box gets the focus.
    bool headerReadyToSave();
    // Leaves the screen after a save: the main screen follows.
    void EX();
    void ROWDEL();
    void rowins();
    bool connect();
    bool connect2();

    void CMDNT_Click();
    void Command1_Click();
    void Command2_Click();
    void Option3_Click();
    void Option4_Click();

    // The screen's state of the test it opened.
    qint32 CUR_T_CODE = 0;
    QString CUR_AKEY;
    QString CUR_DV;
    QString tpv;
    QString tgn;
    QString tgnx;
    int PICK_POS = -1;
    int NEXT_LINE_ROW = 1;
    bool GRID_ENTERED = false;
    // The test's ten notes as they will be saved.
    const std::array<QString, 10>& notes() const { return notes_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // What the screen shows of the test: the boxes, the template lines, the notes and a cell
    // being typed.
    QStringList typedState() const;
    EscLeaves esc_;  // at rest: typedState() when the test was opened
    // Layout (FRMTEJELayout.cpp): the controls, their places and looks.
    void buildControls();
    void layOutGrid();
    // What the controls do: each one's events to its handler.
    void connectEvents();
    // The edition the screen runs in, asked in these two only.
    bool olderEdition() const;
    static void selectRow(QListWidget* list, int row);
    // The first entry whose beginning equals the search text, letter case and trailing
    // blanks ignored; -1 when none.
    static int prefixMatch(const QListWidget* list, const QString& search);
    bool failSave(const QString& reason);
    QLineEdit* headerBox(const char* name, const QString& caption, int left, int top, int width, int height,
                         int captionWidth = 1200);
    QListWidget* pickList(const char* name, int left, int top, int width, int height);

    // Header boxes
    void TCODE_KeyPress(int& k);
    void TESTDT_KeyPress(int& k);
    void TXTTY_KeyPress(int& k);
    void txtpr_KeyPress(int& k);
    void TXTPR_CG_KeyPress(int& k);
    void TXTPR_LAB_KeyPress(int& k);
    void TXTLINE_KeyPress(int& k);
    void TXT_RPT_NM_KeyPress(int& k);
    void txtrpty_KeyPress(int& k);
    void txt_test_place_KeyPress(int& k);
    void List1_KeyPress(int& k);
    void rptlist_KeyPress(int& k);
    void List3_KeyPress(int& k);
    void Option2_Click();
    void Txt_u_gp_Change();
    void Txt_u_gp_GotFocus();
    void Txt_u_gp_KeyPress(int& k);
    void Txt_u_gp_KeyDown(int& code, int shift);
    void list_u_gp_KeyPress(int& k);
    // Confirms a group by the list's current entry; true when TMGP had it.
    bool confirmGroup();
    void groupConfirmed();
    void groupLeft();
    void showGroup();
    void gridFrom(int row, int col);

    // Grid
    void MF3_EnterCell();
    void MF3_LeaveCell();
    void MF3_GotFocus();
    void MF3_KeyDown(int& code, int shift);
    void MF3_KeyPress(int& k);
    void TEXT2_KeyPress(int& k);
    void TEXT2_LostFocus();
    bool typeIsValid() const;
    // The entry of the report-type list the text names, ignoring case and outer blanks; empty
    // when it names none.
    QString listedReportType(const QString& text) const;
    void moveOn();
    void normalisePrices(int fromRow);
    void markCurrentCell(int row, int col);

    // Copying lines
    void TXTF_KeyPress(int& k);
    void TXTF_KeyDown(int& code, int shift);
    void List2_KeyPress(int& k);
    void refillSources(bool older);
    // Copies the lines of the chosen name; returns whether any were found.
    bool copyLines(bool fromBox);
    int lastLineInUse() const;
    // The first line whose description ends the template; 0 when none.
    int firstEndLine() const;

    QString gridCell(int r, int c) const;
    void setRate(QLineEdit* box, const QVariant& v, const QString& whenNull);

    FormDb db_{DbRole::Data};
    FormDb db2_{DbRole::OlderData};
    // The cell the editor was opened over.
    int editRow_ = 0;
    int editCol_ = 0;
    bool editing_ = false;
    QString searchText_;
    QString acceptedPrefix_;
    bool settingGroup_ = false;
    // The group (and its code) last confirmed, loaded or copied.
    QString confirmedGroup_;
    QString confirmedGroupCode_;
    std::array<QString, 10> notes_;
};

}  // namespace kesta
