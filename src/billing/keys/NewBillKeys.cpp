// The new-bill screen's keys. Its handlers are the bill screens' own, so every row here only
// says what the handler does: Esc asks whether to leave in every box, in the grid and on the
// print buttons, but in the doctor box it takes the doctor highlighted and goes to the grid;
// Enter on a line without a test ends the lines; Down in the test name enters the test list on
// the test the typing found, and so do Down in the doctor and sales-person boxes into the
// doctor list; a test taken in its editor leads to the next line; F2 leaves the choice of a
// test as it leaves the grid; Tab from PRINT only moves onto QUIT; an ADM user's Up from the
// bill date asks for the supervisor password before the bill number opens.
#include "billing/BillScreenKeys.h"

namespace kesta {

BillScreenKeys newBillKeys()
{
    BillScreenKeys t;
    for (const char* place : {"TXTRDT", "TXTREF", "txtmob", "TXTSAMP", "txtmr", "txtname", "txtage", "txtyfm",
                              "MF2", "txtdisp", "TXTCOL_CH", "txtpay", "Command3", "Command6"})
        t.add({.place = QString::fromLatin1(place), .key = Qt::Key_Escape, .does = KeyDoes::AsksQuit, .byHandler = true});
    t.add({.place = QStringLiteral("TXTINV"), .key = Qt::Key_Escape, .does = KeyDoes::MovesTo, .to = QStringLiteral("MF2:1"),
           .byHandler = true});
    // On a test name Esc asks too; answered No, it takes up a search typed as it stood, and
    // with none typed it leaves the grid as it was.
    t.add({.place = QStringLiteral("MF2:1"), .key = Qt::Key_Escape, .does = KeyDoes::AsksQuit, .byHandler = true,
           .mends = QStringLiteral("answered No with no test typed, the test list opened over the grid with no test "
                                   "chosen in it, and nothing but Enter or Esc closed it")});
    // F2 leaves the choice of a test, as the hint under the grid says: the test list and its
    // editor close and the discount is next, as after F2 on the grid.
    for (const char* place : {"TEXT2:1", "List1"})
        t.add({.place = QString::fromLatin1(place), .key = Qt::Key_F2, .does = KeyDoes::MovesTo,
               .to = QStringLiteral("txtdisp"), .byHandler = true,
               .mends = QStringLiteral("F2, which the hint under the grid names for leaving the choice of a test, did "
                                       "nothing in the test list or its editor, which stayed open over the grid")});
    t.enterOnEmptyNameEndsLines();
    // Down in the test name enters the test list on the test the typing found.
    t.add({.place = QStringLiteral("TEXT2:1"), .key = Qt::Key_Down, .does = KeyDoes::OpensList,
           .to = QStringLiteral("List1"), .byHandler = true,
           .mends = QStringLiteral("Down entered the test list one entry below the last entry any type-ahead box had "
                                   "matched, so the test the typing had found was passed over: the list is entered on "
                                   "the test it shows chosen"),
           .toShownEntry = true});
    // A test taken by Enter in the editor is written on its line and the cursor goes on to
    // the next line's test name, as after a test taken in the list.
    t.add({.place = QStringLiteral("TEXT2:1"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo,
           .to = QStringLiteral("MF2:1"), .byHandler = true,
           .mends = QStringLiteral("a test taken in the editor left the cursor on its own line's test name, where the "
                                   "next name typed was billed in its place and the test taken was lost"),
           .toRow = 2});
    // Down in the doctor and sales-person boxes enters the doctor list on the name the typing
    // found.
    for (const char* place : {"TXTINV", "TXT_SALES_PER"})
        t.add({.place = QString::fromLatin1(place), .key = Qt::Key_Down, .does = KeyDoes::OpensList,
               .to = QStringLiteral("DLIST"), .byHandler = true,
               .mends = QStringLiteral("Down entered the doctor list one name below the last entry any type-ahead box "
                                       "had matched, so the name the typing had found was passed over: the list is "
                                       "entered on the name it shows chosen"),
               .toShownEntry = true});
    // The bill number is typed over only after the supervisor password: an ADM user's Up
    // from the bill date leads to the password box.
    t.add({.place = QStringLiteral("TXTRDT"), .key = Qt::Key_Up, .does = KeyDoes::MovesTo,
           .to = QStringLiteral("TXTPASS"), .byHandler = true,
           .mends = QStringLiteral("an ADM user's Up arrow opened the bill number without the supervisor password, and "
                                   "a number typed over it replaced the stored bill of that number at the save")});
    // Tab from PRINT reaches QUIT and nothing more: QUIT closes only when it is pressed
    t.add({.place = QStringLiteral("Command3"), .key = Qt::Key_Tab, .does = KeyDoes::MovesTo,
           .to = QStringLiteral("Command2"), .byHandler = true,
           .mends = QStringLiteral("QUIT closed the screen as soon as it took the focus, so a Tab from PRINT dropped "
                                   "the bill being typed: it acts on a press alone")});
    // A letter in the box over the doctor taken starts a new search in the doctor list: the
    // box is entered again with the doctor taken selected (the sales-person box with its
    // sales person).
    t.add({.place = QStringLiteral("TXTINV"), .key = Qt::Key_M, .does = KeyDoes::ShowsList, .to = QStringLiteral("DLIST"),
           .byHandler = true,
           .mends = QStringLiteral("a letter typed in the box entered again was added to the title and name of the "
                                   "doctor taken, which no doctor of the list holds, so every key was refused without "
                                   "a sign and Enter kept that doctor")});
    return t;
}

}  // namespace kesta
