#include "data/schema/Tables.h"

namespace kesta::schema {

// Purchases of raw materials, the raw-material and unit masters, the raw materials each test
// consumes, raw materials issued, and the tables of the registers' hidden report types. Purchase entry writes PUR and DPUR; the registers and the
// stock reports read them.
QList<TableDef> stockTables(Edition)
{
    using T = ColumnDef::Type;
    const auto txt = [](const char* n) { return ColumnDef{QString::fromLatin1(n), T::Text}; };
    const auto num = [](const char* n) { return ColumnDef{QString::fromLatin1(n), T::Real}; };
    const auto whole = [](const char* n) { return ColumnDef{QString::fromLatin1(n), T::Integer}; };
    const auto day = [](const char* n) { return ColumnDef{QString::fromLatin1(n), T::Date}; };

    // One row per saved line of a purchase or expense bill.
    TableDef pur{QStringLiteral("PUR"),
                 {whole("BILL_NO"), day("BILL_DT"), txt("TIME"), whole("TBL_NO"), txt("WT_NAME"), whole("SL"),
                  whole("ICODE"), txt("ITEM"), num("QTY"), num("RATE"), num("AMOUNT"), num("TAX"), txt("UNIT")}};
    pur.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS PUR_BILL ON PUR (BILL_NO)")
              << QStringLiteral("CREATE INDEX IF NOT EXISTS PUR_ITEM ON PUR (ITEM, BILL_DT)");
    // One header row per purchase bill.
    TableDef dpur{QStringLiteral("DPUR"),
                  {whole("BILL_NO"), day("BILL_DT"), whole("TBL_NO"), txt("TIME"), txt("WT_NAME"), num("GROSS"),
                   num("DISCP"), num("DISCOUNT"), num("SV_AMT"), num("NET_AMOUNT")}};
    dpur.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS DPUR_BILL ON DPUR (BILL_NO)")
               << QStringLiteral("CREATE INDEX IF NOT EXISTS DPUR_DATE ON DPUR (BILL_DT)");
    // The raw-material master.
    TableDef scheemr{QStringLiteral("SCHEEMR"),
                     {txt("SG_CODE"), txt("SG_NAME"), txt("GR_NAME"), num("PRICE"), num("TAX"), num("OD_QTY")}};
    scheemr.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS SCHEEMR_NAME ON SCHEEMR (SG_NAME)");
    // Unit names.
    TableDef unm{QStringLiteral("UNM"), {whole("UN_NO"), txt("UN_NAME")}};
    // The raw materials one test consumes: the test's name, quantity and unit on every row.
    TableDef frmu{QStringLiteral("frmu"),
                  {txt("item"), txt("qty"), txt("UNIT"), txt("rm_name"), txt("rm_qty"), txt("rm_RATE"),
                   txt("rm_amount"), txt("rm_unIT")}};
    frmu.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS frmu_item ON frmu (item)");
    // Raw materials issued.
    TableDef rmout{QStringLiteral("RMOUT"), {day("BILL_DT"), txt("ITEM"), num("QTY"), num("AMOUNT")}};
    rmout.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS RMOUT_ITEM ON RMOUT (ITEM, BILL_DT)");
    // The item master and its groups, and the lines sold free of charge, as the item-wise
    // sale registers read them; their rows come with the database file.
    TableDef scheem{QStringLiteral("SCHEEM"), {txt("SG_CODE"), txt("SG_NAME"), txt("GR_NAME"), num("PRICE")}};
    scheem.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS SCHEEM_GROUP ON SCHEEM (GR_NAME, SG_NAME)");
    TableDef pgp{QStringLiteral("PGP"), {txt("GR_NAME")}};
    TableDef nsales{QStringLiteral("NSALES"), {day("BILL_DT"), txt("ITEM"), num("QTY"), num("AMOUNT")}};
    nsales.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS NSALES_ITEM ON NSALES (ITEM, BILL_DT)");
    // The names the waiter-wise register is run for, and the order tickets of the KOT-wise
    // register; no screen writes them: their rows come with the database file.
    TableDef wtm{QStringLiteral("WTM"), {txt("WT_NAME")}};
    TableDef kot{QStringLiteral("KOT"),
                 {whole("BILL_NO"), day("BILL_DT"), txt("TIME"), whole("TBL_NO"), txt("WT_NAME"), txt("ITEM"),
                  num("QTY"), num("RATE"), num("AMOUNT")}};
    kot.extra << QStringLiteral("CREATE INDEX IF NOT EXISTS KOT_DATE ON KOT (BILL_DT)");
    // The bill-wise registers' working rows: a bill summary or a purchase bill header copied by
    // column names and scaled there. Each desk has its own, so one desk's run never deletes or
    // scales another's.
    TableDef tdsale{QStringLiteral("TDSALE"),
                    {whole("BILL_NO"), day("BILL_DT"), ColumnDef{QStringLiteral("TIME"), T::Time}, txt("NAME"),
                     whole("TBL_NO"), txt("WT_NAME"), num("GROSS"), num("DISCP"), num("DISCOUNT"), num("SV_AMT"),
                     num("NET_AMOUNT"), num("PAYMENT"), num("DUES"), num("AMT_REFUND"), txt("DREF"),
                     txt("TEST_GROUP"), whole("TEST_GROUP_CODE"), txt("D_SALES_PER"), day("M_DT"),
                     num("D_OUT_AMT")}};
    tdsale.working = true;
    return {pur, dpur, scheemr, unm, frmu, rmout, scheem, pgp, nsales, wtm, kot, tdsale};
}

}  // namespace kesta::schema
