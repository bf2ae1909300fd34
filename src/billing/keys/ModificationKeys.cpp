// The keys of the modification screen where they differ from the new-bill screen's handlers.
// Only the date boxes ask whether to leave; Esc in the name box closes the screen; in the
// title and unit boxes Esc opens their list like any other key; elsewhere it does nothing.
#include "billing/BillScreenKeys.h"

namespace kesta {

namespace {

KeyRow row(const char* place, int key, KeyDoes does, const char* to = nullptr, bool byHandler = false,
           const char* mends = nullptr)
{
    return KeyRow{QString::fromLatin1(place), key, does, to ? QString::fromLatin1(to) : QString(), byHandler,
                  mends ? QString::fromLatin1(mends) : QString()};
}

}  // namespace

BillScreenKeys modificationKeys()
{
    BillScreenKeys t;
    // The dates: Esc asks whether to leave; Enter, Tab and Shift+Tab all lead on to the
    // reference (leaving the bill date any way runs the same step).
    t.add(row("TXTRDT", Qt::Key_Escape, KeyDoes::AsksQuit));
    t.add(row("TXTMDT", Qt::Key_Escape, KeyDoes::AsksQuit));
    t.add(row("TXTRDT", Qt::Key_Return, KeyDoes::MovesTo, "TXTREF", true));
    t.add(row("TXTRDT", Qt::Key_Tab, KeyDoes::MovesTo, "TXTREF", true));
    t.add(row("TXTRDT", Qt::Key_Backtab, KeyDoes::MovesTo, "TXTREF", true));
    t.add(row("TXTMDT", Qt::Key_Return, KeyDoes::MovesTo, "TXTREF", true));
    // The reference: Enter takes the bill up and the grid gets the focus on its first line.
    t.add(row("TXTREF", Qt::Key_Return, KeyDoes::MovesTo, "MF2:1", true));

    // Esc that is no quit key here.
    for (const char* place : {"TXTREF", "txtmob", "TXTSAMP", "txtage", "LBLTOT", "txtdisp", "TXTCOL_CH", "txtpay",
                              "TXT_SALES_PER", "Command6", "Command3", "CMDDEL", "List2"})
        t.add(row(place, Qt::Key_Escape, KeyDoes::Nothing));
    t.add(row("txtyfm", Qt::Key_Escape, KeyDoes::OpensList, "List2"));
    t.add(row("txtname", Qt::Key_Escape, KeyDoes::ClosesScreen, nullptr, false,
              "asks first when the bill was changed since it was loaded: closing at once would lose the changes"));
    KeyRow escDoctor = row("TXTINV", Qt::Key_Escape, KeyDoes::MovesTo, "MF2:1", true);
    escDoctor.toRow = 1;
    t.add(escDoctor);

    // The header path under Enter.
    t.add(row("txtname", Qt::Key_Return, KeyDoes::MovesTo, "txtage", true));
    t.add(row("txtage", Qt::Key_Return, KeyDoes::OpensList, "List2", true));
    t.add(row("txtyfm", Qt::Key_Return, KeyDoes::MovesTo, "TXTINV", true));
    // The doctor: Enter in the box or in its list leads to the first line's test name; the
    // Down arrow and F3 do nothing in the box (F3 adds a doctor in the list).
    KeyRow enterDoctor = row("TXTINV", Qt::Key_Return, KeyDoes::MovesTo, "MF2:1", true);
    enterDoctor.toRow = 1;
    t.add(enterDoctor);
    KeyRow enterDoctorList = row("DLIST", Qt::Key_Return, KeyDoes::MovesTo, "MF2:1", true);
    enterDoctorList.toRow = 1;
    t.add(enterDoctorList);
    t.add(row("TXTINV", Qt::Key_Down, KeyDoes::Nothing));
    t.add(row("TXTINV", Qt::Key_F3, KeyDoes::Nothing));
    // A letter in the box of a loaded bill starts a new search in the doctor list: the box is
    // entered with the bill's doctor selected (the sales-person box with its sales person).
    t.add(row("TXTINV", Qt::Key_M, KeyDoes::ShowsList, "DLIST", true,
              "a letter typed in the box was added to the loaded doctor's title and name, which no doctor of the "
              "list holds, so every key was refused without a sign and Enter kept the old doctor"));
    // The sales person: leaving the box leads on as Enter does, whatever takes the focus,
    // except its own list.
    t.add(row("TXT_SALES_PER", Qt::Key_Tab, KeyDoes::MovesTo, "txtdisp", true));
    t.add(row("TXT_SALES_PER", Qt::Key_Backtab, KeyDoes::MovesTo, "txtdisp", true));
    KeyRow downSales = row("TXT_SALES_PER", Qt::Key_Down, KeyDoes::OpensList, "DLIST", true,
                           "leaving the box for its list would lead on to the discount at once, so the list could "
                           "never be used; and Down entered the list one name below the last entry any type-ahead box "
                           "of the screen had matched, passing over the name the typing had found: the list keeps the "
                           "focus, entered on the name it shows chosen");
    downSales.toShownEntry = true;
    t.add(downSales);
    // The test group: Down enters the group list where the typing stands.
    KeyRow downGroup = row("TXTGP", Qt::Key_Down, KeyDoes::OpensList, "List6", true,
                           "Down entered the group list one entry below the last entry any type-ahead box of the "
                           "screen had matched, passing over the group the typing had found: the list is entered on "
                           "the group it shows chosen");
    downGroup.toShownEntry = true;
    t.add(downGroup);

    // The grid: Esc on a test name opens the search again as it stood, and on any other
    // cell does nothing; F2 goes to the discount whatever the mode; Enter walks right up to
    // the test code and ends the line there.
    t.add(row("MF2:1", Qt::Key_Escape, KeyDoes::SearchesAgain, nullptr, true));
    t.add(row("MF2", Qt::Key_Escape, KeyDoes::Nothing, nullptr, false,
              "the cell editor would open with the Esc character typed into the cell"));
    t.add(row("MF2", Qt::Key_F2, KeyDoes::MovesTo, "txtdisp"));
    for (const int key : {Qt::Key_F9, Qt::Key_F10, Qt::Key_F12})
        t.add(row("MF2", key, KeyDoes::Nothing, nullptr, true));
    // The cell editor's Esc leaves the cell as it was and gives the grid back its focus.
    t.add(row("TEXT2:1", Qt::Key_Escape, KeyDoes::MovesTo, "MF2:1", true));
    // Down in the test name enters the test list on the test the typing found.
    KeyRow downTest = row("TEXT2:1", Qt::Key_Down, KeyDoes::OpensList, "List1", true,
                          "Down entered the test list one entry below the last entry any type-ahead box of the "
                          "screen had matched, passing over the test the typing had found: the list is entered on "
                          "the test it shows chosen");
    downTest.toShownEntry = true;
    t.add(downTest);
    // The pick lists keep their own keys: Esc leaves each one open where it stands.
    for (const char* place : {"List1", "DLIST", "SAMPLIST"})
        t.add(row(place, Qt::Key_Escape, KeyDoes::Nothing));
    t.add(row("MF2:1", Qt::Key_Return, KeyDoes::MovesTo, "MF2:2", true));
    t.enterOnEmptyNameEndsLines();
    t.add(row("MF2:2", Qt::Key_Return, KeyDoes::MovesTo, "MF2:3", true));
    t.add(row("MF2:3", Qt::Key_Return, KeyDoes::MovesTo, "MF2:4", true));
    t.add(row("MF2:7", Qt::Key_Return, KeyDoes::MovesTo, "MF2:8", true));
    t.add(row("MF2:8", Qt::Key_Return, KeyDoes::EndsLine, nullptr, true));

    // The amounts under Enter.
    t.add(row("LBLTOT", Qt::Key_Return, KeyDoes::MovesTo, "txtdisp", true));
    t.add(row("txtdisp", Qt::Key_Return, KeyDoes::MovesTo, "TXTCOL_CH", true));
    t.add(row("TXTCOL_CH", Qt::Key_Return, KeyDoes::MovesTo, "txtpay", true));
    t.add(row("txtpay", Qt::Key_Return, KeyDoes::MovesTo, "Command6", true));
    t.add(row("TXT_SALES_PER", Qt::Key_Return, KeyDoes::MovesTo, "txtdisp", true));

    // The title box
    t.add(row("txtmr", Qt::Key_Escape, KeyDoes::OpensList, "List4"));
    t.add(row("txtmr", Qt::Key_M, KeyDoes::OpensList, "List4", true));
    t.add(row("txtmr", Qt::Key_Backspace, KeyDoes::OpensList, "List4", true));
    t.add(row("txtmr", Qt::Key_Return, KeyDoes::MovesTo, "txtname", true));
    t.add(row("List4", Qt::Key_Return, KeyDoes::MovesTo, "txtname", true));
    return t;
}

}  // namespace kesta
