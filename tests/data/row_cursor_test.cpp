// The row cursor gives every value as the driver's query gives it, whatever the stored kind:
// whole numbers, fractions, texts (also a number kept as a text and a text that is no
// number), empty texts, NULL and bytes; and a failing statement is told, never taken for an
// empty result.
#include "data/Database.h"
#include "data/RowCursor.h"
#include "support/DeskTest.h"

#include <QSqlQuery>

#include <cmath>

using namespace kesta;
using namespace kesta::test;

namespace {

class RowCursorTest : public DeskTest {};

TEST_F(RowCursorTest, EveryValueReadsAsTheDriverGivesIt)
{
    // A column of no declared kind, holding a value of every kind, is the file's; on a server
    // the cursor is the driver's own query.
    if (db::engineOf(programDb()) == db::Engine::Postgres)
        GTEST_SKIP() << "a column of values of every kind is the embedded file's";
    sql(QStringLiteral("CREATE TABLE MIXED (SL INTEGER, V)"));
    const QVariantList stored{qlonglong(42),           -7,
                              0.1,                     62.5,
                              1e20,                    123456789.125,
                              QStringLiteral("12.50"), QStringLiteral(" 7 "),
                              QStringLiteral("ABC"),   QStringLiteral("12ABC"),
                              QString(""),             QStringLiteral("DR. RAMAN ĀŚ"),
                              QVariant(),              QByteArray("\x01\x02", 2)};
    for (int i = 0; i < stored.size(); ++i)
        sql(QStringLiteral("INSERT INTO MIXED VALUES (?, ?)"), {i, stored.at(i)});

    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT SL, V FROM MIXED WHERE SL >= ? ORDER BY SL"), {0});
    db::RowCursor c(programDb(), QStringLiteral("SELECT SL, V FROM MIXED WHERE SL >= ? ORDER BY SL"), {0});
    ASSERT_TRUE(q.isActive());
    ASSERT_TRUE(c.active());
    int rows = 0;
    while (q.next()) {
        ASSERT_TRUE(c.next());
        SCOPED_TRACE(rows);
        const QVariant v = q.value(1);
        EXPECT_EQ(c.integer(0), q.value(0).toLongLong());
        EXPECT_EQ(c.isNull(1), v.isNull());
        EXPECT_EQ(c.value(1), v);
        EXPECT_EQ(c.value(1).typeId(), v.typeId());
        EXPECT_EQ(c.text(1), v.isNull() ? QString() : v.toString());
        EXPECT_EQ(QString::fromUtf8(c.utf8(1)), c.text(1));
        const double n = v.isNull() ? 0.0 : v.toDouble();
        EXPECT_TRUE(c.number(1) == n || (std::isnan(n) && std::isnan(c.number(1))));
        EXPECT_EQ(c.integer(1), v.toLongLong());
        ++rows;
    }
    EXPECT_FALSE(c.next());
    EXPECT_EQ(rows, stored.size());
    QString error;
    EXPECT_FALSE(c.failed(&error)) << error.toStdString();
}

TEST_F(RowCursorTest, AStatementThatCannotRunIsToldWithTheReason)
{
    db::RowCursor c(programDb(), QStringLiteral("SELECT NO_SUCH_COLUMN FROM SALES WHERE BILL_NO = ?"), {1});
    EXPECT_FALSE(c.active());
    EXPECT_FALSE(c.next());
    QString error;
    EXPECT_TRUE(c.failed(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("NO_SUCH_COLUMN"), Qt::CaseInsensitive)) << error.toStdString();

    db::RowCursor wrongCount(programDb(), QStringLiteral("SELECT BILL_NO FROM SALES WHERE BILL_NO = ?"), {});
    EXPECT_FALSE(wrongCount.active());
    EXPECT_TRUE(wrongCount.failed(&error));
}

}  // namespace
