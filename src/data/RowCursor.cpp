/*
 * Runs one statement and steps through its rows by one of two routes, chosen once in the
 * constructor: directly on the SQLite handle when the connection gives one, otherwise through a
 * QSqlQuery. A caller constructs the cursor, calls next() before reading each row, and asks
 * failed() once next() gives false, since the end and an error look alike there. On the direct
 * route the accessors read the current row from statement_, which next() frees when the rows end.
 */
#include "data/RowCursor.h"

#include "common/Log.h"
#include "data/Database.h"

#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace kesta::db {

namespace {

sqlite3* fileHandle(const QSqlDatabase& database)
{
    if (!database.isOpen() || engineOf(database) == Engine::Postgres || !database.driver())
        return nullptr;
    const QVariant h = database.driver()->handle();
    // The variant's data is read as a raw sqlite3 pointer below, so the type name must match
    // first; null here sends the constructor to the driver route.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

// A value bound as the driver binds it.
int bind(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(st, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Long:
        return sqlite3_bind_int64(st, index, v.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // SQLite integers are signed: a value over 9223372036854775807 keeps its 64 bits and goes
        // in negative, so 18446744073709551615 is bound as -1.
        return sqlite3_bind_int64(st, index, qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT has the engine take its own copy, needed because b is gone when this
        // returns, before the first step.
        return sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QString s = v.toString();
        return sqlite3_bind_text16(st, index, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

}  // namespace

RowCursor::RowCursor(const QSqlDatabase& database, const QString& sql, const QVariantList& values)
{
    sqlite3* h = fileHandle(database);
    if (!h) {
        onServer_ = true;
        query_ = exec(database, sql, values, &error_);
        active_ = query_.isActive();
        return;
    }
    auto fail = [&](const char* driverText) {
        // The connection's message is read before the statement is finalized, as a later engine
        // call may replace it.
        const QSqlError e(QString::fromLatin1(driverText), QString::fromUtf8(sqlite3_errmsg(h)),
                          QSqlError::StatementError, QString::number(sqlite3_extended_errcode(h)));
        error_ = failureText(database, e);
        logWarning(QStringLiteral("statement failed: %1 -- %2").arg(sql.left(200), error_));
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    };
    if (sqlite3_prepare16_v2(h, sql.utf16(), int(sql.size() * sizeof(QChar)), &statement_, nullptr) != SQLITE_OK) {
        fail("Unable to execute statement");
        return;
    }
    // SQLite treats an unbound placeholder as NULL, so a list that is too short has to be caught
    // here. No engine call has failed at this point, so the error is built by hand instead of
    // through fail, which asks the connection for its last one.
    if (sqlite3_bind_parameter_count(statement_) != values.size()) {
        const QSqlError e(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        error_ = failureText(database, e);
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        return;
    }
    for (int i = 0; i < values.size(); ++i)
        if (bind(statement_, i + 1, values.at(i)) != SQLITE_OK) {
            fail("Unable to bind parameters");
            return;
        }
    active_ = true;
}

RowCursor::~RowCursor() { sqlite3_finalize(statement_); }

bool RowCursor::next()
{
    if (!active_)
        return false;
    if (onServer_)
        return query_.next();
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        // The connection is asked of the statement, since the cursor keeps no handle of its own;
        // this must come before the finalize below.
        sqlite3* h = sqlite3_db_handle(statement_);
        error_ = QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(h)),
                           QSqlError::ConnectionError, QString::number(sqlite3_extended_errcode(h)))
                     .text();
    }
    // Done: the statement lets go of the file at once, as the driver's does at its last row.
    sqlite3_finalize(statement_);
    // Null keeps the destructor from finalizing twice, and active_ false makes further calls of
    // next() return false rather than step a freed statement.
    statement_ = nullptr;
    active_ = false;
    return false;
}

bool RowCursor::failed(QString* error) const
{
    QString why = error_;
    // On the driver route next() stores no error, so one met while fetching is picked up from the
    // query here.
    if (why.isEmpty() && onServer_ && query_.lastError().isValid())
        why = query_.lastError().text();
    if (why.isEmpty())
        return false;
    if (error)
        *error = why;
    return true;
}

QVariant RowCursor::value(int c) const
{
    if (onServer_)
        return query_.value(c);
    switch (sqlite3_column_type(statement_, c)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(statement_, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement_, c));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement_, c)), sqlite3_column_bytes(statement_, c));
    default: {
        const auto* chars = static_cast<const QChar*>(sqlite3_column_text16(statement_, c));
        // The size comes in bytes, two per UTF-16 unit: 10 bytes make a QString of 5. It is asked
        // after the text16 call, which may convert the value first.
        return QString(chars, sqlite3_column_bytes16(statement_, c) / qsizetype(sizeof(QChar)));
    }
    }
}

bool RowCursor::isNull(int c) const
{
    if (onServer_)
        return query_.isNull(c);
    return sqlite3_column_type(statement_, c) == SQLITE_NULL;
}

qint64 RowCursor::integer(int c) const
{
    // statement_ stays null on the driver route, so this test also sends server rows to value().
    if (statement_ && sqlite3_column_type(statement_, c) == SQLITE_INTEGER)
        return sqlite3_column_int64(statement_, c);
    return value(c).toLongLong();
}

double RowCursor::number(int c) const
{
    if (statement_) {
        switch (sqlite3_column_type(statement_, c)) {
        case SQLITE_NULL: return 0.0;
        case SQLITE_FLOAT: return sqlite3_column_double(statement_, c);
        case SQLITE_INTEGER: return double(sqlite3_column_int64(statement_, c));
        default: break;
        }
    }
    const QVariant v = value(c);
    return v.isNull() ? 0.0 : v.toDouble();
}

QString RowCursor::text(int c) const
{
    if (statement_) {
        switch (sqlite3_column_type(statement_, c)) {
        case SQLITE_NULL: return QString();
        case SQLITE_TEXT: {
            // The file keeps its texts in UTF-8: converted once, here, rather than by the
            // engine into a copy of its own first.
            const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement_, c));
            return QString::fromUtf8(chars, sqlite3_column_bytes(statement_, c));
        }
        default: break;
        }
    }
    const QVariant v = value(c);
    return v.isNull() ? QString() : v.toString();
}

QByteArrayView RowCursor::utf8(int c) const
{
    if (statement_) {
        switch (sqlite3_column_type(statement_, c)) {
        case SQLITE_NULL: return {};
        case SQLITE_TEXT:
            return QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(statement_, c)),
                                  sqlite3_column_bytes(statement_, c));
        default: break;
        }
    }
    // The view does not own its bytes, so they are kept in the member to outlive this call.
    utf8_ = text(c).toUtf8();
    return utf8_;
}

}  // namespace kesta::db
