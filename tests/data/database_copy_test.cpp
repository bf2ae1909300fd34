// The copy between the embedded file and a server database: every row there and back.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/SampleDraft.h"
#include "common/AppPaths.h"
#include "data/Database.h"
#include "data/ServerFileCopy.h"
#include "data/Schema.h"
#include "data/Users.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <limits>

using namespace kesta;

namespace {

// Every permanent table's rows as texts, in stored order; numbers compared as numbers.
QStringList everyRow(const QSqlDatabase& d)
{
    QStringList out;
    for (const TableDef& t : schema::tables(Edition::Barcode)) {
        if (t.working)
            continue;
        // The users as the program reads them: on a server the desks read no password column.
        if (t.name == QLatin1String("USM")) {
            for (const UserRow& u : users::all(d, nullptr).value_or(QList<UserRow>{}))
                out << QStringLiteral("USM:%1|%2|%3").arg(u.name, u.passHash, u.type);
            continue;
        }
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

// The server database with the account that owns it: the copy into a server goes with it.
QSqlDatabase ownerConnection()
{
    QString error;
    QSqlDatabase owner = db::openServer(*test::serverOwner(), &error);
    EXPECT_TRUE(owner.isOpen()) << error.toStdString();
    return owner;
}

// The owner's account for the copy command, when the desks have one of their own.
db::ServerAccount ownerAccount()
{
    if (test::serverOwner()->user == test::serverUnderTest()->user)
        return {};
    return {test::serverOwner()->user, test::serverOwner()->password};
}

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
    QSqlDatabase owner = ownerConnection();
    EXPECT_FALSE(db::copyDatabase(a, owner, Edition::Barcode, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("holds rows"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("createdb"))) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT WT_NAME FROM SALES")), QStringList{QStringLiteral("SERVER PATIENT")});

    // A server a desk has only started on (its settings row, RPT row, titles and first user)
    // takes the copy: the copied rows replace those.
    sql(QStringLiteral("DELETE FROM SALES"));
    sql(QStringLiteral("DELETE FROM DSALE"));
    addUser(QStringLiteral("FIRST"), QStringLiteral("pw"), QStringLiteral("SADM"));
    ASSERT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RPT")), QStringList{QStringLiteral("1")});
    owner = ownerConnection();  // the user was added on a connection of that name, and closed
    QList<db::CopyProgress> told;
    db::CopyOptions watched;
    watched.progress = [&](const db::CopyProgress& p) { told << p; };
    ASSERT_TRUE(db::copyDatabase(a, owner, Edition::Barcode, &error, watched)) << error.toStdString();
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

    test::waitForNoOtherSession();
    ASSERT_TRUE(db::copyProgramDatabase(true, Edition::Barcode, &error, {}, ownerAccount())) << error.toStdString();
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
    test::waitForNoOtherSession();
    EXPECT_FALSE(db::copyProgramDatabase(true, Edition::Barcode, &error, {}, ownerAccount()));
    EXPECT_TRUE(error.contains(QStringLiteral("gone.db"))) << error.toStdString();
}

namespace {

// Rows of a query with every value as its exact text: NULL apart from an empty text, and a
// double with all the digits that tell it from its neighbours.
QStringList exactRows(const QSqlDatabase& d, const QString& query)
{
    QStringList out;
    QSqlQuery q = db::exec(d, query);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            cells << (v.isNull()                            ? QStringLiteral("<null>")
                      : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                            : QLatin1Char('[') + v.toString() + QLatin1Char(']'));
        }
        out << cells.join(u'|');
    }
    return out;
}

// What the server's own account sees of its tables' keys, constraints and indexes.
QStringList keysAndIndexes(const QSqlDatabase& owner)
{
    QStringList out = exactRows(owner, QStringLiteral("SELECT conrelid::regclass::text, conname, pg_get_constraintdef(oid) "
                                                      "FROM pg_constraint WHERE connamespace = current_schema()::regnamespace "
                                                      "ORDER BY 1, 2"));
    out += exactRows(owner, QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() ORDER BY 1"));
    return out;
}

}  // namespace

TEST_F(DatabaseCopy, AwkwardValuesReachTheServerExactlyAndItsKeysAndIndexesStand)
{
    if (!test::serverUnderTest())
        GTEST_SKIP() << "needs a database server (scripts/test starts one)";
    QSqlDatabase a = db::createFile(home.filePath(QStringLiteral("awkward.db")));
    QString error;
    ASSERT_TRUE(schema::apply(a, Edition::Barcode, &error)) << error.toStdString();
    // Texts that the bulk load's escaping must carry over, numbers that a rounding or a trip
    // through a double would change, and NULL beside the empty text.
    const QList<QVariant> texts{
        QStringLiteral("back\\slash"), QStringLiteral("tab\there"), QStringLiteral("line\nfeed"),
        QStringLiteral("carriage\rreturn"), QStringLiteral("\\N"), QStringLiteral("\\."), QString(""),
        QStringLiteral("  spaced  "), QStringLiteral("O'NEIL \"X\""), QStringLiteral("ünïcödé ✓ 𝄞"), QStringLiteral("ends in \\"),
        QStringLiteral("\\\t\n\r all"), QVariant(QMetaType(QMetaType::QString)),
    };
    const QList<QVariant> reals{0.1 + 0.2, 1e-7, 123456789.125, -2.5, 1e21, 5e-324, 1.7976931348623157e308, 100.0,
                                QVariant(QMetaType(QMetaType::Double))};
    const QList<QVariant> integers{qint64(9007199254740993), qint64(-42), qint64(0), std::numeric_limits<qint64>::max(),
                                   std::numeric_limits<qint64>::min(), QVariant(QMetaType(QMetaType::LongLong))};
    const int rows = int(std::max({texts.size(), reals.size(), integers.size()}));
    for (int i = 0; i < rows; ++i)
        ASSERT_TRUE(db::exec(a, QStringLiteral("INSERT INTO SALES (WT_NAME, ITEM, QTY, BILL_NO, BILL_DT) VALUES (?, ?, ?, ?, ?)"),
                             {texts[i % texts.size()], texts[(i + 5) % texts.size()], reals[i % reals.size()],
                              integers[i % integers.size()], QStringLiteral("2026-12-18")})
                        .isActive());
    // A text stored with a byte that is not UTF-8 reads as the program shows it.
    ASSERT_TRUE(db::exec(a, QStringLiteral("INSERT INTO SALES (WT_NAME, BILL_NO) VALUES (CAST(X'41FF42' AS TEXT), 7)")).isActive());
    const QString query = QStringLiteral("SELECT WT_NAME, ITEM, QTY, BILL_NO, BILL_DT FROM SALES ORDER BY rowid");
    const QStringList original = exactRows(a, query);
    ASSERT_EQ(original.size(), rows + 1);
    ASSERT_EQ(original.last(), QStringLiteral("[A\uFFFDB]|<null>|<null>|[7]|<null>"));

    QSqlDatabase owner = ownerConnection();
    const QStringList before = keysAndIndexes(owner);
    ASSERT_FALSE(before.filter(QStringLiteral("PRIMARY KEY")).isEmpty());
    ASSERT_TRUE(db::copyDatabase(a, owner, Edition::Barcode, &error)) << error.toStdString();
    EXPECT_EQ(exactRows(programDb(), query), original);
    EXPECT_EQ(keysAndIndexes(owner), before);
}

TEST_F(DatabaseCopy, ACopyTheServerRefusesPartWayLeavesTheServerAsItWas)
{
    if (!test::serverUnderTest())
        GTEST_SKIP() << "needs a database server (scripts/test starts one)";
    QSqlDatabase a = db::createFile(home.filePath(QStringLiteral("refused.db")));
    QString error;
    ASSERT_TRUE(schema::apply(a, Edition::Barcode, &error)) << error.toStdString();
    ASSERT_TRUE(users::add(a, QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("SADM"), &error));
    // Bills enough for several chunks of the bulk load, then a result row whose reference
    // number the file kept as a text and the server's number column refuses.
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(db::exec(a, QStringLiteral("INSERT INTO SALES (BILL_NO, WT_NAME) VALUES (?, ?)"), {i + 1, QStringLiteral("P %1").arg(i)})
                        .isActive());
    ASSERT_TRUE(db::exec(a, QStringLiteral("INSERT INTO PER_DT (REF_NO, P_NAME) VALUES (?, ?), ('12A', 'BAD')"), {1, QStringLiteral("GOOD")})
                    .isActive());

    QSqlDatabase owner = ownerConnection();
    const QStringList before = keysAndIndexes(owner);
    const QStringList firstStart = column(QStringLiteral("SELECT (SELECT COUNT(*) FROM RPT), (SELECT COUNT(*) FROM USM)"));
    ASSERT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RPT")), QStringList{QStringLiteral("1")});
    EXPECT_FALSE(db::copyDatabase(a, owner, Edition::Barcode, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("PER_DT: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("12A"))) << error.toStdString();
    // Nothing of the copy stays, and the server keeps its keys, indexes and first-start rows.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(QStringLiteral("SELECT (SELECT COUNT(*) FROM RPT), (SELECT COUNT(*) FROM USM)")), firstStart);
    EXPECT_EQ(keysAndIndexes(owner), before);
    // And the copy goes once the file is mended.
    ASSERT_TRUE(db::exec(a, QStringLiteral("UPDATE PER_DT SET REF_NO = 12 WHERE REF_NO = '12A'")).isActive());
    ASSERT_TRUE(db::copyDatabase(a, owner, Edition::Barcode, &error)) << error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{QStringLiteral("5000")});
    EXPECT_EQ(column(QStringLiteral("SELECT REF_NO FROM PER_DT ORDER BY rowid")), (QStringList{"1", "12"}));
    EXPECT_EQ(keysAndIndexes(owner), before);
}
