/*
 * Drives the screen on which a narrative report with a short result grid is loaded for a bill,
 * typed, saved and printed. Form_Load reads the test's template, defaults and doctor list once;
 * after that loadReport finds the bill by reference, clears the form, fills it from the bill and
 * lays a saved report over that. loaded_ holds the bill and day the report belongs to, and savep
 * and printOrPreview work by that key, not by the boxes. atRest_ is a snapshot of the typed fields
 * taken after a reset, load or save; comparing it with typedState tells whether anything would be
 * lost. Printing saves first and then prints what it reads back from the database.
 */
#include "reports/hist/FRMHIST.h"

#include "billing/BillRead.h"
#include "billing/FRMDA.h"
#include "billing/StoredBill.h"
#include "common/Dates.h"
#include "common/Globals.h"
#include "common/HandOver.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/report/ReportOutput.h"
#include "masters/FRMWI.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/CellEditor.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/ReportPreview.h"
#include "reports/CurrentCell.h"
#include "reports/ReportLoad.h"
#include "reports/ReportLoadState.h"
#include "reports/printlayout/PrintChoice.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlQuery>

namespace kesta {

using namespace reports::hist;

namespace {

// Stands at row 0 of the doctor list. The searches through the list start at row 1 and fall back
// to row 0, so this entry is what an unmatched name selects.
const QString kSelf = QStringLiteral(" SELF");
const QString kRefNotFound = QStringLiteral("REFRENCE NO NOT FOUND PLEASE ENTER VALID REF. NO.");
const QString kSaved = QStringLiteral("REPORT SAVED");
// Default headings in the order Text1, Text5, Text3. resetPatient sets them with empty bodies, and
// a saved report is then laid over them.
const QStringList kNarrative{QStringLiteral("SHORT HISTORY & CLINICAL FINDINGS"), QStringLiteral("GROSS APPEARANCE"),
                             QStringLiteral("MICROSCOPIC APPEARANCE & DIGONOSIS")};

// Gives an empty string when the list has no current row, so callers need no null check.
QString currentEntry(const QListWidget* l)
{
    const QListWidgetItem* it = l->currentItem();
    return it ? it->text() : QString();
}


}  // namespace

FRMHIST::FRMHIST() : NarrativeReportForm(Name)
{
    buildControls();
    wireEvents();
}

// Positions are in twips. Form_Load depends on the widgets made here, and wireEvents must run
// after it because it attaches handlers to them.
void FRMHIST::buildControls()
{
    setWindowTitle(QStringLiteral("REPORT"));
    setFormColour(this, kFormBack);
    setFont(sansFont(8.25));
    const QFont box = sansFont(12);
    const QFont caption = sansFont(9.75, true);
    const QFont hint = sansFont(8.25, true);

    auto label = [&](const QString& text, int l, int t, int w, int h, const QFont& f) {
        auto* lb = new QLabel(text, this);
        lb->setFont(f);
        setTextColour(lb, Qt::white);
        setTwipsGeometry(lb, l, t, w, h);
        return lb;
    };
    auto edit = [&](const char* name, int l, int t, int w, int h = 420) {
        return addControl<QLineEdit>(this, name, l, t, w, h, box);
    };
    auto button = [&](const QString& text, int l, int w) {
        auto* b = new QPushButton(text, this);
        b->setFont(caption);
        setTwipsGeometry(b, l, 8160, w, 495);
        setBackColor(b, kButtonBack);
        b->setAutoDefault(false);
        return b;
    };

    label(QStringLiteral("Ref No."), 120, 60, 1150, 300, caption);
    TXTREF = edit("TXTREF", 1320, 0, 1800);
    label(QStringLiteral("Rece On."), 3300, 60, 1200, 300, caption);
    TXTRDT = edit("TXTRDT", 4560, 0, 1900);
    // Lies exactly over TXTRDT. TXTRDT shows the accepted date, and this box appears in its place
    // while a new one is being typed.
    TXTRDTW = edit("TXTRDTW", 4560, 0, 1900);
    label(QStringLiteral("Name"), 6480, 60, 600, 300, caption);
    txtname = edit("txtname", 7080, 0, 4100);
    label(QStringLiteral("Age/Serx"), 11240, 60, 860, 300, caption);
    txtage = edit("txtage", 12120, 0, 2300);
    label(QStringLiteral("Specimen"), 240, 660, 1900, 300, caption);
    TXTSPECI = edit("TXTSPECI", 2280, 600, 8000);
    label(QStringLiteral("Investigation"), 240, 1260, 1900, 300, caption);
    TXTINV = edit("TXTINV", 2280, 1200 - 60, 12140);
    TXTINV->setMaxLength(250);
    label(QStringLiteral("TO"), 240, 1740, 1900, 300, caption);
    TXTDR = edit("TXTDR", 2280, 1680, 8000);
    TXTDR->setMaxLength(250);
    label(QStringLiteral("F3 ADD DOCTOR"), 10400, 1740, 1900, 300, hint);
    label(QStringLiteral("PRESS F12 FOR BLANK  IN DOCTOR NAME"), 8000, 7800, 5000, 300, hint);

    Text1 = edit("Text1", 240, 2160, 14172);
    Text5 = edit("Text5", 240, 3275, 14172);
    Text3 = edit("Text3", 240, 4560, 14172);
    auto body = [&](const char* name, int top, int height) {
        auto* b = addControl<QPlainTextEdit>(this, name, 240, top, 14172, height, box);
        // Without this, Tab would insert a tab character into the narrative instead of moving
        // along the tab chain set up below.
        b->setTabChangesFocus(true);
        return b;
    };
    Body1 = body("Body1", 2600, 660);
    Body5 = body("Body5", 3715, 830);
    Body3 = body("Body3", 5000, 860);

    MF3 = new FlexGrid(this);
    MF3->setObjectName(QStringLiteral("MF3"));
    MF3->setFont(box);
    setTwipsGeometry(MF3, 240, 5880, 14172, 1812);
    TEXT2 = edit("TEXT2", 0, 0, 1000);
    // The cell editor has no fixed place: openEditor lays it over the value cell being typed. It
    // takes focus by click or from code and is no Tab stop.
    TEXT2->setFocusPolicy(Qt::ClickFocus);
    // Hidden carrier for the test's PV text: readTestDefaults fills it and printOrPreview hands it
    // to the print.
    TXTRP = edit("TXTRP", 0, 0, 100);
    TXTRP->hide();

    DLIST = addControl<QListWidget>(this, "DLIST", 2280, 2100, 4500, 3600, box);
    DLIST->setFocusPolicy(Qt::ClickFocus);

    Command6 = button(QStringLiteral("PRINT PREVIEW"), 120, 1800);
    Command1 = button(QStringLiteral("PRINT"), 2040, 1200);
    Command2 = button(QStringLiteral("SAVE"), 3360, 960);
    Command3 = button(QStringLiteral("NEXT"), 4440, 960);
    Command5 = button(QStringLiteral("CHANGE"), 5520, 1080);
    Command4 = button(QStringLiteral("&QUIT"), 6720, 960);
    label(QStringLiteral("PRESS F7 DELETE DATE"), 8000, 8100, 5000, 250, hint);
    label(QStringLiteral("PRESS F10 TO GO IN PRINT MODE"), 8000, 8350, 5000, 250, hint);
    label(QStringLiteral("PRESS F11 TO MOVE ONE WINDOW TO ANOTHER"), 8000, 8600, 5000, 250, hint);

    // Tab walks the narratives one after another, and on to the grid: a heading between two
    // narratives would take the next narrative typed over its own text. The headings come
    // together, ahead of the narratives.
    const QList<QWidget*> chain{TXTREF, TXTSPECI, TXTINV, TXTDR, Command6, Command1, Command2, Command3, Command5,
                                Command4, Text1,  Text5,  Text3, Body1,    Body5,    Body3,    MF3,      txtage,
                                txtname,  TXTRDT};
    // Links neighbouring pairs, so 20 widgets give 19 calls. A widget added to the chain needs no
    // change here.
    for (int i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));
    TXTRDTW->setFocusPolicy(Qt::ClickFocus);
}

void FRMHIST::wireEvents()
{
    for (QLineEdit* e : {TXTREF, TXTRDT, TXTRDTW, txtname, txtage, TXTSPECI, TXTINV, TXTDR})
        useFocusColour(e, true);
    for (QWidget* e : std::initializer_list<QWidget*>{Text1, Text5, Text3, Body1, Body5, Body3}) {
        useFocusColour(e, false);
        // F10 ("PRESS F10 TO GO IN PRINT MODE") leads to PRINT from the narratives and their
        // headings as it does from the grid, and F11 to PRINT PREVIEW: the report is written
        // there. The patient's header boxes take neither key.
        VbEvents::on(e).KeyDown = [this](int& c, int) { printKeys(c); };
    }

    VbEvents::on(TXTREF).KeyDown = [this](int& c, int s) { TXTREF_KeyDown(c, s); };
    VbEvents::on(TXTREF).KeyPress = [this](int& k) { TXTREF_KeyPress(k); };
    // Keeps the program-wide reference in step with the box. Form_Load reads it back, so the form
    // opens on the number last used.
    VbEvents::on(TXTREF).Change = [this] { RP().SEL_REF_NO = TXTREF->text(); };
    VbEvents::on(TXTRDT).KeyDown = [this](int& c, int s) { TXTRDT_KeyDown(c, s); };
    VbEvents::on(TXTRDT).KeyPress = [this](int& k) { TXTRDT_KeyPress(k); };
    VbEvents::on(TXTRDTW).KeyPress = [this](int& k) { TXTRDTW_KeyPress(k); };
    VbEvents::on(TXTRDTW).KeyDown = [this](int& c, int s) { TXTRDTW_KeyDown(c, s); };
    VbEvents::on(TXTRDTW).LostFocus = [this] { TXTRDTW_LostFocus(); };
    for (QLineEdit* e : {txtname, txtage, TXTSPECI, TXTINV}) {
        VbEvents::on(e).KeyDown = [this, e](int& c, int) { headerKeyDown(e, c); };
        VbEvents::on(e).KeyPress = [this, e](int& k) { headerKeyPress(e, k); };
    }
    // The doctor box shows the form's doctor text, whatever is typed or pasted into it.
    VbEvents::on(TXTDR).Change = [this] {
        // The comparison ends the recursion: setText raises Change again, and the second time the
        // texts agree. It also means selText_ must be set before TXTDR, as the methods below do;
        // the other way round, this handler would put the old doctor back.
        if (TXTDR->text() != selText_)
            TXTDR->setText(selText_);
    };
    VbEvents::on(TXTDR).GotFocus = [this] { TXTDR->setText(selText_); };
    VbEvents::on(TXTDR).KeyDown = [this](int& c, int s) { TXTDR_KeyDown(c, s); };
    VbEvents::on(TXTDR).KeyPress = [this](int& k) { TXTDR_KeyPress(k); };
    VbEvents::on(DLIST).KeyDown = [this](int& c, int s) { DLIST_KeyDown(c, s); };
    VbEvents::on(DLIST).KeyPress = [this](int& k) { DLIST_KeyPress(k); };
    VbEvents::on(DLIST).enterClicksButton = false;

    reports::markCurrentCell(MF3);
    VbEvents::on(MF3).KeyDown = [this](int& c, int s) { MF3_KeyDown(c, s); };
    VbEvents::on(MF3).KeyPress = [this](int& k) { MF3_KeyPress(k); };
    VbEvents::on(MF3).GotFocus = [this] { MF3_GotFocus(); };
    VbEvents::on(TEXT2).KeyPress = [this](int& k) { TEXT2_KeyPress(k); };
    // Tab moves on from the cell as Enter does.
    VbEvents::on(TEXT2).KeyDown = [this](int& c, int) {
        if (c != vbKey::Tab)
            return;
        c = 0;
        int k = vbKey::Return;
        TEXT2_KeyPress(k);
    };
    // The editor never stays open once its cell is left: what it holds goes into its cell.
    VbEvents::on(TEXT2).LostFocus = [this] { closeEditor(); };

    VbEvents::on(Command6).Click = [this] { printOrPreview(true); };
    VbEvents::on(Command1).Click = [this] { printOrPreview(false); };
    // The report saved is said so, as on the general report form: the desk never has to
    // guess whether SAVE did anything. A refusal says why instead.
    VbEvents::on(Command2).Click = [this] {
        if (savep())
            MsgBox(kSaved);
        // The focus goes to NEXT after a refusal too. Command3_Click asks before it drops typed
        // text, so a following Enter does not silently lose the report.
        Command3->setFocus();
    };
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    VbEvents::on(Command5).Click = [this] { Command5_Click(); };
    // QUIT leaves the form when it is pressed and whenever the keys move the focus onto it
    // (Tab, Shift+Tab, Q on SAVE and PRINT); a report typed since its load or save goes only
    // when the user says so.
    leaveByQuit(Command4);
    for (QPushButton* b : {Command1, Command2}) {
        // Enter is left to buttonKeyPress, because on PRINT it moves to SAVE instead of pressing
        // the button.
        VbEvents::on(b).enterClicksButton = false;
        VbEvents::on(b).KeyPress = [this, b](int& k) { buttonKeyPress(b, k); };
    }
}

// ---- opening -------------------------------------------------------------------------------

void FRMHIST::Form_Load()
{
    // The test is taken once: what another form later leaves in the program-wide test name
    // never reaches this report's save or print.
    testName_ = G().CUR_TEST_NAME;
    quitting_ = false;
    dlistFlag_ = 0;
    TXTREF->setText(RP().SEL_REF_NO);
    // Today's date is offered only while RDT_FLAG is -1. F7 in the date box sets the flag to 0,
    // after which the form opens with an empty date until something sets it back.
    TXTRDT->setText(G().RDT_FLAG == -1 ? dmySlash(QDate::currentDate()) : QString());
    for (QWidget* w : std::initializer_list<QWidget*>{TXTRDTW, DLIST, TEXT2})
        w->hide();

    // The connection is held from here until the release after the template has been read. The
    // defaults, the doctor list and the template query all run on it.
    db_.reconnect();
    readTestDefaults();
    fillDoctorList();
    template_.clear();
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, f_type, S_TYPE FROM TSDT WHERE TEST_NAME = ? "
                       "ORDER BY T_CODE"),
        {testName_});
    // A null type or line code becomes one blank, while a null description, value or normal range
    // reads as an empty string.
    auto orBlank = [&](int i) { return q.value(i).isNull() ? QStringLiteral(" ") : q.value(i).toString(); };
    // Stops at kLineRows, so template lines beyond the grid are not taken. A failed query is not
    // active and leaves the template empty, which shows as a blank grid.
    while (q.isActive() && q.next() && template_.size() < kLineRows)
        template_ << GridLine{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), orBlank(3),
                              q.value(4).isNull() ? QStringLiteral(" ") : LTrim(q.value(4).toString()), orBlank(5)};
    db_.release(FormDb::Release::Always);

    // One row more than there are lines, because row 0 carries the headings; column 0 carries the
    // line numbers.
    MF3->setRows(kLineRows + 1);
    MF3->setCols(7);
    const QStringList headings{QStringLiteral("DESCRIPTION"), QStringLiteral("VALUE"), QStringLiteral("NORMAL VALUE"),
                               QString(), QString(), QString()};
    for (int c = 1; c <= 6; ++c)
        MF3->setTextMatrix(0, c, headings.at(c - 1));
    for (int r = 1; r <= kLineRows; ++r)
        MF3->setTextMatrix(r, 0, QLatin1Char(' ') + QString::number(r));
    const int widths[] = {500, 4000, 6000, 1500, 600, 700, 500};
    for (int c = 0; c < 7; ++c)
        MF3->setColWidth(c, widths[c]);
    // Comes last because it needs the test name, the default investigation, the template and the
    // sized grid, and then takes the first atRest_ snapshot.
    resetPatient();
    TXTREF->setFocus();
}

void FRMHIST::Form_Activate()
{
    setFormGeometry(1, 1, 15000, 9400);
    // Opened or brought forward: the keyboard is on the form, first in the reference box.
    if (!isAncestorOf(QApplication::focusWidget()))
        TXTREF->setFocus();
}

// DV is the investigation a fresh report starts with. Without a row for the test both values stay
// empty, whereas a row with a null PV gives one blank.
void FRMHIST::readTestDefaults()
{
    invDefault_.clear();
    TXTRP->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT DV, PV FROM TNMK WHERE TEST_NAME = ?"), {testName_});
    if (q.isActive() && q.next()) {
        if (!q.value(0).isNull())
            invDefault_ = q.value(0).toString();
        TXTRP->setText(q.value(1).isNull() ? QStringLiteral(" ") : q.value(1).toString());
    }
}

// The order matters: SELF must be row 0 and the doctors must follow from row 1, since the searches
// rely on it.
void FRMHIST::fillDoctorList()
{
    DLIST->clear();
    DLIST->addItem(kSelf);
    DLIST->addItems(reports::doctorNames(db_.database()));
}

// Rewrites the whole grid, so lines shown before do not survive below a shorter list.
void FRMHIST::showGrid(const QList<GridLine>& lines)
{
    // Text in an open editor belongs to the old lines and is dropped. With editRow_ at -1,
    // closeEditor has no row to write it into when hiding the editor takes its focus away.
    editRow_ = -1;
    TEXT2->hide();
    TEXT2->clear();
    for (int r = 1; r <= kLineRows; ++r) {
        // Rows past the end of the list are filled from an empty GridLine.
        const GridLine g = r <= lines.size() ? lines.at(r - 1) : GridLine{};
        const QStringList cells{g.description, g.value, g.normal, g.type, g.ftype, g.flag};
        for (int c = 1; c <= 6; ++c) {
            MF3->setTextMatrix(r, c, cells.at(c - 1));
            MF3->setCellBackColor(r, c, kWhite);
        }
    }
    MF3->setCell(1, kValueCol);
}

// A fresh report: nothing of the previous patient stays on the form.
void FRMHIST::resetPatient()
{
    // Reference and date boxes are left as they are. With loaded_ empty, a save is refused until a
    // bill has been loaded again.
    loaded_ = {};
    for (QLineEdit* e : {txtname, txtage})
        e->clear();
    // The specimen box starts with the test's own name, except for kHistoTest, where it starts
    // empty.
    TXTSPECI->setText(testName_ == kHistoTest ? QString() : testName_);
    TXTINV->setText(invDefault_);
    selText_.clear();
    selDoctor_.clear();
    TXTDR->clear();
    showNarrative({{kNarrative.at(0), {}}, {kNarrative.at(1), {}}, {kNarrative.at(2), {}}});
    showGrid(template_);
    // Must follow all the filling above. Taken earlier, the defaults themselves would count as
    // typed text and the user would be asked about losing them.
    atRest_ = typedState();
}

void FRMHIST::showNarrative(const QList<Narrative>& sections)
{
    // Pairs each heading with its body in the same order as narrative() reads them. The two orders
    // must stay alike, or a save would put a text under another heading.
    const QList<std::pair<QLineEdit*, QPlainTextEdit*>> boxes{{Text1, Body1}, {Text5, Body5}, {Text3, Body3}};
    for (int k = 0; k < boxes.size() && k < sections.size(); ++k) {
        boxes.at(k).first->setText(sections.at(k).heading);
        boxes.at(k).second->setPlainText(sections.at(k).body);
    }
}

QList<Narrative> FRMHIST::narrative() const
{
    return {{Text1->text(), Body1->toPlainText()}, {Text5->text(), Body5->toPlainText()},
            {Text3->text(), Body3->toPlainText()}};
}

// Opens the form on a bill chosen elsewhere. On false, loadReport has already given its message or
// asked its question and put the focus in the reference box.
bool FRMHIST::openOnBill(const QString& ref, const QDate& billDate)
{
    TXTREF->setText(ref);
    // An invalid date empties the box. loadReport then refuses it where references restart daily,
    // and otherwise finds the bill by reference alone.
    TXTRDT->setText(billDate.isValid() ? dmySlash(billDate) : QString());
    TXTRDTW->hide();
    TXTRDT->show();
    if (!loadReport())
        return false;
    txtname->setFocus();
    return true;
}

// Checks the input and finds the bill before anything on the form is touched, so a refusal up to
// that point leaves the report on screen as it was. It returns true once the bill and any saved
// report are shown.
bool FRMHIST::loadReport()
{
    auto refuse = [this](const QString& text) {
        MsgBox(text);
        TXTREF->setFocus();
        return false;
    };
    if (Trim(TXTREF->text()).isEmpty())
        return refuse(kRefNotFound);
    if (!refNumber(TXTREF->text()))
        return refuse(kRefNotNumber);
    const auto day = readBillDate(TXTRDT->text());
    // The day narrows the search only where references restart daily, since there the same number
    // occurs on many days. Elsewhere an unreadable or empty date does not stop the load.
    billing::FindOptions options;
    options.refDaily = on(S().G_D_REF_DT);
    if (options.refDaily) {
        if (!day)
            return refuse(kDateNotCorrect);
        options.billDate = *day;
    }
    db_.reconnect();
    const QSqlDatabase db = db_.database();
    const billing::BillMatch m = billing::findBillByRef(db, TXTREF->text(), options);
    if (m.status == billing::BillMatch::Status::Failed) {
        // The connection is released before the message, here and in the refusals below, so it is
        // not held while the user reads.
        db_.release(FormDb::Release::Always);
        return refuse(QStringLiteral("THE BILL COULD NOT BE READ: ") + m.error);
    }
    if (m.status == billing::BillMatch::Status::Shared) {
        db_.release(FormDb::Release::Always);
        return refuse(billing::sharedRefText(Trim(TXTREF->text()), m.billNos));
    }
    if (!m.found()) {
        db_.release(FormDb::Release::Always);
        return refuse(kRefNotFound);
    }
    if (m.cancelled) {
        db_.release(FormDb::Release::Always);
        return refuse(reports::kCancelledMessage);
    }

    // A report being written is not thrown away by a stray Enter in the date box.
    if (!mayDropTyped()) {
        db_.release(FormDb::Release::Always);
        // The user kept the typed report, so the boxes go back to the bill it belongs to;
        // otherwise the next save would be refused because they name another bill. With nothing
        // loaded there is no earlier bill to restore and the boxes stay.
        if (loaded_.isSet()) {
            TXTREF->setText(loaded_.bill.ref);
            TXTRDT->setText(dmySlash(loaded_.bill.billDate));
        }
        TXTREF->setFocus();
        return false;
    }
    // A new bill starts from the template: the lines of the report shown before never stay.
    resetPatient();
    // Bill number, trimmed reference and bill date, with the bill date again as the report day.
    // Saving and printing use this key.
    loaded_ = reports::LoadedReport{{m.billNo, Trim(TXTREF->text()), m.billDate}, m.billDate};
    // The bill's own date replaces whatever was typed, so the box agrees with loaded_ even when
    // the bill was found by reference alone.
    TXTRDT->setText(dmySlash(m.billDate));
    if (const auto bill = billing::readBill(db, m.billNo)) {
        const QString title = Trim(bill->title);
        // Title and name are joined by one blank, and a missing title leaves no leading blank. Age
        // and sex below follow the same rule: "45 Y" and "M" give "45 Y M", and no sex gives "45
        // Y".
        txtname->setText(title.isEmpty() ? Trim(bill->name) : title + QLatin1Char(' ') + Trim(bill->name));
        const QString sex = Trim(bill->sex);
        txtage->setText(sex.isEmpty() ? Trim(bill->age) : Trim(bill->age) + QLatin1Char(' ') + sex);
        selText_ = Trim(bill->doctor);
        TXTDR->setText(selText_);
        // The bill's doctor as the list names it, so the list opens on that doctor.
        for (int i = 1; i < DLIST->count(); ++i) {
            const QString entry = DLIST->item(i)->text();
            // The bill may hold the doctor with a prefix: "DR. ABC" ends with " ABC" and so
            // matches the entry "ABC". The blank in the test keeps "ABC" from matching the end of
            // a longer word. The loop runs on after a match, so the last matching entry counts.
            if (!entry.isEmpty() && (selText_ == entry || selText_.endsWith(QLatin1Char(' ') + entry)))
                selDoctor_ = entry;
        }
    }
    QString why;
    // refNumber was checked at the top of the method, so the optional holds a value here.
    const auto saved = readReport(db, *refNumber(TXTREF->text()), m.billDate, m.billNo, &why);
    db_.release(FormDb::Release::Always);
    if (!saved)
        return refuse(QStringLiteral("THE SAVED REPORT COULD NOT BE READ: ") + why);
    // A successful read with no lines means nothing is saved yet: the bill's patient data and the
    // template stay. Otherwise the saved header replaces the bill's, including any name or doctor
    // changed in the report.
    if (!saved->lines.isEmpty()) {
        const HistoHeader& h = saved->header;
        txtname->setText(h.name);
        txtage->setText(h.age);
        TXTSPECI->setText(h.specimen);
        TXTINV->setText(h.investigation);
        selText_ = h.doctor;
        selDoctor_ = h.selDoctor;
        TXTDR->setText(selText_);
        // After the reset, narrative() returns the default headings with empty bodies, and these
        // are the base the saved sections are laid over. The grid uses the template in the same
        // way.
        showNarrative(savedNarrative(narrative(), saved->lines));
        showGrid(overlaySaved(template_, saved->lines));
    }
    // From here on only changes made by the user count as typed.
    atRest_ = typedState();
    return true;
}

// ---- reference number and date -------------------------------------------------------------

void FRMHIST::TXTREF_KeyDown(int& keyCode, int)
{
    if (keyCode == vbKey::Escape) {
        // Esc leaves at once, but never over a report typed since its load or save unasked.
        keyCode = 0;
        leaveAsking();
    } else if (keyCode == vbKey::Down) {
        keyCode = 0;
        // Down and Enter do nothing in an empty box, and both go to the date box once leaveRef
        // allows it.
        if (!TXTREF->text().isEmpty() && leaveRef())
            TXTRDT->setFocus();
    } else if (keyCode == vbKey::Tab) {
        // Tab is swallowed only when leaveRef refuses. Otherwise it passes through and follows the
        // tab chain, which leads to the specimen box.
        if (!leaveRef())
            keyCode = 0;
    }
}

void FRMHIST::TXTREF_KeyPress(int& keyAscii)
{
    if (keyAscii != vbKey::Return)
        return;
    keyAscii = 0;
    if (!TXTREF->text().isEmpty() && leaveRef())
        TXTRDT->setFocus();
}

// Decides whether the focus may leave the reference box. With no bill loaded, or the same
// reference still in the box, there is nothing to do; a changed reference first has to give up the
// report on screen.
bool FRMHIST::leaveRef()
{
    if (!loaded_.isSet() || billing::sameRef(TXTREF->text(), loaded_.bill.ref))
        return true;
    if (!mayDropTyped()) {
        TXTREF->setText(loaded_.bill.ref);
        TXTREF->setFocus();
        return false;
    }
    // The old patient is cleared at once, so that the name on screen does not stand beside a new
    // number. It also refreshes atRest_, so loadReport below does not ask the same question a
    // second time.
    resetPatient();
    // Where references restart each day the date comes next and Enter there loads the bill.
    if (on(S().G_D_REF_DT) || Trim(TXTREF->text()).isEmpty())
        return true;
    return loadReport();
}

void FRMHIST::TXTRDT_KeyDown(int& keyCode, int)
{
    switch (keyCode) {
    case vbKey::Up: TXTREF->setFocus(); break;
    case vbKey::Down: txtname->setFocus(); break;
    case vbKey::F7:
        // Also stops Form_Load from filling in today's date the next time.
        G().RDT_FLAG = 0;
        TXTRDT->clear();
        break;
    default: return;
    }
    keyCode = 0;
}

// The date box takes no characters itself. Enter loads the bill, and the first printable key swaps
// in TXTRDTW with that character in it; other control keys, such as Backspace, are dropped.
void FRMHIST::TXTRDT_KeyPress(int& keyAscii)
{
    const int k = keyAscii;
    keyAscii = 0;
    if (k == vbKey::Return) {
        if (loadReport()) {
            txtname->setCursorPosition(0);
            txtname->setFocus();
        }
        return;
    }
    if (k < 32)
        return;
    TXTRDT->hide();
    TXTRDTW->setGeometry(TXTRDT->geometry());
    TXTRDTW->setText(QString(QChar(k)));
    TXTRDTW->show();
    TXTRDTW->setFocus();
    // The caret goes behind the first character, so that the next key continues the date.
    TXTRDTW->setCursorPosition(1);
}

void FRMHIST::TXTRDTW_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        // Esc drops what was typed. TXTRDT was only hidden and still holds the earlier date.
        TXTRDTW->hide();
        TXTRDT->show();
        TXTRDT->setFocus();
        return;
    }
    if (keyAscii != vbKey::Return)
        return;
    keyAscii = 0;
    // An unreadable date leaves the editor open, and a refused load leaves the focus in the
    // reference box. The name box is reached only when both succeed.
    if (takeTypedDate() && loadReport())
        txtname->setFocus();
}

void FRMHIST::TXTRDTW_KeyDown(int& keyCode, int shift)
{
    // Tab takes the date as Enter does; Shift+Tab takes it and goes back to the reference.
    if (keyCode != vbKey::Tab)
        return;
    keyCode = 0;
    if ((shift & vbShiftMask) != 0) {
        // Uses loadForDate where Enter uses loadReport: going back with an unchanged date, or with
        // no reference typed yet, neither reloads the bill nor complains.
        if (takeTypedDate() && loadForDate())
            TXTREF->setFocus();
        return;
    }
    int k = vbKey::Return;
    TXTRDTW_KeyPress(k);
}

// Moves the typed date into TXTRDT and puts the editor away. On an unreadable date it returns
// false with the editor still open and focused, so callers must stop there. focusDateBox is false
// when the user has already clicked elsewhere.
bool FRMHIST::takeTypedDate(bool focusDateBox)
{
    const auto d = readTypedDate(TXTRDTW->text(), QDate::currentDate());
    if (!d) {
        MsgBox(kDateNotCorrect);
        TXTRDTW->setFocus();
        return false;
    }
    // The editor gives up the focus here because the date is taken: no leaving to act on.
    const QScopedValueRollback taking(takingDate_, true);
    TXTRDT->setText(dmySlash(*d));
    TXTRDT->show();
    // The focus moves while the editor is still visible, so its LostFocus runs inside this call.
    // takingDate_ makes that handler return; without it the date would be taken twice.
    if (focusDateBox)
        TXTRDT->setFocus();
    TXTRDTW->hide();
    return true;
}

void FRMHIST::TXTRDTW_LostFocus()
{
    // Leaves that need no action: the date is just being taken, the editor was already hidden as
    // after Esc, or the form is closing. A message or a load during closing would act on a form
    // that is going away.
    if (takingDate_ || TXTRDTW->isHidden() || quitting_ || isUnloading())
        return;
    // Left by a click: the date is checked and its bill loaded as on Enter, so that the box
    // never shows a day beside a patient of another; the focus stays where the user put it.
    if (takeTypedDate(false))
        loadForDate();
}

// An empty loadedBillRefusal means that the boxes still name the loaded bill. True means that the
// caller may go on, whether or not a load was needed.
bool FRMHIST::loadForDate()
{
    // Nothing to load: the report shown is the boxes' bill already, or, with nothing loaded,
    // there is no reference yet to find a bill by.
    if (loaded_.isSet() ? !loadedBillRefusal() : Trim(TXTREF->text()).isEmpty())
        return true;
    return loadReport();
}

// ---- name, age, specimen, investigation ---------------------------------------------------------

void FRMHIST::headerKeyDown(QLineEdit* box, int& keyCode)
{
    // The age box has no branch here, so its Up and Down keys stay unhandled and keyCode is left
    // as it came.
    QWidget* to = nullptr;
    if (box == txtname)
        to = keyCode == vbKey::Up ? static_cast<QWidget*>(TXTRDT) : keyCode == vbKey::Down ? TXTSPECI : nullptr;
    else if (box == TXTSPECI)
        to = keyCode == vbKey::Up ? static_cast<QWidget*>(txtname) : keyCode == vbKey::Down ? TXTINV : nullptr;
    else if (box == TXTINV)
        to = keyCode == vbKey::Up ? static_cast<QWidget*>(TXTSPECI) : keyCode == vbKey::Down ? TXTDR : nullptr;
    if (!to)
        return;
    keyCode = 0;
    to->setFocus();
}

// Enter walks from name to age, specimen, investigation and then the doctor list. Other keys pass
// to the box, with overtype applied in the name and investigation boxes.
void FRMHIST::headerKeyPress(QLineEdit* box, int& keyAscii)
{
    if (keyAscii != vbKey::Return) {
        if (box == txtname || box == TXTINV)
            overtype(box, keyAscii);
        return;
    }
    keyAscii = 0;
    if (box == txtname) {
        txtage->setFocus();
    } else if (box == txtage) {
        TXTSPECI->setFocus();
    } else if (box == TXTSPECI) {
        TXTINV->setCursorPosition(0);
        TXTINV->setFocus();
    } else {
        TXTINV_Enter();
    }
}

void FRMHIST::TXTINV_Enter()
{
    // dlistFlag_ is set to -1 by F3 in the list. The doctor is then settled, so the list is
    // skipped this once and the focus goes on to the first value cell.
    if (dlistFlag_ != 0) {
        // A doctor just added through F3 is taken into the box once.
        TXTDR->setText(selText_);
        dlistFlag_ = 0;
        MF3->setCell(1, kValueCol);
        MF3->setFocus();
        return;
    }
    DLIST->show();
    DLIST->raise();
    // The list opens on the report's doctor by exact name; with no match it opens on SELF at row
    // 0.
    int found = 0;
    for (int i = 1; i < DLIST->count(); ++i)
        if (DLIST->item(i)->text() == selDoctor_) {
            found = i;
            break;
        }
    if (DLIST->count() > 0)
        DLIST->setCurrentRow(found);
    DLIST->setFocus();
}

// ---- doctor --------------------------------------------------------------------------------

void FRMHIST::takeDoctor(const QString& text)
{
    selText_ = text;
    TXTDR->setText(selText_);
    DLIST->hide();
    MF3->setCell(1, kValueCol);
    MF3->setFocus();
}

void FRMHIST::TXTDR_KeyDown(int& keyCode, int)
{
    switch (keyCode) {
    case vbKey::Up: TXTINV->setFocus(); break;
    case vbKey::Down:
        // Continues after the last typed match if the list stands below it, otherwise starts at
        // the top. With lastMatch_ 3 and current row 5 it goes to row 4; with current row 3 it
        // goes to row 0.
        DLIST->setCurrentRow(lastMatch_ < DLIST->currentRow() ? lastMatch_ + 1 : 0);
        DLIST->show();
        DLIST->raise();
        DLIST->setFocus();
        break;
    case vbKey::F12:
        selText_.clear();
        TXTDR->clear();
        break;
    default: return;
    }
    keyCode = 0;
}

void FRMHIST::TXTDR_KeyPress(int& keyAscii)
{
    const int k = keyAscii;
    keyAscii = 0;  // the box shows the doctor text, never the raw keys
    if (k == vbKey::Return) {
        // With no doctor at all, Enter just closes the list and stays in the box.
        if (TXTDR->text().isEmpty() && selText_.isEmpty()) {
            DLIST->hide();
            return;
        }
        QString bare;
        // When the doctor master knows the text, its stored form is shown and the bare name is
        // kept in selDoctor_ for finding the list row. An unknown name is taken as typed, and
        // selDoctor_ stays unchanged.
        const auto stored = masterDoctor(selText_, &bare);
        if (stored)
            selDoctor_ = bare;
        takeDoctor(stored.value_or(selText_));
        return;
    }
    DLIST->show();
    DLIST->raise();
    if (k == vbKey::Back) {
        // Counting the trimmed text lets Backspace remove trailing blanks together with the letter
        // before them: "DR. AB " counts 6, so the first 5 characters stay, "DR. A". Empty text
        // stays empty.
        const qsizetype n = Trim(selText_).size();
        selText_ = n > 0 ? selText_.left(n - 1) : QString();
        TXTDR->setText(selText_);
        return;
    }
    if (k < 32)
        return;
    selText_ += QChar(k);
    TXTDR->setText(selText_);
    // Finds the first entry that begins with the typed text, ignoring case. Without a match SELF
    // is selected and lastMatch_ keeps its earlier row. A lone blank trims to nothing and so
    // matches row 1, if there is one.
    const QString wanted = RTrim(selText_).toLower();
    int match = 0;
    for (int i = 1; i < DLIST->count(); ++i)
        if (DLIST->item(i)->text().left(wanted.size()).toLower() == wanted) {
            match = i;
            lastMatch_ = i;
            break;
        }
    if (DLIST->count() > 0)
        DLIST->setCurrentRow(match);
    DLIST->setFocus();
}

void FRMHIST::DLIST_KeyDown(int& keyCode, int)
{
    if (keyCode != vbKey::F3)
        return;
    keyCode = 0;
    dlistFlag_ = -1;
    // The callback receives the doctor once one has been added: the shown text goes to the box and
    // the bare name to selDoctor_. dlistFlag_ then tells TXTINV_Enter not to open the list again.
    addDoctor([this](const NewDoctor& d) {
        selText_ = d.shown;
        selDoctor_ = d.name;
        TXTDR->setText(selText_);
    });
}

void FRMHIST::DLIST_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        // Esc closes the list without a choice; the doctor text stays as it was.
        DLIST->hide();
        TXTDR->setFocus();
        return;
    }
    if (keyAscii != vbKey::Return)
        return;
    keyAscii = 0;
    const QString entry = currentEntry(DLIST);
    QString bare;
    const auto stored = masterDoctor(entry, &bare);
    if (stored)
        selDoctor_ = bare;
    // An entry the master does not know is taken as listed.
    takeDoctor(stored.value_or(entry));
}

// ---- the result grid -----------------------------------------------------------------------

QList<GridLine> FRMHIST::gridLines() const
{
    QList<GridLine> out;
    for (int r = 1; r <= kLineRows; ++r)
        out << GridLine{MF3->TextMatrix(r, 1), MF3->TextMatrix(r, 2), MF3->TextMatrix(r, 3),
                        MF3->TextMatrix(r, 4), MF3->TextMatrix(r, 5), MF3->TextMatrix(r, 6)};
    return out;
}

// Typing goes into the value column, so the cursor is moved there whenever the grid gets the focus
// on a line.
void FRMHIST::MF3_GotFocus()
{
    if (MF3->Col() != kValueCol && MF3->Row() >= 1)
        MF3->setCol(kValueCol);
}

void FRMHIST::MF3_KeyDown(int& keyCode, int)
{
    const int r = MF3->Row();
    switch (keyCode) {
    case vbKey::F10: Command1->setFocus(); break;
    case vbKey::F9:
        // Blanks the line's description and value; its normal value and type stay.
        MF3->setTextMatrix(r, 1, QString());
        MF3->setTextMatrix(r, kValueCol, QString());
        MF3->setCell(r, kValueCol);
        break;
    // Empties just the current cell, where F9 empties both the description and the value of the
    // line.
    case vbKey::F6: MF3->setText(QString()); break;
    case vbKey::F2:
        // The doctor is blanked from the grid as on the other report forms.
        MF3->setCellBackColor(r, MF3->Col(), kWhite);
        selText_.clear();
        TXTDR->clear();
        TXTDR->setFocus();
        break;
    default: return;
    }
    keyCode = 0;
}

// Decides by the line's type what a key does. The order of the tests matters: Enter moves on from
// a line of any kind, headings take no text, free lines open the editor, and what remains picks
// from a list.
void FRMHIST::MF3_KeyPress(int& keyAscii)
{
    const int k = keyAscii;
    keyAscii = 0;
    const int r = MF3->Row();
    const int c = MF3->Col();
    if (r < 1)
        return;
    const GridLine line = gridLines().at(r - 1);
    if (k == vbKey::Return) {
        TEXT2->hide();
        // Enter goes down in the same column and stops at the last line: row 3, column 2 leads to
        // row 4, column 2. From column 6 it returns to the value column, moving to the next line
        // only when this one is a heading.
        if (c < 6)
            MF3->setCell(std::min(r + 1, kLineRows), c);
        else
            MF3->setCell(isHeading(line) ? std::min(r + 1, kLineRows) : r, kValueCol);
        return;
    }
    if (isHeading(line)) {
        // A heading has no value to type, so any other key just steps past it, staying on the last
        // line if that is the heading.
        MF3->setCell(std::min(r + 1, kLineRows), c);
        return;
    }
    if (isFreeText(line)) {
        // Esc on a line named ESC fills in the usual findings; on a line of no type it is no
        // character to type.
        if (k == vbKey::Escape) {
            if (!Trim(line.type).isEmpty())
                writeSmearDefaults(r);
            return;
        }
        openEditor(QChar(k));
        return;
    }
    // A value of a list is picked by a letter; Backspace and Esc are none.
    if (k < 32)
        return;
    // A list without values offers nothing to pick: the line is typed as a free one.
    if (!FRMWI::listHoldsValues(line.type)) {
        openEditor(QChar(k));
        return;
    }
    MF3->setCell(r, kValueCol);
    MF3->setCellBackColor(r, kValueCol, kWhite);
    // The list reports back through a callback, and the row is kept here so that the value does
    // not depend on where the grid cursor stands by then.
    pickRow_ = r;
    FRMWI::openFor(this, {line.type, QString(QChar(k)), r}, [this](const PickListResult& res) { pickListClosed(res); });
}

void FRMHIST::writeSmearDefaults(int row)
{
    // A remark whose row is past the last line is left out: it never overwrites another.
    const int offsets[4] = {0, 3, 6, 7};
    int last = row;
    for (int i = 0; i < 4; ++i) {
        const int r = row + offsets[i];
        if (r > kLineRows)
            break;
        MF3->setCell(r, kValueCol);
        MF3->setTextMatrix(r, kValueCol, kSmearDefaults[i]);
        last = r;
    }
    MF3->setCell(last, kValueCol);
}

void FRMHIST::pickListClosed(const PickListResult& result)
{
    const int row = pickRow_;
    // The row is taken and cleared before anything else, so a second call for the same list finds
    // no row and returns. A list closed without a choice only brings the cursor and focus back.
    pickRow_ = -1;
    if (row < 1 || isUnloading())
        return;
    // The value goes once into the row the list was opened on.
    if (result.taken)
        MF3->setTextMatrix(row, kValueCol, result.value);
    MF3->setCell(row, kValueCol);
    MF3->setFocus();
}

// Opens the editor over the current line's value. textAfterKey joins the key that opened it with
// the cell's text, so this first key is not lost.
void FRMHIST::openEditor(QChar typed)
{
    const int r = MF3->Row();
    MF3->setCell(r, kValueCol);
    // Remembered separately because a click may move the grid cursor before the editor is closed;
    // the text still goes to the row it was typed for.
    editRow_ = r;
    const QString text = textAfterKey(MF3->TextMatrix(r, kValueCol), typed);
    TEXT2->setText(text);
    TEXT2->setGeometry(MF3->cellRectInParent(r, kValueCol));
    TEXT2->show();
    TEXT2->raise();
    TEXT2->deselect();
    // Caret at the end and nothing selected, so the following keys add to the text and do not
    // replace it.
    TEXT2->setCursorPosition(int(TEXT2->text().size()));
    TEXT2->setFocus();
}

void FRMHIST::TEXT2_KeyPress(int& keyAscii)
{
    if (keyAscii != vbKey::Return)
        return;
    keyAscii = 0;
    const int r = editRow_;
    if (r < 1)
        return;
    // Closes before the focus moves. The LostFocus that setFocus raises then finds no open row,
    // and the text is written once. On the last line the cursor stays there.
    closeEditor();
    MF3->setCell(std::min(r + 1, kLineRows), kValueCol);
    MF3->setFocus();
}

void FRMHIST::closeEditor()
{
    const int r = editRow_;
    if (r < 1 || TEXT2->isHidden())
        return;
    // Cleared before the hide, because hiding the focused editor raises LostFocus and that calls
    // this method again. The text has to reach the cell before clear() empties the box.
    editRow_ = -1;
    MF3->setTextMatrix(r, kValueCol, TEXT2->text());
    TEXT2->hide();
    TEXT2->clear();
}

// ---- save and print ------------------------------------------------------------------------

HistoHeader FRMHIST::header() const
{
    HistoHeader h;
    h.ref = Trim(TXTREF->text());
    h.date = readBillDate(TXTRDT->text()).value_or(QDate());
    h.name = txtname->text();
    h.age = txtage->text();
    h.specimen = TXTSPECI->text();
    h.investigation = TXTINV->text();
    h.doctor = TXTDR->text();
    h.testName = testName_;
    h.selDoctor = selDoctor_;
    h.userName = G().LOGIN_USER_NAME;
    h.userType = G().LOGIN_USER_TYPE;
    return h;
}

// Shows its own message on each refusal or failure, so callers only look at the result. atRest_ is
// renewed only after a successful save; after a failure the text still counts as unsaved.
bool FRMHIST::savep()
{
    if (const auto refusal = saveRefusal(TXTREF->text(), TXTRDT->text(), txtname->text(), TXTSPECI->text())) {
        MsgBox(*refusal);
        return false;
    }
    // The report is the loaded bill's: boxes typed over since never send it to another bill.
    if (const auto refusal = loadedBillRefusal()) {
        MsgBox(*refusal);
        return false;
    }
    if (Trim(TXTINV->text()).isEmpty())
        TXTINV->setText(QStringLiteral(" "));
    db_.reconnect();
    // The key comes from loaded_.bill. The narrative lines go in ahead of the grid lines, in one
    // list.
    const SaveOutcome o = saveReport(db_.database(), header(), loaded_.bill,
                                     narrativeLines(narrative()) + savedLines(gridLines()), QTime::currentTime());
    db_.release(FormDb::Release::Always);
    if (!o.saved) {
        MsgBox(o.message);
        return false;
    }
    atRest_ = typedState();
    return true;
}

// The fields whose loss the user is asked about. Reference and date are left out, and of the grid
// only description and value count, so a change to a line's normal range or type alone raises no
// question.
QStringList FRMHIST::typedState() const
{
    QStringList state;
    for (const QLineEdit* b : {txtname, txtage, TXTSPECI, TXTINV, TXTDR})
        state << b->text();
    for (const Narrative& n : narrative())
        state << n.heading << n.body;
    for (const GridLine& l : gridLines())
        state << l.description << l.value;
    // A cell being typed counts as typed.
    if (TEXT2->isVisible())
        state << TEXT2->text();
    // An open editor makes the list one entry longer, so it differs from a snapshot taken with the
    // editor closed even if the cell's text is unchanged.
    return state;
}

// True when nothing has changed since the snapshot or the user agrees to lose it. The question
// defaults to No, so a stray Enter keeps the report.
bool FRMHIST::mayDropTyped()
{
    if (typedState() == atRest_)
        return true;
    return AskYesNoDefaultNo(QStringLiteral("DO WANT TO QUIT "));
}

void FRMHIST::printOrPreview(bool preview)
{
    // Where the focus goes afterwards, on success and on failure alike: from preview to PRINT, and
    // from PRINT to SAVE.
    QPushButton* next = preview ? Command1 : Command2;
    // What prints is what was saved: a refused save prints nothing.
    if (!savep()) {
        next->setFocus();
        return;
    }
    if (const auto refusal = printRefusal()) {
        MsgBox(*refusal);
        next->setFocus();
        return;
    }
    db_.reconnect();
    QString why;
    // Read by the loaded bill's reference, day and number, so the printout shows what the database
    // holds and not what is in the boxes.
    const auto stored = readPrintLines(db_.database(), refNumber(loaded_.bill.ref).value_or(0), loaded_.bill.billDate,
                                       loaded_.bill.billNo, &why);
    db_.release(FormDb::Release::Always);
    if (!stored) {
        MsgBox(QStringLiteral("COULD NOT PRINT THE REPORT: ") + why);
        next->setFocus();
        return;
    }
    // A read that worked but found no lines ends quietly; only a failed read gives a message.
    if (stored->lines.isEmpty()) {
        next->setFocus();
        return;
    }
    // Header and lines come from the stored report, and only the PV text comes from the form. why
    // is used again below for a layout that cannot be filled.
    const HistoPrint p{stored->header, TXTRP->text(), stored->lines};
    auto rpt = fillReport(p, reports::ReportPrintSettings::fromSettings(S()), QDate::currentDate(), &why);
    if (!rpt) {
        MsgBox(QStringLiteral("COULD NOT PRINT THE REPORT: ") + why);
    } else if (preview) {
        lastPreview_ = rpt->show();
    } else {
        // Named so that it lives to the end of this branch: the chosen printer must stay in force
        // while printReport runs.
        const reportoutput::ScopedPrinter reportPrinter(S().G_D_KOT_PRINTER);
        const PrintResult r = rpt->printReport();
        if (!r.ok)
            MsgBox(QStringLiteral("COULD NOT PRINT THE REPORT: ") + r.error);
        else if (!r.pdfPath.isEmpty())
            MsgBox(r.savedAsPdfText());
    }
    next->setFocus();
}

void FRMHIST::buttonKeyPress(QPushButton* button, int& keyAscii)
{
    const int k = keyAscii;
    if (k == 'q' || k == 'Q') {
        keyAscii = 0;
        Command4->setFocus();
        leaveAsking();
    } else if (k == vbKey::Return) {
        keyAscii = 0;
        // Enter on PRINT only moves on to SAVE, so running through the buttons with Enter prints
        // nothing. On SAVE it does what a click does.
        if (button == Command1)
            Command2->setFocus();
        else
            VbEvents::on(button).Click();
    }
}

void FRMHIST::Command3_Click()
{
    // A refused save leaves the focus here: the next Enter must not throw the report away.
    if (!mayDropTyped())
        return;
    // The reference and date stay in their boxes, but no bill is loaded any more, so a save is
    // refused until one is.
    resetPatient();
    RP().SEL_NAME.clear();
    txtname->setCursorPosition(0);
    txtname->setFocus();
}

// Nothing when the box holds no readable date.
std::optional<QDate> FRMHIST::dayInDateBox() const { return readBillDate(TXTRDT->text()); }

// The order counts: first the text for no bill loaded, then the one for boxes that no longer name
// the loaded bill.
reports::LoadedBillTexts FRMHIST::loadedBillTexts() const { return {kNoBillLoaded, kBoxesChanged}; }

}  // namespace kesta
