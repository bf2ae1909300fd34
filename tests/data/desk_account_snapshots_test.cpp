// What a session of the desks' account cannot get out of the users' functions and the
// supervisor password, whatever transaction it runs them in: each attack is a session of its
// own (as psql would be), in each isolation level, racing the program's own sessions where the
// attack needs a race; each is refused and leaves nothing written.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Passwords.h"
#include "data/Schema.h"
#include "data/ServerFileCopy.h"
#include "data/Users.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <memory>

using namespace kesta;
using namespace kesta::test;

namespace {

const char* const kLevels[] = {"READ COMMITTED", "REPEATABLE READ", "SERIALIZABLE"};

// A session of the desks' account of its own, none of the program's settings on it.
class Session {
public:
    explicit Session(const QString& tag, const db::ServerSettings& account)
    {
        d_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("kesta:session:") + tag);
        d_.setHostName(account.host);
        d_.setPort(account.port);
        d_.setDatabaseName(account.name);
        d_.setUserName(account.user);
        d_.setPassword(account.password);
        EXPECT_TRUE(d_.open()) << d_.lastError().text().toStdString();
    }
    ~Session()
    {
        last_.reset();
        const QString name = d_.connectionName();
        d_.close();
        d_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    // Runs a statement; the server's refusal, empty when it ran.
    QString run(const QString& statement, const QVariantList& values = {})
    {
        // The statement before is let go only now: a prepared one that failed is freed once
        // its transaction can take statements again.
        auto next = std::make_unique<QSqlQuery>(d_);
        QSqlQuery& q = *next;
        bool ok = values.isEmpty() ? q.exec(statement) : q.prepare(statement);
        for (const QVariant& v : values)
            q.addBindValue(v);
        ok = ok && (values.isEmpty() || q.exec());
        last_ = std::move(next);
        return ok ? QString() : q.lastError().databaseText() + QLatin1Char(' ') + q.lastError().text();
    }
    // A statement tried in a savepoint, so that the transaction goes on after a refusal.
    QString attempt(const QString& statement, const QVariantList& values = {})
    {
        EXPECT_EQ(run(QStringLiteral("SAVEPOINT attempt")), QString());
        const QString refusal = run(statement, values);
        EXPECT_EQ(run(refusal.isEmpty() ? QStringLiteral("RELEASE SAVEPOINT attempt")
                                        : QStringLiteral("ROLLBACK TO SAVEPOINT attempt")),
                  QString());
        return refusal;
    }
    int pid()
    {
        QSqlQuery q(d_);
        return q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next() ? q.value(0).toInt() : 0;
    }

private:
    QSqlDatabase d_;
    std::unique_ptr<QSqlQuery> last_;
};

class DeskSnapshots : public DesksOwnAccountTest {
protected:
    void SetUp() override
    {
        DesksOwnAccountTest::SetUp();
        if (IsSkipped())
            return;
        hash_ = makePasswordHash(QStringLiteral("evil"));
    }
    QStringList users() { return column(QStringLiteral("SELECT USER_NAME || ':' || P_TYPE FROM USM ORDER BY rowid")); }
    struct FileUser {
        QString name, password, type;
    };
    // The program folder's data file made anew with these users, as the owner's copy into a
    // server takes it; the server under test in use again, with no other session on it.
    void fileWithUsers(std::initializer_list<FileUser> fileUsers)
    {
        QString error;
        db::closeAll();
        const QString staged = home.filePath(QStringLiteral("staged.db"));
        QFile::remove(staged);
        {
            QSqlDatabase file = db::createFile(staged);
            ASSERT_TRUE(schema::apply(file, Edition::Barcode, &error)) << error.toStdString();
            for (const FileUser& u : fileUsers)
                ASSERT_TRUE(users::add(file, u.name, u.password, u.type, &error)) << error.toStdString();
        }
        db::closeAll();
        QFile::remove(db::programFolderFile());
        ASSERT_TRUE(QFile::rename(staged, db::programFolderFile()));
        ASSERT_TRUE(useServerUnderTest());
        db::closeAll();
        waitForNoOtherSession();
    }
    void asOwner(const QString& statement, const QVariantList& values = {})
    {
        QString error;
        EXPECT_TRUE(runAsOwner(statement, values, &error)) << statement.toStdString() << ": " << error.toStdString();
    }
    QString hash_;
};

bool says(const QString& refusal, const char* text)
{
    return refusal.contains(QString::fromLatin1(text), Qt::CaseInsensitive);
}

}  // namespace

// A session that read "no users" in its snapshot before the lab's first user went in calls the
// first-user function minutes later: in no isolation level does it add a user beside the lab's.
TEST_F(DeskSnapshots, NoFirstUserBesideTheLabsWhateverSnapshotTheCallerHolds)
{
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        asOwner(QStringLiteral("DELETE FROM USM"));
        Session evil(QStringLiteral("evil"), *serverUnderTest());
        ASSERT_EQ(evil.run(QStringLiteral("BEGIN ISOLATION LEVEL %1").arg(QString::fromLatin1(level))), QString());
        ASSERT_EQ(evil.run(QStringLiteral("SELECT count(*) FROM usm")), QString());
        // The desk's first start adds the lab's first user meanwhile.
        QString error;
        ASSERT_TRUE(users::addInItsOwnWrite(programDb(), QStringLiteral("LAB"), QStringLiteral("pw"), users::SUADM,
                                            users::Adding::FirstUserOnly, &error))
            << error.toStdString();
        const QString refusal = evil.attempt(QStringLiteral("SELECT kesta_add_first_user('EVIL', ?, 'SUADM')"), {hash_});
        EXPECT_TRUE(says(refusal, "already has users") || says(refusal, "READ COMMITTED")) << refusal.toStdString();
        EXPECT_EQ(evil.run(QStringLiteral("COMMIT")), QString());
        EXPECT_EQ(users(), QStringList{"LAB:SUADM"});
    }
}

// The same on the copy path: the session takes its snapshot while the owner's copy into a new
// database runs, and calls the function once the copy has put the lab's users in place.
TEST_F(DeskSnapshots, NoFirstUserBesideTheUsersTheOwnersCopyPutInPlace)
{
    for (const char* level : {"REPEATABLE READ", "SERIALIZABLE"}) {
        SCOPED_TRACE(level);
        QString error;
        ASSERT_NO_FATAL_FAILURE(fileWithUsers({{QStringLiteral("ADMIN"), QStringLiteral("pw"), users::SUADM}}));

        std::unique_ptr<Session> evil;
        const auto during = [&](const db::CopyProgress&) {
            if (evil)
                return;
            evil = std::make_unique<Session>(QStringLiteral("evil"), *serverUnderTest());
            EXPECT_EQ(evil->run(QStringLiteral("BEGIN ISOLATION LEVEL %1").arg(QString::fromLatin1(level))), QString());
            EXPECT_EQ(evil->run(QStringLiteral("SELECT 1")), QString());  // the snapshot, before the copy commits
        };
        ASSERT_TRUE(db::copyProgramDatabase(true, Edition::Barcode, &error, during,
                                            {serverOwner()->user, serverOwner()->password}))
            << error.toStdString();
        ASSERT_TRUE(evil);
        const QString refusal = evil->attempt(QStringLiteral("SELECT kesta_add_first_user('EVIL', ?, 'SUADM')"), {hash_});
        EXPECT_TRUE(says(refusal, "READ COMMITTED")) << refusal.toStdString();
        EXPECT_EQ(evil->run(QStringLiteral("COMMIT")), QString());
        evil.reset();
        EXPECT_EQ(users(), QStringList{"ADMIN:SUADM"});
    }
}

// A session holding an older snapshot adds, or renames its own user to, a name another desk has
// just given a user: refused in every isolation level, and nothing is stored.
TEST_F(DeskSnapshots, NoSecondUserOfANameWhateverSnapshotTheCallerHolds)
{
    addUser(QStringLiteral("BOSS"), QStringLiteral("pw"), users::SADM);
    addUser(QStringLiteral("MINE"), QStringLiteral("mine"), users::NO_RIGHTS);
    QString error;
    const auto mine = users::rowsNamed(programDb(), QStringLiteral("MINE"), &error);
    ASSERT_TRUE(mine && mine->size() == 1) << error.toStdString();
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        asOwner(QStringLiteral("DELETE FROM USM WHERE USER_NAME = 'RACER'"));
        Session a(QStringLiteral("a"), *serverUnderTest());
        ASSERT_EQ(a.run(QStringLiteral("BEGIN ISOLATION LEVEL %1").arg(QString::fromLatin1(level))), QString());
        ASSERT_EQ(a.run(QStringLiteral("SELECT count(*) FROM usm WHERE user_name = 'RACER'")), QString());
        // Another desk's user master adds RACER meanwhile.
        ASSERT_TRUE(users::addWithoutRights(programDb(), QStringLiteral("RACER"), hash_, &error)) << error.toStdString();
        QString refusal = a.attempt(QStringLiteral("SELECT kesta_add_user('racer', ?)"), {hash_});
        EXPECT_TRUE(says(refusal, "in use") || says(refusal, "READ COMMITTED")) << refusal.toStdString();
        refusal = a.attempt(QStringLiteral("SELECT kesta_change_user(?, ?, 'racer', ?)"),
                            {mine->at(0).rowid, mine->at(0).passHash, hash_});
        EXPECT_TRUE(says(refusal, "in use") || says(refusal, "READ COMMITTED")) << refusal.toStdString();
        EXPECT_EQ(a.run(QStringLiteral("COMMIT")), QString());
        EXPECT_EQ(users(), (QStringList{"BOSS:SADM", "MINE:    ", "RACER:    "}));
    }
    // Nor does a writer that takes no lock at all put one in: the table keeps one user to a
    // name as the login compares names.
    QString refusal;
    EXPECT_FALSE(runAsOwner(QStringLiteral("INSERT INTO USM (USER_NAME, PASS, P_TYPE) VALUES ('Racer', ?, 'SUADM')"),
                            {hash_}, &refusal));
    EXPECT_TRUE(says(refusal, "duplicate key")) << refusal.toStdString();
    EXPECT_EQ(users(), (QStringList{"BOSS:SADM", "MINE:    ", "RACER:    "}));
}

// The owner's command adds a user while a desks' session holds the users' table and adds the
// same name in other letter case: the command waits for it, sees the name taken, and says so;
// it is never told "added" beside a row the login would find first.
TEST_F(DeskSnapshots, TheOwnersAddUserWaitsForTheDesksSessionAndRefusesTheNameItTook)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kesta_barcode"));
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    addUser(QStringLiteral("BOSS"), QStringLiteral("pw"), users::SADM);
    db::closeAll();
    Session desks(QStringLiteral("desks"), *serverUnderTest());
    // The session holds the table as long as it likes.
    ASSERT_EQ(desks.run(QStringLiteral("SET idle_in_transaction_session_timeout = 0")), QString());
    ASSERT_EQ(desks.run(QStringLiteral("BEGIN")), QString());
    ASSERT_EQ(desks.run(QStringLiteral("SELECT kesta_add_user('newboss', ?)"), {hash_}), QString());

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(env);
    run.start(program, {QStringLiteral("--home"), home.path(), QStringLiteral("--add-user"), QStringLiteral("NEWBOSS"),
                        QStringLiteral("--type"), QStringLiteral("SUADM"), QStringLiteral("--owner"), serverOwner()->user});
    ASSERT_TRUE(run.waitForStarted());
    run.write((serverOwner()->password + QStringLiteral("\nBossPass\n")).toUtf8());
    ASSERT_TRUE(run.waitForBytesWritten(5000));
    run.closeWriteChannel();
    // The command's session waits for the desks' session's lock on the users' table.
    Session look(QStringLiteral("look"), *serverOwner());
    bool waiting = false;
    QElapsedTimer waited;
    waited.start();
    while (!waiting && waited.elapsed() < 6000 && run.state() != QProcess::NotRunning) {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("kesta:session:look")));
        waiting = q.exec(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted AND relation = 'usm'::regclass"))
                  && q.next() && q.value(0).toInt() > 0;
        QThread::msleep(20);
    }
    EXPECT_TRUE(waiting);
    ASSERT_EQ(desks.run(QStringLiteral("COMMIT")), QString());
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput()), err = QString::fromUtf8(run.readAllStandardError());
    EXPECT_NE(run.exitCode(), 0) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("added"))) << out.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("the user name NEWBOSS is in use: nothing was added"))) << err.toStdString();
    EXPECT_EQ(users(), (QStringList{"BOSS:SADM", "newboss:    "}));
}

// The supervisor password: the desks' account writes the RPT row's other columns, but the
// password's hash only through the functions, in no isolation level by hand.
TEST_F(DeskSnapshots, TheSupervisorPasswordIsWrittenOnlyThroughItsChecks)
{
    const QString present = makePasswordHash(QStringLiteral("Sup3r"));
    sql(QStringLiteral("UPDATE RPT SET DPASS = ?"), {present});
    addUser(QStringLiteral("CLERK"), QStringLiteral("clerk"), users::NO_RIGHTS);
    addUser(QStringLiteral("DESK"), QStringLiteral("desk"), users::ADM);
    QString error;
    const auto clerk = users::rowsNamed(programDb(), QStringLiteral("CLERK"), &error);
    ASSERT_TRUE(clerk && clerk->size() == 1) << error.toStdString();
    const struct {
        const char* what;
        const char* statement;
        QVariantList values;
        const char* refused;
    } attacks[] = {
        {"a hash of one's own", "UPDATE RPT SET DPASS = ?", {hash_}, "permission denied"},
        {"a user's hash", "UPDATE RPT SET DPASS = (SELECT pass FROM kesta_user_rows('CLERK'))", {}, "permission denied"},
        {"a second row", "INSERT INTO RPT (DPASS, RPTS_TY, VATP, DDISp) VALUES (?, '', 0, 100)", {hash_}, "permission denied"},
        {"the row away", "DELETE FROM RPT", {}, "permission denied"},
        {"the panel's function, not knowing the present hash", "SELECT kesta_change_supervisor_password(?, ?)",
         {hash_, makePasswordHash(QStringLiteral("x"))}, "not the one checked"},
        {"the panel's function, to a user's hash", "SELECT kesta_change_supervisor_password(?, ?)",
         {present, clerk->at(0).passHash}, "no user's password hash"},
        {"the panel's function, to a plain text", "SELECT kesta_change_supervisor_password(?, 'Sup3r')", {present},
         "password hash only"},
    };
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        Session s(QStringLiteral("s"), *serverUnderTest());
        ASSERT_EQ(s.run(QStringLiteral("BEGIN ISOLATION LEVEL %1").arg(QString::fromLatin1(level))), QString());
        for (const auto& a : attacks) {
            SCOPED_TRACE(a.what);
            const QString refusal = s.attempt(QString::fromLatin1(a.statement), a.values);
            EXPECT_TRUE(says(refusal, a.refused)) << refusal.toStdString();
        }
        // The other columns stay the desks'.
        EXPECT_EQ(s.attempt(QStringLiteral("UPDATE RPT SET VATP = 7, DDISp = 80, RPTS_TY = 'X'")), QString());
        EXPECT_EQ(s.run(QStringLiteral("COMMIT")), QString());
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RPT")), QStringList{"1"});
        EXPECT_EQ(column(QStringLiteral("SELECT DPASS FROM RPT")), QStringList{present});
    }
    // A change of a user of no rights leaves it; the ADM user's checked change sets it, to the
    // same new password.
    const QString renewed = makePasswordHash(QStringLiteral("clerk2"));
    ASSERT_TRUE(users::changeNameAndPassword(programDb(), clerk->at(0).rowid, clerk->at(0).passHash, QStringLiteral("CLERK"),
                                             renewed, &error))
        << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT DPASS FROM RPT")), QStringList{present});
    const auto desk = users::rowsNamed(programDb(), QStringLiteral("DESK"), &error);
    ASSERT_TRUE(desk && desk->size() == 1) << error.toStdString();
    const QString adm = makePasswordHash(QStringLiteral("DESK2"));
    ASSERT_TRUE(users::changeNameAndPassword(programDb(), desk->at(0).rowid, desk->at(0).passHash, QStringLiteral("DESK"),
                                             adm, &error))
        << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT DPASS FROM RPT")), QStringList{adm});
    // The panel's change, in place of the present password it was unlocked against.
    const QString panel = makePasswordHash(QStringLiteral("Panel"));
    EXPECT_TRUE(users::changeSupervisorPassword(programDb(), adm, panel, &error)) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT DPASS FROM RPT")), QStringList{panel});
    EXPECT_FALSE(users::changeSupervisorPassword(programDb(), adm, hash_, &error));
    EXPECT_EQ(column(QStringLiteral("SELECT DPASS FROM RPT")), QStringList{panel});
}

// A database an earlier version prepared may hold a second user of a name. The desks wait for
// the owner's preparing, which sets that row aside (the login never reached it) and keeps the
// first, and says so; the desks then start on it.
TEST_F(DeskSnapshots, ThePreparingSetsASecondUserOfANameAsideAndSaysSo)
{
    {
        // As an earlier version left it: neither the index nor the panel's function.
        Session owner(QStringLiteral("owner"), *serverOwner());
        ASSERT_EQ(owner.run(QStringLiteral("DROP INDEX usm_login_name")), QString());
        ASSERT_EQ(owner.run(QStringLiteral("DROP FUNCTION kesta_change_supervisor_password(text, text)")), QString());
    }
    addUser(QStringLiteral("RAVI"), QStringLiteral("pw"), users::SADM);
    addUser(QStringLiteral("ravi"), QStringLiteral("evil"), users::SUADM);
    addUser(QStringLiteral("ANU"), QStringLiteral("pw"), users::ADM);
    db::closeAll();
    QString error;
    EXPECT_FALSE(ensureProgramDatabase(Edition::Barcode, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("--prepare-server"))) << error.toStdString();

    QStringList notes;
    ASSERT_TRUE(prepareServerDatabase(serverOwner()->user, serverOwner()->password, Edition::Barcode, &error, &notes))
        << error.toStdString();
    EXPECT_TRUE(notes.join(u'\n').contains(QStringLiteral("1 user row(s)"))) << notes.join(u'\n').toStdString();
    EXPECT_TRUE(ensureProgramDatabase(Edition::Barcode, &error)) << error.toStdString();
    EXPECT_EQ(users(), (QStringList{"RAVI:SADM", "ANU:ADM"}));
    Session owner(QStringLiteral("owner"), *serverOwner());
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("kesta:session:owner")));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT user_name || ':' || p_type FROM kesta_users_set_aside")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ravi:SUADM"));
    Session desks(QStringLiteral("desks"), *serverUnderTest());
    EXPECT_TRUE(says(desks.run(QStringLiteral("SELECT * FROM kesta_users_set_aside")), "permission denied"));
}

// A file whose login never reached a second user of a name goes into a server whole: that
// row is set aside as the preparing sets such rows aside, and the first stays the one found.
TEST_F(DeskSnapshots, TheCopyOfAFileWithASecondUserOfANameSetsThatRowAside)
{
    QString error;
    ASSERT_NO_FATAL_FAILURE(fileWithUsers({{QStringLiteral("RAVI"), QStringLiteral("pw"), users::SUADM},
                                           {QStringLiteral("ravi"), QStringLiteral("other"), users::NO_RIGHTS}}));
    ASSERT_TRUE(db::copyProgramDatabase(true, Edition::Barcode, &error, {}, {serverOwner()->user, serverOwner()->password}))
        << error.toStdString();
    EXPECT_EQ(users(), QStringList{"RAVI:SUADM"});
    Session owner(QStringLiteral("owner"), *serverOwner());
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("kesta:session:owner")));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT user_name || ':' || p_type FROM kesta_users_set_aside")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ravi:    "));
}

// Names on both engines: stored as the login finds them, without their outer blanks; none that
// is empty so, none holding a control or invisible character.
class UserNames : public DeskTest {};

TEST_F(UserNames, ANameIsStoredAsTheLoginFindsItAndOneItNeverCouldIsRefused)
{
    QString error;
    ASSERT_TRUE(users::addInItsOwnWrite(programDb(), QStringLiteral(" FIRST "), QStringLiteral("pw"), users::SUADM,
                                        users::Adding::FirstUserOnly, &error))
        << error.toStdString();
    const QString hash = makePasswordHash(QStringLiteral("pw"));
    ASSERT_TRUE(users::addWithoutRights(programDb(), QStringLiteral("  TWIN "), hash, &error)) << error.toStdString();
    auto stored = [&] { return column(QStringLiteral("SELECT '[' || USER_NAME || ']' FROM USM ORDER BY rowid")); };
    EXPECT_EQ(stored(), (QStringList{"[FIRST]", "[TWIN]"}));
    const auto twin = users::rowsNamed(programDb(), QStringLiteral("TWIN"), &error);
    ASSERT_TRUE(twin && twin->size() == 1) << error.toStdString();

    const struct {
        const char* what;
        QString name;
        const char* refusal;
    } refused[] = {
        {"a tab", QStringLiteral("TWIN\t"), "control or invisible"},
        {"a no-break space", QStringLiteral("TW\u00A0IN"), "control or invisible"},
        {"a zero-width space", QStringLiteral("TWIN\u200B"), "control or invisible"},
        {"a line break", QStringLiteral("TW\nIN"), "control or invisible"},
        {"blanks only", QStringLiteral("   "), "empty"},
        {"nothing", QString(), "empty"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        error.clear();
        EXPECT_FALSE(users::addWithoutRights(programDb(), r.name, hash, &error));
        EXPECT_TRUE(says(error, r.refusal)) << error.toStdString();
        error.clear();
        EXPECT_FALSE(users::changeNameAndPassword(programDb(), twin->at(0).rowid, twin->at(0).passHash, r.name, hash, &error));
        EXPECT_TRUE(says(error, r.refusal)) << error.toStdString();
        EXPECT_EQ(stored(), (QStringList{"[FIRST]", "[TWIN]"}));
    }
    ASSERT_TRUE(users::changeNameAndPassword(programDb(), twin->at(0).rowid, twin->at(0).passHash, QStringLiteral(" NEW "), hash,
                                             &error))
        << error.toStdString();
    EXPECT_EQ(stored(), (QStringList{"[FIRST]", "[NEW]"}));
}
