#include "data/schema/Tables.h"

namespace kesta::schema {

// Saved results of value-based reports (one row per saved line of the result grid, the
// report header repeated on each) and the report note lines saved per bill. The report desk
// writes them when a report is printed and reads them back when the bill is loaded again.
QList<TableDef> reportTables(Edition)
{
    using T = ColumnDef::Type;
    const auto txt = [](const char* n) { return ColumnDef{QString::fromLatin1(n), T::Text}; };
    const auto whole = [](const char* n) { return ColumnDef{QString::fromLatin1(n), T::Integer}; };

    TableDef perDt{QStringLiteral("PER_DT"),
                   {whole("REF_NO"), {QStringLiteral("REC_DT"), T::Date}, txt("P_NAME"), txt("SPECI"), txt("INV"),
                    txt("P_DR"), txt("DESCRIPTION"), txt("TEST_V"), whole("GRID_ROW"), txt("TEST_NAME"),
                    txt("DR_NAME"), txt("AGE"), txt("S_NAME"), txt("L_AGE"), txt("NORMAL_R"), txt("T_TYPE"),
                    whole("T_CODE"), txt("F_TYPE"), txt("S_TYPE"), txt("TS_CODE"), txt("TEST_GROUP_CODE"),
                    txt("TS_TYPE"), txt("USER_NAME"),
                    // Never holds anything: written empty, like the password column of a bill line.
                    txt("USER_PASS"), txt("USER_TYPE"), txt("TIME"), txt("DCARD"), txt("CDT"), txt("DMETHOD"),
                    whole("BILL_NO"), whole("D_BL_YN")}};
    // The bill loader looks results up by reference number and day, the report list and the
    // deletions by bill number, the report list also by patient name.
    perDt.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS PER_DT_REF ON PER_DT (REF_NO, REC_DT)")
                << QStringLiteral("CREATE INDEX IF NOT EXISTS PER_DT_BILL ON PER_DT (BILL_NO)")
                // By name with what tells a bill's tests apart, so the report list counts a
                // common name's saved tests from the index alone.
                << QStringLiteral("CREATE INDEX IF NOT EXISTS PER_DT_NAME_TEST ON PER_DT (P_NAME, BILL_NO, REF_NO, "
                                  "TS_CODE, TEST_NAME)");

    perDt.billKey = QStringLiteral("BILL_NO");
    perDt.billRefColumn = QStringLiteral("REF_NO");
    perDt.billDateColumn = QStringLiteral("REC_DT");
    perDt.holdsReport = true;

    TableDef notes{QStringLiteral("DNOTE_PER"), {}};
    for (int i = 1; i <= 10; ++i)
        notes.columns << ColumnDef{QStringLiteral("DNT%1").arg(i), T::Text};
    notes.columns << txt("DREF") << whole("BILL_NO");
    notes.billKey = QStringLiteral("BILL_NO");
    notes.billRefColumn = QStringLiteral("DREF");
    notes.holdsReport = true;
    notes.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS DNOTE_PER_BILL ON DNOTE_PER (BILL_NO)");
    return {perDt, notes};
}

}  // namespace kesta::schema
