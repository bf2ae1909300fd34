#include "service/FRMBCP.h"

#include "common/FormNames.h"
#include "common/Globals.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "service/BackupRestore.h"
#include "service/ServiceStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>

namespace kesta {

namespace {

bool isSuadm() { return G().LOGIN_USER_TYPE == users::SUADM; }

// A file system a copy could be kept on: written to, a folder, and no view of the system's
// own or a disk in memory that a restart empties.
bool isDisk(const QStorageInfo& v)
{
    static const QSet<QByteArray> notDisks{"tmpfs",  "devtmpfs", "ramfs",     "proc",       "sysfs",    "devpts",
                                           "cgroup", "cgroup2",  "mqueue",    "debugfs",    "tracefs",  "securityfs",
                                           "pstore", "bpf",      "autofs",    "fusectl",    "configfs", "hugetlbfs",
                                           "nsfs",   "efivarfs", "binfmt_misc", "squashfs"};
    return v.isValid() && v.isReady() && !v.isReadOnly() && QFileInfo(v.rootPath()).isDir()
           && !notDisks.contains(v.fileSystemType());
}

// Whether `path` is `folder` or lies inside it.
bool within(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// The disk of a path that may not exist yet: that of the nearest folder above it that does.
QStorageInfo diskOf(const QString& path)
{
    if (path.isEmpty())
        return {};
    QFileInfo at(path);
    while (!at.exists() && !at.isRoot() && at.absolutePath() != at.absoluteFilePath())
        at = QFileInfo(at.absolutePath());
    return QStorageInfo(at.absoluteFilePath());
}

}  // namespace

// Asked while another desk has the data open (Yes looks again).
const QString FRMRCP::OTHER_DESKS_OPEN = QStringLiteral(
    "ANOTHER DESK HAS THIS DATA OPEN: WHAT IT SAVES WOULD BE LOST OR REFUSED.\n"
    "CLOSE THE PROGRAM ON EVERY OTHER DESK, THEN ANSWER YES TO LOOK AGAIN.\n\n"
    "LOOK AGAIN NOW? (NO: NOTHING IS RESTORED)");

FolderPickForm::FolderPickForm(const QString& name, const QString& caption, const QString& pathCaption)
    : VbForm(name, Kind::TopLevel)
{
    setWindowTitle(caption);
    setFormColour(this, QColor(128, 128, 255));
    const QFont f = sansFont(9.75, true);
    Label1 = addControl<QLabel>(this, "Label1", 240, 240, 2000, 300, f);
    Label1->setText(pathCaption);
    TXTPI = addControl<QLineEdit>(this, "TXTPI", 2280, 180, 5400, 375, f);
    Drive1 = addControl<QComboBox>(this, "Drive1", 240, 720, 3600, 375, f);
    Dir1 = addControl<QTreeView>(this, "Dir1", 240, 1200, 3600, 3600, sansFont(9.75));
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QDir::rootPath());
    Dir1->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->header()->hide();
    // Enter opens or closes the current folder, as a double click does.
    Dir1->setExpandsOnDoubleClick(false);
    connect(Dir1, &QTreeView::activated, this, [this](const QModelIndex& i) { Dir1->setExpanded(i, !Dir1->isExpanded(i)); });
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (placing_)
            return;
        reveal_ = QPersistentModelIndex();
        Dir1_Change(model_->filePath(i));
    });
    // The folders are read in the background: the rows above the placed one arrive after it.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] {
        if (reveal_.isValid())
            Dir1->scrollTo(reveal_, QAbstractItemView::PositionAtCenter);
    });
}

void FolderPickForm::fillDrives(const QString& near)
{
    const QSignalBlocker quiet(Drive1);
    Drive1->clear();
    QStringList roots{QStorageInfo::root().rootPath()};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (isDisk(v))
            roots << v.rootPath();
    roots.removeDuplicates();
    Drive1->addItems(roots);
    // The drive of `near` is the one whose folder holds it most closely.
    int chosen = 0;
    const QString at = QFileInfo(near.trimmed()).absoluteFilePath();
    for (int i = 1; !near.trimmed().isEmpty() && i < roots.size(); ++i)
        if (within(at, roots[i]) && roots[i].size() > roots[chosen].size())
            chosen = i;
    Drive1->setCurrentIndex(chosen);
    Drive1_Change();
}

void FolderPickForm::showFolderOf(const QString& path)
{
    const QString typed = path.trimmed();
    const QString root = QDir::cleanPath(Drive1->currentText());
    if (typed.isEmpty() || root.isEmpty())
        return;
    const QFileInfo info(typed);
    const QString folder = QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    if (!within(folder, root))
        return;
    // Down from the drive as far as the list shows folders (it shows no hidden ones).
    QString shown = root;
    for (const QString& part : folder.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QFileInfo next(QDir(shown).filePath(part));
        if (!next.isDir() || next.isHidden())
            break;
        shown = next.absoluteFilePath();
    }
    const QModelIndex i = model_->index(shown);
    if (shown == root || !i.isValid())
        return;
    placing_ = true;
    Dir1->setCurrentIndex(i);
    placing_ = false;
    reveal_ = i;
    Dir1->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void FolderPickForm::Form_Activate() { setFormGeometry(toTwips(x()), 600, 8000, 6000); }

void FolderPickForm::Drive1_Change()
{
    const QString root = Drive1->currentText();
    if (root.isEmpty() || !QFileInfo(root).isReadable())
        return;  // a drive that cannot be read leaves the folder list where it was
    Dir1->setRootIndex(model_->index(root));
}

void FolderPickForm::Dir1_Change(const QString& folder)
{
    if (!folder.isEmpty())
        TXTPI->setText(QDir(folder).filePath(service::backupFileName()));
}

// ---- backup

FRMBCP::FRMBCP() : FolderPickForm(forms::FRMBCP, QStringLiteral("DATA BACKUP SYSTEM"), QStringLiteral("BACK UP TO"))
{
    const QFont f = sansFont(9.75, true);
    Command1 = addControl<QPushButton>(this, "Command1", 4080, 1200, 3000, 600, f);
    Command1->setText(QStringLiteral("START  BACKUP"));
    Command2 = addControl<QPushButton>(this, "Command2", 4080, 2040, 3000, 600, f);
    Command2->setText(QStringLiteral("SAVE BACKUP LOCATION"));
    Label2 = addControl<QLabel>(this, "Label2", 240, 4920, 7400, 600, sansFont(8.25, true));
    Label2->setWordWrap(true);
    connect(TXTPI, &QLineEdit::textChanged, this, [this] { showTarget(); });
    for (QPushButton* b : {Command1, Command2})
        b->setAutoDefault(false);
    Command1->setStyleSheet(QStringLiteral("background-color: rgb(255, 100, 100)"));
    setTabOrder(TXTPI, Drive1);
    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, Command1);
    setTabOrder(Command1, Command2);
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
}

void FRMBCP::Form_Load()
{
    FormDb db(DbRole::Data);
    if (db.reconnect())
        if (const auto location = service::readBackupLocation(db.database()))
            TXTPI->setText(*location);
    db.release(FormDb::Release::Always);
    // The lists open where the stored path points, so the one who may only choose a folder
    // starts from a row he can see.
    fillDrives(TXTPI->text());
    showFolderOf(TXTPI->text());
    showTarget();
    const bool suadm = isSuadm();
    for (QWidget* w : std::initializer_list<QWidget*>{TXTPI, Drive1, Command2})
        w->setEnabled(suadm);
    (suadm ? static_cast<QWidget*>(TXTPI) : Dir1)->setFocus();
}

void FRMBCP::showTarget()
{
    const QString file = service::backupTarget(TXTPI->text());
    if (file.isEmpty()) {
        Label2->setText(QStringLiteral("NO BACKUP PATH IS GIVEN"));
        return;
    }
    const QString at = QFileInfo(file).absoluteFilePath();
    // A copy on the disk of the data goes with the data when that disk fails.
    const QStorageInfo disk = diskOf(at), dataDisk = diskOf(db::pathFor(DbRole::Data));
    const bool sameDisk = disk.isValid() && dataDisk.isValid() && disk.device() == dataDisk.device();
    Label2->setText(QStringLiteral("THE COPY GOES TO ") + at
                    + (sameDisk ? QStringLiteral(", ON THE SAME DISK AS THE DATA") : QString()));
}

void FRMBCP::Command1_Click()
{
    if (const QString why = service::serverDataRefusal(); !why.isEmpty()) {
        MsgBox(QStringLiteral("BACKUP NOT TAKEN: ") + why, Prompter::Icon::Critical);
        return;
    }
    const QString target = TXTPI->text().trimmed();
    const QSqlDatabase live = db::connectionForRole(DbRole::Data);
    Command1->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const service::CopyResult r = service::backupDatabase(live, target);
    QApplication::restoreOverrideCursor();
    Command1->setEnabled(true);
    if (!r.ok) {
        MsgBox(QStringLiteral("BACKUP NOT TAKEN: ") + r.error, Prompter::Icon::Critical);
        return;
    }
    MsgBox(QStringLiteral("DATA BACKUP TAKEN SUCCESSFULLY\nIN ") + r.path);
    QTimer::singleShot(0, this, [this] { Unload(); });
}

void FRMBCP::Command2_Click()
{
    const QString value = TXTPI->text().isEmpty() ? QStringLiteral(" ") : TXTPI->text().trimmed();
    if (!value.trimmed().isEmpty()) {
        const QFileInfo info(value);
        if (!info.isDir() && !info.absoluteDir().exists()) {
            MsgBox(QStringLiteral("LOCATION NOT SAVED: THE FOLDER OF \"%1\" DOES NOT EXIST").arg(value),
                   Prompter::Icon::Critical);
            return;
        }
    }
    FormDb db(DbRole::Data);
    QString why;
    bool saved = false;
    if (db.reconnect())
        saved = service::saveBackupLocation(db.database(), value, &why);
    else
        why = db::notOpenReason(db.database());
    db.release(FormDb::Release::Always);
    if (!saved) {
        MsgBox(QStringLiteral("LOCATION NOT SAVED: ") + why, Prompter::Icon::Critical);
        return;
    }
    MsgBox(QStringLiteral("BACK LOCATION IS SAVED SUCCESSFULLY"));
}

// ---- restore

FRMRCP::FRMRCP()
    : FolderPickForm(forms::FRMRCP, QStringLiteral("DATA RESTORATION"), QStringLiteral("RESTORE  FROM"))
{
    const QFont f = sansFont(9.75, true);
    Command1 = addControl<QPushButton>(this, "Command1", 4080, 1200, 3000, 600, f);
    Command1->setText(QStringLiteral("START  RESTORATION"));
    Command1->setAutoDefault(false);
    setTabOrder(Command1, Drive1);
    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, TXTPI);
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
}

void FRMRCP::Form_Load()
{
    fillDrives();
    const bool suadm = isSuadm();
    for (QWidget* w : std::initializer_list<QWidget*>{TXTPI, Drive1, Command1})
        w->setEnabled(suadm);
    // The form opens on its path box, as the backup form does: a path typed at once goes into
    // the box, and Tab leads on to START  RESTORATION.
    (suadm ? static_cast<QWidget*>(TXTPI) : Dir1)->setFocus();
}

void FRMRCP::Command1_Click()
{
    if (!isSuadm()) {
        MsgBox(users::NOT_AUTHORISED);
        return;
    }
    if (const QString why = service::serverDataRefusal(); !why.isEmpty()) {
        MsgBox(QStringLiteral("NOTHING RESTORED: ") + why, Prompter::Icon::Critical);
        return;
    }
    const QString source = TXTPI->text().trimmed();
    if (const QString why = service::checkBackupFile(source); !why.isEmpty()) {
        MsgBox(QStringLiteral("NOTHING RESTORED: ") + why, Prompter::Icon::Critical);
        return;
    }
    const QString target = db::pathFor(DbRole::Data);
    // Not while another desk has the data open: what it saves after the backup was taken would
    // go without a word. The desks are asked to close and the check is made again on Yes; a
    // desk started after the last check is refused at its next save instead.
    const auto othersClosed = [&] {
        while (db::otherDesksOpen(target))
            if (!AskYesNoDefaultNo(OTHER_DESKS_OPEN))
                return false;
        return true;
    };
    QString why;
    for (;;) {
        if (!othersClosed())
            return;
        // The question names the bills and receipts the restore takes out of the books, and a
        // stray Enter answers No.
        service::RestoreLoss loss;
        if (!service::restoreLoss(db::connectionFor(target), source, &loss, &why)) {
            MsgBox(QStringLiteral("NOTHING RESTORED: ") + why, Prompter::Icon::Critical);
            return;
        }
        QString question = QStringLiteral("RESTORE THE DATA FROM\n%1?\n\nTHE PRESENT DATA WILL BE REPLACED; "
                                          "A COPY OF IT IS KEPT BESIDE IT.")
                               .arg(source);
        if (!loss.none())
            question += QStringLiteral("\n\n") + service::restoreLossText(loss);
        if (!AskYesNoDefaultNo(question))
            return;
        // A desk opened while the question stood: said so, and what it saved is asked about anew.
        if (!db::otherDesksOpen(target))
            break;
    }
    const service::CopyResult r = service::restoreDatabase(source, target);
    if (!r.ok) {
        MsgBox(QStringLiteral("NOTHING RESTORED: ") + r.error, Prompter::Icon::Critical);
        return;
    }
    // The restored file may be of an earlier schema, and its settings are now the ones in force.
    schema::apply(db::connectionFor(target), edition(), &why);
    loadSettings(db::connectionFor(db::programFolderFile()), S());
    QString text = QStringLiteral("DATA RESTORED SUCCESSFULLY");
    if (!r.keptAside.isEmpty())
        text += QStringLiteral("\nTHE REPLACED DATA IS KEPT AS ") + r.keptAside;
    MsgBox(text);
    QTimer::singleShot(0, this, [this] { Unload(); });
}

}  // namespace kesta
