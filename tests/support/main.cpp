// Test entry point: one QApplication for the widget tests, each test in its own process
// (ctest runs them one by one), the program folder in a temporary directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "common/AppPaths.h"
#include "platform/forms/DeskStyle.h"

int main(int argc, char** argv)
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty())
        platform = "offscreen";
    // The offscreen screen is the desk's screen: 1366x768 at 96 dpi, so that window geometry
    // is checked against what the lab's PCs show.
    QTemporaryDir screenDir;
    if (platform == "offscreen" && screenDir.isValid()) {
        const QString config = screenDir.filePath(QStringLiteral("screen.json"));
        QFile f(config);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            f.close();
            platform += ":configfile=" + config.toLocal8Bit();
        }
    }
    qputenv("QT_QPA_PLATFORM", platform);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    kesta::applyDeskStyle();
    QTemporaryDir home;
    kesta::AppPaths::setHome(home.path());
    return RUN_ALL_TESTS();
}
