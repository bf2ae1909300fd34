#pragma once
// The report forms' grids show the cell under the cursor in the focus colour; a cell left
// turns white again. The heading row and column keep their own colours.
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

namespace kesta::reports {

inline void markCurrentCell(FlexGrid* grid)
{
    auto paint = [grid](const QColor& colour) {
        if (grid->Row() >= 1 && grid->Col() >= 1)
            grid->setCellBackColor(grid->Row(), grid->Col(), colour);
    };
    grid->EnterCell = [paint] { paint(kFocusRed); };
    grid->LeaveCell = [paint] { paint(kWhite); };
}

}  // namespace kesta::reports
