#pragma once
// The stock register form "SALE REGISTER": a date range typed through the quick date, a
// register picked under REPORT TYPE, DISPLAY shows it as a preview beside the form. F10 in
// the first date box opens the supervisor panel, which the supervisor password unlocks each
// time it is opened: the display percentage, the tax percentage and the password are changed
// there, and every bill can be cleared.
#include "data/Database.h"
#include "platform/forms/VbForm.h"
#include "stock/StockRegisters.h"

#include <QPointer>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kesta {

class ReportPreview;

class FRMSTOCK : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMSTOCK");
    FRMSTOCK();

    QLabel* Label1;
    QLineEdit* TXTDT1;
    QLabel* Label2;
    QLineEdit* TXTDT2;
    QLineEdit* TXTRDTW;  // the quick-date box, laid over the date box being typed
    QGroupBox* Frame2;
    QPushButton* Command1;  // DISPLAY
    QPushButton* Command2;  // EXIT
    QGroupBox* Frame1;      // REPORT TYPE
    QRadioButton* Option[12];  // Option[1] .. Option[11]; only Option[4] is shown
    QListWidget* List1;     // the waiter names
    QLineEdit* TXTWT;       // the waiter name picked
    QGroupBox* Frame3;      // the supervisor panel
    QLineEdit* TXTPASS;
    QPushButton* Command3;  // UPDATE
    QPushButton* Command4;  // CLEAR DATA
    QLabel* lbldis;
    QLineEdit* TXTDIS;      // display percentage
    QLabel* lblvat;
    QLineEdit* TXTVAT;

    void connect();
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void Command1_Click();  // DISPLAY
    void Command2_Click();  // EXIT
    void Command3_Click();  // UPDATE
    void Command4_Click();  // CLEAR DATA

    // The sheet of the register last displayed (what the preview shows).
    const std::optional<stock::RegisterSheet>& lastSheet() const { return lastSheet_; }
    // Whether the supervisor panel is unlocked now.
    bool panelUnlocked() const;

private:
    void TXTDT_KeyPress(QLineEdit* box, int& k);
    void TXTDT1_KeyDown(int& code, int shift);
    void TXTRDTW_KeyPress(int& k);
    void endQuickDate();
    void TXTPASS_KeyPress(int& k);
    void TXTDIS_KeyPress(int& k);
    void Option5_Click();
    void List1_Click();
    void lockPanel();
    void showPanelControls(bool shown);
    std::optional<stock::RegisterRun> rangeOrTell();
    void showSheet(const stock::RegisterSheet& sheet);

    FormDb db_{DbRole::Data};
    QLineEdit* editing_ = nullptr;  // the date box the quick date is for
    QPointer<ReportPreview> preview_;
    std::optional<stock::RegisterSheet> lastSheet_;
    QString unlockedWith_;  // the stored supervisor password's hash the panel was unlocked against
};

}  // namespace kesta
