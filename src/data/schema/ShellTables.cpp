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
    return {usm, rpt, rptss};
}

}  // namespace kesta::schema
