// The bill screen doing what its key table says: the row of the key pressed in a control is
// looked up before the control's handlers, and done here unless the handler does it.
#include "billing/BillScreen.h"

#include "common/Globals.h"
#include "platform/forms/Prompter.h"
#include "platform/grid/FlexGrid.h"
#include "platform/widgets/TypeAhead.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace kesta {

// Returns true only when the row was carried out here; with no row, a byHandler row, or Ctrl or
// Alt held, the key goes on to the control's handlers. Shift is let through, since tableKey needs
// it for Shift+Tab.
bool BillScreen::takesKey(QWidget* control, const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Only the grid itself is asked for its live column; the cell editor is placed by BILL_COL, so
    // that field must follow the cursor.
    const int column = control == MF2 ? MF2->Col() : BILL_COL;
    const KeyRow* row = opt_.keys.find(keyPlace(control, column), tableKey(e));
    if (!row || row->byHandler)
        return false;
    const KeyRow taken = *row;  // the row outlives nothing the screen may change
    doKeyRow(taken);
    return true;
}

// "MF2:4" moves the cursor to column 4 of the current row, while plain "MF2" keeps the column too.
void BillScreen::focusPlace(const QString& place)
{
    const qsizetype colon = place.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? place : place.left(colon);
    if (name == QLatin1String("MF2")) {
        const int col = colon < 0 ? MF2->Col() : place.mid(colon + 1).toInt();
        MF2->setFocus();
        MF2->setCell(MF2->Row(), col);
        BILL_COL = static_cast<int16_t>(col);
        return;
    }
    // A hidden, disabled or unknown control leaves the focus where it was, yet takesKey still
    // reports the key as taken.
    if (auto* w = findChild<QWidget*>(name); w && w->isVisible() && w->isEnabled())
        w->setFocus();
}

QListWidget* BillScreen::listNamed(const QString& name)
{
    if (name == QLatin1String("List2"))
        return List2;
    // These lists are made on first use, so they are reached through their slots: a search by
    // object name could miss one not made yet.
    const std::pair<const char*, MadeOnUse<QListWidget>*> onUse[] = {
        {"SAMPLIST", &SAMPLIST}, {"List4", &List4}, {"List3", &List3}, {"DLIST", &DLIST},
        {"List6", &List6},       {"List1", &List1}, {"List5", &List5}};
    for (const auto& [n, slot] : onUse)
        if (name == QLatin1String(n))
            return slot->get();  // made now if it was not yet
    return findChild<QListWidget*>(name);
}

void BillScreen::searchAgain()
{
    // The row and column are copied from the grid before ROWCH runs, and a false ROWCH stops here
    // with the search unopened. On grid row 5 the message ends in 4.
    BILL_ROW = static_cast<int16_t>(MF2->Row());
    BILL_COL = static_cast<int16_t>(MF2->Col());
    if (!ROWCH()) {
        MsgBox(QStringLiteral("INVALID SL.NO") + QString::number(MF2->Row() - 1));
        return;
    }
    reopenTestSearch();
}

void BillScreen::doKeyRow(const KeyRow& row)
{
    switch (row.does) {
    case KeyDoes::AsksQuit:
        ES_CALL2();
        return;
    case KeyDoes::Nothing:
        return;
    case KeyDoes::MovesTo:
        focusPlace(row.to);
        return;
    case KeyDoes::OpensList:
        if (QListWidget* list = listNamed(row.to)) {
            list->show();
            list->raise();
            // An entry already chosen is kept; an empty list opens with none.
            if (!list->currentItem() && list->count() > 0)
                list->setCurrentRow(0);
            list->setFocus();
        }
        return;
    case KeyDoes::ClosesScreen: {
        // The question is put only if quitDropsTyping is true, and a No leaves the screen open
        // with the key used up.
        if (quitDropsTyping()
            && !AskYesNoDefaultNo(QStringLiteral("DO WANT TO QUIT "), Prompter::Icon::Question))
            return;
        db_.release();
        Unload();
        return;
    }
    case KeyDoes::SearchesAgain:
        // In any other column, or with the focus off the grid, the key is swallowed without
        // effect.
        if (QApplication::focusWidget() == MF2 && MF2->Col() == billing::ColName)
            searchAgain();
        return;
    case KeyDoes::EndsLine:
        // Only the grid's handlers know this; a row of it is always byHandler.
        return;
    case KeyDoes::ShowsList:
        if (QListWidget* list = listNamed(row.to)) {
            list->show();
            list->raise();
            if (!list->currentItem() && list->count() > 0)
                list->setCurrentRow(0);
        }
        return;
    }
}

}  // namespace kesta
