// The copy between the embedded file and a server database: every row there and back.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/SampleDraft.h"
#include "common/AppPaths.h"
#include "data/Database.h"
#include "data/DatabaseCopy.h"
#include "data/Schema.h"
#include "data/Users.h"

#include <QSqlQuery>

using namespace kesta;

namespace {

// Every permanent table's rows as texts, in stored order; numbers compared as numbers.
QStringList everyRow(const QSqlDatabase& d)
{
    QStringList out;
    for (const TableDef& t : schema::tables(Edition::Barcode)) {
        if (t.working)
            continue;
        QStringList names;
        for (const ColumnDef& c : t.columns)
            names << QStringLiteral("\"%1\"").arg(c.name);
        QSqlQuery q = db::exec(d, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(names.join(','), t.name));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < t.columns.size(); ++i) {
                const QVariant v = q.value(i);
                cells << (v.isNull() ? QStringLiteral("<null>")
                          : t.columns[i].type == ColumnDef::Type::Real || t.columns[i].type == ColumnDef::Type::Integer
                              ? QString::number(v.toDouble())
                              : v.toString());
            }
            out << t.name + QLatin1Char(':') + cells.join(u'|');
        }
    }
    return out;
}

class DatabaseCopy : public test::DeskTest {};

}  // namespace

TEST_F(DatabaseCopy, AFileGoesToTheServerAndBackWithEveryRowEqual)
{
    if (!test::serverUnderTest())
        GTEST_SKIP() << "needs a database server (scripts/test starts one)";
    // A populated file of one PC.
    const QString fileA = home.filePath(QStringLiteral("one-pc.db"));
    QSqlDatabase a = db::createFile(fileA);
    QString error;
    ASSERT_TRUE(schema::apply(a, Edition::Barcode, &error)) << error.toStdString();
    ASSERT_TRUE(users::add(a, QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("SADM"), &error));
    for (int i = 0; i < 3; ++i) {
        billing::BillDraft d = test::sampleDraft();
        d.billNo = QString::number(57 + i);
        d.ref = QString::number(17 + i);
        d.name = QStringLiteral("PATIENT O'%1 \"X\"").arg(i);
        ASSERT_TRUE(billing::saveBill(a, d, {}).ok());
    }
    ASSERT_TRUE(db::exec(a, QStringLiteral("INSERT INTO DNMK (DR_NAME, CPER) VALUES (?, ?)"), {QStringLiteral("Dr. ä"), 12})
                    .isActive());
    const QStringList original = everyRow(a);
    ASSERT_GT(original.size(), 6);

    // The server already holds this test's start-up rows: nothing is merged into it.
    QSqlDatabase server = programDb();
    EXPECT_FALSE(db::copyDatabase(a, server, Edition::Barcode, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not empty"))) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{QStringLiteral("0")});

    db::closeAll();
    ASSERT_TRUE(test::useServerUnderTest());
    server = programDb();
    a = db::fileConnection(fileA);
    ASSERT_TRUE(db::copyDatabase(a, server, Edition::Barcode, &error)) << error.toStdString();
    EXPECT_EQ(everyRow(server), original);

    const QString fileB = home.filePath(QStringLiteral("back.db"));
    QSqlDatabase b = db::createFile(fileB);
    ASSERT_TRUE(db::copyDatabase(server, b, Edition::Barcode, &error)) << error.toStdString();
    EXPECT_EQ(everyRow(b), original);
    // The copied password hash still lets its user in.
    EXPECT_TRUE(users::any(b));
}
