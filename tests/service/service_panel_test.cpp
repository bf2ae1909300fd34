/*
 * Drives the service panel as a user does and checks its access code, its role gate, the update of
 * the RPTSS row and what its switches do to the register form. The fixture puts a callback in
 * place of the code prompt: a test queues answers in typed and reads from asked which prompts
 * came. Opening the panel already runs the role check and the code prompts, so answers and
 * expected messages must be queued before open(). Tests that are not about choosing a code store
 * one first with setAccessCode, so that a single answer unlocks the panel.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "common/AppPaths.h"
#include "common/FormNames.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "registers/FRMSLR.h"
#include "service/FRMSADM.h"
#include "service/ServiceForms.h"
#include "service/ServiceStore.h"
#include "shell/frmlogin.h"
#include "support/DeskTest.h"
#include "support/TestServer.h"

using namespace kesta;

namespace {

class ServicePanelTest : public kesta::test::DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // Set after the base set-up, so nothing done there can overwrite the role. A test for
        // another role changes it again before open().
        G().LOGIN_USER_TYPE = QStringLiteral("SUADM");
        FRMSADM::setCodeAsker([this](const QString& prompt) {
            asked << prompt;
            // An unplanned prompt gets an empty answer, because takeFirst() must not be called on
            // an empty list; it still shows up in asked.
            return typed.isEmpty() ? QString() : typed.takeFirst();
        });
    }
    void TearDown() override
    {
        // The callback is held by the class, not by a form, and captures this fixture. Left in
        // place, it would point to a destroyed object once the test is over.
        FRMSADM::setCodeAsker({});
        DeskTest::TearDown();
    }
    FRMSADM* open() { return qobject_cast<FRMSADM*>(Forms().show(forms::FRMSADM)); }
    QStringList typed;  // the codes the user types, in turn
    // The prompt texts in the order they came, also those answered with nothing. It is not emptied
    // between two openings within a test.
    QStringList asked;
};

}  // namespace

TEST_F(ServicePanelTest, TheCodeIsSetOnFirstUseKeptAsAHashAndAskedAfterwards)
{
    // With no code stored the panel asks twice, for the new code and for its repetition, hence two
    // equal answers and two prompts.
    typed = {QStringLiteral("s3rvice!"), QStringLiteral("s3rvice!")};
    FRMSADM* f = open();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->unlocked());
    EXPECT_EQ(asked.size(), 2);
    // Reads the raw ini value past the service functions, so a code kept in clear text would be
    // found here.
    const QString stored = QSettings(AppPaths::iniPath(), QSettings::IniFormat).value("Service/AccessCode").toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("s3rvice!")));
    EXPECT_TRUE(service::accessCodeMatches(QStringLiteral("s3rvice!")));
    // Without this the next open() could be handed the form that is already unlocked, and no code
    // would be asked.
    Forms().unload(forms::FRMSADM);

    typed = {QStringLiteral("guess123")};
    prompts.expect(QStringLiteral("WRONG ACCESS CODE"));
    f = open();
    // A wrong code still yields a form, but a locked one: the update button is off and the data
    // file box stays empty, so the stored settings are not shown.
    EXPECT_FALSE(f->unlocked());
    EXPECT_FALSE(f->Command7->isEnabled());
    EXPECT_TRUE(f->box(QStringLiteral("TXT_D_FL"))->text().isEmpty());
}

TEST_F(ServicePanelTest, ACodeTooShortOrTypedDifferentlyIsAskedForAgain)
{
    // Traced: "abc" has 3 characters and is refused at once, without a repetition; the next two
    // answers differ in one letter; the last two agree. That makes 1 + 2 + 2 = 5 prompts.
    typed = {QStringLiteral("abc"), QStringLiteral("s3rvice!"), QStringLiteral("s3rvise!"), QStringLiteral("s3rvice!"),
             QStringLiteral("s3rvice!")};
    prompts.expect(QStringLiteral("THE ACCESS CODE MUST HAVE AT LEAST 6 CHARACTERS"));
    prompts.expect(QStringLiteral("THE TWO CODES DIFFER"));
    FRMSADM* f = open();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->unlocked());
    EXPECT_EQ(asked.size(), 5);
    EXPECT_TRUE(service::accessCodeMatches(QStringLiteral("s3rvice!")));
    EXPECT_TRUE(f->Command7->isEnabled());
}

TEST_F(ServicePanelTest, OnlyTheSuperUserIsAskedForTheCode)
{
    // The role is checked before the code: the refusal comes without a prompt, and the form
    // returned stays locked.
    G().LOGIN_USER_TYPE = QStringLiteral("SADM");
    prompts.expect(QStringLiteral("YOU ARE NOT AUTHORISED"));
    FRMSADM* f = open();
    EXPECT_FALSE(f->unlocked());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ServicePanelTest, UpdateWritesTheRowOnlyWhenEveryBoxPasses)
{
    ASSERT_TRUE(service::setAccessCode(QStringLiteral("s3rvice!")));
    typed = {QStringLiteral("s3rvice!")};
    FRMSADM* f = open();
    ASSERT_TRUE(f->unlocked());
    // The data's place as stored: the program folder's file by its bare name, or with a server
    // the server database. Saved unchanged below, it stays so.
    const auto server = test::serverUnderTest();
    EXPECT_EQ(f->box(QStringLiteral("TXT_D_FL"))->text(), server ? server->name : QStringLiteral("ZORIVA.db"));

    const struct {
        const char* box;
        QString value;
        QString message;
    } refused[] = {
        {"TXT_RPT_DUE", QStringLiteral("1x"), QStringLiteral("DATA NOT UPDATED: DUE ON MUST BE A WHOLE NUMBER")},
        {"TXT_BG", QStringLiteral("40000"), QStringLiteral("DATA NOT UPDATED: BACK GROUND MUST BE A WHOLE NUMBER")},
        {"TXT_D_FL", QStringLiteral("/nowhere/ZORIVA.db"),
         server ? QStringLiteral("DATA NOT UPDATED: DATA FILE: THE DATA IS ON THE DATABASE SERVER; "
                                 "\"/nowhere/ZORIVA.db\" IS NOT ITS DATABASE \"%1\"").arg(server->name)
                : QStringLiteral("DATA NOT UPDATED: DATA FILE: THE FILE \"/nowhere/ZORIVA.db\" DOES NOT EXIST")},
        {"TXT_CROM", AppPaths::iniPath(),
         QStringLiteral("DATA NOT UPDATED: CROME FILE LOCATION: \"%1\" IS NOT A PROGRAM").arg(AppPaths::iniPath())},
    };
    // Each round spoils one box and puts its old text back, so the next refusal can only come from
    // the next box. 40000 is a whole number and yet gets the whole-number message, so that text
    // also covers values out of range.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.box);
        QLineEdit* box = f->box(QString::fromLatin1(c.box));
        const QString before = box->text();
        box->setText(c.value);
        prompts.expect(c.message);
        QTest::mouseClick(f->Command7, Qt::LeftButton);
        prompts.verifyDone();
        box->setText(before);
    }
    // Read from the table and not from the box: four refused clicks have left the column at 0.
    EXPECT_EQ(column(QStringLiteral("SELECT D_DUE_RPT FROM RPTSS")).value(0).toInt(), 0);

    // Values with a special way into the row: one switch that feeds three columns, a cleared
    // sender that is stored as a single blank, a quote that must survive the SQL, and a cleared
    // number that comes back as 0 in the box itself.
    f->box(QStringLiteral("TXT_OD_SLIP"))->setText(QStringLiteral("1"));
    f->box(QStringLiteral("TXT_SENDER"))->clear();
    f->box(QStringLiteral("TXT_EXF"))->setText(QStringLiteral("O'BRIEN FIELD"));
    f->box(QStringLiteral("TXT_UHID_MRJ"))->clear();
    prompts.expect(QStringLiteral("DATA UPDATED SUCESSFULLY"));
    QTest::mouseClick(f->Command7, Qt::LeftButton);
    for (const char* c : {"D_SLREG_OD_SU", "D_SLREG_OD_D", "D_SLREG_OD_IT"})
        EXPECT_EQ(column(QStringLiteral("SELECT %1 FROM RPTSS").arg(QLatin1String(c))), QStringList{"1"}) << c;
    EXPECT_EQ(column(QStringLiteral("SELECT DMSDR FROM RPTSS")), QStringList{" "});
    EXPECT_EQ(column(QStringLiteral("SELECT D_EXF FROM RPTSS")), QStringList{"O'BRIEN FIELD"});
    EXPECT_EQ(column(QStringLiteral("SELECT D_DATA_FL FROM RPTSS")),
              QStringList{server ? server->name : QStringLiteral("ZORIVA.db")});
    EXPECT_EQ(f->box(QStringLiteral("TXT_UHID_MRJ"))->text(), QStringLiteral("0"));
}

TEST_F(ServicePanelTest, TheWayInOpensThePanelAfterASuperUsersLoginOnly)
{
    ASSERT_TRUE(service::setAccessCode(QStringLiteral("s3rvice!")));
    addUser(QStringLiteral("SERVICE"), QStringLiteral("pw-one"), QStringLiteral("SUADM"));
    addUser(QStringLiteral("DESK"), QStringLiteral("pw-two"), QStringLiteral("SADM"));
    const struct {
        const char* user;
        const char* password;
        QString code;     // typed when the panel asks
        QString refusal;  // the message instead of the panel
    } cases[] = {
        {"SERVICE", "pw-one", QStringLiteral("s3rvice!"), QString()},
        {"SERVICE", "pw-one", QStringLiteral("wrong-code"), QStringLiteral("WRONG ACCESS CODE")},
        {"DESK", "pw-two", QString(), QStringLiteral("YOU ARE NOT AUTHORISED")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user + std::string(" ") + c.code.toStdString());
        // Forms of the round before must be gone, deferred deletions included, or the isLoaded
        // checks below would see them.
        Forms().unloadAll();
        test::flushDeletes();
        asked.clear();
        typed = {c.code};
        if (!c.refusal.isEmpty())
            prompts.expect(c.refusal);
        // Tied to the login form before anyone logs in; the panel follows from the login that
        // comes next.
        openServicePanelAfterLogin(Forms().show(frmlogin::Name));
        logIn(QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        // Runs what the login has left in the event queue, so that the checks see the final state.
        QCoreApplication::processEvents();
        prompts.verifyDone();
        ASSERT_TRUE(Forms().isLoaded(forms::FRMI));
        const bool opens = c.refusal.isEmpty();
        // After a refusal no panel stays loaded here, unlike with open(), which returns a locked
        // one. The main form FRMI is there in each case: a refused panel does not undo the login.
        EXPECT_EQ(Forms().isLoaded(forms::FRMSADM), opens);
        EXPECT_EQ(asked, c.code.isEmpty() ? QStringList() : QStringList{QStringLiteral("SERVICE ACCESS CODE")});
        if (opens) {
            auto* f = Forms().form<FRMSADM>(forms::FRMSADM);
            EXPECT_TRUE(f->unlocked());
            EXPECT_TRUE(f->isVisible());
        }
    }

    // A login given up opens nothing.
    Forms().unloadAll();
    test::flushDeletes();
    openServicePanelAfterLogin(Forms().show(frmlogin::Name));
    Forms().unload(frmlogin::Name);
    // The login form's deletion and the events still queued are carried out first, so a panel
    // opened merely because the form went away would be noticed.
    test::flushDeletes();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMSADM));
    EXPECT_FALSE(Forms().isLoaded(forms::FRMI));
}

TEST_F(ServicePanelTest, TheRegisterSwitchesSetOnThePanelShowTheRegistersButtonsFromTheNextStart)
{
    ASSERT_TRUE(service::setAccessCode(QStringLiteral("s3rvice!")));
    // On first and then off, so the second round also proves that buttons once shown disappear
    // again.
    for (const QString& value : {QStringLiteral("1"), QStringLiteral("0")}) {
        SCOPED_TRACE(value.toStdString());
        typed = {QStringLiteral("s3rvice!")};
        FRMSADM* f = open();
        ASSERT_TRUE(f->unlocked());
        for (const char* box : {"TXT_SLREG_DR", "TXT_OD_SLIP", "TXT_IT_BL", "TXT_PP_SHOW"})
            f->box(QString::fromLatin1(box))->setText(value);
        prompts.expect(QStringLiteral("DATA UPDATED SUCESSFULLY"));
        QTest::mouseClick(f->Command7, Qt::LeftButton);
        prompts.verifyDone();
        Forms().unload(forms::FRMSADM);

        // Stands for the next start: the saved row is read into S() before the register form is
        // made.
        ASSERT_TRUE(loadSettings(programDb(), S()));
        auto* slr = qobject_cast<FRMSLR*>(Forms().show(forms::FRMSLR));
        ASSERT_TRUE(slr);
        // isVisibleTo asks whether a button would show along with its form, whatever the state of
        // the window itself. The four switches are set together, so a failure names the button but
        // not the switch behind it.
        for (QPushButton* b : {slr->Command6, slr->Command8, slr->Command9, slr->Command10, slr->CMD_BL_IT,
                               slr->Command1, slr->Command3, slr->Command11})
            EXPECT_EQ(b->isVisibleTo(slr), value == QLatin1String("1")) << b->text().toStdString();
        Forms().unload(forms::FRMSLR);
        test::flushDeletes();
    }
}
