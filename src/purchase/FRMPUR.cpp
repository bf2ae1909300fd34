#include "purchase/FRMPUR.h"

#include "common/Dates.h"
#include "common/Vb.h"
#include "data/TableSync.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "purchase/LineGrid.h"
#include "purchase/PurchaseStore.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kesta {

using namespace purchase;

namespace {

const QColor kFormBack(128, 128, 255);
const QColor kHeaderBox(192, 192, 255);
const QColor kAmountBox(255, 224, 192);
const QColor kButton(255, 255, 192);
const QColor kPink(255, 192, 255);
const QString kAmountPattern = QStringLiteral("##,###.00");

QLabel* caption(QWidget* parent, const char* name, const QString& text, int l, int t, int w, int h)
{
    auto* lb = addControl<QLabel>(parent, name, l, t, w, h, sansFont(9.75, true));
    lb->setText(text);
    return lb;
}

QLineEdit* box(QWidget* parent, const char* name, int l, int t, int w, int h, double pt)
{
    return addControl<QLineEdit>(parent, name, l, t, w, h, sansFont(pt, true));
}

// A bill number as typed: a positive whole number, or nothing.
std::optional<qint64> typedBillNo(const QString& text) { return toWhole(text, 1, std::numeric_limits<qint32>::max()); }

QString money(qint64 micro) { return Format(toDouble(micro), kAmountPattern); }

}  // namespace

FRMPUR::FRMPUR() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("PURCHASE ENTRY SYSTEM"));
    setFormColour(this, kFormBack);

    Label1 = caption(this, "Label1", QStringLiteral("BILL NO"), 120, 0, 852, 372);
    txtkot = box(this, "txtkot", 1920, 0, 2055, 372, 9.75);
    Label2 = caption(this, "Label2", QStringLiteral("Date"), 5160, 0, 615, 375);
    txtdt = box(this, "txtdt", 6120, 0, 1695, 372, 9.75);
    Label4 = caption(this, "Label4", QStringLiteral("Party Name"), 120, 600, 1335, 255);
    txtname = box(this, "txtname", 1920, 600, 5895, 405, 8.25);
    MF2 = addControl<FlexGrid>(this, "MF2", 240, 1320, 10500, 3975, sansFont(9.75, true));
    Label5 = caption(this, "Label5", QStringLiteral("TOTAL"), 6120, 5400, 1335, 255);
    LBLTOT = caption(this, "LBLTOT", QString(), 8520, 5280, 1815, 375);
    Label6 = caption(this, "Label6", QStringLiteral("Disc %"), 6720, 5760, 975, 255);
    txtdisp = box(this, "txtdisp", 7800, 5760, 612, 315, 8.25);
    lbldisamt = caption(this, "lbldisamt", QString(), 8520, 5760, 1815, 375);
    Label7 = caption(this, "Label7", QStringLiteral("GST %"), 6240, 6360, 1335, 255);
    TXTTXP = box(this, "TXTTXP", 7800, 6240, 612, 405, 8.25);
    LBLSVAMT = caption(this, "LBLSVAMT", QString(), 8520, 6240, 1815, 375);
    LBLNETAMT = caption(this, "LBLNETAMT", QString(), 8520, 6720, 1815, 375);
    for (QLabel* amount : {LBLTOT, lbldisamt, LBLSVAMT, LBLNETAMT})
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Frame1 = addControl<QFrame>(this, "Frame1", 0, 6360, 3375, 732, sansFont(9.75, true));
    Frame1->setFrameShape(QFrame::Box);
    Command4 = addControl<QPushButton>(Frame1, "Command4", 1320, 240, 852, 372, sansFont(9.75, true));
    Command4->setText(QStringLiteral("EXIT"));
    Command5 = addControl<QPushButton>(Frame1, "Command5", 2280, 240, 852, 372, sansFont(9.75, true));
    Command5->setText(QStringLiteral("DELETE"));
    for (QPushButton* b : {Command4, Command5})
        setBackColor(b, kButton);
    // The pick list and the editor float over the grid, so they come last.
    List1 = addControl<QListWidget>(this, "List1", 8760, 1320, 2415, 3420, sansFont(9.75, true));
    {
        QPalette p = List1->palette();
        p.setColor(QPalette::Base, kPink);
        List1->setPalette(p);
    }
    TEXT2 = addControl<QLineEdit>(this, "TEXT2", 12120, 2760, 1452, 372, sansFont(9.75, true));

    grid_ = new LineGrid(MF2, List1, TEXT2, LBLTOT, this);
    grid_->layOut(QStringLiteral("DESCRIPTION"), true);
    grid_->onF2 = [this] { txtdisp->setFocus(); };
    // Figures once worked out follow every change of the lines, so the discount, GST and net
    // shown never belong to another total than the one beside them.
    grid_->onTotal = [this] {
        if (!LBLNETAMT->text().isEmpty())
            showFigures();
    };

    // Tab follows the form's design order (the GST box before the discount box); Enter has its
    // own road through the boxes. The pick list and the editor take no Tab of their own, but Tab
    // out of the open editor goes on after the grid.
    const QList<QWidget*> chain{txtkot, txtdt, MF2, List1, TEXT2, txtname, TXTTXP, txtdisp, Command4, Command5};
    for (int i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));

    for (QLineEdit* e : {txtkot, txtdt, txtdisp, TXTTXP})
        useFocusColour(e, true);
    VbEvents::on(txtkot).KeyPress = [this](int& k) { txtkot_KeyPress(k); };
    VbEvents::on(txtkot).LostFocus = [this] { txtkot_LostFocus(); };
    VbEvents::on(txtdt).KeyPress = [this](int& k) { txtdt_KeyPress(k); };
    VbEvents::on(txtdt).LostFocus = [this] { txtdt_LostFocus(); };
    VbEvents::on(txtname).KeyPress = [this](int& k) { txtname_KeyPress(k); };
    VbEvents::on(txtdisp).KeyPress = [this](int& k) { txtdisp_KeyPress(k); };
    VbEvents::on(txtdisp).LostFocus = [this] { SUNCAL(); };
    VbEvents::on(TXTTXP).KeyPress = [this](int& k) { TXTTXP_KeyPress(k); };
    VbEvents::on(TXTTXP).LostFocus = [this] { SUNCAL(); };
    VbEvents::on(Command4).Click = [this] { Command4_Click(); };
    VbEvents::on(Command5).Click = [this] { Command5_Click(); };
}

QSqlDatabase FRMPUR::database()
{
    if (!db_.isOpen())
        db_.connect();
    return db_.database();
}

// ---- opening, numbering, clearing -----------------------------------------------------

void FRMPUR::Form_Load()
{
    txtdt->setText(dmyDash(QDate::currentDate()));
    grid_->setNames(rawMaterialNames(database()));
    grid_->setCodes(rawMaterialCodes(database()));
    grid_->lookUp = [this](const QString& text, FindBy by) { return findRawMaterial(database(), text, by); };
    gstDefault_ = gstDefault(database());
    grid_->clearLines();
    loaded_.reset();
    asLoaded_.reset();
    stale_ = false;
    BILLGEON();
    TXTTXP->setText(plainText(gstDefault_));
    // The boxes' own colours, once their first texts are in (a change turns a box white).
    setBackColor(txtkot, kHeaderBox);
    setBackColor(txtdt, kHeaderBox);
    setBackColor(txtdisp, kAmountBox);
    setBackColor(TXTTXP, kAmountBox);
    txtkot->setFocus();
}

void FRMPUR::Form_Activate() { setFormGeometry(1, 1, 11000, 9000); }

void FRMPUR::Form_Unload() { db_.close(); }

void FRMPUR::BILLGEON()
{
    // Only a proposal: a new bill takes its number when it is saved.
    txtkot->setText(QString::number(nextPurchaseNo(database())));
}

void FRMPUR::CLEAR_FIELDS()
{
    txtkot->setText(QStringLiteral("0"));
    txtname->clear();
    LBLTOT->clear();
    txtdisp->clear();
    lbldisamt->clear();
    TXTTXP->setText(plainText(gstDefault_));
    LBLSVAMT->clear();
    LBLNETAMT->clear();
    grid_->clearLines();
    loaded_.reset();
    asLoaded_.reset();
    numberFreed_ = false;
    stale_ = false;
    totals_ = {};
}

// ---- header keys ----------------------------------------------------------------------

void FRMPUR::txtkot_KeyPress(int& k)
{
    if (k == vbKey::Return) {
        k = 0;
        txtdt->setFocus();
    }
}

void FRMPUR::txtdt_KeyPress(int& k)
{
    if (k == vbKey::Return) {
        k = 0;
        setBackColor(txtdt, kWhite);
        txtname->setFocus();
    }
}

void FRMPUR::txtdt_LostFocus()
{
    setBackColor(txtdt, kWhite);
    if (const auto d = readBillDate(txtdt->text()))
        txtdt->setText(dmyDash(*d));
}

void FRMPUR::txtname_KeyPress(int& k)
{
    if (k == vbKey::Return) {
        k = 0;
        grid_->enterAtTop();
    }
}

void FRMPUR::txtkot_LostFocus()
{
    setBackColor(txtkot, kWhite);
    const auto no = typedBillNo(txtkot->text());
    if (!no || (loaded_ && *loaded_ == *no && !stale_))
        return;
    // Without a bill to show, the box keeps showing the number of the bill on screen.
    auto keepOwnNumber = [this] {
        if (loaded_)
            txtkot->setText(QString::number(*loaded_));
        else
            BILLGEON();
    };
    const auto bill = loadPurchase(database(), *no);
    if (!bill)
        return keepOwnNumber();
    // Lines typed for another bill are not thrown away unasked; No is the default answer, so
    // an Enter struck in passing keeps them.
    if (!grid_->lines().isEmpty()
        && !AskYesNoDefaultNo(QStringLiteral("REPLACE THE LINES ON SCREEN WITH PURCHASE BILL NO. %1 ?").arg(*no)))
        return keepOwnNumber();
    txtdt->setText(bill->date.isValid() ? dmyDash(bill->date) : QString());
    txtname->setText(bill->party);
    grid_->setLines(bill->lines);
    txtdisp->setText(plainText(bill->discountPercent));
    // The header keeps the GST amount only: the box keeps its rate when that gives the
    // amount back, else takes one that does, so the bill shows the tax and net it was saved
    // with and a save as it stands stores them again.
    if (bill->storedGst) {
        const qint64 current = std::max<qint64>(0, leadingMicro(TXTTXP->text()));
        const auto rate = gstRateGiving(grossOf(bill->lines), *bill->storedGst, current);
        if (rate && *rate != current)
            TXTTXP->setText(plainText(*rate));
    }
    loaded_ = *no;
    asLoaded_ = *bill;
    numberFreed_ = false;
    stale_ = false;
    SUNCAL();
}

// ---- totals and saving ----------------------------------------------------------------

void FRMPUR::txtdisp_KeyPress(int& k)
{
    if (k == vbKey::Return) {
        k = 0;
        setBackColor(txtdisp, kWhite);
        TXTTXP->setFocus();
    }
}

void FRMPUR::TXTTXP_KeyPress(int& k)
{
    if (k == vbKey::Return) {
        k = 0;
        setBackColor(TXTTXP, kWhite);
        SUNCAL();
        SAVE();
    }
}

void FRMPUR::SUNCAL()
{
    // The boxes read as the number they begin with, so "5%" counts as 5.
    if (leadingMicro(txtdisp->text()) <= 0)
        txtdisp->setText(QStringLiteral("0"));
    grid_->TOTCAL();
    showFigures();
    LBLTOT->setText(totals_.tooLarge ? QStringLiteral("TOO LARGE") : money(totals_.gross));
}

void FRMPUR::showFigures()
{
    const qint64 disc = std::max<qint64>(0, leadingMicro(txtdisp->text()));
    const qint64 gst = std::max<qint64>(0, leadingMicro(TXTTXP->text()));
    totals_ = purchaseTotals(grid_->total(), disc, gst);
    // Figures worked from one held at the limit are no figures of this bill.
    auto show = [this](QLabel* label, qint64 figure) {
        label->setText(totals_.tooLarge ? QStringLiteral("TOO LARGE") : money(figure));
    };
    show(lbldisamt, totals_.discount);
    show(LBLSVAMT, totals_.gst);
    show(LBLNETAMT, totals_.net);
}

void FRMPUR::SAVE()
{
    const auto day = readBillDate(txtdt->text());
    if (!day) {
        MsgBox(QStringLiteral("DATE IS NOT CORRECT"));
        txtdt->setFocus();
        return;
    }
    PurchaseBill bill;
    bill.date = *day;
    bill.party = txtname->text();
    bill.lines = grid_->lines();
    bill.discountPercent = totals_.discountPercent;
    bill.gstPercent = totals_.gstPercent;
    if (bill.lines.isEmpty()) {
        MsgBox(QStringLiteral("NO ITEM TO SAVE"));
        grid_->enterAtTop();
        return;
    }
    if (bill.discountPercent > 100 * kUnit) {
        MsgBox(QStringLiteral("DISCOUNT CANNOT BE MORE THAN 100 %"));
        txtdisp->setFocus();
        return;
    }
    // Every line is stored and counted in the header, so a line that would make the two
    // disagree, or a figure that cannot be stored, is put right before anything is written.
    if (const auto fault = billFault(bill)) {
        MsgBox(billFaultText(*fault));
        if (fault->line == 0)
            grid_->enterAtTop();
        else
            grid_->goTo(fault->line, fault->column);
        return;
    }
    // A stored bill's tax is not changed unasked (a rate typed over the one it came back
    // with, or lines changed); No is the default answer.
    if (loaded_ && asLoaded_ && asLoaded_->storedGst && !numberFreed_ && totals_.gst != *asLoaded_->storedGst
        && !AskYesNoDefaultNo(QStringLiteral("PURCHASE BILL NO. %1 WAS SAVED WITH GST %2.\nSAVE IT WITH GST %3 AT %4 % ?")
                                  .arg(*loaded_)
                                  .arg(money(*asLoaded_->storedGst), money(totals_.gst), plainText(totals_.gstPercent)))) {
        TXTTXP->setFocus();
        return;
    }
    const PurchaseSave saved = savePurchase(database(), bill, loaded_, numberFreed_, asLoaded_ ? &*asLoaded_ : nullptr);
    if (saved.moved == PurchaseSave::Moved::Deleted) {
        // Stored again only when the user says so; its number is taken again while free.
        if (!AskYesNoDefaultNo(
                QStringLiteral("PURCHASE BILL NO. %1 WAS DELETED ON ANOTHER DESK. STORE THE BILL ON SCREEN AGAIN ?")
                    .arg(*loaded_)))
            return;
        numberFreed_ = true;
        return SAVE();
    }
    if (saved.moved == PurchaseSave::Moved::Changed) {
        // The other desk's bill stays; leaving the number box loads it again.
        MsgBox(QStringLiteral("PURCHASE BILL NO. %1 WAS CHANGED ON ANOTHER DESK - NOTHING WAS SAVED, LOAD IT AGAIN")
                   .arg(*loaded_));
        stale_ = true;
        txtkot->setFocus();
        return;
    }
    if (!saved.ok) {
        MsgBox(saveFailedText(saved.error));
        return;
    }
    // Enter in the GST box saves: the desk is told, so a save is never taken for a move on.
    if (typedBillNo(txtkot->text()) != saved.billNo)
        MsgBox(QStringLiteral("PURCHASE BILL SAVED AS NO. %1").arg(saved.billNo));
    else
        MsgBox(QStringLiteral("PURCHASE BILL NO. %1 SAVED").arg(saved.billNo));
    CLEAR_FIELDS();
    BILLGEON();
    txtdt->setFocus();
}

// ---- buttons --------------------------------------------------------------------------

void FRMPUR::Command4_Click() { Unload(); }

void FRMPUR::Command5_Click()
{
    const auto no = typedBillNo(txtkot->text());
    if (!no)
        return;
    if (!AskYesNoDefaultNo(QStringLiteral("DELETE PURCHASE BILL NO. %1 ?").arg(*no)))
        return;
    QString error;
    const int removed = deletePurchase(database(), *no, &error);
    if (removed < 0) {
        MsgBox(QStringLiteral("COULD NOT DELETE: ") + error);
        return;
    }
    if (removed == 0) {
        MsgBox(QStringLiteral("NO PURCHASE BILL NO. %1 IS STORED").arg(*no));
        return;
    }
    // The lines stay on screen; saving them again stores the bill anew under its number.
    if (loaded_ == *no)
        numberFreed_ = true;
    MsgBox(QStringLiteral("PURCHASE BILL HASBEEN DELETED SUCCESSFULLY"));
}

}  // namespace kesta
