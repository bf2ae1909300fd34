#pragma once
// The referring doctor as the report forms show it: the doctor master's title, a blank and
// the name, looked up by the exact name.
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kesta::reports {

struct StoredDoctor {
    QString name;                 // DNMK.DR_NAME
    std::optional<QString> shown; // title, a blank and the name; none when the title is missing
};

// The doctor of that exact name; nothing when the master has none (or cannot be read).
std::optional<StoredDoctor> storedDoctor(const QSqlDatabase& db, const QString& name);

}  // namespace kesta::reports
