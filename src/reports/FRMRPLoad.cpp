// The report form's day's bill list, report date, reference box and bill loader.
#include "reports/FRMRP.h"

#include "common/HandOver.h"
#include "common/Dates.h"
#include "common/Globals.h"
#include "common/GridLines.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "labtests/FRMNT.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "reports/DayListKeys.h"
#include "reports/ReportLoadState.h"

#include <algorithm>

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta {

using reports::LoadedBill;

namespace {
const QColor kMarkedValue(255, 100, 100);
constexpr int kValueCol = 3;
}  // namespace

// ---- the day's bill list -----------------------------------------------------------------

void FRMRP::datamf2()
{
    MF2->show();
    const std::optional<QDate> day = readReportBoxDate(TXTRDT->displayText());
    db_.reconnect();
    MF2->clearData();
    for (int c = 1; c < MF2->Cols(); ++c)
        MF2->setTextMatrix(0, c, QString());
    fillBillList(day);
    // A fresh list starts on its first line, the line Enter takes.
    MF2->setCell(1, 1);
}

void FRMRP::fillBillList(const std::optional<QDate>& day)
{
    if (!day)
        return;
    const QList<reports::DayBill> bills = reports::dayBills(db_.database(), *day);
    if (bills.isEmpty())
        return;
    // A busy day may have more bills than the list has lines: the list grows.
    if (bills.size() + 1 > MF2->Rows())
        MF2->setRows(bills.size() + 1);
    MF2->setTextMatrix(0, 1, QStringLiteral("REF. NO"));
    MF2->setTextMatrix(0, 2, QStringLiteral("DATE"));
    MF2->setTextMatrix(0, 3, QStringLiteral("NAME"));
    int row = 1;
    for (const reports::DayBill& b : bills) {
        MF2->setTextMatrix(row, 1, b.ref);
        MF2->setTextMatrix(row, 2, b.date.isValid() ? dmySlash(b.date) : QString());
        MF2->setTextMatrix(row, 3, b.name);
        ++row;
    }
}

// ---- report date ---------------------------------------------------------------------------

void FRMRP::TXTRDT_KeyDown(int& keyCode, int)
{
    switch (keyCode) {
    case vbKey::Up: TXTREF->setFocus(); break;
    case vbKey::Down: txtname->setFocus(); break;
    case vbKey::F7:
        G().RDT_FLAG = 0;
        TXTRDT->setText(QString());
        break;
    case vbKey::F10: Command1->setFocus(); break;
    case vbKey::F11: Command6->setFocus(); break;
    default: break;
    }
}

void FRMRP::TXTRDT_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
    } else if (keyAscii == vbKey::Return) {
        keyAscii = 0;
        if (refuseDateThatIsNoDate())
            return;
        // After a load the list is hidden; Enter still leads to it, and leaving the box
        // fills it.
        MF2->show();
        MF2->setFocus();
    }
}

bool FRMRP::refuseDateThatIsNoDate()
{
    // An empty box (F7) names no day and lists nothing; anything typed must be a day that
    // exists, or the list would open empty over the results as if the day had no bills.
    const QString typed = TXTRDT->displayText();
    const bool anyDigit = std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); });
    if (isUnloading() || !anyDigit || readReportBoxDate(typed))
        return false;
    MsgBox(QStringLiteral("DATE IS NOT CORRECT"));
    TXTRDT->setFocus();
    return true;
}

void FRMRP::TXTRDT_LostFocus()
{
    setBackColor(TXTRDT, kWhite);
    if (quitting_ || openingOnBill_)
        return;
    if (refuseDateThatIsNoDate())
        return;
    // However the box is left, the bills of the date typed show at once.
    datamf2();
    MF2->setFocus();
}

void FRMRP::MF2_EnterCell()
{
    if (MF2->Row() >= 1 && MF2->Col() >= 1)
        MF2->setCellBackColor(MF2->Row(), MF2->Col(), kFocusRed);
}

void FRMRP::MF2_LeaveCell()
{
    if (MF2->Row() >= 1 && MF2->Col() >= 1) {
        MF2->setCellBackColor(MF2->Row(), MF2->Col(), kWhite);
        MF2->setCellAlignment(MF2->Row(), MF2->Col(), Qt::AlignLeft | Qt::AlignTop);
    }
}

void FRMRP::MF2_KeyPress(int& keyAscii)
{
    if (reports::digitGoesToReference(keyAscii, TXTREF, MF2))
        return;
    if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
    } else if (keyAscii == vbKey::Return) {
        keyAscii = 0;
        // The highlighted line is the one taken, the first line as much as any other.
        MF2->setCol(1);
        RP().SEL_REF_NO = MF2->Text();
        TXTREF->setText(RP().SEL_REF_NO);
        TXTREF->setFocus();
        // The reference is taken: the list no longer covers the results.
        MF2->hide();
    }
}

void FRMRP::TXTRDTW_KeyPress(int& keyAscii)
{
    if (keyAscii != vbKey::Return)
        return;
    keyAscii = 0;
    // The box takes a date only while it stands in for the reporting date.
    if (TXTRDTW->pos() != txtcdt->pos())
        return;
    const std::optional<QDate> d = readReportShortDate(TXTRDTW->text(), QDate::currentDate());
    if (!d) {
        MsgBox(QStringLiteral("DATE IS NOT CORRECT"));
        TXTRDTW->setFocus();
        return;
    }
    txtcdt->setText(dmySlash(*d));
    // The reporting date takes the focus before the box goes, so that the focus does not
    // wander along the tab order (onto QUIT, which closes the form).
    txtcdt->show();
    txtcdt->setFocus();
    TXTRDTW->hide();
}

void FRMRP::TXTRDTW_LostFocus()
{
    // Left without Enter: the short date typed is not taken, and the reporting date shows
    // again as it stands, since that is the date the report prints.
    if (!TXTRDTW->isVisible() || TXTRDTW->pos() != txtcdt->pos())
        return;
    TXTRDTW->hide();
    TXTRDTW->clear();
    txtcdt->show();
}

// ---- reference box -------------------------------------------------------------------------

void FRMRP::TXTREF_Change()
{
    setBackColor(TXTREF, kWhite);
    RP().SEL_REF_NO = TXTREF->text();
}

bool FRMRP::mayLeaveReference() const
{
    return !(TXTSPECI->text() == QLatin1String("HISTROPATH") && TXTREF->text().isEmpty());
}

void FRMRP::TXTREF_KeyDown(int& keyCode, int)
{
    switch (keyCode) {
    case vbKey::Down:
        if (mayLeaveReference())
            TXTRDT->setFocus();
        break;
    case vbKey::F10: Command1->setFocus(); break;
    case vbKey::F11: Command6->setFocus(); break;
    default: break;
    }
}

void FRMRP::TXTREF_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
        return;
    }
    if (keyAscii == vbKey::Return) {
        keyAscii = 0;
        if (mayLeaveReference()) {
            MF3->setCell(1, kValueCol);
            MF3->setFocus();
        }
        return;
    }
    // Overtype: a typed character replaces the one after the caret.
    if (H().KEY_FLAG != 0 && !TXTREF->hasSelectedText() && keyAscii > 32) {
        const int at = TXTREF->cursorPosition();
        if (at < TXTREF->text().size() && TXTREF->text().at(at) != QLatin1Char('\r'))
            TXTREF->setSelection(at, 1);
    }
}

void FRMRP::TXTREF_LostFocus()
{
    setBackColor(TXTREF, kWhite);
    // A load replaces the grid: results typed and not yet saved are given up only when the
    // user says so (also when the same bill is loaded again after CHANGE).
    if (!quitting_ && !openingOnBill_ && Val(TXTREF->text()) > 0 && !mayDropTypedResults()) {
        // The results stay with the bill they were typed for, and the boxes name that bill.
        TXTREF->setText(loaded_.ref);
        TXTRDT->setText(dmySlash(loaded_.billDate));
        MF2->hide();
        return;
    }
    if (FRMNT* notes = Forms().form<FRMNT>(FRMNT::Name))
        notes->setTexts({});
    if (quitting_ || openingOnBill_)
        return;
    loadReference();
}

bool FRMRP::openOnBill(const QString& ref, const QDate& billDate)
{
    quitting_ = false;
    openingOnBill_ = true;
    TXTRDT->setText(billDate.isValid() ? dmySlash(billDate) : QString());
    TXTREF->setText(ref);
    loadReference();
    if (billLoaded()) {
        MF3->setCell(1, kValueCol);
        MF3->setFocus();
    }
    openingOnBill_ = false;
    return billLoaded();
}

void FRMRP::loadReference()
{
    if (Val(TXTREF->text()) <= 0)
        return;
    db_.reconnect();
    MF2->hide();
    const LoadedBill bill =
        reports::loadBill(db_.database(), TXTREF->text(), TXTRDT->displayText(), Trim(G().CUR_TEST_NAME),
                          on(S().G_D_DIS_PER), edition());
    G().CUR_TEST_NAME = Trim(G().CUR_TEST_NAME);
    switch (bill.outcome) {
    case LoadedBill::Outcome::NoReference:
    case LoadedBill::Outcome::NotFound: clearLoadedBill(); return;
    case LoadedBill::Outcome::Cancelled:
        clearLoadedBill();
        MsgBox(reports::kCancelledMessage);
        return;
    case LoadedBill::Outcome::SharedReference:
        clearLoadedBill();
        MsgBox(reports::sharedReferenceMessage(TXTREF->text(), bill.day, bill.billNos));
        return;
    case LoadedBill::Outcome::Loaded:
        // The lines of the bill, for the print choice and the printed marks: the work copy
        // of the day the load has just made holds them.
        loadedLines_ = reports::billByReference(db_.database(), TXTREF->text()).lines;
        showBill(bill);
        return;
    }
}

// ---- the loaded bill -----------------------------------------------------------------------

void FRMRP::showBill(const LoadedBill& bill)
{
    const reports::BilledTest& h = bill.first;
    const reports::ResultRows& grid = bill.grid;
    RLIST->clear();
    Frame1->hide();
    BILL_DUE = bill.due;
    loaded_ = {h.billNo, h.ref, h.billDate};
    RP_BILL_TIME = h.time;

    TXTRDT->setText(h.billDate.isValid() ? dmySlash(h.billDate) : QString());
    // The specimen is the report's, not the bill's: only this bill's saved results name one.
    TXTSPECI->clear();
    txtmr->setText(h.title);
    txtname->setText(h.patientName);
    txtage->setText(h.age);
    txtyfm->setText(h.ageUnitSex);
    SEL_TEXT = h.doctor;
    TXTDR->setText(h.doctor);
    // The report's doctor is the bill's until another one is explicitly taken.
    SEL_DOCTOR = billDoctorName(h.doctor);
    TXTINV->setText(h.investigation);
    TXTCARD->setText(h.extraField);
    txtmob->setText(LTrim(h.mobile));
    TXTBILL->setText(QString::number(h.billNo));
    TXT_MSG->setPlainText(reports::reportReadyMessage(txtname->text(), TXTREF->text()));
    // The box shows what the patient still owes; a bill paid beyond its amount owes nothing
    // (the refund is the bill desk's and the dues form's to show, not a negative due here).
    txtdue->setText(reports::dueText(BILL_DUE));
    TXTBILL->setEnabled(false);
    FCLEAN();
    diff_ = {};

    writeGridRows(grid.rows);
    if (loadedLines_.isEmpty())
        RLIST->addItems(grid.printChoices);
    else
        fillPrintChoice();
    setNotes(grid.notes);
    G().CUR_TEST_NAME = grid.testName;
    const reports::SavedHeader& saved = grid.header;
    if (saved.reportDate)
        TXTRDT->setText(dmySlash(*saved.reportDate));
    if (saved.specimen)
        TXTSPECI->setText(*saved.specimen);
    if (saved.title)
        txtmr->setText(*saved.title);
    if (saved.age)
        txtage->setText(*saved.age);
    if (saved.ageUnitSex)
        txtyfm->setText(*saved.ageUnitSex);
    if (saved.card)
        TXTCARD->setText(*saved.card);
    // The female flag follows the sex the header shows, also when a saved result gave it.
    ASC_SEX_CALL();

    MF3->setCell(1, kValueCol);
    RP().SEL_TEXT_KEPT.clear();
    txtname->setEnabled(S().G_D_NM_ED >= 1);
    resultsAtRest_ = typedResults();
}

QString FRMRP::billDoctorName(const QString& billDoctor)
{
    // The bill keeps the doctor as shown (title, a blank, the name); the saved results keep
    // the doctor table's bare name.
    db_.reconnect();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT DR_NAME FROM DNMK WHERE DR_NAME = ? OR "
                                          "(SN IS NOT NULL AND SN || ' ' || DR_NAME = ?)"),
                           {billDoctor, billDoctor});
    return q.isActive() && q.next() ? q.value(0).toString() : billDoctor.trimmed();
}

void FRMRP::clearLoadedBill()
{
    // Nothing of the bill shown before may stay under the new reference number.
    loaded_ = {};
    loadedLines_.clear();
    BILL_DUE = 0;
    RP_BILL_TIME.clear();
    for (QLineEdit* e : {txtmr, txtname, txtage, txtyfm, TXTSPECI, TXTINV, TXTCARD, TXTDR, txtmob, TXTBILL, txtdue})
        e->clear();
    TXT_MSG->clear();
    RLIST->clear();
    Frame1->hide();
    setNotes({});
    SEL_DOCTOR.clear();
    ASC_SEX_CALL();
    FCLEAN();
    diff_ = {};
    MF3->setTextMatrix(1, 1, gridlines::kEndWord);
    MF3->setCell(1, kValueCol);
}

void FRMRP::setNotes(const std::array<QString, 10>& lines)
{
    NOTE_LINES() = lines;
    if (FRMNT* notes = Forms().form<FRMNT>(FRMNT::Name))
        notes->setTexts(lines);
}

void FRMRP::ensureGridRows(int dataRows)
{
    // A long bill or template gets the rows it needs.
    const int old = MF3->Rows();
    if (dataRows + 1 <= old)
        return;
    MF3->setRows(dataRows + 1);
    for (int r = old; r < MF3->Rows(); ++r)
        MF3->setTextMatrix(r, 0, QString::number(r));
}

void FRMRP::writeGridRows(const QList<reports::GridRow>& rows)
{
    ensureGridRows(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        const reports::GridRow& row = rows.at(i);
        for (int c = 1; c < MF3->Cols(); ++c)
            if (!row.cells[c].isEmpty())
                MF3->setTextMatrix(r, c, row.cells[c]);
        if (row.marked) {
            MF3->setCellForeColor(r, kValueCol, kMarkedValue);
            MF3->setCellFontBold(r, kValueCol, true);
        }
    }
}

void FRMRP::FCLEAN()
{
    // Every cell of every row goes, with its colours and type: no value, flag or mark of the
    // patient before may stay in a row the next bill leaves empty.
    MF3->clearCells();
}

void FRMRP::ASC_SEX_CALL() { ASC_SEX_F = reports::isFemale(txtyfm->text()) ? -1 : 0; }

void FRMRP::NE()
{
    db_.reconnect();
    const QList<reports::GridRow> rows = reports::nextTestRows(db_.database(), G().CUR_TEST_NAME);
    FCLEAN();
    diff_ = {};
    writeGridRows(rows);
    db_.reconnect();
    DLIST->clear();
    DLIST->addItem(QStringLiteral(" "));
    QSqlQuery q = db_.exec(QStringLiteral("SELECT DR_NAME FROM DNMK ORDER BY DR_NAME"));
    while (q.next())
        DLIST->addItem(q.value(0).toString());
    db_.release();
    DLIST_FLAG = 0;
    DLIST->hide();
    TEXT2->hide();
}

}  // namespace kesta
