/*
 * Checks the ways a user gets into a database that has none: the rule check on its own, the
 * dialog, and the command that reads the password from a stream. Results are read back from the
 * user table, and passwords are checked against the stored hash or by a real login. The fixture's
 * database starts without users, which the dialog needs, since it refuses to add a second one.
 */
#include "support/DeskTest.h"

#include "data/Database.h"
#include "data/Passwords.h"
#include "data/Users.h"
#include "shell/FirstUser.h"
#include "shell/UserSetup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextStream>

#include <memory>

using namespace kesta;
using namespace kesta::test;

// checkNewUser returns the reason for a refusal, so an empty text means accepted. The first line
// is the valid case, and each line after it spoils one thing: a blank name, an empty or blank
// password, a repetition in other letters, a type in small letters or of blanks.
TEST(NewUserCheck, RefusesWhatCannotLogIn)
{
    EXPECT_TRUE(checkNewUser("ADMIN", "pw", "pw", "SADM").isEmpty());
    EXPECT_FALSE(checkNewUser("  ", "pw", "pw", "SADM").isEmpty());
    EXPECT_FALSE(checkNewUser("ADMIN", "", "", "SADM").isEmpty());
    EXPECT_FALSE(checkNewUser("ADMIN", "   ", "   ", "SADM").isEmpty());
    EXPECT_FALSE(checkNewUser("ADMIN", "pw", "pW", "SADM").isEmpty());
    EXPECT_FALSE(checkNewUser("ADMIN", "pw", "pw", "sadm").isEmpty());
    EXPECT_FALSE(checkNewUser("ADMIN", "pw", "pw", "    ").isEmpty());
}

class FirstUser : public DeskTest {};

TEST_F(FirstUser, DialogStoresTheUserOnlyWhenValid)
{
    EXPECT_FALSE(users::any(programDb()));
    FirstUserDialog d;
    d.name->setText(QStringLiteral(" LABHEAD "));
    d.password->setText(QStringLiteral("Lab#1"));
    // Differs from the password in its last digit only, so the repetition is the one reason for
    // refusal.
    d.confirm->setText(QStringLiteral("Lab#2"));
    d.type->setCurrentText(QStringLiteral("SUADM"));
    EXPECT_FALSE(d.store());
    EXPECT_FALSE(d.message->text().isEmpty());
    EXPECT_FALSE(users::any(programDb()));

    // The same dialog is corrected and stored again: a refusal must leave it usable. The name
    // typed with outer blanks is then found without them.
    d.confirm->setText(QStringLiteral("Lab#1"));
    EXPECT_TRUE(d.store());
    const auto row = users::find(programDb(), QStringLiteral("LABHEAD"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->name, QStringLiteral("LABHEAD"));
    EXPECT_EQ(row->type, QStringLiteral("SUADM"));
    EXPECT_TRUE(verifyPassword(QStringLiteral("Lab#1"), row->passHash));
}

TEST_F(FirstUser, CommandLineReadsThePasswordFromInput)
{
    // The line end closes the password and is not part of it: the hash is checked against "s3cret"
    // alone.
    QString input = QStringLiteral("s3cret\n"), output, errors;
    QTextStream in(&input), out(&output), err(&errors);
    UserSetupCommand add;
    add.addUser = QStringLiteral("RAVI");
    add.type = QStringLiteral("SADM");
    EXPECT_EQ(runUserSetup(add, Edition::Barcode, in, out, err), 0) << errors.toStdString();
    const auto row = users::find(programDb(), QStringLiteral("RAVI"));
    ASSERT_TRUE(row.has_value());
    EXPECT_TRUE(verifyPassword(QStringLiteral("s3cret"), row->passHash));
    EXPECT_FALSE(output.contains(QStringLiteral("s3cret")));

    // The first stream has been read, so the second run gets its own input. An unknown type must
    // give a non-zero exit code and leave no row.
    QString bad = QStringLiteral("x\n");
    QTextStream in2(&bad);
    add.addUser = QStringLiteral("X");
    add.type = QStringLiteral("BOSS");
    EXPECT_NE(runUserSetup(add, Edition::Barcode, in2, out, err), 0);
    EXPECT_FALSE(users::find(programDb(), QStringLiteral("X")).has_value());
}

// The login reads the password without its outer blanks: the first user's password is kept
// so, and the user can log in with what was typed.
TEST_F(FirstUser, APasswordTypedWithOuterBlanksLogsIn)
{
    FirstUserDialog d;
    d.name->setText(QStringLiteral("LABHEAD"));
    d.password->setText(QStringLiteral(" Lab#1 "));
    d.confirm->setText(QStringLiteral(" Lab#1 "));
    d.type->setCurrentText(QStringLiteral("SADM"));
    ASSERT_TRUE(d.store());
    // Works only if storing and login strip the blanks alike; a hash made from the untrimmed text
    // would not match here.
    logIn(QStringLiteral("LABHEAD"), QStringLiteral(" Lab#1 "));
    EXPECT_EQ(G().CUR_USER_NAME, QStringLiteral("LABHEAD"));
}

// The window adds the first user only: once the database has one, a second is refused with
// the reason, under a name in use (in other letters) as under a new one, and nothing is stored.
TEST_F(FirstUser, TheWindowAddsNoUserToADatabaseThatHasOne)
{
    // Goes through the window by keyboard, ending with Enter in the repetition box. The dialog is
    // returned alive so that its result, message and visibility can still be read.
    auto enter = [](const QString& name, const QString& password) {
        auto d = std::make_unique<FirstUserDialog>();
        showActive(d.get());
        typeInto(d->name, name);
        typeInto(d->password, password);
        typeInto(d->confirm, password);
        d->type->setCurrentText(users::SUADM);
        pressEnter(d->confirm);
        return d;
    };
    const auto first = enter(QStringLiteral("LABHEAD"), QStringLiteral("Lab#1"));
    EXPECT_EQ(first->result(), QDialog::Accepted) << first->message->text().toStdString();
    for (const char* name : {"labhead", "NURSE"}) {
        SCOPED_TRACE(name);
        const auto again = enter(QString::fromLatin1(name), QStringLiteral("Other#2"));
        // A refused window stays open, so the reason can be read in it.
        EXPECT_TRUE(again->isVisible());
        EXPECT_EQ(again->message->text(),
                  QStringLiteral("ERROR: this database already has users. A user is added here only to a database "
                                 "without users; add users in the user master after logging in as an administrator."));
    }
    // Compares the whole table at once: one row means nobody was added, and its type is unchanged.
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME || '|' || P_TYPE FROM USM")), QStringList{"LABHEAD|SUADM"});
    // The first password still works, so the try as "labhead" with "Other#2" did not replace it.
    logIn(QStringLiteral("LABHEAD"), QStringLiteral("Lab#1"));
    EXPECT_EQ(G().LOGIN_USER_TYPE, users::SUADM);
}
