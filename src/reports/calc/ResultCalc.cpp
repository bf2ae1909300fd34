#include "reports/calc/ResultCalc.h"

#include "common/Vb.h"
#include "reports/calc/RangeCheck.h"
#include "reports/calc/ResultNumbers.h"

#include <cmath>
#include <initializer_list>

namespace kesta::reports::calc {

namespace {

int lastRow(const QList<ResultRow>& rows) { return static_cast<int>(rows.size()) - 1; }

// Entry never continues above row 1 or past the grid's last row.
int clampRow(const QList<ResultRow>& rows, int r) { return std::max(1, std::min(r, lastRow(rows))); }

bool validRow(const QList<ResultRow>& rows, int r) { return r >= 1 && r <= lastRow(rows); }

// The scan window begins `setting` rows above the trigger row. A negative setting would
// start it below the trigger row and miss the trigger itself, so it counts as 0.
int windowStart(int trigger, int setting) { return std::max(1, trigger - std::max(0, setting)); }

bool isOneOf(const QString& code, std::initializer_list<const char*> forms)
{
    for (const char* f : forms)
        if (code == QLatin1String(f))
            return true;
    return false;
}

QString codeOf(const ResultRow& row) { return Trim(row.code); }

// An input of a calculation: the number at the start of its VALUE; a result shown with a
// unit or a per-cent text after it ("11.6  gm/dl    80 %") still reads as its number.
float inputOf(const ResultRow& row)
{
    const float v = static_cast<float>(readLeading(row.value));
    return v > 0 ? v : 0;
}

void write(CalcResult& res, int row, const QString& text)
{
    res.writes << CellWrite{row, GridCol::Value, text, CellMark::Keep};
}

// A result followed by the range check of its row.
void writeChecked(CalcResult& res, const QList<ResultRow>& rows, int row, const QString& text,
                  const PatientFacts& patient)
{
    write(res, row, text);
    res.writes << N_V_P_CALL(row, text, rows[row].normalRange, patient.female);
}

CalcResult outsideGrid(const QList<ResultRow>& rows, int row)
{
    CalcResult res;
    res.continueRow = lastRow(rows) >= 1 ? clampRow(rows, row) : 1;
    return res;
}

}  // namespace

QString differentialMessage(float sum)
{
    // The sum follows after a blank: run together with the 100 it would read as one number.
    return QStringLiteral("Your Differenetial Count must be 100") + ' ' + singleText(sum);
}

void rememberTotalCount(const QList<ResultRow>& rows, int row, DifferentialState& diff)
{
    const int r = row - 3;
    diff.tlc = validRow(rows, r) ? static_cast<float>(readLeading(rows[r].value)) : 0;
}

CalcResult differentialCheck(const QList<ResultRow>& rows, int row, DifferentialState& diff)
{
    CalcResult res;
    float tot = 0;
    for (int k = 0; k < 5; ++k) {
        const int r = row - 5 + k;
        const float pct = validRow(rows, r) ? static_cast<float>(readLeading(rows[r].value)) : 0;
        tot += pct;
        diff.dfv[k] = diff.tlc / 100 * pct;
    }
    diff.tot = tot;
    // Percentages with decimals (33.3 + 33.3 + 33.4) add up to 100 only within the
    // precision of the sum.
    if (std::fabs(tot - 100.0f) < 1e-3f) {
        res.continueRow = clampRow(rows, row + 1);
    } else {
        res.messages << differentialMessage(tot);
        res.continueRow = clampRow(rows, row - 5);
    }
    return res;
}

CalcResult CALLHEAM(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                    const PatientFacts& patient)
{
    if (!validRow(rows, row))
        return outsideGrid(rows, row);
    CalcResult res;
    const int first = windowStart(row, settings.D_HEAMTA_CAL);
    res.continueRow = first;
    float rbc = 0, hb = 0, pcv = 0;
    const QString pattern = QStringLiteral("#,##,###.00");
    for (int r = first; r <= lastRow(rows); ++r) {
        const QString c = codeOf(rows[r]);
        if (isOneOf(c, {"NRBC", "nrbc"})) {
            rbc = inputOf(rows[r]);
        } else if (isOneOf(c, {"NHB", "nhb"})) {
            hb = inputOf(rows[r]);
        } else if (isOneOf(c, {"NPCV", "npcv"})) {
            pcv = inputOf(rows[r]);
        } else if (isOneOf(c, {"NMCV", "nmcv"})) {
            // An index of 0 from a missing input is no result: the cell is left empty.
            const QString text = rbc > 0 && pcv > 0 ? roundedText(pcv / rbc * 10.0f, pattern) : QString();
            writeChecked(res, rows, r, text, patient);
        } else if (isOneOf(c, {"NMCH", "nmch"})) {
            const QString text = rbc > 0 && hb > 0 ? roundedText(hb / rbc * 10.0f, pattern) : QString();
            writeChecked(res, rows, r, text, patient);
            res.continueRow = clampRow(rows, r + 1);
        } else if (isOneOf(c, {"NMCHC", "nmchc"})) {
            const QString text = hb > 0 && pcv > 0 ? roundedText(hb * 100.0f / pcv, pattern) : QString();
            writeChecked(res, rows, r, text, patient);
            break;
        }
    }
    return res;
}

CalcResult CALLBILLRU(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                      const PatientFacts& patient)
{
    if (!validRow(rows, row))
        return outsideGrid(rows, row);
    CalcResult res;
    const int first = windowStart(row, settings.D_BILRU_CAL);
    res.continueRow = first;
    float total = 0, direct = 0;
    for (int r = first; r <= lastRow(rows); ++r) {
        const QString c = codeOf(rows[r]);
        if (isOneOf(c, {"NTB", "ntb"})) {
            total = inputOf(rows[r]);
        } else if (isOneOf(c, {"NDB", "ndb"})) {
            direct = inputOf(rows[r]);
        } else if (isOneOf(c, {"NINDB", "nindb"})) {
            if (total > 0) {
                writeChecked(res, rows, r, roundedText(total - direct, QStringLiteral("####.0")), patient);
                res.continueRow = clampRow(rows, r + 1);
            } else {
                res.continueRow = clampRow(rows, first + 3);
            }
            break;
        }
    }
    return res;
}

CalcResult CALLGLUB(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                    const PatientFacts& patient)
{
    if (!validRow(rows, row))
        return outsideGrid(rows, row);
    CalcResult res;
    const int first = windowStart(row, settings.D_GLALR_CAL);
    int cont = first;
    float protein = 0, albumin = 0, globulin = 0;
    const QString pattern = QStringLiteral("####.0");
    for (int r = first; r <= lastRow(rows); ++r) {
        const QString c = codeOf(rows[r]);
        if (isOneOf(c, {"NTP", "ntp"})) {
            protein = inputOf(rows[r]);
        } else if (isOneOf(c, {"NALB", "nalb"})) {
            albumin = inputOf(rows[r]);
        } else if (isOneOf(c, {"NGLB", "nglb"})) {
            if (protein <= 0) {
                cont = first + 3;
                break;
            }
            // The ratio is taken from the globulin as shown, one decimal place.
            globulin = roundedValue(protein - albumin, pattern);
            writeChecked(res, rows, r, singleText(globulin), patient);
            cont = r + 1;
        } else if (isOneOf(c, {"NAGR", "nagr"})) {
            if (albumin > 0 && globulin > 0) {
                writeChecked(res, rows, r, roundedText(albumin / globulin, pattern), patient);
                cont = r + 1;
            } else {
                // Without a globulin above 0 there is no divisor: no earlier ratio may stay.
                if (globulin <= 0)
                    writeChecked(res, rows, r, QString(), patient);
                cont += 3;
            }
            break;
        }
    }
    res.continueRow = clampRow(rows, cont);
    return res;
}

CalcResult callipd(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                   const PatientFacts& patient)
{
    if (!validRow(rows, row))
        return outsideGrid(rows, row);
    CalcResult res;
    const int first = windowStart(row, settings.D_LIPID_CAL);
    float total = 0, trig = 0, hdl = 0, vldl = 0, ldl = 0;
    const QString pattern = QStringLiteral("####.0");
    int lastWritten = 0;
    bool ended = false;
    for (int r = first; r <= lastRow(rows) && !ended; ++r) {
        const QString c = codeOf(rows[r]);
        if (c == QLatin1String("NTO")) {
            total = static_cast<float>(readLeading(rows[r].value));
        } else if (c == QLatin1String("NT")) {
            trig = static_cast<float>(readLeading(rows[r].value));
        } else if (c == QLatin1String("NH")) {
            hdl = static_cast<float>(readLeading(rows[r].value));
        } else if (c == QLatin1String("NL")) {
            vldl = trig > 0 ? trig / 5 : 0;
            const float sum = hdl > 0 ? hdl + vldl : 0;
            if (total > 0) {
                ldl = total - sum;
                writeChecked(res, rows, r, singleText(ldl), patient);
                lastWritten = r;
            }
        } else if (c == QLatin1String("NV")) {
            if (vldl > 0) {
                writeChecked(res, rows, r, singleText(vldl), patient);
                lastWritten = r;
            }
        } else if (c == QLatin1String("NTCH") || c == QLatin1String("NLDHD")) {
            const float numerator = c == QLatin1String("NTCH") ? total : ldl;
            if (hdl <= 0) {
                // No divisor: the ratio row is emptied rather than left with an old ratio.
                writeChecked(res, rows, r, QString(), patient);
                lastWritten = r;
            } else if (numerator > 0) {
                writeChecked(res, rows, r, roundedText(numerator / hdl, pattern), patient);
                lastWritten = r;
            }
            ended = c == QLatin1String("NLDHD");
            if (ended)
                res.continueRow = clampRow(rows, r + 1);
        }
    }
    // Without an LDL / HDL row the scan ran to the grid's end; entry goes on below the last
    // row written, or below the LDL row when nothing was written.
    if (!ended)
        res.continueRow = clampRow(rows, (lastWritten > 0 ? lastWritten : row) + 1);
    return res;
}

CalcResult GLCH(const QList<ResultRow>& rows, int row, const CalcSettings& settings, const PatientFacts&)
{
    if (!validRow(rows, row))
        return outsideGrid(rows, row);
    // Mean glucose at the whole HbA1c values 4 to 12; in between it rises in proportion.
    static const int multiplier[] = {68, 100, 135, 170, 208, 240, 275, 310, 345};
    CalcResult res;
    const int first = windowStart(row, settings.D_HBA1C);
    res.continueRow = first;
    double hba1c = 0;
    for (int r = first; r <= lastRow(rows); ++r) {
        const QString c = codeOf(rows[r]);
        if (c == QLatin1String("GHP")) {
            hba1c = readLeading(rows[r].value);
        } else if (c == QLatin1String("GHA")) {
            const double band = std::floor(hba1c);
            // Outside the table there is no mean glucose to show.
            QString text;
            if (band >= 4 && band <= 12)
                text = Format(hba1c * multiplier[static_cast<int>(band) - 4] / band, QStringLiteral("#.##"));
            write(res, r, text);
        }
    }
    return res;
}

CalcResult callgfr(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                   const PatientFacts& patient)
{
    if (!validRow(rows, row))
        return outsideGrid(rows, row);
    CalcResult res;
    const int first = windowStart(row, settings.D_EGFR);
    res.continueRow = first;
    double age = 0, weight = 0, creatinine = 0;
    for (int r = first; r <= lastRow(rows); ++r) {
        const QString tc = Trim(rows[r].testCode);
        if (tc == QLatin1String("NGAG")) {
            // An age box without a number leaves the age rows empty rather than showing 0.
            const bool known = startsWithNumber(patient.ageText);
            age = known ? readLeading(patient.ageText) : 0;
            write(res, r, known ? singleText(static_cast<float>(age)) : QString());
        } else if (tc == QLatin1String("NGWT")) {
            weight = readLeading(rows[r].value);
        } else if (tc == QLatin1String("NGC")) {
            creatinine = readLeading(rows[r].value);
        } else if (tc == QLatin1String("NGGFR")) {
            // Cockcroft-Gault creatinine clearance in ml/min: (140 - age) x weight (kg) /
            // (72 x serum creatinine (mg/dl)), x 0.85 for a woman. A missing input gives
            // no clearance at all, never a figure computed from a 0.
            QString text;
            if (age > 0 && age < 140 && weight > 0 && creatinine > 0) {
                double clearance = (140 - age) * weight / (72 * creatinine);
                if (patient.female)
                    clearance *= 0.85;
                text = Format(clearance, QStringLiteral("####.0"));
            }
            writeChecked(res, rows, r, text, patient);
        }
    }
    return res;
}

CalcResult callHB(const QList<ResultRow>& rows, int row, const CalcSettings& settings, const PatientFacts&)
{
    if (!validRow(rows, row))
        return outsideGrid(rows, row);
    CalcResult res;
    res.continueRow = clampRow(rows, row + 1);
    const int r = row - 1;
    if (!validRow(rows, r) || !isOneOf(codeOf(rows[r]), {"NHB", "nhb"}))
        return res;
    if (settings.D_HB_P <= 0 || settings.D_HB_CNVF <= 0)
        return res;
    // Only a plain number is converted: a cell that already carries its per-cent text
    // (Enter on the trigger a second time) stays as it is.
    const auto hb = readWhole(rows[r].value);
    if (!hb)
        return res;
    const float pct = roundedValue(*hb / settings.D_HB_CNVF * 100, QStringLiteral("#,##.00"));
    write(res, r, rows[r].value + QStringLiteral("  gm/dl") + QStringLiteral("    ") + singleText(pct)
                      + QStringLiteral(" %"));
    return res;
}

CalcResult callblsch(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                     const PatientFacts& patient)
{
    if (!validRow(rows, row))
        return outsideGrid(rows, row);
    CalcResult res;
    const int first = windowStart(row, settings.D_BLD_SCH);
    res.continueRow = first;
    double nbir = 0, nbfr = 0;
    for (int r = first; r <= lastRow(rows); ++r) {
        const QString c = codeOf(rows[r]);
        if (c == QLatin1String("NBIR")) {
            nbir = readLeading(rows[r].value);
        } else if (c == QLatin1String("NBFR")) {
            nbfr = readLeading(rows[r].value);
        } else if (c == QLatin1String("NBLSCH")) {
            const QString text = nbfr != 0 ? Format((nbir + 100) / nbfr, QStringLiteral("####.0")) : QString();
            writeChecked(res, rows, r, text, patient);
        }
    }
    return res;
}

CalcResult onGridEnter(const QList<ResultRow>& rows, int row, int col, const CalcSettings& settings,
                       const PatientFacts& patient, DifferentialState& diff)
{
    if (!validRow(rows, row))
        return outsideGrid(rows, row);
    CalcResult res;
    if (col >= GridCol::ReportName) {
        // From the last column only the unit column's "J" counts, and no calculation runs.
        const QString unit = Trim(rows[row].unit);
        res.continueRow = clampRow(rows, isOneOf(unit, {"J", "j"}) ? row + 2 : row);
        res.continueCol = GridCol::Value;
        return res;
    }
    const QString c = codeOf(rows[row]);
    if (isOneOf(c, {"J", "j"})) {
        res.continueRow = row + 2;
    } else if (isOneOf(c, {"HBC", "HBC#"})) {
        res = callHB(rows, row, settings, patient);
    } else if (c == QLatin1String("GHC")) {
        res = GLCH(rows, row, settings, patient);
    } else if (c == QLatin1String("NMCV")) {
        if (settings.D_CBC_CAL_YN > 0)
            res = CALLHEAM(rows, row, settings, patient);
        else
            res.continueRow = row;
    } else if (c == QLatin1String("NL")) {
        res = callipd(rows, row, settings, patient);
    } else if (c == QLatin1String("NINDB")) {
        res = CALLBILLRU(rows, row, settings, patient);
    } else if (c == QLatin1String("NGLB")) {
        res = CALLGLUB(rows, row, settings, patient);
    } else if (c == QLatin1String("NGGFR")) {
        res = callgfr(rows, row, settings, patient);
    } else if (c == QLatin1String("NBLSCH")) {
        res = callblsch(rows, row, settings, patient);
    } else if (c == QLatin1String("Y*")) {
        rememberTotalCount(rows, row, diff);
        res.continueRow = row + 1;
    } else if (c == QLatin1String("*")) {
        res = differentialCheck(rows, row, diff);
    } else if (c.size() == 5 && c.startsWith(QLatin1String("Ndfv")) && c.at(4) >= '1' && c.at(4) <= '5') {
        write(res, row, singleText(diff.dfv[c.at(4).unicode() - '1']));
        res.continueRow = row + 1;
    } else {
        res.continueRow = row + 1;  // "NAGR", a plain row or any other code
    }
    res.continueRow = clampRow(rows, res.continueRow);
    res.continueCol = col;
    return res;
}

}  // namespace kesta::reports::calc
