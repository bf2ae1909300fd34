/*
 * Checks backing up the SQLite working database to a file and restoring from it, by calling
 * backupDatabase, checkBackupFile and restoreDatabase directly and by working the FRMBCP and
 * FRMRCP forms. The tests fill SALES through the fixture, copy the data to a temporary folder,
 * then compare rows, row counts, messages and the files left behind. Tests that copy files skip
 * themselves when a database server is under test; one test runs only there and expects refusals.
 * A form test sets the login type before it opens a form, and queues the expected prompts before
 * the click or key that raises them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

#include "common/AppPaths.h"
#include "common/FormNames.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "service/BackupRestore.h"
#include "service/FRMBCP.h"
#include "support/DeskTest.h"
#include "support/TestServer.h"

using namespace kesta;
using namespace kesta::service;

namespace {

class BackupRestoreTest : public kesta::test::DeskTest {
protected:
    // The backup and restore of this form copy a database file; a server's data is no file
    // of this PC (the server mode's refusal is tested on its own below).
    bool skipOnServer()
    {
        // Only reports the mode: GTEST_SKIP returns from the function it stands in, so each test
        // has to call it in its own body.
        return kesta::test::serverUnderTest().has_value();
    }
    // Adds one single-line bill for each number from "from" to from + count - 1, with DREF the
    // same number as text: addBills(8, 2) saves bills 8 and 9.
    void addBills(int from, int count)
    {
        for (int i = from; i < from + count; ++i)
            sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, AMOUNT, DREF, DMBN) "
                               "VALUES (?, '2026-03-14', ?, 1, 'CBC', 100, ?, '9876543210')"),
                {i, QStringLiteral("PATIENT %1").arg(i), QString::number(i)});
    }
    // Every row of SALES as text, in bill order.
    QStringList salesRows(QSqlDatabase d)
    {
        // The connection is passed in so that the working file, a backup and a restored file can
        // be read by the same query; the fixed order lets two lists be compared directly.
        QStringList out;
        QSqlQuery q = db::exec(d, QStringLiteral("SELECT BILL_NO, WT_NAME, DREF FROM SALES ORDER BY BILL_NO"));
        while (q.next())
            out << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return out;
    }
    // Made anew for each test and deleted with the fixture, so a listing of it shows only what the
    // running test caused to be written.
    QTemporaryDir elsewhere;
};

// A second connection of its own (as another desk has) writes while the backup is taken.
class Writer : public QThread {
public:
    explicit Writer(QString path) : path_(std::move(path)) {}
    // Both counters are shared between the test's thread and run(), hence atomic: the test sets
    // stop and reads written, the loop does the reverse.
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};

protected:
    void run() override
    {
        {
            // The connection is opened inside run() because Qt allows a connection to be used only
            // in the thread that created it. The surrounding block destroys the handle and the
            // queries before removeDatabase, which must not find the connection still in use.
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-desk"));
            d.setDatabaseName(path_);
            d.open();
            // Makes an insert wait up to 8 seconds for a lock held by the backup or the desk,
            // instead of failing at once.
            QSqlQuery(d).exec(QStringLiteral("PRAGMA busy_timeout=8000"));
            // The upper limit ends the thread even if stop is never set.
            for (int i = 0; !stop && i < 5000; ++i) {
                QSqlQuery q(d);
                q.prepare(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, AMOUNT, DREF) "
                                         "VALUES (?, '2026-03-15', 'OTHER DESK', 1, 'CBC', 100, ?)"));
                // Numbers from 100000 up stay clear of the bills 1 to 300 the test adds itself.
                q.addBindValue(100000 + i);
                q.addBindValue(QString::number(100000 + i));
                // Only inserts that succeeded are counted, so written never claims a row that is
                // not in the file.
                if (q.exec())
                    ++written;
            }
            d.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other-desk"));
    }

private:
    QString path_;
};

}  // namespace

TEST_F(BackupRestoreTest, ABackupTakenWhileAnotherDeskWritesRestoresToIdenticalRows)
{
    if (skipOnServer())
        GTEST_SKIP() << "copies a database file; on a server the data is in no file";
    addBills(1, 300);
    const QString backup = QDir(elsewhere.path()).filePath(QStringLiteral("ZORIVA.db"));
    // The backup starts only after more than 20 rows of the second connection are in the file, so
    // it is certain that the writer is at work and that those rows precede the copy.
    Writer writer(db::programFolderFile());
    writer.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return writer.written > 20; }, 10000));
    const CopyResult taken = backupDatabase(programDb(), backup);
    // The thread is ended before the next ASSERT, which returns from the test on failure;
    // destroying a QThread that still runs aborts the program.
    writer.stop = true;
    writer.wait();
    ASSERT_TRUE(taken.ok) << taken.error.toStdString();
    // The exact count is not known, as the writer goes on during the copy. Certain are the 300
    // bills added first and the more than 20 rows seen before the backup began.
    EXPECT_GE(taken.rows.value(QStringLiteral("SALES")), 300 + 20);

    // The copy is whole and holds exactly the rows it counted, not a half-written mix.
    QMap<QString, qint64> rows;
    ASSERT_EQ(checkBackupFile(backup, &rows), QString());
    EXPECT_EQ(rows, taken.rows);
    // One self-contained file: reading it leaves no log files beside it.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"ZORIVA.db"});

    // Restored into a fresh program folder, the rows are those of the backup.
    QTemporaryDir fresh;
    const QString target = QDir(fresh.path()).filePath(QStringLiteral("ZORIVA.db"));
    QFile::copy(db::programFolderFile(), target);  // a working file to be replaced
    const CopyResult restored = restoreDatabase(backup, target);
    ASSERT_TRUE(restored.ok) << restored.error.toStdString();
    // A file stood at the target, so the restore must have put it aside and must name where it is.
    EXPECT_TRUE(QFile::exists(restored.keptAside));
    QSqlDatabase copy = db::connectionFor(backup);
    QSqlDatabase back = db::connectionFor(target);
    // The restored rows are compared with the backup and not with the working database, which went
    // on receiving rows after the copy was taken.
    EXPECT_EQ(salesRows(back), salesRows(copy));
    EXPECT_EQ(tableRows(back), taken.rows);
}

// Tries four bad sources in turn: a text file, a database with other tables, a damaged backup and
// a path with no file. Both the check and the restore must refuse each one, since a caller may go
// straight to the restore.
TEST_F(BackupRestoreTest, AFileThatIsNoSoundBackupOfThisProgramIsRefusedAndNothingIsReplaced)
{
    if (skipOnServer())
        GTEST_SKIP() << "copies a database file; on a server the data is in no file";
    addBills(1, 5);
    const QString good = QDir(elsewhere.path()).filePath(QStringLiteral("good.db"));
    ASSERT_TRUE(backupDatabase(programDb(), good).ok);

    const QString garbage = QDir(elsewhere.path()).filePath(QStringLiteral("garbage.db"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is a note, not a database");
    }
    const QString foreign = QDir(elsewhere.path()).filePath(QStringLiteral("foreign.db"));
    {
        // A valid SQLite file that merely lacks this program's tables, so being able to open a
        // file cannot be enough to accept it.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        d.setDatabaseName(foreign);
        ASSERT_TRUE(d.open());
        QSqlQuery(d).exec(QStringLiteral("CREATE TABLE CUSTOMERS (NAME TEXT)"));
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    // A good backup with its middle pages overwritten.
    const QString damaged = QDir(elsewhere.path()).filePath(QStringLiteral("damaged.db"));
    ASSERT_TRUE(QFile::copy(good, damaged));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The overwrite below has a length of size - 8192, which must be above zero for any damage
        // to be done.
        ASSERT_GT(f.size(), 8192);
        // The first and the last 4096 bytes stay as they were. In a file of 40960 bytes, 32768 are
        // overwritten, from offset 4096 to 36863; the SQLite header survives, so the file still
        // looks like a database at its start.
        f.seek(4096);
        f.write(QByteArray(int(f.size()) - 8192, '\x5a'));
    }

    // Read once before the loop, so that every refused file is measured against the same untouched
    // rows.
    const QStringList before = salesRows(programDb());
    for (const QString& bad : {garbage, foreign, damaged, QDir(elsewhere.path()).filePath(QStringLiteral("none.db"))}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_NE(checkBackupFile(bad), QString());
        const CopyResult r = restoreDatabase(bad, db::programFolderFile());
        EXPECT_FALSE(r.ok);
        // An empty path means that the working file was not moved aside for a restore that then
        // failed.
        EXPECT_TRUE(r.keptAside.isEmpty());
        EXPECT_EQ(salesRows(db::connectionFor(db::programFolderFile())), before);
    }
    // The dot after "db" matters: the pattern finds files such as ZORIVA.db.replaced-... but not
    // the engine's own ZORIVA.db-wal, which may rightly be there.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("ZORIVA.db.*")}, QDir::Files), QStringList());
}

TEST_F(BackupRestoreTest, ABackupThatCannotBeWrittenLeavesThePreviousBackupAndSaysWhy)
{
    if (skipOnServer())
        GTEST_SKIP() << "copies a database file; on a server the data is in no file";
    addBills(1, 3);
    const QString backup = QDir(elsewhere.path()).filePath(QStringLiteral("ZORIVA.db"));
    ASSERT_TRUE(backupDatabase(programDb(), backup).ok);
    // Three targets that must fail with a reason: blanks only, a folder that was never created,
    // and the source database itself, which a careless copy would overwrite.
    const struct {
        const char* what;
        QString target;
    } cases[] = {
        {"no path", QStringLiteral("   ")},
        {"a missing folder", QDir(elsewhere.path()).filePath(QStringLiteral("nowhere/ZORIVA.db"))},
        {"the working file", db::programFolderFile()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CopyResult r = backupDatabase(programDb(), c.target);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
    }
    // After the three failures the earlier backup must still pass the check, and the working file,
    // itself one of the targets, must still hold its 3 bills.
    EXPECT_EQ(checkBackupFile(backup), QString());
    EXPECT_EQ(salesRows(db::connectionFor(db::programFolderFile())).size(), 3);
    // A folder gets the backup under the usual file name.
    QDir(elsewhere.path()).mkdir(QStringLiteral("daily"));
    // The folder has to exist before the call. The result's path then names the file actually
    // written, not the folder that was passed.
    const CopyResult toFolder = backupDatabase(programDb(), QDir(elsewhere.path()).filePath(QStringLiteral("daily")));
    ASSERT_TRUE(toFolder.ok) << toFolder.error.toStdString();
    EXPECT_EQ(toFolder.path, QDir(elsewhere.path()).filePath(QStringLiteral("daily/ZORIVA.db")));
    EXPECT_EQ(checkBackupFile(toFolder.path), QString());
}

TEST_F(BackupRestoreTest, TheFormsTellSuccessOnlyOnSuccessAndRestoreAsksFirst)
{
    if (skipOnServer())
        GTEST_SKIP() << "copies a database file; on a server the data is in no file";
    G().LOGIN_USER_TYPE = QStringLiteral("SUADM");
    addBills(1, 4);
    auto* bcp = qobject_cast<FRMBCP*>(Forms().show(forms::FRMBCP));
    ASSERT_TRUE(bcp);
    // The folder is missing, so the click must bring the reason and no message of success;
    // verifyDone then confirms that the expected box was shown.
    bcp->TXTPI->setText(QDir(elsewhere.path()).filePath(QStringLiteral("missing/ZORIVA.db")));
    prompts.expect(QStringLiteral("BACKUP NOT TAKEN: the folder %1 does not exist")
                       .arg(QDir(elsewhere.path()).filePath(QStringLiteral("missing"))));
    QTest::mouseClick(bcp->Command1, Qt::LeftButton);
    prompts.verifyDone();

    const QString backup = QDir(elsewhere.path()).filePath(QStringLiteral("ZORIVA.db"));
    // The blanks around the path must be dropped in both uses: the saved setting equals the bare
    // path, and the backup below, taken with the box unchanged, reports the bare path too.
    bcp->TXTPI->setText(QStringLiteral("  ") + backup + QStringLiteral("  "));
    prompts.expect(QStringLiteral("BACK LOCATION IS SAVED SUCCESSFULLY"));
    QTest::mouseClick(bcp->Command2, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT D_BKP_FL FROM RPTSS")), QStringList{backup});
    prompts.expect(QStringLiteral("DATA BACKUP TAKEN SUCCESSFULLY\nIN ") + backup);
    QTest::mouseClick(bcp->Command1, Qt::LeftButton);
    prompts.verifyDone();
    ASSERT_EQ(checkBackupFile(backup), QString());

    // Emptying the table makes the restore visible: the count is 0 after the answer No and 4 after
    // Yes. With no bills present, there is also none to be lost, so the question carries no list
    // of losses.
    sql(QStringLiteral("DELETE FROM SALES"));
    auto* rcp = qobject_cast<FRMRCP*>(Forms().show(forms::FRMRCP));
    ASSERT_TRUE(rcp);
    rcp->TXTPI->setText(backup);
    const QString question = QStringLiteral("RESTORE THE DATA FROM\n%1?\n\nTHE PRESENT DATA WILL BE REPLACED; "
                                            "A COPY OF IT IS KEPT BESIDE IT.")
                                 .arg(backup);
    prompts.answer(question, false);
    QTest::mouseClick(rcp->Command1, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"0"});

    // The kept file's name carries the time of the restore: this step records the boxes.
    struct Recorder : Prompter {
        QStringList shown;
        void info(const QString& text, Icon) override { shown << text; }
        bool askYesNo(const QString& text, Icon) override { shown << text; return true; }
    } recorder;
    // The recorder is a local object, so the fixture's prompter is put back right after the click,
    // before an ASSERT can return and leave a dangling pointer installed.
    Prompter::install(&recorder);
    QTest::mouseClick(rcp->Command1, Qt::LeftButton);
    Prompter::install(&prompts);
    // Exactly two boxes: the question, answered Yes by the recorder, and the result, which must
    // name the one file found by the pattern below.
    ASSERT_EQ(recorder.shown.size(), 2);
    EXPECT_EQ(recorder.shown[0], question);
    const QStringList kept = QDir(home.path()).entryList({QStringLiteral("ZORIVA.db.replaced-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(recorder.shown[1], QStringLiteral("DATA RESTORED SUCCESSFULLY\nTHE REPLACED DATA IS KEPT AS ")
                                     + QDir(home.path()).filePath(kept[0]));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"4"});
}

TEST_F(BackupRestoreTest, OnlyTheSuperUserMayChooseWhereToAndRestore)
{
    // With this login type a backup can still be taken, but its path can be neither edited nor
    // saved, and a restore is closed altogether.
    G().LOGIN_USER_TYPE = QStringLiteral("SADM");
    auto* bcp = qobject_cast<FRMBCP*>(Forms().show(forms::FRMBCP));
    ASSERT_TRUE(bcp);
    EXPECT_FALSE(bcp->TXTPI->isEnabled());
    EXPECT_FALSE(bcp->Command2->isEnabled());
    EXPECT_TRUE(bcp->Command1->isEnabled());
    auto* rcp = qobject_cast<FRMRCP*>(Forms().show(forms::FRMRCP));
    ASSERT_TRUE(rcp);
    EXPECT_FALSE(rcp->TXTPI->isEnabled());
    EXPECT_FALSE(rcp->Command1->isEnabled());
}

// On a database server the data is the server's: both forms refuse and say so, and neither a
// file is written nor a row of the server changed; the copy function refuses the server's
// connection as well.
TEST_F(BackupRestoreTest, OnAServerBothFormsRefuseAndTouchNothing)
{
    const auto server = kesta::test::serverUnderTest();
    if (!server)
        GTEST_SKIP() << "needs a database server (KESTA_TEST_PGDATABASE)";
    G().LOGIN_USER_TYPE = QStringLiteral("SUADM");
    addBills(1, 4);
    // One text serves three places: serverDataRefusal returns it, both forms show it after their
    // own prefix, and backupDatabase gives it as its error.
    const QString why = QStringLiteral("the data is kept in the database \"%1\" on the server %2, not in a file of "
                                       "this PC; back it up on the server with the server's own backup")
                            .arg(server->name, server->host);
    EXPECT_EQ(serverDataRefusal(), why);

    const QString backup = QDir(elsewhere.path()).filePath(QStringLiteral("ZORIVA.db"));
    auto* bcp = qobject_cast<FRMBCP*>(Forms().show(forms::FRMBCP));
    ASSERT_TRUE(bcp);
    bcp->TXTPI->setText(backup);
    prompts.expect(QStringLiteral("BACKUP NOT TAKEN: ") + why);
    QTest::mouseClick(bcp->Command1, Qt::LeftButton);
    prompts.verifyDone();
    // Called without the form, to show that the function refuses by itself and does not rely on
    // the form's check.
    const CopyResult direct = backupDatabase(programDb(), backup);
    EXPECT_FALSE(direct.ok);
    EXPECT_EQ(direct.error, why);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());

    // Whatever file is named, nothing is restored onto the server.
    sql(QStringLiteral("DELETE FROM SALES WHERE BILL_NO > 2"));
    auto* rcp = qobject_cast<FRMRCP*>(Forms().show(forms::FRMRCP));
    ASSERT_TRUE(rcp);
    // No file exists at this path, yet the expected reason is the server, so that refusal has to
    // come before any complaint about the file.
    rcp->TXTPI->setText(backup);
    prompts.expect(QStringLiteral("NOTHING RESTORED: ") + why);
    QTest::mouseClick(rcp->Command1, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_EQ(salesRows(programDb()).size(), 2);
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.replaced-*"), QStringLiteral("*.restoring")}, QDir::Files),
              QStringList());
}

TEST_F(BackupRestoreTest, TheRestoreQuestionNamesTheBillsAndReceiptsItTakesOutAndEnterAnswersNo)
{
    if (skipOnServer())
        GTEST_SKIP() << "copies a database file; on a server the data is in no file";
    G().LOGIN_USER_TYPE = QStringLiteral("SUADM");
    // The bill number goes into both DREC_NO and DREF, so two calls with the same arguments give
    // rows alike in every column set here.
    const auto receipt = [&](int bill, const char* paid) {
        sql(QStringLiteral("INSERT INTO RECEIVE (BL_DT, NAME, BL_GROSS, BL_DISC, BL_NET, DUES_RECE, DUES_BAL, REC_DT, "
                           "DREC_NO, DREF) VALUES ('2026-03-14', 'PATIENT', 100, 0, 100, ?, 0, '2026-03-15', ?, ?)"),
            {QString::fromLatin1(paid), bill, QString::number(bill)});
    };
    addBills(1, 2);
    receipt(1, "50");
    const QString backup = QDir(elsewhere.path()).filePath(QStringLiteral("ZORIVA.db"));
    ASSERT_TRUE(backupDatabase(programDb(), backup).ok);
    // Saved after the backup: bills 8 and 9, a second receipt like the first, one on bill 8.
    addBills(8, 2);
    // Equal to the receipt already in the backup, so a comparison by distinct values would miss
    // it. The backup holds this row once and the present data twice: one is lost, and with the
    // receipt on bill 8 that makes two.
    receipt(1, "50");
    receipt(8, "100");

    auto* rcp = qobject_cast<FRMRCP*>(Forms().show(forms::FRMRCP));
    ASSERT_TRUE(rcp);
    // The window must be active for the focus and the Return key below to reach the button.
    kesta::test::showActive(rcp);
    rcp->TXTPI->setText(backup);
    const QString question = QStringLiteral("RESTORE THE DATA FROM\n%1?\n\nTHE PRESENT DATA WILL BE REPLACED; "
                                            "A COPY OF IT IS KEPT BESIDE IT.")
                                 .arg(backup);
    // Bills 1, 2, 8 and 9 are present and the backup holds 1 and 2, which leaves 8 and 9 to be
    // named.
    const QString lost = question
                         + QStringLiteral("\n\nTHE BACKUP DOES NOT HOLD WHAT WAS SAVED AFTER IT WAS TAKEN; THIS WILL BE "
                                          "LOST:\n2 BILL(S): NO. 8, 9\n2 RECEIPT(S) OF DUES");
    prompts.answer(lost, false);
    rcp->Command1->setFocus();
    kesta::test::pressKey(Qt::Key_Return);
    prompts.verifyDone();
    // The question must have been asked with No as its default, so that an Enter pressed by habit
    // does not replace the data.
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{lost});
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT BILL_NO FROM SALES ORDER BY BILL_NO")),
              (QStringList{"1", "2", "8", "9"}));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RECEIVE")), QStringList{"3"});

    // A backup that holds everything loses nothing, and the question says no more.
    const QString whole = QDir(elsewhere.path()).filePath(QStringLiteral("WHOLE.db"));
    // Taken after the last bill and receipt were saved, so it differs from the present data in
    // nothing and the plain question is expected.
    ASSERT_TRUE(backupDatabase(programDb(), whole).ok);
    rcp->TXTPI->setText(whole);
    prompts.answer(QStringLiteral("RESTORE THE DATA FROM\n%1?\n\nTHE PRESENT DATA WILL BE REPLACED; "
                                  "A COPY OF IT IS KEPT BESIDE IT.")
                       .arg(whole),
                   false);
    rcp->Command1->setFocus();
    kesta::test::pressKey(Qt::Key_Return);
    prompts.verifyDone();
}
