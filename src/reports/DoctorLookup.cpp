/*
 * Reads one doctor from DNMK with the name as a bound value and builds the display text from that
 * row.
 */
#include "reports/DoctorLookup.h"

#include "data/Database.h"

#include <QSqlQuery>
#include <QVariant>

namespace kesta::reports {

std::optional<StoredDoctor> storedDoctor(const QSqlDatabase& db, const QString& name)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT SN, DR_NAME FROM DNMK WHERE DR_NAME = ?"), {name});
    if (!q.isActive() || !q.next())
        return std::nullopt;
    StoredDoctor d;
    d.name = q.value(1).toString();
    // An SN that is empty but not null still gives a leading blank before the name.
    if (!q.value(0).isNull())
        d.shown = q.value(0).toString() + QLatin1Char(' ') + d.name;
    return d;
}

}  // namespace kesta::reports
