#include "support/DeskTest.h"
#include "support/Refusal.h"
#include "support/TestServer.h"
#include "support/RowText.h"

#include "common/Globals.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "masters/FRM_GNAD.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

class Titles : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        sql(QStringLiteral("DELETE FROM GN_MAST"));  // each test sets its own titles
        Forms().add(FRM_GNAD::Name, [] { return new FRM_GNAD; });
        standIns({QStringLiteral("FRMUT"), QStringLiteral("FRMI")});
    }
    void addTitle(const QVariant& code, const QVariant& name, const QVariant& sl)
    {
        sql(QStringLiteral("INSERT INTO GN_MAST VALUES (?, ?, ?)"), {code, name, sl});
    }
    FRM_GNAD* open()
    {
        auto* f = qobject_cast<FRM_GNAD*>(Forms().show(FRM_GNAD::Name));
        EXPECT_NE(f, nullptr);
        showActive(f);
        f->MF3->setFocus();
        return f;
    }
    // Rows come back as code|name|order text, sorted by order and then name, so a test can compare
    // whole rows by position.
    QStringList titles()
    {
        return joinedRows(programDb(),
                          QStringLiteral("SELECT GN_CODE, GN_NAME, GN_SL FROM GN_MAST ORDER BY GN_SL, GN_NAME"));
    }
};

TEST_F(Titles, LoadsInListOrderAndF9BlanksCodeAndTitle)
{
    addTitle(QStringLiteral("F"), QStringLiteral("Mrs."), 2);
    addTitle(QStringLiteral("M"), QStringLiteral("Mr."), 1);
    // The null order sorts ahead of 1 and 2, so Baby is expected in row 1 although it is inserted
    // last.
    addTitle(QStringLiteral("C"), QStringLiteral("Baby"), QVariant());
    FRM_GNAD* f = open();
    FlexGrid* g = f->MF3;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("GENDER ADD"));
    EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("GENDER"));
    EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("DESC"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("Baby"));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("0"));  // no order reads as 0
    EXPECT_EQ(g->TextMatrix(2, 2), QStringLiteral("Mr."));
    EXPECT_EQ(g->TextMatrix(3, 2), QStringLiteral("Mrs."));
    EXPECT_EQ(g->TextMatrix(4, 2), QStringLiteral("END"));

    // F9 is pressed in the order column to show that it clears columns 1 and 2 of that row, keeps
    // the order and moves the cursor to the title.
    g->setCell(2, 3);
    pressKey(Qt::Key_F9);
    EXPECT_EQ(g->TextMatrix(2, 1), QString());
    EXPECT_EQ(g->TextMatrix(2, 2), QString());
    EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("1"));
    EXPECT_EQ(g->Col(), 2);
    // F4 is no key of this form.
    pressKey(Qt::Key_F4);
    EXPECT_EQ(g->TextMatrix(3, 2), QStringLiteral("Mrs."));

    // Tab from the grid reaches QUIT, which leaves without saving.
    QTest::keyClick(g, Qt::Key_Tab);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRM_GNAD::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMUT")));
    EXPECT_EQ(titles().size(), 3);
}

TEST_F(Titles, SaveKeepsWhatTheGridDoesNotShow)
{
    // The grid stops at 998 titles with END in row 999, so T999 to T1005 are stored but not shown;
    // a save that rewrote the table from the grid would lose them.
    for (int i = 1; i <= 1005; ++i)
        addTitle(QStringLiteral("X"), QStringLiteral("T%1").arg(i), i);
    FRM_GNAD* f = open();
    EXPECT_EQ(f->MF3->TextMatrix(998, 2), QStringLiteral("T998"));
    EXPECT_EQ(f->MF3->TextMatrix(999, 2), QStringLiteral("END"));
    addTitle(QStringLiteral("F"), QStringLiteral("MEANWHILE"), 5000);  // another desk

    f->MF3->setCell(1, 1);
    pressKey(Qt::Key_F9);  // T1 becomes a blank title with its old order
    f->MF3->setCell(2, 2);
    // Typing on a cell continues its text, so T2 becomes T2x.
    QTest::keyClicks(f->MF3, QStringLiteral("x"));
    pressEnter(f->TEXT2);
    f->Command1->click();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRM_GNAD::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));

    const QStringList stored = titles();
    // The 1005 titles plus the one added while the form was open; the blanked title still counts,
    // stored with single blanks.
    EXPECT_EQ(stored.size(), 1006);
    EXPECT_EQ(stored.mid(0, 2), (QStringList{" | |1", "X|T2x|2"}));
    EXPECT_TRUE(stored.contains(QStringLiteral("X|T1005|1005")));
    EXPECT_EQ(stored.last(), QStringLiteral("F|MEANWHILE|5000"));
}

TEST_F(Titles, FailedSaveChangesNothingAndSaysSo)
{
    addTitle(QStringLiteral("M"), QStringLiteral("Mr."), 1);
    addTitle(QStringLiteral("F"), QStringLiteral("Mrs."), 2);
    test::refuseRows(programDb(), "refuse", "INSERT", "GN_MAST", "NEW.GN_NAME = 'BAD'", "refused");
    FRM_GNAD* f = open();
    // This change is acceptable by itself, so finding Mr. still stored afterwards proves that the
    // refused row undid the whole save.
    f->MF3->setCell(1, 1);
    pressKey(Qt::Key_F9);
    f->MF3->setCell(3, 2);
    pressKey(Qt::Key_F6);
    typeKeys(QStringLiteral("BAD"));
    pressEnter(f->TEXT2);
    // With two titles the marker stood in row 3, which now holds BAD, so END goes in below it.
    f->MF3->setCell(4, 2);
    typeKeys(QStringLiteral("END"));
    pressEnter(f->TEXT2);
    // The expected wording comes from the database refusing the same name, so it is not tied to
    // one engine's error text.
    prompts.expect(QStringLiteral("COULD NOT SAVE: ") +
                   refusalOf(programDb(), QStringLiteral("INSERT INTO GN_MAST (GN_NAME) VALUES ('BAD')"), QStringLiteral("refused")));
    f->Command1->click();
    flushDeletes();
    EXPECT_TRUE(Forms().isLoaded(FRM_GNAD::Name));
    EXPECT_EQ(titles(), (QStringList{"M|Mr.|1", "F|Mrs.|2"}));
}
