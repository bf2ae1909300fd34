#include "data/schema/Tables.h"

namespace kesta::schema {

// The saved general reports: one row per report line, the report's header repeated on every
// row. A report is the rows of one reference number, test (PAD) and report day, so the same
// reference number on another day is another report. Beside the stored line code as a
// number (S_TYPE, empty for a letter code), the line keeps its range, types and code as
// typed, so a report comes back as it was saved.
QList<TableDef> generalReportTables(Edition)
{
    using T = ColumnDef::Type;
    const auto txt = [](const char* n) { return ColumnDef{QString::fromLatin1(n), T::Text}; };
    const auto whole = [](const char* n) { return ColumnDef{QString::fromLatin1(n), T::Integer}; };
    const QList<ColumnDef> saved{whole("REF_NO"),  {QStringLiteral("REC_DT"), T::Date},
                                 txt("P_NAME"),    txt("SPECI"),
                                 txt("INV"),       txt("Dr_NAME"),
                                 txt("TEST_V"),    whole("S_CODE"),
                                 txt("PAD"),       txt("DR_NAME2"),
                                 txt("TEST_NAME"), txt("AGE"),
                                 txt("S_NAME"),    txt("L_AGE"),
                                 {QStringLiteral("S_TYPE"), T::Real},
                                 txt("NORMAL_R"),  txt("T_TYPE"),
                                 txt("F_TYPE"),    txt("LINE_CODE"),
                                 whole("BILL_NO")};

    TableDef perg{QStringLiteral("PERG_DT"), saved};
    perg.billKey = QStringLiteral("BILL_NO");
    perg.billRefColumn = QStringLiteral("REF_NO");
    perg.billDateColumn = QStringLiteral("REC_DT");
    perg.holdsReport = true;
    perg.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS PERG_DT_REF ON PERG_DT (REF_NO, REC_DT, PAD)")
               << QStringLiteral("CREATE INDEX IF NOT EXISTS PERG_DT_BILL ON PERG_DT (BILL_NO)");

    // Working copies of one desk's connection: the day's saved lines and the print rows of
    // the report last printed, kept for outside print layouts.
    TableDef work{QStringLiteral("temp_PERG_DT"), saved};
    work.working = true;

    TableDef print{QStringLiteral("TEMPG_DT"), {}};
    for (const char* n : {"SPECI", "TEST_NAME", "TEST_V"})
        print.columns << txt(n);
    print.columns << whole("S_CODE");
    for (const char* n : {"NORMAL_R", "SPARE6", "PAT_NAME", "PAT_AGE", "SPARE9", "COLL_DT", "SPARE11", "SPARE12",
                          "REF_NO", "SPARE14"})
        print.columns << txt(n);
    print.columns << whole("D_BL_YN");
    for (const char* n : {"S_TYPE", "SPARE17", "RPT_DT", "INV", "PATH_L1", "PATH_L2", "PATH_L3", "PATH2_L1", "REF_DR",
                          "FT_ST1", "FT_ST2", "FT_ST3", "COMP_NAME", "COMP_AD1", "COMP_AD2", "COMP_AD3", "COMP_AD4",
                          "COMP_AD5"})
        print.columns << txt(n);
    print.working = true;
    return {perg, work, print};
}

}  // namespace kesta::schema
