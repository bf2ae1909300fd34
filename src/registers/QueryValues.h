#pragma once
// How the register reads take a row's values: a NULL column is an empty text or 0, and a
// read that stopped on an error is told, not taken for the end of the rows.
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace kesta::registers {

inline QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
inline double number(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// True, with the reason in error, when stepping through the rows of q ended on an error.
inline bool readFailed(const QSqlQuery& q, QString* error)
{
    if (!q.lastError().isValid())
        return false;
    if (error)
        *error = q.lastError().text();
    return true;
}

}  // namespace kesta::registers
