#include "data/schema/Tables.h"

#include "data/Settings.h"

namespace kesta::schema {

QList<TableDef> shellTables(Edition edition)
{
    using T = ColumnDef::Type;
    TableDef usm{QStringLiteral("USM"),
                 {{QStringLiteral("USER_NAME"), T::Text},
                  {QStringLiteral("PASS"), T::Text},
                  {QStringLiteral("P_TYPE"), T::Text}}};
    TableDef rpt{QStringLiteral("RPT"),
                 {{QStringLiteral("DPASS"), T::Text},
                  {QStringLiteral("RPTS_TY"), T::Text},
                  {QStringLiteral("VATP"), T::Real},
                  {QStringLiteral("DDISp"), T::Real}}};
    TableDef rptss{QStringLiteral("RPTSS"), {}};
    for (const SettingColumn& c : settingColumns(edition))
        rptss.columns.append({c.column, c.kind == SettingColumn::Kind::Text ? T::Text
                                        : c.kind == SettingColumn::Kind::Single ? T::Real
                                                                                : T::Setting});
    rptss.columns.append({QStringLiteral("D_PRINT_FL"), T::Text});
    rptss.columns.append({QStringLiteral("D_BKP_FL"), T::Text});
    // The report medium the configuration editor keeps: one row, written with the settings
    // row's D_RPT_TY and read back by the editor and the general report's print, so a medium
    // chosen for one print only never becomes the lab's setting.
    TableDef compd{QStringLiteral("COMPD"), {{QStringLiteral("RPT_TYPE"), T::Integer}}};
    return {usm, rpt, rptss, compd};
}

}  // namespace kesta::schema
