// Test entry point: one QApplication for the widget tests, each test in its own process
// (ctest runs them one by one), the program folder in a temporary directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "common/AppPaths.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QTemporaryDir home;
    kesta::AppPaths::setHome(home.path());
    return RUN_ALL_TESTS();
}
