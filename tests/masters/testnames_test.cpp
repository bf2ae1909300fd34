#include "support/DeskTest.h"
#include "support/Retype.h"
#include "support/Refusal.h"
#include "support/TestServer.h"
#include "support/RowText.h"

#include "common/Globals.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "masters/FRMSPD.h"
#include "masters/FRMTADD.h"
#include "masters/FRM_GNAD.h"
#include "masters/FRM_GPAD.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

class TestNames : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(FRMTADD::Name, [] { return new FRMTADD; });
        Forms().add(FRM_GPAD::Name, [] { return new FRM_GPAD; });
        Forms().add(FRM_GNAD::Name, [] { return new FRM_GNAD; });
        Forms().add(FRMSPD::Name, [] { return new FRMSPD; });
        standIns({QStringLiteral("FRMUT"), QStringLiteral("FRMI")});
        G().CUR_USER_NAME = QStringLiteral("DESK");
        G().CUR_USER_TYPE = QStringLiteral("ADM");
    }
    void addTest(const QVariant& name, const QVariant& code, const QVariant& akey, const QVariant& dv,
                 const QVariant& pv)
    {
        sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, T_CODE, AKEY, DV, PV) VALUES (?, ?, ?, ?, ?)"),
            {name, code, akey, dv, pv});
    }
    MasterGridForm* open(const QString& name)
    {
        auto* f = qobject_cast<MasterGridForm*>(Forms().show(name));
        EXPECT_NE(f, nullptr);
        showActive(f);
        f->MF3->setFocus();
        return f;
    }
    FRMTADD* open() { return qobject_cast<FRMTADD*>(open(FRMTADD::Name)); }
    QStringList rows(const QString& select) { return joinedRows(programDb(), select); }
    QStringList tests()
    {
        return rows(QStringLiteral("SELECT TEST_NAME, T_CODE, AKEY, DV, PV FROM TNMK ORDER BY rowid"));
    }
    // The field cells of a grid row, joined.
    static QString line(FlexGrid* g, int row, int lastCol)
    {
        QStringList cells;
        for (int c = 1; c <= lastCol; ++c)
            cells << g->TextMatrix(row, c);
        return cells.join('|');
    }
};

TEST_F(TestNames, LoadsInCodeOrderWithABlankLineAndTheMarkerBelow)
{
    addTest(QStringLiteral("UREA"), 30, QStringLiteral("U"), QStringLiteral("mg/dl"), QStringLiteral("Urea"));
    addTest(QStringLiteral("CBC"), 4, QStringLiteral("C"), QVariant(), QVariant());
    addTest(QStringLiteral("ESR"), 12, QVariant(), QStringLiteral("mm"), QStringLiteral("E.S.R."));
    FRMTADD* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("TEST ADD"));
    EXPECT_EQ(f->Command1->text(), QStringLiteral("SAVE "));
    EXPECT_EQ(f->Command3->text(), QStringLiteral("PRICE LIST"));
    EXPECT_FALSE(f->TEXTA->isVisible());
    EXPECT_EQ(f->MF3->Rows(), 500);
    EXPECT_EQ(f->MF3->Cols(), 7);
    EXPECT_EQ(line(f->MF3, 0, 5), QStringLiteral("CODE|TEST NAME|ACCESS KEY|DEFAULT VALUE|PRINT VALUE"));
    EXPECT_EQ(f->MF3->TextMatrix(499, 0), QStringLiteral(" 499"));
    // A missing default or print value shows as one blank.
    EXPECT_EQ(line(f->MF3, 1, 5), QStringLiteral("4|CBC|C| | "));
    EXPECT_EQ(line(f->MF3, 2, 5), QStringLiteral("12|ESR||mm|E.S.R."));
    EXPECT_EQ(line(f->MF3, 3, 5), QStringLiteral("30|UREA|U|mg/dl|Urea"));
    // The grid opens on a blank line above the marker, where a new test is typed.
    EXPECT_EQ(line(f->MF3, 4, 5), QStringLiteral("||||"));
    EXPECT_EQ(f->MF3->TextMatrix(5, 2), QStringLiteral("END"));
    EXPECT_EQ(f->MF3->Row(), 4);
    EXPECT_EQ(f->MF3->Col(), 1);
    EXPECT_EQ(f->MF3->CellBackColor(4, 1), kFocusRed);
    EXPECT_EQ(G().CONN_OPEN, 0);
}

TEST_F(TestNames, KeysEditMoveAndShiftLines)
{
    addTest(QStringLiteral("CBC"), 4, QStringLiteral("C"), QStringLiteral("d1"), QStringLiteral("p1"));
    addTest(QStringLiteral("ESR"), 12, QStringLiteral("E"), QStringLiteral("d2"), QStringLiteral("p2"));
    addTest(QStringLiteral("UREA"), 30, QStringLiteral("U"), QStringLiteral("d3"), QStringLiteral("p3"));
    FRMTADD* f = open();
    FlexGrid* g = f->MF3;

    // Typing opens the editor with the cell's text and the key; Enter writes and moves on.
    g->setCell(1, 2);
    QTest::keyClicks(g, QStringLiteral(" "));
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("CBC "));
    typeKeys(QStringLiteral("FULL"));
    pressEnter(f->TEXT2);
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("CBC FULL"));
    EXPECT_EQ(g->Col(), 3);
    EXPECT_FALSE(f->TEXT2->isVisible());
    // Enter goes through the spare column 6 before the next row.
    g->setCell(1, 5);
    pressEnter(g);
    EXPECT_EQ(g->Col(), 6);
    pressEnter(g);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    g->setCell(1, 6);
    typeKeys(QStringLiteral("note"));
    pressEnter(f->TEXT2);

    // F9 deletes the line: the lines below, the marker with them, move up with their own
    // values; the spare column stays; the last row is emptied, not doubled.
    retypeCell(g, 499, 2, QStringLiteral("BOTTOM"));
    g->setCell(1, 4);
    pressKey(Qt::Key_F9);
    EXPECT_EQ(line(g, 1, 5), QStringLiteral("12|ESR|E|d2|p2"));
    EXPECT_EQ(line(g, 2, 5), QStringLiteral("30|UREA|U|d3|p3"));
    EXPECT_EQ(line(g, 3, 5), QStringLiteral("||||"));
    EXPECT_EQ(g->TextMatrix(4, 2), QStringLiteral("END"));
    EXPECT_EQ(g->TextMatrix(1, 6), QStringLiteral("note"));
    EXPECT_EQ(g->TextMatrix(498, 2), QStringLiteral("BOTTOM"));
    EXPECT_EQ(g->TextMatrix(499, 2), QString());
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->CellBackColor(1, 2), kFocusRed);
    EXPECT_EQ(g->CellBackColor(1, 4), kWhite);

    // F4 opens a blank line at the cursor; the lines below move down, row 499 falls off.
    g->setCell(2, 3);
    pressKey(Qt::Key_F4);
    EXPECT_EQ(line(g, 2, 5), QStringLiteral("||||"));
    EXPECT_EQ(line(g, 3, 5), QStringLiteral("30|UREA|U|d3|p3"));
    EXPECT_EQ(g->TextMatrix(5, 2), QStringLiteral("END"));
    EXPECT_EQ(g->TextMatrix(499, 2), QStringLiteral("BOTTOM"));
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    // F5, which the form's hint names, inserts too.
    pressKey(Qt::Key_F5);
    EXPECT_EQ(g->TextMatrix(6, 2), QStringLiteral("END"));
    EXPECT_EQ(g->TextMatrix(499, 2), QString());
    // F6 blanks one cell.
    g->setCell(4, 5);
    pressKey(Qt::Key_F6);
    EXPECT_EQ(line(g, 4, 5), QStringLiteral("30|UREA|U|d3|"));
    // F9 on the last row only blanks it.
    retypeCell(g, 499, 2, QStringLiteral("BOTTOM"));
    pressKey(Qt::Key_F9);
    EXPECT_EQ(g->TextMatrix(499, 2), QString());
    EXPECT_EQ(g->TextMatrix(498, 2), QString());
}

TEST_F(TestNames, SaveKeepsWhatTheGridDoesNotShow)
{
    sql(QStringLiteral("INSERT INTO TNMK VALUES ('CBC', 4, 'C', 'd', 'p', 'Routine', 250, 'LAB', '', 'SADM', "
                       "'09:30:00', 'HAEMATOLOGY', '2', 'Haemogram', 'RPTCBC')"));
    addTest(QStringLiteral("ESR"), 12, QStringLiteral("E"), QStringLiteral("mm"), QStringLiteral("E.S.R."));
    FRMTADD* f = open();
    // Added by the test master on another desk while the grid is open.
    sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, T_CODE, T_PRICE) VALUES ('LFT', 40, 900)"));

    retypeCell(f->MF3, 1, 2, QStringLiteral("COMPLETE BLOOD COUNT"));
    retypeCell(f->MF3, 1, 1, QStringLiteral("5"));
    f->MF3->setCell(2, 2);
    pressKey(Qt::Key_F9);  // ESR goes
    retypeCell(f->MF3, 2, 2, QStringLiteral("HBA1C"));  // on the blank line, which moved up
    retypeCell(f->MF3, 2, 1, QStringLiteral("50"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QStringLiteral("END"));
    pressKey(Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    pressEnter(f->Command1);
    flushDeletes();
    EXPECT_TRUE(Forms().isLoaded(FRMTADD::Name));  // the marker ended the walk

    // Columns a row was never given are Null; they show as empty here.
    auto stored = [this] {
        return rows(QStringLiteral(
            "SELECT TEST_NAME, T_CODE, TS_TYPE, T_PRICE, ENTRY_TIME, TEST_GROUP, T_GROUP_CODE, RPT_TYPE, RPT_NM, "
            "ENTRY_USER, ENTRY_PASS, ENTRY_UTYPE FROM TNMK ORDER BY T_CODE"));
    };
    EXPECT_EQ(stored(), (QStringList{
        // renamed and recoded, the rest as the test master left it; saved by this desk's user
        "COMPLETE BLOOD COUNT|5|Routine|250|09:30:00|HAEMATOLOGY|2|Haemogram|RPTCBC|DESK||ADM",
        // another desk's test, untouched
        "LFT|40||900||||||||",
        // a new test starts with blanks and zeros where the test master defines it
        "HBA1C|50| |0|| |0| | |DESK||ADM"}));

    // Saving again without changes leaves the same table.
    const QStringList before = stored();
    f->Command1->click();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(tests().size(), 3);
}

TEST_F(TestNames, TestsBeyondTheGridSurviveASave)
{
    for (int i = 1; i <= 520; ++i)
        addTest(QStringLiteral("T%1").arg(i), i, QStringLiteral("K"), QStringLiteral("d"), QStringLiteral("p"));
    FRMTADD* f = open();
    EXPECT_EQ(f->MF3->TextMatrix(498, 2), QStringLiteral("T498"));
    EXPECT_EQ(f->MF3->TextMatrix(499, 2), QStringLiteral("END"));
    // Two lines opened at the top push the marker, then T498, off the grid's last row.
    f->MF3->setCell(1, 2);
    pressKey(Qt::Key_F4);
    pressKey(Qt::Key_F4);
    EXPECT_EQ(f->MF3->TextMatrix(499, 2), QStringLiteral("T497"));
    retypeCell(f->MF3, 1, 2, QStringLiteral("NEW"));
    retypeCell(f->MF3, 3, 2, QStringLiteral("FIRST"));
    f->Command1->click();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMTADD::Name));  // no marker left: the save closes the form
    EXPECT_EQ(tests().size(), 521);
    EXPECT_EQ(rows(QStringLiteral("SELECT TEST_NAME FROM TNMK WHERE T_CODE IN (0, 1, 498, 520) ORDER BY T_CODE")),
              (QStringList{"NEW", "FIRST", "T498", "T520"}));
}

TEST_F(TestNames, FailedSaveChangesNothingAndSaysSo)
{
    addTest(QStringLiteral("CBC"), 4, QStringLiteral("C"), QStringLiteral("d"), QStringLiteral("p"));
    addTest(QStringLiteral("ESR"), 12, QStringLiteral("E"), QStringLiteral("d"), QStringLiteral("p"));
    test::refuseRows(programDb(), "refuse", "INSERT", "TNMK", "NEW.TEST_NAME = 'BAD'", "refused");
    FRMTADD* f = open();
    f->MF3->setCell(1, 2);
    pressKey(Qt::Key_F9);
    retypeCell(f->MF3, 2, 2, QStringLiteral("BAD"));
    retypeCell(f->MF3, 3, 2, QStringLiteral("END"));
    prompts.expect(QStringLiteral("COULD NOT SAVE: ") +
                   refusalOf(programDb(), QStringLiteral("INSERT INTO TNMK (TEST_NAME) VALUES ('BAD')"), QStringLiteral("refused")));
    f->Command1->click();
    flushDeletes();
    ASSERT_TRUE(Forms().isLoaded(FRMTADD::Name));
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("BAD"));
    EXPECT_EQ(tests(), (QStringList{"CBC|4|C|d|p", "ESR|12|E|d|p"}));
}

// ---- what the four grid masters share, form by form ------------------------------------

struct Typed {
    int row;
    int col;
    QString text;  // empty: the cell is only blanked
};

struct SaveCase {
    const char* what;
    QString form;
    QList<Typed> typed;
    QString select;  // the stored rows, in the order they were written
    QStringList stored;
    bool staysOpen;
};

const QString kTests = QStringLiteral("SELECT TEST_NAME, T_CODE, AKEY, DV, PV FROM TNMK ORDER BY rowid");
const QString kGroups = QStringLiteral(
    "SELECT TEST_GROUP, TEST_GROUP_CODE, TEST_GROUP_SL, TEST_GROUP_PRINT_NAME FROM TMGP ORDER BY rowid");
const QString kTitles = QStringLiteral("SELECT GN_CODE, GN_NAME, GN_SL FROM GN_MAST ORDER BY rowid");
const QString kSpecimens = QStringLiteral("SELECT DSP_NAME FROM DSPECIMAN ORDER BY rowid");

TEST_F(TestNames, SaveRulesOfEachMaster)
{
    const QList<SaveCase> cases = {
        {"test names: \"end\" stops; a code is its leading number, 0 without one", FRMTADD::Name,
         {{1, 1, "12ab"}, {1, 2, "ALPHA"}, {1, 3, "A"}, {2, 1, "x5"}, {2, 2, "BETA"}, {3, 2, "end"},
          {4, 2, "GAMMA"}, {4, 1, "7"}},
         kTests, {"ALPHA|12|A| | ", "BETA|0| | | "}, true},
        {"test names: \"End\" is a name; a row without a name is left out; \"END\" stops", FRMTADD::Name,
         {{1, 2, "End"}, {2, 2, ""}, {2, 1, "7"}, {2, 3, "K"}, {2, 4, "dv"}, {3, 2, "X"}, {3, 5, "pv"}, {4, 2, "END"}},
         kTests, {"End|0| | | ", "X|0| | |pv"}, true},
        {"test names: with the marker overwritten every named row is stored and the form closes", FRMTADD::Name,
         {{1, 2, "ONE"}, {2, 2, ""}, {499, 2, "LAST"}, {499, 1, "9"}}, kTests, {"ONE|0| | | ", "LAST|9| | | "}, false},
        {"test groups: a group needs a code; code and serial are leading numbers; \"end\" stops", FRM_GPAD::Name,
         {{1, 1, "HAEM"}, {1, 2, "3x"}, {1, 4, "HAEMATOLOGY"}, {2, 1, "NOCODE"}, {2, 3, "5"},
          {3, 1, "BIO"}, {3, 2, "x"}, {3, 3, "ab"}, {4, 1, "End"}, {4, 2, "4"}, {4, 3, "2b"},
          {5, 1, "end"}, {6, 1, "LOST"}, {6, 2, "9"}},
         kGroups, {"HAEM|3|0|HAEMATOLOGY", "BIO|0|0| ", "End|4|2| "}, true},
        {"test groups: with the marker overwritten the form closes", FRM_GPAD::Name,
         {{1, 1, "SERO"}, {1, 2, "1"}}, kGroups, {"SERO|1|0| "}, false},
        {"titles: no marker; rows up to the last text, blank ones as blank titles; order above 0 or 0",
         FRM_GNAD::Name,
         {{1, 1, "M"}, {1, 2, "Mr."}, {1, 3, "2.5"}, {3, 1, "F"}, {3, 2, "end"}, {3, 3, "-3"},
          {4, 2, "End"}, {4, 3, "word"}, {5, 2, "Ms"}, {5, 3, "4abc"}},
         kTitles, {"M|Mr.|2.5", " | |0", "F|end|0", " |End|0", " |Ms|4"}, false},
        {"titles: \"END\" stops", FRM_GNAD::Name,
         {{1, 1, "M"}, {1, 2, "Mr."}, {1, 3, "1"}, {2, 2, "END"}, {3, 1, "F"}, {3, 2, "Mrs"}},
         kTitles, {"M|Mr.|1"}, false},
        {"specimens: every name on every row, blanks skipped, the same name twice", FRMSPD::Name,
         {{1, 1, "Serum"}, {3, 1, "Urine"}, {4, 1, "Serum"}, {500, 1, "Swab"}},
         kSpecimens, {"Serum", "Urine", "Serum", "Swab"}, false},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"TNMK", "TMGP", "GN_MAST", "DSPECIMAN"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        MasterGridForm* f = open(c.form);
        for (const Typed& t : c.typed)
            retypeCell(f->MF3, t.row, t.col, t.text);
        pressKey(Qt::Key_F10);
        ASSERT_EQ(QApplication::focusWidget(), f->Command1);
        pressEnter(f->Command1);
        flushDeletes();
        EXPECT_EQ(rows(c.select), c.stored);
        EXPECT_EQ(Forms().isLoaded(c.form), c.staysOpen);
        EXPECT_EQ(Forms().isLoaded(QStringLiteral("FRMI")), !c.staysOpen);
        Forms().unload(c.form);
        Forms().unload(QStringLiteral("FRMI"));
        flushDeletes();
    }
}

TEST_F(TestNames, EmptyTablesAndLeavingWithoutSaving)
{
    struct Case {
        QString form;
        int markerRow;  // 0: no marker
        int markerCol;
        QString select;
        QString existing;  // one stored row, to see that leaving keeps it
    };
    const QList<Case> cases = {
        // The test names open on a blank line above the marker, also when there are none.
        {FRMTADD::Name, 2, 2, kTests, "INSERT INTO TNMK (TEST_NAME, T_CODE, AKEY, DV, PV) VALUES ('A', 1, 'k', 'd', 'p')"},
        {FRM_GPAD::Name, 1, 1, kGroups, "INSERT INTO TMGP VALUES ('G', 1, 1, 'P')"},
        {FRM_GNAD::Name, 0, 2, kTitles, "INSERT INTO GN_MAST VALUES ('M', 'Mr.', 1)"},
        {FRMSPD::Name, 0, 1, kSpecimens, "INSERT INTO DSPECIMAN VALUES ('Serum')"},
    };
    sql(QStringLiteral("DELETE FROM GN_MAST"));  // a new database has titles
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        MasterGridForm* f = open(c.form);
        for (int r = 1; r <= std::max(c.markerRow, 1); ++r)
            EXPECT_EQ(f->MF3->TextMatrix(r, c.markerCol), r == c.markerRow ? QStringLiteral("END") : QString()) << r;
        Forms().unload(c.form);
        flushDeletes();

        // F10 goes to SAVE, where "q" leaves for the utility menu and stores nothing.
        sql(c.existing);
        const QStringList before = rows(c.select);
        f = open(c.form);
        retypeCell(f->MF3, 1, 1, QStringLiteral("CHANGED"));
        pressKey(Qt::Key_F10);
        ASSERT_EQ(QApplication::focusWidget(), f->Command1);
        typeKeys(QStringLiteral("q"));
        flushDeletes();
        EXPECT_FALSE(Forms().isLoaded(c.form));
        EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMUT")));
        EXPECT_EQ(rows(c.select), before);
        Forms().unload(QStringLiteral("FRMUT"));
        flushDeletes();
    }
}
