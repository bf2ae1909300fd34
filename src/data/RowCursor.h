#pragma once
// Stepping through the rows of one SELECT with the values taken exactly as QSqlQuery gives
// them, without its cost per value where it can be avoided.
//
// On a database file the statement is stepped through the engine's own interface on the
// connection's handle: the driver turns every column of every row into a QVariant before the
// caller asks for any, which for a long register costs several times the read itself. A
// caller that takes a bill's texts once and its amounts on every line then pays only for what
// it reads. On a server the rows come through the driver as always.
//
// Each accessor answers as the value the driver would give, read as the registers read it
// (registers/QueryValues.h): a NULL column is an empty text and 0; a number read as a text is
// the text QVariant gives it; a text read as a number is its value as QString reads it.
#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

namespace kesta::db {

class RowCursor {
public:
    // Prepares and runs the statement with its values bound in order; active() tells whether it
    // ran, and error() why not (as db::exec words it).
    RowCursor(const QSqlDatabase& database, const QString& sql, const QVariantList& values = {});
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    bool active() const { return active_; }
    // The next row; false at the end and when stepping failed (failed() then tells).
    bool next();
    // True, with the reason in *error, when the statement did not run or stepping ended on an
    // error rather than at the last row.
    bool failed(QString* error) const;

    bool isNull(int column) const;
    qint64 integer(int column) const;  // QVariant::toLongLong of the value
    double number(int column) const;   // 0 for NULL, else QVariant::toDouble
    QString text(int column) const;    // empty for NULL, else QVariant::toString
    QVariant value(int column) const;  // the value as the driver gives it
    // The text() of the column as UTF-8, without making a QString of it on a file: valid until
    // the next row or the next call of utf8().
    QByteArrayView utf8(int column) const;

private:
    bool onServer_ = false;  // the rows come through the driver
    bool active_ = false;
    QString error_;
    sqlite3_stmt* statement_ = nullptr;  // on a file
    QSqlQuery query_;                    // on a server
    mutable QByteArray utf8_;            // utf8() of a value the file does not keep as a text
};

}  // namespace kesta::db
