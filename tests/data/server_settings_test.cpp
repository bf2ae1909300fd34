// Which database each role reaches: the embedded files unless kesta.ini names a server.
#include <gtest/gtest.h>

#include "common/AppPaths.h"
#include "common/Log.h"
#include "data/Database.h"
#include "data/Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace kesta;

namespace {

// Replaces the whole [Database] group of kesta.ini with the given entries. An empty list leaves no
// group at all, which is how the "nothing configured" case is made.
void writeGroup(const QList<std::pair<QString, QString>>& entries)
{
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    // Clears the old group first: a key from an earlier call that the new list does not name would
    // otherwise stay in the file.
    ini.remove(QStringLiteral("Database"));
    for (const auto& [key, value] : entries)
        ini.setValue(QStringLiteral("Database/") + key, value);
    ini.sync();
}

// Makes an empty file, or empties one that exists. SQLite opens a zero-length file as an empty
// database. A failed ASSERT here ends only this helper, and the calling test goes on.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

}  // namespace

// Each case gets a fresh home in which the embedded files already exist, so a server case that
// fell back to a file would find one to open and be caught.
TEST(DatabaseSelection, EachRoleReachesTheFileOrTheServerThatKestaIniNames)
{
    struct Case {
        const char* what;
        QList<std::pair<QString, QString>> group;
        bool server;         // the program folder and data roles go to the server
        const char* fault;   // part of the reason a server cannot be used, "" when usable or none
    };
    // The PostgreSQL client takes a host beginning with a slash as the folder of a Unix socket, so
    // this one fails at once, with no name lookup or network wait.
    const QString unreachable = QStringLiteral("/nonexistent-kesta-socket-folder");
    const QList<Case> cases{
        {"nothing configured", {}, false, ""},
        {"the embedded driver named", {{"Driver", "QSQLITE"}}, false, ""},
        {"a server", {{"Driver", "QPSQL"}, {"Host", unreachable}, {"Port", "5999"}, {"Name", "lab"},
                      {"User", "desk"}, {"Password", "s3cret-Pw"}}, true, ""},
        {"an unknown driver", {{"Driver", "QMYSQL"}, {"Name", "lab"}, {"Password", "s3cret-Pw"}}, true, "QMYSQL"},
        {"no database name", {{"Driver", "QPSQL"}, {"Host", unreachable}, {"Password", "s3cret-Pw"}}, true,
         "database name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(AppPaths::setHome(home.path()));
        touch(db::programFolderFile());
        S().G_D_DATA_FL = db::programFolderFile();
        touch(db::olderDataFile());
        const QString printFile = QDir(home.path()).filePath(QStringLiteral("print.db"));
        touch(printFile);
        writeGroup(c.group);
        // Empties the log so that the check for a logged reason below sees this case's messages
        // and not those of the case before.
        clearRecentLog();

        const db::ServerSettings s = db::serverSettings();
        // An unknown driver or a missing database name still counts as a server. The mistake shows
        // in fault(), not as a quiet return to the files.
        EXPECT_EQ(s.isServer(), c.server);
        EXPECT_TRUE(s.fault().contains(QString::fromLatin1(c.fault))) << s.fault().toStdString();

        for (DbRole role : {DbRole::ProgramFolder, DbRole::Data}) {
            const QSqlDatabase d = db::connectionForRole(role);
            if (c.server) {
                // A server that cannot be used is not replaced by the file: two desks would
                // then write two databases.
                EXPECT_EQ(d.isOpen() ? d.driverName() : QStringLiteral("not open"), QStringLiteral("not open"));
            } else {
                EXPECT_TRUE(d.isOpen());
                EXPECT_EQ(d.driverName(), QStringLiteral("QSQLITE"));
            }
        }
        // The older data and the print database stay files either way.
        EXPECT_EQ(db::connectionForRole(DbRole::OlderData).driverName(), QStringLiteral("QSQLITE"));
        EXPECT_TRUE(db::connectionForRole(DbRole::OlderData).isOpen());
        EXPECT_TRUE(db::connectionForRole(DbRole::Print, printFile).isOpen());

        // Why a server could not be reached is logged; its password never is.
        const QString log = recentLog().join(u'\n');
        if (c.server)
            EXPECT_FALSE(log.isEmpty());
        // The same password stands in all the server cases, so this one search covers a failed
        // connection as well as settings refused for their content.
        EXPECT_FALSE(log.contains(QStringLiteral("s3cret-Pw"))) << log.toStdString();
        // Closes the connections before the temporary home is deleted at the end of this pass. One
        // kept open would still belong to this case's files when the next case asks for the same
        // role.
        db::closeAll();
    }
    // This setting outlives the loop and still holds the last case's path, so it is cleared for
    // the tests that run after.
    S().G_D_DATA_FL.clear();
}

TEST(DatabaseSelection, TheServerSettingsAreWrittenToAnOwnerOnlyFile)
{
    QTemporaryDir home;
    ASSERT_TRUE(AppPaths::setHome(home.path()));
    db::ServerSettings s;
    s.driver = QStringLiteral("QPSQL");
    s.host = QStringLiteral("lab-server");
    // Not PostgreSQL's usual 5432, so a port that was lost and filled in with the usual one would
    // show.
    s.port = 6543;
    s.name = QStringLiteral("lab");
    s.user = QStringLiteral("desk");
    // The semicolon, equals sign and hash can carry meaning in an INI file, so the round trip also
    // tests the quoting.
    s.password = QStringLiteral("pw;with=odd#chars");
    db::writeServerSettings(s);
    const db::ServerSettings back = db::serverSettings();
    EXPECT_EQ(QStringList({back.driver, back.host, QString::number(back.port), back.name, back.user, back.password}),
              QStringList({"QPSQL", "lab-server", "6543", "lab", "desk", "pw;with=odd#chars"}));
    // Keeps only the read bits for group and others, which must both be off: mode 0600 gives 0
    // here, 0640 does not.
    EXPECT_EQ(QFile::permissions(AppPaths::iniPath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // The embedded file again: the group is gone.
    db::writeServerSettings({});
    EXPECT_FALSE(db::serverSettings().isServer());
}

TEST(DatabaseSelection, APasswordIsReadAsItIsWrittenOrRefusedWithHowToWriteIt)
{
    QTemporaryDir home;
    ASSERT_TRUE(AppPaths::setHome(home.path()));
    // Writes the line byte for byte, as a person editing kesta.ini would. QSettings would add its
    // own quotes and escapes, and the badly written forms could not be made.
    auto withLine = [](const QByteArray& line) {
        QFile f(AppPaths::iniPath());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Database]\nDriver=QPSQL\nName=lab\n" + line + "\n[Other]\nX=1\n");
        // Closed before reading, so that the buffered text has reached the file.
        f.close();
        return db::serverSettings();
    };
    struct Case {
        const char* line;
        const char* password;  // as the desk sends it
        const char* fault;     // part of the refusal, "" when the line is read as written
    };
    // The C++ escapes hide the text in the file. The fourth line is Password="q\"uote\\back" there
    // and reads as q"uote\back. In the eighth, "a\b", a single backslash before a letter is
    // refused even inside quotes.
    const QList<Case> cases{
        {"Password=plain-Pw1", "plain-Pw1", ""},
        {"Password=\"a,b;c\"", "a,b;c", ""},
        {"Password=\" leading and trailing \"", " leading and trailing ", ""},
        {"Password=\"q\\\"uote\\\\back\"", "q\"uote\\back", ""},
        {"Password=a,b", nullptr, "comma"},
        {"Password=a;b", nullptr, "semicolon"},
        {"Password=a\\b", nullptr, "backslash"},
        {"Password=\"a\\b\"", nullptr, "backslash"},
        {"Password=a\"b", nullptr, "double quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const db::ServerSettings s = withLine(c.line);
        if (c.password)
            EXPECT_EQ(s.password, QString::fromUtf8(c.password));
        EXPECT_TRUE(s.fault().contains(QLatin1String(c.fault))) << s.fault().toStdString();
        // True when the case expects a refusal. The message must then also mention double quotes,
        // the form that the accepted lines with special characters use.
        if (*c.fault)
            EXPECT_TRUE(s.fault().contains(QStringLiteral("double quotes"))) << s.fault().toStdString();
    }

    // What the program writes is read back as it was, also after another writer of kesta.ini
    // has written the file again.
    for (const QString& password : {QStringLiteral(" lead"), QStringLiteral("tail "), QStringLiteral("a,b"),
                                    QStringLiteral("x;y"), QStringLiteral("q\"q"), QStringLiteral("b\\s"),
                                    QStringLiteral("all ,;\"\\ of them")}) {
        SCOPED_TRACE(password.toStdString());
        db::ServerSettings s;
        s.driver = QStringLiteral("QPSQL");
        s.name = QStringLiteral("lab");
        s.password = password;
        db::writeServerSettings(s);
        {
            // The other writer reads the whole file and writes it out again in its own style when
            // the block ends, so the password passes through a second parser before it is read
            // back.
            QSettings other(AppPaths::iniPath(), QSettings::IniFormat);
            other.setValue(QStringLiteral("Service/AccessCode"), QStringLiteral("x"));
        }
        const db::ServerSettings back = db::serverSettings();
        EXPECT_EQ(back.password, password);
        EXPECT_EQ(back.fault(), QString());
    }
}

TEST(DatabaseSelection, TheSecurityOfTheConnectionIsPassedToTheDriverOrRefused)
{
    QTemporaryDir home;
    ASSERT_TRUE(AppPaths::setHome(home.path()));
    // The space and the apostrophe in the name are there to test the quoting of the path in the
    // driver's options.
    const QString cert = QDir(home.path()).filePath(QStringLiteral("lab root's.crt"));
    touch(cert);
    struct Case {
        const char* what;
        QString sslMode, rootCert, binding;
        QString options;  // as the driver gets them
        const char* fault;
    };
    // The PostgreSQL client needs single quotes around a value with a space, and a backslash
    // before an apostrophe inside it: lab root's.crt ends as lab root\'s.crt' in the options.
    const QString quotedCert = QStringLiteral("'") + QString(cert).replace(QStringLiteral("'"), QStringLiteral("\\'"))
        + QStringLiteral("'");
    // The options are compared as one exact string, so their order counts: the base options, then
    // sslmode, sslrootcert and channel_binding. Refused cases leave the options empty because they
    // are not compared.
    const QList<Case> cases{
        {"nothing asked", {}, {}, {}, db::serverConnectOptions(), ""},
        {"a checked server", QStringLiteral("verify-full"), cert, QStringLiteral("require"),
         db::serverConnectOptions() + QStringLiteral(";sslmode=verify-full;sslrootcert=%1;channel_binding=require").arg(quotedCert), ""},
        {"TLS only", QStringLiteral("require"), {}, {}, db::serverConnectOptions() + QStringLiteral(";sslmode=require"), ""},
        {"an unknown mode", QStringLiteral("always"), {}, {}, {}, "SslMode=always"},
        {"an unknown binding", {}, {}, QStringLiteral("yes"), {}, "ChannelBinding=yes"},
        {"a certificate that is not there", QStringLiteral("verify-ca"), QStringLiteral("/nonexistent/root.crt"), {}, {},
         "/nonexistent/root.crt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings a case leaves out are written as empty values, so an empty value has to mean
        // the same as nothing asked.
        writeGroup({{"Driver", "QPSQL"}, {"Name", "lab"}, {"SslMode", c.sslMode}, {"SslRootCert", c.rootCert},
                    {"ChannelBinding", c.binding}});
        const db::ServerSettings s = db::serverSettings();
        EXPECT_TRUE(s.fault().contains(QLatin1String(c.fault))) << s.fault().toStdString();
        if (!*c.fault)
            EXPECT_EQ(db::serverConnectOptions(s), c.options);
    }
    // Written by the program, the settings come back.
    db::ServerSettings s = db::serverSettings();
    // These settings start as the last case left them, with a certificate that is not there, so
    // all three security fields are replaced before writing.
    s.sslMode = QStringLiteral("verify-full");
    s.sslRootCert = cert;
    s.channelBinding = QStringLiteral("require");
    db::writeServerSettings(s);
    const db::ServerSettings back = db::serverSettings();
    // The path comes back plain, with its space and apostrophe. The quotes belong to the driver's
    // options and not to the stored setting.
    EXPECT_EQ(QStringList({back.sslMode, back.sslRootCert, back.channelBinding}),
              QStringList({"verify-full", cert, "require"}));
}
