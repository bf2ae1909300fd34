#pragma once
// Drives a bill screen through its key table: for every row, a fresh screen, the focus on the
// row's place, the row's key pressed there, and what happened checked against what the row
// says the key does. A row that needs something typed or loaded first gets it from the
// suite's `before`.
#include "support/DeskTest.h"

#include "billing/BillScreen.h"
#include "billing/BillScreenKeys.h"

#include <QPointer>

#include <functional>

namespace kesta::test {

struct KeyTableScreen {
    // A fresh screen, shown and ready (a bill loaded where the rows need one).
    std::function<BillScreen*()> open;
    // Puts the screen in the state a row needs before its key (may be empty).
    std::function<void(BillScreen*, const KeyRow&)> before;
    // Closes the screen after a row (it may have closed itself).
    std::function<void(BillScreen*)> close;
    // Whether a row's place is on the screen in the mode the test runs it in (all by
    // default); a row that is not is left out and named in the test's output.
    std::function<bool(const KeyRow&)> applies;
};

// Where the focus is, as the tables name places.
QString focusedPlace(BillScreen* f);
// Presses the key of a row in the control that has the focus (Shift+Tab for Backtab).
void pressRowKey(const KeyRow& row);
// One row: the focus put on its place, the key pressed, the outcome checked.
void driveKeyRow(ScriptedPrompter& prompts, BillScreen* f, const KeyRow& row, const KeyTableScreen& screen);
// Every row of the table, each on a fresh screen.
void driveKeyTable(ScriptedPrompter& prompts, const BillScreenKeys& table, const KeyTableScreen& screen);
// A row as a line of a failure message.
std::string describe(const KeyRow& row);
// Whether a row is the one every table has for Enter on a test name cell without a test: its
// `before` puts the cursor on such a line, nothing typed.
bool endsLinesOnEmptyName(const KeyRow& row);

}  // namespace kesta::test
