#pragma once
// The application log (kesta.log in the program folder). Failures that the desk must not
// see as a box but that must not vanish either (a settings column that could not be read,
// a picture that did not load) are written here. Never log a password, key or hash.
#include <QString>

namespace kesta {

void logWarning(const QString& text);
// The last lines written in this run, for tests.
QStringList recentLog();
void clearRecentLog();

}  // namespace kesta
