#include "data/schema/Tables.h"

namespace kesta::schema {

// The print rows of the report desk: TEMP_DT holds the last report saved on screen, one row
// per printed line with the whole report header repeated; TEMP_DT_PRINT the rows of the
// tests chosen for one print. Both are rewritten on every save and every print choice, so
// each desk keeps its own as temporary tables of its connection.
namespace {
QList<ColumnDef> printRowColumns(Edition edition)
{
    using T = ColumnDef::Type;
    const char* names[] = {"D_SPECIMEN", "DESCRIPTION", "TEST_V", "S_CODE", "N_V", "D_UNIT", "D_NAME", "D_AGE",
                           "SL", "D_CARD", "D_DATE", "DMETHOD", "TS_CODE", "DREF", "TEST_GROUP_CODE", "D_BL_YN",
                           "S_TYPE", "D_SPARE", "D_RPT_DT", "D_INVESTI", "D_DR1_LN1", "D_DR1_LN2", "D_DR1_LN3",
                           "D_DR2_LN1", "D_REF_DR", "D_FT_ST1", "D_FT_ST2", "D_FT_ST3", "D_COMP_NAME",
                           "D_COMP_AD1", "D_COMP_AD2", "D_COMP_AD3", "D_COMP_AD4", "D_COMP_AD5", "TEST_GROUP",
                           "TEST_GROUP_SL", "D_MOBILE", "RPT_NM"};
    const QStringList numeric{QStringLiteral("S_CODE"), QStringLiteral("SL"), QStringLiteral("TEST_GROUP_CODE"),
                              QStringLiteral("D_BL_YN"), QStringLiteral("TEST_GROUP_SL")};
    QList<ColumnDef> out;
    for (const char* n : names) {
        const QString name = QString::fromLatin1(n);
        out << ColumnDef{name, numeric.contains(name) ? T::Integer : T::Text};
    }
    // The older edition keeps no report name per test.
    if (edition == Edition::Sms)
        out.removeLast();
    return out;
}
}  // namespace

QList<TableDef> reportWorkTables(Edition edition)
{
    TableDef work{QStringLiteral("TEMP_DT"), printRowColumns(edition)};
    work.working = true;
    TableDef print{QStringLiteral("TEMP_DT_PRINT"), printRowColumns(edition)};
    print.working = true;
    return {work, print};
}

}  // namespace kesta::schema
