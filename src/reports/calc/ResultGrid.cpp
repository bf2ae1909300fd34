/*
 * Copies grid cell texts and stored settings into the plain structs that the calculations read, so
 * those depend on neither the grid nor the Settings type.
 */
#include "reports/calc/ResultGrid.h"

#include "data/Settings.h"

namespace kesta::reports::calc {

ResultRow ResultRow::fromCells(const QStringList& cells)
{
    // The list index is the grid column, so column 0 must be present too; a list of 7 cells leaves
    // code and testCode empty.
    const auto cell = [&cells](int c) { return c < cells.size() ? cells.at(c) : QString(); };
    ResultRow r;
    r.description = cell(GridCol::Description);
    r.value = cell(GridCol::Value);
    r.normalRange = cell(GridCol::NormalRange);
    r.unit = cell(GridCol::Unit);
    r.code = cell(GridCol::Code);
    r.testCode = cell(GridCol::TestCode);
    return r;
}

CalcSettings CalcSettings::from(const kesta::Settings& s, Edition edition)
{
    CalcSettings c;
    c.edition = edition;
    // Window sizes are copied as they stand; windowStart later counts a negative one as 0.
    c.D_HEAMTA_CAL = s.G_D_HEAMTA_CAL;
    c.D_CBC_CAL_YN = s.G_D_CBC_CAL_YN;
    c.D_BILRU_CAL = s.G_D_BILRU_CAL;
    c.D_GLALR_CAL = s.G_D_GLALR_CAL;
    c.D_LIPID_CAL = s.G_D_LIPID_CAL;
    c.D_HBA1C = s.G_D_HBA1C;
    c.D_EGFR = s.G_D_EGFR;
    c.D_BLD_SCH = s.G_D_BLD_SCH;
    c.D_HB_P = s.G_D_HB_P;
    c.D_HB_CNVF = s.G_D_HB_CNVF;
    return c;
}

}  // namespace kesta::reports::calc
