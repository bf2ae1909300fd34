#pragma once
// The register form "SALE REGISTER": a date range, the doctor and sales-person pickers, the
// test and user pickers, the register grid, and one command per register. Each command
// checks the two dates first and tells "DATE IS NOT CORRECT" for a box that holds no date
// or a range that ends before it starts; a register that cannot be read is told with the
// database's reason, never as "NO DATA FOUND". The doctor-wise, company-wise, purchase and
// profit and loss registers are shown in the grid and written as a workbook from the same
// rows; the item-wise sale summary and details are shown in their preview windows only.
#include "data/Database.h"
#include "platform/forms/VbForm.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "registers/OtherSheets.h"
#include "registers/RegisterSheets.h"
#include "registers/SalesRegister.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kesta {

class FlexGrid;

class FRMSLR : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMSLR");
    FRMSLR();

    QLabel* Label1;  // FROM
    QLineEdit* TXTDT1;
    QLabel* Label2;  // TO
    QLineEdit* TXTDT2;
    QLabel* Label5;  // USER
    QLineEdit* TXTUSER;
    QGroupBox* Frame1;
    QLabel* Label3;  // Doctor/Company Name
    QLineEdit* TXTINV;
    QLabel* Label4;  // Sales Person/Party
    QLineEdit* TXT_SALES_PER;
    QListWidget* DLIST;  // doctors, companies, sales persons and parties
    QListWidget* list3;  // users
    FlexGrid* MF3;       // the register grid
    QGroupBox* Frame2;
    QLabel* Label6;  // TEST
    QLineEdit* TEXT2;
    QListWidget* List1;  // tests
    QPushButton* Command5;   // BILL WISE IN EXCEL
    QPushButton* CMD_BL_IT;  // BILL & ITEM IN  EXCEL
    QPushButton* Command6;   // DOCTOr/COMPANY
    QPushButton* Command7;   // CLEAR EXCEL SHEET
    QPushButton* Command8;   // ORDER SLIP SUMMERY
    QPushButton* Command9;   // ORDER SLIP DETAILS
    QPushButton* Command10;  // ITEM WISE ORDER SLIP
    QPushButton* Command1;   // BILL WISE PURCHASE/EXPENSE
    QPushButton* Command3;   // ITEM WISE PURCHASE/EXPENSE
    QPushButton* Command11;  // PROFIT &    LOSS
    QPushButton* Command2;   // QUIT

    void connect();
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void Command2_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void ITCAL();
    void ITCAL_D();
    // The sale lines of the range (of the doctor in TXTINV when it names one) in the grid.
    void SLRCAL();

    // The path of the workbook written last (empty when none).
    QString lastWorkbook() const { return lastWorkbook_; }
    // The preview windows of the item-wise summary and details (null when not shown).
    ReportPreview* itemPreview() const { return itemPreview_; }
    ReportPreview* itemDetailsPreview() const { return itemDetailsPreview_; }

private:
    // A register read for the typed range and laid out as its sheet.
    struct Made;
    // A register command: its button, the setting that shows it, and how its register is
    // read and laid out. Each register is one row of registerTable(); all run through
    // produce().
    struct Register;
    static const QList<Register>& registerTable();
    // Checks the dates (and the names a party register needs), reads the register, and shows
    // it in the grid where the row says so and writes it as a workbook.
    void produce(const Register& reg);
    using SalesWorkbook = Workbook (*)(const registers::SalesRegister&, const registers::RegisterQuery&,
                                       const registers::RegisterLayout&);
    Made salesRegister(const registers::RegisterQuery& q, SalesWorkbook workbook, const char* baseName);
    using PurchaseSheet = registers::RegisterSheet (*)(const registers::PurchaseRegister&, const registers::Range&,
                                                       const QString&);
    Made purchaseRegister(const registers::RegisterQuery& q, PurchaseSheet sheet);
    Made billWise(registers::RegisterQuery q);
    Made billAndItem(registers::RegisterQuery q);
    Made party(registers::RegisterQuery q);
    Made purchaseBills(registers::RegisterQuery q);
    Made purchaseItems(registers::RegisterQuery q);
    Made profitAndLoss(registers::RegisterQuery q);
    void TXTDT1_KeyPress(int& k);
    void TXTDT2_KeyPress(int& k);
    void TXTINV_KeyPress(int& k);
    void TXT_SALES_PER_KeyPress(int& k);
    void DLIST_KeyPress(int& k);
    void DLIST_KeyDown(int& code);
    void TEXT2_KeyPress(int& k);
    void List1_KeyPress(int& k);
    void list3_Click();
    // A key typed in a search box: the list shows, and a character extends the box's text
    // only when some entry still holds the longer text (the first such entry is selected);
    // otherwise it is refused and the entry matched last is selected again. Backspace
    // drops the last character.
    void searchKey(QLineEdit* box, QListWidget* list, int& k);
    // Puts back the text a search box had before an edit that bypassed its keys (a paste,
    // a cut, Delete): a search box only ever holds a text some entry answers to, or a pick.
    void undoEdit(QLineEdit* box);
    // Sets a search box's text, which its next key then extends or shortens.
    void setBoxText(QLineEdit* box, const QString& text);
    // Takes the list's current entry into the box when it answers to the box's text (or the
    // list was used), else the text as typed, when either names an entry of the doctor
    // master: the box then shows title, a blank and name. Nobody: an empty box, left empty.
    enum class Pick { Nobody, ByEntry, ByText, NotFound };
    Pick pickName(QLineEdit* box, bool fromList);
    // The master's entry a text names (its name, or title, a blank and name), as a pick shows
    // it; nullopt when none does.
    std::optional<QString> masterName(const QString& text);
    // The register command the name boxes lead to.
    QWidget* registerCommand() const;
    void pickTest(bool fromList);
    // Shows the report in its preview window (modeless), closing the one an earlier run left.
    void preview(std::unique_ptr<Report> rpt, const QString& error, QPointer<ReportPreview>& window);
    // Tells the user that a register could not be read.
    static void readFailed(const QString& error);
    // The range of the two date boxes; empty after telling the user and putting the focus
    // on the box to mend.
    std::optional<registers::RegisterQuery> typedRange();
    // The register switches of the settings, with what this form's edition lays out.
    registers::RegisterLayout layout() const;
    registers::PartyHeading partyHeading(bool outsideColumn) const;

    QLineEdit* nameBox_ = nullptr;  // the box DLIST answers
    // The text each search box holds, as its keys and picks left it.
    QHash<QLineEdit*, QString> boxText_;
    // The entry matched last by any of the three search boxes; a refused character
    // selects it again.
    int lastMatch_ = 0;
    FormDb db_{DbRole::Data};
    QString lastWorkbook_;
    QPointer<ReportPreview> itemPreview_;
    QPointer<ReportPreview> itemDetailsPreview_;
};

}  // namespace kesta
