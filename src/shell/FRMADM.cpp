/*
 * Lets a supervisor add a user or change a user's name and password. Enter in the password box
 * runs identify(), which looks the user up, verifies the password and, for type SADM, sets
 * supervisorHolds_ and shows the entry boxes that Form_Activate hid. SAVE then checks the boxes
 * and the hold, reads Text1 and TEXT2 again to find the rows to change, and makes its writes in
 * one transaction, so that they are kept or undone together. The two option buttons choose between
 * adding and changing; a finished save clears the boxes and drops the hold.
 */
#include "shell/FRMADM.h"

#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Passwords.h"
#include "data/Users.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

#include <tuple>

namespace kesta {

namespace {

QLineEdit* box(QWidget* parent, const char* name, int l, int t, bool password)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (password)
        e->setEchoMode(QLineEdit::Password);
    setTwipsGeometry(e, l, t, 3000, 375);
    useFocusColour(e, true);
    return e;
}

QLabel* label(QWidget* parent, const QString& text, int l, int t)
{
    auto* lb = new QLabel(text, parent);
    setTwipsGeometry(lb, l, t, 2300, 375);
    return lb;
}

// Letters typed into the box become capitals.
void upperCaseLetters(int& k)
{
    // k is a reference, so the new code goes back to whoever raised the event: 97 ('a') becomes 65
    // ('A'), while digits and the 13 of Enter are no letters and stay as they are.
    const QChar c(k);
    if (c.isLetter())
        k = c.toUpper().unicode();
}

}  // namespace

FRMADM::FRMADM() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("USER MASTER"));
    setFormColour(this, QColor(128, 128, 255));

    Frame1 = new QGroupBox(this);
    setTwipsGeometry(Frame1, 120, 0, 8600, 800);
    Command1 = new QPushButton(QStringLiteral("SAVE"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    setTwipsGeometry(Command1, 240, 180, 1500, 500);
    Command2 = new QPushButton(QStringLiteral("EXIT"), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    setTwipsGeometry(Command2, 1920, 180, 1500, 500);
    useFocusColour(Command1);
    useFocusColour(Command2);

    Label10 = label(this, QStringLiteral("USER NAME"), 120, 960);
    Text1 = box(this, "Text1", 2040, 960, false);
    Label11 = label(this, QStringLiteral("PASSWORD"), 120, 1440);
    TEXT2 = box(this, "TEXT2", 2040, 1440, true);

    Frame2 = new QGroupBox(QStringLiteral("CHOOSE"), this);
    setTwipsGeometry(Frame2, 0, 2040, 8900, 900);
    Option1 = new QRadioButton(QStringLiteral("CREATENEW USER"), Frame2);
    setTwipsGeometry(Option1, 240, 360, 3000, 375);
    Option2 = new QRadioButton(QStringLiteral("CHANGE PASSWORD"), Frame2);
    setTwipsGeometry(Option2, 3600, 360, 3000, 375);

    Label3 = label(this, QStringLiteral("CHNAGE USER NAME"), 240, 3240);
    Text5 = box(this, "Text5", 2640, 3240, false);
    Label1 = label(this, QStringLiteral("CHANGE PASSWORD"), 240, 3720);
    Text3 = box(this, "Text3", 2640, 3720, true);
    Label2 = label(this, QStringLiteral("CHANGE PASSWORD"), 240, 4200);
    Text4 = box(this, "Text4", 2640, 4200, true);
    // A hidden store rather than an input: identify() puts RPTS_TY here and a save hands it to
    // supervisorFollowsAdmin().
    TXTRPT = new QLineEdit(this);
    TXTRPT->setEchoMode(QLineEdit::Password);
    TXTRPT->hide();

    setTabOrder(Text1, TEXT2);
    setTabOrder(TEXT2, Text5);
    setTabOrder(Text5, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Command1);
    setTabOrder(Command1, Command2);

    VbEvents::on(Text1).KeyPress = [this](int& k) { Text1_KeyPress(k); };
    VbEvents::on(TEXT2).KeyPress = [this](int& k) { TEXT2_KeyPress(k); };
    VbEvents::on(Text5).KeyPress = [this](int& k) { Text5_KeyPress(k); };
    VbEvents::on(Text3).KeyPress = [this](int& k) { Text3_KeyPress(k); };
    VbEvents::on(Text4).KeyPress = [this](int& k) { Text4_KeyPress(k); };
    VbEvents::on(Text4).LostFocus = [this] { Text4_LostFocus(); };
    VbEvents::on(Option1).Click = [this] { Option1_Click(); };
    VbEvents::on(Option2).Click = [this] { Option2_Click(); };
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    setFormGeometry(1, 1, 9000, 6500);
    Text1->setFocus();
}

void FRMADM::showEntryBoxes(bool on)
{
    // The casts give the braced list one element type, without which the loop would not compile.
    // Frame2 takes Option1 and Option2 with it, being their parent.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Text3), static_cast<QWidget*>(Text4),
                       static_cast<QWidget*>(Text5), static_cast<QWidget*>(Frame2)})
        w->setVisible(on);
}

void FRMADM::Form_Activate()
{
    setFormGeometry(1, 1, 9000, 6500);
    G().CONN_OPEN = 0;
    showEntryBoxes(false);
    // Coming back from another form: the supervisor identifies himself again.
    supervisorHolds_ = false;
    // Option2_Click() is called outright so that the captions fit the change mode even if a new
    // user was chosen last time.
    Option2->setChecked(true);
    Option2_Click();
}

void FRMADM::Form_Unload()
{
    db_.release();
}

void FRMADM::Text1_KeyPress(int& k)
{
    upperCaseLetters(k);
    if (k == 13) {
        k = 0;
        if (!Trim(Text1->text()).isEmpty())
            TEXT2->setFocus();
    }
}

void FRMADM::TEXT2_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        if (!Trim(Text1->text()).isEmpty())
            identify();
    }
}

void FRMADM::identify()
{
    db_.reconnect();
    const auto user = users::find(db_.database(), Text1->text());
    if (!user) {
        db_.close();
        MsgBox(QStringLiteral("USER NAME NOT FOUND"));
        return;
    }
    const bool passwordOk = verifyPassword(Trim(TEXT2->text()), user->passHash);
    // A user of another type is refused here even with the right password, but he becomes the
    // current user and a hold already gained stays. So a supervisor can identify himself, then put
    // a user's name and password in the two boxes, and SAVE works on that user's rows.
    if (user->type != users::SADM) {
        if (passwordOk) {
            G().CUR_USER_NAME = user->name;
            G().CUR_USER_TYPE = user->type;
        } else {
            // A wrong password ends the supervisor's hold, whoever typed it.
            supervisorHolds_ = false;
        }
        db_.close();
        MsgBox(users::NOT_AUTHORISED);
        return;
    }
    if (!passwordOk) {
        supervisorHolds_ = false;
        db_.close();
        MsgBox(QStringLiteral("PASSWORD IS NOT CORRECT"));
        return;
    }
    G().CUR_USER_NAME = user->name;
    G().CUR_USER_TYPE = user->type;
    supervisorHolds_ = true;
    // Only the first row of RPT is read. With no row, or after a failed query, TXTRPT keeps the
    // text it had.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT RPTS_TY FROM RPT"));
    if (q.isActive() && q.next())
        TXTRPT->setText(q.value(0).toString());
    db_.close();
    showEntryBoxes(true);
    Text5->setFocus();
}

void FRMADM::Option1_Click()
{
    Label3->setText(QStringLiteral("NEW USER"));
    Label2->setText(QStringLiteral("NEW PASSWORD"));
}

void FRMADM::Option2_Click()
{
    Label3->setText(QStringLiteral("CHNAGE USER NAME"));
    Label2->setText(QStringLiteral("CHANGE PASSWORD"));
}

void FRMADM::Text5_KeyPress(int& k)
{
    upperCaseLetters(k);
    if (k == 13) {
        k = 0;
        setBackColor(Text5, kWhite);
        Text3->setFocus();
    }
}

void FRMADM::Text3_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        Text4->setFocus();
    }
}

void FRMADM::Text4_KeyPress(int& k)
{
    upperCaseLetters(k);
    if (k == 13) {
        k = 0;
        if (!Trim(TEXT2->text()).isEmpty() && Trim(Text3->text()) == Trim(Text4->text()))
            Command1->setFocus();
    }
}

void FRMADM::Text4_LostFocus()
{
    setBackColor(Text4, kWhite);
    // Outer blanks do not count: "AB " confirms "AB", while an empty box or "AC" brings the
    // message and sends the focus back to Text3.
    if (Text4->text().isEmpty() || Trim(Text4->text()) != Trim(Text3->text())) {
        MsgBox(QStringLiteral("CHANGE PASSWORD AND CONFIRMED PASSWORD NOT MATCHING PLEASE CORRECT IT"));
        Text3->setFocus();
    }
}

bool FRMADM::CHECK_FIELDS()
{
    // The login reads a password without its outer blanks, so a password box of blanks
    // alone holds no password.
    const struct { QLineEdit* box; const char* text; Prompter::Icon icon; bool password; } checks[] = {
        {Text1, "USER NAME shound not be empty", Prompter::Icon::None, false},
        {TEXT2, "PASSWORD is NOT mentioned", Prompter::Icon::Information, true},
        {Text5, "CHANGE USER NAME IS EMPTY", Prompter::Icon::None, false},
        {Text4, "CONFIRMED PASSWORD FIELD is empty", Prompter::Icon::None, true},
        {Text3, "CHANGE PASSWORD field is empty", Prompter::Icon::None, true},
    };
    // The first empty box in table order gets the message and the focus; the rest wait for the
    // next SAVE. Names are tested untrimmed, so two blanks in Text5 pass here and are stopped by
    // nameRefusal() in Command1_Click().
    for (const auto& c : checks) {
        if ((c.password ? Trim(c.box->text()) : c.box->text()).isEmpty()) {
            MsgBox(QString::fromLatin1(c.text), c.icon);
            c.box->setFocus();
            return false;
        }
    }
    return true;
}

void FRMADM::Command1_Click()
{
    db_.reconnect();
    if (!CHECK_FIELDS())
        return;
    if (!supervisorHolds_) {
        MsgBox(users::NOT_AUTHORISED);
        return;
    }
    // A name is stored as the login finds it: none that is blanks only, or that holds a
    // character no one could type at the login.
    if (const QString bad = users::nameRefusal(Text5->text()); !bad.isEmpty()) {
        db_.close();
        MsgBox(Trim(Text5->text()).isEmpty() ? QStringLiteral("CHANGE USER NAME IS EMPTY") : bad);
        Text5->setFocus();
        return;
    }
    // Stored as the login will compare it: without its outer blanks.
    const QString newHash = makePasswordHash(Trim(Text4->text()));
    // The hash is already made at this point, so the write lock taken next is not held while it is
    // computed.
    QString error;
    // The write lock is taken before the user rows are read: a neighbour's save is then
    // waited for, where a read first would fail the update at once after it.
    Transaction tx(db_.database(), Transaction::Mode::Write);
    // ok carries the result through all that follows: a write runs only while it is true, so the
    // first failure stops the rest and leads to the rollback.
    bool ok = tx.ok() && !newHash.isEmpty();
    if (!tx.ok())
        error = tx.failure(QStringLiteral("the database cannot be written"));
    else if (newHash.isEmpty())
        error = QStringLiteral("the password could not be hashed");
    // A name the login already finds a user by is refused: the login would never reach the
    // second user. Asked inside the write, so two desks cannot both take one name.
    bool nameTaken = false;
    // An empty optional means the lookup itself failed: the result is false, but nameTaken stays
    // false too, so the user gets the error text and not the name message. The argument is the
    // rowid of the row being changed, or 0 when a user is added.
    const auto nameFree = [&](qint64 renamed) {
        const std::optional<bool> inUse = users::nameInUse(db_.database(), Text5->text(), &error, renamed);
        nameTaken = inUse.value_or(false);
        return inUse.has_value() && !nameTaken;
    };
    if (ok && Option1->isChecked()) {
        ok = nameFree(0) && users::addWithoutRights(db_.database(), Text5->text(), newHash, &error);
    } else if (ok) {
        // Every row of that name whose password verifies is changed; the supervisor
        // password follows only when an "ADM" user's row was changed.
        const auto named = users::rowsNamed(db_.database(), Text1->text(), &error);
        // A failed read gives no list; value_or() then supplies an empty one, so both loops have
        // nothing to do.
        ok = named.has_value();
        QList<users::NamedRow> matching;
        for (const users::NamedRow& row : named.value_or(QList<users::NamedRow>{}))
            if (verifyPassword(Trim(TEXT2->text()), row.passHash))
                matching.append(row);
        bool adminChanged = false;
        for (const users::NamedRow& row : matching) {
            if (!ok)
                break;
            // The name is asked for again at every row, because an earlier turn may just have
            // given it to another row.
            ok = nameFree(row.rowid)
                 && users::changeNameAndPassword(db_.database(), row.rowid, row.passHash, Text5->text(), newHash, &error);
            adminChanged = adminChanged || row.type == users::ADM;
        }
        if (ok && adminChanged)
            ok = users::supervisorFollowsAdmin(db_.database(), newHash, TXTRPT->text(), &error);
    }
    // Tested before the general failure, since ok is false here too and the user would otherwise
    // see only the ERROR box. The rollback also undoes rows changed by earlier turns of the loop;
    // the typed text stays for another try.
    if (nameTaken) {
        tx.rollback();
        db_.close();
        MsgBox(QStringLiteral("THE USER NAME %1 IS ALREADY IN USE: CHOOSE ANOTHER NAME").arg(Trim(Text5->text())));
        Text5->setFocus();
        return;
    }
    if (ok)
        ok = tx.commit(&error);
    // Reached by a failed step or a failed commit. The boxes keep their text and the hold stays,
    // so SAVE can be pressed again.
    if (!ok) {
        tx.rollback();
        db_.close();
        if (error.isEmpty())
            error = QStringLiteral("the database could not be written");
        MsgBox(QStringLiteral("ERROR") + error);
        return;
    }
    db_.close();
    // Clearing takes the typed passwords off the form. With the boxes hidden and the hold dropped,
    // another save needs a new identification, whose showEntryBoxes(true) brings the three boxes
    // back.
    for (QLineEdit* e : {Text1, TEXT2, Text3, Text4, Text5})
        e->clear();
    Text3->hide();
    Text4->hide();
    Text5->hide();
    supervisorHolds_ = false;
}

void FRMADM::Command2_Click() { Unload(); }

}  // namespace kesta
