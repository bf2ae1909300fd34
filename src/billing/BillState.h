#pragma once
// Values of the bill screens that live for the whole run and that other forms read or
// write (the add-doctor dialog writes the doctor, the printouts read the gross total).
// Values that only one screen uses are members of that screen.
#include <QString>
#include <cstdint>

namespace kesta {

struct BillGlobals {
    // The grid cell being edited: line and column (1 = the test name).
    int16_t BILL_ROW = 1;
    int16_t BILL_COL = 1;
    // Commission percentage of the referring doctor chosen for the bill; every line added
    // afterwards carries it in its DRCP column.
    int16_t BILL_DRCP = 0;
    // Gross total of the bill on the screen.
    int32_t BILL_GROSS = 0;

    // The doctor as shown in the doctor box (title, blank, name) and the name alone.
    QString SEL_TEXT;
    QString SEL_DOCTOR;
    // -1: a doctor has been handed to the doctor box, whose next Enter moves on to the grid.
    int16_t DLIST_FLAG = 0;
    // "SALE" while the doctor list serves the sales-person box; the sales person as shown.
    QString SALES_PER_SEL;
    QString SALES_PER_TXT;

    // Copies of header boxes that other forms pick up.
    QString SEL_MR;
    QString SEL_AGE;
    QString SEL_YFM;
    // The age unit last taken from the age-unit list.
    QString PICK_LIST2;
    // The patient type (the centre box's value) lives in Globals as SAMPLE_TXT: the
    // collection-centre master sets it too.
    // The part of the typed test name that matched a pick-list entry last.
    QString SEARCH_TEXT;

    // Overtype switch of the age box (set and toggled by the report desk's editor).
    int16_t KEY_FLAG = 0;
};

BillGlobals& B();
void resetBillGlobals();

}  // namespace kesta
