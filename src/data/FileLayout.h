#pragma once
// Which edition's layout a data file has. The two programs lay out a few tables differently
// (the test tables and the settings row), so a program that writes rows of its own layout into
// the other one's file would lose or refuse values part-way. Writers that depend on the layout
// ask here first and refuse, before they change anything, when the file is not theirs.
#include "common/Edition.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace kesta::schema {

// Whether a table's columns (as the engine reports them) fit the edition's layout: every
// column that only the edition's table has is there, and none that only the other edition's
// has. Only the columns in which the two editions differ count, so a table both lay out
// alike fits either.
bool fitsLayout(const QSqlRecord& columns, Edition edition, const QString& table);

// Empty when every named table of the file has the edition's layout (or is absent, which the
// caller's own statements report); otherwise the message telling the user whose file it is.
// Only the columns in which the two editions differ are compared.
QString layoutMismatch(const QSqlDatabase& database, Edition edition, const QStringList& tables);

}  // namespace kesta::schema
