#pragma once
// The program folder: database file, local configuration kesta.ini, images, prints/ and
// exports/. Chosen by --home, else KESTA_HOME, else the desktop's application data folder.
#include <QString>
#include <QStringList>

namespace kesta {

class AppPaths {
public:
    // Files and folders this process creates from now on are its user's only (0600 and
    // 0700): the program folder holds patient data and password hashes.
    static void keepNewFilesPrivate();
    // Takes away what others may do with the program folder, its folders prints/ and
    // exports/ and every file directly in it (left so by an earlier version or a copy).
    // One line per entry tightened, for the log.
    static QStringList tightenPermissions();
    // Sets the program folder and creates it (with prints/ and exports/) when missing,
    // readable by its user only.
    // Returns false when the folder cannot be created.
    static bool setHome(const QString& dir);
    // The folder from the environment or the default location.
    static QString defaultHome();
    static QString home();
    // A file or folder inside the program folder.
    static QString file(const QString& name);
    static QString printsDir();
    static QString exportsDir();
    // The local configuration file, kept readable by its owner only (a looser file is
    // tightened and the change logged).
    static QString iniPath();
};

}  // namespace kesta
