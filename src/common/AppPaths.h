#pragma once
// The program folder: database file, local configuration kesta.ini, images, prints/ and
// exports/. Chosen by --home, else KESTA_HOME, else the desktop's application data folder.
#include <QString>

namespace kesta {

class AppPaths {
public:
    // Sets the program folder and creates it (with prints/ and exports/) when missing.
    // Returns false when the folder cannot be created.
    static bool setHome(const QString& dir);
    // The folder from the environment or the default location.
    static QString defaultHome();
    static QString home();
    // A file or folder inside the program folder.
    static QString file(const QString& name);
    static QString printsDir();
    static QString exportsDir();
    // The local configuration file, kept readable by its owner only.
    static QString iniPath();
};

}  // namespace kesta
