/*
 * Keeps the login as two pieces of state: the row found for the typed name (candidate_) and
 * whether its password has been checked (verified_). Enter in a box and leaving that box run the
 * same step, lookUpUser for the name and checkPassword for the password, and an edit in either box
 * withdraws the verification. The name and type found go into the globals at look-up, but they
 * become the acting user when OK is clicked. OK then opens FRMI and unloads the login.
 */
#include "shell/frmlogin.h"

#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Passwords.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kesta {

frmlogin::frmlogin() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("Login"));
    setAutoFillBackground(true);

    auto* banner = new QLabel(QStringLiteral("KESTA\nLaboratory desk"), this);
    banner->setAlignment(Qt::AlignCenter);
    QFont bf = banner->font();
    bf.setPointSize(14);
    bf.setBold(true);
    banner->setFont(bf);
    setTwipsGeometry(banner, 240, 240, 7300, 1000);

    auto* userLabel = new QLabel(QStringLiteral("User Name"), this);
    setTwipsGeometry(userLabel, 960, 1560, 1800, 360);
    TXTUSER = new QLineEdit(this);
    TXTUSER->setObjectName(QStringLiteral("TXTUSER"));
    setTwipsGeometry(TXTUSER, 2880, 1500, 3600, 420);

    auto* passLabel = new QLabel(QStringLiteral("Password"), this);
    setTwipsGeometry(passLabel, 960, 2160, 1800, 360);
    TXTPASS = new QLineEdit(this);
    TXTPASS->setObjectName(QStringLiteral("TXTPASS"));
    TXTPASS->setEchoMode(QLineEdit::Password);
    setTwipsGeometry(TXTPASS, 2880, 2100, 3600, 420);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    setTwipsGeometry(Command1, 2880, 2880, 1560, 500);
    Command2 = new QPushButton(QStringLiteral("CANCEL"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    setTwipsGeometry(Command2, 4920, 2880, 1560, 500);

    setTabOrder(TXTUSER, TXTPASS);
    setTabOrder(TXTPASS, Command1);
    setTabOrder(Command1, Command2);

    // The flag passed with each widget is true for the two text boxes and false for the buttons,
    // for which the cast gives null.
    for (QWidget* w : {static_cast<QWidget*>(TXTUSER), static_cast<QWidget*>(TXTPASS),
                       static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2)})
        useFocusColour(w, qobject_cast<QLineEdit*>(w) != nullptr);

    auto& user = VbEvents::on(TXTUSER);
    user.KeyPress = [this](int& k) { TXTUSER_KeyPress(k); };
    user.LostFocus = [this] { lookUpUser(); };
    // A verification holds for the exact name and password it was made with, so an edit to either
    // box takes it back and disables OK.
    user.Change = [this] {
        verified_ = false;
        Command1->setEnabled(false);
    };
    auto& pass = VbEvents::on(TXTPASS);
    pass.KeyPress = [this](int& k) { TXTPASS_KeyPress(k); };
    pass.LostFocus = [this] { checkPassword(); };
    pass.Change = [this] {
        verified_ = false;
        Command1->setEnabled(false);
    };
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    resize(tw(8000), tw(4600));
}

void frmlogin::Form_Load()
{
    Command1->setEnabled(false);
    TXTUSER->setFocus();
    // While the user types the name and password, the forms' type is made ready, and the
    // new-bill screen, which the desk opens first and all day, is built.
    QTimer::singleShot(0, this, [] {
        // The zero timer runs this from the event loop after Form_Load has returned, and since the
        // timer is tied to this form, it does not run once the form is destroyed.
        warmFormFonts();
        Forms().prepare(forms::FRMBILL);
    });
}

void frmlogin::Form_Activate() { resize(tw(8000), tw(4600)); }

void frmlogin::TXTUSER_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        lookUpUser();
    }
}

void frmlogin::TXTPASS_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        checkPassword();
    }
}

void frmlogin::clearCandidate()
{
    // The user found is held both here and in the globals, so the two are emptied together.
    candidate_.reset();
    verified_ = false;
    G().LOGIN_USER_NAME.clear();
    G().LOGIN_USER_TYPE.clear();
}

void frmlogin::lookUpUser()
{
    // Each look-up opens its own connection and gives it back before a message waits for the user.
    db_.reconnect();
    if (!db_.isOpen()) {
        if (const db::ServerSettings server = db::serverSettings(); server.isServer()) {
            // Not a user that is missing: the database is, and the name typed stays for the
            // next try.
            const QString fault = server.fault();
            // A fault in the settings themselves is told first. The connection's own reason is
            // read here because the next line releases the connection.
            const QString why = fault.isEmpty() ? db::notOpenReason(db_.database()) : fault;
            db_.release(FormDb::Release::Always);
            clearCandidate();
            MsgBox(why);
            TXTUSER->setFocus();
            return;
        }
    }
    const QString typed = Trim(TXTUSER->text());
    const auto row = db_.isOpen() ? users::find(db_.database(), typed) : std::nullopt;
    db_.release(FormDb::Release::Always);
    if (!row) {
        clearCandidate();
        MsgBox(QStringLiteral("User Not Found"));
        TXTUSER->clear();
        TXTUSER->setFocus();
        return;
    }
    candidate_ = row;
    // Looking a name up again, even the same one, asks for the password again.
    verified_ = false;
    Command1->setEnabled(false);
    G().LOGIN_USER_NAME = row->name;
    G().LOGIN_USER_TYPE = row->type;
    if (TXTUSER->text().isEmpty()) {
        MsgBox(QStringLiteral("User Not Found"));
        return;
    }
    // This comparison respects letter case: with ADMIN stored, typing admin may find the row but
    // does not pass here.
    if (typed == row->name) {
        setBackColor(TXTUSER, kWhite);
        TXTPASS->setFocus();
        return;
    }
    // The name matches only when letter case is ignored.
    clearCandidate();
    MsgBox(QStringLiteral("User Not Found"));
    TXTUSER->setFocus();
}

void frmlogin::checkPassword()
{
    if (verified_)
        return;  // nothing changed since the password was verified
    if (TXTPASS->text().isEmpty()) {
        MsgBox(QStringLiteral("Incorrect Password"));
        return;
    }
    if (candidate_ && verifyPassword(Trim(TXTPASS->text()), candidate_->passHash)) {
        // Set before the focus moves: leaving the password box calls checkPassword again, and the
        // flag makes that second call return at once.
        verified_ = true;
        setBackColor(TXTPASS, kWhite);
        Command1->setEnabled(true);
        Command1->setFocus();
        return;
    }
    // A missing candidate and a wrong password end in the same message.
    MsgBox(QStringLiteral("Incorrect Password"));
    TXTPASS->clear();
    TXTPASS->setFocus();
}

void frmlogin::Command1_Click()
{
    if (!verified_ || !candidate_)
        return;
    db_.release();
    // The acting user of the rights checks starts as the user who logged in.
    G().CUR_USER_NAME = G().LOGIN_USER_NAME;
    G().CUR_USER_TYPE = G().LOGIN_USER_TYPE;
    // FRMI is shown before the login unloads, so there is no moment between the two without a
    // window.
    Forms().show(QStringLiteral("FRMI"));
    Unload();
}

void frmlogin::Command2_Click()
{
    db_.release();
    Unload();
}

}  // namespace kesta
