#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "common/Log.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Settings.h"

#include <QFileInfo>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace kesta;
using namespace kesta::test;

namespace {

// A settings row as the database would hand it over: columns by name, some left out.
QSqlRecord row(const QList<QPair<QString, QVariant>>& values)
{
    QSqlRecord r;
    for (const auto& [name, v] : values) {
        QSqlField f(name, v.isNull() ? QMetaType(QMetaType::QString) : v.metaType());
        f.setValue(v);
        r.append(f);
    }
    return r;
}

}  // namespace

class SettingsLoad : public DeskTest {};

TEST_F(SettingsLoad, ConvertsNumbersTextsAndHalves)
{
    Settings s;
    loadSettingsRecord(row({{QStringLiteral("dtpm"), 2.5},            // names ignore case
                            {QStringLiteral("DBDL"), 3.5},
                            {QStringLiteral("DftM"), QStringLiteral(" 12 ")},  // a number held as text
                            {QStringLiteral("DlFM"), QStringLiteral("-2.5")},
                            {QStringLiteral("D_LEFT_CHW"), 70000},
                            {QStringLiteral("D_HB_CNVF"), QStringLiteral("14.6")},
                            {QStringLiteral("D_HB_P"), 0.5},
                            {QStringLiteral("D_COMP_NAME"), QStringLiteral("CITY LAB")},
                            {QStringLiteral("D_FRM_CL_SHOW"), 1},     // a number into a text value
                            {QStringLiteral("D_PRINT_MOD"), QStringLiteral(" D")}}),
                       s);
    EXPECT_EQ(s.G_DTPM, 2);
    EXPECT_EQ(s.G_DBDL, 4);
    EXPECT_EQ(s.G_DFTM, 12);
    EXPECT_EQ(s.G_DLFM, -2);
    EXPECT_EQ(s.G_D_LEFT_CHW, 70000);
    EXPECT_FLOAT_EQ(s.G_D_HB_CNVF, 14.6f);
    EXPECT_FLOAT_EQ(s.G_D_HB_P, 0.5f);
    EXPECT_EQ(s.G_D_COMP_NAME, QStringLiteral("CITY LAB"));
    EXPECT_EQ(s.G_D_FRM_CL_SHOW, QStringLiteral("1"));
    EXPECT_EQ(s.G_D_PRINT_MOD, QStringLiteral(" D"));  // texts are kept as they stand
}

TEST_F(SettingsLoad, NullDefaultsAndFailingColumnsKeepTheirValue)
{
    Settings s;
    s.G_DTPM = 77;
    s.G_D_FT_SZ = 12;
    s.G_D_DIS_PER = 5;
    s.G_D_RPT_BTN = 3;
    s.G_D_LOGO_FL = QStringLiteral("old.png");
    loadSettingsRecord(row({{QStringLiteral("DTPM"), QStringLiteral("abc")},    // no number
                            {QStringLiteral("D_FT_SZ"), QVariant()},           // Null, no default
                            {QStringLiteral("D_MTHD_SHOW"), 1},                // still copied
                            {QStringLiteral("D_DIS_PER"), QVariant()},         // Null gives 0
                            {QStringLiteral("D_FRM_CL_SHOW"), QVariant()},     // Null gives "0"
                            {QStringLiteral("D_FT_ST2"), QVariant()},          // Null gives " "
                            {QStringLiteral("D_RPT_BTN"), 40000},              // out of 16-bit range
                            {QStringLiteral("D_LOGO_FL"), QVariant()}}),
                       s);
    EXPECT_EQ(s.G_DTPM, 77);
    EXPECT_EQ(s.G_D_FT_SZ, 12);
    EXPECT_EQ(s.G_D_MTHD_SHOW, 1);
    EXPECT_EQ(s.G_D_DIS_PER, 0);
    EXPECT_EQ(s.G_D_FRM_CL_SHOW, QStringLiteral("0"));
    EXPECT_EQ(s.G_D_FT_ST2, QStringLiteral(" "));
    EXPECT_EQ(s.G_D_RPT_BTN, 3);
    EXPECT_EQ(s.G_D_LOGO_FL, QStringLiteral("old.png"));
    // Each kept value is written to the log, not shown.
    const QString log = recentLog().join('\n');
    EXPECT_TRUE(log.contains(QStringLiteral("DTPM")));
    EXPECT_TRUE(log.contains(QStringLiteral("D_FT_SZ")));
    EXPECT_TRUE(log.contains(QStringLiteral("D_RPT_BTN")));
}

TEST_F(SettingsLoad, ReadsTheStoredRowAndMissingRowChangesNothing)
{
    sql(QStringLiteral("UPDATE RPTSS SET DTPM = '2.5', D_FT_SZ = 12, D_COMP_NAME = 'CITY LAB', D_FT_ST1 = NULL"));
    Settings s;
    ASSERT_TRUE(loadSettings(programDb(), s));
    EXPECT_EQ(s.G_DTPM, 2);
    EXPECT_EQ(s.G_D_FT_SZ, 12);
    EXPECT_EQ(s.G_D_COMP_NAME, QStringLiteral("CITY LAB"));
    EXPECT_EQ(s.G_D_FT_ST1, QStringLiteral(" "));
    // The data's place: the program folder's file by its bare name (a copy of the folder uses
    // its copy), or on a server its database.
    EXPECT_EQ(s.G_D_DATA_FL, serverUnderTest() ? serverUnderTest()->name : QStringLiteral("ZORIVA.db"));
    EXPECT_EQ(G().MENU_LEVEL, 15);
    EXPECT_EQ(G().CONN_OPEN, 0);

    sql(QStringLiteral("DELETE FROM RPTSS"));
    s.G_D_FT_SZ = 10;
    EXPECT_TRUE(loadSettings(programDb(), s));
    EXPECT_EQ(s.G_D_FT_SZ, 10);
    EXPECT_EQ(G().CONN_OPEN, 0);
}

class OlderEditionSettings : public DeskTest {
protected:
    Edition edition() const override { return Edition::Sms; }
};

TEST_F(OlderEditionSettings, RowWithoutTheNewerColumnsLoadsTheRest)
{
    const QStringList newer = {QStringLiteral("D_TOP_CHW"), QStringLiteral("D_H_CHW"), QStringLiteral("D_HB_CNVF"),
                               QStringLiteral("D_HB_P"),    QStringLiteral("D_EDFM"),  QStringLiteral("D_EGFR"),
                               QStringLiteral("D_BLD_SCH"), QStringLiteral("D_CROM_FL")};
    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT * FROM RPTSS"));
    ASSERT_TRUE(q.next());
    for (const QString& c : newer)
        EXPECT_EQ(q.record().indexOf(c), -1) << c.toStdString();
    // The older row's last columns are the ones after D_HD5_FNT_SZ that it does have.
    EXPECT_GE(q.record().indexOf(QStringLiteral("D_HD5_FNT_SZ")), 0);

    sql(QStringLiteral("UPDATE RPTSS SET D_RPT_BTN = 1, D_FT_SZ = 10"));
    Settings s;
    ASSERT_TRUE(loadSettings(programDb(), s));
    EXPECT_EQ(s.G_D_RPT_BTN, 1);
    EXPECT_EQ(s.G_D_FT_SZ, 10);
    EXPECT_EQ(s.G_D_EDFM, 0);
    EXPECT_FLOAT_EQ(s.G_D_HB_CNVF, 0);
    EXPECT_TRUE(s.G_D_CROM_FL.isEmpty());
    // The older edition does not ask for the newer columns, so nothing is logged about them.
    for (const QString& line : recentLog())
        for (const QString& c : newer)
            EXPECT_FALSE(line.contains(c)) << line.toStdString();
}

TEST(SettingsColumns, LoadOrderAndEditions)
{
    const auto barcode = settingColumns(Edition::Barcode);
    const auto older = settingColumns(Edition::Sms);
    ASSERT_EQ(barcode.size(), 132);
    EXPECT_EQ(older.size(), 124);
    EXPECT_EQ(barcode.first().column, QStringLiteral("DTPM"));
    EXPECT_EQ(barcode.last().column, QStringLiteral("D_CROM_FL"));
    EXPECT_EQ(older.last().column, QStringLiteral("D_HD5_FNT_SZ"));
    Settings s;
    EXPECT_TRUE(s.set(QStringLiteral("d_kot_printer"), QStringLiteral("LASER")));
    EXPECT_EQ(s.G_D_KOT_PRINTER, QStringLiteral("LASER"));
    EXPECT_EQ(s.value(QStringLiteral("D_KOT_PRINTER")).toString(), QStringLiteral("LASER"));
    EXPECT_FALSE(s.set(QStringLiteral("NO_SUCH_COLUMN"), 1));
}

class NewDatabase : public DeskTest {};

TEST_F(NewDatabase, HoldsOneRptRowOneSettingsRowAndTheColumnsInOrder)
{
    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT COUNT(*) FROM RPT"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    q = db::exec(programDb(), QStringLiteral("SELECT COUNT(*) FROM RPTSS"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);

    q = db::exec(programDb(), QStringLiteral("SELECT * FROM RPTSS"));
    ASSERT_TRUE(q.next());
    const QSqlRecord r = q.record();
    const auto cols = settingColumns(Edition::Barcode);
    // Names as the engine gives them back (the server in lower case); the server's row key
    // comes after them all.
    auto name = [](const QSqlRecord& rec, int i) { return rec.fieldName(i).toUpper(); };
    for (int i = 0; i < cols.size(); ++i)
        EXPECT_EQ(name(r, i), cols[i].column.toUpper()) << i;
    EXPECT_EQ(name(r, cols.size()), QStringLiteral("D_PRINT_FL"));
    EXPECT_EQ(name(r, cols.size() + 1), QStringLiteral("D_BKP_FL"));

    // From the table's description: on a server the desks' account reads no password column.
    const QSqlRecord users = db::tableRecord(programDb(), QStringLiteral("USM"));
    EXPECT_EQ(name(users, 0), QStringLiteral("USER_NAME"));
    EXPECT_EQ(name(users, 1), QStringLiteral("PASS"));
    EXPECT_EQ(name(users, 2), QStringLiteral("P_TYPE"));
}

TEST_F(NewDatabase, UserNamesCompareWithoutLetterCase)
{
    sql(QStringLiteral("INSERT INTO USM (USER_NAME, PASS, P_TYPE) VALUES ('RAVI', '', 'ADM')"));
    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT P_TYPE FROM USM WHERE USER_NAME = ?"),
                           {QStringLiteral("ravi")});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ADM"));
}

TEST_F(NewDatabase, TransactionRollsBackUnlessCommitted)
{
    // A table the desks write directly on either engine (the users' table is written on a
    // server only through the owner's functions, outside this transaction).
    {
        Transaction tx(programDb());
        ASSERT_TRUE(tx.ok());
        sql(QStringLiteral("INSERT INTO GN_MAST (GN_CODE, GN_NAME, GN_SL) VALUES ('M', 'A', 90)"));
    }
    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT COUNT(*) FROM GN_MAST WHERE GN_SL >= 90"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    {
        Transaction tx(programDb());
        sql(QStringLiteral("INSERT INTO GN_MAST (GN_CODE, GN_NAME, GN_SL) VALUES ('M', 'B', 91)"));
        EXPECT_TRUE(tx.commit());
    }
    q = db::exec(programDb(), QStringLiteral("SELECT COUNT(*) FROM GN_MAST WHERE GN_SL >= 90"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(NewDatabase, MissingDataFileIsNotCreated)
{
    const QString wrong = home.filePath(QStringLiteral("nowhere/ZZ.db"));
    S().G_D_DATA_FL = wrong;
    FormDb form(DbRole::Data);
    if (serverUnderTest()) {
        // On a server the data is the server database whatever the row names: the form
        // reaches it, and no file is made.
        EXPECT_TRUE(form.reconnect());
        EXPECT_FALSE(QFileInfo::exists(wrong));
        form.release();
        GTEST_SKIP() << "a data file that is missing is a question for the embedded file only";
    }
    EXPECT_FALSE(form.reconnect());
    EXPECT_EQ(G().CONN_OPEN, -1);
    EXPECT_FALSE(QFileInfo::exists(wrong));
    QString error;
    EXPECT_FALSE(form.exec(QStringLiteral("SELECT 1"), {}, &error).isActive());
    form.release();
    EXPECT_EQ(G().CONN_OPEN, 0);
}

TEST_F(NewDatabase, WorkingTablesBelongToTheirConnection)
{
    // The desk's own working table takes a row; another desk's connection to the same
    // database has no such table to see it in.
    sql(QStringLiteral("INSERT INTO temp.temp_BILL DEFAULT VALUES"));
    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT COUNT(*) FROM temp_BILL"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    {
        QSqlDatabase other = QSqlDatabase::cloneDatabase(programDb(), QStringLiteral("other-desk"));
        ASSERT_TRUE(other.open());
        EXPECT_FALSE(db::exec(other, QStringLiteral("SELECT COUNT(*) FROM temp_BILL")).isActive());
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-desk"));
    // A second bill summary with one number is refused.
    sql(QStringLiteral("INSERT INTO DSALE (BILL_NO) VALUES (7)"));
    QString error;
    EXPECT_FALSE(db::exec(programDb(), QStringLiteral("INSERT INTO DSALE (BILL_NO) VALUES (7)"), {}, &error).isActive());
}

TEST_F(NewDatabase, WriteTransactionHoldsTheLockFromItsStart)
{
    Transaction first(programDb(), Transaction::Mode::Write);
    ASSERT_TRUE(first.ok());
    {
        QSqlDatabase other = QSqlDatabase::cloneDatabase(programDb(), QStringLiteral("other-desk"));
        ASSERT_TRUE(other.open());
        // The other desk gives up waiting for the lock after a moment.
        ASSERT_TRUE(db::exec(other, db::engineOf(other) == db::Engine::Sqlite ? QStringLiteral("PRAGMA busy_timeout = 50")
                                                                             : QStringLiteral("SET lock_timeout = 50"))
                        .isActive());
        // Another desk cannot start writing (and so cannot draw the same number) meanwhile.
        Transaction second(other, Transaction::Mode::Write);
        EXPECT_FALSE(second.ok());
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-desk"));
    EXPECT_TRUE(first.commit());
}
