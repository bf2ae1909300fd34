/*
 * Checks the doctor master, a grid over the table DNMK with the title in column 1, the name in
 * column 2 and the commission in column 3. A key typed on the grid opens the text box TEXT2 over
 * the current cell, and Enter writes its text back and moves to the next cell. Until SAVE the
 * edits live in the grid only; SAVE then stores them together, closes the form and shows FRMI, or
 * on a failure keeps the form open with a message. The tests read the table directly to compare it
 * with what the grid showed.
 */
#include "support/DeskTest.h"
#include "support/Refusal.h"
#include "support/TestServer.h"
#include "support/RowText.h"

#include "common/Globals.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "masters/FRMDRE.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

class DoctorMaster : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(FRMDRE::Name, [] { return new FRMDRE; });
        // These are the forms shown on leaving, FRMUT without saving and FRMI after a save; the
        // tests only ask whether they were loaded.
        standIns({QStringLiteral("FRMUT"), QStringLiteral("FRMI")});
        // SAVE stamps the rows it writes with this user, and the save test counts them by these
        // two values.
        G().CUR_USER_NAME = QStringLiteral("DESK");
        G().CUR_USER_TYPE = QStringLiteral("ADM");
    }
    // The commission is a QVariant so that an empty one can be stored as NULL.
    void addDoctor(const QString& name, const QString& title, const QVariant& cper)
    {
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES (?, ?, ?)"), {name, title, cper});
    }
    FRMDRE* open()
    {
        auto* f = qobject_cast<FRMDRE*>(Forms().show(FRMDRE::Name));
        EXPECT_NE(f, nullptr);
        showActive(f);
        // The grid needs the focus for keys to reach it, and for its current cell to be shown in
        // red.
        f->MF3->setFocus();
        return f;
    }
    // By default the rows come in rowid order. A test that compares the table after a save sorts
    // the lines or passes its own ORDER BY, so it does not depend on the order in which rows were
    // written.
    QStringList rows(const QString& sqlText = QStringLiteral("SELECT DR_NAME, SN, CPER FROM DNMK ORDER BY rowid"))
    {
        return joinedRows(programDb(), sqlText);
    }
};

TEST_F(DoctorMaster, LoadsInNameOrderAndStartsOnTheNameCell)
{
    // Entered against the name order, so that the grid must have sorted them. ANIL's NULL
    // commission has to appear as an empty cell, not as 0.
    addDoctor(QStringLiteral("ZAKIR"), QStringLiteral("Dr."), 10);
    addDoctor(QStringLiteral("ANIL"), QStringLiteral("Dr."), QVariant());
    FRMDRE* f = open();
    EXPECT_EQ(f->MF3->TextMatrix(0, 1), QStringLiteral("SN"));
    EXPECT_EQ(f->MF3->TextMatrix(0, 2), QStringLiteral("DOCTOR NAME"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 0), QStringLiteral(" 1"));
    EXPECT_EQ(f->MF3->TextMatrix(999, 0), QStringLiteral(" 999"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("ANIL"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 3), QString());
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("ZAKIR"));
    EXPECT_EQ(f->MF3->TextMatrix(2, 3), QStringLiteral("10"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QString());  // no marker in this master
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 2);
    EXPECT_EQ(f->MF3->CellBackColor(1, 2), kFocusRed);
    // Loading must leave the connection marker at 0.
    EXPECT_EQ(G().CONN_OPEN, 0);
}

// The two ANIL rows differ in their title, which makes their order visible: Dr. was entered before
// Mrs. and stays ahead. The NULL name sorts before all the others and shows as an empty cell.
TEST_F(DoctorMaster, UnnamedRowsComeFirstAndEqualNamesKeepTheirEntryOrder)
{
    addDoctor(QStringLiteral("ZAKIR"), QStringLiteral("Dr."), 10);
    addDoctor(QStringLiteral("ANIL"), QStringLiteral("Dr."), 5);
    sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES (NULL, 'Mr.', 1)"));
    addDoctor(QStringLiteral("ANIL"), QStringLiteral("Mrs."), 7);
    FRMDRE* f = open();
    QStringList shown;
    for (int r = 1; r <= 4; ++r)
        shown << f->MF3->TextMatrix(r, 1) + QLatin1Char('|') + f->MF3->TextMatrix(r, 2);
    EXPECT_EQ(shown, (QStringList{"Mr.|", "Dr.|ANIL", "Mrs.|ANIL", "Dr.|ZAKIR"}));
}

// Follows one edit through: the key opens the editor with the cell's old text, Enter stores and
// moves on, Tab drops the change.
TEST_F(DoctorMaster, TypingEditsThroughTheFloatingEditor)
{
    addDoctor(QStringLiteral("ANIL"), QStringLiteral("Dr."), 5);
    FRMDRE* f = open();
    // Typing appends to the cell's text in the editor, caret at the end.
    QTest::keyClicks(f->MF3, QStringLiteral("K"));
    EXPECT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("ANILK"));
    EXPECT_EQ(f->TEXT2->cursorPosition(), 5);
    EXPECT_EQ(QApplication::focusWidget(), f->TEXT2);
    // The editor must cover the cell exactly; both rectangles are measured in the parent's
    // coordinates.
    EXPECT_EQ(f->TEXT2->geometry(), f->MF3->cellRectInParent(1, 2));
    typeInto(f->TEXT2, QStringLiteral("UMAR"));
    pressEnter(f->TEXT2);
    // ANIL from the cell, K from the key that opened the editor, and UMAR typed into it.
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("ANILKUMAR"));
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_TRUE(f->TEXT2->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Col(), 3);  // moved on to the next cell
    EXPECT_EQ(f->MF3->CellBackColor(1, 2), kWhite);
    EXPECT_EQ(f->MF3->CellBackColor(1, 3), kFocusRed);

    // Enter on the last column goes to column 1 of the next row; on the last row it stays.
    pressEnter(f->MF3);
    EXPECT_EQ(f->MF3->Row(), 2);
    EXPECT_EQ(f->MF3->Col(), 1);
    // From (999, 3) there is no next row, so only the column changes and the cell becomes (999,
    // 1).
    f->MF3->setCell(999, 3);
    pressEnter(f->MF3);
    EXPECT_EQ(f->MF3->Row(), 999);
    EXPECT_EQ(f->MF3->Col(), 1);

    // Leaving the editor by Tab writes nothing.
    f->MF3->setCell(1, 1);
    QTest::keyClicks(f->MF3, QStringLiteral("X"));
    // The editor holds "Dr.X" at this point; Tab moves the focus away, and the cell must still
    // read "Dr.".
    QTest::keyClick(f->TEXT2, Qt::Key_Tab);
    EXPECT_EQ(f->MF3->TextMatrix(1, 1), QStringLiteral("Dr."));
}

TEST_F(DoctorMaster, FunctionKeys)
{
    addDoctor(QStringLiteral("ANIL"), QStringLiteral("Dr."), 5);
    addDoctor(QStringLiteral("BINA"), QStringLiteral("Dr."), 7);
    FRMDRE* f = open();
    // F6 blanks the current cell.
    QTest::keyClick(f->MF3, Qt::Key_F6);
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QString());
    // F9 blanks title and name of the row and keeps the commission.
    f->MF3->setCell(2, 3);
    // Pressed in column 3, yet it clears columns 1 and 2 of the row and moves the cursor to the
    // name, ready for a new one.
    QTest::keyClick(f->MF3, Qt::Key_F9);
    EXPECT_EQ(f->MF3->TextMatrix(2, 1), QString());
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QString());
    EXPECT_EQ(f->MF3->TextMatrix(2, 3), QStringLiteral("7"));
    EXPECT_EQ(f->MF3->Col(), 2);
    // F10 goes to SAVE; "q" there leaves without saving and shows the utility menu.
    QTest::keyClick(f->MF3, Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), f->Command1);
    QTest::keyClicks(f->Command1, QStringLiteral("q"));
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMDRE::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMUT")));
    // F6 and F9 changed the grid only, so both doctors are still in the table after leaving with
    // "q".
    EXPECT_EQ(rows().size(), 2);
}

// Mixes a removed row, a blanked commission, a new row with an existing name, a row without a
// name, and one added by somebody else after loading.
TEST_F(DoctorMaster, SaveStoresTheGridAndKeepsWhatItDidNotShow)
{
    addDoctor(QStringLiteral("ANIL"), QStringLiteral("Dr."), 5);
    addDoctor(QStringLiteral("BINA"), QStringLiteral("Dr."), 7);
    addDoctor(QStringLiteral("CHARU"), QStringLiteral("Mrs"), 2);
    FRMDRE* f = open();
    // Added by another desk while the grid is open.
    addDoctor(QStringLiteral("DEV"), QStringLiteral("Dr."), 1);

    f->MF3->setCell(2, 1);
    QTest::keyClick(f->MF3, Qt::Key_F9);          // BINA removed
    f->MF3->setCell(3, 3);
    QTest::keyClick(f->MF3, Qt::Key_F6);          // CHARU's commission blanked
    // The letter does not get into the commission, so the cell stays blank after Enter and is
    // stored as 0.
    QTest::keyClicks(f->MF3, QStringLiteral("x"));  // not a number: refused
    pressEnter(f->TEXT2);
    f->MF3->setCell(4, 1);                        // two new rows with one name
    // Each Enter moves one column on, so the three texts land in title, name and commission of row
    // 4.
    typeKeys(QStringLiteral("Dr."));
    pressEnter(f->TEXT2);
    typeKeys(QStringLiteral("ANIL"));
    pressEnter(f->TEXT2);
    typeKeys(QStringLiteral("12.5"));
    pressEnter(f->TEXT2);
    f->MF3->setCell(6, 3);                        // a commission without a name
    QTest::keyClicks(f->MF3, QStringLiteral("9"));
    pressEnter(f->TEXT2);

    f->Command1->click();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMDRE::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
    QStringList stored = rows();
    stored.sort();
    // BINA is gone, and row 6 is not stored for want of a name. Both ANIL rows remain, as equal
    // names are not merged, and DEV remains because the grid never loaded it.
    EXPECT_EQ(stored, (QStringList{"ANIL|Dr.|12.5", "ANIL|Dr.|5", "CHARU|Mrs|0", "DEV|Dr.|1"}));

    // The user and time columns are renewed on the rows this save wrote; no password.
    QSqlQuery q = db::exec(programDb(), QStringLiteral(
        "SELECT COUNT(*), COUNT(DISTINCT S_TIME), MAX(USER_PASS) FROM DNMK WHERE USER_NAME = 'DESK' AND USER_TYPE = 'ADM'"));
    ASSERT_TRUE(q.next());
    // Three of the four rows: DEV was not written by this save, so it carries no stamp. The three
    // share one S_TIME, so the time is the same for the whole save.
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), QString());
}

TEST_F(DoctorMaster, RowsBeyondTheGridSurviveASave)
{
    // The numbers are padded to four digits so that name order equals number order. The grid shows
    // DR 0000 to DR 0998 in its 999 rows; DR 0999 and DR 1000 do not fit and must still be there
    // after the save.
    for (int i = 0; i < 1001; ++i)
        addDoctor(QStringLiteral("DR %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Dr."), 0);
    FRMDRE* f = open();
    EXPECT_EQ(f->MF3->TextMatrix(999, 2), QStringLiteral("DR 0998"));
    f->Command1->click();
    EXPECT_EQ(rows().size(), 1001);
}

TEST_F(DoctorMaster, FailedSaveChangesNothingAndSaysSo)
{
    addDoctor(QStringLiteral("ANIL"), QStringLiteral("Dr."), 5);
    addDoctor(QStringLiteral("BINA"), QStringLiteral("Dr."), 7);
    // Only the name BAD is refused, so the change to ANIL in row 1 could be stored by itself; the
    // test shows that it is not.
    test::refuseRows(programDb(), "refuse", "INSERT", "DNMK", "NEW.DR_NAME = 'BAD'", "refused");
    FRMDRE* f = open();
    f->MF3->setCell(1, 2);
    // Typing adds to what the cell holds, so it is blanked first to get "ANIL K" instead of
    // "ANILANIL K".
    QTest::keyClick(f->MF3, Qt::Key_F6);
    typeKeys(QStringLiteral("ANIL K"));
    pressEnter(f->TEXT2);
    f->MF3->setCell(3, 2);
    typeKeys(QStringLiteral("BAD"));
    pressEnter(f->TEXT2);
    prompts.expect(QStringLiteral("COULD NOT SAVE: ") +
                   refusalOf(programDb(), QStringLiteral("INSERT INTO DNMK (DR_NAME) VALUES ('BAD')"), QStringLiteral("refused")));
    f->Command1->click();
    flushDeletes();
    // Must stop the test on failure, since f would then point to a deleted form.
    ASSERT_TRUE(Forms().isLoaded(FRMDRE::Name));  // what was typed stays on screen
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("ANIL K"));
    EXPECT_EQ(rows(), (QStringList{"ANIL|Dr.|5", "BINA|Dr.|7"}));
}

// Characters are refused one by one while typing, and the rest still counts. In "1O0" the letter O
// drops out and leaves 10; "7.255" loses its third decimal; the last 0 of "1000" would pass 100,
// so 100 stays; "2e3" becomes 23.
TEST_F(DoctorMaster, CommissionTakesOnlyAPercentageAsItIsTyped)
{
    const struct {
        const char *typed, *shown;
        double stored;
    } cases[] = {
        {"4O", "4", 4},       {"1O0", "10", 10},       {"abc", "", 0},        {"12.5", "12.5", 12.5},
        {"7.255", "7.25", 7.25}, {"1000", "100", 100}, {"-5", "5", 5},        {"2e3", "23", 23},
    };
    int row = 0;
    // The two-digit numbers keep the name order equal to the order of the cases, so that case n is
    // found in grid row n.
    for (const auto& c : cases)
        addDoctor(QStringLiteral("DOCTOR %1").arg(++row, 2, 10, QLatin1Char('0')), QStringLiteral("Dr."), QVariant());
    FRMDRE* f = open();
    row = 0;
    for (const auto& c : cases) {
        ++row;
        f->MF3->setCell(row, 3);
        // typeKeys is given no target, so the focus has to be on the grid first.
        f->MF3->setFocus();
        typeKeys(QString::fromLatin1(c.typed));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF3->TextMatrix(row, 3), QString::fromLatin1(c.shown)) << c.typed;
    }
    // The name and title columns still take any text.
    f->MF3->setCell(1, 2);
    f->MF3->setFocus();
    typeKeys(QStringLiteral(" 2O"));
    pressKey(Qt::Key_Return);
    // The new name still sorts before "DOCTOR 02", so the comparison by name order at the end
    // stays in step with the cases.
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("DOCTOR 01 2O"));

    f->Command1->click();
    flushDeletes();
    QStringList want;
    for (const auto& c : cases)
        want << QString::number(c.stored);
    EXPECT_EQ(rows(QStringLiteral("SELECT CPER FROM DNMK ORDER BY DR_NAME")), want);
}

// Other forms find a doctor by the name and show it after the title with one blank: a name
// is stored without blanks around it, typed so or loaded so, and one of blanks only is none.
TEST_F(DoctorMaster, NamesAreStoredWithoutBlanksAroundThem)
{
    addDoctor(QStringLiteral(" MEERA KRISHNAMURTHY"), QStringLiteral("Dr."), 5);
    FRMDRE* f = open();
    // Row 2 gets a name with blanks on both sides, row 3 one of blanks only. Row 3 also has a
    // title and a commission, but without a name it is not stored.
    for (const auto& [row, typed] : {std::pair{2, "  ZAKIR HUSSAIN  "}, std::pair{3, "   "}}) {
        f->MF3->setCell(row, 1);
        f->MF3->setFocus();
        typeKeys(QStringLiteral("Dr."));
        pressKey(Qt::Key_Return);
        typeKeys(QString::fromLatin1(typed));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("3"));
        pressKey(Qt::Key_Return);
    }
    f->Command1->click();
    flushDeletes();
    QStringList stored = rows();
    stored.sort();
    // MEERA was loaded with a leading blank and not edited, yet it is stored without it: the
    // trimming covers every named row here, not just typed ones.
    EXPECT_EQ(stored, (QStringList{"MEERA KRISHNAMURTHY|Dr.|5", "ZAKIR HUSSAIN|Dr.|3"}));
}
