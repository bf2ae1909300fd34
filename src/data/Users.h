#pragma once
// Users (table USM) and the supervisor password of the one RPT row.
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kesta {

struct UserRow {
    QString name;
    QString passHash;
    QString type;
};

namespace users {

// The first row of that name (letter case ignored, as the database compares names).
std::optional<UserRow> find(const QSqlDatabase& database, const QString& name);
bool any(const QSqlDatabase& database);
// Inserts a user with the hash of the password; false with the reason.
bool add(const QSqlDatabase& database, const QString& name, const QString& password,
         const QString& type, QString* error);

// The user types that carry rights; compared exactly.
inline const QString SUADM = QStringLiteral("SUADM");
inline const QString SADM = QStringLiteral("SADM");
inline const QString ADM = QStringLiteral("ADM");
// The type the user master gives every user it creates: four blanks, no rights.
inline const QString NO_RIGHTS = QStringLiteral("    ");

// The refusal texts, exactly as the desk shows them.
inline const QString NOT_AUTHORISED = QStringLiteral("YOU ARE NOT AUTHORISED");

}  // namespace users
}  // namespace kesta
