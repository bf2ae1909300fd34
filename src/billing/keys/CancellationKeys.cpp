// The keys of the cancellation screen where they differ from the new-bill screen's handlers.
// Nothing typed on this screen is saved and only the name box leaves it, so Esc asks nothing
// anywhere: in the name box it closes the screen, elsewhere it does nothing.
#include "billing/BillScreenKeys.h"

namespace kesta {

BillScreenKeys cancellationKeys()
{
    BillScreenKeys t;

    // The bill number: Enter shows its bill and leads to PRINT PREVIEW.
    t.byHandler("txtkot", Qt::Key_Return, KeyDoes::MovesTo, "Command6");
    t.nothing("txtkot", Qt::Key_Escape);
    // The date box opens its typing box with any key it takes, but Esc is no part of a date.
    t.byHandler("TXTRDT", Qt::Key_Return, KeyDoes::MovesTo, "txtname");
    t.nothing("TXTRDT", Qt::Key_Escape, "Esc opened the date's typing box holding the Esc character");

    // Name, sample, doctor: Enter in the sample box opens the doctor list.
    t.byHandler("txtname", Qt::Key_Escape, KeyDoes::ClosesScreen);
    t.byHandler("txtname", Qt::Key_Return, KeyDoes::MovesTo, "TXTSAMP");
    t.byHandler("txtname", Qt::Key_F10, KeyDoes::MovesTo, "TXTPASS");
    t.byHandler("TXTSAMP", Qt::Key_Return, KeyDoes::OpensList, "DLIST");
    t.nothing("TXTSAMP", Qt::Key_Escape);
    t.nothing("TXTINV", Qt::Key_Escape);
    t.byHandler("TXTINV", Qt::Key_F3, KeyDoes::Nothing);
    t.add({.place = QStringLiteral("DLIST"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:1"),
           .byHandler = true, .toRow = 1});
    t.byHandler("DLIST", Qt::Key_F3, KeyDoes::Nothing);
    t.nothing("DLIST", Qt::Key_Escape);

    // The grid: Esc is no key that leaves, F2 leads to the discount in every mode, the keys
    // the hint labels name (F9, F10) and F6 do nothing; Enter from the amount on ends the line.
    t.nothing("MF2", Qt::Key_Escape);
    t.add({.place = QStringLiteral("MF2"), .key = Qt::Key_F2, .does = KeyDoes::MovesTo, .to = QStringLiteral("txtdisp")});
    t.nothing("MF2", Qt::Key_F6);
    t.nothing("MF2", Qt::Key_F9);
    t.nothing("MF2", Qt::Key_F10);
    t.byHandler("MF2:2", Qt::Key_Return, KeyDoes::MovesTo, "MF2:3");
    t.byHandler("MF2:3", Qt::Key_Return, KeyDoes::MovesTo, "MF2:4");
    t.byHandler("MF2:4", Qt::Key_Return, KeyDoes::EndsLine);
    t.enterOnEmptyNameEndsLines();

    // Discount and amount paid lead to PRINT PREVIEW; the buttons take no Esc.
    t.byHandler("txtdisp", Qt::Key_Return, KeyDoes::MovesTo, "txtpay");
    t.nothing("txtdisp", Qt::Key_Escape);
    t.byHandler("txtpay", Qt::Key_Return, KeyDoes::MovesTo, "Command6");
    t.nothing("txtpay", Qt::Key_Escape);
    t.nothing("Command6", Qt::Key_Escape);
    t.nothing("Command3", Qt::Key_Escape);
    // Tab from CANCEL reaches QUIT and nothing more: QUIT closes only when it is pressed
    t.add({.place = QStringLiteral("Command3"), .key = Qt::Key_Tab, .does = KeyDoes::MovesTo,
           .to = QStringLiteral("Command2"), .byHandler = true,
           .mends = QStringLiteral("QUIT closed the screen as soon as it took the focus, so Tab could never pass it: "
                                   "the sample box and the supervisor password after it were out of reach of the "
                                   "keys, and a Tab from CANCEL left the screen: it acts on a press alone")});

    // The doctor box
    // Typed as a plain box, where Backspace only deletes: Enter, after it too, keeps the bill's
    // doctor and goes to the first line.
    t.add({.place = QStringLiteral("TXTINV"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:1"),
           .byHandler = true,
           .mends = QStringLiteral("Enter took the doctor, and the commission new lines carry, from whatever entry the "
                                   "closed doctor list was last left on"),
           .toRow = 1});
    // A character typed in the box is refused, with a beep and a note under it: the doctor
    // list holds no doctor here and Enter shows the bill's doctor again, so nothing typed
    // there could stand.
    t.add({.place = QStringLiteral("TXTINV"), .key = Qt::Key_M, .does = KeyDoes::Nothing, .byHandler = true,
           .mends = QStringLiteral("a character was typed into the bill's doctor, and Enter then put the doctor back "
                                   "without a word")});
    return t;
}

}  // namespace kesta
