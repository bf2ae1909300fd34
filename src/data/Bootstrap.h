#pragma once
// The program-folder database: created with every table, the RPT row and a settings row of
// sensible defaults when it does not exist; brought to the current schema when it does.
#include "common/Globals.h"

#include <QString>

namespace kesta {

bool ensureProgramDatabase(Edition edition, QString* error);

}  // namespace kesta
