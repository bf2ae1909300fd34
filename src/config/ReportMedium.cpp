/*
 * Reads the report medium from COMPD, copies it into the in-memory settings, or writes it back
 * without touching those settings.
 */
#include "config/ReportMedium.h"

#include "common/Log.h"
#include "data/Database.h"

#include <QSqlQuery>

namespace kesta::config {

std::optional<QVariant> keptReportMedium(const QSqlDatabase& db)
{
    QString error;
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT RPT_TYPE FROM COMPD"), {}, &error);
    if (!q.isActive()) {
        logWarning(QStringLiteral("report medium: cannot read it: %1").arg(error));
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    return q.value(0);
}

bool refreshReportMedium(const QSqlDatabase& db, Settings& settings)
{
    const std::optional<QVariant> kept = keptReportMedium(db);
    // A row holding Null still comes back as a filled optional, so it needs its own test.
    if (!kept || kept->isNull())
        return false;
    return settings.set(QStringLiteral("D_RPT_TY"), *kept);
}

bool storeReportMedium(const QSqlDatabase& db, qint64 medium, QString* error)
{
    QSqlQuery q = db::exec(db, QStringLiteral("UPDATE COMPD SET RPT_TYPE = ?"), {medium}, error);
    if (!q.isActive())
        return false;
    // Storing 1 over 1 still counts the row, so zero here means an empty table, not an unchanged
    // value.
    if (q.numRowsAffected() > 0)
        return true;
    return db::exec(db, QStringLiteral("INSERT INTO COMPD (RPT_TYPE) VALUES (?)"), {medium}, error).isActive();
}

}  // namespace kesta::config
