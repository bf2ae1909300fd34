// Which file is the data file: a new folder's own file, named so that a copy of the folder
// works on its copy, and a data file named by its full path wherever it is.
#include "support/DeskTest.h"

#include "billing/BillSave.h"
#include "billing/SampleDraft.h"
#include "common/AppPaths.h"
#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "support/TestServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kesta;
using namespace kesta::test;

namespace {

// Copies every file of a folder, as a user copies a program folder to another place.
void copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(from).relativeFilePath(file);
        QDir(to).mkpath(QFileInfo(QDir(to).filePath(rel)).path());
        ASSERT_TRUE(QFile::copy(file, QDir(to).filePath(rel))) << rel.toStdString();
    }
}

class DataFile : public DeskTest {
protected:
    // Starts the programs on a folder as a desk does: the start-up, then the settings row.
    void startDesk(const QString& folder)
    {
        QString error;
        ASSERT_TRUE(startProgramFolder(folder, Edition::Barcode, &error)) << error.toStdString();
        ASSERT_TRUE(loadSettings(db::connectionFor(db::programFolderFile()), S()));
    }
    QTemporaryDir elsewhere;
};

}  // namespace

TEST_F(DataFile, ACopiedProgramFolderWorksOnItsCopyAndLeavesTheOriginalAlone)
{
    if (serverUnderTest())
        GTEST_SKIP() << "on a server the data is the server database, in no folder";
    startDesk(home.path());
    ASSERT_TRUE(billing::saveBill(db::connectionForRole(DbRole::Data), numberedDraft(1), {}).ok());
    db::closeAll();

    const QString copy = QDir(elsewhere.path()).filePath(QStringLiteral("trial"));
    copyFolder(home.path(), copy);
    startDesk(copy);
    EXPECT_EQ(db::pathFor(DbRole::Data), QDir(copy).filePath(QStringLiteral("ZORIVA.db")));
    ASSERT_TRUE(billing::saveBill(db::connectionForRole(DbRole::Data), numberedDraft(2), {}).ok());
    EXPECT_EQ(billNumbersIn(db::connectionForRole(DbRole::Data)), (QStringList{"1", "2"}));

    const QString original = QDir(home.path()).filePath(QStringLiteral("ZORIVA.db"));
    EXPECT_EQ(billNumbersIn(db::fileConnection(original)), QStringList{"1"});
    // Moving the folder back does not matter either: the original still works on its own file.
    db::closeAll();
    startDesk(home.path());
    EXPECT_EQ(db::pathFor(DbRole::Data), original);
    EXPECT_EQ(billNumbersIn(db::connectionForRole(DbRole::Data)), QStringList{"1"});
}

TEST_F(DataFile, TheSettingNamesAFileOfTheFolderOrAnyFileByItsFullPath)
{
    if (serverUnderTest())
        GTEST_SKIP() << "on a server the setting names the server database";
    const QString shared = QDir(elsewhere.path()).filePath(QStringLiteral("SHARED.db"));
    {
        QSqlDatabase d = db::connectionFor(db::programFolderFile());
        ASSERT_TRUE(db::exec(d, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).isActive());
    }
    ASSERT_TRUE(QFile::copy(db::programFolderFile(), shared));
    QDir(home.path()).mkdir(QStringLiteral("lab"));
    const struct {
        const char* what;
        QString stored;
        QString file;
    } cases[] = {
        {"the folder's own file", QStringLiteral("ZORIVA.db"), QDir(home.path()).filePath(QStringLiteral("ZORIVA.db"))},
        {"a file in a folder of the program folder", QStringLiteral("lab/LAB.db"),
         QDir(home.path()).filePath(QStringLiteral("lab/LAB.db"))},
        {"a full path", shared, shared},
        {"nothing", QStringLiteral(" "), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setSetting(QStringLiteral("D_DATA_FL"), c.stored);
        ASSERT_TRUE(loadSettings(programDb(), S()));
        EXPECT_EQ(S().G_D_DATA_FL, c.stored);
        EXPECT_EQ(db::pathFor(DbRole::Data), c.file);
    }

    // Bills saved through a data file named by its full path go to that file alone.
    setSetting(QStringLiteral("D_DATA_FL"), shared);
    ASSERT_TRUE(billing::saveBill(db::connectionForRole(DbRole::Data), numberedDraft(5), {}).ok());
    EXPECT_EQ(billNumbersIn(db::fileConnection(shared)), QStringList{"5"});
    EXPECT_EQ(billNumbersIn(programDb()), QStringList());
}

TEST_F(DataFile, AFolderThatNamesItsOwnFileByFullPathIsStoredByTheBareNameAtItsNextStart)
{
    if (serverUnderTest())
        GTEST_SKIP() << "on a server the setting names the server database";
    const QString own = QDir(home.path()).filePath(QStringLiteral("ZORIVA.db"));
    const QString other = QDir(elsewhere.path()).filePath(QStringLiteral("OTHER.db"));
    const struct {
        const char* what;
        QString stored;
        QString after;
    } cases[] = {
        // What folders made by earlier versions hold: a copy of such a folder would work on
        // the original's file.
        {"its own file by full path", own, QStringLiteral("ZORIVA.db")},
        {"its own file by a path with a detour", QDir(home.path()).filePath(QStringLiteral("lab/../ZORIVA.db")),
         QStringLiteral("ZORIVA.db")},
        // A file set on purpose elsewhere stays as it was set.
        {"another file by full path", other, other},
        {"the bare name", QStringLiteral("ZORIVA.db"), QStringLiteral("ZORIVA.db")},
    };
    QDir(home.path()).mkdir(QStringLiteral("lab"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setSetting(QStringLiteral("D_DATA_FL"), c.stored);
        db::closeAll();
        startDesk(home.path());
        EXPECT_EQ(S().G_D_DATA_FL, c.after);
    }

    // The folder, upgraded, copied: the copy works on its copy.
    setSetting(QStringLiteral("D_DATA_FL"), own);
    db::closeAll();
    startDesk(home.path());
    db::closeAll();
    const QString copy = QDir(elsewhere.path()).filePath(QStringLiteral("laptop"));
    copyFolder(home.path(), copy);
    startDesk(copy);
    ASSERT_TRUE(billing::saveBill(db::connectionForRole(DbRole::Data), numberedDraft(7), {}).ok());
    EXPECT_EQ(billNumbersIn(db::fileConnection(own)), QStringList());
    EXPECT_EQ(billNumbersIn(db::connectionForRole(DbRole::Data)), QStringList{"7"});
}
