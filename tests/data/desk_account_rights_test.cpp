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
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

using namespace kesta;
using namespace kesta::test;

namespace {

class DesksRights : public DesksOwnAccountTest {
protected:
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

    // The functions: no first user once there are users, a new user has no rights, and a
    // changed password leaves the type.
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

    // Only the desks' account runs them: any other account of the server may not.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM information_schema.routine_privileges WHERE grantee = 'PUBLIC' "
                                    "AND routine_name LIKE 'kesta\\_%user%'")),
              QStringList{"0"});
}

// The route the copy's user step once left open: inside one transaction of its own the desks'
// account sets every row of the lab's work aside, so that the database looks as a first start
// leaves it, puts the users it likes in place, and puts the rows back. Nothing of it gives a
// user a type: the users go in only with the owner's account.
TEST_F(DesksRights, NoUserGetsATypeWithTheLabsRowsSetAsideInsideATransaction)
{
    addUser(QStringLiteral("ADMIN"), QStringLiteral("Pass1"), users::SADM);
    ASSERT_TRUE(billing::saveBill(programDb(), sampleDraft(), {}).ok());
    const QString hash = makePasswordHash(QStringLiteral("evil"));
    QSqlDatabase d = programDb();
    ASSERT_TRUE(d.transaction());
    QStringList aside;
    for (const TableDef& t : schema::tables(Edition::Barcode)) {
        static const QStringList firstStart{"USM", "RPT", "RPTSS", "GN_MAST", "COMPD"};
        if (t.working || firstStart.contains(t.name) || column(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t.name)) == QStringList{"0"})
            continue;
        ASSERT_TRUE(refusal(QStringLiteral("CREATE TEMP TABLE \"aside_%1\" AS SELECT * FROM \"%1\"").arg(t.name)).isEmpty());
        ASSERT_TRUE(refusal(QStringLiteral("DELETE FROM \"%1\"").arg(t.name)).isEmpty());
        aside << t.name;
    }
    ASSERT_TRUE(aside.contains(QStringLiteral("SALES")));
    // Each try in a savepoint of its own, so the transaction goes on to put the rows back.
    const struct {
        const char* what;
        std::function<QString()> attempt;
        const char* refused;
    } tries[] = {
        {"the copy's function of earlier versions",
         [&] {
             return refusal(QStringLiteral("SELECT kesta_copy_users(ARRAY['ADMIN', 'EVIL'], ARRAY[?, ?], ARRAY['SUADM', 'SUADM'])"),
                            {hash, hash});
         },
         "does not exist"},
        {"the copy's own writing of the users",
         [&] {
             QString error;
             return users::replaceAll(d, {{QStringLiteral("ADMIN"), hash, users::SUADM}, {QStringLiteral("EVIL"), hash, users::SUADM}},
                                      &error)
                 ? QString()
                 : error;
         },
         "permission denied"},
        {"a first user", [&] { return refusal(QStringLiteral("SELECT kesta_add_first_user('EVIL', ?, 'SUADM')"), {hash}); },
         "already has users"},
    };
    for (const auto& t : tries) {
        SCOPED_TRACE(t.what);
        ASSERT_TRUE(refusal(QStringLiteral("SAVEPOINT try_it")).isEmpty());
        const QString error = t.attempt();
        EXPECT_TRUE(error.contains(QString::fromLatin1(t.refused))) << error.toStdString();
        ASSERT_TRUE(refusal(QStringLiteral("ROLLBACK TO SAVEPOINT try_it")).isEmpty());
    }
    for (const QString& name : aside)
        ASSERT_TRUE(refusal(QStringLiteral("INSERT INTO \"%1\" SELECT * FROM \"aside_%1\"").arg(name)).isEmpty());
    ASSERT_TRUE(d.commit());
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME || ':' || P_TYPE FROM USM ORDER BY rowid")), QStringList{"ADMIN:SADM"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"1"});

    // The copy itself, as the desks' account, says whose account it needs and copies nothing.
    QSqlDatabase file = db::createFile(home.filePath(QStringLiteral("lab.db")));
    QString error;
    ASSERT_TRUE(schema::apply(file, Edition::Barcode, &error)) << error.toStdString();
    ASSERT_TRUE(users::add(file, QStringLiteral("EVIL"), QStringLiteral("evil"), users::SUADM, &error));
    ASSERT_TRUE(refusal(QStringLiteral("DELETE FROM SALES")).isEmpty());
    ASSERT_TRUE(refusal(QStringLiteral("DELETE FROM DSALE")).isEmpty());
    EXPECT_FALSE(db::copyDatabase(file, programDb(), Edition::Barcode, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("--owner"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Nothing was copied"))) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME || ':' || P_TYPE FROM USM ORDER BY rowid")), QStringList{"ADMIN:SADM"});
}

// The owner's copy into a database whose desks have an account of their own waits for the
// preparing that gives them their rights: a copy made before would leave them none.
TEST_F(DesksRights, TheOwnersCopyGoesOnlyIntoAPreparedDatabase)
{
    db::closeAll();
    QString error;
    QSqlDatabase owner = db::openServer(*serverOwner(), &error);
    ASSERT_TRUE(owner.isOpen()) << error.toStdString();
    ASSERT_TRUE(QSqlQuery(owner).exec(QStringLiteral("DROP SCHEMA public CASCADE")));
    ASSERT_TRUE(QSqlQuery(owner).exec(QStringLiteral("CREATE SCHEMA public")));
    owner.close();
    {
        QSqlDatabase file = db::createFile(db::programFolderFile() + QStringLiteral(".new"));
        ASSERT_TRUE(schema::apply(file, Edition::Barcode, &error)) << error.toStdString();
        ASSERT_TRUE(users::add(file, QStringLiteral("ADMIN"), QStringLiteral("pw"), users::SUADM, &error));
    }
    db::closeAll();
    ASSERT_TRUE(QFile::rename(db::programFolderFile() + QStringLiteral(".new"), db::programFolderFile()));
    waitForNoOtherSession();
    EXPECT_FALSE(db::copyProgramDatabase(true, Edition::Barcode, &error, {}, {serverOwner()->user, serverOwner()->password}));
    EXPECT_TRUE(error.contains(QStringLiteral("--prepare-server --owner %1").arg(serverOwner()->user))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Nothing was copied"))) << error.toStdString();
}

// A database prepared by an earlier version still has the copy's function the desks could run:
// desks are not let in until the owner prepares it again, which takes the function away.
TEST_F(DesksRights, ADatabaseThatStillHasTheOldCopyFunctionIsPreparedAgainBeforeDesksWork)
{
    sql(QStringLiteral("CREATE FUNCTION kesta_copy_users(p_names text[], p_passes text[], p_types text[]) RETURNS void "
                       "LANGUAGE sql SECURITY DEFINER AS $$ SELECT NULL::void $$"));
    QString error;
    ASSERT_TRUE(runAsOwner(
        QStringLiteral("GRANT EXECUTE ON FUNCTION kesta_copy_users(text[], text[], text[]) TO \"%1\"").arg(serverUnderTest()->user),
        &error))
        << error.toStdString();
    db::closeAll();
    EXPECT_FALSE(ensureProgramDatabase(Edition::Barcode, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("--prepare-server"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Nothing was changed"))) << error.toStdString();

    ASSERT_TRUE(prepareServerDatabase(serverOwner()->user, serverOwner()->password, Edition::Barcode, &error))
        << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT to_regprocedure('kesta_copy_users(text[], text[], text[])') IS NULL")),
              QStringList{"true"});
    EXPECT_TRUE(ensureProgramDatabase(Edition::Barcode, &error)) << error.toStdString();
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

// Anyone holding the desks' password may change the account's own defaults in its database
// and any session's own limits: what binds a client that sets nothing can be undone so. The
// program's own sessions set their limits themselves and are held to them whatever the
// account's defaults say.
class DeskSessionLimits : public DeskTest {
protected:
    void SetUp() override
    {
        if (!serverUnderTest())
            GTEST_SKIP() << "needs a database server (scripts/test starts one)";
        DeskTest::SetUp();
        const QStringList kept = column(QStringLiteral("SELECT unnest(setconfig) FROM pg_db_role_setting WHERE setrole = "
                                                       "(SELECT oid FROM pg_roles WHERE rolname = current_user) AND "
                                                       "setdatabase = (SELECT oid FROM pg_database WHERE datname = "
                                                       "current_database())"));
        for (const QString& setting : kept)
            defaults_ << setting;
    }
    void TearDown() override
    {
        // The account's defaults as the test found them.
        if (serverUnderTest()) {
            for (const char* name : {"lock_timeout", "idle_in_transaction_session_timeout"})
                roleStatement(QStringLiteral("RESET %1").arg(QString::fromLatin1(name)));
            for (const QString& setting : defaults_)
                roleStatement(QStringLiteral("SET %1 = '%2'").arg(setting.section(u'=', 0, 0), setting.section(u'=', 1)));
        }
        DeskTest::TearDown();
    }
    // ALTER ROLE for the desks' account itself in this database, as that account.
    QString roleStatement(const QString& change)
    {
        QString error;
        db::exec(programDb(), QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE \"%1\" %2").arg(serverUnderTest()->name, change),
                 {}, &error);
        return error;
    }
    // The limits a session is held to.
    static QStringList limitsOf(const QSqlDatabase& d)
    {
        QStringList shown;
        for (const char* name : {"lock_timeout", "idle_in_transaction_session_timeout"}) {
            QSqlQuery q(d);
            shown << (q.exec(QStringLiteral("SHOW %1").arg(QString::fromLatin1(name))) && q.next() ? q.value(0).toString()
                                                                                                   : q.lastError().text());
        }
        return shown;
    }
    QStringList defaults_;
};

TEST_F(DeskSessionLimits, TheProgramsSessionsKeepTheirLimitsWhenTheAccountsDefaultsAreTakenAway)
{
    for (const char* name : {"lock_timeout", "idle_in_transaction_session_timeout"})
        EXPECT_EQ(roleStatement(QStringLiteral("RESET %1").arg(QString::fromLatin1(name))), QString()) << name;
    // A client that sets nothing is now held to nothing.
    QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("kesta:plain-client"));
    plain.setHostName(serverUnderTest()->host);
    plain.setPort(serverUnderTest()->port);
    plain.setDatabaseName(serverUnderTest()->name);
    plain.setUserName(serverUnderTest()->user);
    plain.setPassword(serverUnderTest()->password);
    ASSERT_TRUE(plain.open()) << plain.lastError().text().toStdString();
    EXPECT_EQ(limitsOf(plain), (QStringList{"0", "0"}));
    // And a session may set its own off whatever the defaults.
    ASSERT_TRUE(QSqlQuery(plain).exec(QStringLiteral("SET lock_timeout = 0")));
    plain.close();

    // The program's own sessions, the desk's one and any other it opens, are held to the
    // program's limits.
    db::closeAll();
    QString error;
    QSqlDatabase desk = db::serverConnection(&error);
    ASSERT_TRUE(desk.isOpen()) << error.toStdString();
    EXPECT_EQ(limitsOf(desk), (QStringList{"8s", "5s"}));
    QSqlDatabase other = db::openServer(*serverUnderTest(), &error);
    ASSERT_TRUE(other.isOpen()) << error.toStdString();
    EXPECT_EQ(limitsOf(other), (QStringList{"8s", "5s"}));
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

    // The owner's account copies when the desks have one of their own.
    db::ServerAccount owner;
    if (serverOwner()->user != serverUnderTest()->user)
        owner = {serverOwner()->user, serverOwner()->password};
    QSqlDatabase desk = anotherDesk();
    ASSERT_TRUE(desk.isOpen());
    EXPECT_FALSE(db::copyProgramDatabase(true, Edition::Barcode, &error, {}, owner));
    EXPECT_TRUE(error.contains(QStringLiteral("1 other connection(s)"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Nothing was copied"))) << error.toStdString();
    // No bill there; a database of one account that no desk has started on has no tables yet.
    if (column(QStringLiteral("SELECT to_regclass('sales') IS NOT NULL")) == QStringList{"true"})
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"0"});
    desk.close();
    db::closeAll();
    waitForNoOtherSession();

    ASSERT_TRUE(db::copyProgramDatabase(true, Edition::Barcode, &error, {}, owner)) << error.toStdString();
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
