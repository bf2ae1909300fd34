// The calculated rows of the result grid, the differential count and what Enter does on a
// row, as plain functions over grid rows.
#include <gtest/gtest.h>

#include "reports/calc/ResultCalc.h"
#include "reports/calc/ResultNumbers.h"

#include <QMap>

using namespace kesta::reports::calc;

namespace {

struct R {
    const char* code;
    const char* value = "";
    const char* range = "";
    const char* testCode = "";
    const char* unit = "";
};

// A grid of `size` rows (row 0 the heading) with the given rows from `first` down.
QList<ResultRow> grid(int first, std::initializer_list<R> given, int size = 40)
{
    QList<ResultRow> rows(size);
    int r = first;
    for (const R& g : given) {
        ResultRow& row = rows[r++];
        row.code = QString::fromUtf8(g.code);
        row.value = QString::fromUtf8(g.value);
        row.normalRange = QString::fromUtf8(g.range);
        row.testCode = QString::fromUtf8(g.testCode);
        row.unit = QString::fromUtf8(g.unit);
    }
    return rows;
}

// The grid's cells after the writes, as far as they were written.
struct Applied {
    QMap<int, QString> value;
    QMap<int, QString> flag;
    QMap<int, CellMark> mark;

    explicit Applied(const CalcResult& res)
    {
        for (const CellWrite& w : res.writes) {
            if (w.col == 3) {
                if (w.text)
                    value[w.row] = *w.text;
                if (w.mark != CellMark::Keep)
                    mark[w.row] = w.mark;
            } else if (w.col == 13) {
                flag[w.row] = w.text.value_or(QString());
            } else {
                ADD_FAILURE() << "write into column " << w.col;
            }
        }
    }
    // The text of row r, or "<kept>" when the run left it alone.
    QString at(int r) const { return value.value(r, QStringLiteral("<kept>")); }
};

CalcSettings settings()
{
    CalcSettings s;
    s.D_HEAMTA_CAL = 3;
    s.D_CBC_CAL_YN = 1;
    s.D_BILRU_CAL = 2;
    s.D_GLALR_CAL = 2;
    s.D_LIPID_CAL = 3;
    s.D_HBA1C = 2;
    s.D_EGFR = 4;
    s.D_BLD_SCH = 2;
    s.D_HB_P = 1;
    s.D_HB_CNVF = 14.5f;
    return s;
}

const PatientFacts kMale{QStringLiteral("45"), false};

QString q(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(ResultCalcNumbers, ReadingsTakeGroupedCountsAsTyped)
{
    const struct { const char* text; double leading; } cases[] = {
        {"200 mg/dl", 200}, {"8,000", 8000}, {"1,50,000", 150000}, {"4.5,6", 4.5}, {"Nil", 0},
        {"11.6  gm/dl    80 %", 11.6}, {"-0.3", -0.3}, {"", 0}, {"12, 5", 12},
        {"12,34,567", 1234567}, {"1,234,567", 1234567}, {"200, high", 200},
        // A comma outside a proper digit group makes no number ("13,5" was read as 135).
        {"13,5", 0}, {"1,50", 0}, {"123,45,678", 0}, {"1,2345", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(readLeading(q(c.text)), c.leading) << c.text;

    const struct { const char* text; std::optional<double> whole; } wholes[] = {
        {" 1,234.5 ", 1234.5}, {".5", 0.5}, {"-.3", -0.3}, {"8,000", 8000}, {"12 mg", std::nullopt},
        {"", std::nullopt}, {"1,", std::nullopt}, {",5", std::nullopt}, {"1.2.3", std::nullopt},
        {"-", std::nullopt}, {"13,5", std::nullopt}, {"12,34,567.5", 1234567.5}, {"4,5", std::nullopt},
    };
    for (const auto& c : wholes)
        EXPECT_EQ(readWhole(q(c.text)), c.whole) << c.text;

    EXPECT_EQ(singleText(26.6f), "26.6");
    EXPECT_EQ(singleText(-0.0f), "0");
    EXPECT_EQ(roundedText(93.33333, QStringLiteral("#,##,###.00")), "93.33");
    EXPECT_EQ(roundedText(90, QStringLiteral("#,##,###.00")), "90");
    EXPECT_EQ(roundedText(-0.3, QStringLiteral("####.0")), "-0.3");
    EXPECT_EQ(roundedText(0.55, QStringLiteral("####.0")), "0.6");  // a half away from zero
    // Rounding on the decimal value: a binary float or double just below the half does not
    // pull it down (1.25 - 0.3 gave 0.9).
    const struct { double v; const char* pattern; const char* want; } halves[] = {
        {1.25 - 0.3, "####.0", "1"}, {2.35 - 0.2, "####.0", "2.2"}, {100.025, "#,##,###.00", "100.03"},
        {40.01 / 4 * 10, "#,##,###.00", "100.03"}, {123456789.5, "####.0", "123456789.5"},
    };
    for (const auto& h : halves)
        EXPECT_EQ(roundedText(h.v, q(h.pattern)), q(h.want)) << h.v;
}

TEST(ResultCalcNumbers, CommittedValuesAreGroupedWithoutLosingWhatWasTyped)
{
    const struct { const char* typed; const char* shown; } cases[] = {
        {"150000", "1,50,000"}, {"2500000", "25,00,000"}, {"12345678", "1,23,45,678"},
        {"12345", "12,345"}, {"1000", "1,000"}, {"8000", "8,000"}, {" 8000 ", "8,000"},
        {"999", "999"}, {"9.5", "9.5"}, {"5", "5"},
        // Kept as typed: a decimal part, a unit, leading zeros, too large, negative.
        {"1500.6", "1500.6"}, {"12345 cells", "12345 cells"}, {"08000", "08000"},
        {"123456789", "123456789"}, {"-5000", "-5000"}, {"Nil", "Nil"}, {"8,000", "8,000"},
    };
    for (const auto& c : cases) {
        const QString shown = groupCommittedValue(q(c.typed));
        EXPECT_EQ(shown, q(c.shown)) << c.typed;
        // What is shown reads as what was typed.
        EXPECT_DOUBLE_EQ(readLeading(shown), readLeading(q(c.typed).remove(','))) << c.typed;
    }
}

TEST(ResultCalc, RedCellIndices)
{
    struct Case {
        const char *rbc, *hb, *pcv, *mcv, *mch, *mchc;
    };
    const Case cases[] = {
        {"4.5", "14.5", "42", "93.33", "32.22", "34.52"},
        {"5", "15", "45", "90", "30", "33.33"},
        // A haemoglobin with its unit or its per-cent text still reads as its number.
        {"4.5", "14.5 gm/dl", "42", "93.33", "32.22", "34.52"},
        {"4.5", "14.5  gm/dl    100 %", "42", "93.33", "32.22", "34.52"},
        // A missing input leaves the indices that need it empty, never 0 or an old value.
        {"", "14.5", "42", "", "", "34.52"},
        {"4.5", "", "42", "93.33", "", ""},
        {"4.5", "14.5", "", "", "32.22", ""},
        {"-4.5", "14.5", "42", "", "", "34.52"},
    };
    for (const Case& c : cases) {
        const auto rows = grid(5, {{"NRBC", c.rbc}, {"NHB", c.hb}, {"NPCV", c.pcv},
                                   {"NMCV", "99", "80-100"}, {"nmch", "99", "27-32"}, {"NMCHC", "99", "32-36"}});
        const CalcResult res = CALLHEAM(rows, 8, settings(), kMale);
        const Applied a(res);
        const QString what = QStringLiteral("%1/%2/%3").arg(q(c.rbc), q(c.hb), q(c.pcv));
        EXPECT_EQ(a.at(8), q(c.mcv)) << what.toStdString();
        EXPECT_EQ(a.at(9), q(c.mch)) << what.toStdString();
        EXPECT_EQ(a.at(10), q(c.mchc)) << what.toStdString();
        EXPECT_EQ(res.continueRow, 10) << "the row after MCH";
    }

    // Each index is checked against its own range.
    const auto rows = grid(5, {{"NRBC", "4.5"}, {"NHB", "14.5"}, {"NPCV", "42"},
                               {"NMCV", "", "80-100"}, {"NMCH", "", "27-32"}, {"NMCHC", "", "32-36"}});
    const Applied a(CALLHEAM(rows, 8, settings(), kMale));
    EXPECT_EQ(a.flag, (QMap<int, QString>{{8, "0"}, {9, "1"}, {10, "0"}}));
    EXPECT_EQ(a.mark.value(9), CellMark::Highlight);
    EXPECT_EQ(a.mark.value(8), CellMark::Plain);
}

TEST(ResultCalc, RedCellIndicesWindowAndContinueRow)
{
    // Without an MCH row entry returns to the window's first row.
    auto rows = grid(5, {{"NRBC", "4.5"}, {"NHB", "14.5"}, {"NPCV", "42"}, {"NMCV"}, {"NMCHC"}});
    EXPECT_EQ(CALLHEAM(rows, 8, settings(), kMale).continueRow, 5);

    // With a window of 0 the inputs above the MCV row are not read.
    CalcSettings s = settings();
    s.D_HEAMTA_CAL = 0;
    rows = grid(5, {{"NRBC", "4.5"}, {"NHB", "14.5"}, {"NPCV", "42"}, {"NMCV"}, {"NMCH"}, {"NMCHC"}});
    const Applied a(CALLHEAM(rows, 8, s, kMale));
    EXPECT_EQ(a.at(8), "");
    EXPECT_EQ(a.at(10), "");

    // The scan ends at the MCHC row: a second MCV block below is left alone.
    rows = grid(5, {{"NRBC", "4.5"}, {"NHB", "14.5"}, {"NPCV", "42"}, {"NMCV"}, {"NMCH"}, {"NMCHC"}, {"NMCV", "1"}});
    EXPECT_EQ(Applied(CALLHEAM(rows, 8, settings(), kMale)).at(11), "<kept>");
}

TEST(ResultCalc, IndirectBilirubin)
{
    struct Case {
        const char *total, *direct, *indirect;
        int setting, cont;
    };
    const Case cases[] = {
        {"1.2", "0.3", "0.9", 2, 8},
        {"0.8", "0.25", "0.6", 2, 8},
        {"1.25", "0.3", "1", 2, 8},      // rounded on the decimal value (was 0.9)
        {"2.35", "0.2", "2.2", 2, 8},
        {"1.2 mg/dl", "0.3 mg/dl", "0.9", 2, 8},
        // Direct equal to total: an indirect of 0 is a result, written as the row's other
        // values are (it was left empty while 0.84 - 0.8 showed "0").
        {"0.8", "0.8", "0", 2, 8},
        {"0.84", "0.8", "0", 2, 8},
        {"1.25", "1.25", "0", 2, 8},
        // No value unless both inputs are numbers above 0 and direct is not above total.
        {"0.5", "0.8", "", 2, 8},        // was written -0.3
        {"1.2", "", "", 2, 8},           // was written 1.2, the total
        {"1.2", "0", "1.2", 2, 8},       // a direct of 0: all of it indirect
        {"1,2", "0.3", "", 2, 8},        // no number (was read 12)
        {"", "0.3", "", 2, 8},           // no total: emptied, entry three rows down
        {"1.2", "0.3", "", 0, 10},       // window on the trigger itself: three rows down
    };
    for (const Case& c : cases) {
        CalcSettings s = settings();
        s.D_BILRU_CAL = c.setting;
        const auto rows = grid(5, {{"NTB", c.total}, {"ndb", c.direct}, {"NINDB", "7.7", "0.1-1.0"}});
        const CalcResult res = CALLBILLRU(rows, 7, s, kMale);
        EXPECT_EQ(Applied(res).at(7), q(c.indirect)) << c.total << " " << c.direct;
        EXPECT_EQ(res.continueRow, c.cont) << c.total << " " << c.direct;
    }
}

TEST(ResultCalc, GlobulinAndRatio)
{
    struct Case {
        const char *protein, *albumin, *globulin, *ratio;
        int cont;
    };
    const Case cases[] = {
        {"7.2", "4.1", "3.1", "1.3", 9},
        {"5.05", "3.0", "2.1", "1.4", 9},  // the ratio from the shown 2.1, not from 2.05
        // No albumin: no globulin (was written as the total protein 7.2) and no ratio.
        {"7.2", "", "", "", 11},
        {"", "4.1", "", "", 8},
        {"4.0", "4.5", "", "", 11},       // was written -0.5
        {"7.2", "4.1 g/dl", "3.1", "1.3", 9},
        {"7,2", "4.1", "", "", 8},
    };
    for (const Case& c : cases) {
        const auto rows = grid(5, {{"NTP", c.protein}, {"NALB", c.albumin}, {"NGLB", "9.9", "2-3.5"}, {"nagr", "9.9"}});
        const CalcResult res = CALLGLUB(rows, 7, settings(), kMale);
        const Applied a(res);
        EXPECT_EQ(a.at(7), q(c.globulin)) << c.protein << " " << c.albumin;
        EXPECT_EQ(a.at(8), q(c.ratio)) << c.protein << " " << c.albumin;
        EXPECT_EQ(res.continueRow, c.cont) << c.protein << " " << c.albumin;
    }
}

TEST(ResultCalc, LipidFractions)
{
    struct Case {
        const char *total, *trig, *hdl, *ldl, *vldl, *tcHdl, *ldlHdl;
    };
    const Case cases[] = {
        {"200", "150", "45", "125", "30", "4.4", "2.8"},
        {"187", "133", "42.5", "117.9", "26.6", "4.4", "2.8"},
        {"200 mg/dl", "150 mg/dl", "45 mg/dl", "125", "30", "4.4", "2.8"},
        // Friedewald needs all three values, triglycerides up to 400, and a positive LDL.
        {"180", "", "40", "", "", "4.5", ""},          // LDL was written 140 (TC - HDL)
        {"220", "160", "", "", "32", "", ""},          // LDL was written 220 (TC)
        {"220", "160", "0", "", "32", "", ""},
        {"", "150", "45", "", "30", "", ""},
        {"250", "401", "40", "", "", "6.3", ""},       // LDL was written 129.8
        {"250", "400", "40", "130", "80", "6.3", "3.3"},
        {"100", "200", "80", "", "40", "1.3", ""},     // LDL was written -20
        {"200", "1,50", "45", "", "", "4.4", ""},      // "1,50" is no number
        {"200.25", "150", "45", "125.25", "30", "4.5", "2.8"},  // as the division gives it
    };
    for (const Case& c : cases) {
        const auto rows = grid(5, {{"NTO", c.total}, {"NT", c.trig}, {"NH", c.hdl}, {"NL", "old", "<130"},
                                   {"NV", "old"}, {"NTCH", "old"}, {"NLDHD", "old"}, {"NTO", "999"}});
        const CalcResult res = callipd(rows, 8, settings(), kMale);
        const Applied a(res);
        const std::string what = std::string(c.total) + "/" + c.trig + "/" + c.hdl;
        EXPECT_EQ(a.at(8), q(c.ldl)) << what;
        EXPECT_EQ(a.at(9), q(c.vldl)) << what;
        EXPECT_EQ(a.at(10), q(c.tcHdl)) << what;
        EXPECT_EQ(a.at(11), q(c.ldlHdl)) << what;
        EXPECT_EQ(res.continueRow, 12) << what;
    }
}

TEST(ResultCalc, LipidWindowAndRowOrder)
{
    // A window larger than the trigger's row starts at row 1.
    CalcSettings s = settings();
    s.D_LIPID_CAL = 50;
    auto rows = grid(1, {{"NTO", "200"}, {"NT", "150"}, {"NH", "45"}, {"NL"}, {"NV"}, {"NTCH"}, {"NLDHD"}});
    EXPECT_EQ(Applied(callipd(rows, 4, s, kMale)).at(4), "125");

    // Window 0: no input is read, nothing is computed, and no old value stays.
    s.D_LIPID_CAL = 0;
    rows = grid(5, {{"NTO", "200"}, {"NT", "150"}, {"NH", "45"}, {"NL", "old"}, {"NV", "old"}});
    const Applied a(callipd(rows, 8, s, kMale));
    EXPECT_EQ(a.at(8), "");
    EXPECT_EQ(a.at(9), "");

    // Without an LDL / HDL row the scan runs to the end; entry continues below the last
    // row written.
    rows = grid(5, {{"NTO", "200"}, {"NT", "150"}, {"NH", "45"}, {"NL"}, {"NV"}});
    const CalcResult res = callipd(rows, 8, settings(), kMale);
    EXPECT_EQ(Applied(res).at(9), "30");
    EXPECT_EQ(res.continueRow, 10);
}

TEST(ResultCalc, MeanGlucoseFromHbA1c)
{
    const struct { const char* hba1c; const char* glucose; } cases[] = {
        // 28.7 x HbA1c - 46.7, with no jump at the whole numbers (6.99 gave 157.28 and 7.00
        // gave 170) and no end at 12.
        {"4.0", "68.1"}, {"5.0", "96.8"}, {"6.5", "139.85"}, {"6.99", "153.91"}, {"7.0", "154.2"},
        {"9", "211.6"}, {"12.0", "297.7"}, {"12.99", "326.11"}, {"13", "326.4"}, {"15.5", "398.15"}, {"21", "556."},
        {"6.5 %", "139.85"},
        // No mean glucose: empty, never the old value.
        {"1.5", ""}, {"0", ""}, {"-6", ""}, {"", ""}, {"Nil", ""}, {"6,5", ""},
    };
    for (const auto& c : cases) {
        const auto rows = grid(5, {{"GHP", c.hba1c}, {"GHA", "240.", "70-126"}, {"GHC"}});
        const CalcResult res = GLCH(rows, 7, settings(), kMale);
        const Applied a(res);
        EXPECT_EQ(a.at(6), q(c.glucose)) << c.hba1c;
        EXPECT_TRUE(a.flag.isEmpty()) << "the mean glucose is not range-checked";
        EXPECT_TRUE(a.mark.isEmpty());
        EXPECT_EQ(res.continueRow, 5);
    }

    // A mean-glucose row above the HbA1c row finds no HbA1c yet.
    CalcSettings s = settings();
    s.D_HBA1C = 3;
    auto rows = grid(5, {{"GHA", "old"}, {"GHP", "6.5"}, {"GHA", "old"}, {"GHC"}});
    Applied a(GLCH(rows, 8, s, kMale));
    EXPECT_EQ(a.at(5), "");
    EXPECT_EQ(a.at(7), "139.85");
    // Window 0: the row above the trigger is outside and kept.
    s.D_HBA1C = 0;
    rows = grid(5, {{"GHP", "6.5"}, {"GHA", "old"}, {"GHC"}});
    EXPECT_EQ(Applied(GLCH(rows, 7, s, kMale)).at(6), "<kept>");
}

TEST(ResultCalc, CreatinineClearance)
{
    struct Case {
        const char *age, *weight, *creatinine;
        bool female;
        const char *ageShown, *clearance, *flag;
    };
    const Case cases[] = {
        // (140 - age) x weight / (72 x creatinine), x 0.85 for a woman
        {"45", "60", "1.2", false, "45", "66.0", "1"},
        {"45", "60", "1.2", true, "45", "56.1", "1"},
        {"30", "70 kg", "0.8", false, "30", "133.7", "0"},
        {"80", "50", "2.0", true, "80", "17.7", "1"},
        // Any input missing or 0: no clearance, and nothing marked.
        {"45", "60", "", false, "45", "", "0"},
        {"45", "60", "0", false, "45", "", "0"},
        {"45", "", "1.2", false, "45", "", "0"},
        {"", "60", "1.2", false, "", "", "0"},
        {"150", "60", "1.2", false, "150", "", "0"},
    };
    for (const Case& c : cases) {
        const auto rows = grid(5, {{"", "", "", "NGAG"}, {"", c.weight, "", "NGWT"}, {"", c.creatinine, "", "NGC"},
                                   {"NGGFR", "old", ">90", "NGGFR"}});
        const PatientFacts patient{q(c.age), c.female};
        const CalcResult res = callgfr(rows, 8, settings(), patient);
        const Applied a(res);
        const std::string what = std::string(c.age) + "/" + c.weight + "/" + c.creatinine;
        EXPECT_EQ(a.at(5), q(c.ageShown)) << what;
        EXPECT_EQ(a.at(8), q(c.clearance)) << what;
        EXPECT_FALSE(a.flag.contains(5)) << "the age row is not range-checked";
        EXPECT_EQ(a.flag.value(8), q(c.flag)) << what;
        EXPECT_EQ(res.continueRow, 4);
    }
}

TEST(ResultCalc, CreatinineClearanceTakesTheAgeInYears)
{
    const struct { const char *age, *unit, *ageShown, *clearance; } cases[] = {
        {"45", "Yrs./M", "45", "66.0"},
        {"45", "/M", "45", "66.0"},
        // An age in months, days or hours was read as that many years.
        {"6", "Months/M", "0.5", "96.9"},
        {"18", "Months/F", "1.5", "96.2"},
        {"10", "Day/M", "0.03", "97.2"},
        {"5", "Hours/M", "0", "97.2"},
        {"45", "Weeks/M", "", ""},   // a unit the desk does not know: no age, no clearance
    };
    for (const auto& c : cases) {
        const auto rows = grid(5, {{"", "", "", "NGAG"}, {"", "60", "", "NGWT"}, {"", "1.2", "", "NGC"},
                                   {"NGGFR", "old", ">90", "NGGFR"}});
        const PatientFacts patient{q(c.age), false, q(c.unit)};
        const Applied a(callgfr(rows, 8, settings(), patient));
        EXPECT_EQ(a.at(5), q(c.ageShown)) << c.age << " " << c.unit;
        EXPECT_EQ(a.at(8), q(c.clearance)) << c.age << " " << c.unit;
    }
}

TEST(ResultCalc, CreatinineClearanceRowsFoundByTestCode)
{
    // Every row of the clearance test is written; a row triggering the calculation whose
    // own test code is another is not.
    auto rows = grid(5, {{"", "", "", "NGAG"}, {"", "60", "", "NGWT"}, {"", "1.2", "", "NGC"},
                         {"NGGFR", "old", "", "OTHER"}, {"", "old", "", " NGGFR "}});
    Applied a(callgfr(rows, 8, settings(), kMale));
    EXPECT_EQ(a.at(8), "<kept>");
    EXPECT_EQ(a.at(9), "66.0");

    // Window 0: the inputs above the trigger are not read.
    CalcSettings s = settings();
    s.D_EGFR = 0;
    rows = grid(5, {{"", "", "", "NGAG"}, {"", "60", "", "NGWT"}, {"", "1.2", "", "NGC"}, {"NGGFR", "old", "", "NGGFR"}});
    a = Applied(callgfr(rows, 8, s, kMale));
    EXPECT_EQ(a.at(5), "<kept>");
    EXPECT_EQ(a.at(8), "");
}

TEST(ResultCalc, HaemoglobinPerCent)
{
    struct Case {
        const char* code;
        const char* hb;
        float hbP, factor;
        const char* shown;
    };
    const Case cases[] = {
        {"NHB", "11.6", 1, 14.5f, "11.6  gm/dl    80 %"},
        {"nhb", "12.5", 0.5f, 14.5f, "12.5  gm/dl    86.21 %"},
        {"NHB", "11.6", 0, 14.5f, "<kept>"},                      // switched off
        {"NHB", "11.6", 1, 0, "<kept>"},                          // no factor
        {"NHB", "11.6  gm/dl    80 %", 1, 14.5f, "<kept>"},       // converted already
        {"NRBC", "11.6", 1, 14.5f, "<kept>"},                     // not a haemoglobin row
        {"NHB", "0", 1, 14.5f, "<kept>"},                         // was "0  gm/dl    0 %"
        {"NHB", "-2", 1, 14.5f, "<kept>"},
    };
    for (const Case& c : cases) {
        CalcSettings s = settings();
        s.D_HB_P = c.hbP;
        s.D_HB_CNVF = c.factor;
        const auto rows = grid(5, {{c.code, c.hb, "12-16"}, {"HBC"}});
        const CalcResult res = callHB(rows, 6, s, kMale);
        const Applied a(res);
        EXPECT_EQ(a.at(5), q(c.shown)) << c.hb;
        EXPECT_TRUE(a.flag.isEmpty());
        EXPECT_EQ(res.continueRow, 7);
    }
}

TEST(ResultCalc, HaemoglobinPerCentThenRedCellIndices)
{
    // The per-cent text in the haemoglobin cell does not turn the haemoglobin into 0.
    auto rows = grid(5, {{"NRBC", "4.5"}, {"NHB", "14.5"}, {"HBC"}, {"NPCV", "42"}, {"NMCV"}, {"NMCH"}, {"NMCHC"}});
    const Applied hb(callHB(rows, 7, settings(), kMale));
    rows[6].value = hb.at(6);
    ASSERT_EQ(rows[6].value, "14.5  gm/dl    100 %");
    CalcSettings s = settings();
    s.D_HEAMTA_CAL = 4;
    const Applied idx(CALLHEAM(rows, 9, s, kMale));
    EXPECT_EQ(idx.at(10), "32.22");
    EXPECT_EQ(idx.at(11), "34.52");
}

TEST(ResultCalc, Nblsch)
{
    const struct { const char *nbir, *nbfr, *shown, *flag; } cases[] = {
        {"30", "2", "65.0", "1"}, {"30 %", "2.5", "52.0", "0"},
        // A typed 0, an empty or a wordy NBIR adds nothing to the 100; a negative one is no
        // reading at all.
        {"0", "2", "50.0", "0"}, {"", "4", "25.0", "1"}, {"NIL", "4", "25.0", "1"}, {"-5", "4", "", "0"},
        // No divisor: empty, and an empty cell is not marked.
        {"30", "", "", "0"}, {"30", "0", "", "0"},
    };
    for (const auto& c : cases) {
        const auto rows = grid(5, {{"NBIR", c.nbir}, {"NBFR", c.nbfr}, {"NBLSCH", "old", "50-60"}});
        const CalcResult res = callblsch(rows, 7, settings(), kMale);
        const Applied a(res);
        EXPECT_EQ(a.at(7), q(c.shown)) << c.nbir << "/" << c.nbfr;
        EXPECT_EQ(a.flag.value(7), q(c.flag)) << c.nbir << "/" << c.nbfr;
        EXPECT_EQ(res.continueRow, 5);
    }
    // No NBIR row in the window at all: the result from the NBFR alone.
    EXPECT_EQ(Applied(callblsch(grid(5, {{"NBFR", "4"}, {"NBLSCH", "old"}}), 6, settings(), kMale)).at(6), "25.0");
    CalcSettings s = settings();
    s.D_BLD_SCH = 0;
    const auto rows = grid(5, {{"NBIR", "30"}, {"NBFR", "2"}, {"NBLSCH", "old"}});
    EXPECT_EQ(Applied(callblsch(rows, 7, s, kMale)).at(7), "");
}

TEST(ResultCalc, DifferentialCount)
{
    // The total count as the cell editor shows it, three rows above the "Y*" row; the five
    // percentages directly above the "*" row.
    auto rows = grid(5, {{"", "8,000"}, {"SP"}, {"SP"}, {"Y*"}, {"", "60"}, {"", "30"}, {"", "5"}, {"", "4"}, {"", "1"},
                         {"*"}, {"Ndfv1"}, {"Ndfv2"}, {"Ndfv3"}, {"Ndfv4"}, {"Ndfv5"}});
    DifferentialState diff;
    const CalcSettings s = settings();

    // Before the check the counts are 0.
    EXPECT_EQ(Applied(onGridEnter(rows, 15, 3, s, kMale, diff)).at(15), "0");

    EXPECT_EQ(onGridEnter(rows, 8, 3, s, kMale, diff).continueRow, 9);
    EXPECT_FLOAT_EQ(diff.tlc, 8000);
    CalcResult res = onGridEnter(rows, 14, 3, s, kMale, diff);
    EXPECT_TRUE(res.messages.isEmpty());
    EXPECT_EQ(res.continueRow, 15);
    const char* counts[] = {"4800", "2400", "400", "320", "80"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Applied(onGridEnter(rows, 15 + k, 3, s, kMale, diff)).at(15 + k), counts[k]);

    // A sum other than 100: the message with the sum, and back to the first percentage.
    rows[13].value = "0";
    res = onGridEnter(rows, 14, 3, s, kMale, diff);
    EXPECT_EQ(res.messages, QStringList{"Your Differenetial Count must be 10099"});
    EXPECT_EQ(res.continueRow, 9);
    EXPECT_EQ(res.continueCol, 3);
    EXPECT_FLOAT_EQ(diff.dfv[0], 4800);  // the counts are worked out all the same

    // Percentages with decimals that add up to 100 pass; 99.9 does not.
    const struct { const char* p[5]; bool ok; } sums[] = {
        {{"33.3", "33.3", "33.4", "0", "0"}, true},
        {{"60.1", "29.9", "5.3", "4.6", "0.1"}, true},
        {{"60", "30", "5", "4", "0.9"}, false},
    };
    for (const auto& c : sums) {
        for (int k = 0; k < 5; ++k) rows[9 + k].value = c.p[k];
        EXPECT_EQ(onGridEnter(rows, 14, 3, s, kMale, diff).messages.isEmpty(), c.ok) << c.p[0];
    }

    // A check before any "Y*" row of the bill gives counts of 0.
    DifferentialState fresh;
    differentialCheck(rows, 14, fresh);
    EXPECT_FLOAT_EQ(fresh.dfv[0], 0);
}

TEST(ResultCalc, EnterDispatch)
{
    struct Case {
        const char* what;
        R row;
        int col;
        int cbcSwitch;
        int cont, contCol;
        bool writes;
    };
    const Case cases[] = {
        {"skip code J", {"J"}, 3, 1, 12, 3, false},
        {"skip code j", {"j"}, 2, 1, 12, 2, false},
        {"plain row", {""}, 3, 1, 11, 3, false},
        {"other letter case starts nothing", {"hbc"}, 3, 1, 11, 3, false},
        {"A:G row itself", {"NAGR"}, 3, 1, 11, 3, false},
        {"MCV with the switch off", {"NMCV"}, 3, 0, 10, 3, false},
        {"MCV with the switch on, no MCH row", {"NMCV"}, 3, 1, 7, 3, true},
        {"last column, J in the unit", {"NMCV", "", "", "", "J"}, 14, 1, 12, 3, false},
        {"last column", {"NMCV"}, 14, 1, 10, 3, false},
        {"NBLSCH", {" NBLSCH "}, 3, 1, 8, 3, true},
    };
    for (const Case& c : cases) {
        auto rows = grid(10, {c.row});
        CalcSettings s = settings();
        s.D_CBC_CAL_YN = c.cbcSwitch;
        DifferentialState diff;
        const CalcResult res = onGridEnter(rows, 10, c.col, s, kMale, diff);
        EXPECT_EQ(res.continueRow, c.cont) << c.what;
        EXPECT_EQ(res.continueCol, c.contCol) << c.what;
        EXPECT_EQ(!res.writes.isEmpty(), c.writes) << c.what;
    }

    // Entry never leaves the grid: J on the last row stays on it.
    const auto rows = grid(39, {{"J"}});
    DifferentialState diff;
    EXPECT_EQ(onGridEnter(rows, 39, 3, settings(), kMale, diff).continueRow, 39);
}
