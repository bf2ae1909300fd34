// What the desks' account of a server may do, tried as that account: rows of the lab's work,
// but users only through the owner's functions (no change of type, no new user with rights,
// no password column), the session limits on the account itself, and no connection to the
// owner's other databases. Then the copy into a server beside a running desk, and the
// program folder the command-line work leaves behind.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/BillSave.h"
#include "billing/SampleDraft.h"
#include "common/AppPaths.h"
#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/ServerFileCopy.h"
#include "data/Passwords.h"
#include "data/Schema.h"
#include "data/Users.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

using namespace kesta;
using namespace kesta::test;

namespace {

class DesksRights : public DeskTest {
protected:
    void SetUp() override
    {
        const auto desk = serverUnderTest();
        if (!desk || serverOwner()->user == desk->user)
            GTEST_SKIP() << "needs a database server whose desks have an account of their own (scripts/test)";
        DeskTest::SetUp();
    }

    // A statement as the desks' account: the server's refusal, empty when it ran.
    QString refusal(const QString& statement, const QVariantList& values = {})
    {
        QString error;
        return db::exec(programDb(), statement, values, &error).isActive() ? QString() : error;
    }
};

bool deniedByRights(const QString& error)
{
    return error.contains(QStringLiteral("permission denied"));
}

}  // namespace

TEST_F(DesksRights, TheDesksAccountWritesNoUserRowAndReadsNoPasswordColumn)
{
    const QString hash = makePasswordHash(QStringLiteral("intruder"));
    // Even the first user of an empty database is one of the types with rights.
    const QString untyped = refusal(QStringLiteral("SELECT kesta_add_first_user('RAVI', ?, 'SUPER')"), {hash});
    EXPECT_TRUE(untyped.contains(QStringLiteral("SUADM, SADM or ADM"))) << untyped.toStdString();
    addUser(QStringLiteral("RAVI"), QStringLiteral("Pass1"), users::SADM);
    const struct {
        const char* statement;
        QVariantList values;
    } denied[] = {
        {"UPDATE USM SET P_TYPE = 'SUADM'", {}},
        {"UPDATE USM SET PASS = ? WHERE USER_NAME = 'RAVI'", {hash}},
        {"INSERT INTO USM (USER_NAME, PASS, P_TYPE) VALUES ('INTRUDER', ?, 'SUADM')", {hash}},
        {"DELETE FROM USM", {}},
        {"SELECT PASS FROM USM", {}},
        {"SELECT * FROM USM", {}},
        {"TRUNCATE USM", {}},
    };
    for (const auto& d : denied) {
        SCOPED_TRACE(d.statement);
        const QString error = refusal(QString::fromLatin1(d.statement), d.values);
        EXPECT_TRUE(deniedByRights(error)) << error.toStdString();
    }
    // What the program reads of the table itself: the names and types (the user filter of the
    // registers), and one named user's row for the login.
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME || ':' || P_TYPE FROM USM")), QStringList{"RAVI:SADM"});
    const auto ravi = users::find(programDb(), QStringLiteral("ravi"));
    ASSERT_TRUE(ravi);
    EXPECT_TRUE(verifyPassword(QStringLiteral("Pass1"), ravi->passHash));

    // The functions: no first user once there are users, a new user has no rights, a
    // changed password leaves the type, and the copy's replacing of users is refused once
    // the database holds work.
    QString error = refusal(QStringLiteral("SELECT kesta_add_first_user('INTRUDER', ?, 'SUADM')"), {hash});
    EXPECT_TRUE(error.contains(QStringLiteral("already has users"))) << error.toStdString();
    EXPECT_TRUE(refusal(QStringLiteral("SELECT kesta_add_user('INTRUDER', ?)"), {hash}).isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT '[' || P_TYPE || ']' FROM USM WHERE USER_NAME = 'INTRUDER'")),
              QStringList{"[    ]"});
    const auto rows = users::rowsNamed(programDb(), QStringLiteral("RAVI"), &error);
    ASSERT_TRUE(rows && rows->size() == 1) << error.toStdString();
    error = refusal(QStringLiteral("SELECT kesta_change_user(?, 'not the hash', 'RAVI', ?)"), {rows->at(0).rowid, hash});
    EXPECT_TRUE(error.contains(QStringLiteral("changed or removed meanwhile"))) << error.toStdString();
    EXPECT_TRUE(users::changeNameAndPassword(programDb(), rows->at(0).rowid, rows->at(0).passHash, QStringLiteral("RAVI K"),
                                             hash, &error))
        << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME || ':' || P_TYPE FROM USM ORDER BY rowid")),
              (QStringList{"RAVI K:SADM", "INTRUDER:    "}));
    ASSERT_TRUE(billing::saveBill(programDb(), sampleDraft(), {}).ok());
    error = refusal(QStringLiteral("SELECT kesta_copy_users(ARRAY['INTRUDER'], ARRAY[?], ARRAY['SUADM'])"), {hash});
    EXPECT_TRUE(error.contains(QStringLiteral("holds rows"))) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM USM WHERE P_TYPE = 'SUADM'")), QStringList{"0"});

    // Only the desks' account runs them: any other account of the server may not.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM information_schema.routine_privileges WHERE grantee = 'PUBLIC' "
                                    "AND routine_name LIKE 'kesta\\_%user%'")),
              QStringList{"0"});
}

TEST_F(DesksRights, TheSessionLimitsHoldOnTheAccountItselfAndItReachesNoOtherDatabaseOfTheOwner)
{
    QString error;
    QSqlDatabase other = db::openServer(*serverUnderTest(), &error);
    ASSERT_TRUE(other.isOpen()) << error.toStdString();
    // A client that sets nothing (RESET gives the account's own defaults back).
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec(QStringLiteral("RESET ALL")));
    for (const auto& [setting, value] : {std::pair{"lock_timeout", "8s"}, std::pair{"idle_in_transaction_session_timeout", "5s"}}) {
        ASSERT_TRUE(q.exec(QStringLiteral("SHOW %1").arg(QString::fromLatin1(setting))) && q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(value)) << setting;
    }
    other.close();

    const QString otherDatabase = qEnvironmentVariable("KESTA_TEST_PGOTHERDB");
    if (otherDatabase.isEmpty())
        GTEST_SKIP() << "no other database of the owner named (KESTA_TEST_PGOTHERDB, scripts/test)";
    db::ServerSettings elsewhere = *serverUnderTest();
    elsewhere.name = otherDatabase;
    QSqlDatabase refused = db::openServer(elsewhere, &error);
    EXPECT_FALSE(refused.isOpen());
    EXPECT_TRUE(error.contains(QStringLiteral("permission denied"))) << error.toStdString();
    // The owner still reaches it.
    elsewhere.user = serverOwner()->user;
    elsewhere.password = serverOwner()->password;
    QSqlDatabase owners = db::openServer(elsewhere, &error);
    EXPECT_TRUE(owners.isOpen()) << error.toStdString();
    owners.close();
}

class CopyBesideDesks : public DeskTest {};

TEST_F(CopyBesideDesks, TheCopyIntoAServerWaitsForNoDeskItBeginsOnlyWithNoOtherConnectionAndKeepsThePasswords)
{
    if (!serverUnderTest())
        GTEST_SKIP() << "needs a database server (scripts/test starts one)";
    QString error;
    const QString staged = AppPaths::file(QStringLiteral("ZORIVA-file.db"));
    {
        QSqlDatabase file = db::createFile(staged);
        ASSERT_TRUE(schema::apply(file, Edition::Barcode, &error)) << error.toStdString();
        ASSERT_TRUE(users::add(file, QStringLiteral("ADMIN"), QStringLiteral("pw"), users::SUADM, &error));
        ASSERT_TRUE(db::exec(file, QStringLiteral("INSERT INTO RPTSS (D_DATA_FL) VALUES ('ZORIVA.db')")).isActive());
        ASSERT_TRUE(billing::saveBill(file, sampleDraft(), {}).ok());
    }
    db::closeAll();
    ASSERT_TRUE(QFile::rename(staged, db::programFolderFile()));
    ASSERT_TRUE(useServerUnderTest());

    QSqlDatabase desk = anotherDesk();
    ASSERT_TRUE(desk.isOpen());
    EXPECT_FALSE(db::copyProgramDatabase(true, Edition::Barcode, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("1 other connection(s)"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Nothing was copied"))) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"0"});
    desk.close();
    // The server ends the closed session's process a moment after the desk has gone.
    for (int i = 0; i < 100 && column(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                     "current_database() AND pid <> pg_backend_pid()"))
                                   != QStringList{"0"};
         ++i)
        QThread::msleep(50);

    ASSERT_TRUE(db::copyProgramDatabase(true, Edition::Barcode, &error)) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(DISTINCT BILL_NO) FROM SALES")), QStringList{"1"});
    auto admin = users::find(programDb(), QStringLiteral("ADMIN"));
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->type, users::SUADM);
    EXPECT_TRUE(verifyPassword(QStringLiteral("pw"), admin->passHash));

    // And back into a new file, the users with their passwords and types.
    db::closeAll();
    ASSERT_TRUE(QFile::rename(db::programFolderFile(), AppPaths::file(QStringLiteral("before.db"))));
    ASSERT_TRUE(db::copyProgramDatabase(false, Edition::Barcode, &error)) << error.toStdString();
    admin = users::find(db::fileConnection(db::programFolderFile()), QStringLiteral("ADMIN"));
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->type, users::SUADM);
    EXPECT_TRUE(verifyPassword(QStringLiteral("pw"), admin->passHash));
}

// The commands that work on a program folder without starting a desk (preparing a server,
// copying) leave it as every start does: the folder and its files its owner's only, also when
// the command then stops (here: kesta.ini names no server).
TEST(CommandFolder, PreparingAndCopyingLeaveAHandMadeFolderAndItsFilesTheOwnersOnly)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kesta_barcode"));
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    for (const QStringList& command : {QStringList{QStringLiteral("--prepare-server"), QStringLiteral("--owner"), QStringLiteral("OWNER")},
                                       QStringList{QStringLiteral("--copy-to-server")}}) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString home = dir.filePath(QStringLiteral("lab"));
        ASSERT_TRUE(QDir().mkpath(home));
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(home, open | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
        for (const char* name : {"ZORIVA.db", "kesta.ini"}) {
            QFile f(QDir(home).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_TRUE(QFile::setPermissions(f.fileName(), open));
        }
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        run.setProcessEnvironment(env);
        run.start(program, QStringList{QStringLiteral("--home"), home} + command);
        ASSERT_TRUE(run.waitForStarted());
        run.write("owner-password\n");
        run.closeWriteChannel();
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_NE(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        // The owner's, the group's and the others' bits (Qt also reports the running user's).
        auto mode = [](const QString& path) { return int(QFile::permissions(path)) & 0x7077; };
        EXPECT_EQ(mode(home), 0x7000);
        for (const char* name : {"ZORIVA.db", "kesta.ini"})
            EXPECT_EQ(mode(QDir(home).filePath(QString::fromLatin1(name))), 0x6000) << name;
    }
}
