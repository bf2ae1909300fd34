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
// Estimated average glucose (mg/dl) from HbA1c (per cent) by the ADAG relation
// 28.7 x HbA1c - 46.7, continuous over the whole range. Empty for an HbA1c that is not above
// 0, above 20, or gives no glucose above 0. Both the value report and the general report
// take their mean glucose from here.
std::optional<double> meanGlucose(double hba1c);
// The same from the HbA1c cell as typed ("6.5", "6.5 %"), written with "#.##" ("139.85",
// "154.2"); empty when there is no mean glucose to show.
QString meanGlucoseText(const QString& hba1cText);

// The age in years from the age box and the age-unit-and-sex box: months, days and hours
// are converted ("6" with "Months/M" is 0.5). Empty when the age is no number above 0 or
// the unit is unknown.
std::optional<double> ageInYears(const QString& ageText, const QString& ageUnitSex);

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
