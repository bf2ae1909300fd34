// The copy into a server database that desks have only been started on: what a first start
// writes (the settings, the titles, the menu rows of the test-name master, the first user)
// gives way to the copied rows; a row of the lab's own, or a start's row a user changed, keeps
// the copy out.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/BillSave.h"
#include "billing/SampleDraft.h"
#include "common/AppPaths.h"
#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Passwords.h"
#include "data/Schema.h"
#include "data/ServerFileCopy.h"
#include "data/Users.h"
#include "shell/FirstUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace kesta;
using namespace kesta::test;

namespace {

class CopyAfterAStart : public DeskTest {
protected:
    // The start's own menu rows stay, as on a lab's new database.
    bool keepsNewFolderMenuTests() const override { return true; }
    void SetUp() override
    {
        if (!serverUnderTest())
            GTEST_SKIP() << "needs a database server (scripts/test starts one)";
        DeskTest::SetUp();
    }

    // The lab's one-PC file, with its settings and RPT rows, a user, a test of its own and a bill.
    QString labFile()
    {
        const QString path = home.filePath(QStringLiteral("lab.db"));
        QSqlDatabase file = db::createFile(path);
        QString error;
        EXPECT_TRUE(schema::apply(file, Edition::Barcode, &error)) << error.toStdString();
        EXPECT_TRUE(users::add(file, QStringLiteral("ADMIN"), QStringLiteral("pw"), users::SUADM, &error)) << error.toStdString();
        EXPECT_TRUE(db::exec(file, QStringLiteral("INSERT INTO RPTSS (D_DATA_FL, D_COMP_NAME) VALUES ('ZORIVA.db', 'ZEN LAB')"))
                        .isActive());
        EXPECT_TRUE(db::exec(file, QStringLiteral("INSERT INTO RPT (DPASS, RPTS_TY, VATP, DDISp) VALUES ('', '', 0, 100)")).isActive());
        EXPECT_TRUE(db::exec(file, QStringLiteral("INSERT INTO TNMK (TEST_NAME, T_CODE, T_PRICE) VALUES ('CBC', 12, 250)")).isActive());
        EXPECT_TRUE(billing::saveBill(file, sampleDraft(), {}).ok());
        return path;
    }

    bool desksHaveTheirOwnAccount() const { return serverOwner()->user != serverUnderTest()->user; }
};

}  // namespace

TEST_F(CopyAfterAStart, TheCopyCommandTakesADatabaseADeskWasStartedOnAndGivenItsFirstUser)
{
    QString error;
    ASSERT_TRUE(addFirstUser(QStringLiteral("FIRST"), QStringLiteral("first-pw"), users::SUADM, &error)) << error.toStdString();
    ASSERT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM TNMK")), QStringList{QString::number(newFileMenuTests().size())});
    const QString file = labFile();
    db::closeAll();
    ASSERT_TRUE(QFile::copy(file, db::programFolderFile()));
    waitForNoOtherSession();

    // The command as a lab runs it, with the owner's account when the desks have their own.
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(env);
    QStringList arguments{QStringLiteral("--home"), home.path(), QStringLiteral("--copy-to-server")};
    if (desksHaveTheirOwnAccount())
        arguments << QStringLiteral("--owner") << serverOwner()->user;
    run.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kesta_barcode")), arguments);
    ASSERT_TRUE(run.waitForStarted());
    run.write((serverOwner()->password + QLatin1Char('\n')).toUtf8());
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(run.readAllStandardOutput() + run.readAllStandardError());
    ASSERT_EQ(run.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("\ncopied\n"))) << said.toStdString();

    // The lab's rows in the place of the start's: its user, its settings, its tests, its bill.
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME || ':' || P_TYPE FROM USM")), QStringList{"ADMIN:SUADM"});
    const auto admin = users::find(programDb(), QStringLiteral("ADMIN"));
    ASSERT_TRUE(admin);
    EXPECT_TRUE(verifyPassword(QStringLiteral("pw"), admin->passHash));
    EXPECT_EQ(column(QStringLiteral("SELECT D_COMP_NAME FROM RPTSS")), QStringList{"ZEN LAB"});
    EXPECT_EQ(column(QStringLiteral("SELECT TEST_NAME FROM TNMK")), QStringList{"CBC"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(DISTINCT BILL_NO) FROM SALES")), QStringList{"1"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RPT")), QStringList{"1"});
}

TEST_F(CopyAfterAStart, AMenuRowAUserChangedOrATestOfTheLabsOwnIsWorkThatKeepsTheCopyOut)
{
    const QString file = labFile();
    const struct {
        const char* what;
        const char* change;  // on the started database
        int added;           // rows it adds to the start's
    } cases[] = {
        {"nothing changed", nullptr, 0},
        {"a menu row given a price", "UPDATE TNMK SET T_PRICE = 50 WHERE TEST_NAME = 'STOCK'", 0},
        {"a menu row renamed in another letter case", "UPDATE TNMK SET TEST_NAME = 'Stock' WHERE TEST_NAME = 'STOCK'", 0},
        {"a menu row given an access key", "UPDATE TNMK SET AKEY = 'S' WHERE TEST_NAME = 'STOCK'", 0},
        {"a test of the lab's own beside them", "INSERT INTO TNMK (TEST_NAME, T_CODE) VALUES ('ESR', 7)", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A database a desk was only started on.
        db::closeAll();
        ASSERT_TRUE(useServerUnderTest());
        QString error;
        ASSERT_TRUE(ensureProgramDatabase(Edition::Barcode, &error)) << error.toStdString();
        if (c.change)
            sql(QString::fromLatin1(c.change));
        QSqlDatabase owner = db::openServer(*serverOwner(), &error);
        ASSERT_TRUE(owner.isOpen()) << error.toStdString();
        const bool copied = db::copyDatabase(db::fileConnection(file), owner, Edition::Barcode, &error);
        if (!c.change) {
            EXPECT_TRUE(copied) << error.toStdString();
            EXPECT_EQ(column(QStringLiteral("SELECT TEST_NAME FROM TNMK")), QStringList{"CBC"});
            continue;
        }
        EXPECT_FALSE(copied);
        EXPECT_TRUE(error.contains(QStringLiteral("table TNMK holds rows"))) << error.toStdString();
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"0"});
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM TNMK")),
                  QStringList{QString::number(newFileMenuTests().size() + c.added)});
    }
}
