/*
 * Keeps the program folder's path in one static string and builds the other paths from it.
 * setHome() creates the folders and fixes the path; home() falls back to defaultHome() while none
 * is set, so a chosen folder must be set before the first path is asked for. Rights are narrowed
 * for new files by the process mask, for existing entries by tightenPermissions(), and for the
 * configuration file at each iniPath().
 */
#include "common/AppPaths.h"

#include "common/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace kesta {

// Empty until setHome() succeeds; while it is empty, each home() call tries the default folder
// again.
static QString g_home;

namespace {

constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                             | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                             | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Octal text of the rights for the log: owner read and write (4 + 2) with group read (4) gives
// "0640".
QString modeText(QFileDevice::Permissions p)
{
    auto digit = [&](QFileDevice::Permission r, QFileDevice::Permission w, QFileDevice::Permission x) {
        return QString::number((p & r ? 4 : 0) + (p & w ? 2 : 0) + (p & x ? 1 : 0));
    };
    return QStringLiteral("0") + digit(QFileDevice::ReadOwner, QFileDevice::WriteOwner, QFileDevice::ExeOwner)
           + digit(QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ExeGroup)
           + digit(QFileDevice::ReadOther, QFileDevice::WriteOther, QFileDevice::ExeOther);
}

// Leaves the owner's rights and takes everyone else's; the line for the log when it did.
QString tighten(const QString& path)
{
    const QFileDevice::Permissions p = QFile::permissions(path);
    // Nothing to take away gives an empty line, so a second pass over a tightened entry logs
    // nothing.
    if (!(p & kOthers))
        return {};
    // On this system the owner's and the user's rights are the same bits.
    const QFileDevice::Permissions owner =
        p & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
             | QFileDevice::WriteUser | QFileDevice::ExeUser);
    if (!QFile::setPermissions(path, owner))
        return QStringLiteral("could not take the rights of others from %1 (%2)").arg(path, modeText(p));
    return QStringLiteral("%1 was %2, now readable by its owner only").arg(path, modeText(p));
}

}  // namespace

// The mask belongs to the whole process and does not touch existing files, so this has to run
// before the first file is created.
void AppPaths::keepNewFilesPrivate()
{
#ifdef Q_OS_UNIX
    ::umask(077);
#endif
}

QStringList AppPaths::tightenPermissions()
{
    QStringList lines;
    const QString root = home();
    QStringList paths{root, printsDir(), exportsDir()};
    // Links are left out because changing the rights of a link would change those of its target.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (it.hasNext())
        paths << it.next();
    for (const QString& p : paths)
        if (const QString line = tighten(p); !line.isEmpty())
            lines << line;
    return lines;
}

QString AppPaths::defaultHome()
{
    const QString env = qEnvironmentVariable("KESTA_HOME");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    QString loc = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (loc.isEmpty())
        loc = QDir::home().filePath(QStringLiteral(".kesta"));
    return loc;
}

bool AppPaths::setHome(const QString& dir)
{
    QDir d(dir);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // "." comes first, so the program folder itself is closed to others before anything is created
    // inside it.
    for (const QString& sub : {QStringLiteral("."), QStringLiteral("prints"), QStringLiteral("exports")}) {
        if (d.exists(sub))
            continue;
        if (!d.mkpath(sub))
            return false;
        QFile::setPermissions(d.filePath(sub), ownerOnly);
    }
    // Set only once all three folders exist, so a failure leaves the earlier path in force.
    g_home = d.absolutePath();
    return true;
}

QString AppPaths::home()
{
    if (g_home.isEmpty())
        setHome(defaultHome());
    return g_home;
}

QString AppPaths::file(const QString& name) { return QDir(home()).filePath(name); }
QString AppPaths::printsDir() { return file(QStringLiteral("prints")); }
QString AppPaths::exportsDir() { return file(QStringLiteral("exports")); }

QString AppPaths::iniPath()
{
    const QString p = file(QStringLiteral("kesta.ini"));
    // A missing file is created empty, so that its rights are narrowed before any setting is
    // written to it.
    if (!QFile::exists(p)) {
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.close();
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else if (const QString line = tighten(p); !line.isEmpty()) {
        logWarning(line);
    }
    return p;
}

}  // namespace kesta
