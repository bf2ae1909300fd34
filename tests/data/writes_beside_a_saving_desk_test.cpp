// Every write path beside another desk that holds the write lock of the same file for a
// while and then commits: the write waits for it and is stored; held past the wait, nothing
// is written and the user is told why. A write that read before it took the lock failed at
// the neighbour's commit, long before its wait was over.
#include "support/DeskTest.h"
#include "support/RecordingPrompter.h"
#include "support/TestServer.h"

#include "common/Globals.h"
#include "data/Database.h"
#include "data/Passwords.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "masters/FRMDR.h"
#include "masters/FRMWI.h"
#include "masters/FRMWI_HandOver.h"
#include "masters/MasterGridForm.h"
#include "masters/frmuna.h"
#include "billing/FRMDA.h"
#include "platform/grid/FlexGrid.h"
#include "shell/FRMADM.h"
#include "shell/FirstUser.h"
#include "stock/RawMaterials.h"
#include "stock/RegisterSettings.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

#include <functional>
#include <semaphore>
#include <sqlite3.h>
#include <thread>

using namespace kesta;
using namespace kesta::test;

namespace {

// Another desk of the same file: takes the write lock, writes a row, holds the lock for a
// while and commits.
class Neighbour {
public:
    // Returns after the thread has tried to take the lock, so a write started next really meets
    // it. The hold time counts from about that moment, not from the later write.
    Neighbour(const QString& file, int holdMs)
    {
        thread_ = std::thread([this, path = QFile::encodeName(file), holdMs] {
            sqlite3* h = nullptr;
            // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write, and
            // the inserted row gives the COMMIT a real change to make. This connection sets no
            // busy timeout, so if the lock is already taken the statement fails straight away and
            // held() is false.
            bool ok = sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                      && sqlite3_exec(h, "BEGIN IMMEDIATE; INSERT INTO KOT (ITEM) VALUES ('NEIGHBOUR')", nullptr,
                                      nullptr, nullptr)
                             == SQLITE_OK;
            // Set before the release, so that the acquire in the constructor makes the value
            // visible to the test's thread without a further lock.
            held_ = ok;
            // Released on failure too; otherwise the constructor would wait for ever.
            ready_.release();
            if (ok) {
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                committed_ = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            }
            // Reached on every path; SQLite rolls back a transaction that is still open when its
            // connection closes.
            sqlite3_close(h);
        });
        ready_.acquire();
    }
    // An ASSERT that leaves the test early still ends up here. Destroying a std::thread that is
    // still joinable would terminate the whole test program.
    ~Neighbour() { join(); }
    // Can be called again without harm: the test joins explicitly, and the destructor then finds
    // nothing left to join.
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }
    bool held() const { return held_; }
    // Read it after join(): the thread writes it after the semaphore has been released, so nothing
    // but the join orders the two threads.
    bool committed() const { return committed_; }

private:
    // Started in the constructor's body rather than its initialiser list, because the thread uses
    // the members declared below, which are initialised after this one.
    std::thread thread_;
    std::binary_semaphore ready_{0};
    bool held_ = false;
    bool committed_ = false;
};

// One write path: made ready (a form opened and filled), written (the messages the user
// got, or the reason a function gave), and whether what was typed is stored. Each run gets
// its own value to write.
struct WritePath {
    const char* name;
    // Runs before the neighbour takes the lock, so its own inserts and deletes do not have to
    // wait.
    std::function<void(const QString& value)> prepare;
    // An empty result means success. It takes no value: the form already holds it, or the function
    // paths read it from the fixture's members.
    std::function<QString()> write;
    // Asked after the neighbour has finished, in both the waiting and the giving-up run.
    std::function<bool(const QString& value)> stored;
};

// The steps of a write path are separate lambdas that share state through this fixture: prepare
// leaves the open form in a member, and write then presses its button or key.
class WritesBesideASavingDesk : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        standIns({QStringLiteral("FRMUT"), QStringLiteral("FRMI")});
        G().CUR_USER_NAME = QStringLiteral("DESK");
        G().CUR_USER_TYPE = users::ADM;
        // The same path that the test hands to Neighbour, so both desks meet on one file.
        S().G_D_DATA_FL = db::programFolderFile();
    }
    // For COUNT queries: true when the first value is above zero. No row at all also gives false.
    bool has(const QString& query, const QVariantList& values)
    {
        return column(query, values).value(0).toInt() > 0;
    }
    // Opens a form of the registry, shown and active.
    template <class F>
    F* show(const QString& name)
    {
        // The earlier instance goes first, and its deferred deletion is carried out, so a run does
        // not type into the form of the run before.
        Forms().unload(name);
        flushDeletes();
        // Gives null if the form is missing or of another class. EXPECT does not stop the run, so
        // callers check the pointer themselves.
        auto* f = qobject_cast<F*>(Forms().show(name));
        EXPECT_NE(f, nullptr) << name.toStdString();
        if (f)
            showActive(f);
        return f;
    }
    // The messages shown while the action runs.
    QString told(const std::function<void()>& action)
    {
        // Takes the place of the fixture's prompter while the action runs. If nothing is shown the
        // joined text is empty, which the test reads as a write without complaint.
        RecordingPrompter recorder(true);
        Prompter::install(&recorder);
        action();
        // The recorder is a local, so the usual prompter must be back before this method returns.
        Prompter::install(&prompts);
        return recorder.shown.join(QLatin1Char('\n'));
    }
    QList<WritePath> paths();

    QObject opener;
    // What the function paths write in each run.
    QString firstUser_, rawMaterial_;
    int settingsPercent_ = 0;
    int rawMaterials_ = 0;
    FRMADM* admin = nullptr;
    FRMWI* pickList = nullptr;
    FRMDA* addDoctor = nullptr;
    frmuna* centres = nullptr;
    FRMDR* pathologists = nullptr;
    MasterGridForm* grid = nullptr;
};

// The lambdas outlive this call, so they may hold the fixture pointer and copies, but no
// references to locals.
QList<WritePath> WritesBesideASavingDesk::paths()
{
    QList<WritePath> out;
    // Each run empties USM first, so the name of an earlier run cannot count as stored. The check
    // looks for firstUser_ and ignores the value passed in.
    out << WritePath{"the first user",
                     [this](const QString&) { sql(QStringLiteral("DELETE FROM USM")); },
                     [this] {
                         QString error;
                         return addFirstUser(firstUser_, QStringLiteral("pass1"), users::SADM, &error) ? QString()
                                                                                                       : error;
                     },
                     [this](const QString&) { return users::find(programDb(), firstUser_).has_value(); }};

    // Signs in at the user master. The password typed is the one both callers give addUser, so the
    // supervisor must have been added that way beforehand.
    const auto openUserMaster = [this](const QString& supervisor) {
        admin = show<FRMADM>(FRMADM::Name);
        if (!admin)
            return;
        admin->Text1->setFocus();
        typeInto(admin->Text1, supervisor);
        pressEnter(admin->Text1);
        typeInto(admin->TEXT2, QStringLiteral("B0SS"));
        pressEnter(admin->TEXT2);
    };
    const auto fillUserEntry = [this](const QString& name, const QString& password) {
        admin->Text5->setFocus();
        typeInto(admin->Text5, name);
        pressEnter(admin->Text5);
        typeInto(admin->Text3, password);
        pressEnter(admin->Text3);
        typeInto(admin->Text4, password);
        pressEnter(admin->Text4);
    };
    out << WritePath{"the user master: a new user",
                     [=, this](const QString& value) {
                         // The first-user path has emptied USM, so the first run adds the
                         // supervisor; the second run finds it and must not add it twice.
                         if (!users::find(programDb(), QStringLiteral("BOSS")))
                             addUser(QStringLiteral("BOSS"), QStringLiteral("B0SS"), users::SADM);
                         openUserMaster(QStringLiteral("BOSS"));
                         admin->Option1->click();
                         fillUserEntry(value, QStringLiteral("N1"));
                     },
                     [this] { return told([this] { admin->Command1->click(); }); },
                     [this](const QString& value) { return users::find(programDb(), value).has_value(); }};
    out << WritePath{"the user master: a changed password",
                     [=, this](const QString& value) {
                         // The run's value is both the supervisor who signs in and the user whose
                         // password is changed.
                         addUser(value, QStringLiteral("B0SS"), users::SADM);
                         openUserMaster(value);
                         fillUserEntry(value, QStringLiteral("NEW9"));
                     },
                     [this] { return told([this] { admin->Command1->click(); }); },
                     [this](const QString& value) {
                         const auto row = users::find(programDb(), value);
                         // Finding the row proves nothing here, because prepare created it. The
                         // hash has to match the new password; after a refused write it still
                         // matches the old one.
                         return row && verifyPassword(QStringLiteral("NEW9"), row->passHash);
                     }};
    out << WritePath{"a pick-list value added with F3",
                     [this](const QString& value) {
                         PL().reset();
                         // The result callback does nothing, as the test looks at the stored row
                         // and not at what was picked.
                         pickList = FRMWI::openFor(&opener, {QStringLiteral("URINE SUGAR"), QStringLiteral("t"), std::nullopt},
                                                   [](const PickListResult&) {});
                         ASSERT_NE(pickList, nullptr);
                         showActive(pickList);
                         pressKey(Qt::Key_F3);
                         typeKeys(value);
                     },
                     [this] { return told([this] { pressEnter(pickList->txtwi); }); },
                     [this](const QString& value) {
                         return has(QStringLiteral("SELECT COUNT(*) FROM MWI WHERE D_VALUE = ?"), {value});
                     }};
    out << WritePath{"the add-doctor dialog",
                     [this](const QString& value) {
                         addDoctor = FRMDA::openFor(&opener, nullptr);
                         ASSERT_NE(addDoctor, nullptr);
                         showActive(addDoctor);
                         addDoctor->TXTD->setFocus();
                         typeKeys(value);
                         // Filled last so that it keeps the focus: the Return sent by write names
                         // no widget and goes where the focus is.
                         addDoctor->txtsn->setFocus();
                         typeKeys(QStringLiteral("Dr."));
                     },
                     [this] { return told([] { pressKey(Qt::Key_Return); }); },
                     [this](const QString& value) {
                         return has(QStringLiteral("SELECT COUNT(*) FROM DNMK WHERE DR_NAME = ?"), {value});
                     }};
    out << WritePath{"the collection centres: a new centre",
                     [this](const QString& value) {
                         centres = show<frmuna>(frmuna::Name);
                         ASSERT_NE(centres, nullptr);
                         centres->TXTNAME->setText(value);
                     },
                     [this] { return told([this] { centres->Command1->click(); }); },
                     [this](const QString& value) {
                         return has(QStringLiteral("SELECT COUNT(*) FROM SAMPS WHERE UN_NAME = ?"), {value});
                     }};
    out << WritePath{"the pathologists",
                     [this](const QString& value) {
                         pathologists = show<FRMDR>(FRMDR::Name);
                         ASSERT_NE(pathologists, nullptr);
                         pathologists->TXTDR1->setText(value);
                     },
                     [this] { return told([this] { pathologists->Command1->click(); }); },
                     [this](const QString& value) {
                         return has(QStringLiteral("SELECT COUNT(*) FROM DOCTOR1 WHERE FIELD1 = ?"), {value});
                     }};
    // The grid masters: a name typed over the first row's.
    struct GridMaster {
        const char* form;
        const char* seed;
        // The grid column that holds the name, which differs between the masters: 2 for FRMDRE, 1
        // for FRMSPD.
        int column;
        const char* check;
    };
    for (const GridMaster& m : {
             GridMaster{"FRMDRE", "INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('A DOCTOR', 'Dr.', 1)", 2,
                        "SELECT COUNT(*) FROM DNMK WHERE DR_NAME = ?"},
             GridMaster{"FRMSPD", "INSERT INTO DSPECIMAN (DSP_NAME) VALUES ('A SPECIMEN')", 1,
                        "SELECT COUNT(*) FROM DSPECIMAN WHERE DSP_NAME = ?"},
             GridMaster{"FRMTADD", "INSERT INTO TNMK (TEST_NAME, T_CODE, AKEY) VALUES ('A TEST', 1, 'A')", 2,
                        "SELECT COUNT(*) FROM TNMK WHERE TEST_NAME = ?"},
             GridMaster{"FRM_GNAD", "INSERT INTO GN_MAST (GN_CODE, GN_NAME, GN_SL) VALUES ('0', 'A TITLE', 0)", 2,
                        "SELECT COUNT(*) FROM GN_MAST WHERE GN_NAME = ?"},
             GridMaster{"FRM_GPAD", "INSERT INTO TMGP (TEST_GROUP, TEST_GROUP_CODE, TEST_GROUP_SL) VALUES ('A GROUP', 0, 0)",
                        1, "SELECT COUNT(*) FROM TMGP WHERE TEST_GROUP = ?"},
         }) {
        // m is captured by copy because the loop's reference points into a temporary list that is
        // gone when the lambdas run.
        out << WritePath{m.form,
                         [this, m](const QString& value) {
                             // Inserted before the form opens, so the grid has a row to type over
                             // even when the table was empty.
                             sql(QString::fromLatin1(m.seed));
                             grid = show<MasterGridForm>(QString::fromLatin1(m.form));
                             ASSERT_NE(grid, nullptr);
                             grid->MF3->setTextMatrix(1, m.column, value);
                         },
                         [this] { return told([this] { grid->Command1->click(); }); },
                         [this, m](const QString& value) { return has(QString::fromLatin1(m.check), {value}); }};
    }
    out << WritePath{"a raw material",
                     [](const QString&) {},
                     [this] {
                         stock::RawMaterial m;
                         // Counted up at each write, so the two runs use codes 901 and 902 and a
                         // clash of codes cannot be what refuses the second.
                         m.code = QString::number(900 + ++rawMaterials_);
                         m.name = rawMaterial_;
                         const stock::StoreResult r = stock::saveRawMaterial(programDb(), m);
                         // The added space keeps a failure with an empty reason from looking like
                         // success, which is the empty string.
                         return r.ok() ? QString() : r.error + QStringLiteral(" ");
                     },
                     [this](const QString&) {
                         return has(QStringLiteral("SELECT COUNT(*) FROM SCHEEMR WHERE SG_NAME = ?"), {rawMaterial_});
                     }};
    out << WritePath{"the stock register settings",
                     [](const QString&) {},
                     [this] {
                         QString error;
                         return stock::storeRegisterSettings(programDb(), settingsPercent_, 5, QStringLiteral("NEWPASS"), QString(), &error)
                                    ? QString()
                                    : error + QStringLiteral(" ");
                     },
                     [this](const QString&) {
                         // The percentage is the run number, so a match can only come from this
                         // run's write and not from the run before.
                         return has(QStringLiteral("SELECT COUNT(*) FROM RPT WHERE DDISp = ?"), {settingsPercent_});
                     }};
    return out;
}

}  // namespace

TEST_F(WritesBesideASavingDesk, EveryWriteWaitsForTheNeighbourAndIsStoredOrSaysWhyAndWritesNothing)
{
    if (useServerUnderTest())
        GTEST_SKIP() << "concerns the desks of one file; a server queues its writers itself";
    const QString file = db::programFolderFile();
    // Goes up twice per path: the first path writes with 1 and 2, the second with 3 and 4. No
    // check can therefore be met by a row from an earlier run.
    int run = 0;
    for (const WritePath& p : paths()) {
        SCOPED_TRACE(p.name);
        // Held for a while and committed: the write waits and is stored.
        {
            const QString value = QStringLiteral("WAITED %1").arg(++run);
            firstUser_ = QStringLiteral("FIRST%1").arg(run);
            rawMaterial_ = value;
            settingsPercent_ = run;
            p.prepare(value);
            // The hold has to stay shorter than the connection's normal busy timeout, or the write
            // would give up instead of waiting.
            Neighbour neighbour(file, 1200);
            // Without the lock held, the write would go through at once and the run would prove
            // nothing about waiting.
            ASSERT_TRUE(neighbour.held());
            QElapsedTimer waited;
            waited.start();
            const QString message = p.write();
            neighbour.join();
            EXPECT_TRUE(neighbour.committed());
            EXPECT_EQ(message, QString()) << "after " << waited.elapsed() << " ms";
            EXPECT_TRUE(p.stored(value));
        }
        // The fixture's form pointers are not cleared here, so they must not be used until the
        // next prepare sets them.
        Forms().unloadAll();
        flushDeletes();
        // Held past the wait: nothing is written, and the user is told the reason.
        {
            const QString value = QStringLiteral("GAVE UP %1").arg(++run);
            firstUser_ = QStringLiteral("FIRST%1").arg(run);
            rawMaterial_ = value;
            settingsPercent_ = run;
            p.prepare(value);
            // Shortens the wait of this connection alone, and after prepare, whose writes keep the
            // normal one. The neighbour's 1500 ms outlast 300 ms, even if a path tries for the
            // lock up to four times in a row.
            ASSERT_TRUE(QSqlQuery(programDb()).exec(QStringLiteral("PRAGMA busy_timeout = 300")));
            Neighbour neighbour(file, 1500);
            ASSERT_TRUE(neighbour.held());
            const QString message = p.write();
            neighbour.join();
            ASSERT_TRUE(QSqlQuery(programDb()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(db::kBusyTimeoutMs)));
            // SQLite's own text for a busy file is "database is locked"; finding the word shows
            // that the user sees the real reason.
            EXPECT_TRUE(message.contains(QStringLiteral("locked"))) << message.toStdString();
            // Checked after the lock is free again, so a write that slipped in late would show up
            // as well.
            EXPECT_FALSE(p.stored(value));
        }
        Forms().unloadAll();
        flushDeletes();
    }
}
