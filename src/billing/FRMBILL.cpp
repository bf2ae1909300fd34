#include "billing/FRMBILL.h"

namespace kesta {

static BillScreenOptions newBillOptions()
{
    BillScreenOptions o;
    o.drawsNumbers = true;
    o.quitShows = QStringLiteral("FRMUT");
    o.sharesSalesPerson = true;
    o.keys = newBillKeys();
    o.linesFollowDoctor = true;
    return o;
}

FRMBILL::FRMBILL() : BillScreen(Name, newBillOptions()) {}

}  // namespace kesta
