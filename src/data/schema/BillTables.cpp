#include "data/schema/Tables.h"

namespace kesta::schema {

namespace {
using T = ColumnDef::Type;
ColumnDef txt(const char* n) { return {QString::fromLatin1(n), T::Text}; }
ColumnDef num(const char* n) { return {QString::fromLatin1(n), T::Real}; }
ColumnDef whole(const char* n) { return {QString::fromLatin1(n), T::Integer}; }
ColumnDef day(const char* n) { return {QString::fromLatin1(n), T::Date}; }
ColumnDef tim(const char* n) { return {QString::fromLatin1(n), T::Time}; }

// The amount paid (PAYMENT) keeps its paise, as the due and the refund reckoned from it do,
// so a bill's stored figures add up.
QList<ColumnDef> salesColumns()
{
    return {whole("BILL_NO"), day("BILL_DT"), txt("WT_NAME"), whole("SL"), txt("ITEM"), num("QTY"),
            num("RATE"), num("AMOUNT"), txt("DR_NAME"), txt("TS_CODE"), txt("GS_CODE"), txt("TS_TYPE"),
            txt("RPT_REM"), txt("T_CODE"), txt("USER_NAME"), txt("USER_PASS"), txt("USER_TYPE"), tim("TIME"),
            num("PAYMENT"), whole("DISCP"), num("DISCOUNT"), txt("DSAMP"), whole("CPER"), txt("DREF"),
            txt("S_NAME"), txt("AGE"), txt("SEX"), whole("TOT_AMT"), num("DUE_AMT"), num("DLINE"),
            txt("TEST_HEADING"), txt("TEST_GROUP"), whole("TEST_GROUP_CODE"), txt("DINV"), txt("DSH_DES"),
            txt("DUHID"), txt("DMBN"), num("D_COL_CH"), txt("D_SALES_PER"), day("M_DT"), txt("TEST_PLACE")};
}
}  // namespace

QList<TableDef> billTables(Edition)
{
    TableDef sales{QStringLiteral("SALES"), salesColumns()};
    sales.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS SALES_BILL ON SALES (BILL_NO)")
                << QStringLiteral("CREATE INDEX IF NOT EXISTS SALES_DATE ON SALES (BILL_DT, DREF)")
                // The report list finds a patient's bills by reference, name and mobile number.
                << QStringLiteral("CREATE INDEX IF NOT EXISTS SALES_REF ON SALES (DREF)")
                // By name in the list's order, so a name with years of bills gives the grid's
                // first lines without sorting them all; it carries every column the list shows,
                // so those lines are read from the index alone, not from a thousand scattered
                // table pages.
                << QStringLiteral("CREATE INDEX IF NOT EXISTS SALES_NAME_LINES ON SALES (WT_NAME, BILL_DT, BILL_NO, SL, "
                                  "DREF, ITEM, AMOUNT, USER_NAME, TIME)")
                << QStringLiteral("CREATE INDEX IF NOT EXISTS SALES_MOBILE ON SALES (DMBN)")
                // The next reference number is the largest leading number of a reference plus one.
                << QStringLiteral("CREATE INDEX IF NOT EXISTS SALES_REF_NUMBER ON SALES ((DREF*1.0))")
                // A day's reference taken or not, and the day's largest when they restart each day.
                << QStringLiteral("CREATE INDEX IF NOT EXISTS SALES_DAY_REF_NUMBER ON SALES (BILL_DT, (DREF*1.0))");
    TableDef dsale{QStringLiteral("DSALE"),
                   {whole("BILL_NO"), day("BILL_DT"), tim("TIME"), txt("NAME"), num("GROSS"), whole("DISCOUNT"),
                    num("NET_AMOUNT"), num("PAYMENT"), num("DUES"), num("AMT_REFUND"), txt("DREF"),
                    txt("TEST_GROUP"), whole("TEST_GROUP_CODE"), txt("D_SALES_PER"), day("M_DT"),
                    num("D_OUT_AMT")}};
    sales.billKey = QStringLiteral("BILL_NO");
    dsale.billKey = QStringLiteral("BILL_NO");
    for (TableDef* t : {&sales, &dsale}) {
        t->billRefColumn = QStringLiteral("DREF");
        t->billDateColumn = QStringLiteral("BILL_DT");
    }
    // One summary row per bill: a second row with the number would make two bills of one.
    dsale.extra << QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS DSALE_BILL ON DSALE (BILL_NO)")
                << QStringLiteral("CREATE INDEX IF NOT EXISTS DSALE_DATE ON DSALE (BILL_DT, DREF)")
                << QStringLiteral("CREATE INDEX IF NOT EXISTS DSALE_DAY_REF_NUMBER ON DSALE (BILL_DT, (DREF*1.0))");
    // The report desk's copy of one day's bill lines; each desk has its own.
    TableDef tempBill{QStringLiteral("temp_BILL"), salesColumns()};
    tempBill.working = true;
    // Dues collected after billing: one row per collection, never updated. The bill's gross and
    // net keep their paise as the bill's figures give them, and so do the amount received
    // (DUES_RECE) and DUES_BAL, the due after the collection (negative: to be refunded), so a
    // receipt whose bill is gone still adds up; the discount as typed is a whole number.
    TableDef receive{QStringLiteral("RECEIVE"),
                     {day("BL_DT"), txt("NAME"), num("BL_GROSS"), whole("BL_DISC"), num("BL_NET"),
                      num("DUES_RECE"), num("DUES_BAL"), day("REC_DT"), whole("DREC_NO"), txt("DREF")}};
    receive.billKey = QStringLiteral("DREC_NO");
    receive.billRefColumn = QStringLiteral("DREF");
    receive.billDateColumn = QStringLiteral("BL_DT");
    receive.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS RECEIVE_BILL ON RECEIVE (DREC_NO)")
                  << QStringLiteral("CREATE INDEX IF NOT EXISTS RECEIVE_DATE ON RECEIVE (REC_DT)");
    // One row per bill or receipt save, written in the save's own transaction: a desk whose
    // commit answer was lost looks for its save's token to learn whether the save counted.
    TableDef saveToken{QStringLiteral("SAVE_TOKEN"), {txt("TOKEN")}};
    saveToken.extra << QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS SAVE_TOKEN_KEY ON SAVE_TOKEN (TOKEN)");
    return {sales, dsale, tempBill, receive, saveToken};
}

}  // namespace kesta::schema
