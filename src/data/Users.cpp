#include "data/Users.h"

#include "data/Database.h"
#include "data/Passwords.h"

namespace kesta::users {

std::optional<UserRow> find(const QSqlDatabase& database, const QString& name)
{
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT USER_NAME, PASS, P_TYPE FROM USM WHERE USER_NAME = ? "
                                          "ORDER BY rowid"),
                           {name});
    if (!q.isActive() || !q.next())
        return std::nullopt;
    return UserRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

bool any(const QSqlDatabase& database)
{
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT 1 FROM USM LIMIT 1"));
    return q.isActive() && q.next();
}

bool add(const QSqlDatabase& database, const QString& name, const QString& password,
         const QString& type, QString* error)
{
    const QString hash = makePasswordHash(password);
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("the password could not be hashed");
        return false;
    }
    return db::exec(database, QStringLiteral("INSERT INTO USM (USER_NAME, PASS, P_TYPE) VALUES (?, ?, ?)"),
                    {name, hash, type}, error)
        .isActive();
}

}  // namespace kesta::users
