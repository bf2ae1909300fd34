#include "billing/FRMBILL.h"

namespace kesta {

static BillScreenOptions newBillOptions()
{
    BillScreenOptions o;
    o.drawsNumbers = true;
    o.quitShows = QStringLiteral("FRMUT");
    o.sharesSalesPerson = true;
    o.keys = newBillKeys();
    // The doctor and sales person taken are entered again selected, so that a name typed
    // over them starts a new search. A name typed but not yet taken is kept with the caret at
    // its end, as before, and the next key extends it.
    o.takenDoctorEnteredSelected = true;
    o.linesFollowDoctor = true;
    return o;
}

FRMBILL::FRMBILL() : BillScreen(Name, newBillOptions())
{
    // The desk opens the new-bill screen all day: its controls are built once a run.
    keepControlsBetweenOpenings();
}

}  // namespace kesta
