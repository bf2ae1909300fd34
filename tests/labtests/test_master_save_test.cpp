// Saving a test on the test master: every table and column, the refusals, the transaction,
// the code's one form, the notes, and the older edition's layout.
#include "labtests/TestMasterFixture.h"
#include "support/Refusal.h"

#include "reports/ReportLoad.h"
#include "shell/FRMUT.h"

#include <functional>

using namespace kesta;
using namespace kesta::test;

namespace {

// Fills the test master screen, saves it by its key and compares whole table rows with what was
// typed. Most tests set the boxes directly through fillHeader, type the grid cells, and then call
// saveByKey for a save or refuseByKey for a refusal; snapshot shows whether the stored data
// changed. A successful save unloads the screen, so a test calls openTest again before it goes on
// with f, while after a refusal or a failed insert the same screen stays in use. blanks gives the
// single-blank cells that unused notes are stored as.
QStringList blanks(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral(" ");
    return l;
}

}  // namespace

// Does not override edition() and expects the newer layout with its RPT_NM column;
// TestMasterOlderEdition below covers the older one.
class TestMasterSave : public TestMasterFixture {
protected:
    // Fills a single test's header without the key chain (that has its own test).
    void fillHeader(FRMTEJE* f, const QString& code, const QString& type = QStringLiteral("Single"))
    {
        f->TCODE->setText(code);
        // The grid refuses keys until the type is Single or Multi, so the header has to be filled
        // before any line is typed.
        f->TXTTY->setText(type);
        f->TXTPR->setText(QStringLiteral("150"));
        f->TXTPR_CG->setText(QStringLiteral("120"));
        f->TXTPR_LAB->setText(QStringLiteral("100"));
        f->TXTLINE->setText(QStringLiteral("3"));
        f->TXT_RPT_NM->setText(QStringLiteral("RPT"));
        f->txtrpty->setText(QStringLiteral("Value Based"));
        f->txt_test_place->setText(QStringLiteral("IN SIDE"));
    }
    // A small template: two lines and the end marker.
    void fillLines(FRMTEJE* f)
    {
        // The values fill the grid from column 1 on, so the description is the second and the
        // method the third.
        typeLine(f, 1, {"A1", "HAEMOGLOBIN", "CYANMETH", "13.5", "12-16", "", "g/dl"});
        typeLine(f, 2, {"", "RBC COUNT", "", "4.5", "4-6"});
        typeCell(f, 3, 2, QStringLiteral("END"));
    }
};

// Walks the Enter chain by keys, so the box handlers and pick lists take part, and then compares
// complete rows. A column added to the save or moved in it must be changed in the expected rows
// too.
TEST_F(TestMasterSave, SingleTestTypedThroughTheKeysIsStoredInEveryTable)
{
    addHead(QStringLiteral("CBC"), 12, QStringLiteral("C"), QStringLiteral("DV1"), QStringLiteral("HAEMOGRAM"));
    addGroup(QStringLiteral("BIOCHEMISTRY"), 1);
    addGroup(QStringLiteral("HAEMATOLOGY"), 3);
    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    EXPECT_EQ(QApplication::focusWidget(), f->TCODE);
    EXPECT_EQ(f->TCODE->text(), QStringLiteral("12"));
    EXPECT_EQ(f->TXTTEST_HD->text(), QStringLiteral("HAEMOGRAM"));
    EXPECT_TRUE(G().CUR_TEST_NAME.isEmpty());

    // The Enter chain from the code to the grid.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TESTDT);
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("S"));                // opens the type list on "Single"
    EXPECT_EQ(QApplication::focusWidget(), f->List1);
    // This Enter takes the list entry into the type box; the next one leaves the box for the first
    // rate.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTTY->text(), QStringLiteral("Single"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTPR);
    // One value for each stop of the chain: the three rates, the number of lines and the report
    // name. The rates differ, so two swapped price columns would show in the BNMK row.
    for (const char* v : {"150", "120", "100", "3", "RPTCBC"}) {
        typeKeys(QString::fromLatin1(v));
        pressKey(Qt::Key_Return);
    }
    EXPECT_EQ(QApplication::focusWidget(), f->txtrpty);
    pressKey(Qt::Key_Return);                      // empty: its list opens
    EXPECT_EQ(QApplication::focusWidget(), f->rptlist);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtrpty->text(), QStringLiteral("Value Based"));
    pressKey(Qt::Key_Return);
    // The Enter before this one moved from the report type to the place box; this one opens the
    // place list, where Down passes "IN SIDE" and reaches "OUTSIDE".
    pressKey(Qt::Key_Return);                      // empty place: its list
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txt_test_place->text(), QStringLiteral("OUTSIDE"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Txt_u_gp);
    typeKeys(QStringLiteral("hae"));
    // Enter completes "hae" to the one group that begins so, and brings its code 3 along with the
    // name.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->Txt_u_gp->text(), QStringLiteral("HAEMATOLOGY"));
    EXPECT_EQ(f->TXT_GP_CODE->text(), QStringLiteral("3"));
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 1);

    // The outer blanks show what is trimmed: " 13.5 " is stored as "13.5" and " 2 " as "2", but "
    // RBC COUNT  " loses just its trailing blanks and keeps the leading ones.
    typeLine(f, 1, {"", "HAEMOGLOBIN", "CYANMETH", " 13.5 ", "12-16", "", "g/dl"});
    typeLine(f, 2, {"B", "  RBC COUNT  ", "", "", "", "", "", " 2 ", "", "RBC"});
    typeCell(f, 3, 2, QStringLiteral("END"));
    typeCell(f, 4, 2, QStringLiteral("NOT STORED"));
    saveByKey(f);
    EXPECT_FALSE(Forms().isLoaded(FRMTEJE::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));

    EXPECT_EQ(columns(QStringLiteral("TNMK")),
              (QStringList{"TEST_NAME", "T_CODE", "AKEY", "DV", "PV", "TS_TYPE", "T_PRICE", "ENTRY_USER", "ENTRY_PASS",
                           "ENTRY_UTYPE", "ENTRY_TIME", "TEST_GROUP", "T_GROUP_CODE", "RPT_TYPE", "RPT_NM"}));
    EXPECT_EQ(table(QStringLiteral("TNMK")),
              (QList<QStringList>{{"CBC", "12", "C", "DV1", "HAEMOGRAM", "Single", "150", "DESK", "", "ADM", "<time>",
                                   "HAEMATOLOGY", "3", "Value Based", "RPTCBC"}}));
    EXPECT_EQ(columns(QStringLiteral("BNMK")).size(), 21);
    // A single test is billed as a whole, by one row under its own name. The second column then
    // holds the test code 12, not a line number, and the short name is the test name again.
    EXPECT_EQ(table(QStringLiteral("BNMK")),
              (QList<QStringList>{{"CBC", "12", "C", "150", "Single", "12", " ", "DESK", "", "ADM", "<time>", "3",
                                   "HAEMOGRAM", "HAEMATOLOGY", "3", "CBC", "120", "100", "Value Based", "OUTSIDE",
                                   "RPTCBC"}}));
    // The rate for each patient type.
    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT PRICE, PRICE_CGS, PRICE_LAB FROM BNMK WHERE TEST_NAME = 'CBC'"));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 150);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 120);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 100);

    // The columns that are the same on each line of the test. They sit in the middle of the row:
    // 12 cells before them, these 7, and 7 after, 26 in all.
    const QStringList tail = {"DESK", "", "ADM", "<time>", "HAEMOGRAM", "HAEMATOLOGY", "3"};
    auto line = [&](QStringList head, QStringList rest) { return head + tail + rest; };
    // An empty text cell is stored as a single blank, but an empty price or short name as 0. The
    // END line is stored as a row of its own, with the number after the last real line.
    EXPECT_EQ(table(QStringLiteral("TSDT")),
              (QList<QStringList>{
                  line({"CBC", "HAEMOGLOBIN", "13.5", "12-16", " ", "1", "g/dl", " ", "12", " ", "0", "Single"},
                       {"CYANMETH", "0", "0", "0", "Value Based", "OUTSIDE", "RPTCBC"}),
                  line({"CBC", "  RBC COUNT", " ", " ", " ", "2", " ", "2", "12", "B", "0", "Single"},
                       {" ", "RBC", "0", "0", "Value Based", "OUTSIDE", "RPTCBC"}),
                  line({"CBC", "END", " ", " ", " ", "3", " ", " ", "12", " ", "0", "Single"},
                       {" ", "0", "0", "0", "Value Based", "OUTSIDE", "RPTCBC"}),
              }));
    // The notes window was not opened, yet the save writes the note row: the code and ten blanks.
    EXPECT_EQ(table(QStringLiteral("DNOTE")), (QList<QStringList>{QStringList{"12"} + blanks(10)}));
}

// A profile is billed by its lines: each line with a price above 0 gets a BNMK row under its own
// description, and the profile itself gets none.
TEST_F(TestMasterSave, MultiTestBillsItsPricedLinesOnly)
{
    addHead(QStringLiteral("LFT"), 20, QStringLiteral("L"));
    FRMTEJE* f = openTest(QStringLiteral("LFT"));
    f->TXTTY->setFocus();
    typeKeys(QStringLiteral("M"));
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);  // Multi goes through the report name to the grid
    EXPECT_EQ(QApplication::focusWidget(), f->TXT_RPT_NM);
    typeKeys(QStringLiteral("RPTLFT"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Col(), 1);
    // The Enter chain of a profile passes by the place box, but the save refuses an empty place,
    // so it is set here.
    f->txt_test_place->setText(QStringLiteral("IN SIDE"));
    typeLine(f, 1, {"", "BILIRUBIN"});
    typeLine(f, 2, {"G1", "SGOT", "", "", "", "", "", "", "45.50", "", "40"});
    // A typed price of 0 counts as no price, just like the empty one of BILIRUBIN, so two of the
    // four named lines are billed.
    typeLine(f, 3, {"", "SGPT", "", "", "", "", "", "", "0"});
    typeLine(f, 4, {"", "ALK PHOS", "", "", "", "", "", "", "25", "ALP", "", "20"});
    typeCell(f, 5, 2, QStringLiteral("END"));
    saveByKey(f);

    // The four lines and END.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TSDT WHERE TEST_NAME = 'LFT'")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BNMK WHERE TEST_NAME = 'LFT'")), 0);
    const auto bnmk = table(QStringLiteral("BNMK"));
    ASSERT_EQ(bnmk.size(), 2);
    // name, line number, price, type, code, group code ... short name, CGS, LAB
    EXPECT_EQ(bnmk[0].mid(0, 7), (QStringList{"SGOT", "2", "L", "45.5", "Multi", "20", "G1"}));
    // SGOT has neither a short name nor a LAB rate, and both are stored as 0.
    EXPECT_EQ(bnmk[0].mid(15, 3), (QStringList{"0", "40", "0"}));
    EXPECT_EQ(bnmk[1].mid(0, 7), (QStringList{"ALK PHOS", "4", "L", "25", "Multi", "20", " "}));
    EXPECT_EQ(bnmk[1].mid(15, 3), (QStringList{"ALP", "0", "20"}));
}

// Codes 30, 31 and 32 are each held by another test in a different table (TSDT, TNMK and BNMK), so
// a save that checked fewer than three tables would let one through.
TEST_F(TestMasterSave, RefusalsKeepTheScreenAndWriteNothing)
{
    addHead(QStringLiteral("CBC"), 12);
    addHead(QStringLiteral("OTHER HEAD"), 31);
    addLine("TSDT", QStringLiteral("OTHER LINES"), QStringLiteral("30"), 1, QStringLiteral("X"));
    // Stored with a leading blank, so the clash with a typed "32" is found only when codes are
    // compared by value.
    sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, TS_CODE, TS_TYPE) VALUES ('OTHER BILL', ' 32', 'Single')"));
    // Lines without a test name hold no code; a profile's billable line names no test.
    addLine("TSDT", QStringLiteral(" "), QStringLiteral("33"), 1, QStringLiteral("Y"));
    sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, TS_CODE, TS_TYPE) VALUES ('SOME LINE', '34', 'Multi')"));
    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    fillHeader(f, QStringLiteral("12"));
    typeCell(f, 1, 2, QStringLiteral("HB"));
    const auto before = snapshot();

    const struct {
        const char* code;
        const char* reportName;
        const char* message;
        // A pointer to a member, so that the table can name the box that must get the focus;
        // f->*c.focus picks it out of the open screen.
        QLineEdit* FRMTEJE::*focus;
    } refused[] = {
        {"0", "", "TEST CODE MUST BE GREATER THAN ZERO", &FRMTEJE::TCODE},  // the report name is not looked at
        {"", "RPT", "TEST CODE MUST BE GREATER THAN ZERO", &FRMTEJE::TCODE},
        {"abc", "RPT", "TEST CODE MUST BE GREATER THAN ZERO", &FRMTEJE::TCODE},
        {"1O", "RPT", "TEST CODE MUST BE GREATER THAN ZERO", &FRMTEJE::TCODE},  // a letter O for 0: not code 1
        {"12", "   ", "REPORT NAME IS EMPTY ", &FRMTEJE::TXT_RPT_NM},
        {"30", "RPT", " THIS TEST CODE IS ALREADY FOR OTHER TEST", &FRMTEJE::TCODE},  // another test's lines
        {"031", "RPT", " THIS TEST CODE IS ALREADY FOR OTHER TEST", &FRMTEJE::TCODE}, // another test's head row
        {"32", "RPT", " THIS TEST CODE IS ALREADY FOR OTHER TEST", &FRMTEJE::TCODE},  // another test's billable row
    };
    // Between the cases just the code and the report name change; the other boxes stay valid, so
    // they cannot cause the refusal.
    for (const auto& c : refused) {
        f->TCODE->setText(QString::fromLatin1(c.code));
        f->TXT_RPT_NM->setText(QString::fromLatin1(c.reportName));
        refuseByKey(f, QString::fromLatin1(c.message));
        ASSERT_TRUE(Forms().isLoaded(FRMTEJE::Name)) << c.code;
        EXPECT_EQ(QApplication::focusWidget(), f->*c.focus) << c.code;
        EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("HB"));
        EXPECT_EQ(f->TXTPR->text(), QStringLiteral("150"));
        EXPECT_EQ(snapshot(), before) << c.code;
    }

    // A nameless line's code and a profile line's code are free.
    for (const char* code : {"33", "34"}) {
        // Opened anew on each pass, because the save unloads the screen. The second pass moves the
        // test from code 33 to 34.
        f = openTest(QStringLiteral("CBC"));
        fillHeader(f, QString::fromLatin1(code));
        typeCell(f, 1, 2, QStringLiteral("END"));
        saveByKey(f);
        EXPECT_FALSE(Forms().isLoaded(FRMTEJE::Name)) << code;
        // The query has no COUNT in it: count gives back the first value, here the stored code
        // itself.
        EXPECT_EQ(count(QStringLiteral("SELECT T_CODE FROM TNMK WHERE TEST_NAME = 'CBC'")), QString::fromLatin1(code).toInt());
    }
}

// Fixes the order of the checks: code above zero, code free, type, report name, place. A refusal
// comes without the save question, so nobody answers Yes to a save that cannot go through.
TEST_F(TestMasterSave, RefusalsComeBeforeTheQuestionInTheOrderTheBoxesAreMet)
{
    addHead(QStringLiteral("CBC"), 12);
    addLine("TSDT", QStringLiteral("OTHER"), QStringLiteral("30"), 1, QStringLiteral("X"));
    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    // A valid type is needed while the grid line is typed; it is spoiled again below.
    f->TXTTY->setText(QStringLiteral("Single"));
    typeCell(f, 1, 2, QStringLiteral("HB"));
    // Everything wrong at once: each F10 names the first box the Enter chain meets that is
    // wrong, with nothing asked; mending it leads to the next one.
    f->TCODE->setText(QStringLiteral("0"));
    f->TXTTY->setText(QStringLiteral("single"));
    f->TXT_RPT_NM->setText(QStringLiteral(" "));
    f->txt_test_place->clear();
    const struct {
        const char* message;
        QLineEdit* FRMTEJE::*box;
        std::function<void(FRMTEJE*)> mend;
    } walk[] = {
        {"TEST CODE MUST BE GREATER THAN ZERO", &FRMTEJE::TCODE, [](FRMTEJE* f) { f->TCODE->setText("30"); }},
        {" THIS TEST CODE IS ALREADY FOR OTHER TEST", &FRMTEJE::TCODE, [](FRMTEJE* f) { f->TCODE->setText("12"); }},
        {"Test Type Must be Single or Multi", &FRMTEJE::TXTTY, [](FRMTEJE* f) { f->TXTTY->setText("Single"); }},
        {"REPORT NAME IS EMPTY ", &FRMTEJE::TXT_RPT_NM, [](FRMTEJE* f) { f->TXT_RPT_NM->setText("RPT"); }},
        {"TEST DONE IN IS FIELD IS EMPTY", &FRMTEJE::txt_test_place,
         [](FRMTEJE* f) { f->txt_test_place->setText("IN SIDE"); }},
    };
    // Taken once before the walk, as none of the refused saves may change a table.
    const auto before = snapshot();
    // Mending one fault uncovers the next. The first mend sets code 30, which is above zero but
    // belongs to OTHER, so the second refusal stops at the same box with another message.
    for (const auto& step : walk) {
        refuseByKey(f, QString::fromLatin1(step.message));
        ASSERT_TRUE(Forms().isLoaded(FRMTEJE::Name)) << step.message;
        EXPECT_EQ(QApplication::focusWidget(), f->*step.box) << step.message;
        EXPECT_EQ(snapshot(), before) << step.message;
        step.mend(f);
    }
    // With the header in order the question comes, and Yes saves.
    saveByKey(f);
    EXPECT_FALSE(Forms().isLoaded(FRMTEJE::Name));
    // No END was typed, so HB is the only line.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TSDT WHERE TEST_NAME = 'CBC'")), 1);
}

// Without END the save itself has to find the last line in use, or the unused rest of the grid
// would be stored as well.
TEST_F(TestMasterSave, WithoutAnEndLineOnlyTheLinesInUseAreStoredAndReported)
{
    addHead(QStringLiteral("CBC"), 12, QStringLiteral("C"), QStringLiteral("DV"), QStringLiteral("HAEMOGRAM"));
    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    fillHeader(f, QStringLiteral("12"));
    typeLine(f, 1, {"", "HAEMOGLOBIN", "", "13.5"});
    // Line 2 is left empty between two lines; lines below the last one hold only what an
    // empty cell stores (a blank, a price of 0), so they are not lines of the test.
    typeLine(f, 3, {"", "RBC COUNT"});
    typeCell(f, 5, 2, QStringLiteral("   "));
    typeCell(f, 6, 9, QStringLiteral("0"));
    saveByKey(f);
    ASSERT_FALSE(Forms().isLoaded(FRMTEJE::Name));

    QSqlQuery q = db::exec(programDb(),
                           QStringLiteral("SELECT T_CODE, DESCRIPTION FROM TSDT WHERE TEST_NAME = 'CBC' ORDER BY T_CODE"));
    QStringList lines;
    while (q.next())
        lines << q.value(0).toString() + ":" + q.value(1).toString();
    // The empty line between stays, as the report's blank line.
    EXPECT_EQ(lines, (QStringList{"1:HAEMOGLOBIN", "2: ", "3:RBC COUNT"}));

    // The report desk builds one row per stored line, so the bill of this test shows three.
    reports::BilledTest bill;
    bill.billNo = 1;
    bill.item = QStringLiteral("CBC");
    bill.tsCode = QStringLiteral("12");
    bill.tsType = QStringLiteral(" Single");
    bill.tCode = QStringLiteral("1");
    bill.groupCode = 1;
    bill.dline = 3;
    const reports::ResultRows rows = reports::buildResultRows(programDb(), {bill}, reports::LoadKeys{});
    QStringList shown;
    // Picks the rows of test code 12 and shows each as line number and description, in the form
    // used for the stored lines above.
    for (const reports::GridRow& r : rows.rows)
        if (r.cells[8] == QLatin1String("12"))
            shown << r.cells[10] + ":" + r.cells[1];
    EXPECT_EQ(shown, (QStringList{"1:HAEMOGLOBIN", "2: ", "3:RBC COUNT"}));
    // Counts the rows of other kinds too, so the total must stay near the three lines and far from
    // the grid's 399.
    EXPECT_LT(rows.rows.size(), 10);

    // Reopened and saved again, the test is stored as it was.
    const auto stored = table(QStringLiteral("TSDT"));
    f = openTest(QStringLiteral("CBC"));
    saveByKey(f);
    EXPECT_EQ(table(QStringLiteral("TSDT")), stored);
}

// Checks that a save is one transaction: when one line fails, nothing of the header, the billable
// row, the other lines or the notes may stay changed.
TEST_F(TestMasterSave, AFailingInsertLeavesTheStoredTestAsItWas)
{
    addHead(QStringLiteral("CBC"), 12);
    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    fillHeader(f, QStringLiteral("12"));
    fillLines(f);
    saveByKey(f);
    const auto before = snapshot();
    // Element 2 of the snapshot holds the TSDT rows: the two lines and END.
    ASSERT_EQ(before[2].size(), 3);

    // From here the database refuses a TSDT row described as BAD and takes all others, so the save
    // fails in the midst of its lines.
    test::refuseRows(programDb(), "refuse_line", "INSERT", "TSDT", "NEW.DESCRIPTION = 'BAD'", "line refused");
    f = openTest(QStringLiteral("CBC"));
    // A changed rate as well, so that a half-done save would also show in the billing data.
    f->TXTPR->setText(QStringLiteral("999"));
    f->MF3->setFocus();
    f->MF3->setCell(3, 2);
    QTest::keyClick(f->MF3, Qt::Key_F5);
    typeCell(f, 3, 2, QStringLiteral("BAD"));
    // The question is answered with Yes and the failure message must follow. Its ending is the
    // database's own error text, obtained by running an insert that is refused in the same way.
    saveByKey(f, true,
              QStringLiteral("COULD NOT SAVE: ") +
                  refusalOf(programDb(), QStringLiteral("INSERT INTO TSDT (DESCRIPTION) VALUES ('BAD')"),
                            QStringLiteral("line refused")));
    // The screen keeps what was typed; the stored test is untouched.
    ASSERT_TRUE(Forms().isLoaded(FRMTEJE::Name));
    EXPECT_EQ(f->TXTPR->text(), QStringLiteral("999"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QStringLiteral("BAD"));
    EXPECT_EQ(snapshot(), before);
    // The failure path has to close the connection count as well, not just roll back.
    EXPECT_EQ(G().CONN_OPEN, 0);

    // Once the data file takes it, the same screen saves.
    dropRefusal("refuse_line", "TSDT");
    // No box is filled again: the retry works from what the screen kept, and stores the two old
    // lines, BAD and END.
    saveByKey(f);
    EXPECT_FALSE(Forms().isLoaded(FRMTEJE::Name));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TSDT WHERE TEST_NAME = 'CBC'")), 4);
}

// The head row says 7, the note row "007" and the billable row " 007". All three mean the same
// code, and a save has to bring them to the one form "7".
TEST_F(TestMasterSave, ACodeIsOneTestWhateverWayItIsTyped)
{
    addHead(QStringLiteral("ESR"), 7);
    // Rows of older data written with the code as typed then.
    sql(QStringLiteral("INSERT INTO DNOTE (TS_CODE, DNT1) VALUES ('007', 'OLD NOTE')"));
    sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, TS_CODE, TS_TYPE, PRICE) VALUES ('ESR', ' 007', 'Single', 40)"));
    FRMTEJE* f = openTest(QStringLiteral("ESR"));
    // The rate and the note are found although their codes are spelt differently from the head
    // row's.
    EXPECT_EQ(f->TXTPR->text(), QStringLiteral("40"));
    EXPECT_EQ(f->notes()[0], QStringLiteral("OLD NOTE"));
    fillHeader(f, QStringLiteral("007"));
    fillLines(f);
    saveByKey(f);

    EXPECT_EQ(count(QStringLiteral("SELECT T_CODE FROM TNMK WHERE TEST_NAME = 'ESR'")), 7);
    // DISTINCT must give the single form "7"; a row left behind under "007" would add a second
    // entry.
    for (const char* t : {"BNMK", "TSDT", "DNOTE"}) {
        QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT DISTINCT TS_CODE FROM %1").arg(QLatin1String(t)));
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString();
        EXPECT_EQ(codes, QStringList{QStringLiteral("7")}) << t;
    }
    // One row only: the old note was carried over to "7", not copied beside the "007" row.
    EXPECT_EQ(table(QStringLiteral("DNOTE")), (QList<QStringList>{QStringList{"7", "OLD NOTE"} + blanks(9)}));

    // Another test typing the same code in another form is refused.
    f = openTest(QStringLiteral("PCV"));
    // " 07" is code 7 too, which ESR holds by now.
    fillHeader(f, QStringLiteral(" 07"));
    refuseByKey(f, QStringLiteral(" THIS TEST CODE IS ALREADY FOR OTHER TEST"));
    EXPECT_TRUE(Forms().isLoaded(FRMTEJE::Name));
}

// Old rows must be removed by code as well as by name. Here the profile LIPID and the single test
// HDL both have a billable row named HDL, so a delete by name alone would take the other test's
// row.
TEST_F(TestMasterSave, ChangingACodeTakesTheTestsOwnRowsAlongAndLeavesOtherTests)
{
    addHead(QStringLiteral("LIPID"), 40);
    FRMTEJE* f = openTest(QStringLiteral("LIPID"));
    fillHeader(f, QStringLiteral("40"), QStringLiteral("Multi"));
    typeLine(f, 1, {"", "HDL", "", "", "", "", "", "", "100"});
    typeCell(f, 2, 2, QStringLiteral("END"));
    saveByKey(f);
    // A single test that happens to bill under the same name as the profile's line.
    addHead(QStringLiteral("HDL"), 41);
    f = openTest(QStringLiteral("HDL"));
    fillHeader(f, QStringLiteral("41"));
    typeCell(f, 1, 2, QStringLiteral("END"));
    saveByKey(f);
    // One row from the profile's priced line under code 40, one from the single test under 41.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BNMK WHERE TEST_NAME = 'HDL'")), 2);

    // The profile moves to code 45: its old billable line goes, the single test's row stays.
    f = openTest(QStringLiteral("LIPID"));
    f->TCODE->setText(QStringLiteral("45"));
    // The header boxes come filled from the stored test, so the new code is the one change.
    saveByKey(f);
    EXPECT_EQ(table(QStringLiteral("BNMK"), QStringLiteral("WHERE TEST_NAME = 'HDL'")).size(), 2);
    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT TS_CODE FROM BNMK WHERE TEST_NAME = 'HDL' ORDER BY TS_CODE"));
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    // Code 40 is gone, 45 has taken its place, and 41 is untouched.
    EXPECT_EQ(codes, (QStringList{"41", "45"}));
    // The notes hang on the code alone, so they have to move with it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DNOTE WHERE TS_CODE = '40'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DNOTE WHERE TS_CODE = '45'")), 1);
}

// The screen keeps its test's notes apart from the shared NOTE_LINES, which other windows write
// to. Foreign text is put into the shared lines twice, and neither time may it reach DNOTE.
TEST_F(TestMasterSave, NotesAreTheTestsOwnAndAlwaysWritten)
{
    addHead(QStringLiteral("CBC"), 12);
    sql(QStringLiteral("INSERT INTO DNOTE (TS_CODE, DNT1, DNT2, DNT3) VALUES ('12', 'FASTING', NULL, 'LINE 3')"));
    // A report left its lines in the shared note lines.
    NOTE_LINES().fill(QStringLiteral("REPORT LINE"));

    // Saved without opening the notes, and without an end marker: the test keeps its notes.
    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    fillHeader(f, QStringLiteral("12"));
    typeCell(f, 1, 2, QStringLiteral("HB"));
    saveByKey(f);
    EXPECT_FALSE(Forms().isLoaded(FRMTEJE::Name));
    // The Null second note comes back as a single blank, like the notes that were not given.
    EXPECT_EQ(table(QStringLiteral("DNOTE")),
              (QList<QStringList>{QStringList{"12", "FASTING", " ", "LINE 3"} + blanks(7)}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TSDT WHERE TEST_NAME = 'CBC'")), 1);

    // Edited in the notes window: Enter walks the boxes, the last one closes it and the
    // focus goes back to the grid at line 1, "Method".
    f = openTest(QStringLiteral("CBC"));
    f->CMDNT->click();
    auto* notes = Forms().form<FRMNT>(FRMNT::Name);
    ASSERT_NE(notes, nullptr);
    showActive(notes);
    EXPECT_EQ(notes->TXTNT1->text(), QStringLiteral("FASTING"));
    EXPECT_EQ(notes->TXTNT2->text(), QStringLiteral(" "));
    notes->TXTNT1->setFocus();
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), notes->TXTNT3);
    notes->TXTNT3->selectAll();
    typeKeys(QStringLiteral("AFTER MEAL"));
    // Eight Enters, for boxes 3 to 10; the last of them closes the window.
    for (int i = 3; i <= 10; ++i)
        pressKey(Qt::Key_Return);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMNT::Name));
    // An edit also reaches the shared lines; index 2 is the third note.
    EXPECT_EQ(NOTE_LINES()[2], QStringLiteral("AFTER MEAL"));
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 3);
    // The shared lines change again before the save; the test's own edit is what is stored.
    NOTE_LINES().fill(QStringLiteral("REPORT LINE"));
    typeCell(f, 2, 2, QStringLiteral("END"));
    saveByKey(f);
    EXPECT_EQ(table(QStringLiteral("DNOTE")),
              (QList<QStringList>{QStringList{"12", "FASTING", " ", "AFTER MEAL"} + blanks(7)}));

    // A box still being typed in when the save runs counts too.
    f = openTest(QStringLiteral("CBC"));
    f->CMDNT->click();
    notes = Forms().form<FRMNT>(FRMNT::Name);
    // Set without an Enter after it, and the window stays open, so the save has to fetch the text
    // from the box itself.
    notes->TXTNT10->setText(QStringLiteral("LAST"));
    saveByKey(f);
    // Cell 0 is the code, so cell 10 is the tenth note.
    EXPECT_EQ(table(QStringLiteral("DNOTE"))[0][10], QStringLiteral("LAST"));
}

// Opens a stored test, leaves it with No, and then opens a name that has no rows, where each box
// must show its starting state and not the values of CBC.
TEST_F(TestMasterSave, NothingOfAPreviousTestCarriesIntoTheNext)
{
    addHead(QStringLiteral("CBC"), 12);
    sql(QStringLiteral("INSERT INTO DNOTE (TS_CODE, DNT1) VALUES ('12', 'CBC NOTE')"));
    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    fillHeader(f, QStringLiteral("12"));
    fillLines(f);
    saveByKey(f);

    f = openTest(QStringLiteral("CBC"));
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("RBC COUNT"));
    f->MF3->setFocus();
    saveByKey(f, false);  // leaves without saving: the utility menu follows
    EXPECT_TRUE(Forms().isLoaded(FRMUT::Name));

    f = openTest(QStringLiteral("NEW TEST"));
    EXPECT_EQ(f->TESTDT->text(), QStringLiteral("NEW TEST"));
    // A new test starts with code 0, which the save refuses, so a code has to be typed before it
    // can be stored.
    EXPECT_EQ(f->TCODE->text(), QStringLiteral("0"));
    for (QLineEdit* b : {f->TXTTY, f->TXTPR, f->TXTPR_CG, f->TXTPR_LAB, f->TXTLINE, f->TXT_RPT_NM, f->txtrpty,
                         f->txt_test_place, f->Txt_u_gp, f->TXT_GP_CODE})
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
    EXPECT_EQ(f->TXTTEST_HD->text(), QString());
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QString());
    // The line numbers in column 0 belong to the grid and are there without any stored line.
    EXPECT_EQ(f->MF3->TextMatrix(1, 0), QStringLiteral(" 1"));
    EXPECT_EQ(f->NEXT_LINE_ROW, 1);
    EXPECT_EQ(f->CUR_T_CODE, 0);
    // Notes of a new test are empty strings, not the single blanks that a saved row holds.
    for (const QString& n : f->notes())
        EXPECT_TRUE(n.isEmpty());
}

// A stored test that is opened from the menu and saved at once must leave the tables as they were,
// so what loading changes for display has to be undone by the save.
TEST_F(TestMasterSave, OpensFromTheUtilityMenuAndRoundTripsUnchanged)
{
    addHead(QStringLiteral("CBC"), 12, QStringLiteral("C"), QVariant(), QStringLiteral("HAEMOGRAM"));
    addGroup(QStringLiteral("HAEMATOLOGY"), 3);
    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    fillHeader(f, QStringLiteral("12"));
    f->tgn = QStringLiteral("HAEMATOLOGY");
    f->TXT_GP_CODE->setText(QStringLiteral("3"));
    // Fills all twelve columns, so that a column lost on loading or saving would show in the
    // snapshots.
    typeLine(f, 1, {"A1", " HAEMOGLOBIN ", "CYANMETH", "13.5", "12-16", "N", "g/dl", "2", "10.00", "HB", "9", "8"});
    typeLine(f, 2, {"", "RBC COUNT"});
    typeCell(f, 3, 2, QStringLiteral("END"));
    f->CMDNT->click();
    Forms().form<FRMNT>(FRMNT::Name)->TXTNT2->setText(QStringLiteral("NOTE TWO"));
    saveByKey(f);
    Forms().unload(FRMNT::Name);
    const auto stored = snapshot();
    ASSERT_EQ(stored[2].size(), 3);

    G().LOGIN_USER_TYPE = QStringLiteral("ADM");
    G().MENU_LEVEL = 15;
    auto* menu = qobject_cast<FRMUT*>(Forms().show(FRMUT::Name));
    ASSERT_NE(menu, nullptr);
    showActive(menu);
    // The menu shows a test as its key letter, a dash and its name.
    const auto items = menu->List1->findItems(QStringLiteral("C-CBC"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    menu->List1->setCurrentItem(items[0]);
    pressEnter(menu->List1);
    flushDeletes();
    f = Forms().form<FRMTEJE>(FRMTEJE::Name);
    ASSERT_NE(f, nullptr);
    showActive(f);
    EXPECT_EQ(f->TESTDT->text(), QStringLiteral("CBC"));
    // The leading blank survives the save and the load, the trailing one does not.
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral(" HAEMOGLOBIN"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 9), QStringLiteral("10"));
    // The first free line after the two lines and END.
    EXPECT_EQ(f->NEXT_LINE_ROW, 4);
    EXPECT_EQ(f->MF3->Row(), 3);
    EXPECT_EQ(f->MF3->Col(), 12);
    saveByKey(f);
    // Compares all the tables of the snapshot, with the notes among them, though the notes window
    // was not opened this time.
    EXPECT_EQ(snapshot(), stored);
}

// Runs the shared fixture as the Sms edition, whose screen and tables have no report name.
class TestMasterOlderEdition : public TestMasterFixture {
protected:
    Edition edition() const override { return Edition::Sms; }
};

TEST_F(TestMasterOlderEdition, WritesTheOlderLayoutWithoutAReportName)
{
    addHead(QStringLiteral("CBC"), 12, QStringLiteral("C"));
    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    // isVisibleTo asks whether the box would show once the form does, so the check does not depend
    // on the form being on the screen.
    EXPECT_FALSE(f->TXT_RPT_NM->isVisibleTo(f));
    EXPECT_FALSE(f->Frame2->isVisibleTo(f));
    f->TCODE->setText(QStringLiteral("12"));
    f->TXTTY->setText(QStringLiteral("Single"));
    f->TXTPR->setText(QStringLiteral("80"));
    f->txtrpty->setText(QStringLiteral("Descriptive"));
    f->txt_test_place->setText(QStringLiteral("IN SIDE"));
    // The lines box leads straight to the report type.
    f->TXTLINE->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->txtrpty);
    typeCell(f, 1, 2, QStringLiteral("HB"));
    typeCell(f, 2, 2, QStringLiteral("END"));
    saveByKey(f);
    EXPECT_FALSE(Forms().isLoaded(FRMTEJE::Name));

    // The newer edition's 15 columns less RPT_NM.
    EXPECT_EQ(columns(QStringLiteral("TNMK")).size(), 14);
    EXPECT_EQ(table(QStringLiteral("TNMK")),
              (QList<QStringList>{{"CBC", "12", "C", "DV", "PV", "Single", "80", "DESK", "", "ADM", "<time>", "",
                                   "", "Descriptive"}}));
    const auto bnmk = table(QStringLiteral("BNMK"));
    ASSERT_EQ(bnmk.size(), 1);
    EXPECT_EQ(bnmk[0].size(), 20);
    // The CGS and LAB rates were not filled in and are stored as 0.
    EXPECT_EQ(bnmk[0].mid(16), (QStringList{"0", "0", "Descriptive", "IN SIDE"}));
    const auto tsdt = table(QStringLiteral("TSDT"));
    ASSERT_EQ(tsdt.size(), 2);
    EXPECT_EQ(tsdt[0].size(), 25);
    // The place is the last column here; in the newer layout the report name follows it.
    EXPECT_EQ(tsdt[0].last(), QStringLiteral("IN SIDE"));
    // The note table has the same shape in both editions: the code and ten notes.
    EXPECT_EQ(table(QStringLiteral("DNOTE"))[0].size(), 11);
}

// The older edition has no report name: a profile's type leads straight to the grid.
TEST_F(TestMasterOlderEdition, AProfilesTypeLeadsStraightToTheGrid)
{
    FRMTEJE* f = openTest(QStringLiteral("LFT"));
    f->TXTTY->setText(QStringLiteral("Multi"));
    f->TXTTY->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Row(), 1);
    // Coming by Enter starts in column 1, unlike a plain first focus on the grid, which goes to
    // "Method" in column 3.
    EXPECT_EQ(f->MF3->Col(), 1);
}
