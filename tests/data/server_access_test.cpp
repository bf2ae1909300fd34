// Who reaches the database and what a desk is told when it cannot: the start and the login
// with the server's own reason, the password never sent to a server the desk did not check,
// users added from the command line only to a database without users, and the desks' account
// that may change rows but not tables.
#include "support/DeskTest.h"
#include "support/RecordingPrompter.h"
#include "support/TestServer.h"

#include "common/AppPaths.h"
#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Users.h"
#include "shell/FirstUser.h"
#include "shell/UserSetup.h"
#include "shell/frmlogin.h"

#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

using namespace kesta;
using namespace kesta::test;

namespace {

// A stand-in that answers on a local port as a database server without TLS would: it
// declines every request for encryption, asks for the password in plain text, keeps what
// it receives and refuses the login. Only one connection is served.
class PlainPasswordServer {
public:
    PlainPasswordServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 4);
        socklen_t size = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~PlainPasswordServer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    // What the client sent as its password, once the thread has ended.
    std::string received()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return password_;
    }

private:
    bool wait(int fd)
    {
        for (int i = 0; i < 100 && !stop_; ++i) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0)
                return true;
        }
        return false;
    }
    bool readAll(int fd, char* into, size_t n)
    {
        while (n > 0) {
            if (!wait(fd))
                return false;
            const ssize_t got = ::read(fd, into, n);
            if (got <= 0)
                return false;
            into += got;
            n -= size_t(got);
        }
        return true;
    }
    static uint32_t number(const char* p)
    {
        uint32_t v;
        memcpy(&v, p, 4);
        return ntohl(v);
    }
    void serve()
    {
        if (!wait(listener_))
            return;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0)
            return;
        char head[8];
        // Requests for TLS or GSS encryption come first, each with its length and code.
        while (readAll(fd, head, 8)) {
            const uint32_t length = number(head), code = number(head + 4);
            if (length == 8 && (code == 80877103 || code == 80877104)) {
                ::write(fd, "N", 1);
                continue;
            }
            std::string rest(length - 8, '\0');
            if (!readAll(fd, rest.data(), rest.size()))
                break;
            // Authentication request: a password in plain text.
            const char ask[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
            ::write(fd, ask, sizeof ask);
            char type[5];
            if (readAll(fd, type, 5) && type[0] == 'p') {
                std::string body(number(type + 1) - 4, '\0');
                if (readAll(fd, body.data(), body.size()))
                    password_ = body.c_str();
                const std::string fields = std::string("SFATAL") + '\0' + "C28P01" + '\0'
                    + "Mpassword authentication failed for user \"desk\"" + '\0' + '\0';
                std::string error = "E";
                const uint32_t n = htonl(uint32_t(fields.size() + 4));
                error.append(reinterpret_cast<const char*>(&n), 4);
                error += fields;
                ::write(fd, error.data(), error.size());
            }
            break;
        }
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::string password_;
};

void pointAt(int port, const QList<std::pair<QString, QString>>& extra = {})
{
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    ini.remove(QStringLiteral("Database"));
    ini.beginGroup(QStringLiteral("Database"));
    ini.setValue(QStringLiteral("Driver"), QStringLiteral("QPSQL"));
    ini.setValue(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("Port"), port);
    ini.setValue(QStringLiteral("Name"), QStringLiteral("lab"));
    ini.setValue(QStringLiteral("User"), QStringLiteral("desk"));
    ini.setValue(QStringLiteral("Password"), QStringLiteral("Desk-Secret-7"));
    for (const auto& [key, value] : extra)
        ini.setValue(key, value);
    ini.endGroup();
    ini.sync();
}

// A local port where nothing listens: the server is down.
int closedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

}  // namespace

TEST(ServerAccess, ThePasswordGoesOnlyToAServerTheSettingsAcceptAndTheStartSaysWhy)
{
    struct Case {
        const char* what;
        QList<std::pair<QString, QString>> settings;
        bool passwordSent;
        const char* reason;  // part of the start's error
    };
    const QList<Case> cases{
        {"no security asked: a plain-text request gets the password", {}, true, "password authentication failed"},
        {"TLS required", {{"SslMode", "require"}}, false, "SSL"},
        {"the server's certificate checked", {{"SslMode", "verify-full"}}, false, "SSL"},
        {"channel binding required", {{"ChannelBinding", "require"}}, false, "channel binding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(AppPaths::setHome(home.path()));
        PlainPasswordServer server;
        pointAt(server.port(), c.settings);
        QString error;
        EXPECT_FALSE(ensureProgramDatabase(Edition::Barcode, &error));
        db::closeAll();
        EXPECT_EQ(server.received(), c.passwordSent ? "Desk-Secret-7" : "");
        EXPECT_TRUE(error.startsWith(QStringLiteral("cannot open the server database lab on 127.0.0.1 as desk: ")))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("Desk-Secret-7")));
    }
}

TEST(ServerAccess, AStartOnAServerThatIsDownSaysSo)
{
    QTemporaryDir home;
    ASSERT_TRUE(AppPaths::setHome(home.path()));
    pointAt(closedPort());
    QString error;
    EXPECT_FALSE(ensureProgramDatabase(Edition::Barcode, &error));
    db::closeAll();
    EXPECT_TRUE(error.contains(QStringLiteral("Connection refused"))) << error.toStdString();
}

class ServerLogin : public DeskTest {};

TEST_F(ServerLogin, ALoginWithTheServerDownSaysTheServerCannotBeReachedAndKeepsTheName)
{
    addUser(QStringLiteral("RAVI"), QStringLiteral("Pass1"), users::SADM);
    db::closeAll();
    pointAt(closedPort());
    RecordingPrompter recorder;
    Prompter::install(&recorder);
    auto* login = qobject_cast<frmlogin*>(Forms().show(frmlogin::Name));
    ASSERT_NE(login, nullptr);
    showActive(login);
    login->TXTUSER->setFocus();
    typeInto(login->TXTUSER, QStringLiteral("RAVI"));
    pressEnter(login->TXTUSER);
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_TRUE(recorder.shown[0].startsWith(QStringLiteral("the database server cannot be reached: ")))
        << recorder.shown[0].toStdString();
    EXPECT_TRUE(recorder.shown[0].contains(QStringLiteral("Connection refused"))) << recorder.shown[0].toStdString();
    EXPECT_EQ(login->TXTUSER->text(), QStringLiteral("RAVI"));
    EXPECT_TRUE(G().LOGIN_USER_NAME.isEmpty());
    Prompter::install(&prompts);
}

class CommandLineUser : public DeskTest {};

// Without the owner's account the command line adds the first user only where the desks
// work on a server; on a file whoever holds the program folder adds typed users to it too.
TEST_F(CommandLineUser, ATypedUserJoinsADatabaseWithUsersOnAFileButNotAsTheDesksOnAServer)
{
    auto add = [](const QString& name, const QString& type, QString* said) {
        QString input = QStringLiteral("pw-of-%1\n").arg(name), output, errors;
        QTextStream in(&input), out(&output), err(&errors);
        UserSetupCommand command;
        command.addUser = name;
        command.type = type;
        const int rc = runUserSetup(command, Edition::Barcode, in, out, err);
        *said = output + errors;
        return rc;
    };
    QString said;
    EXPECT_EQ(add(QStringLiteral("FIRST"), users::SADM, &said), 0) << said.toStdString();
    const bool server = db::serverSettings().isServer();
    const int second = add(QStringLiteral("SECOND"), users::SUADM, &said);
    if (server) {
        EXPECT_NE(second, 0);
        EXPECT_TRUE(said.contains(QStringLiteral("already has users"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("--owner NAME"))) << said.toStdString();
    } else {
        EXPECT_EQ(second, 0) << said.toStdString();
    }
    const QStringList expected = server ? QStringList{"FIRST"} : QStringList{"FIRST", "SECOND"};
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME FROM USM ORDER BY USER_NAME")), expected);
}

// The desks' account against the owner's, on the server under test when its desks work with
// an account of their own (scripts/test runs them so).
class DeskAccount : public DesksOwnAccountTest {};

TEST_F(DeskAccount, TheDesksChangeRowsButNeverTablesOrTheSchemaVersion)
{
    addUser(QStringLiteral("RAVI"), QStringLiteral("Pass1"), users::SADM);
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME FROM USM")), QStringList{"RAVI"});
    for (const char* statement : {"DROP TABLE SALES", "ALTER TABLE USM ADD COLUMN X TEXT", "CREATE TABLE EXTRA (A TEXT)",
                                  "DELETE FROM kesta_schema_version", "UPDATE kesta_schema_version SET version = 1"}) {
        SCOPED_TRACE(statement);
        QString error;
        EXPECT_FALSE(db::exec(programDb(), QString::fromLatin1(statement), {}, &error).isActive());
        EXPECT_TRUE(error.contains(QStringLiteral("permission denied")) || error.contains(QStringLiteral("must be owner")))
            << error.toStdString();
    }
}

TEST_F(DeskAccount, ADeskOnAnUnpreparedDatabaseSaysWhatToRunAndTheOwnerPreparesIt)
{
    db::closeAll();
    // Emptied by the owner and not prepared: as a new database on the lab's server.
    {
        QString error;
        QSqlDatabase owner = db::openServer(*serverOwner(), &error);
        ASSERT_TRUE(owner.isOpen()) << error.toStdString();
        QSqlQuery q(owner);
        ASSERT_TRUE(q.exec(QStringLiteral("DROP SCHEMA public CASCADE")) && q.exec(QStringLiteral("CREATE SCHEMA public")));
        db::closeAll();
    }
    QString error;
    EXPECT_FALSE(ensureProgramDatabase(edition(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("has no tables yet"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("kesta_barcode --prepare-server --owner OWNER"))) << error.toStdString();
    db::closeAll();

    // The desks' own account cannot stand in for the owner.
    EXPECT_FALSE(prepareServerDatabase(serverUnderTest()->user, serverUnderTest()->password, edition(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("may not change the tables"))) << error.toStdString();
    db::closeAll();

    ASSERT_TRUE(prepareServerDatabase(serverOwner()->user, serverOwner()->password, edition(), &error))
        << error.toStdString();
    db::closeAll();
    ASSERT_TRUE(ensureProgramDatabase(edition(), &error)) << error.toStdString();
    addUser(QStringLiteral("RAVI"), QStringLiteral("Pass1"), users::SADM);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM GN_MAST")), QStringList{"6"});
}
