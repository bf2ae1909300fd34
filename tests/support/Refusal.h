#pragma once
// The reason a database gives when a row change is refused (see test::refuseRows), in the
// words the program passes on to the user: the statement is run once through db::exec, as
// the program's saves are, and must be refused. The embedded file gives the message alone;
// the server wraps it in its own words, which the program shows as they come.
#include "data/Database.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace kesta::test {

inline QString refusalOf(const QSqlDatabase& database, const QString& statement, const QString& message)
{
    QString why;
    EXPECT_FALSE(db::exec(database, statement, {}, &why).isActive()) << statement.toStdString();
    EXPECT_TRUE(why.contains(message)) << why.toStdString();
    if (db::engineOf(database) == db::Engine::Sqlite)
        EXPECT_EQ(why, message);
    return why;
}

}  // namespace kesta::test
