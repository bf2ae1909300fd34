// The calculated rows whose results are worked from what the grid shows: an indirect
// bilirubin from a direct typed as 0, the A:G ratio from the globulin as written, and LDL and
// VLDL written with the figures the division gives rather than rounded to one place.
#include <gtest/gtest.h>

#include "reports/calc/ResultCalc.h"

#include <QMap>

using namespace kesta::reports::calc;

namespace {

struct In {
    const char* code;
    const char* value = "";
};

// Grid rows from row 5 down (row 0 the heading); 30 rows in all.
QList<ResultRow> rowsFrom(std::initializer_list<In> given)
{
    QList<ResultRow> rows(30);
    int r = 5;
    for (const In& g : given) {
        rows[r].code = QString::fromUtf8(g.code);
        rows[r].value = QString::fromUtf8(g.value);
        ++r;
    }
    return rows;
}

// The VALUE texts a calculation wrote, by row.
QMap<int, QString> written(const CalcResult& res)
{
    QMap<int, QString> out;
    for (const CellWrite& w : res.writes)
        if (w.col == GridCol::Value && w.text)
            out[w.row] = *w.text;
    return out;
}

CalcSettings windows()
{
    CalcSettings s;
    s.D_BILRU_CAL = 2;
    s.D_GLALR_CAL = 2;
    s.D_LIPID_CAL = 3;
    return s;
}

const PatientFacts kPatient{QStringLiteral("40"), false, QStringLiteral("Yrs./M")};

}  // namespace

TEST(CalcAsWritten, IndirectBilirubinWithADirectOfZero)
{
    const struct { const char *total, *direct, *indirect; } cases[] = {
        {"1.2", "0", "1.2"},
        {"1.2", "0.0", "1.2"},
        {"0.85", "0", "0.9"},
        {"1.2", "0.3", "0.9"},
        {"1.2", "", ""},  // no direct at all is still no result
    };
    for (const auto& c : cases) {
        const auto rows = rowsFrom({{"NTB", c.total}, {"NDB", c.direct}, {"NINDB", "old"}});
        const CalcResult res = CALLBILLRU(rows, 7, windows(), kPatient);
        EXPECT_EQ(written(res).value(7), QString::fromUtf8(c.indirect)) << c.total << " / " << c.direct;
        EXPECT_EQ(res.continueRow, 8) << c.total << " / " << c.direct;
    }
}

TEST(CalcAsWritten, RatioOfAlbuminToTheGlobulinShown)
{
    const struct { const char *protein, *albumin, *globulin, *ratio; } cases[] = {
        {"5.05", "3.0", "2.1", "1.4"},   // 3.0 / 2.1; the unrounded 2.05 would give 1.5
        {"7.2", "4.1", "3.1", "1.3"},
        {"6.55", "4.5", "2.1", "2.1"},   // 4.5 / 2.1 = 2.14 (4.5 / 2.05 = 2.2)
        {"4.14", "4.1", "0", ""},        // a globulin shown as 0 is no divisor
    };
    for (const auto& c : cases) {
        const auto rows = rowsFrom({{"NTP", c.protein}, {"NALB", c.albumin}, {"NGLB", "old"}, {"NAGR", "old"}});
        const auto w = written(CALLGLUB(rows, 7, windows(), kPatient));
        EXPECT_EQ(w.value(7), QString::fromUtf8(c.globulin)) << c.protein << " / " << c.albumin;
        EXPECT_EQ(w.value(8), QString::fromUtf8(c.ratio)) << c.protein << " / " << c.albumin;
    }
}

TEST(CalcAsWritten, LdlAndVldlUnroundedRatiosToOnePlace)
{
    const struct { const char *total, *trig, *hdl, *ldl, *vldl, *tcHdl, *ldlHdl; } cases[] = {
        {"200", "148.75", "45", "125.25", "29.75", "4.4", "2.8"},
        {"200.25", "150", "45", "125.25", "30", "4.5", "2.8"},
        {"187", "133", "42.5", "117.9", "26.6", "4.4", "2.8"},
        {"200", "152.3", "45", "124.54", "30.46", "4.4", "2.8"},
        {"200", "150", "45", "125", "30", "4.4", "2.8"},
        {"160", "101", "39", "100.8", "20.2", "4.1", "2.6"},
    };
    for (const auto& c : cases) {
        const auto rows = rowsFrom({{"NTO", c.total}, {"NT", c.trig}, {"NH", c.hdl}, {"NL", "old"}, {"NV", "old"},
                                    {"NTCH", "old"}, {"NLDHD", "old"}});
        const auto w = written(callipd(rows, 8, windows(), kPatient));
        const std::string what = std::string(c.total) + "/" + c.trig + "/" + c.hdl;
        EXPECT_EQ(w.value(8), QString::fromUtf8(c.ldl)) << what;
        EXPECT_EQ(w.value(9), QString::fromUtf8(c.vldl)) << what;
        EXPECT_EQ(w.value(10), QString::fromUtf8(c.tcHdl)) << what;
        EXPECT_EQ(w.value(11), QString::fromUtf8(c.ldlHdl)) << what;
    }
}
