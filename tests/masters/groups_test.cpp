/*
 * Drives the test group form by keyboard and compares two things: the text in the grid and the
 * rows in TMGP. Rows are put in the table before the form opens, because the grid is filled at
 * opening and does not pick up later inserts. Line keys change the grid alone; the table follows
 * when Command1 is clicked. The tests therefore check the table separately after leaving, after
 * saving and after a save the database refuses.
 */
#include "support/DeskTest.h"
#include "support/Retype.h"
#include "support/Refusal.h"
#include "support/TestServer.h"
#include "support/RowText.h"

#include "common/Globals.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "masters/FRM_GPAD.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

class Groups : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(FRM_GPAD::Name, [] { return new FRM_GPAD; });
        standIns({QStringLiteral("FRMUT"), QStringLiteral("FRMI")});
    }
    // The insert names no columns, so the four values must follow the column order of TMGP. The
    // QVariant parameters let a test pass an invalid one to store NULL.
    void addGroup(const QString& name, const QVariant& code, const QVariant& sl, const QVariant& print)
    {
        sql(QStringLiteral("INSERT INTO TMGP VALUES (?, ?, ?, ?)"), {name, code, sl, print});
    }
    // Focus is put on the grid because later key presses name no widget and depend on where the
    // focus is.
    FRM_GPAD* open()
    {
        auto* f = qobject_cast<FRM_GPAD*>(Forms().show(FRM_GPAD::Name));
        EXPECT_NE(f, nullptr);
        showActive(f);
        f->MF3->setFocus();
        return f;
    }
    // Sorting by code and then name makes the result independent of the order in which a save
    // writes the rows.
    QStringList groups()
    {
        return joinedRows(programDb(), QStringLiteral(
            "SELECT TEST_GROUP, TEST_GROUP_CODE, TEST_GROUP_SL, TEST_GROUP_PRINT_NAME "
            "FROM TMGP ORDER BY TEST_GROUP_CODE, TEST_GROUP"));
    }
    // Column 0 is left out. An empty row reads "|||", so a cleared line can be told from one that
    // holds a blank.
    static QString line(FlexGrid* g, int row)
    {
        return QStringList{g->TextMatrix(row, 1), g->TextMatrix(row, 2), g->TextMatrix(row, 3), g->TextMatrix(row, 4)}
            .join('|');
    }
};

TEST_F(Groups, LoadsInCodeOrderAndShiftsLinesWithTheMarker)
{
    // The codes go in as 2, 1, 3, so reading the rows in insertion order would fail the checks
    // below.
    addGroup(QStringLiteral("BIOCHEMISTRY"), 2, 2, QStringLiteral("BIO CHEMISTRY"));
    addGroup(QStringLiteral("HAEMATOLOGY"), 1, 1, QVariant());
    addGroup(QStringLiteral("SEROLOGY"), 3, 3, QStringLiteral("SEROLOGY"));
    FRM_GPAD* f = open();
    FlexGrid* g = f->MF3;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("TEST GROUP ADD"));
    EXPECT_EQ(line(g, 0), QStringLiteral("TEST GROUP NAME|TEST GROU CODE|GROUP SL|PRINT VALUE"));
    EXPECT_EQ(line(g, 1), QStringLiteral("HAEMATOLOGY|1|1| "));  // a missing print name shows as a blank
    EXPECT_EQ(line(g, 2), QStringLiteral("BIOCHEMISTRY|2|2|BIO CHEMISTRY"));
    EXPECT_EQ(line(g, 3), QStringLiteral("SEROLOGY|3|3|SEROLOGY"));
    EXPECT_EQ(g->TextMatrix(4, 1), QStringLiteral("END"));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 2);  // the code cell

    // Enter moves from the last column to column 1 of the next row.
    g->setCell(1, 4);
    pressEnter(g);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);

    // F9 removes the group; the rows below and the marker move up.
    g->setCell(2, 3);
    pressKey(Qt::Key_F9);
    // SEROLOGY moves from row 3 to 2 and the marker from 4 to 3, which leaves row 4 empty.
    EXPECT_EQ(line(g, 2), QStringLiteral("SEROLOGY|3|3|SEROLOGY"));
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral("END"));
    EXPECT_EQ(line(g, 4), QStringLiteral("|||"));
    EXPECT_EQ(g->Col(), 2);
    // F4 opens a line; the marker moves down with the rows below the cursor.
    g->setCell(1, 3);
    pressKey(Qt::Key_F4);
    EXPECT_EQ(line(g, 1), QStringLiteral("|||"));
    EXPECT_EQ(line(g, 2), QStringLiteral("HAEMATOLOGY|1|1| "));
    EXPECT_EQ(g->TextMatrix(4, 1), QStringLiteral("END"));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    // F5 is no key of this form.
    pressKey(Qt::Key_F5);
    EXPECT_EQ(g->TextMatrix(4, 1), QStringLiteral("END"));
    // F9 on the marker's row removes the marker.
    g->setCell(4, 1);
    pressKey(Qt::Key_F9);
    // Every row is searched, since a marker that had merely moved would pass a check of row 4
    // alone.
    for (int r = 1; r < g->Rows(); ++r)
        ASSERT_NE(g->TextMatrix(r, 1), QStringLiteral("END")) << r;

    // Tab from the grid reaches QUIT, which leaves without saving.
    QTest::keyClick(g, Qt::Key_Tab);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRM_GPAD::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMUT")));
    // BIOCHEMISTRY was removed from the grid only, so all three groups are still stored.
    EXPECT_EQ(groups().size(), 3);
}

TEST_F(Groups, SaveKeepsWhatTheGridDoesNotShow)
{
    // The grid shows 498 of these groups with the marker in row 499, so G499 to G510 exist only in
    // the table.
    for (int i = 1; i <= 510; ++i)
        addGroup(QStringLiteral("G%1").arg(i), i, i, QStringLiteral("P%1").arg(i));
    FRM_GPAD* f = open();
    EXPECT_EQ(f->MF3->TextMatrix(498, 1), QStringLiteral("G498"));
    EXPECT_EQ(f->MF3->TextMatrix(499, 1), QStringLiteral("END"));
    // Saved by another desk while the grid is open.
    addGroup(QStringLiteral("MEANWHILE"), 900, 1, QStringLiteral("M"));

    retypeCell(f->MF3, 1, 4, QStringLiteral("HAEMATOLOGY"));
    f->MF3->setCell(2, 1);
    pressKey(Qt::Key_F9);  // G2 goes
    f->Command1->click();
    EXPECT_TRUE(Forms().isLoaded(FRM_GPAD::Name));
    QStringList stored = groups();
    // 510 groups, plus MEANWHILE, minus G2, gives 510 again.
    EXPECT_EQ(stored.size(), 510);
    EXPECT_EQ(stored.first(), QStringLiteral("G1|1|1|HAEMATOLOGY"));
    EXPECT_FALSE(stored.contains(QStringLiteral("G2|2|2|P2")));
    EXPECT_TRUE(stored.contains(QStringLiteral("G510|510|510|P510")));
    EXPECT_TRUE(stored.contains(QStringLiteral("MEANWHILE|900|1|M")));

    // A second save of the same grid stores the same table.
    f->Command1->click();
    // Rows written by the first save must be replaced, not doubled, and the rows outside the grid
    // must survive again.
    EXPECT_EQ(groups(), stored);
}

TEST_F(Groups, FailedSaveChangesNothingAndSaysSo)
{
    addGroup(QStringLiteral("HAEMATOLOGY"), 1, 1, QStringLiteral("H"));
    addGroup(QStringLiteral("SEROLOGY"), 2, 2, QStringLiteral("S"));
    test::refuseRows(programDb(), "refuse", "INSERT", "TMGP", "NEW.TEST_GROUP = 'BAD'", "refused");
    FRM_GPAD* f = open();
    f->MF3->setCell(1, 1);
    // F9 takes HAEMATOLOGY out and F4 opens an empty line in its place with the cursor on the
    // name, so the grid now asks for a delete as well as the refused insert.
    pressKey(Qt::Key_F9);
    pressKey(Qt::Key_F4);
    typeKeys(QStringLiteral("BAD"));
    pressEnter(f->TEXT2);
    typeKeys(QStringLiteral("5"));
    pressEnter(f->TEXT2);
    // The expected reason is obtained by provoking the same refusal directly, so the test does not
    // fix the engine's wording. It has to be announced before the click that raises the message.
    prompts.expect(QStringLiteral("COULD NOT SAVE: ") +
                   refusalOf(programDb(), QStringLiteral("INSERT INTO TMGP (TEST_GROUP) VALUES ('BAD')"), QStringLiteral("refused")));
    f->Command1->click();
    flushDeletes();
    EXPECT_TRUE(Forms().isLoaded(FRM_GPAD::Name));
    // HAEMATOLOGY is still there although the grid no longer holds it, so its removal was not kept
    // when the insert failed.
    EXPECT_EQ(groups(), (QStringList{"HAEMATOLOGY|1|1|H", "SEROLOGY|2|2|S"}));
}
