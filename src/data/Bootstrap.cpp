#include "data/Bootstrap.h"

#include "common/AppPaths.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Settings.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

namespace kesta {

namespace {

// Settings of a new installation: plain paper with the heading printed, reports on the
// layouts at font size 11 with the method column, the report button shown, margins and
// positions in twips.
QVariantMap settingDefaults(const QString& dataFile)
{
    return {
        {QStringLiteral("DTPM"), 1440}, {QStringLiteral("DBDL"), 40}, {QStringLiteral("DftM"), 720},
        {QStringLiteral("DlFM"), 360}, {QStringLiteral("DrTM"), 360},
        {QStringLiteral("D_TOP_MRJ_WHD"), 360}, {QStringLiteral("D_BOTT_MRJ_WHD"), 360},
        {QStringLiteral("D_LEFT_MRJ_WHD"), 720},
        {QStringLiteral("D_TM_SHOW"), 1}, {QStringLiteral("D_PATH_DET"), 1},
        {QStringLiteral("D_LN1_SHOW"), 1}, {QStringLiteral("D_LN2_SHOW"), 1},
        {QStringLiteral("D_LN3_SHOW"), 1}, {QStringLiteral("D_LN4_SHOW"), 1},
        {QStringLiteral("D_COMP_NAME"), QStringLiteral("DIAGNOSTIC LABORATORY")},
        {QStringLiteral("D_COMP_AD1"), QString()}, {QStringLiteral("D_COMP_AD2"), QString()},
        {QStringLiteral("D_COMP_AD3"), QString()}, {QStringLiteral("D_COMP_AD4"), QString()},
        {QStringLiteral("D_COMP_AD5"), QString()},
        {QStringLiteral("D_FOOTER_PRINT"), 0},
        {QStringLiteral("D_FT_ST1"), QStringLiteral(" ")}, {QStringLiteral("D_FT_ST2"), QStringLiteral(" ")},
        {QStringLiteral("D_FT_ST3"), QStringLiteral(" ")},
        {QStringLiteral("D_END_RPT"), 1}, {QStringLiteral("D_LOGO_FL"), QString()},
        {QStringLiteral("D_DIGIT_SIG_FL"), QString()},
        {QStringLiteral("D_LOGO_TOP"), 100}, {QStringLiteral("D_LOGO_LEFT"), 100},
        {QStringLiteral("D_LOGO_WD"), 1200}, {QStringLiteral("D_LOGO_HT"), 1200},
        {QStringLiteral("D_DG_TOP"), 0}, {QStringLiteral("D_DG_HT"), 600},
        {QStringLiteral("D_DG_WD"), 1800}, {QStringLiteral("D_DG_LEFT"), 8000},
        {QStringLiteral("D_RPT_TY"), 0}, {QStringLiteral("D_FT_SZ"), 11},
        {QStringLiteral("D_MTHD_SHOW"), 1}, {QStringLiteral("D_PRINT_MOD"), QStringLiteral("D")},
        {QStringLiteral("D_VL_UN"), 0}, {QStringLiteral("d_kot_printer"), QString()},
        {QStringLiteral("d_bill_printer"), QString()},
        {QStringLiteral("D_DIS_PER"), 0}, {QStringLiteral("D_FRM_CL_SHOW"), QStringLiteral("0")},
        {QStringLiteral("D_CNFG_SHOW"), 1}, {QStringLiteral("D_RPT_BTN"), 1},
        {QStringLiteral("D_BCP_SHOW"), 1}, {QStringLiteral("D_EDFM"), 1},
        {QStringLiteral("D_DATA_FL"), dataFile}, {QStringLiteral("DMSDR"), QString()},
        {QStringLiteral("D_HB_CNVF"), 14.8}, {QStringLiteral("D_HB_P"), 0},
        {QStringLiteral("D_LEFT_CHW"), 3000}, {QStringLiteral("D_TOP_CHW"), 1200},
        {QStringLiteral("D_H_CHW"), 5000},
        {QStringLiteral("D_HD_FNT_SZ"), 16}, {QStringLiteral("D_BL_HD_TOP"), 0},
        {QStringLiteral("D_BL_HD_H"), 1400}, {QStringLiteral("D_HD2_FNT_SZ"), 10},
        {QStringLiteral("D_HD3_FNT_SZ"), 10}, {QStringLiteral("D_HD4_FNT_SZ"), 10},
        {QStringLiteral("D_HD5_FNT_SZ"), 10}, {QStringLiteral("D_BILL_LEFTM"), 300},
        {QStringLiteral("D_EXF"), QStringLiteral("UHID")}, {QStringLiteral("D_OTH_FLD"), QStringLiteral("UHID")},
        {QStringLiteral("D_CROM_FL"), QString()},
        {QStringLiteral("D_PRINT_FL"), QString()},
        {QStringLiteral("D_BKP_FL"), AppPaths::file(QStringLiteral("backup"))},
    };
}

bool insertDefaultRows(QSqlDatabase& d, Edition edition, const QString& dataFile, QString* error)
{
    const QList<TableDef> tables = schema::tables(edition);
    const TableDef* rptss = schema::find(tables, QStringLiteral("RPTSS"));
    const QVariantMap defaults = settingDefaults(dataFile);
    QStringList names, marks;
    QVariantList values;
    for (const ColumnDef& c : rptss->columns) {
        names << QStringLiteral("\"%1\"").arg(c.name);
        marks << QStringLiteral("?");
        if (defaults.contains(c.name))
            values << defaults.value(c.name);
        else if (c.type == ColumnDef::Type::Text)
            values << QString();
        else
            values << 0;
    }
    if (!db::exec(d, QStringLiteral("INSERT INTO RPTSS (%1) VALUES (%2)").arg(names.join(','), marks.join(',')),
                  values, error)
             .isActive())
        return false;
    return db::exec(d, QStringLiteral("INSERT INTO RPT (DPASS, RPTS_TY, VATP, DDISp) VALUES ('', '', 0, 0)"), {},
                    error)
        .isActive();
}

}  // namespace

bool ensureProgramDatabase(Edition edition, QString* error)
{
    const QString path = db::programFolderFile();
    QSqlDatabase d = db::createFile(path);
    if (!d.isOpen()) {
        if (error)
            *error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    // A file that never received the schema is new (also one whose first start broke off).
    QSqlQuery version = db::exec(d, QStringLiteral("PRAGMA user_version"));
    const bool isNew = !version.next() || version.value(0).toInt() == 0;
    if (!schema::apply(d, edition, error))
        return false;
    if (!isNew)
        return true;
    Transaction tx(d);
    if (!insertDefaultRows(d, edition, path, error))
        return false;
    return tx.commit(error);
}

}  // namespace kesta
