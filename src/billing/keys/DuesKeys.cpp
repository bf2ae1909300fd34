// The keys of the dues screen where they differ from the new-bill screen's handlers.
//
// Esc asks whether to leave only in the bill date box. In the name box it closes the screen
// for the main screen; in the unit and sex box it opens the age unit list as any key does; in
// the test name cell it is a typed key that matches no test (the search opens on the cell as
// it stood), and in the search it closes it again; everywhere else it does nothing. The grid's Enter steps right from the quantity
// to the rate and the amount and ends the line from the amount on; the editor's Enter steps
// right through every column, a look-up staying on its line. Tab onto QUIT only moves there.
#include "billing/BillScreenKeys.h"

#include <utility>

namespace kesta {

BillScreenKeys duesKeys()
{
    BillScreenKeys t;
    const auto s = [](const char* text) { return QString::fromLatin1(text); };

    // Esc
    t.add({.place = s("TXTRDT"), .key = Qt::Key_Escape, .does = KeyDoes::AsksQuit, .byHandler = true});
    for (const char* place : {"TXTREF", "TXTSAMP", "SAMPLIST", "txtage", "List2", "DLIST", "txtdisp", "txtpay",
                              "TXTRDT1", "Command6", "Command3"})
        t.add({.place = s(place), .key = Qt::Key_Escape, .does = KeyDoes::Nothing});
    t.add({.place = s("MF2"), .key = Qt::Key_Escape, .does = KeyDoes::Nothing,
           .mends = s("Esc on a quantity, rate or code cell was typed into the cell as a character no one can "
                      "see or read back: it does nothing there")});
    t.add({.place = s("MF2:1"), .key = Qt::Key_Escape, .does = KeyDoes::SearchesAgain, .byHandler = true});
    t.add({.place = s("TEXT2"), .key = Qt::Key_Escape, .does = KeyDoes::MovesTo, .to = s("MF2"), .byHandler = true,
           .mends = s("a search opened on a cell could be left only by taking a test over the line: Esc closes it "
                      "and leaves the line as it was")});
    t.add({.place = s("txtname"), .key = Qt::Key_Escape, .does = KeyDoes::ClosesScreen});
    t.add({.place = s("txtyfm"), .key = Qt::Key_Escape, .does = KeyDoes::OpensList, .to = s("List2")});

    // Enter through the header and the amounts
    t.add({.place = s("TXTRDT"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("TXTREF"), .byHandler = true});
    t.add({.place = s("TXTREF"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("TXTRDT1"), .byHandler = true});
    t.add({.place = s("TXTRDT1"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("txtpay"), .byHandler = true,
           .mends = s("a box whose Enter does nothing stops the keyboard road from the collection date to the amount")});
    t.add({.place = s("txtpay"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("Command6"), .byHandler = true});
    t.add({.place = s("txtdisp"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("txtpay"), .byHandler = true});
    t.add({.place = s("LBLTOT"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("txtdisp"), .byHandler = true});
    // Leaving the total box by any way the user takes leads into the discount, as Enter does.
    t.add({.place = s("LBLTOT"), .key = Qt::Key_Backtab, .does = KeyDoes::MovesTo, .to = s("txtdisp"), .byHandler = true});
    t.add({.place = s("List2"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("txtyfm"), .byHandler = true});
    t.add({.place = s("SAMPLIST"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("txtmr"), .byHandler = true});
    t.add({.place = s("DLIST"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("MF2:1"), .byHandler = true,
           .toRow = 1});
    t.add({.place = s("List2"), .key = Qt::Key_Up, .does = KeyDoes::MovesTo, .to = s("txtyfm"), .byHandler = true});

    // The grid: Enter walks a line, F2 leaves it for the discount, F12 marks nothing
    t.add({.place = s("MF2:1"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("MF2:2"), .byHandler = true});
    t.enterOnEmptyNameEndsLines();
    t.add({.place = s("MF2:2"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("MF2:3"), .byHandler = true});
    t.add({.place = s("MF2:3"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("MF2:4"), .byHandler = true});
    t.add({.place = s("MF2:4"), .key = Qt::Key_Return, .does = KeyDoes::EndsLine, .byHandler = true});
    t.add({.place = s("MF2:9"), .key = Qt::Key_Return, .does = KeyDoes::EndsLine, .byHandler = true});
    t.add({.place = s("MF2"), .key = Qt::Key_F2, .does = KeyDoes::MovesTo, .to = s("txtdisp"), .byHandler = true});
    t.add({.place = s("MF2"), .key = Qt::Key_F12, .does = KeyDoes::Nothing});

    // The cell editor: a test looked up stays on its line, on its quantity (from the list,
    // on its name); a quantity leads to the rate, a rate to the amount, the amount on.
    t.add({.place = s("TEXT2:1"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("MF2:2"), .byHandler = true});
    t.add({.place = s("List1"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("MF2:1"), .byHandler = true});
    t.add({.place = s("TEXT2:2"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("MF2:3"), .byHandler = true});
    t.add({.place = s("TEXT2:3"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("MF2:4"), .byHandler = true});
    t.add({.place = s("TEXT2:4"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = s("MF2:5"), .byHandler = true});
    t.add({.place = s("TEXT2:1"), .key = Qt::Key_Down, .does = KeyDoes::OpensList, .to = s("List1"), .byHandler = true,
           .mends = s("Down entered the test list one entry below the test the typing had found, so Enter took a "
                      "test the user never saw chosen: the list is entered on the test it shows chosen"),
           .toShownEntry = true});

    // Tab from PRINT reaches QUIT and nothing more: QUIT closes only when it is pressed
    t.add({.place = s("Command3"), .key = Qt::Key_Tab, .does = KeyDoes::MovesTo, .to = s("Command2"), .byHandler = true,
           .mends = s("QUIT closed the screen as soon as it took the focus, so a Tab from PRINT dropped the receipt "
                      "being typed: it acts on a press alone")});

    // Tab walks the header down to the doctor, then the grid and the total (which hands on to
    // the discount), the buttons, the payment, the discount and last the collection date.
    for (const auto& [from, to] : {std::pair{"txtyfm", "TXTINV"}, {"TXTINV", "MF2"}, {"MF2", "LBLTOT"},
                                   {"LBLTOT", "txtdisp"}, {"txtdisp", "TXTRDT1"}, {"txtpay", "TXTRDT1"},
                                   {"TXTRDT1", "TXTRDT"}})
        t.add({.place = s(from), .key = Qt::Key_Tab, .does = KeyDoes::MovesTo, .to = s(to), .byHandler = true});
    t.add({.place = s("Command2"), .key = Qt::Key_Tab, .does = KeyDoes::MovesTo, .to = s("txtpay"), .byHandler = true,
           .mends = s("QUIT stood before PRINT PREVIEW and PRINT in the Tab column, so Tab from the doctor reached the "
                      "button that leaves before the buttons that record the payment: they come first, QUIT after "
                      "them")});

    // The doctor box
    // Enter with no doctor taken (Backspace forgets the one taken) opens the doctor list.
    t.add({.place = QStringLiteral("TXTINV"), .key = Qt::Key_Return, .does = KeyDoes::OpensList, .to = QStringLiteral("DLIST"),
           .byHandler = true});
    // So does Enter after letters typed over a loaded bill's doctor, which the box is entered
    // with selected: the list opens on the first doctor they name.
    t.add({.place = QStringLiteral("TXTINV"), .key = Qt::Key_Return, .does = KeyDoes::OpensList, .to = QStringLiteral("DLIST"),
           .byHandler = true,
           .mends = QStringLiteral("letters typed in the box of a loaded bill were dropped at Enter for the bill's "
                                   "doctor without a word")});

    // The title box
    // Esc, too, opens the title list, as every key but Enter does there.
    t.add({.place = QStringLiteral("txtmr"), .key = Qt::Key_Escape, .does = KeyDoes::OpensList, .to = QStringLiteral("List4")});
    t.add({.place = QStringLiteral("txtmr"), .key = Qt::Key_M, .does = KeyDoes::OpensList, .to = QStringLiteral("List4"),
           .byHandler = true});
    return t;
}

}  // namespace kesta
