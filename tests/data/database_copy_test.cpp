// The copy between the embedded file and a server database: every row there and back.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/SampleDraft.h"
#include "common/AppPaths.h"
#include "data/Database.h"
#include "data/DatabaseCopy.h"
#include "data/Schema.h"
#include "data/Users.h"

#include <QFile>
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
    // More doctors than one statement writes, so that the rows go in several batches.
    for (int i = 0; i < 2345; ++i)
        ASSERT_TRUE(db::exec(a, QStringLiteral("INSERT INTO DNMK (DR_NAME, CPER, SN) VALUES (?, ?, ?)"),
                             {QStringLiteral("DR %1").arg(i), i % 7, i % 3 ? QVariant(QStringLiteral("Dr.")) : QVariant()})
                        .isActive());
    const QStringList original = everyRow(a);
    ASSERT_GT(original.size(), 2345);

    // The server holds a bill a desk saved: nothing is merged into a database in use.
    QSqlDatabase server = programDb();
    billing::BillDraft work = test::sampleDraft();
    work.name = QStringLiteral("SERVER PATIENT");
    ASSERT_TRUE(billing::saveBill(server, work, {}).ok());
    EXPECT_FALSE(db::copyDatabase(a, server, Edition::Barcode, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("holds rows"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("createdb"))) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT WT_NAME FROM SALES")), QStringList{QStringLiteral("SERVER PATIENT")});

    // A server a desk has only started on (its settings row, RPT row, titles and first user)
    // takes the copy: the copied rows replace those.
    sql(QStringLiteral("DELETE FROM SALES"));
    sql(QStringLiteral("DELETE FROM DSALE"));
    ASSERT_TRUE(users::add(server, QStringLiteral("FIRST"), QStringLiteral("pw"), QStringLiteral("SADM"), &error));
    ASSERT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RPT")), QStringList{QStringLiteral("1")});
    QList<db::CopyProgress> told;
    db::CopyOptions watched;
    watched.progress = [&](const db::CopyProgress& p) { told << p; };
    ASSERT_TRUE(db::copyDatabase(a, server, Edition::Barcode, &error, watched)) << error.toStdString();
    EXPECT_EQ(everyRow(server), original);
    // The progress told moves forward to every row, and each table ends at its own count.
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last().done, original.size());
    EXPECT_EQ(told.last().rows, original.size());
    for (int i = 1; i < told.size(); ++i)
        EXPECT_GE(told[i].done, told[i - 1].done);
    int doctorSteps = 0;
    for (const db::CopyProgress& p : told)
        if (p.table == QLatin1String("DNMK")) {
            ++doctorSteps;
            EXPECT_EQ(p.tableRows, 2346);
        }
    EXPECT_GT(doctorSteps, 1);

    const QString fileB = home.filePath(QStringLiteral("back.db"));
    QSqlDatabase b = db::createFile(fileB);
    ASSERT_TRUE(db::copyDatabase(server, b, Edition::Barcode, &error)) << error.toStdString();
    EXPECT_EQ(everyRow(b), original);
    // The copied password hash still lets its user in.
    EXPECT_TRUE(users::any(b));
}

TEST_F(DatabaseCopy, ADeskWithADataFileOfItsOwnMovesThatFileWithItsUsersAndSettings)
{
    if (!test::serverUnderTest())
        GTEST_SKIP() << "needs a database server (scripts/test starts one)";
    // The program folder's file holds the users and the settings, which name another data
    // file; an old bill left in the program folder's file is not the desk's data.
    QString error;
    const QString dataPath = home.filePath(QStringLiteral("data.db"));
    QSqlDatabase program = db::createFile(home.filePath(QStringLiteral("ZORIVA-file.db")));
    QSqlDatabase data = db::createFile(dataPath);
    for (QSqlDatabase* d : {&program, &data})
        ASSERT_TRUE(schema::apply(*d, Edition::Barcode, &error)) << error.toStdString();
    ASSERT_TRUE(users::add(program, QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("SADM"), &error));
    ASSERT_TRUE(db::exec(program, QStringLiteral("INSERT INTO RPTSS (D_DATA_FL, D_COMP_NAME) VALUES (?, 'ZEN LAB')"), {dataPath})
                    .isActive());
    billing::BillDraft stale = test::sampleDraft();
    stale.name = QStringLiteral("OLD COPY");
    ASSERT_TRUE(billing::saveBill(program, stale, {}).ok());
    for (int i = 0; i < 2; ++i) {
        billing::BillDraft d = test::sampleDraft();
        d.billNo = QString::number(40 + i);
        d.ref = QString::number(40 + i);
        d.name = QStringLiteral("DESK PATIENT %1").arg(i);
        ASSERT_TRUE(billing::saveBill(data, d, {}).ok());
    }
    db::closeAll();
    ASSERT_TRUE(QFile::rename(home.filePath(QStringLiteral("ZORIVA-file.db")), db::programFolderFile()));
    ASSERT_TRUE(test::useServerUnderTest());

    ASSERT_TRUE(db::copyProgramDatabase(true, Edition::Barcode, &error)) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT WT_NAME FROM SALES ORDER BY WT_NAME")),
              (QStringList{"DESK PATIENT 0", "DESK PATIENT 1"}));
    EXPECT_EQ(column(QStringLiteral("SELECT USER_NAME FROM USM")), QStringList{"ADMIN"});
    EXPECT_EQ(column(QStringLiteral("SELECT D_COMP_NAME FROM RPTSS")), QStringList{"ZEN LAB"});

    // Back into a new program folder file, which is then the desk's one data file.
    db::closeAll();
    ASSERT_TRUE(QFile::rename(db::programFolderFile(), home.filePath(QStringLiteral("before.db"))));
    ASSERT_TRUE(db::copyProgramDatabase(false, Edition::Barcode, &error)) << error.toStdString();
    QSqlDatabase back = db::fileConnection(db::programFolderFile());
    QSqlQuery q = db::exec(back, QStringLiteral("SELECT D_DATA_FL, (SELECT COUNT(DISTINCT BILL_NO) FROM SALES) FROM RPTSS"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ZORIVA.db"));
    EXPECT_EQ(q.value(1).toInt(), 2);

    // Settings that name a data file which is not there: nothing is copied.
    db::closeAll();
    ASSERT_TRUE(test::useServerUnderTest());
    ASSERT_TRUE(db::exec(db::fileConnection(db::programFolderFile()), QStringLiteral("UPDATE RPTSS SET D_DATA_FL = ?"),
                         {home.filePath(QStringLiteral("gone.db"))})
                    .isActive());
    EXPECT_FALSE(db::copyProgramDatabase(true, Edition::Barcode, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("gone.db"))) << error.toStdString();
}
