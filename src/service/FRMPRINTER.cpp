#include "service/FRMPRINTER.h"

#include "common/FormNames.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/report/ReportOutput.h"
#include "service/ServiceStore.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace kesta {

FRMPRINTER::FRMPRINTER()
    : VbForm(forms::FRMPRINTER, Kind::TopLevel), esc_(*this, forms::FRMUT, [this] { return shownNames(); })
{
    setWindowTitle(QStringLiteral("PRINTER "));
    setFormColour(this, QColor(128, 128, 255));
    const QFont f = sansFont(9.75, true);
    Frame1 = addControl<QGroupBox>(this, "Frame1", 240, 120, 3000, 900, f);
    Frame1->setTitle(QStringLiteral("CHOOSE"));
    Option1 = addControl<QRadioButton>(Frame1, "Option1", 120, 360, 1300, 375, f);
    Option1->setText(QStringLiteral("REPORT"));
    Option2 = addControl<QRadioButton>(Frame1, "Option2", 1560, 360, 1300, 375, f);
    Option2->setText(QStringLiteral("BILL"));
    Label2 = addControl<QLabel>(this, "Label2", 240, 1200, 2000, 300, f);
    Label2->setText(QStringLiteral("REPORT PRINTER"));
    TXT_KOT = addControl<QLineEdit>(this, "TXT_KOT", 2280, 1140, 4200, 375, f);
    Label1 = addControl<QLabel>(this, "Label1", 240, 1680, 2000, 300, f);
    Label1->setText(QStringLiteral("BILL PRINTER"));
    TXT_BILL = addControl<QLineEdit>(this, "TXT_BILL", 2280, 1620, 4200, 375, f);
    List2 = addControl<QListWidget>(this, "List2", 240, 2160, 6240, 3400, f);
    Label3 = addControl<QLabel>(List2, "Label3", 120, 120, 5900, 900, sansFont(9.75));
    List1 = addControl<QListWidget>(this, "List1", 240, 6300, 6240, 600, sansFont(9.75));
    List1->hide();
    Label3->setWordWrap(true);
    Label3->setText(QStringLiteral("NO PRINTER IS INSTALLED ON THIS COMPUTER: PRINTS GO TO PDF FILES "
                                   "IN THE prints FOLDER OF THE PROGRAM FOLDER"));
    Command1 = addControl<QPushButton>(this, "Command1", 240, 5760, 1800, 450, f);
    Command1->setText(QStringLiteral("SAVE"));
    Command1->setAutoDefault(false);
    setTabOrder(List2, Command1);
    setTabOrder(Command1, TXT_BILL);
    setTabOrder(TXT_BILL, TXT_KOT);
    setTabOrder(TXT_KOT, Option1);

    VbEvents::on(List2).KeyPress = [this](int& k) { List2_KeyPress(k); };
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
}

void FRMPRINTER::Form_Load()
{
    List1->hide();
    List2->clear();
    List2->addItems(service::installedPrinters());
    if (List2->count() > 0)
        List2->setCurrentRow(0);
    Label3->setVisible(List2->count() == 0);
    // The names live in the settings row the start reads, so a saved choice is the one in
    // force at the next start too, whatever data file the desk works on.
    FormDb db(DbRole::ProgramFolder);
    if (db.reconnect()) {
        if (const auto choice = service::readPrinterChoice(db.database())) {
            TXT_KOT->setText(choice->report);
            TXT_BILL->setText(choice->bill);
            // What the boxes show is what the prints use from now on, also when the row was
            // changed since the start; a column without a name means no printer of its own.
            S().G_D_KOT_PRINTER = choice->report.isEmpty() ? QStringLiteral(" ") : choice->report;
            S().G_D_BILL_PRINTER = choice->bill.isEmpty() ? QStringLiteral(" ") : choice->bill;
        }
    }
    db.release(FormDb::Release::Always);
    esc_.atRest();
    Option1->setChecked(true);
    List2->setFocus();
    // Every control hears Esc first (the list would take it for itself).
    for (QWidget* w : std::initializer_list<QWidget*>{TXT_KOT, TXT_BILL, List2})
        VbEvents::on(w);
}

QStringList FRMPRINTER::shownNames() const { return {TXT_KOT->text(), TXT_BILL->text()}; }

bool FRMPRINTER::takesKey(QWidget*, const QKeyEvent* e) { return esc_.take(e); }

void FRMPRINTER::keyPressEvent(QKeyEvent* e)
{
    // The keys no control took (the option buttons' and SAVE's Esc) come here.
    if (!esc_.take(e))
        VbForm::keyPressEvent(e);
}

void FRMPRINTER::Form_Activate() { setFormGeometry(600, 600, 7000, 7000); }

void FRMPRINTER::List2_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    const QString name = List2->currentItem() ? List2->currentItem()->text() : QString();
    SelectPrinter(name);
    (Option1->isChecked() ? TXT_KOT : TXT_BILL)->setText(name);
}

void FRMPRINTER::Command1_Click()
{
    const service::PrinterChoice choice{TXT_KOT->text(), TXT_BILL->text()};
    FormDb db(DbRole::ProgramFolder);
    QString why;
    const bool saved = db.reconnect() && service::savePrinterChoice(db.database(), choice, &why);
    if (why.isEmpty() && !saved)
        why = db::notOpenReason(db.database());
    db.release(FormDb::Release::Always);
    if (!saved) {
        MsgBox(QStringLiteral("PRINTER SETUP NOT SAVED: ") + why, Prompter::Icon::Critical);
        return;
    }
    S().G_D_KOT_PRINTER = choice.report.isEmpty() ? QStringLiteral(" ") : choice.report;
    S().G_D_BILL_PRINTER = choice.bill.isEmpty() ? QStringLiteral(" ") : choice.bill;
    esc_.atRest();
    // A typed name is kept as typed; the desk is told at once when no such printer is here.
    QStringList missing;
    const QStringList installed = service::installedPrinters();
    for (const QString& name : {choice.report.trimmed(), choice.bill.trimmed()})
        if (!name.isEmpty() && !installed.isEmpty() && !installed.contains(name) && !missing.contains(name))
            missing << name;
    QString text = QStringLiteral("PRINTER SETUP UPDATED");
    if (!missing.isEmpty())
        text += QStringLiteral("\n\nNOT INSTALLED ON THIS COMPUTER (PRINTS TO IT WILL FAIL): ")
                + missing.join(QStringLiteral(", "));
    MsgBox(text);
}

void FRMPRINTER::SelectPrinter(const QString& name)
{
    for (const QString& printer : reportoutput::systemPrinters().names) {
        if (printer == name) {
            reportoutput::setPrinterName(printer);
            return;
        }
    }
}

bool FRMPRINTER::GetPrinterSettings(const QString& name)
{
    service::PrintSpooler& spooler = service::printSpooler();
    quintptr handle = 0;
    if (!spooler.openPrinter(name, &handle))
        return false;
    const int size = spooler.documentProperties(handle, name, nullptr, 0);
    if (size < 1) {
        spooler.closePrinter(handle);
        return false;
    }
    QByteArray buffer(size, '\0');
    if (spooler.documentProperties(handle, name, &buffer, service::devmode::DM_OUT_BUFFER) < 0) {
        spooler.closePrinter(handle);
        return false;
    }
    service::DeviceSettings d = service::readDeviceSettings(buffer);
    // The description gives the orientation as landscape; the prints keep the orientation of
    // their own layouts, so the current printer is left as it is.
    d.orientation = 2;
    List1->clear();
    List1->addItems(service::describeDeviceSettings(d));
    spooler.closePrinter(handle);
    return true;
}

QString FRMPRINTER::ByteToString(const QByteArray& bytes) { return service::ByteToString(bytes); }

QString FRMPRINTER::StripNulls(QString& text) { return service::StripNulls(text); }

}  // namespace kesta
