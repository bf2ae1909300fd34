// The keys of the bill edit form where they differ from the new-bill screen's handlers.
//
// The form asks no quit question anywhere: Esc in the name box closes it (asking first only
// when the bill on it was changed since it was loaded), in the age-unit and collection-centre
// boxes it opens their lists as any other key does, and elsewhere it is a key that changes
// nothing. The grid's Enter ends a line from the amount on; Enter on the end mark "NO" the
// loader writes below the lines leads on to the total, and from the total through the discount
// and the payment to PRINT PREVIEW.
#include "billing/BillScreenKeys.h"

namespace kesta {

BillScreenKeys billEditKeys()
{
    BillScreenKeys t;
    // Esc
    for (const char* place : {"TXTRDT", "TXTREF", "TXTUHID", "txtage", "TXTINV", "LBLTOT", "txtdisp", "txtpay",
                              "Command6", "Command3"})
        t.add({.place = QString::fromLatin1(place), .key = Qt::Key_Escape, .does = KeyDoes::Nothing});
    // On a cell of a line past its test name Esc types nothing.
    t.add({.place = QStringLiteral("MF2"), .key = Qt::Key_Escape, .does = KeyDoes::Nothing,
           .mends = QStringLiteral("the cell editor would open over the cell holding the Esc character")});
    // In an open pick list Esc is no key of the list's: the list stays open with the focus.
    for (const char* place : {"SAMPLIST", "List2", "DLIST"})
        t.add({.place = QString::fromLatin1(place), .key = Qt::Key_Escape, .does = KeyDoes::Nothing});
    t.add({.place = QStringLiteral("txtname"), .key = Qt::Key_Escape, .does = KeyDoes::ClosesScreen,
           .mends = QStringLiteral("asks first when the bill was changed since it was loaded: closing at once would "
                                   "lose the changes")});
    t.add({.place = QStringLiteral("txtyfm"), .key = Qt::Key_Escape, .does = KeyDoes::OpensList, .to = QStringLiteral("List2")});
    t.add({.place = QStringLiteral("TXTSAMP"), .key = Qt::Key_Escape, .does = KeyDoes::ShowsList,
           .to = QStringLiteral("SAMPLIST")});
    // In the test name Esc is a key of the search: the search opens again as it stood.
    t.add({.place = QStringLiteral("MF2:1"), .key = Qt::Key_Escape, .does = KeyDoes::SearchesAgain});
    // In the cell editor Esc is no key: the editor stays open over its cell with what was
    // typed, the search with its list (Tab or Enter leaves it).
    t.add({.place = QStringLiteral("TEXT2:1"), .key = Qt::Key_Escape, .does = KeyDoes::Nothing});
    t.add({.place = QStringLiteral("TEXT2"), .key = Qt::Key_Escape, .does = KeyDoes::Nothing});

    // The header's Enter path
    t.add({.place = QStringLiteral("TXTRDT"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("TXTREF"),
           .byHandler = true});
    // The bill is loaded; the bill number takes the focus, and the reference check leaving the
    // reference box passes it on to the collection centre.
    t.add({.place = QStringLiteral("TXTREF"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("TXTSAMP"),
           .byHandler = true});
    // Leaving the reference box of the loaded bill, its reference changed to one no other
    // bill of the date has, leads on to the collection centre whichever way it is left.
    t.add({.place = QStringLiteral("TXTREF"), .key = Qt::Key_Backtab, .does = KeyDoes::MovesTo, .to = QStringLiteral("TXTSAMP"),
           .byHandler = true});
    // Enter on the loaded bill's reference changed to one no bill of the date has says "REF NO
    // NOT FOUND" and keeps the bill, the focus in the box (a test of its own shows it).
    // The first Enter in the empty centre box opens the centre list and stays in the box.
    t.add({.place = QStringLiteral("TXTSAMP"), .key = Qt::Key_Return, .does = KeyDoes::ShowsList,
           .to = QStringLiteral("SAMPLIST"), .byHandler = true});
    // The age unit and sex lead to the doctor, past the UHID box (which leads to the title).
    t.add({.place = QStringLiteral("txtyfm"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("TXTINV")});
    t.add({.place = QStringLiteral("TXTUHID"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("txtmr")});

    // The grid
    t.add({.place = QStringLiteral("MF2:2"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:3"),
           .byHandler = true});
    t.add({.place = QStringLiteral("MF2:3"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:4"),
           .byHandler = true});
    for (int c = 4; c <= 9; ++c)
        t.add({.place = QStringLiteral("MF2:%1").arg(c), .key = Qt::Key_Return, .does = KeyDoes::EndsLine, .byHandler = true});
    // On the end mark below the lines (the row the key tests put the cursor on).
    t.add({.place = QStringLiteral("MF2:1"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("LBLTOT"),
           .byHandler = true});
    // On a line after them without a test, as when a test was taken over the end mark.
    t.enterOnEmptyNameEndsLines();
    // F2 goes to the discount: the form has no sales-person box, whatever the settings.
    t.add({.place = QStringLiteral("MF2"), .key = Qt::Key_F2, .does = KeyDoes::MovesTo, .to = QStringLiteral("txtdisp")});
    // A test taken stays on its line: the quantity after the editor, the test name after the list.
    t.add({.place = QStringLiteral("TEXT2:1"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:2"),
           .byHandler = true});
    t.add({.place = QStringLiteral("List1"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:1"),
           .byHandler = true});
    // Down in the test name enters the test list on the test the typing found.
    t.add({.place = QStringLiteral("TEXT2:1"), .key = Qt::Key_Down, .does = KeyDoes::OpensList, .to = QStringLiteral("List1"),
           .byHandler = true,
           .mends = QStringLiteral("Down entered the test list one entry below the last entry any type-ahead box of "
                                   "the form had matched, passing over the test the typing had found: the list is "
                                   "entered on the test it shows chosen"),
           .toShownEntry = true});

    // The totals
    t.add({.place = QStringLiteral("LBLTOT"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("txtdisp"),
           .byHandler = true});
    // Leaving the total box by any way leads into the discount.
    t.add({.place = QStringLiteral("LBLTOT"), .key = Qt::Key_Backtab, .does = KeyDoes::MovesTo, .to = QStringLiteral("txtdisp"),
           .byHandler = true});
    t.add({.place = QStringLiteral("txtdisp"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("txtpay"),
           .byHandler = true});
    t.add({.place = QStringLiteral("txtpay"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("Command6"),
           .byHandler = true});

    // The doctor box
    // Enter with no doctor taken (Backspace forgets the one taken) opens the doctor list.
    t.add({.place = QStringLiteral("TXTINV"), .key = Qt::Key_Return, .does = KeyDoes::OpensList, .to = QStringLiteral("DLIST"),
           .byHandler = true});
    // The doctor taken from the list, and a profile chosen, lead to the first line's test name.
    t.add({.place = QStringLiteral("DLIST"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:1"),
           .byHandler = true, .toRow = 1});
    t.add({.place = QStringLiteral("List5"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:1"),
           .byHandler = true, .toRow = 1});

    // The title box
    // Esc, too, opens the title list, as every key but Enter does there.
    t.add({.place = QStringLiteral("txtmr"), .key = Qt::Key_Escape, .does = KeyDoes::OpensList, .to = QStringLiteral("List4")});
    t.add({.place = QStringLiteral("txtmr"), .key = Qt::Key_M, .does = KeyDoes::OpensList, .to = QStringLiteral("List4"),
           .byHandler = true});
    return t;
}

}  // namespace kesta
