// Users with types and the supervisor password, given from the command line to a database
// that has users already: on a file by whoever holds the program folder, on a server only with
// the owner's account. What they unlock is reached through the keys.
#include "billing/BillFormFixture.h"
#include "support/TestServer.h"

#include "common/FormNames.h"
#include "data/Passwords.h"
#include "data/Users.h"
#include "shell/UserSetup.h"
#include "stock/FRMSTOCK.h"

#include <QGroupBox>
#include <QTextStream>

using namespace kesta;
using namespace kesta::test;

namespace {

// Holds what one run of the command left behind. rc starts at -1, a value no test here expects, so
// a result that was never filled in cannot pass for a success (0) or for either kind of refusal (1
// or 2).
struct Said {
    int rc = -1;
    QString out;
    QString err;
};

// Runs the command in this process with strings in place of the console. The input is copied first
// because QTextStream needs a string it may write to, and both outputs are flushed before they are
// copied into the result, so that the checks see the whole text.
Said runSetup(const UserSetupCommand& command, const QString& input)
{
    QString in = input, out, err;
    QTextStream i(&in), o(&out), e(&err);
    Said said;
    said.rc = runUserSetup(command, Edition::Barcode, i, o, e);
    o.flush();
    e.flush();
    said.out = out;
    said.err = err;
    return said;
}

// The type stays optional so that a command with no type at all can be told from one with a wrong
// type or with "NONE". An empty owner stands for a command line on which no owner was named.
UserSetupCommand addUserCommand(const QString& name, std::optional<QString> type, const QString& owner = {})
{
    UserSetupCommand c;
    c.addUser = name;
    c.type = std::move(type);
    c.owner = owner;
    return c;
}

// Leaves addUser and type as they are by default, so the command asks for the supervisor password
// alone. The password itself is not part of the command: it comes as a line of the input.
UserSetupCommand supervisorPassword(const QString& owner = {})
{
    UserSetupCommand c;
    c.supervisorPassword = true;
    c.owner = owner;
    return c;
}

// Gives an empty string when RPT has no row as well as when DPASS is empty, so a comparison of
// before and after also works in a database that has no supervisor password yet.
QString storedSupervisorHash(const QSqlDatabase& d)
{
    QSqlQuery q = db::exec(d, QStringLiteral("SELECT DPASS FROM RPT"));
    return q.next() ? q.value(0).toString() : QString();
}

}  // namespace

TEST(UserTypeOnTheCommandLine, NamesTheStoredType)
{
    // A stored value of nullopt means that the text is no type. "NONE", "none" and the empty text
    // all give NO_RIGHTS, whereas "sadm" and " SADM" are refused: neither letter case nor a blank
    // in front is forgiven for a type that carries rights.
    const struct {
        const char* typed;
        std::optional<QString> stored;
    } cases[] = {
        {"SUADM", users::SUADM}, {"SADM", users::SADM}, {"ADM", users::ADM},
        {"NONE", users::NO_RIGHTS}, {"none", users::NO_RIGHTS}, {"", users::NO_RIGHTS},
        {"sadm", std::nullopt},   // types are compared exactly everywhere
        {"BOSS", std::nullopt},   {" SADM", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(userTypeOf(QString::fromLatin1(c.typed)), c.stored) << c.typed;
}

class UserSetupOnAFile : public DeskTest {
protected:
    // A skip inside SetUp keeps the test body from running, and it returns before the user is
    // added, so a server is left without FIRST.
    void SetUp() override
    {
        DeskTest::SetUp();
        if (db::serverSettings().isServer())
            GTEST_SKIP() << "the file's own commands; the server's are ServerUserSetup";
        // With one user present the database is no longer empty, so the rule for a first user does
        // not come into play. That rule has its own test, which deletes this row.
        addUser(QStringLiteral("FIRST"), QStringLiteral("pw1"), users::SADM);
    }
    // Joins name and type in the order the rows were added, so one comparison shows a missing,
    // extra or changed user. The blanks of a type without rights stay visible: CLERK reads "CLERK|
    // ".
    QStringList usersStored() { return column(QStringLiteral("SELECT USER_NAME || '|' || P_TYPE FROM USM ORDER BY rowid")); }
};

TEST_F(UserSetupOnAFile, TypedUsersAndTheSupervisorPasswordJoinADatabaseWithUsers)
{
    // The three types cover full rights and none. Each password is built from the name, "pw-SETUP"
    // for SETUP, so the single search for "pw-" in the output would find any of them echoed.
    const std::pair<const char*, const char*> added[] = {{"SETUP", "SUADM"}, {"DESKADM", "ADM"}, {"CLERK", "NONE"}};
    for (const auto& [name, type] : added) {
        const Said said = runSetup(addUserCommand(QString::fromLatin1(name), QString::fromLatin1(type)),
                                   QStringLiteral("pw-%1\n").arg(QString::fromLatin1(name)));
        EXPECT_EQ(said.rc, 0) << name << said.err.toStdString();
        EXPECT_FALSE(said.out.contains(QStringLiteral("pw-"))) << "the password is never echoed";
    }
    EXPECT_EQ(usersStored(), (QStringList{"FIRST|SADM", "SETUP|SUADM", "DESKADM|ADM", "CLERK|    "}));
    // Stored as the login compares it: the SUADM user logs in with its rights.
    logIn(QStringLiteral("SETUP"), QStringLiteral("pw-SETUP"));
    EXPECT_EQ(G().LOGIN_USER_TYPE, users::SUADM);

    // The supervisor password: a line of input, stored as a hash, without its outer blanks.
    const Said said = runSetup(supervisorPassword(), QStringLiteral(" Sup3r \r\n"));
    EXPECT_EQ(said.rc, 0) << said.err.toStdString();
    const QString hash = storedSupervisorHash(programDb());
    EXPECT_TRUE(looksLikePasswordHash(hash));
    // From the input " Sup3r \r\n" the blanks and the line end are gone and only "Sup3r" verifies.
    // The second check, with "sup3r", shows that letter case is kept and counts.
    EXPECT_TRUE(verifyPassword(QStringLiteral("Sup3r"), hash));
    EXPECT_FALSE(verifyPassword(QStringLiteral("sup3r"), hash));
}

TEST_F(UserSetupOnAFile, WhatCannotBeStoredIsRefusedAndNothingChanges)
{
    const QString hashBefore = storedSupervisorHash(programDb());
    // The expected code tells two kinds of refusal apart: 2 for a command or input that is wrong
    // in itself, 1 for a well-formed command that the stored users do not allow, here "first"
    // against FIRST.
    const struct {
        const char* what;
        UserSetupCommand command;
        const char* input;
        int rc;
        const char* told;
    } cases[] = {
        {"a name in use, in other letters", addUserCommand(QStringLiteral("first"), users::SUADM), "pw\n", 1,
         "the user name first is in use"},
        {"a type that is none", addUserCommand(QStringLiteral("X"), QStringLiteral("BOSS")), "pw\n", 2, "USER TYPE must be"},
        {"no type at all", addUserCommand(QStringLiteral("X"), std::nullopt), "pw\n", 2, "USER TYPE must be"},
        {"a blank name", addUserCommand(QStringLiteral("  "), users::ADM), "pw\n", 2, "USER NAME shound not be empty"},
        {"a blank password", addUserCommand(QStringLiteral("X"), users::ADM), "   \n", 2, "PASSWORD is NOT mentioned"},
        {"no input", supervisorPassword(), "", 2, "PASSWORD is NOT mentioned"},
        {"an owner where there is no server", addUserCommand(QStringLiteral("X"), users::ADM, QStringLiteral("kesta_owner")),
         "pw\n", 2, "--owner"},
        {"both commands at once",
         [] {
             // Each helper sets only one of the two commands, so the mixed one is put together by
             // hand from an otherwise valid user command.
             UserSetupCommand c = addUserCommand(QStringLiteral("X"), users::ADM);
             c.supervisorPassword = true;
             return c;
         }(),
         "pw\n", 2, "one at a time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Said said = runSetup(c.command, QString::fromLatin1(c.input));
        EXPECT_EQ(said.rc, c.rc);
        EXPECT_TRUE(said.err.contains(QString::fromLatin1(c.told))) << said.err.toStdString();
        // A refusal is told on the error stream only; a script that reads the normal output gets
        // nothing.
        EXPECT_TRUE(said.out.isEmpty()) << said.out.toStdString();
    }
    // One look after the loop is enough, because a row or a password stored by any of the cases
    // would still be there.
    EXPECT_EQ(usersStored(), QStringList{"FIRST|SADM"});
    EXPECT_EQ(storedSupervisorHash(programDb()), hashBefore);
}

TEST_F(UserSetupOnAFile, AFirstUserNeedsATypeWithRights)
{
    // Without FIRST the table is empty, and a user without rights is refused with code 1. The
    // refusal stores nothing, so the next command, for HEAD with SUADM, still meets an empty table
    // and is accepted.
    sql(QStringLiteral("DELETE FROM USM"));
    Said said = runSetup(addUserCommand(QStringLiteral("CLERK"), QStringLiteral("NONE")), QStringLiteral("pw\n"));
    EXPECT_EQ(said.rc, 1);
    EXPECT_TRUE(said.err.contains(QStringLiteral("SUADM, SADM or ADM"))) << said.err.toStdString();
    EXPECT_TRUE(usersStored().isEmpty());
    said = runSetup(addUserCommand(QStringLiteral("HEAD"), users::SUADM), QStringLiteral("pw\n"));
    EXPECT_EQ(said.rc, 0) << said.err.toStdString();
    EXPECT_EQ(usersStored(), QStringList{"HEAD|SUADM"});
}

// The bill-number box and the stock register panel, which refuse every password until the
// lab has a supervisor password, open with the one given from the command line (on a server
// with the owner's account).
class SupervisorPasswordFromTheCommandLine : public BillFormTest {
protected:
    // Empties DPASS first, so that whatever opens afterwards can only have been opened by the
    // password given here. On a server the owner's password is the first input line and the new
    // one the second; on a file the new password is the only line.
    void setSupervisorPassword(const QString& password)
    {
        sql(QStringLiteral("UPDATE RPT SET DPASS = ''"));
        const auto owner = db::serverSettings().isServer() ? serverOwner() : std::nullopt;
        const Said said = runSetup(supervisorPassword(owner ? owner->user : QString()),
                                   (owner ? owner->password + QLatin1Char('\n') : QString()) + password +
                                       QLatin1Char('\n'));
        // ASSERT leaves only this helper, not the test that called it; the test goes on and fails
        // at its own checks.
        ASSERT_EQ(said.rc, 0) << said.err.toStdString();
    }
};

TEST_F(SupervisorPasswordFromTheCommandLine, UnlocksTheBillNumberThroughTheKeys)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    setSupervisorPassword(QStringLiteral("Sup3r"));
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    // The key goes to whichever box has the focus, so F10 is pressed from an ordinary box of the
    // bill. It must bring up the password box, and Return there must both enable the number box
    // and move the focus into it.
    f->txtname->setFocus();
    pressKey(Qt::Key_F10);
    ASSERT_EQ(focus(), f->TXTPASS);
    typeKeys(QStringLiteral("Sup3r"));
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->txtkot->isEnabled());
    EXPECT_EQ(focus(), f->txtkot);
}

TEST_F(SupervisorPasswordFromTheCommandLine, UnlocksTheStockPanelThroughTheKeys)
{
    setSupervisorPassword(QStringLiteral("Sup3r"));
    auto* stock = qobject_cast<FRMSTOCK*>(Forms().show(forms::FRMSTOCK));
    ASSERT_NE(stock, nullptr);
    showActive(stock);
    stock->TXTDT1->setFocus();
    pressKey(Qt::Key_F10);
    ASSERT_TRUE(stock->Frame3->isVisible());
    // No box is named here: the panel has to take the focus itself when F10 shows it, or the
    // password would be typed elsewhere.
    typeKeys(QStringLiteral("Sup3r"));
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(stock->panelUnlocked());
}

// On a server the types are given with the owner's account only; the desks' account, which
// every desk's kesta.ini holds, is refused by the command and by the server itself.
class ServerUserSetup : public DesksOwnAccountTest {
protected:
    void SetUp() override
    {
        DesksOwnAccountTest::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the user
        // would still be added where the test has no server to run on.
        if (IsSkipped())
            return;
        addUser(QStringLiteral("FIRST"), QStringLiteral("pw1"), users::SADM);
    }
    // The line that must come first in the input whenever an owner is named. It needs
    // serverOwner() to hold an account.
    QString ownerLine() const { return serverOwner()->password + QLatin1Char('\n'); }
};

TEST_F(ServerUserSetup, TheDesksAccountCannotGiveATypeOrTheSupervisorPassword)
{
    const QString hashBefore = storedSupervisorHash(programDb());
    // No owner is named, so the input holds the new user's password alone. The command stops with
    // code 1 and tells which option is needed.
    Said said = runSetup(addUserCommand(QStringLiteral("INTRUDER"), users::SUADM), QStringLiteral("pw\n"));
    EXPECT_EQ(said.rc, 1);
    EXPECT_TRUE(said.err.contains(QStringLiteral("--owner NAME"))) << said.err.toStdString();
    said = runSetup(supervisorPassword(), QStringLiteral("pw\n"));
    EXPECT_EQ(said.rc, 1);
    EXPECT_TRUE(said.err.contains(QStringLiteral("--owner NAME"))) << said.err.toStdString();
    // The write itself, tried with the desks' connection, is the server's to refuse.
    QString error;
    EXPECT_FALSE(users::addInItsOwnWrite(programDb(), QStringLiteral("INTRUDER"), QStringLiteral("pw"), users::SUADM,
                                         users::Adding::AnyUser, &error));
    // The words are PostgreSQL's own, which shows that the database refused the write and not a
    // check made before it.
    EXPECT_TRUE(error.contains(QStringLiteral("permission denied"))) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME FROM USM")), QStringList{"FIRST"});
    EXPECT_EQ(storedSupervisorHash(programDb()), hashBefore);
}

TEST_F(ServerUserSetup, TheOwnersAccountGivesTypesAndTheSupervisorPassword)
{
    const QString owner = serverOwner()->user;
    // Two lines are read in a fixed order: the owner's password, then the password to be stored.
    Said said = runSetup(addUserCommand(QStringLiteral("SETUP"), users::SUADM, owner), ownerLine() + QStringLiteral("pw-s\n"));
    ASSERT_EQ(said.rc, 0) << said.err.toStdString();
    // The same name in small letters, with another type and password. The checks on SETUP below,
    // still SUADM with "pw-s", show that this refused attempt altered nothing.
    said = runSetup(addUserCommand(QStringLiteral("setup"), users::ADM, owner), ownerLine() + QStringLiteral("pw-t\n"));
    EXPECT_EQ(said.rc, 1);
    EXPECT_TRUE(said.err.contains(QStringLiteral("in use"))) << said.err.toStdString();
    said = runSetup(supervisorPassword(owner), ownerLine() + QStringLiteral("Sup3r\n"));
    ASSERT_EQ(said.rc, 0) << said.err.toStdString();

    // The desks see them as the login and the checks read them.
    const auto row = users::find(programDb(), QStringLiteral("SETUP"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->type, users::SUADM);
    EXPECT_TRUE(verifyPassword(QStringLiteral("pw-s"), row->passHash));
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME FROM USM ORDER BY rowid")), (QStringList{"FIRST", "SETUP"}));
    EXPECT_TRUE(verifyPassword(QStringLiteral("Sup3r"), storedSupervisorHash(programDb())));
    logIn(QStringLiteral("SETUP"), QStringLiteral("pw-s"));
    EXPECT_EQ(G().LOGIN_USER_TYPE, users::SUADM);
}
