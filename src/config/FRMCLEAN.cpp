/*
 * Collects which groups of data to empty and for which days, asks for confirmation and passes the
 * choice to config::clearData. The constructor builds the controls and wires their events;
 * Form_Load then checks the user type and sets today's date in both boxes. The two option buttons
 * only show or hide the dates, and Command2_Click reads every control afresh, so no copy of the
 * choice is kept between clicks. The deleting and its transaction belong to clearData; this form
 * only turns its result into a message.
 */
#include "config/FRMCLEAN.h"

#include "common/Dates.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "data/Users.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/widgets/DateBox.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>

namespace kesta {

FRMCLEAN::FRMCLEAN() : VbForm(Name, Kind::TopLevel)
{
    // A caption of its own, so the window has its close button.
    setWindowTitle(QStringLiteral("DATA CLEAR"));
    const QFont font = sansFont(9.75, true);
    Frame1 = addControl<QGroupBox>(this, "Frame1", 240, 120, 5400, 6000, font);
    Frame1->setTitle(QStringLiteral("OPTION"));
    Frame2 = addControl<QGroupBox>(Frame1, "Frame2", 240, 360, 4920, 1200, font);
    Frame2->setTitle(QStringLiteral("Privious Report"));
    Option1 = addControl<QRadioButton>(Frame2, "Option1", 240, 480, 1800, 375, font);
    Option1->setText(QStringLiteral("TOTAL"));
    Option2 = addControl<QRadioButton>(Frame2, "Option2", 2400, 480, 2160, 375, font);
    Option2->setText(QStringLiteral("DATE WISE"));
    Check1 = addControl<QCheckBox>(Frame1, "Check1", 360, 1800, 4500, 375, font);
    Check1->setText(QStringLiteral("DOCTOR DETAILS"));
    Check2 = addControl<QCheckBox>(Frame1, "Check2", 360, 2280, 4500, 375, font);
    Check2->setText(QStringLiteral("BILL"));
    Check3 = addControl<QCheckBox>(Frame1, "Check3", 360, 2760, 4500, 375, font);
    Check3->setText(QStringLiteral("PREVIOUS REPORT"));
    Check4 = addControl<QCheckBox>(Frame1, "Check4", 360, 3240, 4500, 375, font);
    Check4->setText(QStringLiteral("PURCHASE && STOCK"));
    lbld1 = addControl<QLabel>(Frame1, "lbld1", 360, 3840, 700, 375, font);
    lbld1->setText(QStringLiteral("FROM"));
    // The dates take the date typed as they get the focus, as the bill screens' dates do.
    TXTDT1 = addControl<DateBox>(Frame1, "TXTDT1", 1080, 3840, 1500, 375, font);
    lbld2 = addControl<QLabel>(Frame1, "lbld2", 2760, 3840, 500, 375, font);
    lbld2->setText(QStringLiteral("TO"));
    TXTDT2 = addControl<DateBox>(Frame1, "TXTDT2", 3300, 3840, 1500, 375, font);
    // The mask fixes the slashes and admits digits only, but not real dates: 31/02/2024 fits it,
    // so Command2_Click still has to parse the text.
    for (QLineEdit* e : {TXTDT1, TXTDT2})
        e->setInputMask(QStringLiteral("99/99/9999"));
    Command2 = addControl<QPushButton>(Frame1, "Command2", 1560, 4800, 2160, 495, font);
    Command2->setText(QStringLiteral("CLEAR DATA"));

    VbEvents::on(Option1).Click = [this] { Option1_Click(); };
    VbEvents::on(Option2).Click = [this] { Option2_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    // Enter walks from the first date to the second and on to the button.
    VbEvents::on(TXTDT1).KeyPress = [this](int& k) {
        if (k == 13) {
            // Zeroing the key code consumes the Enter, so the box does not handle it as well once
            // the focus has moved.
            k = 0;
            TXTDT2->setFocus();
        }
    };
    VbEvents::on(TXTDT2).KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Command2->setFocus();
        }
    };
    // The form has no button to leave it: Esc anywhere on it closes it, clearing nothing.
    auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The focus normally sits in a child control, so the shortcut has to cover the form's children
    // too.
    leave->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(leave, &QShortcut::activated, this, [this] { Unload(); });
}

void FRMCLEAN::Form_Load()
{
    if (!config::mayClearData(G().LOGIN_USER_TYPE)) {
        // Disabling the outer frame disables every control inside it, the clear button included,
        // until the form closes.
        Frame1->setEnabled(false);
        MsgBox(users::NOT_AUTHORISED);
        // The zero timer puts the unload off until control is back in the event loop, so the form
        // is not closed while it is still loading.
        QTimer::singleShot(0, this, [this] { Unload(); });
        return;
    }
    const QString today = dmySlash(QDate::currentDate());
    TXTDT1->setText(today);
    TXTDT2->setText(today);
    Option1->setChecked(true);
    // Called directly so that the dates start hidden whether or not setting Option1 from code
    // raises its Click.
    showDates(false);
}

void FRMCLEAN::Form_Activate() { setFormGeometry(0, 0, 6000, 6900); }

void FRMCLEAN::showDates(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(lbld1), static_cast<QWidget*>(TXTDT1), static_cast<QWidget*>(lbld2),
                       static_cast<QWidget*>(TXTDT2)})
        w->setVisible(on);
}

void FRMCLEAN::Option1_Click() { showDates(false); }

void FRMCLEAN::Option2_Click()
{
    // The dates must be visible first, because a hidden box cannot take the focus.
    showDates(true);
    TXTDT1->setFocus();
}

void FRMCLEAN::Command2_Click()
{
    // The user type is read again at the click rather than relying on the check made at load;
    // clearData tests it once more before it deletes.
    if (!config::mayClearData(G().LOGIN_USER_TYPE)) {
        MsgBox(users::NOT_AUTHORISED);
        return;
    }
    config::ClearChoice choice;
    choice.doctors = Check1->isChecked();
    choice.bills = Check2->isChecked();
    choice.reports = Check3->isChecked();
    choice.stock = Check4->isChecked();
    choice.dateWise = Option2->isChecked();
    if (!choice.any()) {
        MsgBox(QStringLiteral("TICK WHAT IS TO BE CLEARED"));
        return;
    }
    if (choice.dateWise) {
        // Both boxes are tested before either date is used, and the first bad one gets the focus.
        // With TOTAL chosen this is skipped and the dates stay invalid, which clearData accepts
        // when dateWise is false.
        for (QLineEdit* box : {TXTDT1, TXTDT2}) {
            if (!readBillDate(box->text())) {
                MsgBox(QStringLiteral("DATE IS NOT CORRECT: TYPE IT AS DD/MM/YYYY"));
                box->setFocus();
                return;
            }
        }
        choice.first = *readBillDate(TXTDT1->text());
        choice.last = *readBillDate(TXTDT2->text());
        // Equal dates pass and mean one day: 05/03/2024 in both boxes covers the whole of 5 March.
        if (choice.first > choice.last) {
            MsgBox(QStringLiteral("THE FROM DATE IS AFTER THE TO DATE"));
            TXTDT1->setFocus();
            return;
        }
    }
    // The question is built from the same choice that is then cleared, so what the user confirms
    // is what runs.
    if (!AskYesNoDefaultNo(config::clearQuestion(choice), Prompter::Icon::Exclamation))
        return;
    db_.reconnect();
    const config::ClearResult r = config::clearData(db_.database(), choice, G().LOGIN_USER_TYPE, edition());
    // The result holds its own rows and error text, so the connection can be released before the
    // message is shown.
    db_.release(FormDb::Release::Always);
    switch (r.status) {
    case config::ClearResult::Status::Cleared:
        MsgBox(QStringLiteral("DATA IS CLEANED\n") + config::clearedText(r));
        break;
    case config::ClearResult::Status::NotAllowed:
        MsgBox(users::NOT_AUTHORISED);
        break;
    // An empty choice and a reversed range have already returned above, so this is reached when
    // the database step failed, with its reason in r.error.
    default:
        MsgBox(QStringLiteral("DATA IS NOT CLEANED: %1\nNOTHING WAS REMOVED").arg(r.error),
               Prompter::Icon::Critical);
        break;
    }
}

}  // namespace kesta
