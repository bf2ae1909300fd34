/*
 * Reads and stores the register settings held in RPT: the display percentage, the tax percentage
 * and the supervisor password's hash. A match in supervisorPasswordMatches hands back the hash it
 * was made against, and storeRegisterSettings takes such a hash as presentHash when the password
 * changes. Figures and password are written in one transaction.
 */
#include "stock/RegisterSettings.h"

#include "data/Database.h"
#include "data/Passwords.h"
#include "data/Users.h"

#include <QSqlQuery>
#include <QVariant>

namespace kesta::stock {

RegisterSettings readRegisterSettings(const QSqlDatabase& db)
{
    RegisterSettings s;
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT DDISp, VATP, DPASS FROM RPT LIMIT 1"));
    if (!q.next())
        return s;
    s.hasRow = true;
    // A NULL percentage reads as full figures, while a NULL tax leaves the struct's own default.
    s.percent = q.value(0).isNull() ? kFullFigures : q.value(0).toDouble();
    if (!q.value(1).isNull())
        s.vat = q.value(1).toDouble();
    s.passwordHash = q.value(2).toString();
    return s;
}

bool supervisorPasswordMatches(const QSqlDatabase& db, const QString& typed, QString* matched)
{
    const RegisterSettings s = readRegisterSettings(db);
    // With no stored hash nothing matches, not even an empty entry.
    const bool match = !s.passwordHash.isEmpty() && verifyPassword(typed, s.passwordHash);
    if (matched)
        *matched = match ? s.passwordHash : QString();
    return match;
}

bool storeRegisterSettings(const QSqlDatabase& db, double percent, double vat,
                           const std::optional<QString>& newPassword, const QString& presentHash, QString* error)
{
    QString hash;
    // The hash is made before the transaction opens, so a failure here leaves the settings
    // untouched.
    if (newPassword) {
        hash = makePasswordHash(*newPassword);
        if (hash.isEmpty()) {
            if (error)
                *error = QStringLiteral("the password could not be stored");
            return false;
        }
    }
    QSqlDatabase d = db;
    Transaction tx(d, Transaction::Mode::Write);
    // A write that did not start writes nothing: the statements below would otherwise each
    // be stored on their own.
    if (!tx.ok()) {
        if (error)
            *error = tx.failure(QStringLiteral("the settings cannot be written"));
        return false;
    }
    QSqlQuery has = db::exec(d, QStringLiteral("SELECT COUNT(*) FROM RPT"), {}, error);
    if (!has.next())
        return false;
    const bool empty = has.value(0).toLongLong() == 0;
    has.finish();
    bool ok = false;
    const bool server = db::engineOf(d) == db::Engine::Postgres;
    if (empty && !server)
        ok = db::exec(d, QStringLiteral("INSERT INTO RPT (DPASS, RPTS_TY, VATP, DDISp) VALUES (?, '', ?, ?)"),
                      {hash, vat, percent}, error)
                 .isActive();
    else if (empty)
        // A server's row comes without the supervisor password, which only its function writes
        // (and, with no present password to replace, refuses below).
        ok = db::exec(d, QStringLiteral("INSERT INTO RPT (RPTS_TY, VATP, DDISp) VALUES ('', ?, ?)"), {vat, percent}, error)
                 .isActive();
    else
        ok = db::exec(d, QStringLiteral("UPDATE RPT SET DDISp = ?, VATP = ?"), {percent, vat}, error).isActive();
    // A local insert has already stored the new hash with the row. In the other cases the password
    // goes through changeSupervisorPassword, which is given the present hash; if it fails, the
    // commit below is skipped and the new percentages are not kept either.
    if (ok && newPassword && (server || !empty))
        ok = users::changeSupervisorPassword(d, presentHash, hash, error);
    return ok && tx.commit(error);
}

}  // namespace kesta::stock
