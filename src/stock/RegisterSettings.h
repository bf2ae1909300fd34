#pragma once
// The register supervisor's values in the one RPT row: the display percentage of the stock
// registers, the tax percentage purchase entry takes, and the supervisor password's hash.
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kesta::stock {

// The display percentage when nothing else is stored: the registers show the stored figures.
constexpr double kFullFigures = 100;

struct RegisterSettings {
    bool hasRow = false;
    double percent = kFullFigures;
    std::optional<double> vat;
    QString passwordHash;  // never the password itself
};

// The values as stored now (a missing row gives the defaults).
RegisterSettings readRegisterSettings(const QSqlDatabase& db);

// Whether the typed password is the stored supervisor password, read afresh from the row:
// a password changed since the form opened is the one that counts. No stored password
// unlocks nothing. `matched` receives the stored hash that the password matched.
bool supervisorPasswordMatches(const QSqlDatabase& db, const QString& typed, QString* matched = nullptr);

// Stores the percentage, the tax percentage and, when newPassword is given, a fresh hash
// of it in place of `presentHash` (the stored hash the panel was unlocked against: on a
// server a password changed since is not overwritten), in one write; false with the reason
// when the row cannot be written.
bool storeRegisterSettings(const QSqlDatabase& db, double percent, double vat,
                           const std::optional<QString>& newPassword, const QString& presentHash, QString* error);

}  // namespace kesta::stock
