#pragma once
// The fixed-value pick list: a narrow popup that a report form opens over its result grid
// when a result row names a list (MWI rows of one DESC). Typing narrows the choice, Enter
// hands the value back (FRMWI_HandOver.h), F3 adds a value, F7 opens an editing grid in
// which the whole list is changed and saved.
#include "data/Database.h"
#include "masters/FRMWI_HandOver.h"
#include "platform/forms/HandBack.h"
#include "platform/forms/VbForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kesta {

class CellEditor;
class FlexGrid;

class FRMWI : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMWI");
    FRMWI();
    ~FRMWI() override;

    // Shows the list for the form that opens it; when it closes (a pick, an add, the F8 close
    // or its window closed) the result reaches that form's receiver only.
    static FRMWI* openFor(QObject* opener, const PickListRequest& request,
                          HandBack<PickListResult>::Receiver receiver);
    // Whether the list of this name holds a value. A list without any opens no window: it
    // would offer nothing and swallow the value typed for the cell. A list that cannot be
    // read counts as one without values.
    static bool listHoldsValues(const QString& list);

    QLabel* LBLWI;
    QLineEdit* txtwi;    // add box
    QLineEdit* txtwis;   // search box
    QListWidget* LISTWI;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Command2;  // SAVE (editing grid)
    QPushButton* Command3;  // QUIT (editing grid)
    FlexGrid* MF4;
    QLineEdit* TEXT2;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    // Fills the editing grid with the current list.
    void UCL();

private:
    void txtwis_KeyPress(int& k);
    void txtwis_KeyDown(int& code, int shift);
    void txtwis_KeyUp(int& code, int shift);
    void showSearchText();
    void LISTWI_KeyPress(int& k);
    void LISTWI_KeyDown(int& code, int shift);
    void txtwi_KeyPress(int& k);
    void MF4_KeyPress(int& k);
    void MF4_KeyDown(int& code, int shift);
    void MF4_EnterCell();
    void MF4_LeaveCell();
    void TEXT2_KeyPress(int& k);
    void Command2_Click();

    // The hand-back: the result into the mirrors, then the popup closes and its unload
    // gives the result to the opener.
    void handBack(const PickListResult& result);
    void search(QChar typed);
    void backspace();
    void pickFromList();
    void pickFromSearchBox();
    void add();
    void showAddBox();
    void editList();
    void selectEntry(int index);
    QString selectedText() const;

    FormDb db_{DbRole::Data};
    HandBack<PickListResult> handBack_;
    CellEditor* editor_;
    int lastMatch_ = 0;
    QString lastAccepted_;
    QList<qint64> loaded_;  // the MWI rows the editing grid was filled with
};

}  // namespace kesta
