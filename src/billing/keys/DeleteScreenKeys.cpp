// The keys of the delete screen where they differ from the new-bill screen's handlers. Nothing
// typed on this screen is saved and only the name box leaves it, so Esc asks nothing anywhere:
// in the name box it closes the screen, in the age-unit box it opens the unit list as any key
// does there, and elsewhere it does nothing.
#include "billing/BillScreenKeys.h"

namespace kesta {

BillScreenKeys deleteScreenKeys()
{
    BillScreenKeys t;

    // Date and reference number: Enter in the reference box shows the bill of that day and
    // DELETE takes the focus; the date box is reached from it by the Up arrow.
    t.byHandler("TXTRDT", Qt::Key_Return, KeyDoes::MovesTo, "TXTREF");
    t.byHandler("TXTREF", Qt::Key_Return, KeyDoes::MovesTo, "Command6");
    t.byHandler("TXTREF", Qt::Key_Up, KeyDoes::MovesTo, "TXTRDT");
    t.nothing("TXTRDT", Qt::Key_Escape);
    t.nothing("TXTREF", Qt::Key_Escape);

    // The collection-centre box: the first Enter in the empty box shows the centres, the
    // next takes the one shown.
    // With the list closed, Enter keeps the centre the box shows.
    t.add({.place = QStringLiteral("TXTSAMP"), .key = Qt::Key_Return, .does = KeyDoes::ShowsList,
           .to = QStringLiteral("SAMPLIST"), .byHandler = true,
           .mends = QStringLiteral("Enter with the list closed took the entry the hidden list last showed")});
    t.byHandler("TXTSAMP", Qt::Key_Down, KeyDoes::OpensList, "SAMPLIST");
    t.nothing("TXTSAMP", Qt::Key_Escape);
    t.byHandler("SAMPLIST", Qt::Key_Return, KeyDoes::MovesTo, "txtmr");
    t.nothing("SAMPLIST", Qt::Key_Escape);

    // Name, age, age unit and sex, doctor.
    t.byHandler("txtname", Qt::Key_Escape, KeyDoes::ClosesScreen);
    t.byHandler("txtname", Qt::Key_Return, KeyDoes::MovesTo, "txtage");
    t.byHandler("txtname", Qt::Key_F10, KeyDoes::MovesTo, "TXTPASS");
    t.byHandler("txtage", Qt::Key_Return, KeyDoes::OpensList, "List2");
    t.nothing("txtage", Qt::Key_Escape);
    t.add({.place = QStringLiteral("txtyfm"), .key = Qt::Key_Escape, .does = KeyDoes::OpensList,
           .to = QStringLiteral("List2")});
    t.byHandler("txtyfm", Qt::Key_Return, KeyDoes::MovesTo, "TXTINV");
    t.nothing("List2", Qt::Key_Escape);
    t.nothing("TXTINV", Qt::Key_Escape);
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
    // A test taken stays on its line: the quantity after the editor, the test name after the list.
    t.add({.place = QStringLiteral("TEXT2:1"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:2"),
           .byHandler = true, .toRow = KeyRow::SameLine});
    t.add({.place = QStringLiteral("List1"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:1"),
           .byHandler = true, .toRow = KeyRow::SameLine});

    // The totals: however the total box is left, the discount box is next; then the amount
    // paid and DELETE.
    t.byHandler("LBLTOT", Qt::Key_Return, KeyDoes::MovesTo, "txtdisp");
    t.byHandler("LBLTOT", Qt::Key_Backtab, KeyDoes::MovesTo, "txtdisp");
    t.nothing("LBLTOT", Qt::Key_Escape);
    t.byHandler("txtdisp", Qt::Key_Return, KeyDoes::MovesTo, "txtpay");
    t.nothing("txtdisp", Qt::Key_Escape);
    t.byHandler("txtpay", Qt::Key_Return, KeyDoes::MovesTo, "Command6");
    t.nothing("txtpay", Qt::Key_Escape);
    t.nothing("Command6", Qt::Key_Escape);
    // Tab from DELETE reaches QUIT and nothing more: QUIT closes only when it is pressed
    t.add({.place = QStringLiteral("Command6"), .key = Qt::Key_Tab, .does = KeyDoes::MovesTo,
           .to = QStringLiteral("Command2"), .byHandler = true,
           .mends = QStringLiteral("QUIT closed the screen as soon as it took the focus, so Tab could never pass it: "
                                   "the supervisor password and the boxes after it were out of reach of the keys, "
                                   "and a Tab from DELETE left the screen: it acts on a press alone")});

    // The doctor box
    // Typed as a plain box. After the look-up Enter keeps the bill's doctor and goes to the
    // first line; after Backspace, which forgets the doctor, Enter opens the doctor list, and
    // Enter there takes the doctor for the first line.
    t.add({.place = QStringLiteral("TXTINV"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:1"),
           .byHandler = true,
           .mends = QStringLiteral("Enter took the doctor, and the commission new lines carry, from whatever entry the "
                                   "closed doctor list was last left on"),
           .toRow = 1});
    t.add({.place = QStringLiteral("TXTINV"), .key = Qt::Key_Return, .does = KeyDoes::OpensList, .to = QStringLiteral("DLIST"),
           .byHandler = true});
    // So does Enter after letters typed over the bill's doctor, which the box is entered with
    // selected: the list opens on the first doctor they name.
    t.add({.place = QStringLiteral("TXTINV"), .key = Qt::Key_Return, .does = KeyDoes::OpensList, .to = QStringLiteral("DLIST"),
           .byHandler = true,
           .mends = QStringLiteral("letters typed in the box were dropped at Enter for the bill's doctor without a "
                                   "word")});
    t.add({.place = QStringLiteral("DLIST"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:1"),
           .byHandler = true, .toRow = 1});

    // The title box
    // Esc, too, opens the title list, as every key but Enter does there.
    t.add({.place = QStringLiteral("txtmr"), .key = Qt::Key_Escape, .does = KeyDoes::OpensList, .to = QStringLiteral("List4")});
    t.add({.place = QStringLiteral("txtmr"), .key = Qt::Key_M, .does = KeyDoes::OpensList, .to = QStringLiteral("List4"),
           .byHandler = true});
    return t;
}

}  // namespace kesta
