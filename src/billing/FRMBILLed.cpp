#include "billing/FRMBILLed.h"

#include "common/Vb.h"
#include "data/Settings.h"

#include <QLabel>
#include <QPointer>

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
    m.billDateLeaveMovesOn = true;
    m.cancelledText = QStringLiteral("BILL IS CAMNCELLED SUCCESSFULLY");
    return m;
}

static BillScreenOptions modifyOptions()
{
    BillScreenOptions o = BillScreenOptions::changingStoredBill();
    o.keys = modificationKeys();
    o.keepsWrongPassword = true;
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

void FRMBILLed::doKeyRow(const KeyRow& row)
{
    QPointer<FRMBILLed> self = this;
    StoredBillScreen::doKeyRow(row);
    // Closed from the name box, the desk is back on the main screen.
    if (row.does == KeyDoes::ClosesScreen && (!self || self->isUnloading() || !self->isVisible()))
        Forms().show(QStringLiteral("FRMI"));
}

}  // namespace kesta
