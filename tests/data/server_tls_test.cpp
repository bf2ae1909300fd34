// A desk on a server set up for TLS as the README sets up the lab's: its certificate signed by
// a root of the lab's own, ssl on, and over the network only encrypted connections with a
// password check. The desk's [Database] settings decide what it accepts, and a start that is
// refused says why. Runs when the test environment names such a server (scripts/test starts
// one) in KESTA_TEST_PGSSLHOST (the name its certificate carries, at KESTA_TEST_PGPORT),
// KESTA_TEST_PGSSLROOTCERT (the root that signed it) and KESTA_TEST_PGSSLOTHERROOTCERT (a
// root of the same name that did not).
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "data/Bootstrap.h"
#include "data/Database.h"

#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

namespace {

struct TlsServer {
    QString host;
    QString rootCert;
    QString otherRootCert;
};

std::optional<TlsServer> tlsServer()
{
    const TlsServer s{qEnvironmentVariable("KESTA_TEST_PGSSLHOST"), qEnvironmentVariable("KESTA_TEST_PGSSLROOTCERT"),
                      qEnvironmentVariable("KESTA_TEST_PGSSLOTHERROOTCERT")};
    if (!serverUnderTest() || s.host.isEmpty() || s.rootCert.isEmpty() || s.otherRootCert.isEmpty())
        return std::nullopt;
    return s;
}

class ServerTls : public DeskTest {
protected:
    void SetUp() override
    {
        if (!tlsServer())
            GTEST_SKIP() << "needs a database server that takes TLS connections (scripts/test starts one)";
        DeskTest::SetUp();
    }
    void TearDown() override
    {
        if (tlsServer())
            DeskTest::TearDown();
    }
};

}  // namespace

TEST_F(ServerTls, ADeskConnectsEncryptedOnlyToTheServerItsSettingsAcceptAndAStartRefusedSaysWhy)
{
    const TlsServer tls = *tlsServer();
    enum class Root { None, Lab, Other };
    struct Case {
        const char* what;
        QString sslMode;
        QString host;
        Root root;
        QString channelBinding;
        QStringList refusal;  // parts of the start's error; empty: the desk starts
    };
    // The server by its address: the same server, a name its certificate does not carry.
    const QString address = QStringLiteral("127.0.0.1");
    const QList<Case> cases{
        {"the lab's root and the name in the certificate", "verify-full", tls.host, Root::Lab, {}, {}},
        {"checked and bound to the channel, as the README's desk", "verify-full", tls.host, Root::Lab, "require", {}},
        {"encrypted, the certificate not checked", "require", tls.host, Root::None, {}, {}},
        {"a root that did not sign the server's certificate", "verify-full", tls.host, Root::Other, {},
         {"certificate verify failed"}},
        {"a name the server's certificate does not carry", "verify-full", address, Root::Lab, {},
         {QStringLiteral("does not match host name \"%1\"").arg(address)}},
        {"no encryption, where the server lets in encrypted connections only", "disable", tls.host, Root::None, {},
         {"no pg_hba.conf entry", "no encryption"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::closeAll();
        db::ServerSettings s = *serverUnderTest();
        s.host = c.host;
        s.sslMode = c.sslMode;
        s.sslRootCert = c.root == Root::Lab ? tls.rootCert : c.root == Root::Other ? tls.otherRootCert : QString();
        s.channelBinding = c.channelBinding;
        db::writeServerSettings(s);

        QString error;
        const bool started = startProgramFolder(home.path(), edition(), &error);
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(started) << error.toStdString();
            // The program's own connection, as the start left it.
            QSqlQuery q(db::serverConnection());
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")) && q.next());
            EXPECT_TRUE(q.value(0).toBool());
            continue;
        }
        EXPECT_FALSE(started);
        const QString start = QStringLiteral("cannot open the server database %1 on %2 as %3: ").arg(s.name, s.host, s.user);
        EXPECT_TRUE(error.startsWith(start)) << error.toStdString();
        for (const QString& part : c.refusal)
            EXPECT_TRUE(error.contains(part)) << error.toStdString();
        if (!s.password.isEmpty())
            EXPECT_FALSE(error.contains(s.password)) << error.toStdString();
    }
}
