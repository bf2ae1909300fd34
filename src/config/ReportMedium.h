#pragma once
// The report medium kept apart from the settings row: one row of COMPD whose RPT_TYPE is the
// paper the lab prints its reports on (1 or more: paper with the letterhead printed on it).
// The in-memory medium (D_RPT_TY) may be changed for one print by the print-time header
// question or by the main screen's paper options; the configuration editor shows and saves
// this kept value, never the one a print chose, and the general report's print takes it
// before each print.
#include "data/Settings.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace kesta::config {

// RPT_TYPE of the first row as stored; empty when the table has no row or cannot be read.
std::optional<QVariant> keptReportMedium(const QSqlDatabase& db);

// Puts the kept medium into the in-memory D_RPT_TY as the settings load converts a number.
// False, the in-memory medium unchanged, when there is no row or the stored value does not
// convert.
bool refreshReportMedium(const QSqlDatabase& db, Settings& settings);

// Writes the medium into the row (adding the row when the table has none). Runs inside the
// caller's transaction; false with the reason when the write fails.
bool storeReportMedium(const QSqlDatabase& db, qint64 medium, QString* error = nullptr);

}  // namespace kesta::config
