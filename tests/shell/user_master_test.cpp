#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "common/Globals.h"
#include "data/Database.h"
#include "data/Passwords.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "shell/FRMADM.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

class UserMaster : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        addUser(QStringLiteral("BOSS"), QStringLiteral("B0SS"), users::SADM);
        addUser(QStringLiteral("DESK"), QStringLiteral("DESK1"), users::ADM);
        addUser(QStringLiteral("ROOT"), QStringLiteral("R"), users::SUADM);
        sql(QStringLiteral("UPDATE RPT SET DPASS = '', RPTS_TY = 'FOOTER TEXT'"));
        S().G_D_DATA_FL = home.filePath(QStringLiteral("ZORIVA.db"));
        G().CUR_USER_NAME = QStringLiteral("LOGGED");
        G().CUR_USER_TYPE = users::ADM;
        f = qobject_cast<FRMADM*>(Forms().show(FRMADM::Name));
        ASSERT_NE(f, nullptr);
        showActive(f);
        f->Text1->setFocus();
    }
    void identify(const QString& name, const QString& password)
    {
        f->Text1->clear();
        f->TEXT2->clear();
        f->Text1->setFocus();
        typeInto(f->Text1, name);
        pressEnter(f->Text1);
        typeInto(f->TEXT2, password);
        pressEnter(f->TEXT2);
    }
    QString hashOf(const QString& name)
    {
        // Read as the login reads it (on a server the desks' account reads no password column).
        const auto row = users::find(programDb(), name);
        return row ? row->passHash : QString();
    }
    QString dpass()
    {
        QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT DPASS FROM RPT"));
        return q.next() ? q.value(0).toString() : QString();
    }
    void fillEntry(const QString& name, const QString& password, const QString& confirm)
    {
        f->Text5->setFocus();
        typeInto(f->Text5, name);
        pressEnter(f->Text5);
        typeInto(f->Text3, password);
        pressEnter(f->Text3);
        typeInto(f->Text4, confirm);
        pressEnter(f->Text4);
    }
    FRMADM* f = nullptr;
};

TEST_F(UserMaster, IdentificationMessagesAndTheCurrentUser)
{
    EXPECT_FALSE(f->Text5->isVisibleTo(f));
    prompts.expect(QStringLiteral("USER NAME NOT FOUND"));
    identify(QStringLiteral("NOBODY"), QStringLiteral("x"));

    prompts.expect(QStringLiteral("PASSWORD IS NOT CORRECT"));
    identify(QStringLiteral("BOSS"), QStringLiteral("wrong"));
    EXPECT_EQ(G().CUR_USER_NAME, QStringLiteral("LOGGED"));
    EXPECT_FALSE(f->Text5->isVisibleTo(f));

    // Another type: refused, but a correct password makes him the current user.
    prompts.expect(users::NOT_AUTHORISED);
    identify(QStringLiteral("ROOT"), QStringLiteral("wrong"));
    EXPECT_EQ(G().CUR_USER_TYPE, users::ADM);
    prompts.expect(users::NOT_AUTHORISED);
    identify(QStringLiteral("ROOT"), QStringLiteral("R"));
    EXPECT_EQ(G().CUR_USER_NAME, QStringLiteral("ROOT"));
    EXPECT_EQ(G().CUR_USER_TYPE, users::SUADM);
    EXPECT_FALSE(f->supervisorHolds());

    // Typed names become capitals.
    identify(QStringLiteral("boss"), QStringLiteral("B0SS"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("BOSS"));
    EXPECT_TRUE(f->supervisorHolds());
    EXPECT_EQ(G().CUR_USER_TYPE, users::SADM);
    EXPECT_TRUE(f->Text5->isVisibleTo(f));
    EXPECT_TRUE(f->Frame2->isVisibleTo(f));
    EXPECT_EQ(QApplication::focusWidget(), f->Text5);
    EXPECT_EQ(f->TXTRPT->text(), QStringLiteral("FOOTER TEXT"));
}

TEST_F(UserMaster, CreatesAUserWithoutRights)
{
    identify(QStringLiteral("BOSS"), QStringLiteral("B0SS"));
    f->Option1->click();
    EXPECT_EQ(f->Label3->text(), QStringLiteral("NEW USER"));
    EXPECT_EQ(f->Label2->text(), QStringLiteral("NEW PASSWORD"));
    fillEntry(QStringLiteral("nurse"), QStringLiteral("N1"), QStringLiteral("n1"));  // Text4 capitals
    EXPECT_EQ(f->Text4->text(), QStringLiteral("N1"));
    EXPECT_EQ(QApplication::focusWidget(), f->Command1);
    f->Command1->click();

    const auto row = users::find(programDb(), QStringLiteral("NURSE"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->type, QStringLiteral("    "));
    EXPECT_TRUE(verifyPassword(QStringLiteral("N1"), row->passHash));
    EXPECT_TRUE(f->Text1->text().isEmpty());
    EXPECT_FALSE(f->Text5->isVisibleTo(f));
    EXPECT_TRUE(f->Frame2->isVisibleTo(f));
    EXPECT_TRUE(dpass().isEmpty());
}

TEST_F(UserMaster, ChangesAnAdmUsersPasswordAndTheSupervisorPasswordFollows)
{
    identify(QStringLiteral("BOSS"), QStringLiteral("B0SS"));
    // The supervisor holds the form; the desk user names himself with his own password.
    prompts.expect(users::NOT_AUTHORISED);
    identify(QStringLiteral("DESK"), QStringLiteral("DESK1"));
    EXPECT_TRUE(f->supervisorHolds());
    fillEntry(QStringLiteral("DESK"), QStringLiteral("NEW9"), QStringLiteral("NEW9"));
    f->Command1->click();
    EXPECT_TRUE(verifyPassword(QStringLiteral("NEW9"), hashOf(QStringLiteral("DESK"))));
    EXPECT_TRUE(verifyPassword(QStringLiteral("NEW9"), dpass()));
    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT RPTS_TY FROM RPT"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("FOOTER TEXT"));
}

TEST_F(UserMaster, SupervisorPasswordStaysWhenNoAdmRowChanged)
{
    identify(QStringLiteral("BOSS"), QStringLiteral("B0SS"));
    G().CUR_USER_TYPE = users::ADM;  // a stale type must not decide it
    fillEntry(QStringLiteral("BOSS"), QStringLiteral("X2"), QStringLiteral("X2"));
    f->Command1->click();
    EXPECT_TRUE(verifyPassword(QStringLiteral("X2"), hashOf(QStringLiteral("BOSS"))));
    EXPECT_TRUE(dpass().isEmpty());
}

TEST_F(UserMaster, SaveChecksTheBoxesInOrderAndNeedsTheSupervisor)
{
    prompts.expect(QStringLiteral("USER NAME shound not be empty"));
    f->Command1->click();
    typeInto(f->Text1, QStringLiteral("X"));
    prompts.expect(QStringLiteral("PASSWORD is NOT mentioned"));
    f->Command1->click();
    EXPECT_EQ(prompts.icons.last(), Prompter::Icon::Information);
    typeInto(f->TEXT2, QStringLiteral("Y"));
    prompts.expect(QStringLiteral("CHANGE USER NAME IS EMPTY"));
    f->Command1->click();

    // Boxes filled while hidden are refused without a verified supervisor.
    f->Text5->setText(QStringLiteral("Z"));
    f->Text3->setText(QStringLiteral("P"));
    f->Text4->setText(QStringLiteral("P"));
    prompts.expect(users::NOT_AUTHORISED);
    f->Option1->setChecked(true);
    f->Command1->click();
    EXPECT_FALSE(users::find(programDb(), QStringLiteral("Z")).has_value());

    // A wrong password typed after the supervisor's identification ends his hold.
    identify(QStringLiteral("BOSS"), QStringLiteral("B0SS"));
    prompts.expect(QStringLiteral("PASSWORD IS NOT CORRECT"));
    identify(QStringLiteral("BOSS"), QStringLiteral("guess"));
    f->Text5->setText(QStringLiteral("Z"));
    f->Text3->setText(QStringLiteral("P"));
    f->Text4->setText(QStringLiteral("P"));
    prompts.expect(users::NOT_AUTHORISED);
    f->Command1->click();
    EXPECT_FALSE(users::find(programDb(), QStringLiteral("Z")).has_value());
}

TEST_F(UserMaster, MismatchedConfirmationSendsTheFocusBack)
{
    identify(QStringLiteral("BOSS"), QStringLiteral("B0SS"));
    f->Text5->setFocus();
    typeInto(f->Text5, QStringLiteral("A"));
    pressEnter(f->Text5);
    typeInto(f->Text3, QStringLiteral("ab"));
    pressEnter(f->Text3);
    typeInto(f->Text4, QStringLiteral("ab"));  // becomes "AB"
    pressEnter(f->Text4);                      // no match: Enter does nothing
    EXPECT_EQ(QApplication::focusWidget(), f->Text4);
    prompts.expect(QStringLiteral("CHANGE PASSWORD AND CONFIRMED PASSWORD NOT MATCHING PLEASE CORRECT IT"));
    QTest::keyClick(f->Text4, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->Text3);
}

// The login reads a password without its outer blanks: the user master keeps a new password
// so, takes a box of blanks alone for no password, and reads the identifying password alike.
TEST_F(UserMaster, PasswordsAreKeptAsTheLoginReadsThem)
{
    identify(QStringLiteral("BOSS"), QStringLiteral(" B0SS "));
    EXPECT_TRUE(f->supervisorHolds());
    f->Option1->click();
    fillEntry(QStringLiteral("NURSE"), QStringLiteral("   "), QStringLiteral("   "));
    prompts.expect(QStringLiteral("CONFIRMED PASSWORD FIELD is empty"));
    f->Command1->click();
    EXPECT_FALSE(users::find(programDb(), QStringLiteral("NURSE")).has_value());

    f->Text5->setFocus();
    for (QLineEdit* e : {f->Text5, f->Text3, f->Text4})
        e->clear();
    fillEntry(QStringLiteral("NURSE"), QStringLiteral(" N1 "), QStringLiteral(" N1 "));
    f->Command1->click();
    const auto row = users::find(programDb(), QStringLiteral("NURSE"));
    ASSERT_TRUE(row.has_value());
    EXPECT_TRUE(verifyPassword(QStringLiteral("N1"), row->passHash));
}

// The login finds a user by his name without its outer blanks, letter case ignored, and only
// the first of one name: a name it already finds someone by is refused, for a new user and for
// a renamed one, and the boxes keep what was typed for another try.
TEST_F(UserMaster, ANameInUseIsRefusedAndTheBoxesKeepItsTyping)
{
    addUser(QStringLiteral("ravi"), QStringLiteral("R1"), QStringLiteral("    "));  // given outside the form
    const QString bossHash = hashOf(QStringLiteral("BOSS"));
    const QString deskHash = hashOf(QStringLiteral("DESK"));
    const struct {
        const char* what;
        bool create;
        const char* who;  // identifies himself before the rename (the supervisor holds the form)
        const char* whoPassword;
        const char* name;
        const char* shown;
    } refused[] = {
        {"a new user of another's name", true, nullptr, nullptr, "BOSS", "BOSS"},
        {"in other letters", true, nullptr, nullptr, "Ravi", "RAVI"},
        {"with a blank after it", true, nullptr, nullptr, "DESK ", "DESK"},
        {"a user renamed to another's name", false, "DESK", "DESK1", "BOSS", "BOSS"},
        {"renamed in other letters", false, "BOSS", "B0SS", "ravi", "RAVI"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        identify(QStringLiteral("BOSS"), QStringLiteral("B0SS"));
        if (c.who) {
            if (QString::fromLatin1(c.who) != QStringLiteral("BOSS"))
                prompts.expect(users::NOT_AUTHORISED);
            identify(QString::fromLatin1(c.who), QString::fromLatin1(c.whoPassword));
        }
        (c.create ? f->Option1 : f->Option2)->click();
        for (QLineEdit* e : {f->Text5, f->Text3, f->Text4})
            e->clear();
        fillEntry(QString::fromLatin1(c.name), QStringLiteral("NEW7"), QStringLiteral("NEW7"));
        ASSERT_EQ(QApplication::focusWidget(), f->Command1);
        prompts.expect(QStringLiteral("THE USER NAME %1 IS ALREADY IN USE: CHOOSE ANOTHER NAME")
                           .arg(QString::fromLatin1(c.shown)));
        QTest::keyClick(f->Command1, Qt::Key_Space);
        prompts.verifyDone();
        EXPECT_EQ(QApplication::focusWidget(), f->Text5);
        EXPECT_EQ(f->Text5->text(), QString::fromLatin1(c.name).toUpper());
        EXPECT_EQ(f->Text4->text(), QStringLiteral("NEW7"));
        EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME FROM USM ORDER BY rowid")),
                  (QStringList{"BOSS", "DESK", "ROOT", "ravi"}));
        EXPECT_EQ(hashOf(QStringLiteral("BOSS")), bossHash);
        EXPECT_EQ(hashOf(QStringLiteral("DESK")), deskHash);
        EXPECT_TRUE(dpass().isEmpty());
    }

    // The supervisor renamed to a name in no use goes in from the same boxes.
    f->Text5->setFocus();
    f->Text5->selectAll();
    typeInto(f->Text5, QStringLiteral("RAVINDRA"));
    pressEnter(f->Text5);
    pressEnter(f->Text3);
    pressEnter(f->Text4);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    QTest::keyClick(f->Command1, Qt::Key_Space);
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME FROM USM ORDER BY rowid")),
              (QStringList{"RAVINDRA", "DESK", "ROOT", "ravi"}));
    EXPECT_TRUE(verifyPassword(QStringLiteral("NEW7"), hashOf(QStringLiteral("RAVINDRA"))));
}

// A new name goes in as the login will find it, without its outer blanks; one the login could
// never be given (blanks only, a no-break space pasted in) is refused at SAVE and nothing is
// stored.
TEST_F(UserMaster, ANewNameIsStoredAsTheLoginFindsItAndOneItNeverCouldIsRefused)
{
    const QString unseen = QStringLiteral("THE USER NAME HOLDS A CONTROL OR INVISIBLE CHARACTER: TYPE THE NAME AGAIN");
    const struct {
        const char* what;
        QString typed;
        QString pasted;   // put into the box as a paste puts it
        QString refusal;  // empty: stored
    } cases[] = {
        {"outer blanks", QStringLiteral("  NURSE "), QString(), QString()},
        {"blanks only", QStringLiteral("   "), QString(), QStringLiteral("CHANGE USER NAME IS EMPTY")},
        {"a no-break space", QStringLiteral("NUR"), QStringLiteral("\u00A0SE2"), unseen},
        {"a zero-width space", QStringLiteral("NURSE3"), QStringLiteral("\u200B"), unseen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        identify(QStringLiteral("BOSS"), QStringLiteral("B0SS"));
        f->Option1->click();
        f->Text5->setFocus();
        typeInto(f->Text5, c.typed);
        f->Text5->insert(c.pasted);
        pressEnter(f->Text5);
        typeInto(f->Text3, QStringLiteral("N1"));
        pressEnter(f->Text3);
        typeInto(f->Text4, QStringLiteral("N1"));
        pressEnter(f->Text4);
        if (!c.refusal.isEmpty())
            prompts.expect(c.refusal);
        QTest::keyClick(f->Command1, Qt::Key_Space);
        prompts.verifyDone();
        if (!c.refusal.isEmpty())
            EXPECT_EQ(QApplication::focusWidget(), f->Text5);
        EXPECT_EQ(column(QStringLiteral("SELECT '[' || USER_NAME || ']' FROM USM WHERE P_TYPE = '    ' ORDER BY rowid")),
                  QStringList{"[NURSE]"});
    }
}

// Rows that share a name from before names were checked keep working: a password change that
// keeps the name goes through, a rename onto another's name does not.
TEST_F(UserMaster, OlderRowsOfOneNameMayKeepTheirName)
{
    // A server keeps one user to a name: its preparing sets older rows of a name aside.
    if (serverUnderTest())
        GTEST_SKIP() << "a file's rows; a server holds no two users of one name";
    addUser(QStringLiteral("TWIN"), QStringLiteral("T1"), users::NO_RIGHTS);
    addUser(QStringLiteral("TWIN"), QStringLiteral("T2"), users::NO_RIGHTS);
    identify(QStringLiteral("BOSS"), QStringLiteral("B0SS"));
    prompts.expect(users::NOT_AUTHORISED);
    identify(QStringLiteral("TWIN"), QStringLiteral("T1"));
    fillEntry(QStringLiteral("TWIN"), QStringLiteral("T3"), QStringLiteral("T3"));
    QTest::keyClick(f->Command1, Qt::Key_Space);
    prompts.verifyDone();
    QString error;
    auto twins = users::rowsNamed(programDb(), QStringLiteral("TWIN"), &error);
    ASSERT_TRUE(twins && twins->size() == 2) << error.toStdString();
    EXPECT_TRUE(verifyPassword(QStringLiteral("T3"), twins->at(0).passHash));
    EXPECT_TRUE(verifyPassword(QStringLiteral("T2"), twins->at(1).passHash));

    identify(QStringLiteral("BOSS"), QStringLiteral("B0SS"));
    prompts.expect(users::NOT_AUTHORISED);
    identify(QStringLiteral("TWIN"), QStringLiteral("T3"));
    fillEntry(QStringLiteral("DESK"), QStringLiteral("T4"), QStringLiteral("T4"));
    prompts.expect(QStringLiteral("THE USER NAME DESK IS ALREADY IN USE: CHOOSE ANOTHER NAME"));
    QTest::keyClick(f->Command1, Qt::Key_Space);
    prompts.verifyDone();
    twins = users::rowsNamed(programDb(), QStringLiteral("TWIN"), &error);
    ASSERT_TRUE(twins && twins->size() == 2) << error.toStdString();
    EXPECT_TRUE(verifyPassword(QStringLiteral("T3"), twins->at(0).passHash));
}

// On a server any session of the desks' account may call the users' functions without the
// desk's own question first: the functions refuse a name in use themselves.
TEST_F(UserMaster, OnAServerTheFunctionsRefuseANameInUseThemselves)
{
    if (!serverUnderTest())
        GTEST_SKIP() << "needs a database server (KESTA_TEST_PGDATABASE)";
    const QString hash = makePasswordHash(QStringLiteral("x"));
    QString error;
    EXPECT_FALSE(users::addWithoutRights(programDb(), QStringLiteral("boss "), hash, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("the user name boss is in use"))) << error.toStdString();
    const auto desk = users::rowsNamed(programDb(), QStringLiteral("DESK"), &error);
    ASSERT_TRUE(desk && desk->size() == 1) << error.toStdString();
    error.clear();
    EXPECT_FALSE(users::changeNameAndPassword(programDb(), desk->at(0).rowid, desk->at(0).passHash, QStringLiteral("Root"),
                                              hash, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("the user name Root is in use"))) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME FROM USM ORDER BY rowid")), (QStringList{"BOSS", "DESK", "ROOT"}));
    EXPECT_TRUE(verifyPassword(QStringLiteral("DESK1"), hashOf(QStringLiteral("DESK"))));
    // Its own name, in other letters, is no other user's.
    EXPECT_TRUE(users::changeNameAndPassword(programDb(), desk->at(0).rowid, desk->at(0).passHash, QStringLiteral("desk"),
                                             hash, &error))
        << error.toStdString();
    EXPECT_TRUE(users::addWithoutRights(programDb(), QStringLiteral("NURSE"), hash, &error)) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME FROM USM ORDER BY rowid")),
              (QStringList{"BOSS", "desk", "ROOT", "NURSE"}));
}
