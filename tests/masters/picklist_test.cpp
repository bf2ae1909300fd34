#include "support/DeskTest.h"
#include "support/RecordingPrompter.h"
#include "support/TestServer.h"

#include "common/Globals.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "masters/FRMWI.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

class PickList : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(FRMWI::Name, [] { return new FRMWI; });
        PL().reset();
        // The values are stored out of order; the popup lists them sorted.
        for (const char* v : {"Trace", "Present", "Nil", "present ++", "Absent"})
            addValue(QStringLiteral("URINE SUGAR"), QString::fromLatin1(v));
        addValue(QStringLiteral("COLOUR"), QStringLiteral("Pale yellow"));
    }
    void TearDown() override
    {
        DeskTest::TearDown();
        PL().reset();
    }
    void addValue(const QString& list, const QString& value)
    {
        sql(QStringLiteral("INSERT INTO MWI (\"DESC\", D_VALUE) VALUES (?, ?)"), {list, value});
    }
    // Opens the popup as a report grid does: the list's name, the typed character, WK_I10 = 0.
    FRMWI* open(const QString& typed, const QString& list = QStringLiteral("URINE SUGAR"))
    {
        auto* f = FRMWI::openFor(&opener, {list, typed, std::nullopt},
                                 [this](const PickListResult& r) { results.append(r); });
        EXPECT_NE(f, nullptr);
        showActive(f);
        return f;
    }
    QStringList listed(FRMWI* f)
    {
        QStringList out;
        for (int i = 0; i < f->LISTWI->count(); ++i)
            out << f->LISTWI->item(i)->text();
        return out;
    }
    QStringList values(const QString& list = QStringLiteral("URINE SUGAR"))
    {
        QStringList out;
        QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT D_VALUE FROM MWI WHERE \"DESC\" = ? ORDER BY D_VALUE"),
                               {list});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    bool closed() const { return !Forms().isLoaded(FRMWI::Name); }

    QObject opener;  // the report grid that opened the list
    QList<PickListResult> results;
};

TEST_F(PickList, TheTypedLetterChoosesTheValueAndEnterHandsItBack)
{
    struct Case {
        QString typed;
        int selected;
        QString atOpening;  // GRID_CELLS[3] before any further key
        QString next;       // typed next in the search box
        QString handed;
    };
    // Absent, Nil, Present, present ++, Trace
    const QList<Case> cases = {
        {"p", 2, "Present", "r", "Present"},
        {"A", 0, "Absent", "b", "Absent"},  // the first value is reached by its letters too
        {"t", 4, "Trace", "R", "Trace"},
        {"z", 0, "", "", "Absent"},  // no value begins so: the first stays selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        PL().reset();
        results.clear();
        FRMWI* f = open(c.typed);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("LIST"));
        EXPECT_EQ(listed(f), (QStringList{"Absent", "Nil", "Present", "present ++", "Trace"}));
        EXPECT_FALSE(f->txtwi->isVisible());
        EXPECT_FALSE(f->MF4->isVisible());
        EXPECT_FALSE(f->Command2->isVisible());
        EXPECT_EQ(f->LISTWI->currentRow(), c.selected);
        EXPECT_EQ(PL().GRID_CELLS[3], c.atOpening);
        EXPECT_EQ(QApplication::focusWidget(), f->txtwis);
        EXPECT_EQ(f->txtwis->text(), c.typed);
        EXPECT_EQ(G().CONN_OPEN, 0);
        typeKeys(c.next);
        EXPECT_EQ(f->txtwis->text(), c.typed + c.next);
        EXPECT_EQ(f->LISTWI->currentRow(), c.selected);
        pressEnter(f->txtwis);
        flushDeletes();
        EXPECT_TRUE(closed());
        EXPECT_EQ(PL().GRID_CELLS[3], c.handed);
        EXPECT_EQ(PL().WK_I10, -1);
        EXPECT_EQ(PL().WK_I11, -1);
        ASSERT_EQ(results.size(), 1);
        EXPECT_TRUE(results[0].taken);
        EXPECT_EQ(results[0].value, c.handed);
        EXPECT_TRUE(results[0].nextRow);
        EXPECT_FALSE(results[0].afterF8);
    }
}

TEST_F(PickList, TypingNarrowsRefusesAndMovesIntoTheList)
{
    FRMWI* f = open(QStringLiteral("P"));
    EXPECT_EQ(f->LISTWI->currentRow(), 2);
    typeKeys(QStringLiteral("RESENT +"));
    EXPECT_EQ(f->txtwis->text(), QStringLiteral("PRESENT +"));
    EXPECT_EQ(f->LISTWI->currentRow(), 3);
    // A character no value continues is refused.
    typeKeys(QStringLiteral("x"));
    EXPECT_EQ(f->txtwis->text(), QStringLiteral("PRESENT +"));
    EXPECT_EQ(PL().PICK_TEXT, QStringLiteral("PRESENT +"));
    EXPECT_EQ(f->LISTWI->currentRow(), 3);
    // Backspace shortens the text and leaves the selection.
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->txtwis->text(), QStringLiteral("PRESENT "));
    EXPECT_EQ(f->LISTWI->currentRow(), 3);
    // After a Backspace the shortened text is what a refused character falls back to.
    typeKeys(QStringLiteral("q"));
    EXPECT_EQ(f->txtwis->text(), QStringLiteral("PRESENT "));

    // Up and Down go into the list next to the last match.
    pressKey(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), f->LISTWI);
    EXPECT_EQ(f->LISTWI->currentRow(), 2);
    // A character typed in the list goes back to the search box and is not taken.
    typeKeys(QStringLiteral("k"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtwis);
    EXPECT_EQ(f->txtwis->text(), QStringLiteral("PRESENT "));
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->LISTWI);
    EXPECT_EQ(f->LISTWI->currentRow(), 4);

    // Emptied by Backspace, the search box's Enter goes into the list at its first value.
    f->txtwis->setFocus();
    for (int i = 0; i < 9; ++i)
        pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->txtwis->text(), QString());
    pressEnter(f->txtwis);
    EXPECT_FALSE(closed());
    EXPECT_EQ(QApplication::focusWidget(), f->LISTWI);
    EXPECT_EQ(f->LISTWI->currentRow(), 0);
    pressKey(Qt::Key_Down);
    pressEnter(f->LISTWI);
    flushDeletes();
    EXPECT_TRUE(closed());
    EXPECT_EQ(PL().GRID_CELLS[3], QStringLiteral("Nil"));
    EXPECT_EQ(PL().WK_I10, -1);
    EXPECT_EQ(PL().WK_I11, -1);
}

TEST_F(PickList, AfterF8OnTheReportGrid)
{
    // The search box's Enter closes without handing a value back.
    PL().WK_I21 = -1;
    PL().WK_I11 = -1;
    FRMWI* f = open(QStringLiteral("n"));
    pressEnter(f->txtwis);
    flushDeletes();
    EXPECT_TRUE(closed());
    EXPECT_EQ(PL().WK_I10, 0);
    EXPECT_EQ(PL().WK_I11, 0);
    EXPECT_EQ(PL().WK_I21, -1);
    EXPECT_EQ(PL().GRID_CELLS[3], QStringLiteral("Nil"));  // set by the opening match only
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results[0].taken);
    EXPECT_TRUE(results[0].afterF8);

    // Enter in the list hands the value back, without the move to the next row.
    f = open(QStringLiteral("t"));
    pressKey(Qt::Key_Up);
    pressEnter(f->LISTWI);
    flushDeletes();
    EXPECT_EQ(PL().GRID_CELLS[3], QStringLiteral("present ++"));
    EXPECT_EQ(PL().WK_I10, -1);
    EXPECT_EQ(PL().WK_I11, 0);
    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(results[1].taken);
    EXPECT_FALSE(results[1].nextRow);

    // Closing the window hands nothing back.
    PL().WK_I21 = 0;
    f = open(QStringLiteral("a"));
    f->close();
    flushDeletes();
    EXPECT_TRUE(closed());
    ASSERT_EQ(results.size(), 3);
    EXPECT_FALSE(results[2].taken);
}

TEST_F(PickList, F3AddsAValueOnceAndTakesIt)
{
    PL().WK_I11 = 5;  // the add leaves it as it was
    FRMWI* f = open(QStringLiteral("c"));
    pressKey(Qt::Key_F3);
    EXPECT_TRUE(f->txtwi->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->txtwi);
    typeKeys(QStringLiteral("Cloudy"));
    pressEnter(f->txtwi);
    flushDeletes();
    EXPECT_TRUE(closed());
    EXPECT_EQ(PL().GRID_CELLS[3], QStringLiteral("Cloudy"));
    EXPECT_EQ(PL().WK_I10, -1);
    EXPECT_EQ(PL().WK_I11, 5);
    EXPECT_EQ(values(), (QStringList{"Absent", "Cloudy", "Nil", "Present", "present ++", "Trace"}));

    // A value the list holds already (in any letter case) is taken without a second row;
    // F3 works from the list as well.
    f = open(QStringLiteral("c"));
    f->LISTWI->setFocus();
    pressKey(Qt::Key_F3);
    typeKeys(QStringLiteral("cloudy"));
    pressEnter(f->txtwi);
    flushDeletes();
    EXPECT_TRUE(closed());
    EXPECT_EQ(PL().GRID_CELLS[3], QStringLiteral("cloudy"));
    EXPECT_EQ(values().size(), 6);
    EXPECT_EQ(values(QStringLiteral("COLOUR")), (QStringList{"Pale yellow"}));

    // A value the database refuses is reported; nothing is handed back and the popup stays.
    test::refuseRows(programDb(), "refuse", "INSERT", "MWI", "NEW.D_VALUE = 'BAD'", "refused");
    PL().WK_I10 = 0;
    f = open(QStringLiteral("c"));
    pressKey(Qt::Key_F3);
    typeKeys(QStringLiteral("BAD"));
    {
        // The reason is in the engine's words.
        RecordingPrompter recorder;
        Prompter::install(&recorder);
        pressEnter(f->txtwi);
        Prompter::install(&prompts);
        ASSERT_EQ(recorder.shown.size(), 1);
        EXPECT_TRUE(recorder.shown[0].startsWith(QStringLiteral("COULD NOT SAVE: "))) << recorder.shown[0].toStdString();
        EXPECT_TRUE(recorder.shown[0].contains(QStringLiteral("refused"))) << recorder.shown[0].toStdString();
    }
    flushDeletes();
    EXPECT_FALSE(closed());
    EXPECT_EQ(PL().WK_I10, 0);
    EXPECT_EQ(values().size(), 6);
}

TEST_F(PickList, F7EditsTheWholeList)
{
    sql(QStringLiteral("DELETE FROM MWI WHERE D_VALUE IN ('Absent', 'present ++')"));
    FRMWI* f = open(QStringLiteral("n"));
    pressKey(Qt::Key_F7);
    FlexGrid* g = f->MF4;
    EXPECT_TRUE(g->isVisible());
    EXPECT_TRUE(f->Command2->isVisible());
    EXPECT_TRUE(f->Command3->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(PL().GRID_CELLS[1], QStringLiteral("CODE"));
    EXPECT_EQ(PL().GRID_CELLS[2], QStringLiteral("VALUE"));
    EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("CODE"));
    EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("VALUE"));
    EXPECT_EQ(g->TextMatrix(99, 0), QStringLiteral(" 99"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("Nil"));
    EXPECT_EQ(g->TextMatrix(2, 2), QStringLiteral("Present"));
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral("URINE SUGAR"));
    EXPECT_EQ(g->TextMatrix(3, 2), QStringLiteral("Trace"));
    EXPECT_EQ(g->TextMatrix(4, 1), QString());
    EXPECT_EQ(g->TextMatrix(5, 1), QStringLiteral("END"));
    EXPECT_EQ(g->Row(), 5);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->CellBackColor(5, 1), kFocusRed);

    // F6 does nothing here; F9 takes the line out.
    g->setCell(1, 2);
    pressKey(Qt::Key_F6);
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("Nil"));
    pressKey(Qt::Key_F9);
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("Present"));
    EXPECT_EQ(g->TextMatrix(4, 1), QStringLiteral("END"));
    // A new value in the empty row with no code, and one sent to another list.
    g->setCell(3, 2);
    typeKeys(QStringLiteral("Heavy"));
    pressEnter(f->TEXT2);
    EXPECT_EQ(g->Row(), 4);
    EXPECT_EQ(g->Col(), 1);
    g->setCell(2, 2);
    typeKeys(QStringLiteral("!"));
    pressEnter(f->TEXT2);
    g->setCell(1, 1);
    pressKey(Qt::Key_F9);  // Present goes; Trace!, Heavy and END move up
    g->setCell(3, 1);      // the marker, overwritten with a row for another list
    pressKey(Qt::Key_F9);
    pressKey(Qt::Key_F4);  // no key here
    g->setCell(3, 1);
    QTest::keyClicks(g, QStringLiteral("C"));
    f->TEXT2->setText(QStringLiteral("COLOUR"));
    pressEnter(f->TEXT2);
    typeKeys(QStringLiteral("Red"));
    pressEnter(f->TEXT2);
    g->setCell(5, 1);
    typeKeys(QStringLiteral("End"));
    pressEnter(f->TEXT2);
    g->setCell(6, 2);
    typeKeys(QStringLiteral("Below"));
    pressEnter(f->TEXT2);

    pressKey(Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f->Command2);
    pressEnter(f->Command2);
    EXPECT_FALSE(closed());
    EXPECT_EQ(values(), (QStringList{"Heavy", "Trace!"}));
    EXPECT_EQ(values(QStringLiteral("COLOUR")), (QStringList{"Pale yellow", "Red"}));
    EXPECT_EQ(values(QStringLiteral(" ")), QStringList());
    // The list shows the stored values in stored order, focus on its first.
    EXPECT_EQ(listed(f), (QStringList{"Trace!", "Heavy"}));
    EXPECT_EQ(QApplication::focusWidget(), f->LISTWI);
    EXPECT_EQ(f->LISTWI->currentRow(), 0);
    EXPECT_EQ(G().CONN_OPEN, 0);
    EXPECT_TRUE(g->isVisible());

    // A second save of the same grid stores the same rows again, not twice.
    g->setFocus();
    pressKey(Qt::Key_F10);
    pressEnter(f->Command2);
    EXPECT_EQ(values(), (QStringList{"Heavy", "Trace!"}));
    EXPECT_EQ(values(QStringLiteral("COLOUR")), (QStringList{"Pale yellow", "Red"}));
    // QUIT goes back to the list and leaves the grid where it is.
    f->Command3->click();
    EXPECT_EQ(QApplication::focusWidget(), f->LISTWI);
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(closed());
}

TEST_F(PickList, EditingGridSaveKeepsWhatItDidNotShow)
{
    for (int i = 1; i <= 100; ++i)
        addValue(QStringLiteral("LONG"), QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0')));
    FRMWI* f = open(QStringLiteral("v"), QStringLiteral("LONG"));
    pressKey(Qt::Key_F7);
    FlexGrid* g = f->MF4;
    EXPECT_EQ(g->TextMatrix(97, 2), QStringLiteral("V097"));
    EXPECT_EQ(g->TextMatrix(98, 2), QString());
    EXPECT_EQ(g->TextMatrix(99, 1), QStringLiteral("END"));
    addValue(QStringLiteral("LONG"), QStringLiteral("MEANWHILE"));  // another desk
    g->setCell(1, 1);
    pressKey(Qt::Key_F9);  // V001 goes
    pressKey(Qt::Key_F10);
    pressEnter(f->Command2);
    QStringList stored = values(QStringLiteral("LONG"));
    EXPECT_EQ(stored.size(), 100);
    EXPECT_FALSE(stored.contains(QStringLiteral("V001")));
    EXPECT_TRUE(stored.contains(QStringLiteral("V100")));
    EXPECT_TRUE(stored.contains(QStringLiteral("MEANWHILE")));

    // A save the database refuses changes nothing and says so; the grid stays as typed.
    test::refuseRows(programDb(), "refuse", "INSERT", "MWI", "NEW.D_VALUE = 'BAD'", "refused");
    g->setFocus();
    g->setCell(1, 1);
    pressKey(Qt::Key_F9);
    g->setCell(96, 2);  // the empty row above the marker
    typeKeys(QStringLiteral("BAD"));
    pressEnter(f->TEXT2);
    pressKey(Qt::Key_F10);
    {
        // The reason is in the engine's words.
        RecordingPrompter recorder;
        Prompter::install(&recorder);
        pressEnter(f->Command2);
        Prompter::install(&prompts);
        ASSERT_EQ(recorder.shown.size(), 1);
        EXPECT_TRUE(recorder.shown[0].startsWith(QStringLiteral("COULD NOT SAVE: "))) << recorder.shown[0].toStdString();
        EXPECT_TRUE(recorder.shown[0].contains(QStringLiteral("refused"))) << recorder.shown[0].toStdString();
    }
    EXPECT_EQ(values(QStringLiteral("LONG")), stored);
    EXPECT_EQ(g->TextMatrix(96, 2), QStringLiteral("BAD"));
    EXPECT_FALSE(closed());
}

// A list that holds nothing the user wants (or nothing at all) must not trap the keyboard:
// Esc closes it from the search box and from the list, and nothing is handed back as picked.
TEST_F(PickList, EscClosesTheListWithoutAPick)
{
    for (const char* list : {"URINE SUGAR", "NO SUCH LIST"}) {
        for (bool fromList : {false, true}) {
            results.clear();
            FRMWI* f = open(QStringLiteral("q"), QString::fromLatin1(list));
            if (fromList)
                f->LISTWI->setFocus();
            else
                f->txtwis->setFocus();
            pressKey(Qt::Key_Escape);
            flushDeletes();
            EXPECT_TRUE(closed()) << list << (fromList ? " (list)" : " (search box)");
            ASSERT_EQ(results.size(), 1) << list;
            EXPECT_FALSE(results[0].taken) << list;
            Forms().unload(FRMWI::Name);
            flushDeletes();
        }
    }
}
