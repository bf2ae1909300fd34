/*
 * Exercises a form of eight text boxes that edits two blocks of four lines, the first stored in
 * DOCTOR1 and the second in DOCTOR2. Most tests fill or empty the tables, open the form, type all
 * eight lines with Enter after each, and press Enter on UPDATE. They then read the tables back
 * directly. The order of the boxes ties everything together: entries 0 to 3 belong to the first
 * table and 4 to 7 to the second. CONN_OPEN is shared global state that the form changes when it
 * saves and when it closes.
 */
#include "masters/FRMDR.h"
#include "support/RecordingPrompter.h"
#include "support/DeskTest.h"

#include "data/Database.h"
#include "data/Settings.h"
#include "platform/forms/Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

namespace {

class Pathologists : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(FRMDR::Name, [] { return new FRMDR; });
    }
    void TearDown() override
    {
        // Leaving the form shows the main screen; leave it before the fixture unloads
        // everything, so that no form is shown while the others are being unloaded.
        Forms().unload(FRMDR::Name);
        // The unload is completed here, before the base class starts its own unloading.
        flushDeletes();
        DeskTest::TearDown();
    }
    FRMDR* open()
    {
        auto* f = qobject_cast<FRMDR*>(Forms().show(FRMDR::Name));
        EXPECT_NE(f, nullptr);
        if (f) {
            showActive(f);
            f->TXTDR1->setFocus();
        }
        return f;
    }
    // The table name is spliced into the text because SQL cannot bind identifiers; the lines
    // themselves are bound. The list must hold at least four entries.
    void setRow(const char* table, const QStringList& lines)
    {
        sql(QStringLiteral("INSERT INTO %1 (FIELD1, FIELD2, FIELD3, FIELD4) VALUES (?, ?, ?, ?)").arg(QLatin1String(table)),
            {lines[0], lines[1], lines[2], lines[3]});
    }
    // No order is requested, so comparisons are only dependable for a single row or for rows that
    // are all alike.
    QList<QStringList> rows(const char* table)
    {
        QList<QStringList> out;
        QSqlQuery q = db::exec(programDb(),
                               QStringLiteral("SELECT FIELD1, FIELD2, FIELD3, FIELD4 FROM %1").arg(QLatin1String(table)));
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString()};
        return out;
    }
    // This order is both the storage order and the order in which Enter, Up and Down travel, so
    // texts, typeLines and the arrow key test all rely on it.
    static QList<QLineEdit*> boxes(FRMDR* f)
    {
        return {f->TXTDR1, f->DES1, f->DES2, f->DES3, f->TXTDR2, f->DES11, f->DES22, f->DES33};
    }
    static QStringList texts(FRMDR* f)
    {
        QStringList t;
        for (QLineEdit* b : boxes(f))
            t << b->text();
        return t;
    }
    // Types the eight lines as the desk does: over each box's text, Enter after each.
    static void typeLines(FRMDR* f, const QStringList& lines)
    {
        f->TXTDR1->setFocus();
        for (int i = 0; i < 8; ++i) {
            QLineEdit* b = boxes(f)[i];
            EXPECT_EQ(QApplication::focusWidget(), b) << i;
            // The loaded text is removed first, so an empty line really leaves its box empty
            // instead of keeping the old value.
            b->selectAll();
            QTest::keyClick(b, Qt::Key_Delete);
            typeInto(b, lines[i]);
            pressEnter(b);
        }
        EXPECT_EQ(QApplication::focusWidget(), f->Command1);
    }
    const QStringList first = {QStringLiteral("Dr. A. Rao"), QStringLiteral("MD (Path)"), QStringLiteral("Consultant"),
                               QStringLiteral("Reg. 1234")};
    // The empty third line checks that a blank in the middle of a block does not shift the lines
    // after it.
    const QStringList second = {QStringLiteral("Dr. B. Sen"), QStringLiteral("DCP"), QStringLiteral(""),
                                QStringLiteral("Reg. 99")};
};

}  // namespace

TEST_F(Pathologists, ShowsBothBlocksAndKeepsWhatIsTypedByKeys)
{
    setRow("DOCTOR1", first);
    setRow("DOCTOR2", second);
    FRMDR* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("PATHOLOGIST DETAILS"));
    EXPECT_EQ(f->size(), QSize(tw(8000), tw(9000)));
    EXPECT_EQ(texts(f), first + second);
    EXPECT_EQ(G().CONN_OPEN, 0);

    // Quotes, outer spaces, lower case and SQL text must all be stored exactly as typed. If the
    // fourth line were run as a statement, reading DOCTOR2 below would fail.
    const QStringList lines = {QStringLiteral("Dr. K. O'Brien"), QStringLiteral("MD, \"Pathology\""),
                               QStringLiteral("  Chief  "), QStringLiteral("x; DROP TABLE DOCTOR2;--"),
                               QStringLiteral("dr. lower case"), QStringLiteral("MBBS"), QStringLiteral(""),
                               QStringLiteral("Reg 7")};
    typeLines(f, lines);
    pressEnter(f->Command1);  // UPDATE: no message
    EXPECT_EQ(G().CONN_OPEN, -1);
    EXPECT_EQ(QApplication::focusWidget(), f->Command1);
    EXPECT_EQ(rows("DOCTOR1"), (QList<QStringList>{lines.mid(0, 4)}));
    EXPECT_EQ(rows("DOCTOR2"), (QList<QStringList>{lines.mid(4, 4)}));

    // The letter q on UPDATE leaves for the main screen.
    QTest::keyClick(f->Command1, Qt::Key_Q);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMDR::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
    EXPECT_EQ(G().CONN_OPEN, 0);

    f = open();
    ASSERT_NE(f, nullptr);
    // The reopened form reads from the tables, so this covers the way back too, including the
    // spaces around "Chief".
    EXPECT_EQ(texts(f), lines);
}

TEST_F(Pathologists, AMissingRowIsCreatedAndExtraRowsAllTakeTheLines)
{
    const struct {
        bool row1, row2;
    } cases[] = {{false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        // The label names the table that lacks its row: row1 true means DOCTOR1 has one and
        // DOCTOR2 does not.
        SCOPED_TRACE(c.row1 ? "DOCTOR2 without its row" : c.row2 ? "DOCTOR1 without its row" : "both without");
        sql(QStringLiteral("DELETE FROM DOCTOR1"));
        sql(QStringLiteral("DELETE FROM DOCTOR2"));
        if (c.row1)
            setRow("DOCTOR1", first);
        if (c.row2)
            setRow("DOCTOR2", second);
        FRMDR* f = open();
        ASSERT_NE(f, nullptr);
        // A missing row shows as four empty boxes. For {false, true} the expected texts are four
        // blanks followed by the lines of second.
        EXPECT_EQ(texts(f), (c.row1 ? first : QStringList(4, QString())) + (c.row2 ? second : QStringList(4, QString())));
        // The blocks are typed in swapped order, so a row that already existed has to change as
        // well.
        typeLines(f, second + first);
        pressEnter(f->Command1);
        EXPECT_EQ(rows("DOCTOR1"), (QList<QStringList>{second}));
        EXPECT_EQ(rows("DOCTOR2"), (QList<QStringList>{first}));
        // Without this unload the next pass could meet the form still loaded with the texts of
        // this one.
        Forms().unload(FRMDR::Name);
        flushDeletes();
    }

    // A second row, however it came there, gets the same lines; none is added.
    setRow("DOCTOR1", first);
    // The last pass left second in DOCTOR1, so the table now holds second and first.
    FRMDR* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(texts(f).mid(0, 4), second);  // the first row is shown
    typeLines(f, first + second);
    pressEnter(f->Command1);
    EXPECT_EQ(rows("DOCTOR1"), (QList<QStringList>{first, first}));
}

TEST_F(Pathologists, ArrowKeysMoveInTheColumnAndQuitActsOnFocus)
{
    FRMDR* f = open();
    ASSERT_NE(f, nullptr);
    const QList<QLineEdit*> column = boxes(f);
    QTest::keyClick(f->TXTDR1, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTDR1);
    for (int i = 0; i < column.size(); ++i) {
        QTest::keyClick(column[i], Qt::Key_Down);
        // The last box has no successor, so Down goes to UPDATE. The cast gives both branches of
        // the conditional one pointer type.
        EXPECT_EQ(QApplication::focusWidget(), i + 1 < column.size() ? static_cast<QWidget*>(column[i + 1]) : f->Command1)
            << i;
    }
    for (int i = column.size() - 1; i > 0; --i) {
        // Focus is set for each step, so one wrong move does not upset the steps that follow.
        column[i]->setFocus();
        QTest::keyClick(column[i], Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), column[i - 1]) << i;
    }

    // Tab from UPDATE reaches QUIT, which closes the form at once without a question.
    f->DES1->setText(QStringLiteral("not saved"));
    f->Command1->setFocus();
    // Reaching QUIT by Tab is enough to leave; no click or Enter follows.
    QTest::keyClick(f->Command1, Qt::Key_Tab);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMDR::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
    EXPECT_TRUE(rows("DOCTOR1").isEmpty());

    // Closing the window from its title bar goes the same way.
    Forms().unload(QStringLiteral("FRMI"));
    // FRMI is still loaded from the first exit and has to go, or the check after the second exit
    // would pass without the form showing it.
    flushDeletes();
    f = open();
    ASSERT_NE(f, nullptr);
    // Set by hand because nothing was saved in this form; otherwise the final check for 0 would
    // prove nothing.
    G().CONN_OPEN = -1;
    f->close();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMDR::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
    EXPECT_EQ(G().CONN_OPEN, 0);
}

TEST_F(Pathologists, AFailedUpdateIsToldAndChangesNeitherBlock)
{
    setRow("DOCTOR1", first);
    setRow("DOCTOR2", second);
    FRMDR* f = open();
    ASSERT_NE(f, nullptr);
    // The table is dropped after the form has loaded, so opening succeeds and only the save fails.
    sql(QStringLiteral("DROP TABLE DOCTOR2"));
    typeLines(f, second + first);
    RecordingPrompter recorder;
    Prompter::install(&recorder);
    pressEnter(f->Command1);
    // The fixture's prompter goes back before the first ASSERT, which may return early and destroy
    // the local recorder while it is still installed.
    Prompter::install(&prompts);
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_TRUE(recorder.shown[0].startsWith(QStringLiteral("COULD NOT SAVE: "))) << recorder.shown[0].toStdString();
    // DOCTOR1 could have taken its new lines, yet it keeps the old ones: the two blocks are saved
    // together or not at all.
    EXPECT_EQ(rows("DOCTOR1"), (QList<QStringList>{first}));
    // The typed lines stay in the boxes, so nothing has to be entered again after the failure.
    EXPECT_EQ(texts(f), second + first);
}
