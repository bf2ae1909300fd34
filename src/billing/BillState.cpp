/*
 * Keeps one shared BillGlobals, built on first use, reset in place.
 */
#include "billing/BillState.h"

namespace kesta {

BillGlobals& B()
{
    static BillGlobals g;
    return g;
}

void resetBillGlobals() { B() = BillGlobals{}; }

}  // namespace kesta
