/*
 * Runs the rows of a key table against live bill screens. driveKeyTable opens a screen for each
 * row that applies and hands it to driveKeyRow, which sets the focus, records the state, presses
 * the key and compares what follows with the row's KeyDoes. The record has to be taken after the
 * suite's before hook and ahead of the key, since several checks rest on it. Boxes are expected
 * through the ScriptedPrompter passed in, which must be the installed one.
 */
#include "support/BillKeyTable.h"

#include "platform/grid/FlexGrid.h"
#include "platform/widgets/TypeAhead.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>

#include <iostream>

namespace kesta::test {

namespace {

// The trailing space belongs to the text: the prompter compares box texts exactly.
const QString kQuit = QStringLiteral("DO WANT TO QUIT ");

QString doesName(KeyDoes d)
{
    switch (d) {
    case KeyDoes::AsksQuit: return QStringLiteral("asks quit");
    case KeyDoes::Nothing: return QStringLiteral("nothing");
    case KeyDoes::OpensList: return QStringLiteral("opens list");
    case KeyDoes::MovesTo: return QStringLiteral("moves to");
    case KeyDoes::ClosesScreen: return QStringLiteral("closes screen");
    case KeyDoes::SearchesAgain: return QStringLiteral("searches again");
    case KeyDoes::EndsLine: return QStringLiteral("ends line");
    case KeyDoes::ShowsList: return QStringLiteral("shows list");
    }
    return {};
}

QStringList shownLists(BillScreen* f)
{
    QStringList out;
    for (QListWidget* l : f->findChildren<QListWidget*>())
        if (l->isVisible())
            out << l->objectName();
    out.sort();
    return out;
}

QString textOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    // Anything but a line edit gives an empty text before and after the key, so comparing texts
    // counts for line edits alone.
    return {};
}

// A place without a column matches the grid or editor in any column.
bool samePlace(const QString& at, const QString& named)
{
    if (at == named)
        return true;
    // With at as MF2:1, the name MF2 matches and MF2:2 does not.
    return !named.contains(QLatin1Char(':')) && at.section(QLatin1Char(':'), 0, 0) == named;
}

}  // namespace

QString focusedPlace(BillScreen* f)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return {};
    // The grid knows its own current column; for any other control the screen's BILL_COL is used.
    return keyPlace(w, w == f->MF2 ? f->MF2->Col() : f->BILL_COL);
}

void pressRowKey(const KeyRow& row)
{
    if (row.key == Qt::Key_Backtab)
        pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    else
        pressKey(static_cast<Qt::Key>(row.key));
}

std::string describe(const KeyRow& row)
{
    QString s = row.place + QLatin1Char(' ') + QKeySequence(row.key).toString() + QStringLiteral(": ")
                + doesName(row.does);
    if (!row.to.isEmpty())
        s += QLatin1Char(' ') + row.to;
    if (row.toShownEntry)
        s += QStringLiteral(" on the entry shown chosen");
    return s.toStdString();
}

bool endsLinesOnEmptyName(const KeyRow& row)
{
    BillScreenKeys t;
    t.enterOnEmptyNameEndsLines();
    // The row to compare with comes from the table builder itself, so a change made there is
    // followed here. toRow and toShownEntry take no part in the comparison.
    const KeyRow& r = t.rows().first();
    return row.place == r.place && row.key == r.key && row.does == r.does && row.to == r.to && row.mends == r.mends;
}

void driveKeyRow(ScriptedPrompter& prompts, BillScreen* f, const KeyRow& row, const KeyTableScreen& screen)
{
    SCOPED_TRACE(describe(row));
    // The key may close and delete the screen. This pointer turns null then, while f would dangle,
    // so the outcomes below test alive before they use f.
    QPointer<BillScreen> alive = f;
    f->focusPlace(row.place);
    QApplication::processEvents();
    if (screen.before)
        screen.before(f, row);
    ASSERT_TRUE(samePlace(focusedPlace(f), row.place)) << "the focus is on " << focusedPlace(f).toStdString();
    // The exact place, column included: a row naming just MF2 may start on MF2:3, and Nothing
    // demands that same column afterwards.
    const QString placeBefore = focusedPlace(f);
    const QString textBefore = textOf(QApplication::focusWidget());
    const QStringList listsBefore = shownLists(f);
    const qsizetype asked = prompts.shown.size();
    const int rowBefore = f->MF2->Row();
    // The entry the list shows chosen before a key that is to enter it there.
    int shownBefore = -1;
    QString shownEntry;
    if (row.does == KeyDoes::OpensList && row.toShownEntry) {
        auto* list = f->findChild<QListWidget*>(row.to);
        ASSERT_NE(list, nullptr) << "no list " << row.to.toStdString();
        ASSERT_TRUE(list->isVisible()) << "the typing before the key shows no list";
        shownEntry = highlightedEntry(list);
        shownBefore = list->currentRow();
        // An empty entry would let the comparison after the key pass with nothing chosen.
        ASSERT_FALSE(shownEntry.isEmpty()) << "the list shows no entry chosen before the key";
    }
    // Scripted before the key, because the box is answered while the key is being handled. No
    // keeps the screen up for the check below.
    if (row.does == KeyDoes::AsksQuit)
        prompts.answer(kQuit, false);
    pressRowKey(row);
    QApplication::processEvents();
    // Reports a question that did not come and empties the script, so that it cannot answer a box
    // of the next row.
    prompts.verifyDone();
    switch (row.does) {
    case KeyDoes::AsksQuit:
        ASSERT_GT(prompts.shown.size(), asked);
        EXPECT_EQ(prompts.shown.last(), kQuit);
        EXPECT_TRUE(alive && alive->isVisible()) << "answered No, the screen stays";
        break;
    case KeyDoes::Nothing:
        ASSERT_TRUE(alive);
        // The streamed text is evaluated on failure alone, when a box was added and the list
        // therefore has a last entry.
        EXPECT_EQ(prompts.shown.size(), asked) << "asked " << prompts.shown.last().toStdString();
        EXPECT_EQ(focusedPlace(f), placeBefore);
        EXPECT_EQ(textOf(QApplication::focusWidget()), textBefore);
        EXPECT_EQ(shownLists(f), listsBefore);
        break;
    case KeyDoes::MovesTo:
        ASSERT_TRUE(alive);
        EXPECT_TRUE(alive->isVisible()) << "the screen closed";
        EXPECT_TRUE(samePlace(focusedPlace(f), row.to)) << "the focus is on " << focusedPlace(f).toStdString();
        // A toRow of 0 leaves the line unchecked, SameLine asks for the line held before the key,
        // and another value is the line itself.
        if (row.toRow != 0)
            EXPECT_EQ(f->MF2->Row(), row.toRow == KeyRow::SameLine ? rowBefore : row.toRow) << "the line the cursor is on";
        break;
    case KeyDoes::OpensList: {
        ASSERT_TRUE(alive);
        QWidget* w = QApplication::focusWidget();
        auto* list = qobject_cast<QListWidget*>(w);
        ASSERT_NE(list, nullptr) << "the focus is on " << focusedPlace(f).toStdString();
        EXPECT_EQ(list->objectName(), row.to);
        EXPECT_TRUE(list->isVisible());
        if (row.toShownEntry) {
            EXPECT_EQ(list->currentRow(), shownBefore) << "entered on " << currentEntry(list).toStdString()
                                                       << ", not on " << shownEntry.toStdString();
            EXPECT_EQ(highlightedEntry(list), shownEntry);
        }
        break;
    }
    case KeyDoes::ClosesScreen:
        EXPECT_TRUE(!alive || !alive->isVisible()) << "the screen is still open";
        break;
    case KeyDoes::SearchesAgain:
        ASSERT_TRUE(alive);
        EXPECT_TRUE(f->TEXT2->isVisible()) << "no test search on the cell";
        EXPECT_TRUE(f->List1->isVisible()) << "no test list";
        break;
    case KeyDoes::EndsLine:
        ASSERT_TRUE(alive);
        EXPECT_EQ(f->MF2->Row(), rowBefore + 1);
        EXPECT_TRUE(samePlace(focusedPlace(f), QStringLiteral("MF2:1"))
                    || samePlace(focusedPlace(f), QStringLiteral("TEXT2:1")))
            << "the focus is on " << focusedPlace(f).toStdString();
        break;
    case KeyDoes::ShowsList: {
        ASSERT_TRUE(alive);
        EXPECT_EQ(prompts.shown.size(), asked) << "asked " << prompts.shown.last().toStdString();
        EXPECT_EQ(focusedPlace(f), placeBefore);
        auto* list = f->findChild<QListWidget*>(row.to);
        ASSERT_NE(list, nullptr) << "no list " << row.to.toStdString();
        EXPECT_TRUE(list->isVisible());
        break;
    }
    }
}

void driveKeyTable(ScriptedPrompter& prompts, const BillScreenKeys& table, const KeyTableScreen& screen)
{
    ASSERT_FALSE(table.rows().isEmpty());
    for (const KeyRow& row : table.rows()) {
        if (screen.applies && !screen.applies(row)) {
            std::cout << "[ key table ] not on the screen in this mode: " << describe(row) << '\n';
            continue;
        }
        BillScreen* f = screen.open();
        ASSERT_NE(f, nullptr);
        QPointer<BillScreen> alive = f;
        // A fatal failure inside leaves driveKeyRow alone, so the loop still closes this screen
        // and goes on to the next row. A screen that fails to open ends the whole table.
        driveKeyRow(prompts, f, row, screen);
        if (alive && screen.close)
            screen.close(alive);
        // Screens waiting for deletion go before the next one opens.
        flushDeletes();
    }
}

}  // namespace kesta::test
