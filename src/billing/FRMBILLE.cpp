#include "billing/FRMBILLE.h"

#include "billing/BillTotals.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace kesta {

static BillScreenOptions editFormOptions()
{
    BillScreenOptions o = BillScreenOptions::changingStoredBill();
    o.generalPriceOnly = true;
    o.showsProfileList = true;
    o.tellsEndMark = false;
    o.namesInCapitals = true;
    o.testNamesFromStart = true;
    o.gridWalk = BillScreenOptions::nineColumnGrid();
    o.keys = billEditKeys();
    o.fixedTitles = true;
    o.keepsWrongPassword = true;
    o.plainDoctorBox = true;
    o.takenTestStaysOnLine = true;
    o.totalsShowZeros = true;
    // The discount is an amount; under D_DIS_PER it reads as a percentage of the total, as on
    // every other bill screen, so one setting gives one meaning to the discount box.
    return o;
}

static StoredBillScreenOptions editMode()
{
    StoredBillScreenOptions m;
    m.hasCancel = false;
    m.showsInvestigation = false;
    m.showsCollectionCharge = false;
    m.showsChargeOfBill = true;
    m.showsSalesPerson = false;
    m.showsGroupBox = false;
    m.caption = QStringLiteral("BILL EDIT/ MODIFY");
    m.previewAsksNothing = true;
    m.marksEndOfLines = true;
    m.loadLeadsToCentre = true;
    m.printNamesBillNo = true;
    m.printsBillAlone = true;
    m.refOnBillDate = true;
    return m;
}

FRMBILLE::FRMBILLE() : StoredBillScreen(Name, editFormOptions(), editMode())
{
    // The frame "Previous Ref" at the end of the second header row.
    if (!lblrefpp) {
        const PreviousRefFrame made = addPreviousRefFrame(14550, 520, 1900, 700);
        Frame2 = made.frame;
        lblrefpp = made.label;
    }
}

void FRMBILLE::loadBill()
{
    StoredBillScreen::loadBill();
    // The collection centres stand open under their box, and the UHID box is always there.
    SAMPLIST->show();
    SAMPLIST->raise();
    LBL_EXFL->setText(QStringLiteral("UHID"));
    LBL_EXFL->show();
    TXTUHID->show();
    // The reference of the bill to take up is the first thing typed; the date is today's.
    TXTREF->setFocus();
}

bool FRMBILLE::beforeSave(billing::BillDraft& bill)
{
    // A form holding no bill at all (no name, no total, no bill number) saves nothing.
    if (Trim(bill.name).isEmpty() && !(billing::amountOf(bill.gross) > 0) && !(billing::amountOf(bill.billNo) > 0)) {
        MsgBox(QStringLiteral("CHECK BILL NO, DATE, NAME, TOTAL AMOUNT"));
        return false;
    }
    return StoredBillScreen::beforeSave(bill);
}

void FRMBILLE::doKeyRow(const KeyRow& row)
{
    if (row.does != KeyDoes::ClosesScreen)
        return StoredBillScreen::doKeyRow(row);
    // Esc in the name box: the form closes (asking first only when the bill on it was changed)
    // and the main screen shows.
    if (changedSinceLoad() && !AskYesNoDefaultNo(QStringLiteral("DO WANT TO QUIT "), Prompter::Icon::Question))
        return;
    db_.release();
    Unload();
    Forms().show(QStringLiteral("FRMI"));
}

}  // namespace kesta
