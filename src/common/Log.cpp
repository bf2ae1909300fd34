/*
 * Puts each warning in a list in memory and at the end of kesta.log.
 */
#include "common/Log.h"

#include "common/AppPaths.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace kesta {

static QStringList g_recent;

void logWarning(const QString& text)
{
    g_recent.append(text);
    // Only the list is capped, at 200 lines; the file keeps growing.
    if (g_recent.size() > 200)
        g_recent.removeFirst();
    QFile f(AppPaths::file(QStringLiteral("kesta.log")));
    if (f.open(QIODevice::Append | QIODevice::Text)) {
        QTextStream out(&f);
        out << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << text << '\n';
    }
}

QStringList recentLog() { return g_recent; }
void clearRecentLog() { g_recent.clear(); }

}  // namespace kesta
