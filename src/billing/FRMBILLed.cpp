#include "billing/FRMBILLed.h"

#include "common/FormNames.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/forms/Prompter.h"

#include <QLabel>

namespace kesta {

static StoredBillScreenOptions modifyMode(Edition edition)
{
    StoredBillScreenOptions m;
    m.hasCancel = true;
    if (edition == Edition::Sms) {
        // The older edition has no cancellation: the screen is always fully editable and its
        // button deletes the bill.
        m.deletes = true;
    } else {
        m.cancelOnly = !on(S().G_D_EDFM);
    }
    m.offersNextNumbers = true;
    m.logoNeedsLogoPrint = true;
    m.reprintsWithoutSignatureOrBarcode = true;
    m.billDateLeaveMovesOn = true;
    m.salesPersonLeaveMovesOn = true;
    m.cancelledText = QStringLiteral("BILL IS CAMNCELLED SUCCESSFULLY");
    return m;
}

static BillScreenOptions modifyOptions()
{
    BillScreenOptions o = BillScreenOptions::changingStoredBill();
    o.keys = modificationKeys();
    o.keepsWrongPassword = true;
    // The doctor hands over to the first line, whichever way it is taken.
    o.doctorListLeadsToFirstLine = true;
    o.doctorBoxLeadsToFirstLine = true;
    o.groupsFollowDoctorListOnly = true;
    // A stored bill is changed line by line: a test goes where it is typed, without a question.
    o.asksTestOnBill = false;
    o.editorTestLeadsPastLines = true;
    return o;
}

// The form is built for the edition the registry runs, which is the one it reports as its own.
FRMBILLed::FRMBILLed()
    : StoredBillScreen(Name, modifyOptions(), modifyMode(Forms().edition()))
{
    // What was paid on the bill at billing.
    Label9->setText(QStringLiteral("ADVANCE"));
}

void FRMBILLed::loadBill()
{
    StoredBillScreen::loadBill();
    // The caption stays where the group box is set aside by the settings.
    lbl_ts_gp->show();
}

}  // namespace kesta
