/*
 * Hands a web address to a browser and reads the desk's link addresses from the ini file.
 * openInBrowser refuses anything but http and https, then goes through one process-wide launcher,
 * so a launcher installed with setBrowserLauncher replaces both ways of opening from then on.
 */
#include "platform/net/Browser.h"

#include "common/AppPaths.h"
#include "common/Log.h"

#include <QDesktopServices>
#include <QProcess>
#include <QSettings>
#include <QUrl>

namespace kesta::net {

BrowserLauncher BrowserLauncher::system()
{
    BrowserLauncher l;
    l.startDetached = [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
    l.openUrl = [](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); };
    return l;
}

namespace {
BrowserLauncher& current()
{
    static BrowserLauncher launcher = BrowserLauncher::system();
    return launcher;
}
}  // namespace

void setBrowserLauncher(BrowserLauncher launcher)
{
    current() = (launcher.startDetached && launcher.openUrl) ? std::move(launcher) : BrowserLauncher::system();
}

bool openInBrowser(const QString& browserProgram, const QString& address)
{
    // Strict parsing refuses an address with a blank in it rather than repairing it; an empty text
    // fails too.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        logWarning(QStringLiteral("not opened in the browser: not a web address"));
        return false;
    }
    // The whole setting is taken as the program: a path with blanks needs no quotes, and options
    // written after it are not split off.
    const QString program = browserProgram.trimmed();
    if (program.isEmpty())
        return current().openUrl(address);
    return current().startDetached(program, {address});
}

LinkConfig LinkConfig::fromIni()
{
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Links"));
    LinkConfig c;
    c.whatsAppChat = ini.value(QStringLiteral("WhatsAppChat")).toString().trimmed();
    c.webMail = ini.value(QStringLiteral("WebMail")).toString().trimmed();
    c.makerPage = ini.value(QStringLiteral("MakerPage")).toString().trimmed();
    return c;
}

}  // namespace kesta::net
