#include "data/schema/Tables.h"

namespace kesta::schema {

namespace {

QList<ColumnDef> histoColumns()
{
    using T = ColumnDef::Type;
    const auto txt = [](const char* n) { return ColumnDef{QString::fromLatin1(n), T::Text}; };
    const auto whole = [](const char* n) { return ColumnDef{QString::fromLatin1(n), T::Integer}; };
    return {whole("REF_NO"), {QStringLiteral("REC_DT"), T::Date}, txt("P_NAME"), txt("SPECI"), txt("INV"),
            txt("DR_NAME"), txt("TEST_V"), whole("S_CODE"), txt("TEST_NAME"), txt("SEL_DR"), txt("L_AGE"),
            txt("USER_NAME"),
            // Never holds anything: written empty, like the password column of a bill line.
            txt("USER_PASS"), txt("USER_TYPE"), {QStringLiteral("SAVE_TIME"), T::Time},
            // The bill the report belongs to, the grid row a line came from and that row's
            // heading flag: what loading a saved report back into the form needs.
            whole("BILL_NO"), whole("GRID_ROW"), txt("S_TYPE")};
}

}  // namespace

// Histopathology reports: one row per printed line, the report's header repeated on each,
// in print order (S_CODE). A report is keyed by its reference number and the bill's date, so
// a reference number that restarts each day never reaches another day's report.
QList<TableDef> histoTables(Edition)
{
    TableDef saved{QStringLiteral("PERH_DT"), histoColumns()};
    saved.billKey = QStringLiteral("BILL_NO");
    saved.billRefColumn = QStringLiteral("REF_NO");
    saved.billDateColumn = QStringLiteral("REC_DT");
    saved.holdsReport = true;
    saved.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS PERH_DT_REF ON PERH_DT (REF_NO, REC_DT)")
                << QStringLiteral("CREATE INDEX IF NOT EXISTS PERH_DT_BILL ON PERH_DT (BILL_NO)");
    // The lines a print of this desk sends to the layout.
    TableDef print{QStringLiteral("TEMPH_DT"), histoColumns()};
    print.working = true;
    return {saved, print};
}

}  // namespace kesta::schema
