// Several desks on one server database: each desk is its own process with its own program
// folder, all pointed at the server under test. Runs when the test environment names a server.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/SampleDraft.h"
#include "common/AppPaths.h"
#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/ServerFileCopy.h"
#include "data/Settings.h"
#include "labtests/TestStore.h"
#include "reports/general/GeneralReport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <array>

#include <cstdio>
#include <memory>
#include <vector>

using namespace kesta;

namespace {

constexpr int kBillsPerDesk = 200;
constexpr int kReportSaves = 60;

// The helper's bill: every desk bills the same day with the numbers drawn by the save, against
// what the other desks have just written.
billing::BillDraft deskDraft(int desk, int i)
{
    billing::BillDraft d = test::sampleDraft();
    d.billNo = QStringLiteral("1");
    d.ref = QStringLiteral("1");
    d.name = QStringLiteral("DESK%1 PATIENT %2").arg(desk).arg(i);
    return d;
}

// What a helper desk does: saves bills (in network mode, or with the lab's numbering setting
// as it stands), or saves one general report and one test master entry over and over.
enum class Task { NetworkBills, DefaultBills, Reports };

// The bill the report desks write their general report for, and its key.
const billing::LoadedBillKey kReportBill{57, QStringLiteral("17"), QDate(2024, 3, 5)};

std::unique_ptr<QProcess> desk(int number, const QString& home, Task task = Task::NetworkBills)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The helper runs whole, whichever share of the tests this process runs.
    for (const char* v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("KESTA_DESK_HOME"), home);
    env.insert(QStringLiteral("KESTA_DESK_NUMBER"), QString::number(number));
    env.insert(QStringLiteral("KESTA_DESK_TASK"), QString::number(int(task)));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=ServerDeskHelper.DISABLED_Desk")});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
}

// One desk's general report: five lines that name the desk.
reports::general::Lines reportLines(int desk)
{
    reports::general::Lines l = reports::general::blankLines();
    for (int i = 0; i < 5; ++i)
        l[i].c[reports::general::Description] = QStringLiteral("DESK%1 LINE%2").arg(desk).arg(i);
    l[5].c[reports::general::Description] = QStringLiteral("END");
    return l;
}

// One desk's definition of a new test, the same name and code on every desk: five template
// lines that name the desk.
labtests::TestDefinition testOf(int desk, int round)
{
    labtests::TestDefinition t;
    t.name = QStringLiteral("TEST %1").arg(round);
    t.code = 100 + round;
    t.type = QStringLiteral("Single");
    t.price = QStringLiteral("500");
    for (int i = 1; i <= 5; ++i) {
        std::array<QString, 13> line;
        line[0] = QString::number(i);
        line[labtests::ColDescription] = QStringLiteral("DESK%1 LINE%2").arg(desk).arg(i);
        t.grid << line;
    }
    return t;
}

void saveReports(const QSqlDatabase& d, int number)
{
    reports::general::Header h;
    h.ref = kReportBill.ref;
    h.reportDate = kReportBill.billDate.toString(QStringLiteral("dd/MM/yyyy"));
    h.name = QStringLiteral("RAVI");
    const reports::LoadedReport loaded{kReportBill, kReportBill.billDate};
    // Both desks start saving together: each says it is ready, then waits for the word.
    const QString together = qEnvironmentVariable("KESTA_DESK_TOGETHER");
    QFile ready(QStringLiteral("%1/ready%2").arg(together).arg(number));
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    QDeadlineTimer patience(60000);
    while (!QFile::exists(together + QStringLiteral("/go")) && !patience.hasExpired())
        QThread::msleep(1);
    for (int i = 0; i < kReportSaves; ++i) {
        const labtests::TestDefinition t = testOf(number, i);
        const labtests::TestRows rows =
            labtests::buildTestRows(t, QStringLiteral("DESK"), QStringLiteral("ADM"), QStringLiteral("10:00:00"));
        const reports::general::SaveOutcome o = reports::general::saveReport(d, h, reportLines(number), QStringLiteral("GENERAL"), loaded);
        ASSERT_TRUE(o.saved) << "desk " << number << ": " << o.message.toStdString();
        QString error;
        ASSERT_TRUE(labtests::storeTest(d, t, rows, Edition::Barcode, &error)) << "desk " << number << ": " << error.toStdString();
    }
}

class ServerDesks : public test::DeskTest {
protected:
    std::vector<std::unique_ptr<QProcess>> start(int count, Task task)
    {
        std::vector<std::unique_ptr<QProcess>> desks;
        for (int n = 1; n <= count; ++n)
            desks.push_back(desk(n, folders.filePath(QStringLiteral("desk%1").arg(n)), task));
        return desks;
    }
    // Waits for every desk; each ended well and saw only its own working row.
    void finish(std::vector<std::unique_ptr<QProcess>>& desks, bool bills = true)
    {
        for (size_t i = 0; i < desks.size(); ++i) {
            QProcess& p = *desks[i];
            ASSERT_TRUE(p.state() == QProcess::NotRunning || p.waitForFinished(240000));
            const QString out = QString::fromLocal8Bit(p.readAll());
            EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
            if (bills)
                EXPECT_TRUE(out.contains(QStringLiteral("working rows: DESK%1\n").arg(i + 1))) << out.toStdString();
        }
    }
    // Every bill whole under a number and reference of its own, as the desks saved them.
    void expectWholeBills(int desks)
    {
        const QString bills = QString::number(desks * kBillsPerDesk);
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{bills});
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(DISTINCT BILL_NO) FROM DSALE")), QStringList{bills});
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(DISTINCT DREF) FROM DSALE")), QStringList{bills});
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{QString::number(2 * desks * kBillsPerDesk)});
        // No bill holds another's lines: every bill's lines carry one patient name, its own.
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM (SELECT BILL_NO FROM SALES GROUP BY BILL_NO "
                                        "HAVING COUNT(DISTINCT WT_NAME) <> 1 OR COUNT(*) <> 2) AS merged")),
                  QStringList{QStringLiteral("0")});
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(DISTINCT WT_NAME) FROM SALES")), QStringList{bills});
    }
    QTemporaryDir folders;
};

}  // namespace

// The helper process: one desk on its own program folder saving its bills one after the
// other, with a row of its own in its working table that the other desk must never see.
TEST(ServerDeskHelper, DISABLED_Desk)
{
    const QString home = qEnvironmentVariable("KESTA_DESK_HOME");
    const int number = qEnvironmentVariableIntValue("KESTA_DESK_NUMBER");
    if (home.isEmpty())
        GTEST_SKIP() << "runs only as a helper process of the server desk tests";
    ASSERT_TRUE(AppPaths::setHome(home));
    db::writeServerSettings(*test::serverUnderTest());
    G().edition = Edition::Barcode;
    QString error;
    ASSERT_TRUE(startProgramFolder(home, Edition::Barcode, &error)) << error.toStdString();
    const QSqlDatabase d = db::connectionForRole(DbRole::Data);
    ASSERT_TRUE(d.isOpen());
    ASSERT_TRUE(db::exec(d, QStringLiteral("INSERT INTO temp_BILL (BILL_NO, WT_NAME) VALUES (?, ?)"),
                         {number, QStringLiteral("DESK%1").arg(number)})
                    .isActive());
    const Task task = Task(qEnvironmentVariableIntValue("KESTA_DESK_TASK"));
    if (task == Task::Reports) {
        saveReports(d, number);
        db::closeAll();
        return;
    }
    billing::SaveOptions network;
    // Network mode, or the lab's numbering setting as a new database has it.
    network.network = task == Task::NetworkBills || billing::numbersDrawnAtSave(d, S().G_D_BILL_NETWORK);
    network.refDaily = true;
    for (int i = 0; i < kBillsPerDesk; ++i) {
        const billing::SaveResult r = billing::saveBill(d, deskDraft(number, i), network);
        ASSERT_TRUE(r.ok()) << "desk " << number << ": " << r.error.toStdString();
    }
    QStringList seen;
    QSqlQuery q = db::exec(d, QStringLiteral("SELECT WT_NAME FROM temp_BILL"));
    while (q.next())
        seen << q.value(0).toString();
    std::printf("working rows: %s\n", qPrintable(seen.join(u',')));
    db::closeAll();
}

TEST_F(ServerDesks, TwoDesksSavingAtOnceGetDistinctNumbersAndKeepTheirWorkingRows)
{
    if (!test::serverUnderTest())
        GTEST_SKIP() << "needs a database server (scripts/test starts one)";
    auto desks = start(2, Task::NetworkBills);
    finish(desks);
    // 400 bills, each whole under a number and reference of its own.
    expectWholeBills(2);
    // The main test's own connection saw neither desk's working rows.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM temp_BILL")), QStringList{QStringLiteral("0")});
}

// The lab's numbering left as a new database has it (numbers drawn when the screen opens on a
// single PC): on a server every desk's save draws them, and none is refused.
TEST_F(ServerDesks, FourDesksWithTheDefaultNumberingSaveEveryBill)
{
    if (!test::serverUnderTest())
        GTEST_SKIP() << "needs a database server (scripts/test starts one)";
    ASSERT_EQ(column(QStringLiteral("SELECT D_BILL_NETWORK FROM RPTSS")), QStringList{QStringLiteral("0")});
    auto desks = start(4, Task::DefaultBills);
    finish(desks);
    expectWholeBills(4);
}

// Two desks saving the same general report, and the same new test of the test master, at once:
// each save replaces the stored lines, so one desk's five lines remain, never both desks' ten.
TEST_F(ServerDesks, TwoDesksSavingOneReportAndOneTestAtOnceLeaveOneSetOfLines)
{
    if (!test::serverUnderTest())
        GTEST_SKIP() << "needs a database server (scripts/test starts one)";
    billing::BillDraft bill = test::sampleDraft();
    bill.billNo = QString::number(kReportBill.billNo);
    bill.ref = kReportBill.ref;
    ASSERT_TRUE(billing::saveBill(programDb(), bill, {}).ok());
    qputenv("KESTA_DESK_TOGETHER", folders.path().toLocal8Bit());
    auto desks = start(2, Task::Reports);
    QDeadlineTimer patience(60000);
    while (!(QFile::exists(folders.filePath(QStringLiteral("ready1"))) && QFile::exists(folders.filePath(QStringLiteral("ready2"))))
           && !patience.hasExpired())
        QThread::msleep(5);
    QFile go(folders.filePath(QStringLiteral("go")));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    finish(desks, false);
    qunsetenv("KESTA_DESK_TOGETHER");
    const QStringList lines = column(QStringLiteral("SELECT TEST_NAME FROM PERG_DT WHERE REF_NO = 17 ORDER BY TEST_NAME"));
    ASSERT_EQ(lines.size(), 5) << lines.join(u',').toStdString();
    EXPECT_EQ(lines.first().left(5), lines.last().left(5)) << lines.join(u',').toStdString();
    // Every new test saved by both desks at about the same time holds one desk's five lines.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(DISTINCT TS_CODE) FROM TSDT")), QStringList{QString::number(kReportSaves)});
    EXPECT_EQ(column(QStringLiteral("SELECT TS_CODE FROM TSDT GROUP BY TS_CODE "
                                    "HAVING COUNT(*) <> 5 OR COUNT(DISTINCT SUBSTR(DESCRIPTION, 1, 5)) <> 1")),
              QStringList{});
}

// A copy of the server into a file while desks save: every copy holds each bill whole, its
// summary with its lines, never a summary without lines nor lines without their summary.
TEST_F(ServerDesks, ACopyFromTheServerWhileDesksSaveHoldsWholeBills)
{
    if (!test::serverUnderTest())
        GTEST_SKIP() << "needs a database server (scripts/test starts one)";
    auto desks = start(2, Task::NetworkBills);
    int copies = 0;
    auto working = [&] {
        for (auto& p : desks)
            if (p->state() != QProcess::NotRunning)
                return true;
        return false;
    };
    QStringList seen;
    while (working() || copies == 0) {
        const QString path = folders.filePath(QStringLiteral("copy%1.db").arg(copies++));
        QSqlDatabase file = db::createFile(path);
        QString error;
        ASSERT_TRUE(db::copyDatabase(programDb(), file, Edition::Barcode, &error)) << error.toStdString();
        QSqlQuery q = db::exec(file, QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM DSALE), "
            "(SELECT COUNT(*) FROM DSALE WHERE BILL_NO NOT IN (SELECT BILL_NO FROM SALES)), "
            "(SELECT COUNT(*) FROM SALES WHERE BILL_NO NOT IN (SELECT BILL_NO FROM DSALE))"));
        ASSERT_TRUE(q.next());
        seen << q.value(0).toString();
        EXPECT_EQ(q.value(1).toInt(), 0) << "copy " << copies << ": bill summaries without lines";
        EXPECT_EQ(q.value(2).toInt(), 0) << "copy " << copies << ": bill lines without a summary";
        QCoreApplication::processEvents();
    }
    finish(desks);
    expectWholeBills(2);
    // The copies were taken while the bills came in.
    EXPECT_GT(seen.size(), 1) << seen.join(u',').toStdString();
}
