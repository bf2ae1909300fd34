#include "common/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace kesta {

static QString g_home;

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
    if (!d.mkpath(QStringLiteral(".")) || !d.mkpath(QStringLiteral("prints"))
        || !d.mkpath(QStringLiteral("exports")))
        return false;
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
    if (!QFile::exists(p)) {
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return p;
}

}  // namespace kesta
