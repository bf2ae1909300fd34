#include "billing/FRMBILLE.h"

#include "billing/BillTotals.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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
    o.doctorListLeadsToFirstLine = true;
    o.profileListLeadsToFirstLine = true;
    o.takenTestStaysOnLine = true;
    // A stored bill is changed line by line: a test goes where it is typed, without a question.
    o.asksTestOnBill = false;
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
    m.unknownRefKeepsBill = true;
    return m;
}

FRMBILLE::FRMBILLE() : StoredBillScreen(Name, editFormOptions(), editMode())
{
    // The frame "Previous Ref" at the end of the second header row.
    if (!lblrefpp) {
        const PreviousRefFrame made = addPreviousRefFrame(14550, 520, 1700, 700);
        Frame2 = made.frame;
        lblrefpp = made.label;
    }
    // The collection centres stand open at the right of the header, under their own "F3 TO
    // ADD", clear of the doctor's caption and box below the centre box. The mark of a
    // cancelled bill takes the place the mobile number has on the other screens.
    LBLSAMPF3 = new QLabel(QStringLiteral("F3 TO ADD"), this);
    LBLSAMPF3->setObjectName(QStringLiteral("LBLSAMPF3"));
    LBLSAMPF3->setFont(Label20->font());
    setTwipsGeometry(LBLSAMPF3, 16350, 165, 1600, 300);
    setTwipsGeometry(SAMPLIST.get(), 16350, 465, 1600, 1850);
    setTwipsGeometry(LBL_CANCELLED, 10500, 165, 3400, 300);

    // Tab walks the form in its own order: the date, the reference and the bill number, the
    // centre, the patient from the UHID on, the doctor, the grid, the totals, the buttons, and
    // the profile list last.
    const QList<QWidget*> chain{TXTRDT, TXTREF,  txtkot,  TXTSAMP,  TXTUHID,  txtmr,    txtname,      txtage,
                                List2,  txtyfm,  TXTINV,  MF2,      TEXT2,    LBLTOT,   txtdisp,      txtpay,
                                Command6, Command3, Command2, List5.get(), TXTPASS};
    for (int i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));
    // Leaving the total box by any way leads into the discount, so Shift+Tab from the discount
    // would land in the total box and bounce straight back: the box is reached by Enter on
    // the end mark below the lines, or by the mouse, and Tab passes it by.
    LBLTOT->setFocusPolicy(Qt::ClickFocus);

    // The first Enter in the empty centre box only opens the centre list on its blank entry,
    // the focus staying in the box; the next Enter takes the list's entry.
    VbEvents& samp = VbEvents::on(TXTSAMP);
    samp.KeyPress = [this, inner = samp.KeyPress](int& k) {
        if (k == 13 && TXTSAMP->text().isEmpty() && centreListOffered_ == 0) {
            k = 0;
            setBackColor(TXTSAMP, kWhite);
            SAMPLIST->show();
            SAMPLIST->raise();
            selectEntry(SAMPLIST, 0);
            centreListOffered_ = -1;
            return;
        }
        if (inner)
            inner(k);
    };
}


void FRMBILLE::loadBill()
{
    StoredBillScreen::loadBill();
    // The form's own captions; the mobile number, the medical date and the amount paid so far
    // are not shown (the save keeps the stored ones), nor the new-bill screen's key hints.
    LBL_DT->setText(QStringLiteral("DATE"));
    Label17->setText(QStringLiteral("Ref. No."));
    Label4->setText(QStringLiteral("BILL NO."));
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_MED_DT, TXTMDT, LBL_MOB, txtmob, LBL_TOT_AMT_PAID, Label23,
                                                      Label24})
        w->hide();
    // The collection centres stand open under their caption, and the UHID box is always there.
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

void FRMBILLE::afterClear()
{
    StoredBillScreen::afterClear();
    centreListOffered_ = 0;
}

}  // namespace kesta
