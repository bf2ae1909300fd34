#pragma once
// What the general and the histopathology report forms have in common: a report written as
// text for one bill, found by its reference number and a date, with the same header boxes,
// doctor list, report grid and button row under the same names.
//
// The base keeps the bill the report was loaded for and the one rule that guards it: a save
// or print acts on that bill alone, and only while the reference and date boxes still name
// it. It also holds what the two forms do alike: the overtype rule of the entry boxes, the
// print keys of the header boxes, the doctor master look-up, the add-doctor dialog, the dues
// check before a print, CHANGE and leaving the form. Each form builds its own controls,
// reads its own date box and keeps its own messages.
#include "billing/StoredBill.h"
#include "data/Database.h"
#include "platform/forms/VbForm.h"
#include "reports/OpensOnBill.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kesta {

class FlexGrid;
struct NewDoctor;

namespace reports {

// The bill a report was loaded for, and the day the report is kept under.
struct LoadedReport {
    billing::LoadedBillKey bill;
    QDate reportDay;
    bool isSet() const { return bill.isSet(); }
};

// The words a form uses when its boxes stop a save or print.
struct LoadedBillTexts {
    QString noBill;        // nothing is loaded
    QString boxesChanged;  // the boxes name another bill or day
};

// Why the boxes stop a save or print of the loaded report, or nothing: no bill is loaded, or
// the reference box (compared by value) or the day its date box reads no longer name the
// bill and day that were loaded.
std::optional<QString> loadedBillRefusal(const QString& refText, const std::optional<QDate>& dayInBox,
                                         const LoadedReport& loaded, const LoadedBillTexts& texts);

}  // namespace reports

class NarrativeReportForm : public VbForm, public OpensOnBill {
    Q_OBJECT
public:
    QLineEdit* TXTREF = nullptr;
    QLineEdit* TXTRDT = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtage = nullptr;
    QLineEdit* TXTSPECI = nullptr;
    QLineEdit* TXTINV = nullptr;
    QLineEdit* TXTDR = nullptr;
    QListWidget* DLIST = nullptr;
    QLineEdit* Text1 = nullptr;
    FlexGrid* MF3 = nullptr;
    QLineEdit* TEXT2 = nullptr;
    QPushButton* Command6 = nullptr;  // PRINT PREVIEW
    QPushButton* Command1 = nullptr;  // PRINT
    QPushButton* Command2 = nullptr;  // SAVE
    QPushButton* Command3 = nullptr;  // NEXT
    QPushButton* Command5 = nullptr;  // CHANGE
    QPushButton* Command4 = nullptr;  // QUIT

    // The test the form was opened for, captured when it loaded.
    const QString& testName() const { return testName_; }
    // The bill the report was loaded for (0 before one is).
    qint64 loadedBill() const { return loaded_.bill.billNo; }

protected:
    explicit NarrativeReportForm(const QString& formName);

    // The colours of the form and of its buttons.
    static inline const QColor kFormBack{128, 128, 255};
    static inline const QColor kButtonBack{255, 192, 128};

    // The day the date box names, read the way this form reads it.
    virtual std::optional<QDate> dayInDateBox() const = 0;
    virtual reports::LoadedBillTexts loadedBillTexts() const = 0;

    // The loaded-bill rule for the boxes as they stand now.
    std::optional<QString> loadedBillRefusal() const;
    // Why the loaded bill's dues stop its report from printing, or nothing.
    std::optional<QString> duesRefusal();
    // Why the report cannot be printed now: the loaded-bill rule, then the dues.
    std::optional<QString> printRefusal();

    // Overtype of the entry boxes: while the overtype switch is on, a printable character
    // other than a blank replaces the character after the caret.
    static void overtype(QLineEdit* box, int keyAscii);
    // F10 and F11 of a header box: to PRINT and to PRINT PREVIEW. True (the key taken) when
    // it was one of them.
    bool printKeys(int& keyCode);
    // The doctor master's row of this name: its title and name as the report shows them, and
    // the bare name in *bareName; nothing when the master has no such doctor.
    std::optional<QString> masterDoctor(const QString& name, QString* bareName);
    // F3 in the doctor list: the add-doctor dialog, open to every user of the report desk.
    // The doctor it saves comes back through the receiver.
    void addDoctor(std::function<void(const NewDoctor&)> taken);

    // CHANGE: back to the reference box, nothing cleared.
    void Command5_Click();
    // Leaves the form for the main screen (once).
    void QUIT();
    // Whether the report on screen may go: true when nothing was typed since its load or
    // save, else the user's answer to the quit question (No the default).
    virtual bool mayDropTyped() = 0;
    // Leaves the form (once), asking first over a report typed since its load or save.
    void leaveAsking();
    // QUIT leaves the form when it is pressed (click, Space, Enter, Alt+Q) and whenever the
    // keys move the focus onto it (Tab, Shift+Tab), asking over a typed report.
    void leaveByQuit(QPushButton* quit);

    FormDb db_{DbRole::Data};
    QString testName_;
    // The bill and day the report was loaded for: saves and prints act on them alone.
    reports::LoadedReport loaded_;
    int lastMatch_ = 0;  // the doctor list's last type-ahead match
    bool quitting_ = false;
};

}  // namespace kesta
