#pragma once
// Sessions of the server under test seen and ended from the outside, as a pulled cable, a
// frozen desk or a stopped server leave them; and a commit whose answer never reaches the desk.
#include "billing/BillSave.h"
#include "data/Database.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

#include <functional>
#include <memory>

namespace kesta::test {

// The server process of a connection's session.
inline int sessionOf(const QSqlDatabase& d)
{
    QSqlQuery q(d);
    return q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next() ? q.value(0).toInt() : 0;
}

// A plain connection of the test's own, none of the desk's settings on it (closed with the
// program's connections at the end of the test).
inline QSqlDatabase onlooker()
{
    const QString name = QStringLiteral("kesta:onlooker");
    QSqlDatabase d = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (d.isOpen())
        return d;
    const auto s = serverUnderTest();
    d.setHostName(s->host);
    d.setPort(s->port);
    d.setDatabaseName(s->name);
    d.setUserName(s->user);
    d.setPassword(s->password);
    EXPECT_TRUE(d.open()) << d.lastError().text().toStdString();
    return d;
}

// Whether the session is gone from the server, waiting for it a while (at most 30 s).
inline bool sessionGone(int pid)
{
    QElapsedTimer waited;
    waited.start();
    do {
        QSqlQuery q(onlooker());
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)) && q.next()
            && q.value(0).toInt() == 0)
            return true;
        QThread::msleep(50);
    } while (waited.elapsed() < 30000);
    return false;
}

// Ends the session at the server, as a cable pulled between the desk and the server does.
inline bool cutSession(int pid)
{
    QSqlQuery(onlooker()).exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    return sessionGone(pid);
}

// The next save (a bill or a receipt) that the server commits loses its answer: once the
// server has committed it, `cut` runs (it may end the session or stop the server) and the
// desk reads the commit as failed. Once only; undone when the guard goes.
class LostCommitAnswer {
public:
    explicit LostCommitAnswer(std::function<void(const QSqlDatabase&)> cut)
    {
        auto fired = std::make_shared<bool>(false);
        Transaction::answerLostForTests = [fired, cut](const QSqlDatabase& d) -> QString {
            if (*fired)
                return {};
            *fired = true;
            cut(d);
            return QStringLiteral("server closed the connection unexpectedly");
        };
    }
    ~LostCommitAnswer() { Transaction::answerLostForTests = nullptr; }
    LostCommitAnswer(const LostCommitAnswer&) = delete;
    LostCommitAnswer& operator=(const LostCommitAnswer&) = delete;
};

// The session of the committing desk ended right after the commit.
inline void cutCommittingSession(const QSqlDatabase& d) { EXPECT_TRUE(cutSession(sessionOf(d))); }

// The bill number the next save draws: on a server the save draws it, and the new-bill
// screen shows none before.
inline QString billNoTheSaveDraws(const QSqlDatabase& d)
{
    const std::optional<qint64> no = billing::nextBillNo(d);
    EXPECT_TRUE(no.has_value());
    return no ? QString::number(*no) : QString();
}

}  // namespace kesta::test
