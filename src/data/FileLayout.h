#pragma once
// Which edition's layout a data file has. The two programs lay out a few tables differently
// (the test tables and the settings row), so a program that writes rows of its own layout into
// the other one's file would lose or refuse values part-way. Writers that depend on the layout
// ask here first and refuse, before they change anything, when the file is not theirs.
#include "common/Edition.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kesta::schema {

// Empty when every named table of the file has the edition's layout (or is absent, which the
// caller's own statements report); otherwise the message telling the user whose file it is.
// Only the columns in which the two editions differ are compared.
QString layoutMismatch(const QSqlDatabase& database, Edition edition, const QStringList& tables);

}  // namespace kesta::schema
