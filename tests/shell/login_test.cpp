#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "common/Globals.h"
#include "data/Users.h"
#include "platform/forms/VbEvents.h"
#include "platform/forms/VbForm.h"
#include "shell/FRMI.h"
#include "shell/frmlogin.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

class Login : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        addUser(QStringLiteral("RAVI"), QStringLiteral("Pass1"), users::SADM);
        addUser(QStringLiteral("MEENA"), QStringLiteral("m2"), users::ADM);
        login = qobject_cast<frmlogin*>(Forms().show(frmlogin::Name));
        ASSERT_NE(login, nullptr);
        showActive(login);
        login->TXTUSER->setFocus();
    }
    frmlogin* login = nullptr;
};

TEST_F(Login, FoundUserMovesToPasswordAndOkActsOnlyAfterTheCheck)
{
    EXPECT_FALSE(login->Command1->isEnabled());
    typeInto(login->TXTUSER, QStringLiteral("  RAVI "));
    pressEnter(login->TXTUSER);
    EXPECT_EQ(QApplication::focusWidget(), login->TXTPASS);
    EXPECT_EQ(G().LOGIN_USER_NAME, QStringLiteral("RAVI"));
    EXPECT_EQ(G().LOGIN_USER_TYPE, QStringLiteral("SADM"));
    EXPECT_FALSE(login->Command1->isEnabled());

    // Clicking OK before the password check does nothing.
    login->Command1->click();
    EXPECT_TRUE(Forms().isLoaded(frmlogin::Name));

    typeInto(login->TXTPASS, QStringLiteral(" Pass1 "));
    pressEnter(login->TXTPASS);
    EXPECT_TRUE(login->Command1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), login->Command1);
    EXPECT_EQ(backColor(login->Command1), kFocusRed);

    // Any change of a box takes the verification back.
    typeInto(login->TXTUSER, QStringLiteral("X"));
    EXPECT_FALSE(login->Command1->isEnabled());
    EXPECT_FALSE(login->isVerified());
}

TEST_F(Login, UnknownOrCaseDifferentNameIsNotFound)
{
    prompts.expect(QStringLiteral("User Not Found"));
    typeInto(login->TXTUSER, QStringLiteral("NOBODY"));
    pressEnter(login->TXTUSER);
    EXPECT_EQ(login->TXTUSER->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), login->TXTUSER);
    EXPECT_TRUE(G().LOGIN_USER_NAME.isEmpty());

    // Same name in other letter case: refused, the typed text stays, and a password typed
    // next is refused too.
    prompts.expect(QStringLiteral("User Not Found"));
    typeInto(login->TXTUSER, QStringLiteral("ravi"));
    pressEnter(login->TXTUSER);
    EXPECT_EQ(login->TXTUSER->text(), QStringLiteral("ravi"));
    EXPECT_EQ(QApplication::focusWidget(), login->TXTUSER);
    EXPECT_TRUE(G().LOGIN_USER_TYPE.isEmpty());

    // Leaving the box runs the same look-up again, and the focus comes back to it.
    prompts.expect(QStringLiteral("User Not Found"));
    QTest::keyClick(login->TXTUSER, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), login->TXTUSER);
    EXPECT_EQ(login->TXTUSER->text(), QStringLiteral("ravi"));

    // A password typed without a found user is refused; putting the focus back into the
    // password box leaves the user box, which looks the name up once more.
    prompts.expect(QStringLiteral("Incorrect Password"));
    prompts.expect(QStringLiteral("User Not Found"));
    typeInto(login->TXTPASS, QStringLiteral("Pass1"));
    pressEnter(login->TXTPASS);
    EXPECT_FALSE(login->Command1->isEnabled());
}

TEST_F(Login, WrongOrEmptyPasswordIsRefused)
{
    typeInto(login->TXTUSER, QStringLiteral("RAVI"));
    pressEnter(login->TXTUSER);

    prompts.expect(QStringLiteral("Incorrect Password"));
    pressEnter(login->TXTPASS);  // empty: message, box stays empty, focus stays
    EXPECT_EQ(QApplication::focusWidget(), login->TXTPASS);

    prompts.expect(QStringLiteral("Incorrect Password"));
    typeInto(login->TXTPASS, QStringLiteral("pass1"));  // letter case counts
    pressEnter(login->TXTPASS);
    EXPECT_EQ(login->TXTPASS->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), login->TXTPASS);
    EXPECT_FALSE(login->Command1->isEnabled());

    // Leaving the empty box by Tab runs the same check.
    prompts.expect(QStringLiteral("Incorrect Password"));
    QTest::keyClick(login->TXTPASS, Qt::Key_Tab);
}

TEST_F(Login, OkKeepsTheUserAndOpensTheMainScreenInTheFrame)
{
    typeInto(login->TXTUSER, QStringLiteral("MEENA"));
    pressEnter(login->TXTUSER);
    typeInto(login->TXTPASS, QStringLiteral("m2"));
    pressEnter(login->TXTPASS);
    pressEnter(login->Command1);  // Enter on the focused OK button
    flushDeletes();

    EXPECT_FALSE(Forms().isLoaded(frmlogin::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMMAIN")));
    auto* main = Forms().form<FRMI>(FRMI::Name);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->kind(), VbForm::Kind::MdiChild);
    EXPECT_EQ(G().LOGIN_USER_NAME, QStringLiteral("MEENA"));
    EXPECT_EQ(G().LOGIN_USER_TYPE, QStringLiteral("ADM"));
    // The acting user of other forms' rights starts as the logged-in user.
    EXPECT_EQ(G().CUR_USER_NAME, QStringLiteral("MEENA"));
    EXPECT_EQ(G().CUR_USER_TYPE, QStringLiteral("ADM"));
    EXPECT_EQ(G().RDT_FLAG, -1);
    EXPECT_EQ(G().CONN_OPEN, 0);
}

TEST_F(Login, CancelClosesTheLoginOnly)
{
    login->Command2->click();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(frmlogin::Name));
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("FRMMAIN")));
    EXPECT_TRUE(G().LOGIN_USER_NAME.isEmpty());
}

TEST_F(Login, TwoRowsWithOneNameUseTheFirst)
{
    // A server keeps one user to a name: its preparing sets older rows of a name aside.
    if (serverUnderTest())
        GTEST_SKIP() << "a file's rows; a server holds no two users of one name";
    addUser(QStringLiteral("DUP"), QStringLiteral("first"), users::ADM);
    addUser(QStringLiteral("DUP"), QStringLiteral("second"), users::SUADM);
    typeInto(login->TXTUSER, QStringLiteral("DUP"));
    pressEnter(login->TXTUSER);
    EXPECT_EQ(G().LOGIN_USER_TYPE, QStringLiteral("ADM"));
    prompts.expect(QStringLiteral("Incorrect Password"));
    typeInto(login->TXTPASS, QStringLiteral("second"));
    pressEnter(login->TXTPASS);
    typeInto(login->TXTPASS, QStringLiteral("first"));
    pressEnter(login->TXTPASS);
    EXPECT_TRUE(login->Command1->isEnabled());
}
