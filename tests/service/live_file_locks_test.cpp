// The file checks of the service forms (the panel's DATA FILE, backup, restore) beside a desk
// that holds its working database open. On this system, closing any handle of a file drops
// every lock the process holds on that file, the database engine's included: a check that
// opened the working file as a plain file would leave the desk without its lock, and the next
// desk to close its program would take itself for the last user and remove the desk's
// write-ahead log under it.
#include "support/DeskTest.h"

#include "common/AppPaths.h"
#include "data/Database.h"
#include "service/BackupRestore.h"
#include "service/ServiceStore.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace kesta;
using namespace kesta::test;

namespace {

// Whether this process holds a lock on the file, as the kernel lists it.
bool holdsLock(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    const QString device = QStringLiteral("%1:%2:%3")
                               .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                               .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                               .arg(qulonglong(st.st_ino));
    const QString pid = QString::number(::getpid());
    // The kernel's list is read in pieces by position, so a lock of another process that goes
    // while it is read can move this one into a piece already read and out of sight: a lock
    // not seen is looked for again before it is taken to be gone (one that is gone stays gone).
    for (int attempt = 0; attempt < 3; ++attempt) {
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : locks.readAll().split('\n')) {
            const QStringList f = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // "1: POSIX  ADVISORY  READ 4711 08:01:1234 1073741826 1073742335"; a waiting
            // request has "->" after the number.
            const int at = f.value(1) == QLatin1String("->") ? 2 : 1;
            if (f.value(at) == QLatin1String("POSIX") && f.value(at + 3) == pid
                && f.value(at + 4).compare(device, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

service::PanelField dataFileField()
{
    for (const service::PanelField& f : service::panelFields(Edition::Barcode))
        if (f.kind == service::PanelField::Kind::DataFile)
            return f;
    ADD_FAILURE() << "the panel has no data-file box";
    return {};
}

// Another desk of this program folder that opens the working database, reads and closes
// again, as a desk does that is started and closed.
void startAndCloseAnotherDesk(const QString& file)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("KESTA_LOCKS_DESK_FILE"), file);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"),
             QStringLiteral("--gtest_filter=LiveFileLocksDesk.DISABLED_OpensAndCloses")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

class LiveFileLocks : public DeskTest {};

}  // namespace

TEST(LiveFileLocksDesk, DISABLED_OpensAndCloses)
{
    const QString file = qEnvironmentVariable("KESTA_LOCKS_DESK_FILE");
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as a helper process of the lock tests";
    {
        QSqlDatabase d = db::fileConnection(file);
        ASSERT_TRUE(d.isOpen());
        QSqlQuery q(d);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM DSALE")) && q.next());
    }
    db::closeAll();
}

TEST_F(LiveFileLocks, FileChecksLeaveTheDeskItsLockAndAnotherDeskClosingTakesNothingAway)
{
    if (useServerUnderTest())
        GTEST_SKIP() << "concerns the embedded file only";
    const QString file = db::programFolderFile();
    QSqlDatabase desk = programDb();
    ASSERT_TRUE(desk.isOpen());
    sql(QStringLiteral("INSERT INTO DNMK (DR_NAME) VALUES ('BEFORE')"));
    ASSERT_TRUE(holdsLock(file)) << "the desk's connection holds no lock to begin with";

    const QString backupFolder = AppPaths::file(QStringLiteral("exports"));
    const service::PanelField dataFile = dataFileField();
    struct Check {
        const char* name;
        std::function<void()> run;
    };
    const QList<Check> checks{
        {"the panel's DATA FILE, as the setting names it",
         [&] { EXPECT_EQ(service::panelValueProblem(dataFile, QStringLiteral("ZORIVA.db")), QString()); }},
        {"the panel's DATA FILE, by its full path",
         [&] { EXPECT_EQ(service::panelValueProblem(dataFile, file), QString()); }},
        {"a backup into the exports folder",
         [&] { EXPECT_TRUE(service::backupDatabase(desk, backupFolder).ok); }},
        {"the backup checked as a restore's source",
         [&] { EXPECT_EQ(service::checkBackupFile(QDir(backupFolder).filePath(QStringLiteral("ZORIVA.db"))), QString()); }},
        {"the working file checked as a restore's source",
         [&] { EXPECT_EQ(service::checkBackupFile(file), file + QStringLiteral(" is the working database itself")); }},
        {"a restore from the working file itself",
         [&] { EXPECT_FALSE(service::restoreDatabase(file, file).ok); }},
    };
    for (const Check& c : checks) {
        c.run();
        EXPECT_TRUE(holdsLock(file)) << "the desk lost its lock after " << c.name;
    }

    // Another desk that starts and closes finds a neighbour and leaves the log in place: what
    // this desk saves afterwards is seen by every desk that opens the file.
    startAndCloseAnotherDesk(file);
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal")));
    sql(QStringLiteral("INSERT INTO DNMK (DR_NAME) VALUES ('AFTER')"));
    desk = QSqlDatabase();
    db::closeAll();
    EXPECT_EQ(column(QStringLiteral("SELECT DR_NAME FROM DNMK WHERE DR_NAME IN ('BEFORE', 'AFTER') ORDER BY DR_NAME")),
              (QStringList{QStringLiteral("AFTER"), QStringLiteral("BEFORE")}));
}
