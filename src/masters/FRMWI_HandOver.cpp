/*
 * Holds the single shared hand-over object and turns its -1 flags into booleans.
 */
#include "masters/FRMWI_HandOver.h"

namespace kesta {

PickListHandOver& PickListHandOver::instance()
{
    static PickListHandOver h;
    return h;
}

PickListResult PickListHandOver::result() const
{
    PickListResult r;
    r.taken = WK_I10 == -1;
    // Filled even when nothing was taken, since Form_Load may store a match.
    r.value = GRID_CELLS[3];
    r.nextRow = WK_I11 == -1;
    r.afterF8 = WK_I21 == -1;
    return r;
}

void PickListHandOver::reset()
{
    GRID_CELLS = {};
    PICK_TEXT.clear();
    WK_I8 = WK_I10 = WK_I11 = WK_I21 = 0;
}

}  // namespace kesta
