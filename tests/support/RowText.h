#pragma once
// The rows of a query as texts, the columns joined by "|", each value read by its type and
// written by Qt (a missing value empty, 5.0 as "5", 12.5 as "12.5"), so that both engines
// give the same text where joining the columns in SQL would not.
#include "data/Database.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace kesta::test {

inline QStringList joinedRows(const QSqlDatabase& database, const QString& query, const QVariantList& values = {})
{
    QString error;
    QSqlQuery q = db::exec(database, query, values, &error);
    EXPECT_TRUE(q.isActive()) << query.toStdString() << ": " << error.toStdString();
    QStringList out;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << q.value(i).toString();
        out << cols.join(u'|');
    }
    return out;
}

}  // namespace kesta::test
