#pragma once
// The bill screen on a database server that the test may stop (at once, as a crash or a
// pulled cable would) and start again. Its tests stop the whole server, so they make one
// suite that runs alone, after the others (scripts/test).
#include "billing/BillFormFixture.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QThread>

namespace kesta::test {

// The command that stops ("stop") or starts ("start") the server under test.
inline QString serverControl() { return qEnvironmentVariable("KESTA_TEST_PGCTL"); }

// Whether the server under test takes a connection now.
inline bool serverTakesConnections()
{
    const QString name = QStringLiteral("kesta-test:server-ready");
    bool ok = false;
    {
        const auto s = serverUnderTest();
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        d.setHostName(s->host);
        d.setPort(s->port);
        d.setDatabaseName(s->name);
        d.setUserName(s->user);
        d.setPassword(s->password);
        ok = d.open();
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

inline bool control(const QString& what)
{
    auto run = [&what](QString* said) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("/bin/sh"), {serverControl(), what});
        const bool done = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        *said = QString::fromLocal8Bit(p.readAll());
        return done;
    };
    QString said;
    if (what != QLatin1String("start")) {
        const bool done = run(&said);
        EXPECT_TRUE(done) << what.toStdString() << ": " << said.toStdString();
        return done;
    }
    // A server that takes connections is started. Otherwise it is started, and then the server
    // itself is waited on, not the command: after a stop at once it replays its log before it
    // takes connections, which may outlast the command's own wait, and a start asked again
    // meanwhile fails (its lock file is there) though the server is on its way. The command is
    // asked again only once a minute has gone by without a connection, for at most five minutes.
    if (serverTakesConnections())
        return true;
    QElapsedTimer waited, asked;
    waited.start();
    run(&said);
    asked.start();
    for (;;) {
        if (serverTakesConnections())
            return true;
        if (waited.elapsed() > 300000) {
            ADD_FAILURE() << "start: the server takes no connection; the command said: " << said.toStdString();
            return false;
        }
        if (asked.elapsed() > 60000) {
            run(&said);
            asked.restart();
        }
        QThread::msleep(200);
    }
}

class ServerRestart : public BillFormTest {
protected:
    void SetUp() override
    {
        if (!serverUnderTest() || serverControl().isEmpty())
            GTEST_SKIP() << "needs a database server the test may stop and start (scripts/test gives one)";
        BillFormTest::SetUp();
    }
    // Whatever a test left, the server runs again for the next one.
    void TearDown() override
    {
        if (!serverUnderTest() || serverControl().isEmpty())
            return;
        control(QStringLiteral("start"));
        BillFormTest::TearDown();
    }
};

}  // namespace kesta::test
