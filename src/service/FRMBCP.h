#pragma once
// Backup (FRMBCP) and restore (FRMRCP) of the data file. Both choose a path through a drive
// list and a folder list (a folder gives the folder and the backup file name) or by typing.
#include "platform/forms/VbForm.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace kesta {

class FolderPickForm : public VbForm {
    Q_OBJECT
public:
    FolderPickForm(const QString& name, const QString& caption, const QString& pathCaption);
    void Form_Activate() override;

    QLabel* Label1;
    QLineEdit* TXTPI;
    QComboBox* Drive1;
    QTreeView* Dir1;

    void Drive1_Change();
    // The folder list moved to this folder.
    void Dir1_Change(const QString& folder);

protected:
    void fillDrives();

private:
    QFileSystemModel* model_;
};

class FRMBCP : public FolderPickForm {
    Q_OBJECT
public:
    FRMBCP();
    void Form_Load() override;

    QPushButton* Command1;  // START  BACKUP
    QPushButton* Command2;  // SAVE BACKUP LOCATION

    void Command1_Click();
    void Command2_Click();
};

class FRMRCP : public FolderPickForm {
    Q_OBJECT
public:
    FRMRCP();
    void Form_Load() override;

    QPushButton* Command1;  // START  RESTORATION

    void Command1_Click();

    static const QString OTHER_DESKS_OPEN;
};

}  // namespace kesta
