/*
 * Describes the tables for doctors, test groups and other small masters, and those for tests,
 * their result lines and the ready-made templates. Both functions only build lists of table
 * definitions with index statements as text; nothing here opens a database. The first gives the
 * same tables whatever the edition, while the second adds report name columns for one edition. No
 * index here is unique, so these statements let two rows share a name or code.
 */
#include "data/schema/Tables.h"

namespace kesta::schema {

namespace {
using T = ColumnDef::Type;
// These helpers sit in an unnamed namespace, so the same names in BillTables.cpp do not clash at
// link time.
ColumnDef txt(const char* n) { return {QString::fromLatin1(n), T::Text}; }
ColumnDef num(const char* n) { return {QString::fromLatin1(n), T::Real}; }
ColumnDef whole(const char* n) { return {QString::fromLatin1(n), T::Integer}; }
ColumnDef tim(const char* n) { return {QString::fromLatin1(n), T::Time}; }
}  // namespace

QList<TableDef> masterTables(Edition)
{
    // The rows are filled by member position. DNMK's two empty braces stand for the members before
    // the index statements, so reordering TableDef's members would break that row; the shorter
    // rows leave the rest at their defaults.
    return {
        // Referring doctors and sales persons. Columns 3 to 6 keep who saved the row and when;
        // the password position stays empty.
        {QStringLiteral("DNMK"),
         {txt("DR_NAME"), txt("SN"), txt("USER_NAME"), txt("USER_PASS"), txt("USER_TYPE"), tim("S_TIME"),
          num("CPER")},
         {},
         {},
         {QStringLiteral("CREATE INDEX IF NOT EXISTS DNMK_NAME ON DNMK (DR_NAME)")}},
        {QStringLiteral("TMGP"),
         {txt("TEST_GROUP"), num("TEST_GROUP_CODE"), num("TEST_GROUP_SL"), txt("TEST_GROUP_PRINT_NAME")}},
        {QStringLiteral("GN_MAST"), {txt("GN_CODE"), txt("GN_NAME"), num("GN_SL")}},
        {QStringLiteral("DSPECIMAN"), {txt("DSP_NAME")}},
        {QStringLiteral("DOCTOR1"), {txt("FIELD1"), txt("FIELD2"), txt("FIELD3"), txt("FIELD4")}},
        {QStringLiteral("DOCTOR2"), {txt("FIELD1"), txt("FIELD2"), txt("FIELD3"), txt("FIELD4")}},
        {QStringLiteral("MWI"), {txt("DESC"), txt("D_VALUE")}},
        {QStringLiteral("SAMPS"), {whole("UN_NO"), txt("UN_NAME")}},
    };
}

QList<TableDef> testTables(Edition edition)
{
    const bool newer = edition == Edition::Barcode;
    TableDef tnmk{QStringLiteral("TNMK"),
                  {txt("TEST_NAME"), whole("T_CODE"), txt("AKEY"), txt("DV"), txt("PV"), txt("TS_TYPE"),
                   num("T_PRICE"), txt("ENTRY_USER"), txt("ENTRY_PASS"), txt("ENTRY_UTYPE"), tim("ENTRY_TIME"),
                   txt("TEST_GROUP"), txt("T_GROUP_CODE"), txt("RPT_TYPE")}};
    // Appended last, so the columns before it keep the same positions in both cases.
    if (newer)
        tnmk.columns << txt("RPT_NM");
    TableDef bnmk{QStringLiteral("BNMK"),
                  {txt("TEST_NAME"), whole("T_CODE"), txt("TEST_CODE"), num("PRICE"), txt("TS_TYPE"),
                   txt("TS_CODE"), txt("GS_CODE"), txt("ENTRY_USER"), txt("ENTRY_PASS"), txt("ENTRY_UTYPE"),
                   tim("ENTRY_TIME"), num("DLINE"), txt("TEST_HEADING"), txt("TEST_GROUP"),
                   txt("TEST_GROUP_CODE"), txt("DSHORT_DES"), num("PRICE_CGS"), num("PRICE_LAB"),
                   txt("RPT_TYPE"), txt("TEST_PLACE")}};
    if (newer)
        bnmk.columns << txt("B_RPT_NM");
    // TSDT and TSDT1 start from this one list but each holds its own copy, so a column added to
    // one later does not reach the other; the report name is therefore appended twice below.
    const QList<ColumnDef> templateColumns = {
        txt("TEST_NAME"), txt("DESCRIPTION"), txt("TEST_V"), txt("NORMAL_R"), txt("T_TYPE"), whole("T_CODE"),
        txt("f_type"), txt("S_TYPE"), txt("TS_CODE"), txt("GS_CODE"), num("PRICE"), txt("TS_TYPE"),
        txt("ENTRY_USER"), txt("ENTRY_PASS"), txt("ENTRY_UTYPE"), tim("ENTRY_TIME"), txt("T_HEADING"),
        txt("TEST_GROUP"), txt("TEST_GROUP_CODE"), txt("DMETHOD"), txt("DSHORT_DES"), num("PRICE_CGS"),
        num("PRICE_LAB"), txt("RPT_TYPE"), txt("T_PLACE")};
    TableDef tsdt{QStringLiteral("TSDT"), templateColumns};
    TableDef tsdt1{QStringLiteral("TSDT1"), templateColumns};
    if (newer) {
        tsdt.columns << txt("RPT_NM");
        tsdt1.columns << txt("RPT_NM");
    }
    TableDef dnote{QStringLiteral("DNOTE"), {txt("TS_CODE")}};
    // Runs from 1 to 10 inclusive, giving DNT1 to DNT10 after TS_CODE.
    for (int i = 1; i <= 10; ++i)
        dnote.columns << ColumnDef{QStringLiteral("DNT%1").arg(i), T::Text};
    // The lookups the desk makes per bill line and per report line, by name or code.
    tnmk.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS TNMK_NAME ON TNMK (TEST_NAME)");
    bnmk.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS BNMK_NAME ON BNMK (TEST_NAME)")
               << QStringLiteral("CREATE INDEX IF NOT EXISTS BNMK_GROUP ON BNMK (TEST_GROUP)");
    // TEST_NAME leads, so this index serves a search by name alone or by name and T_CODE, but not
    // one by T_CODE alone.
    tsdt.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS TSDT_NAME ON TSDT (TEST_NAME, T_CODE)")
               << QStringLiteral("CREATE INDEX IF NOT EXISTS TSDT_CODE ON TSDT (TS_CODE)");
    tsdt1.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS TSDT1_NAME ON TSDT1 (TEST_NAME, T_CODE)");
    dnote.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS DNOTE_CODE ON DNOTE (TS_CODE)");
    // The list takes copies, so changes to the five definitions must come before this line; a
    // later one would not reach the result.
    QList<TableDef> tables{tnmk, bnmk, tsdt, tsdt1, dnote};
    // Ready-made result templates, one table per kind of examination; the template loader
    // copies their lines into TSDT and nothing writes them.
    for (const char* stock : {"BIOENT", "WIDENT", "BONENT", "CSFENT", "CULENT", "SEMENT", "STLENT", "URENT"})
        tables << TableDef{QString::fromLatin1(stock),
                           {txt("DES"), txt("RES"), txt("NORMAL"), txt("HLP"), txt("UNIT"), num("REM")}};
    return tables;
}

}  // namespace kesta::schema
