#pragma once
// Program-wide values that forms hand to each other. They live for the whole run; a test
// resets them with resetGlobals().
#include <QString>
#include <cstdint>

#include "common/Edition.h"

namespace kesta {

struct Globals {
    // The running edition, set by main(); the data layer reads it where it builds the
    // edition's tables. Forms use their own edition() (VbForm), domain code takes a value.
    Edition edition = Edition::Barcode;

    // The user who logged in, and the user the user master verified last (starts as the
    // logged-in user).
    QString LOGIN_USER_NAME;
    QString LOGIN_USER_TYPE;
    QString CUR_USER_NAME;
    QString CUR_USER_TYPE;

    // -1 while some form holds its connection open, 0 otherwise.
    int16_t CONN_OPEN = 0;
    int16_t MENU_LEVEL = 0;
    // -1: report forms fill their report date with today's date when they open.
    int16_t RDT_FLAG = 0;

    QString CUR_TEST_NAME;
    QString WK_S1;
    QString WK_S2;
    QString FIND_CALLER;
    // The bill forms' centre (patient-type) box: the prefix typed so far, then the entry chosen;
    // the collection-centre master sets it to the centre it saved.
    QString SAMPLE_TXT;
    // The sales person or party the new-bill screen took last: it stays for every later bill
    // of the run, also when the screen is closed and opened again, until another is taken.
    QString SALES_PER_TXT;
    // The register form's test box: the test picked or typed last, shown again whenever the
    // form is opened in the run; and -1 once Enter in the empty box has chosen the list's first
    // test, which the next Enter then takes (0 after a character is typed).
    QString TEST_TXT;
    int16_t TLIST_FLAG = 0;
};

Globals& G();
void resetGlobals();

}  // namespace kesta
