// Restoring a test's spare template lines, the stock template loader, and deleting a test.
#include "labtests/TestMasterFixture.h"
#include "support/Refusal.h"

#include "data/Users.h"

using namespace kesta;
using namespace kesta::test;

// Checks how a test's stored lines are replaced from spare or stock tables and how a whole test is
// deleted, by driving the forms against the program's database. Each test seeds rows with SQL,
// presses a button, then reads the tables back. Where a step must change nothing, a snapshot taken
// just before it is compared with one taken after. Messages and answers are queued in prompts
// before the press that brings them up, so that order has to be kept. One test works on the schema
// alone and brings a file without stock tables up to date.
class TestTemplateRestore : public TestMasterFixture {
protected:
    // Only the description and line number vary; every spare line belongs to CBC under code 12,
    // the code the restore is asked for.
    void addSpare(int lineNo, const QString& description)
    {
        sql(QStringLiteral("INSERT INTO TSDT1 (TEST_NAME, DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, T_CODE, f_type, "
                           "S_TYPE, TS_CODE, GS_CODE, PRICE, TS_TYPE, DMETHOD, DSHORT_DES, RPT_TYPE, RPT_NM) VALUES "
                           "('CBC', ?, 'V', 'N', 'T', ?, 'U', 'S', '12', 'G', 5, 'Single', 'M', 'SH', 'Value Based', "
                           "'R')"),
            {description, lineNo});
    }
    // Uses EXPECT_NE because the ASSERT macros of GoogleTest can only be used in functions that
    // return void.
    FRMTEJ* openRestore()
    {
        auto* f = qobject_cast<FRMTEJ*>(Forms().show(FRMTEJ::Name));
        EXPECT_NE(f, nullptr);
        showActive(f);
        return f;
    }
    // Clears the box first, since the code of the previous restore is still in it and typed keys
    // would otherwise add to that text. An empty code types nothing and leaves the box blank.
    void restore(FRMTEJ* f, const QString& code)
    {
        f->TCODE->setFocus();
        f->TCODE->clear();
        typeKeys(code);
        f->Command1->setFocus();
        pressEnter(f->Command1);
    }
};

// The spare lines go in as 2, 1, 3 so that line order differs from insertion order. BROKEN stands
// under the code being restored and has to disappear, while the ESR line under code 13 has to
// stay.
TEST_F(TestTemplateRestore, SpareLinesReplaceTheCodesLinesOnce)
{
    addSpare(2, QStringLiteral("PCV"));
    addSpare(1, QStringLiteral("HB"));
    addSpare(3, QStringLiteral("END"));
    addLine("TSDT", QStringLiteral("CBC"), QStringLiteral("12"), 1, QStringLiteral("BROKEN"));
    addLine("TSDT", QStringLiteral("ESR"), QStringLiteral("13"), 1, QStringLiteral("ESR LINE"));
    // Both expected states are read before the form opens, so the comparisons do not depend on
    // anything the restore does to TSDT1.
    const auto spare = table(QStringLiteral("TSDT1"));
    const auto other = table(QStringLiteral("TSDT"), QStringLiteral("WHERE TS_CODE = '13'"));

    FRMTEJ* f = openRestore();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("TEST DETAILS"));
    EXPECT_EQ(QApplication::focusWidget(), f->TCODE);
    // A code with a leading zero is the same code; a second restore does not double the lines.
    for (int i = 0; i < 2; ++i) {
        restore(f, QStringLiteral("012"));
        EXPECT_EQ(table(QStringLiteral("TSDT"), QStringLiteral("WHERE TS_CODE = '12'")), spare);
        EXPECT_EQ(table(QStringLiteral("TSDT"), QStringLiteral("WHERE TS_CODE = '13'")), other);
    }
    EXPECT_EQ(f->TCODE->text(), QStringLiteral("012"));

    // Nothing to restore changes nothing and says so.
    const auto before = snapshot();
    // An empty code and a code without spare lines are answered alike. ESR and the restored CBC
    // lines are in the snapshot, so a restore that deleted before looking for spare lines would
    // show up here.
    for (const char* code : {"", "99"}) {
        prompts.expect(QStringLiteral("NO DATA FOUND"));
        restore(f, QString::fromLatin1(code));
        EXPECT_EQ(snapshot(), before) << code;
    }

    // F10 does nothing, whatever the label says.
    f->TCODE->setFocus();
    pressKey(Qt::Key_F10);
    EXPECT_EQ(snapshot(), before);

    // The test master shows the restored lines in line order.
    addHead(QStringLiteral("CBC"), 12);
    FRMTEJE* t = openTest(QStringLiteral("CBC"));
    EXPECT_EQ(t->MF3->TextMatrix(1, 2), QStringLiteral("HB"));
    EXPECT_EQ(t->MF3->TextMatrix(2, 2), QStringLiteral("PCV"));
    EXPECT_EQ(t->MF3->TextMatrix(3, 2), QStringLiteral("END"));
    EXPECT_EQ(t->MF3->TextMatrix(4, 2), QString());
}

TEST_F(TestTemplateRestore, StockTemplatesLoadUnderTheirTestNames)
{
    // A stock table of an older file may hold any text in REM and columns of its own: the
    // embedded file keeps a text in a number column, a server table holding one declares the
    // column as text.
    const bool server = db::engineOf(programDb()) == db::Engine::Postgres;
    // The table is rebuilt with an EXTRA column to show that the loader copes with columns it does
    // not use.
    sql(QStringLiteral("DROP TABLE BIOENT"));
    sql(QStringLiteral("CREATE TABLE BIOENT (DES TEXT, RES TEXT, NORMAL TEXT, HLP TEXT, UNIT TEXT, REM %1, EXTRA TEXT)")
            .arg(server ? QStringLiteral("TEXT") : QStringLiteral("REAL")));
    // The three rows cover a number with a trailing zero, a row of NULLs only, and a text in REM
    // where a number belongs.
    sql(QStringLiteral("INSERT INTO BIOENT (DES, RES, NORMAL, HLP, UNIT, REM) VALUES "
                       "('GLUCOSE', '90', '70-110', 'H', 'mg/dl', 2.50), (NULL, NULL, NULL, NULL, NULL, NULL), "
                       "('UREA', '20', '15-40', ' ', 'mg/dl', 'x')"));
    sql(QStringLiteral("INSERT INTO WIDENT (DES, REM) VALUES ('TO', 1), ('TH', 2)"));
    // Both tests start with a line of their own: the BIOCHEM one must be replaced by the load, the
    // C.S.F one must survive a load that fails.
    addLine("TSDT", QStringLiteral("BIOCHEM"), QStringLiteral("80"), 1, QStringLiteral("OLD LINE"));
    addLine("TSDT", QStringLiteral("C.S.F"), QStringLiteral("81"), 1, QStringLiteral("CSF LINE"));

    auto* f = qobject_cast<FRMAUTOENT*>(Forms().show(FRMAUTOENT::Name));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("AUTOENT"));
    // The selected columns follow the stock order DES, RES, NORMAL, HLP, then the line number,
    // then UNIT and REM, so a row read here can be held against a stock row from left to right.
    const QString lines = QStringLiteral(
        "SELECT DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, T_CODE, f_type, S_TYPE FROM TSDT WHERE TEST_NAME = ? ORDER BY T_CODE");
    auto read = [&](const QString& name) {
        QList<QStringList> rows;
        QSqlQuery q = db::exec(programDb(), lines, {name});
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 7; ++i)
                r << q.value(i).toString();
            rows << r;
        }
        return rows;
    };
    // Line numbers are counted from 1 in stock order. NULLs arrive as a single blank, 2.50 reads
    // back as 2.5, and the text x in REM becomes a blank instead of stopping the load.
    const QList<QStringList> bio = {{"GLUCOSE", "90", "70-110", "H", "1", "mg/dl", "2.5"},
                                    {" ", " ", " ", " ", "2", " ", " "},
                                    {"UREA", "20", "15-40", " ", "3", "mg/dl", " "}};
    // A second click replaces the lines instead of adding them again.
    for (int i = 0; i < 2; ++i) {
        prompts.expect(QStringLiteral("DATA IS TRANSFERED"));
        f->Command1->click();
        EXPECT_EQ(read(QStringLiteral("BIOCHEM")), bio);
    }
    // WIDAL TEST had no lines before, so two rows after each click show both that the load works
    // without old lines and that the second click does not make four.
    for (int i = 0; i < 2; ++i) {
        f->Command10->click();
        EXPECT_EQ(read(QStringLiteral("WIDAL TEST")).size(), 2);
    }
    // A stock table the file lacks is reported as unreadable and the test keeps its lines.
    sql(QStringLiteral("DROP TABLE CSFENT"));
    // Taken after the DROP, so the only thing compared is what the click does. The C.S.F line
    // seeded above is part of it.
    const auto before = snapshot();
    prompts.expect(QStringLiteral("COULD NOT READ THE STOCK TEMPLATE CSFENT: no such table: CSFENT"));
    f->Command4->click();
    EXPECT_EQ(snapshot(), before);
    // Two buttons have no table at all.
    f->Command2->click();
    f->Command6->click();
    EXPECT_EQ(snapshot(), before);
    // An empty stock table empties the test's lines and still says so.
    sql(QStringLiteral("DELETE FROM BIOENT"));
    // The old lines are removed even though there is nothing to put in their place, unlike the
    // missing table above, where they stay.
    prompts.expect(QStringLiteral("DATA IS TRANSFERED"));
    f->Command1->click();
    EXPECT_TRUE(read(QStringLiteral("BIOCHEM")).isEmpty());
}

// A new file has every stock table, so each button loads the lines put into its table.
TEST_F(TestTemplateRestore, EveryButtonLoadsItsStockTableOfANewFile)
{
    auto* f = qobject_cast<FRMAUTOENT*>(Forms().show(FRMAUTOENT::Name));
    ASSERT_NE(f, nullptr);
    // Command2 and Command6 are left out because they load nothing. Only the BIOENT button
    // announces its load.
    const struct {
        QPushButton* button;
        const char* table;
        const char* testName;
        const char* message;  // nullptr: none
    } cases[] = {
        {f->Command1, "BIOENT", "BIOCHEM", "DATA IS TRANSFERED"},
        {f->Command3, "BONENT", "BONE MARROW", nullptr},
        {f->Command4, "CSFENT", "C.S.F", nullptr},
        {f->Command5, "CULENT", "CULTURE", nullptr},
        {f->Command7, "SEMENT", "SEMINAL FLUID", nullptr},
        {f->Command8, "STLENT", "STOOL", nullptr},
        {f->Command9, "URENT", "URINE", nullptr},
        {f->Command10, "WIDENT", "WIDAL TEST", nullptr},
    };
    for (const auto& c : cases) {
        // The same name serves to read the columns, fill the table and build the expected lines,
        // so lines loaded from a wrong table would carry a wrong prefix.
        const QString table = QString::fromLatin1(c.table);
        // The columns the loader reads, in the order the stock tables keep them.
        const QSqlRecord columns = db::tableRecord(programDb(), table);
        QStringList names;
        // The row key exists only on the server and would make the column list differ between the
        // two engines.
        for (int i = 0; i < columns.count(); ++i)
            if (columns.fieldName(i) != QLatin1String(schema::kServerRowKey))  // the server's own row key
                names << schema::fieldName(columns, i);
        EXPECT_EQ(names, (QStringList{"DES", "RES", "NORMAL", "HLP", "UNIT", "REM"})) << c.table;
        // A single arg call fills every %1, in the table name and in both descriptions. The second
        // row leaves four columns NULL to test the blanks for each table.
        sql(QStringLiteral("INSERT INTO %1 (DES, RES, NORMAL, HLP, UNIT, REM) VALUES ('%1 ONE', 'R', 'N', 'H', 'U', 1.5), "
                           "('%1 TWO', NULL, NULL, NULL, NULL, 2)")
                .arg(table));
        if (c.message)
            prompts.expect(QString::fromLatin1(c.message));
        c.button->click();
        // Checked inside the loop so that a message still outstanding is pinned to the button just
        // clicked and not to a later one.
        prompts.verifyDone();
        QStringList lines;
        QSqlQuery q = db::exec(programDb(),
                               QStringLiteral("SELECT T_CODE, DESCRIPTION, TEST_V, f_type, S_TYPE FROM TSDT WHERE "
                                              "TEST_NAME = ? ORDER BY T_CODE"),
                               {QString::fromLatin1(c.testName)});
        // The arg call with five strings replaces all markers in one pass, so a percent sign
        // inside a stored value could not be taken for a marker.
        while (q.next())
            lines << QStringLiteral("%1|%2|%3|%4|%5").arg(q.value(0).toString(), q.value(1).toString(),
                                                          q.value(2).toString(), q.value(3).toString(),
                                                          q.value(4).toString());
        // For BIOENT this gives 1|BIOENT ONE|R|U|1.5 and 2|BIOENT TWO| | |2, the blanks standing
        // for the NULL result and unit.
        EXPECT_EQ(lines, (QStringList{QStringLiteral("1|%1 ONE|R|U|1.5").arg(table),
                                      QStringLiteral("2|%1 TWO| | |2").arg(table)}))
            << c.table;
    }
}

// A file made before the stock tables were part of it gets them when it is brought up to date.
TEST_F(TestTemplateRestore, AnOlderFileGetsTheStockTables)
{
    if (db::engineOf(programDb()) != db::Engine::Sqlite)
        GTEST_SKIP() << "the older file is an embedded one";
    // The order matters: the list of missing parts is compared with this one element by element,
    // with the version entry last.
    const QStringList stock{"BIOENT", "WIDENT", "BONENT", "CSFENT", "CULENT", "SEMENT", "STLENT", "URENT"};
    for (const QString& t : stock)
        sql(QStringLiteral("DROP TABLE %1").arg(t));
    // Dropping the tables alone would leave the file marked as current. Setting the number back as
    // well makes the version show up as lacking too.
    sql(QStringLiteral("PRAGMA user_version = 1"));
    QStringList lacking = schema::missing(programDb(), Edition::Barcode);
    EXPECT_EQ(lacking, stock + QStringList{"version"});
    QString error;
    // Asserted, since the checks below mean nothing if the upgrade itself failed.
    ASSERT_TRUE(schema::apply(programDb(), Edition::Barcode, &error)) << error.toStdString();
    EXPECT_TRUE(schema::missing(programDb(), Edition::Barcode).isEmpty());
    EXPECT_EQ(schema::version(programDb()), schema::kVersion);
    for (const QString& t : stock)
        EXPECT_FALSE(db::tableRecord(programDb(), t).isEmpty()) << t.toStdString();
}

class TestMasterDelete : public TestMasterFixture {};

// Walks through the refusals in turn, wrong user, answer no, refused statement, and only then a
// delete that succeeds. ESR is seeded like CBC to show that the other test's rows are left alone.
TEST_F(TestMasterDelete, DeletingATestTakesTheSupervisorAndRemovesItWhole)
{
    for (int code : {12, 13}) {
        const QString name = code == 12 ? QStringLiteral("CBC") : QStringLiteral("ESR");
        addHead(name, code);
        sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, TS_CODE, TS_TYPE) VALUES (?, ?, 'Single')"), {name, code});
        addLine("TSDT", name, QString::number(code), 1, QStringLiteral("LINE"));
        sql(QStringLiteral("INSERT INTO DNOTE (TS_CODE, DNT1) VALUES (?, 'NOTE')"), {QString::number(code)});
    }
    const auto all = snapshot();
    FRMTEJE* f = openTest(QStringLiteral("CBC"));

    // Without the supervisor type only the refusal is expected; the question whether to delete is
    // not queued because it must not be reached.
    prompts.expect(users::NOT_AUTHORISED);
    f->Command1->click();
    G().LOGIN_USER_TYPE = users::SADM;
    prompts.answer(QStringLiteral("ARE YOU SURE TO DELETE "), false);
    f->Command1->click();
    EXPECT_EQ(snapshot(), all);

    // A statement the file refuses deletes nothing at all.
    test::refuseRows(programDb(), "keep_bill", "DELETE", "BNMK", {}, "kept");
    // Refusing only the BNMK delete shows that the deletes stand or fall together: rows already
    // removed from another table must be back after the failure.
    prompts.answer(QStringLiteral("ARE YOU SURE TO DELETE "), true);
    prompts.expect(QStringLiteral("COULD NOT SAVE: ") +
                   refusalOf(programDb(), QStringLiteral("DELETE FROM BNMK"), QStringLiteral("kept")));
    f->Command1->click();
    EXPECT_EQ(snapshot(), all);
    // The refusal has to go before the next attempt, which deletes from BNMK for real.
    dropRefusal("keep_bill", "BNMK");

    prompts.answer(QStringLiteral("ARE YOU SURE TO DELETE "), true);
    prompts.expect(QStringLiteral("TEST IS DELETED SUCESSFULLY"));
    f->Command1->click();
    // TNMK is checked separately below because it keeps the code in T_CODE, not in TS_CODE.
    for (const char* t : {"BNMK", "TSDT", "DNOTE"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TS_CODE = '12'").arg(QLatin1String(t))), 0) << t;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TNMK WHERE T_CODE = 12")), 0);
    // The first table of the snapshot must have lost exactly its first row and kept the rest
    // unchanged.
    EXPECT_EQ(snapshot()[0], all[0].mid(1));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DNOTE")), 1);
    // The screen still shows the test.
    EXPECT_EQ(f->TESTDT->text(), QStringLiteral("CBC"));
    EXPECT_EQ(f->TCODE->text(), QStringLiteral("12"));

    // Since the screen keeps the deleted test, the button can be pressed again; the question still
    // comes, and then the store finds nothing to delete.
    prompts.answer(QStringLiteral("ARE YOU SURE TO DELETE "), true);
    prompts.expect(QStringLiteral("TEST NOT FOUND"));
    f->Command1->click();
}
