/*
 * Holds one shared desk state, built on first use.
 */
#include "reports/ReportLoadState.h"

namespace kesta {

ReportDeskGlobals& RP()
{
    static ReportDeskGlobals g;
    return g;
}

// Assigns in place, so earlier RP() references stay valid.
void resetReportDeskGlobals() { RP() = ReportDeskGlobals{}; }

}  // namespace kesta
