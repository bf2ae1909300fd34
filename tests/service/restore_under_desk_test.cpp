// A restore while another desk of the same program folder is open: the form does not restore
// while the desk is there; a restore made all the same (the desk started after the form
// looked) leaves the desk refused at its next save, and nothing the desk was told is saved is
// lost: it is in the data kept aside. A desk that ended without closing is not counted.
#include "support/DeskTest.h"

#include "billing/DuesCollection.h"
#include "billing/SampleDraft.h"
#include "common/AppPaths.h"
#include "common/FormNames.h"
#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "service/BackupRestore.h"
#include "service/FRMBCP.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>
#include <memory>

using namespace kesta;
using namespace kesta::test;

namespace {

const QDate kBillDate(2024, 3, 5);

void touch(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

// Another desk of this program folder: it starts as a desk does, collects dues on bill 1 one
// collection after the other from the moment it is connected until the stop file appears,
// and prints how many it was told were saved and how many were refused because the data
// was replaced.
std::unique_ptr<QProcess> otherDesk(const QString& home, const QString& ready, const QString& stop)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("KESTA_RESTORE_DESK_HOME"), home);
    env.insert(QStringLiteral("KESTA_RESTORE_DESK_READY"), ready);
    env.insert(QStringLiteral("KESTA_RESTORE_DESK_STOP"), stop);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"),
              QStringLiteral("--gtest_filter=RestoreDeskHelper.DISABLED_CollectingDesk")});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
}

class RestoreUnderDesk : public DeskTest {
protected:
    int receipts(const QSqlDatabase& d)
    {
        QSqlQuery q = db::exec(d, QStringLiteral("SELECT COUNT(*) FROM RECEIVE"));
        return q.next() ? q.value(0).toInt() : -1;
    }
    QTemporaryDir elsewhere;
};

}  // namespace

TEST(RestoreDeskHelper, DISABLED_CollectingDesk)
{
    const QString home = qEnvironmentVariable("KESTA_RESTORE_DESK_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "runs only as a helper process of the restore tests";
    const QString ready = qEnvironmentVariable("KESTA_RESTORE_DESK_READY");
    const QString stop = qEnvironmentVariable("KESTA_RESTORE_DESK_STOP");
    G().edition = Edition::Barcode;
    QString error;
    ASSERT_TRUE(startProgramFolder(home, Edition::Barcode, &error)) << error.toStdString();
    ASSERT_TRUE(loadSettings(db::connectionFor(db::programFolderFile()), S()));
    const QSqlDatabase d = db::connectionForRole(DbRole::Data);
    ASSERT_TRUE(d.isOpen());
    int saved = 0;
    int refused = 0;
    const auto collect = [&] {
        billing::CollectionRequest r{{1, QStringLiteral("1"), kBillDate}, QStringLiteral("1"), QDate(2024, 4, 2), false};
        const billing::CollectionResult c = billing::recordCollection(d, r);
        if (c.ok())
            ++saved;
        else if (c.error.contains(db::dataReplacedText()))
            ++refused;
        else
            ADD_FAILURE() << billing::collectionRefusalText(c).toStdString() << " " << c.error.toStdString();
    };
    collect();
    touch(ready);
    const QDeadlineTimer deadline(60000);
    while (!QFile::exists(stop) && !deadline.hasExpired()) {
        collect();
        QThread::msleep(5);
    }
    std::printf("saved %d refused %d\n", saved, refused);
    std::fflush(stdout);
    db::closeAll();
}

TEST_F(RestoreUnderDesk, ADeskOpenDuringTheRestoreIsRefusedAfterItAndNothingItWasToldIsSavedIsLost)
{
    if (serverUnderTest())
        GTEST_SKIP() << "restores a database file; on a server the restore refuses";
    for (int n : {1, 2})
        ASSERT_TRUE(billing::saveBill(programDb(), numberedDraft(n), {}).ok());
    const QString backup = QDir(elsewhere.path()).filePath(QStringLiteral("ZORIVA.db"));
    const service::CopyResult taken = service::backupDatabase(programDb(), backup);
    ASSERT_TRUE(taken.ok) << taken.error.toStdString();
    ASSERT_TRUE(billing::saveBill(programDb(), numberedDraft(3), {}).ok());

    const QString ready = QDir(elsewhere.path()).filePath(QStringLiteral("ready"));
    const QString stop = QDir(elsewhere.path()).filePath(QStringLiteral("stop"));
    auto desk = otherDesk(home.path(), ready, stop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ready) || desk->state() == QProcess::NotRunning; }, 60000));
    ASSERT_TRUE(QFile::exists(ready)) << desk->readAll().toStdString();
    // The desk is at work before the restore.
    ASSERT_TRUE(QTest::qWaitFor([&] { return receipts(programDb()) >= 3; }, 20000));

    // The form sees the desk and restores nothing while it is there.
    G().LOGIN_USER_TYPE = QStringLiteral("SUADM");
    auto* rcp = qobject_cast<FRMRCP*>(Forms().show(forms::FRMRCP));
    ASSERT_TRUE(rcp);
    showActive(rcp);
    rcp->TXTPI->setFocus();
    typeInto(rcp->TXTPI, backup);
    rcp->Command1->setFocus();
    prompts.answer(FRMRCP::OTHER_DESKS_OPEN, false);
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    EXPECT_EQ(billNumbersIn(programDb()), (QStringList{"1", "2", "3"}));

    // Restored all the same, as when the desk started after the form looked.
    const service::CopyResult r = service::restoreDatabase(backup, db::programFolderFile());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The desk goes on trying to collect; each try is now refused.
    QTest::qWait(1000);
    touch(stop);
    ASSERT_TRUE(desk->waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(desk->readAll());
    ASSERT_EQ(desk->exitCode(), 0) << out.toStdString();
    const QString counts = out.section(QStringLiteral("saved "), 1).section(QLatin1Char('\n'), 0, 0);
    const int saved = counts.section(QLatin1Char(' '), 0, 0).toInt();
    const int refused = counts.section(QStringLiteral("refused "), 1).toInt();

    const QSqlDatabase live = programDb();
    EXPECT_EQ(billNumbersIn(live), (QStringList{"1", "2"}));
    EXPECT_EQ(service::checkBackupFile(r.keptAside), QString());
    const QSqlDatabase before = db::fileConnection(r.keptAside);
    EXPECT_EQ(billNumbersIn(before), (QStringList{"1", "2", "3"}));
    // Every receipt the desk was told is saved is in the replaced data, kept aside; none went
    // into the restored data, where the desk's bill as it knew it is no more.
    EXPECT_GT(saved, 0);
    EXPECT_GT(refused, 0) << out.toStdString();
    EXPECT_EQ(receipts(before), saved);
    EXPECT_EQ(receipts(live), 0);
}

TEST_F(RestoreUnderDesk, ADeskThatEndedWithoutClosingIsNoLongerCounted)
{
    if (serverUnderTest())
        GTEST_SKIP() << "desks of a database file; on a server the restore refuses";
    ASSERT_TRUE(billing::saveBill(programDb(), numberedDraft(1), {}).ok());
    const QString ready = QDir(elsewhere.path()).filePath(QStringLiteral("ready"));
    const QString stop = QDir(elsewhere.path()).filePath(QStringLiteral("stop"));
    EXPECT_FALSE(db::otherDesksOpen(db::programFolderFile()));
    auto desk = otherDesk(home.path(), ready, stop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ready) || desk->state() == QProcess::NotRunning; }, 60000));
    ASSERT_TRUE(QFile::exists(ready)) << desk->readAll().toStdString();
    EXPECT_TRUE(db::otherDesksOpen(db::programFolderFile()));
    desk->kill();
    ASSERT_TRUE(desk->waitForFinished(30000));
    EXPECT_FALSE(db::otherDesksOpen(db::programFolderFile()));
}

// A backup of another page size than the working database (a file this program did not
// write) is restored as well: the engine writes a database in write-ahead mode only in its
// own page size.
TEST_F(RestoreUnderDesk, AFileOfAnotherPageSizeIsRestored)
{
    if (serverUnderTest())
        GTEST_SKIP() << "restores a database file; on a server the restore refuses";
    ASSERT_TRUE(billing::saveBill(programDb(), numberedDraft(1), {}).ok());
    const QString backup = QDir(elsewhere.path()).filePath(QStringLiteral("ZORIVA.db"));
    ASSERT_TRUE(service::backupDatabase(programDb(), backup).ok);
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("repage"));
        d.setDatabaseName(backup);
        ASSERT_TRUE(d.open());
        QSqlQuery q(d);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_size=8192")));
        ASSERT_TRUE(q.exec(QStringLiteral("VACUUM")));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
        ASSERT_EQ(q.value(0).toInt(), 8192);
        q.finish();
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("repage"));
    ASSERT_TRUE(billing::saveBill(programDb(), numberedDraft(2), {}).ok());

    const service::CopyResult r = service::restoreDatabase(backup, db::programFolderFile());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(billNumbersIn(programDb()), QStringList{"1"});
    EXPECT_EQ(billNumbersIn(db::fileConnection(r.keptAside)), (QStringList{"1", "2"}));
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.restoring*")}, QDir::Files), QStringList());
    EXPECT_TRUE(billing::saveBill(programDb(), numberedDraft(3), {}).ok());
}

// While another desk holds the write lock longer than a save waits, the restore replaces
// nothing, leaves no kept file and says why; the desk's own connection still saves.
TEST_F(RestoreUnderDesk, ARestoreThatCannotGetTheDatabaseReplacesNothing)
{
    if (serverUnderTest())
        GTEST_SKIP() << "restores a database file; on a server the restore refuses";
    ASSERT_TRUE(billing::saveBill(programDb(), numberedDraft(1), {}).ok());
    const QString backup = QDir(elsewhere.path()).filePath(QStringLiteral("ZORIVA.db"));
    ASSERT_TRUE(service::backupDatabase(programDb(), backup).ok);
    ASSERT_TRUE(billing::saveBill(programDb(), numberedDraft(2), {}).ok());

    QSqlDatabase other = anotherDesk();
    ASSERT_TRUE(db::exec(other, QStringLiteral("BEGIN IMMEDIATE")).isActive());
    // The wait is shortened so that the test need not sit out a desk's full wait.
    db::exec(programDb(), QStringLiteral("PRAGMA busy_timeout=200"));
    const service::CopyResult r = service::restoreDatabase(backup, db::programFolderFile());
    db::exec(programDb(), QStringLiteral("PRAGMA busy_timeout=%1").arg(db::kBusyTimeoutMs));
    db::exec(other, QStringLiteral("ROLLBACK"));

    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("nothing was replaced: the working database stayed busy")))
        << r.error.toStdString();
    EXPECT_EQ(billNumbersIn(programDb()), (QStringList{"1", "2"}));
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("ZORIVA.db.*")}, QDir::Files), QStringList());
    EXPECT_TRUE(billing::saveBill(programDb(), numberedDraft(3), {}).ok());
}
