#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

namespace kesta::test {

std::optional<db::ServerSettings> serverUnderTest()
{
    const QString name = qEnvironmentVariable("KESTA_TEST_PGDATABASE");
    if (name.isEmpty())
        return std::nullopt;
    db::ServerSettings s;
    s.driver = QStringLiteral("QPSQL");
    s.host = qEnvironmentVariable("KESTA_TEST_PGHOST");
    s.port = qEnvironmentVariableIntValue("KESTA_TEST_PGPORT");
    if (s.port <= 0)
        s.port = 5432;
    s.name = name;
    s.user = qEnvironmentVariable("KESTA_TEST_PGUSER");
    s.password = qEnvironmentVariable("KESTA_TEST_PGPASSWORD");
    return s;
}

bool useServerUnderTest()
{
    const auto server = serverUnderTest();
    if (!server)
        return false;
    db::writeServerSettings(*server);
    QString error;
    QSqlDatabase d = db::openServer(*server, &error);
    EXPECT_TRUE(d.isOpen()) << "test server: " << error.toStdString();
    QSqlQuery q(d);
    EXPECT_TRUE(q.exec(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE")) && q.exec(QStringLiteral("CREATE SCHEMA public")))
        << q.lastError().text().toStdString();
    d.close();
    return true;
}

}  // namespace kesta::test
