// Several desks on one server database: each desk is its own process with its own program
// folder, all pointed at the server under test. Runs when the test environment names a server.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/SampleDraft.h"
#include "common/AppPaths.h"
#include "data/Bootstrap.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace kesta;

namespace {

constexpr int kBillsPerDesk = 200;

// The helper's bill: every desk bills the same day, in network mode, so the numbers are
// drawn by the save against what the other desk has just written.
billing::BillDraft deskDraft(int desk, int i)
{
    billing::BillDraft d = test::sampleDraft();
    d.billNo = QStringLiteral("1");
    d.ref = QStringLiteral("1");
    d.name = QStringLiteral("DESK%1 PATIENT %2").arg(desk).arg(i);
    return d;
}

std::unique_ptr<QProcess> desk(int number, const QString& home)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The helper runs whole, whichever share of the tests this process runs.
    for (const char* v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("KESTA_DESK_HOME"), home);
    env.insert(QStringLiteral("KESTA_DESK_NUMBER"), QString::number(number));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=ServerDeskHelper.DISABLED_Desk")});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
}

class ServerDesks : public test::DeskTest {};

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
    billing::SaveOptions network;
    network.network = true;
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
    QTemporaryDir folders;
    std::vector<std::unique_ptr<QProcess>> desks;
    for (int n = 1; n <= 2; ++n)
        desks.push_back(desk(n, folders.filePath(QStringLiteral("desk%1").arg(n))));
    for (int n = 1; n <= 2; ++n) {
        QProcess& p = *desks[n - 1];
        ASSERT_TRUE(p.waitForFinished(240000));
        const QString out = QString::fromLocal8Bit(p.readAll());
        EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
        // Each desk sees only its own working row.
        EXPECT_TRUE(out.contains(QStringLiteral("working rows: DESK%1\n").arg(n))) << out.toStdString();
    }

    // 400 bills, each whole under a number and reference of its own.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{QStringLiteral("400")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(DISTINCT BILL_NO) FROM DSALE")), QStringList{QStringLiteral("400")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(DISTINCT DREF) FROM DSALE")), QStringList{QStringLiteral("400")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{QStringLiteral("800")});
    // No bill holds another's lines: every bill's lines carry one patient name, its own.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM (SELECT BILL_NO FROM SALES GROUP BY BILL_NO "
                                    "HAVING COUNT(DISTINCT WT_NAME) <> 1 OR COUNT(*) <> 2) AS merged")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(DISTINCT WT_NAME) FROM SALES")), QStringList{QStringLiteral("400")});
    // The main test's own connection saw neither desk's working rows.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM temp_BILL")), QStringList{QStringLiteral("0")});
}
