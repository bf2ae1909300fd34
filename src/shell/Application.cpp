#include "shell/Application.h"

#include <QApplication>

namespace kesta {

int runApplication(int argc, char** argv, Edition edition)
{
    QApplication app(argc, argv);
    G().edition = edition;
    return 0;
}

}  // namespace kesta
