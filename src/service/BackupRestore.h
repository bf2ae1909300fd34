#pragma once
// Backup and restore of a database file while the program runs.
//
// A backup is taken through the engine's own online backup from the live connection, inside
// one read snapshot: the rows counted and the pages copied are the same state of the file,
// however other desks write meanwhile. The copy is written beside its destination under a
// temporary name, checked (integrity, the same row count in every table) and only then put
// in the destination's place, so a failed backup never spoils the previous one.
//
// A restore checks the chosen file before anything is touched (it opens, is whole, holds this
// program's tables, is no newer than this program), then writes it into the working database
// through the engine's online backup, in one write transaction that the other desks wait for.
// Inside that transaction the data it replaces is first copied aside under a dated name, and
// the restored data gets a new generation (db::dataGeneration): a desk that had the data open
// is refused at its next save and told to start again, so nothing it typed or numbered from
// the replaced data lands in the restored data. No file is ever renamed or put in the working
// file's place, so no desk is left saving into a file that is no longer in use.
#include <QMap>
#include <QSqlDatabase>
#include <QString>

namespace kesta::service {

// Why a backup or restore of a file cannot serve here: with a database server in kesta.ini
// the data is that server's, backed up on the server with its own tools; a file copy of this
// PC's program folder would hold none of it. Empty when the data is a file.
QString serverDataRefusal();

// Whether the file starts as a database file of the embedded engine does.
bool looksLikeSqlite(const QString& path);

// The file name the folder list gives a backup.
QString backupFileName();

struct CopyResult {
    bool ok = false;
    QString error;                 // why it failed, in words for the user
    QMap<QString, qint64> rows;    // table -> rows, of the copy
    QString keptAside;             // restore: where the replaced file now is
    QString path;                  // backup: the file written
    qint64 generation = 0;         // restore: the restored data's generation
};

// Copies the database of this open connection to target (a file, or a folder to hold the
// backup file), replacing a file of that name.
CopyResult backupDatabase(QSqlDatabase live, const QString& target);

// Why this file cannot be restored from (empty when it can); the row counts of its tables
// are given in rows.
QString checkBackupFile(const QString& path, QMap<QString, qint64>* rows = nullptr);

// Replaces the data of the database file target with that of the file source, keeping the
// replaced data in a file beside target (keptAside). The caller has asked the user. All or
// nothing: on failure the working data is unchanged and no kept file is left.
CopyResult restoreDatabase(const QString& source, const QString& target);

// What the present data holds that the backup file does not: the bills (by number) and the
// receipts saved since the backup was taken, which a restore from it takes out of the books.
struct RestoreLoss {
    QList<qint64> bills;
    qint64 receipts = 0;
    bool none() const { return bills.isEmpty() && receipts == 0; }
};
// False (error says why) when either side cannot be read.
bool restoreLoss(QSqlDatabase live, const QString& backup, RestoreLoss* loss, QString* error);
// The question's lines naming that loss (empty when nothing is lost).
QString restoreLossText(const RestoreLoss& loss);

// Row counts of every table of a database file (or of a connection), by table name.
QMap<QString, qint64> tableRows(QSqlDatabase database, QString* error = nullptr);

// The same file, after resolving links and "..".
bool samePath(const QString& a, const QString& b);

}  // namespace kesta::service
