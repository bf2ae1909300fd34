#pragma once
#include "common/Globals.h"

namespace kesta {

// The whole start of either program: program folder, database, first user, login.
int runApplication(int argc, char** argv, Edition edition);

}  // namespace kesta
