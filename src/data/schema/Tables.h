#pragma once
// The tables of each subsystem. A new subsystem adds its function here and in Schema.cpp.
#include "data/Schema.h"

namespace kesta::schema {

QList<TableDef> shellTables(Edition edition);  // USM, RPT, RPTSS

}  // namespace kesta::schema
