#pragma once
// The calculated rows of the result grid and what Enter does on a row. Each calculation
// is a plain function over the grid's rows: it reads the rows, returns the cells it
// writes (each result followed by its range-check marking) and the row where entry
// continues. The report form builds the rows from MF3 and applies the result.
//
// rows is indexed by grid row: rows[0] is the heading row (never read), rows[r] grid row r,
// and the last element is the grid's last row. A calculation's scan window begins its
// window setting's number of rows above the trigger row (never above row 1 nor below the
// trigger row) and runs to the last row.
#include "reports/calc/ResultGrid.h"

namespace kesta::reports::calc {

// Enter on the cell (row, col) of the grid: runs what the row's code asks for (or, from
// the last column, the unit column's "J") and says where entry continues. The differential
// count's values live in diff and are updated by "Y*" and "*" rows.
CalcResult onGridEnter(const QList<ResultRow>& rows, int row, int col, const CalcSettings& settings,
                       const PatientFacts& patient, DifferentialState& diff);

// The total leukocyte count: the VALUE three rows above the "Y*" row. Also taken when a
// key is typed on a "Y*" row.
void rememberTotalCount(const QList<ResultRow>& rows, int row, DifferentialState& diff);

// Differential count check on the "*" row: the five rows above hold the percentages;
// their absolute counts are worked out from the total count. A sum that is not 100
// (within rounding) gives the message and sends entry back to the first percentage row.
CalcResult differentialCheck(const QList<ResultRow>& rows, int row, DifferentialState& diff);

// Red-cell indices: MCV, MCH and MCHC from the red-cell count, haemoglobin and packed
// cell volume. Trigger "NMCV"; window D_HEAMTA_CAL.
CalcResult CALLHEAM(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                    const PatientFacts& patient);
// Indirect bilirubin = total - direct. Trigger "NINDB"; window D_BILRU_CAL.
CalcResult CALLBILLRU(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                      const PatientFacts& patient);
// Globulin = total protein - albumin, then the A:G ratio. Trigger "NGLB"; window D_GLALR_CAL.
CalcResult CALLGLUB(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                    const PatientFacts& patient);
// VLDL, LDL and the two cholesterol ratios. Trigger "NL"; window D_LIPID_CAL.
CalcResult callipd(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                   const PatientFacts& patient);
// Estimated mean glucose from HbA1c. Trigger "GHC"; window D_HBA1C.
CalcResult GLCH(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                const PatientFacts& patient);
// The age rows and the creatinine clearance (Cockcroft-Gault) of the rows whose test codes
// are "NGAG", "NGWT", "NGC" and "NGGFR". Trigger "NGGFR"; window D_EGFR.
CalcResult callgfr(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                   const PatientFacts& patient);
// Haemoglobin also in per cent of D_HB_CNVF, on the row above the trigger ("HBC", "HBC#").
CalcResult callHB(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                  const PatientFacts& patient);
// NBLSCH = (NBIR + 100) / NBFR. Trigger "NBLSCH"; window D_BLD_SCH.
CalcResult callblsch(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                     const PatientFacts& patient);

// The message of a differential count whose sum is not 100.
QString differentialMessage(float sum);

}  // namespace kesta::reports::calc
