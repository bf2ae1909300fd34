#pragma once
// The bill screen on a database server that the test may stop (at once, as a crash or a
// pulled cable would) and start again. Its tests stop the whole server, so they make one
// suite that runs alone, after the others (scripts/test).
#include "billing/BillFormFixture.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace kesta::test {

// The command that stops ("stop") or starts ("start") the server under test.
inline QString serverControl() { return qEnvironmentVariable("KESTA_TEST_PGCTL"); }

inline bool control(const QString& what)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/bin/sh"), {serverControl(), what});
    const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    EXPECT_TRUE(done) << what.toStdString() << ": " << p.readAll().toStdString();
    return done;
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
        QProcess::execute(QStringLiteral("/bin/sh"), {serverControl(), QStringLiteral("start")});
        BillFormTest::TearDown();
    }
};

}  // namespace kesta::test
