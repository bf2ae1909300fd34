#pragma once
// Opening a web address in the browser. The program named by the setting D_CROM_FL is
// started with the address as its one argument, directly and never through a shell, so
// nothing in the address can run a command; with no program set the desktop's own browser
// opens it. Tests install a launcher that records what would have been started.
#include <QString>
#include <QStringList>
#include <functional>

namespace kesta::net {

struct BrowserLaunch {
    QString program;    // empty: the desktop opened the address
    QStringList args;   // the address, as one argument
};

// Starts programs and opens addresses; replaceable for tests.
struct BrowserLauncher {
    std::function<bool(const QString& program, const QStringList& args)> startDetached;
    std::function<bool(const QString& url)> openUrl;
    static BrowserLauncher system();
};

// Installs a launcher (tests); an empty one puts the system's back.
void setBrowserLauncher(BrowserLauncher launcher);

// Opens the address: with a program named, starts it with the address as one argument;
// without, the desktop opens the address. Only http and https addresses are opened. False
// when nothing could be started.
bool openInBrowser(const QString& browserProgram, const QString& address);

// The addresses the report desk's buttons open, from kesta.ini group [Links]: WhatsAppChat
// (the click-to-chat address the number is appended to), WebMail and MakerPage.
struct LinkConfig {
    QString whatsAppChat;
    QString webMail;
    QString makerPage;
    static LinkConfig fromIni();
};

}  // namespace kesta::net
