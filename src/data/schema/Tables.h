#pragma once
// The tables of each subsystem. A new subsystem adds its function here and in Schema.cpp.
#include "data/Schema.h"

namespace kesta::schema {

QList<TableDef> shellTables(Edition edition);   // USM, RPT, RPTSS, COMPD
QList<TableDef> masterTables(Edition edition);  // DNMK, TMGP, GN_MAST, DSPECIMAN, DOCTOR1/2, MWI, SAMPS
QList<TableDef> testTables(Edition edition);    // TNMK, BNMK, TSDT, TSDT1, DNOTE, the stock templates
QList<TableDef> billTables(Edition edition);    // SALES, DSALE, temp_BILL (working), RECEIVE, SAVE_TOKEN
QList<TableDef> reportTables(Edition edition);  // PER_DT, DNOTE_PER
QList<TableDef> reportWorkTables(Edition edition);  // TEMP_DT, TEMP_DT_PRINT (working)
QList<TableDef> histoTables(Edition edition);  // PERH_DT, TEMPH_DT (working)
QList<TableDef> generalReportTables(Edition edition);  // PERG_DT; TEMPG_DT, temp_PERG_DT (working)
QList<TableDef> stockTables(Edition edition);  // PUR, DPUR, SCHEEMR, UNM, frmu, RMOUT

}  // namespace kesta::schema
