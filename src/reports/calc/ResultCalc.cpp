#include "reports/calc/ResultCalc.h"

#include "common/Vb.h"
#include "reports/calc/RangeCheck.h"
#include "reports/calc/ResultNumbers.h"

#include <cmath>
#include <initializer_list>

namespace kesta::reports::calc {

namespace {

// Above this triglyceride level (mg/dl) the Friedewald estimate of VLDL and LDL is not valid.
constexpr double kFriedewaldLimit = 400;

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

// An input of a calculation: the number at the start of its VALUE when it is above 0 (a
// result shown with a unit or a per-cent text after it, "11.6  gm/dl    80 %", still reads
// as its number). Empty, 0, negative or no number at all: no input.
std::optional<double> inputOf(const ResultRow& row)
{
    const auto v = leadingNumber(row.value);
    if (!v || !(*v > 0))
        return std::nullopt;
    return v;
}

// A result written as the division gives it: at most seven significant digits, no trailing
// zeros ("125.25", "26.6", "125"), and the value that text reads back as.
QString unroundedText(double v) { return singleText(static_cast<float>(v)); }
double unroundedValue(double v) { return readWhole(unroundedText(v)).value_or(v); }

// A result is written only when it is a possible value: above 0.
QString resultText(std::optional<double> v, const QString& pattern)
{
    return v && *v > 0 ? roundedText(*v, pattern) : QString();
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
    // The sum follows the text directly (a sum of 98 reads "...must be 10098"): the desk's
    // users know the message in this form.
    return QStringLiteral("Your Differenetial Count must be 100") + singleText(sum);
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
    std::optional<double> rbc, hb, pcv;
    const QString pattern = QStringLiteral("#,##,###.00");
    // An index is written only from inputs that are all above 0; otherwise its cell is left
    // empty, never showing an index of 0 or one of an earlier run.
    auto ratio = [](std::optional<double> a, std::optional<double> b, double k) -> std::optional<double> {
        if (!a || !b)
            return std::nullopt;
        return *a * k / *b;
    };
    for (int r = first; r <= lastRow(rows); ++r) {
        const QString c = codeOf(rows[r]);
        if (isOneOf(c, {"NRBC", "nrbc"})) {
            rbc = inputOf(rows[r]);
        } else if (isOneOf(c, {"NHB", "nhb"})) {
            hb = inputOf(rows[r]);
        } else if (isOneOf(c, {"NPCV", "npcv"})) {
            pcv = inputOf(rows[r]);
        } else if (isOneOf(c, {"NMCV", "nmcv"})) {
            writeChecked(res, rows, r, resultText(ratio(pcv, rbc, 10), pattern), patient);
        } else if (isOneOf(c, {"NMCH", "nmch"})) {
            writeChecked(res, rows, r, resultText(ratio(hb, rbc, 10), pattern), patient);
            res.continueRow = clampRow(rows, r + 1);
        } else if (isOneOf(c, {"NMCHC", "nmchc"})) {
            writeChecked(res, rows, r, resultText(ratio(hb, pcv, 100), pattern), patient);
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
    std::optional<double> total, direct;
    for (int r = first; r <= lastRow(rows); ++r) {
        const QString c = codeOf(rows[r]);
        if (isOneOf(c, {"NTB", "ntb"})) {
            total = inputOf(rows[r]);
        } else if (isOneOf(c, {"NDB", "ndb"})) {
            // A direct bilirubin of 0 is a result like any other: all bilirubin indirect.
            direct = leadingNumber(rows[r].value);
            if (direct && *direct < 0)
                direct.reset();
        } else if (isOneOf(c, {"NINDB", "nindb"})) {
            // Indirect = total - direct, from both values and only when direct does not
            // exceed total; otherwise the row is emptied. All bilirubin direct (total equal
            // to direct) is an indirect of 0, a result like any other.
            const QString pattern = QStringLiteral("####.0");
            QString indirect;
            if (total && direct && *total - *direct >= 0)
                indirect = roundedText(*total - *direct, pattern);
            writeChecked(res, rows, r, indirect, patient);
            res.continueRow = clampRow(rows, total ? r + 1 : first + 3);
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
    bool contFixed = false;
    std::optional<double> protein, albumin, globulin;
    const QString pattern = QStringLiteral("####.0");
    for (int r = first; r <= lastRow(rows); ++r) {
        const QString c = codeOf(rows[r]);
        if (isOneOf(c, {"NTP", "ntp"})) {
            protein = inputOf(rows[r]);
        } else if (isOneOf(c, {"NALB", "nalb"})) {
            albumin = inputOf(rows[r]);
        } else if (isOneOf(c, {"NGLB", "nglb"})) {
            globulin.reset();
            if (protein && albumin && *protein - *albumin > 0)
                globulin = *protein - *albumin;
            writeChecked(res, rows, r, resultText(globulin, pattern), patient);
            // The ratio is worked from the globulin as the report shows it, so that the two
            // printed figures agree with each other.
            if (globulin)
                globulin = roundedValue(*globulin, pattern);
            if (!protein) {
                // No total protein: entry goes on as if nothing had been calculated, and the
                // ratio row below is emptied too.
                cont = first + 3;
                contFixed = true;
            } else {
                cont = r + 1;
            }
        } else if (isOneOf(c, {"NAGR", "nagr"})) {
            // A globulin shown as 0 is no divisor.
            std::optional<double> ratio;
            if (albumin && globulin && *globulin > 0)
                ratio = *albumin / *globulin;
            writeChecked(res, rows, r, resultText(ratio, pattern), patient);
            if (ratio)
                cont = r + 1;
            else if (!contFixed)
                cont += 3;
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
    std::optional<double> total, trig, hdl, vldl, ldl;
    const QString pattern = QStringLiteral("####.0");
    int lastWritten = 0;
    bool ended = false;
    for (int r = first; r <= lastRow(rows) && !ended; ++r) {
        const QString c = codeOf(rows[r]);
        if (c == QLatin1String("NTO")) {
            total = inputOf(rows[r]);
        } else if (c == QLatin1String("NT")) {
            trig = inputOf(rows[r]);
        } else if (c == QLatin1String("NH")) {
            hdl = inputOf(rows[r]);
        } else if (c == QLatin1String("NL")) {
            // Friedewald: VLDL = TG / 5 and LDL = TC - HDL - VLDL, valid only with all three
            // values and triglycerides up to 400 mg/dl. Otherwise LDL and VLDL are not
            // estimated: their rows are emptied rather than showing TC or TC - HDL.
            // LDL and VLDL are written with the figures the division gives ("125.25",
            // "26.6"), not rounded to one place; LDL / HDL is worked from the LDL as written.
            vldl.reset();
            ldl.reset();
            if (trig && *trig <= kFriedewaldLimit)
                vldl = unroundedValue(*trig / 5);
            if (total && hdl && vldl && *total - (*hdl + *vldl) > 0)
                ldl = unroundedValue(*total - (*hdl + *vldl));
            writeChecked(res, rows, r, ldl ? unroundedText(*ldl) : QString(), patient);
            lastWritten = r;
        } else if (c == QLatin1String("NV")) {
            writeChecked(res, rows, r, vldl ? unroundedText(*vldl) : QString(), patient);
            lastWritten = r;
        } else if (c == QLatin1String("NTCH") || c == QLatin1String("NLDHD")) {
            const std::optional<double> numerator = c == QLatin1String("NTCH") ? total : ldl;
            std::optional<double> ratio;
            if (numerator && hdl)
                ratio = *numerator / *hdl;
            writeChecked(res, rows, r, resultText(ratio, pattern), patient);
            lastWritten = r;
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

std::optional<double> meanGlucose(double hba1c)
{
    if (!(hba1c > 0))
        return std::nullopt;
    const double eag = 28.7 * hba1c - 46.7;
    if (!(eag > 0))
        return std::nullopt;
    return eag;
}

QString meanGlucoseText(const QString& hba1cText)
{
    const auto a1c = leadingNumber(hba1cText);
    const auto eag = a1c ? meanGlucose(*a1c) : std::nullopt;
    return eag ? Format(*eag, QStringLiteral("#.##")) : QString();
}

CalcResult GLCH(const QList<ResultRow>& rows, int row, const CalcSettings& settings, const PatientFacts&)
{
    if (!validRow(rows, row))
        return outsideGrid(rows, row);
    CalcResult res;
    const int first = windowStart(row, settings.D_HBA1C);
    res.continueRow = first;
    QString hba1c;
    for (int r = first; r <= lastRow(rows); ++r) {
        const QString c = codeOf(rows[r]);
        if (c == QLatin1String("GHP"))
            hba1c = rows[r].value;
        else if (c == QLatin1String("GHA"))
            write(res, r, meanGlucoseText(hba1c));
    }
    return res;
}

std::optional<double> ageInYears(const QString& ageText, const QString& ageUnitSex)
{
    const auto age = leadingNumber(ageText);
    if (!age || !(*age > 0))
        return std::nullopt;
    // The unit is what stands before the sex mark ("Yrs./M", "Months/F", "Day/M"); a box
    // with the sex mark alone ("/M", or a bare "M" or "F") gives years.
    QString unit = ageUnitSex;
    if (const int slash = unit.indexOf('/'); slash >= 0)
        unit = unit.left(slash);
    unit = unit.trimmed().toLower();
    if (unit.isEmpty() || unit.startsWith('y') || unit == QLatin1String("m") || unit == QLatin1String("f"))
        return *age;
    if (unit.startsWith(QLatin1String("mo")) || unit.startsWith(QLatin1String("mth")))
        return *age / 12;
    if (unit.startsWith('d'))
        return *age / 365.25;
    if (unit.startsWith('h'))
        return *age / (365.25 * 24);
    return std::nullopt;  // a unit the desk does not know: no age at all
}

CalcResult callgfr(const QList<ResultRow>& rows, int row, const CalcSettings& settings,
                   const PatientFacts& patient)
{
    if (!validRow(rows, row))
        return outsideGrid(rows, row);
    CalcResult res;
    const int first = windowStart(row, settings.D_EGFR);
    res.continueRow = first;
    const std::optional<double> age = ageInYears(patient.ageText, patient.ageUnit);
    std::optional<double> weight, creatinine;
    for (int r = first; r <= lastRow(rows); ++r) {
        const QString tc = Trim(rows[r].testCode);
        if (tc == QLatin1String("NGAG")) {
            // The age in years; an age box without a number leaves the age rows empty.
            write(res, r, age ? roundedText(*age, QStringLiteral("####.##")) : QString());
        } else if (tc == QLatin1String("NGWT")) {
            weight = inputOf(rows[r]);
        } else if (tc == QLatin1String("NGC")) {
            creatinine = inputOf(rows[r]);
        } else if (tc == QLatin1String("NGGFR")) {
            // Cockcroft-Gault creatinine clearance in ml/min: (140 - age) x weight (kg) /
            // (72 x serum creatinine (mg/dl)), x 0.85 for a woman. A missing input gives
            // no clearance at all, never a figure computed from a 0.
            QString text;
            if (age && *age < 140 && weight && creatinine) {
                double clearance = (140 - *age) * *weight / (72 * *creatinine);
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
    // Only a plain haemoglobin above 0 is converted: a cell that already carries its
    // per-cent text (Enter on the trigger a second time), 0 or a negative stays as it is.
    const auto hb = readWhole(rows[r].value);
    if (!hb || !(*hb > 0))
        return res;
    const QString pct = roundedText(*hb / settings.D_HB_CNVF * 100, QStringLiteral("#,##.00"));
    write(res, r, rows[r].value + QStringLiteral("  gm/dl") + QStringLiteral("    ") + pct + QStringLiteral(" %"));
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
    // The NBIR reading adds to 100: a typed 0, or no NBIR at all, adds nothing, and the
    // result still stands. Only a negative reading, which no sample gives, leaves no result.
    std::optional<double> nbir = 0.0, nbfr;
    for (int r = first; r <= lastRow(rows); ++r) {
        const QString c = codeOf(rows[r]);
        if (c == QLatin1String("NBIR")) {
            nbir = leadingNumber(rows[r].value).value_or(0.0);
            if (*nbir < 0)
                nbir.reset();
        } else if (c == QLatin1String("NBFR")) {
            nbfr = inputOf(rows[r]);
        } else if (c == QLatin1String("NBLSCH")) {
            const QString text = nbir && nbfr ? Format((*nbir + 100) / *nbfr, QStringLiteral("####.0")) : QString();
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
    if (col >= GridCol::lastFor(settings.edition)) {
        // From the last column only the unit column's "J" counts, and no calculation runs.
        const QString unit = Trim(rows[row].unit);
        res.continueRow = clampRow(rows, isOneOf(unit, {"J", "j"}) ? row + 2 : row);
        res.continueCol = GridCol::Value;
        return res;
    }
    const QString c = codeOf(rows[row]);
    const bool newer = settings.edition == Edition::Barcode;
    if (isOneOf(c, {"J", "j"})) {
        res.continueRow = row + 2;
    } else if (newer && isOneOf(c, {"HBC", "HBC#"})) {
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
    } else if (newer && c == QLatin1String("NGGFR")) {
        res = callgfr(rows, row, settings, patient);
    } else if (newer && c == QLatin1String("NBLSCH")) {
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
