// The backup form as a user meets it: where the focus starts, what the drive and folder lists
// show, and the line that says where the copy goes, all through the keys.
#include "support/DeskTest.h"
#include "support/FocusLook.h"
#include "support/TestServer.h"

#include "common/FormNames.h"
#include "common/Globals.h"
#include "data/Database.h"
#include "data/Users.h"
#include "service/BackupRestore.h"
#include "service/FRMBCP.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

using namespace kesta;
using namespace kesta::test;

namespace {

class BackupFormKeys : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        if (serverUnderTest())
            GTEST_SKIP() << "the backup copies a database file; on a server it refuses (tested beside the copy)";
        ASSERT_TRUE(elsewhere.isValid());
    }
    FRMBCP* open(const QString& userType)
    {
        G().LOGIN_USER_TYPE = userType;
        auto* f = qobject_cast<FRMBCP*>(Forms().show(forms::FRMBCP));
        if (f)
            showActive(f);
        return f;
    }
    QString where(const QString& relative) const { return QDir(elsewhere.path()).filePath(relative); }
    QString dataFile() const { return db::pathFor(DbRole::Data); }
    QTemporaryDir elsewhere;
};

}  // namespace

// The supervisor starts in the path box; the line under the lists follows the box as it is
// typed, and names the disk of the data when the copy would share it.
TEST_F(BackupFormKeys, ThePathBoxHasTheFocusAndTheLineSaysWhereTheCopyGoes)
{
    const QString stored = column(QStringLiteral("SELECT D_BKP_FL FROM RPTSS")).value(0);
    FRMBCP* f = open(users::SUADM);
    ASSERT_TRUE(f);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTPI);
    EXPECT_EQ(f->TXTPI->text(), stored);
    EXPECT_EQ(f->Label2->text(),
              QStringLiteral("THE COPY GOES TO %1, ON THE SAME DISK AS THE DATA").arg(QFileInfo(stored).absoluteFilePath()));

    // The drive list holds disks, none of them a user's home folder, and the chosen one holds
    // the stored path.
    for (int i = 0; i < f->Drive1->count(); ++i)
        EXPECT_EQ(QStorageInfo(f->Drive1->itemText(i)).rootPath(), f->Drive1->itemText(i));
    EXPECT_TRUE(QFileInfo(stored).absoluteFilePath().startsWith(f->Drive1->currentText()));

    QDir(elsewhere.path()).mkdir(QStringLiteral("daily"));
    const struct {
        const char* what;
        QString typed;
        QString line;
    } cases[] = {
        {"a folder gets the usual file name", where(QStringLiteral("daily")),
         QStringLiteral("THE COPY GOES TO %1").arg(where(QStringLiteral("daily/ZORIVA.db")))},
        {"a file is the file", where(QStringLiteral("daily/monday.db")),
         QStringLiteral("THE COPY GOES TO %1").arg(where(QStringLiteral("daily/monday.db")))},
        {"nothing", QString(), QStringLiteral("NO BACKUP PATH IS GIVEN")},
    };
    const bool elsewhereSharesTheDisk = QStorageInfo(elsewhere.path()).device() == QStorageInfo(dataFile()).device();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f->TXTPI->setFocus();
        f->TXTPI->selectAll();
        pressKey(Qt::Key_Delete);
        typeKeys(c.typed);
        EXPECT_EQ(f->TXTPI->text(), c.typed);
        EXPECT_EQ(f->Label2->text(), c.line + (elsewhereSharesTheDisk && !c.typed.isEmpty()
                                                   ? QStringLiteral(", ON THE SAME DISK AS THE DATA")
                                                   : QString()));
    }

    // A disk of its own (memory here, where the machine has one) carries no warning.
    const QStorageInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isValid() && QFileInfo(QStringLiteral("/dev/shm")).isWritable()
        && shm.device() != QStorageInfo(dataFile()).device()) {
        typeKeys(QStringLiteral("/dev/shm"));
        EXPECT_EQ(f->Label2->text(), QStringLiteral("THE COPY GOES TO /dev/shm/ZORIVA.db"));
    }
}

// A user who may only choose a folder starts in the folder list, on the stored path's folder
// (the path box keeps the stored path), opens a folder with Enter, moves into it with the
// arrow, and takes the backup from the button with the space bar.
TEST_F(BackupFormKeys, TheFolderListStartsOnTheStoredFolderAndTheKeysTakeTheBackup)
{
    QDir(elsewhere.path()).mkpath(QStringLiteral("daily/inner"));
    const QString stored = where(QStringLiteral("daily/ZORIVA.db"));
    sql(QStringLiteral("UPDATE RPTSS SET D_BKP_FL = ?"), {stored});
    FRMBCP* f = open(users::SADM);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->TXTPI->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f->Dir1);
    auto* model = qobject_cast<QFileSystemModel*>(f->Dir1->model());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->filePath(f->Dir1->currentIndex()), where(QStringLiteral("daily")));
    EXPECT_EQ(f->TXTPI->text(), stored);

    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->Dir1->isExpanded(f->Dir1->currentIndex()));
    QTRY_COMPARE(model->rowCount(f->Dir1->currentIndex()), 1);
    pressKey(Qt::Key_Down);
    const QString inner = where(QStringLiteral("daily/inner/ZORIVA.db"));
    EXPECT_EQ(f->TXTPI->text(), inner);
    EXPECT_EQ(f->Label2->text().left(QStringLiteral("THE COPY GOES TO ").size() + inner.size()),
              QStringLiteral("THE COPY GOES TO ") + inner);

    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    prompts.expect(QStringLiteral("DATA BACKUP TAKEN SUCCESSFULLY\nIN ") + inner);
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    EXPECT_EQ(service::checkBackupFile(inner), QString());
}

// A path typed as soon as the restore form opens goes into its path box (not into the folder
// list, whose type-ahead would choose a folder by the first letters), and Tab leads from there
// to START  RESTORATION.
TEST_F(BackupFormKeys, KeysTypedAtOnceIntoTheRestoreFormLandInItsPathBox)
{
    const QString backup = where(QStringLiteral("ZORIVA.db"));
    ASSERT_TRUE(service::backupDatabase(db::connectionForRole(DbRole::Data), backup).ok);
    G().LOGIN_USER_TYPE = users::SUADM;
    auto* f = qobject_cast<FRMRCP*>(Forms().show(forms::FRMRCP));
    ASSERT_TRUE(f);
    showActive(f);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTPI);
    typeKeys(backup);
    EXPECT_EQ(f->TXTPI->text(), backup);
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    prompts.answer(QStringLiteral("RESTORE THE DATA FROM\n%1?\n\nTHE PRESENT DATA WILL BE REPLACED; "
                                  "A COPY OF IT IS KEPT BESIDE IT.")
                       .arg(backup),
                   false);
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
}

// START  BACKUP keeps its caption while it holds the focus: inside the focus frame the button
// looks as it does without the focus, and the frame itself shows plainly.
TEST_F(BackupFormKeys, StartBackupKeepsItsCaptionWithTheFocus)
{
    FRMBCP* f = open(users::SUADM);
    ASSERT_TRUE(f);
    ASSERT_NE(QApplication::focusWidget(), f->Command1);
    const QImage without = lookOf(f->Command1);
    f->Command1->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    const QImage with = lookOf(f->Command1);
    EXPECT_EQ(focusShortfall(without, with, f->Command1), QString());
    // The caption stands well inside the frame.
    const QRect inside = f->Command1->rect().adjusted(6, 6, -6, -6);
    ASSERT_FALSE(inside.isEmpty());
    EXPECT_EQ(farApartPixels(without.copy(inside), with.copy(inside)), 0);
    // And there is a caption to keep: dark letters on the button's red.
    int dark = 0;
    const QImage face = with.copy(inside).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (qGray(face.pixel(x, y)) < 60)
                ++dark;
    EXPECT_GT(dark, 20);
}
