/*
 * Checks the specimen master, a grid with one editable column over the table DSPECIMAN. Typing
 * opens the editor TEXT2 on the current cell, Enter stores the text and moves one row down, and
 * SAVE writes the names and closes the form. Rows that the grid did not load must survive a save,
 * and a failed save must leave the table as it was.
 */
#include "support/DeskTest.h"
#include "support/Refusal.h"
#include "support/TestServer.h"

#include "common/Globals.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "masters/FRMSPD.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

class Specimens : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(FRMSPD::Name, [] { return new FRMSPD; });
        standIns({QStringLiteral("FRMUT"), QStringLiteral("FRMI")});
    }
    // No column is named, so this relies on the table having exactly one.
    void addSpecimen(const QString& name) { sql(QStringLiteral("INSERT INTO DSPECIMAN VALUES (?)"), {name}); }
    FRMSPD* open()
    {
        auto* f = qobject_cast<FRMSPD*>(Forms().show(FRMSPD::Name));
        EXPECT_NE(f, nullptr);
        showActive(f);
        f->MF3->setFocus();
        return f;
    }
    QStringList specimens()
    {
        return column(QStringLiteral("SELECT DSP_NAME FROM DSPECIMAN ORDER BY DSP_NAME"));
    }
};

TEST_F(Specimens, OneColumnGridMovesDownAndBlanksWithF9AndF6)
{
    addSpecimen(QStringLiteral("urine"));
    addSpecimen(QStringLiteral("Blood"));
    addSpecimen(QStringLiteral("Serum"));
    FRMSPD* f = open();
    FlexGrid* g = f->MF3;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Form2"));
    // The header row plus 500 rows for names.
    EXPECT_EQ(g->Rows(), 501);
    EXPECT_EQ(g->TextMatrix(500, 0), QStringLiteral(" 500"));
    EXPECT_EQ(g->TextMatrix(0, 1), QString());
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("Blood"));
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("Serum"));
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral("urine"));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->CellBackColor(1, 1), kFocusRed);

    // The blank opens the editor and is added to "Blood"; the following keys go to the editor,
    // which has the focus by then.
    QTest::keyClicks(g, QStringLiteral(" "));
    typeKeys(QStringLiteral("EDTA"));
    pressEnter(f->TEXT2);
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("Blood EDTA"));
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    pressKey(Qt::Key_F9);
    EXPECT_EQ(g->TextMatrix(2, 1), QString());
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral("urine"));  // nothing moves up
    EXPECT_EQ(g->Row(), 2);
    // Enter on the grid itself only moves on, from row 2 to row 3, where F6 then blanks "urine".
    pressEnter(g);
    pressKey(Qt::Key_F6);
    EXPECT_EQ(g->TextMatrix(3, 1), QString());
    g->setCell(500, 1);
    pressEnter(g);
    EXPECT_EQ(g->Row(), 500);
    // The last row takes an entry like any other; there is no row below, so Enter has nowhere to
    // go.
    typeKeys(QStringLiteral("Swab"));
    pressEnter(f->TEXT2);

    pressKey(Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    pressEnter(f->Command1);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMSPD::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
    // The blanked rows and the long gap up to row 500 leave no empty names in the table.
    EXPECT_EQ(specimens(), (QStringList{"Blood EDTA", "Swab"}));
}

TEST_F(Specimens, SaveKeepsWhatTheGridDoesNotShow)
{
    // The grid takes S001 to S500, which leaves S501 to S505 out of sight.
    for (int i = 1; i <= 505; ++i)
        addSpecimen(QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')));
    FRMSPD* f = open();
    EXPECT_EQ(f->MF3->TextMatrix(500, 1), QStringLiteral("S500"));
    addSpecimen(QStringLiteral("MEANWHILE"));  // another desk
    // The cursor starts on row 1, so no cell has to be chosen first.
    pressKey(Qt::Key_F9);  // S001 goes
    f->Command1->click();
    const QStringList stored = specimens();
    // 505 at the start, one added meanwhile and one removed make 505 again, so the names are
    // checked as well as the count.
    EXPECT_EQ(stored.size(), 505);
    EXPECT_FALSE(stored.contains(QStringLiteral("S001")));
    EXPECT_TRUE(stored.contains(QStringLiteral("S505")));
    EXPECT_TRUE(stored.contains(QStringLiteral("MEANWHILE")));
}

TEST_F(Specimens, FailedSaveChangesNothingAndSaysSo)
{
    addSpecimen(QStringLiteral("Serum"));
    addSpecimen(QStringLiteral("Urine"));
    // Refuses BAD alone, so the removal of Serum by itself would succeed.
    test::refuseRows(programDb(), "refuse", "INSERT", "DSPECIMAN", "NEW.DSP_NAME = 'BAD'", "refused");
    FRMSPD* f = open();
    pressKey(Qt::Key_F9);
    // Two rows are loaded, so row 3 is the first free one.
    f->MF3->setCell(3, 1);
    typeKeys(QStringLiteral("BAD"));
    pressEnter(f->TEXT2);
    // The expected text takes its ending from refusalOf, given an insert of the same name, so the
    // database's wording is not spelled out here.
    prompts.expect(QStringLiteral("COULD NOT SAVE: ") +
                   refusalOf(programDb(), QStringLiteral("INSERT INTO DSPECIMAN (DSP_NAME) VALUES ('BAD')"), QStringLiteral("refused")));
    f->Command1->click();
    flushDeletes();
    EXPECT_TRUE(Forms().isLoaded(FRMSPD::Name));
    // Serum was blanked before the save and is still stored: either the whole grid is saved or
    // nothing is.
    EXPECT_EQ(specimens(), (QStringList{"Serum", "Urine"}));
}
