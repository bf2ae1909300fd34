// Start-up of the programs: the program folder and its database beside desks that are
// saving, a first start broken off half-way, what a new folder holds, and who may read it.
#include "support/DeskTest.h"

#include "billing/BillSave.h"
#include "common/AppPaths.h"
#include "common/Log.h"
#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSemaphore>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <thread>
#include <vector>

using namespace kesta;

namespace {

QStringList column(const QSqlDatabase& d, const QString& sql)
{
    QStringList out;
    QSqlQuery q(d);
    if (!q.exec(sql))
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// A connection of the test's own to a database file, apart from the program's connections.
struct OwnConnection {
    explicit OwnConnection(const QString& path, const QString& name) : name(name)
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(path);
        EXPECT_TRUE(d.open());
        QSqlQuery(d).exec(QStringLiteral("PRAGMA busy_timeout=8000"));
    }
    ~OwnConnection()
    {
        {
            QSqlDatabase d = QSqlDatabase::database(name, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
    QString name;
};

// Another desk saves one bill line (number 2) on a connection of its own, waiting only as a
// desk's save waits: its engine wait is none, so only the start's long-write note holds it.
bool otherDeskSaves(const QString& file, QString* why)
{
    OwnConnection desk(file, QStringLiteral("saving desk"));
    QSqlDatabase d = desk.db();
    QSqlQuery(d).exec(QStringLiteral("PRAGMA busy_timeout=0"));
    return db::beginWrite(d, why)
        && QSqlQuery(d).exec(QStringLiteral("INSERT INTO DSALE (BILL_NO, NAME) VALUES (2, 'OTHER DESK')")) && d.commit();
}

QStringList gridLine(const QString& name, const QString& amount)
{
    return {name, QStringLiteral("1"), amount, amount, QStringLiteral("7"), QStringLiteral("G7"),
            QStringLiteral("Single"), QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("BIOCHEMISTRY"), QStringLiteral("BIO"), QStringLiteral("2"), QStringLiteral("SD"), QString()};
}

billing::BillDraft draft(int desk)
{
    billing::BillDraft d;
    d.billNo = QStringLiteral("1");
    d.billDate = QStringLiteral("05/03/2024");
    d.medDate = QStringLiteral("  /  /    ");
    d.ref = QStringLiteral("1");
    d.name = QStringLiteral("PATIENT OF DESK %1").arg(desk);
    d.title = QStringLiteral("Mr. ");
    d.age = QStringLiteral("35");
    d.sex = QStringLiteral("Yrs./M");
    d.patientType = QStringLiteral("GENERAL");
    d.gross = d.net = QStringLiteral("120.00");
    d.payment = QStringLiteral("120");
    d.due = QStringLiteral("0.00");
    d.rows << gridLine(QStringLiteral("ALP"), QStringLiteral("120"));
    while (d.rows.size() < 104)
        d.rows << QStringList(15, QString());
    d.userName = QStringLiteral("DESK");
    d.userType = QStringLiteral("ADM");
    d.time = QTime(10, 35, 12);
    d.today = QDate(2024, 3, 5);
    return d;
}

// Runs this test program again as a helper process in one of the roles below.
std::unique_ptr<QProcess> helper(const QString& role, const QString& home, const QString& stopFile = {},
                                 int desk = 0)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTA_START_ROLE"), role);
    env.insert(QStringLiteral("KESTA_START_HOME"), home);
    env.insert(QStringLiteral("KESTA_START_STOP"), stopFile);
    env.insert(QStringLiteral("KESTA_START_DESK"), QString::number(desk));
    // The helper's one test runs whichever shard of the suite this process is.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=StartHelper.DISABLED_Role")});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
}

// Starts n programs at once on the folder; each must get through its start-up.
void startsSucceed(int n, const QString& home, const char* when)
{
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < n; ++i)
        starts.push_back(helper(QStringLiteral("start"), home));
    for (auto& p : starts) {
        ASSERT_TRUE(p->waitForFinished(60000)) << when;
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << when;
        EXPECT_EQ(p->exitCode(), 0) << when << ": " << p->readAll().toStdString();
    }
}

}  // namespace

// The helper process: "start" runs the programs' start-up on the folder and ends; "save"
// saves bills on it, one after the other, until the stop file appears, and prints how many.
TEST(StartHelper, DISABLED_Role)
{
    const QString role = qEnvironmentVariable("KESTA_START_ROLE");
    const QString home = qEnvironmentVariable("KESTA_START_HOME");
    ASSERT_FALSE(home.isEmpty());
    G().edition = Edition::Barcode;
    if (role == QLatin1String("start")) {
        QString error;
        EXPECT_TRUE(startProgramFolder(home, Edition::Barcode, &error)) << error.toStdString();
    } else if (role == QLatin1String("save")) {
        ASSERT_TRUE(AppPaths::setHome(home));
        const QSqlDatabase d = db::connectionFor(db::programFolderFile());
        ASSERT_TRUE(d.isOpen());
        const QString stop = qEnvironmentVariable("KESTA_START_STOP");
        const int desk = qEnvironmentVariableIntValue("KESTA_START_DESK");
        billing::SaveOptions network;
        network.network = true;
        int saved = 0;
        const QDeadlineTimer limit(120000);
        while (!QFile::exists(stop) && !limit.hasExpired()) {
            const billing::SaveResult r = billing::saveBill(d, draft(desk), network);
            ASSERT_TRUE(r.ok()) << "desk " << desk << ": " << r.error.toStdString();
            ++saved;
        }
        std::printf("saved %d\n", saved);
    } else {
        GTEST_SKIP() << "runs only as a helper process of the start-up tests";
    }
    db::closeAll();
}

TEST(StartUp, EveryStartSucceedsBesideAWriterAndDesksThatKeepSaving)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("lab"));
    const QString stop = dir.filePath(QStringLiteral("stop"));
    startsSucceed(1, home, "first start");
    const QString file = QDir(home).filePath(QStringLiteral("ZORIVA.db"));
    OwnConnection own(file, QStringLiteral("start-test"));

    // Another desk sits in a write transaction: a start on a current file needs no lock.
    {
        QSqlQuery hold(own.db());
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(hold.exec(QStringLiteral("INSERT INTO DNMK (DR_NAME) VALUES ('HELD')")));
        startsSucceed(6, home, "beside an open write transaction");
        ASSERT_TRUE(hold.exec(QStringLiteral("ROLLBACK")));
    }

    // Two desks save bills without a pause while others start, and while starts have to
    // repair the file (its RPT row gone): they wait their turn, and one of them writes it.
    auto a = helper(QStringLiteral("save"), home, stop, 1);
    auto b = helper(QStringLiteral("save"), home, stop, 2);
    QThread::msleep(300);
    startsSucceed(12, home, "beside two saving desks");
    ASSERT_TRUE(QSqlQuery(own.db()).exec(QStringLiteral("DELETE FROM RPT")));
    startsSucceed(6, home, "repairing beside two saving desks");
    QFile(stop).open(QIODevice::WriteOnly);
    int saved = 0;
    for (auto* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForFinished(60000));
        const QString out = QString::fromUtf8(p->readAll());
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString();
        const qsizetype at = out.indexOf(QStringLiteral("saved "));
        ASSERT_GE(at, 0) << out.toStdString();
        saved += out.mid(at + 6).section(QLatin1Char('\n'), 0, 0).toInt();
    }
    EXPECT_GT(saved, 0);
    EXPECT_EQ(column(own.db(), QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{QString::number(saved)});
    // The numbers the two desks drew inside their saves never met: each bill its own number
    // and reference, every line with its bill.
    EXPECT_EQ(column(own.db(), QStringLiteral("SELECT COUNT(DISTINCT BILL_NO) || '/' || COUNT(DISTINCT DREF*1.0) "
                                              "FROM DSALE")),
              QStringList{QStringLiteral("%1/%1").arg(saved)});
    EXPECT_EQ(column(own.db(), QStringLiteral("SELECT COUNT(*) FROM SALES WHERE BILL_NO NOT IN (SELECT BILL_NO FROM DSALE)")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(own.db(), QStringLiteral("SELECT COUNT(*) FROM RPT")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(column(own.db(), QStringLiteral("SELECT COUNT(*) FROM RPTSS")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(column(own.db(), QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
}

namespace {

// A start-up of the program on a folder of its own, as main() runs it.
class FolderStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        home = dir.filePath(QStringLiteral("lab"));
        resetGlobals();
        G().edition = Edition::Barcode;
        S() = Settings{};
        clearRecentLog();
    }
    void TearDown() override { db::closeAll(); }

    bool start(QString* error = nullptr)
    {
        db::closeAll();  // as a new process would
        QString e;
        const bool ok = startProgramFolder(home, Edition::Barcode, &e);
        if (error)
            *error = e;
        return ok;
    }
    QSqlDatabase database() const { return db::connectionFor(db::programFolderFile()); }
    QStringList rows(const QString& sql) const { return column(database(), sql); }
    QStringList logLines(const QString& part) const
    {
        return recentLog().filter(part);
    }

    QTemporaryDir dir;
    QString home;
};

QString mode(const QString& path)
{
    const QFileDevice::Permissions p = QFile::permissions(path);
    auto digit = [&](QFileDevice::Permission r, QFileDevice::Permission w, QFileDevice::Permission x) {
        return QString::number((p & r ? 4 : 0) + (p & w ? 2 : 0) + (p & x ? 1 : 0));
    };
    return digit(QFileDevice::ReadOwner, QFileDevice::WriteOwner, QFileDevice::ExeOwner)
           + digit(QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ExeGroup)
           + digit(QFileDevice::ReadOther, QFileDevice::WriteOther, QFileDevice::ExeOther);
}

}  // namespace

TEST_F(FolderStart, AFirstStartBrokenOffAfterTheSchemaLeavesNothingAndTheNextStartCompletesIt)
{
    failNextStartAfterSchema();
    QString error;
    EXPECT_FALSE(start(&error));
    EXPECT_EQ(error.toStdString(), "start interrupted after the schema");
    // Nothing of the broken start stayed: no table, no version.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")), QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("PRAGMA user_version")), QStringList{"0"});

    ASSERT_TRUE(start(&error)) << error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RPTSS")), QStringList{"1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RPT")), QStringList{"1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM GN_MAST")), QStringList{"6"});
    // To the second start the file was simply new: nothing to repair.
    EXPECT_TRUE(logLines(QStringLiteral("missing")).isEmpty()) << recentLog().join('\n').toStdString();
}

TEST_F(FolderStart, AStartRepairsAFileWhoseFirstStartStoppedBeforeItsRowsAndSaysSo)
{
    ASSERT_TRUE(start());
    // What an earlier version left when it was killed between its schema and its rows;
    // and the empty texts it stored as Null.
    for (const char* s : {"DELETE FROM RPTSS", "DELETE FROM RPT", "DELETE FROM GN_MAST"})
        ASSERT_TRUE(QSqlQuery(database()).exec(QString::fromLatin1(s)));
    ASSERT_TRUE(start());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RPTSS")), QStringList{"1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RPT")), QStringList{"1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM GN_MAST")), QStringList{"6"});
    EXPECT_EQ(logLines(QStringLiteral("start:")),
              (QStringList{QStringLiteral("start: the settings row was missing; written with the defaults"),
                           QStringLiteral("start: the RPT row was missing; written")}));

    ASSERT_TRUE(QSqlQuery(database()).exec(QStringLiteral("UPDATE RPTSS SET D_COMP_AD1 = NULL, DMSDR = NULL")));
    clearRecentLog();
    ASSERT_TRUE(start());
    EXPECT_EQ(logLines(QStringLiteral("start:")),
              QStringList{QStringLiteral("start: empty settings stored as empty texts: D_COMP_AD1, DMSDR")});

    // A complete file: the start writes nothing, and the settings load finds nothing wrong.
    clearRecentLog();
    ASSERT_TRUE(start());
    EXPECT_TRUE(loadSettings(database(), S()));
    EXPECT_TRUE(recentLog().isEmpty()) << recentLog().join('\n').toStdString();
}

TEST_F(FolderStart, ANewFolderHasTheTitlesWithTheirSexAndTheCalculationsOn)
{
    ASSERT_TRUE(start());
    // A doctor or a baby may be either: those titles give no sex, and the bill screen asks.
    EXPECT_EQ(rows(QStringLiteral("SELECT GN_NAME || '|' || GN_CODE FROM GN_MAST ORDER BY GN_SL")),
              (QStringList{"Mr. |M", "Mrs. |F", "Miss |F", "Master |M", "Baby |", "Dr. |"}));
    // The settings load of the main screen reads every column without a complaint.
    ASSERT_TRUE(loadSettings(database(), S()));
    EXPECT_TRUE(logLines(QStringLiteral("settings:")).isEmpty())
        << logLines(QStringLiteral("settings:")).join('\n').toStdString();
    const Settings& s = S();
    const struct {
        const char* what;
        double value;
    } on[] = {
        {"red-cell indices switch", s.G_D_CBC_CAL_YN},   {"red-cell indices window", s.G_D_HEAMTA_CAL},
        {"indirect bilirubin", s.G_D_BILRU_CAL},        {"globulin", s.G_D_GLALR_CAL},
        {"LDL/VLDL", s.G_D_LIPID_CAL},                  {"mean glucose", s.G_D_HBA1C},
        {"eGFR", s.G_D_EGFR},                           {"NBLSCH", s.G_D_BLD_SCH},
        {"Hb%", s.G_D_HB_P},                            {"Hb% factor", s.G_D_HB_CNVF},
    };
    for (const auto& o : on)
        EXPECT_GT(o.value, 0) << o.what;
    EXPECT_EQ(s.G_D_LIPID_CAL, 3);  // total cholesterol, triglycerides, HDL above the LDL row
    EXPECT_EQ(s.G_D_BILRU_CAL, 2);  // total and direct above the indirect row
    EXPECT_EQ(s.G_D_VL_UN, 1);      // each result printed with its unit
    EXPECT_EQ(s.G_D_SLREG_DR, 1);   // the register's doctor-wise button shown

    // A folder made before keeps its titles and settings as they are: a start changes none.
    ASSERT_TRUE(QSqlQuery(database()).exec(QStringLiteral("UPDATE GN_MAST SET GN_CODE = 'M' WHERE GN_NAME = 'Dr. '")));
    ASSERT_TRUE(QSqlQuery(database()).exec(QStringLiteral("UPDATE RPTSS SET D_VL_UN = 0, D_SLREG_DR = 0")));
    ASSERT_TRUE(start());
    EXPECT_EQ(rows(QStringLiteral("SELECT GN_NAME || '|' || GN_CODE FROM GN_MAST ORDER BY GN_SL")),
              (QStringList{"Mr. |M", "Mrs. |F", "Miss |F", "Master |M", "Baby |", "Dr. |M"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT D_VL_UN || '|' || D_SLREG_DR FROM RPTSS")), QStringList{"0|0"});
}

TEST_F(FolderStart, TheFolderAndEveryFileInItAreTheUsersOnly)
{
    ASSERT_TRUE(start());
    logWarning(QStringLiteral("a line, so that the log exists"));
    { QSettings(AppPaths::iniPath(), QSettings::IniFormat).setValue(QStringLiteral("Links/WebMail"), QStringLiteral("x")); }
    QStringList files{QStringLiteral("ZORIVA.db"), QStringLiteral("kesta.log"), QStringLiteral("kesta.ini")};
    for (const char* extra : {"ZORIVA.db-wal", "ZORIVA.db-shm"})
        if (QFile::exists(QDir(home).filePath(QString::fromLatin1(extra))))
            files << QString::fromLatin1(extra);
    for (const QString& f : files)
        EXPECT_EQ(mode(QDir(home).filePath(f)), QStringLiteral("600")) << f.toStdString();
    for (const QString& f : {QString(), QStringLiteral("prints"), QStringLiteral("exports")})
        EXPECT_EQ(mode(QDir(home).filePath(f)), QStringLiteral("700")) << f.toStdString();

    // A folder copied in with everything open to others is closed at the next start, and
    // the log says what was changed.
    db::closeAll();
    files.removeIf([&](const QString& f) { return !QFile::exists(QDir(home).filePath(f)); });
    QFile::setPermissions(home, QFileDevice::Permissions(0x7755));
    for (const QString& f : files)
        QFile::setPermissions(QDir(home).filePath(f), QFileDevice::Permissions(0x6644));
    clearRecentLog();
    ASSERT_TRUE(start());
    for (const QString& f : files)
        EXPECT_EQ(mode(QDir(home).filePath(f)), QStringLiteral("600")) << f.toStdString();
    EXPECT_EQ(mode(home), QStringLiteral("700"));
    const QStringList told = recentLog().filter(QStringLiteral("now readable by its owner only"));
    EXPECT_EQ(told.size(), files.size() + 1) << recentLog().join('\n').toStdString();
    EXPECT_TRUE(told.filter(QStringLiteral("kesta.ini was 0644")).size() == 1) << told.join('\n').toStdString();
}

// A newer version's first start on a file of many bills builds the indexes it adds one by
// one: between two of them the file is free, so a desk that saves meanwhile gets its turn
// instead of waiting for all of them (and failing once its wait is over).
TEST_F(FolderStart, ADeskSavesBetweenTheIndexesANewVersionAddsToAFileOfManyBills)
{
    ASSERT_TRUE(start());
    {
        QSqlQuery fill(database());
        ASSERT_TRUE(fill.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
            "INSERT INTO SALES (BILL_NO, SL, WT_NAME, DREF, DMBN) SELECT i, 1, 'PATIENT ' || (i % 600), i, i FROM n")))
            << fill.lastError().text().toStdString();
        for (const char* index : {"SALES_NAME_LINES", "SALES_MOBILE", "SALES_REF"})
            ASSERT_TRUE(fill.exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index))));
    }
    db::closeAll();
    const QString file = QDir(home).filePath(QStringLiteral("ZORIVA.db"));
    OwnConnection other(file, QStringLiteral("saving desk"));
    // This desk does not wait at all: any lock the start still held would refuse its save.
    QSqlQuery(other.db()).exec(QStringLiteral("PRAGMA busy_timeout=0"));

    QList<std::pair<int, int>> steps;
    QStringList refused;
    setStartProgress([&](int step, int total) {
        steps.append({step, total});
        QSqlQuery save(other.db());
        if (!save.exec(QStringLiteral("INSERT INTO DSALE (BILL_NO, NAME) VALUES (%1, 'OTHER DESK')").arg(90000 + step)))
            refused << save.lastError().text();
    });
    QString error;
    const bool started = start(&error);
    setStartProgress({});
    ASSERT_TRUE(started) << error.toStdString();

    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DSALE WHERE NAME = 'OTHER DESK'")), QStringList{"4"});
    EXPECT_EQ(rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name IN ('SALES_NAME_LINES', 'SALES_MOBILE', "
                                  "'SALES_REF') ORDER BY name")),
              (QStringList{"SALES_MOBILE", "SALES_NAME_LINES", "SALES_REF"}));
    // A file that has them all starts without a step.
    steps.clear();
    setStartProgress([&](int step, int total) { steps.append({step, total}); });
    EXPECT_TRUE(start());
    setStartProgress({});
    EXPECT_TRUE(steps.isEmpty());
}

// A start holding the file longer than a save waits: another desk's save waits for it while
// its work goes on, and is refused as before when the start stops going on (froze) while
// holding the file. The desk's own wait is none at all, so only the long write's note keeps
// it waiting.
// The start rewrites its note in place: a desk that reads it at the moment it is empty still
// waits for the start instead of taking the note as gone.
TEST_F(FolderStart, ADeskSaveWaitsThroughTheMomentTheStartsNoteIsEmpty)
{
    ASSERT_TRUE(start());
    db::closeAll();
    const QString file = QDir(home).filePath(QStringLiteral("ZORIVA.db"));
    QSemaphore holding;
    std::thread starting([&] {
        OwnConnection own(file, QStringLiteral("starting"));
        QSqlDatabase d = own.db();
        EXPECT_TRUE(QSqlQuery(d).exec(QStringLiteral("BEGIN IMMEDIATE")));
        {
            db::LongWriteNote note(d);
            QFile empty(db::longWriteNoteFile(d));
            EXPECT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
            empty.close();
            holding.release();
            QThread::msleep(600);  // the desk finds the note empty, and then the next beat
            for (int i = 0; i < 3; ++i) {
                QThread::msleep(300);
                note.beat();
            }
            QSqlQuery(d).exec(QStringLiteral("INSERT INTO DSALE (BILL_NO, NAME) VALUES (1, 'STARTING')"));
            EXPECT_TRUE(d.commit());
        }
    });
    holding.acquire();
    QString why;
    const bool saved = otherDeskSaves(file, &why);
    starting.join();
    EXPECT_TRUE(saved) << why.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT NAME FROM DSALE WHERE BILL_NO IN (1, 2) ORDER BY BILL_NO")),
              (QStringList{"STARTING", "OTHER DESK"}));
    db::closeAll();
}

TEST_F(FolderStart, ADeskSaveWaitsOutAStartsLongWriteButNotOneThatStopped)
{
    ASSERT_TRUE(start());
    db::closeAll();
    const QString file = QDir(home).filePath(QStringLiteral("ZORIVA.db"));
    for (const bool goesOn : {true, false}) {
        SCOPED_TRACE(goesOn ? "going on" : "stopped");
        QSemaphore holding, release;
        std::thread starting([&] {
            OwnConnection own(file, QStringLiteral("starting"));
            QSqlDatabase d = own.db();
            EXPECT_TRUE(QSqlQuery(d).exec(QStringLiteral("BEGIN IMMEDIATE")));
            {
                db::LongWriteNote note(d);
                holding.release();
                if (goesOn) {
                    for (int i = 0; i < 8; ++i) {
                        QThread::msleep(300);
                        note.beat();
                    }
                } else {
                    release.acquire();
                }
                QSqlQuery(d).exec(QStringLiteral("INSERT INTO DSALE (BILL_NO, NAME) VALUES (1, 'STARTING')"));
                EXPECT_TRUE(d.commit());
            }
        });
        holding.acquire();
        QString why;
        const bool saved = otherDeskSaves(file, &why);
        release.release();
        starting.join();
        EXPECT_EQ(saved, goesOn) << why.toStdString();
        if (!goesOn)
            EXPECT_EQ(why, QStringLiteral("database is locked"));
        // The desk's save came after the start's work, never inside it.
        EXPECT_EQ(rows(QStringLiteral("SELECT NAME FROM DSALE WHERE BILL_NO IN (1, 2) ORDER BY BILL_NO")),
                  goesOn ? (QStringList{"STARTING", "OTHER DESK"}) : QStringList{"STARTING"});
        EXPECT_FALSE(QFile::exists(db::longWriteNoteFile(database()))) << "the note is gone with the long write";
        QSqlQuery(database()).exec(QStringLiteral("DELETE FROM DSALE WHERE BILL_NO IN (1, 2)"));
        db::closeAll();
    }
}
