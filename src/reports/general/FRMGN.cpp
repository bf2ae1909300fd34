#include "reports/general/FRMGN.h"

#include "config/ReportMedium.h"

#include "billing/FRMDA.h"
#include "common/Dates.h"
#include "common/Globals.h"
#include "common/HandOver.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/CellEditor.h"
#include "platform/grid/FlexGrid.h"
#include "platform/widgets/DateBox.h"
#include "reports/CurrentCell.h"
#include "reports/DayListKeys.h"
#include "reports/ReportLoad.h"
#include "reports/ReportLoadState.h"
#include "reports/general/GeneralPrint.h"
#include "reports/printlayout/PrintChoice.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta {

using namespace reports::general;

namespace {
const QString kNoDate = QStringLiteral("ENTER THE REPORT DATE AS DD/MM/YYYY");
const QString kNoRoom = QStringLiteral("THE REPORT HAS NO ROOM FOR ANOTHER LINE: DELETE THE LAST LINE FIRST");
const QString kSaved = QStringLiteral("REPORT SAVED");
const QString kQuitQuestion = QStringLiteral("DO WANT TO QUIT ");
constexpr int kKeyF2 = 113, kKeyF4 = 115, kKeyF6 = 117, kKeyF7 = 118, kKeyF9 = 120, kKeyF10 = 121, kKeyF12 = 123;
constexpr int kKeyUp = 38, kKeyDown = 40;
constexpr int kDayListHeight = 2100;

void setAll(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setCursorPosition(0);
}

}  // namespace

FRMGN::FRMGN() : NarrativeReportForm(Name)
{
    buildControls();
    wireEvents();
}

void FRMGN::buildControls()
{
    setWindowTitle(QStringLiteral("GENERAL REPORT"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFormBack);
    setPalette(pal);
    setFont(sansFont(8.25, false));
    const QFont caption = sansFont(9.75, true);
    const QFont box = sansFont(12, false);

    auto label = [&](const QString& text, int l, int t, int w, int h) {
        auto* lb = new QLabel(text, this);
        lb->setFont(caption);
        setTwipsGeometry(lb, l, t, w, h);
        return lb;
    };
    auto edit = [&](const char* name, int l, int t, int w, int h, const QFont& f) {
        return addControl<QLineEdit>(this, name, l, t, w, h, f);
    };
    auto list = [&](const char* name, int l, int t, int w, int h, const QStringList& items) {
        auto* lw = addControl<QListWidget>(this, name, l, t, w, h, sansFont(9.75, true));
        lw->addItems(items);
        lw->hide();
        return lw;
    };
    auto button = [&](const QString& text, int l, int t, int w, int h) {
        auto* b = new QPushButton(text, this);
        b->setFont(sansFont(8.25, false));
        setTwipsGeometry(b, l, t, w, h);
        setBackColor(b, kButtonBack);
        b->setAutoDefault(false);
        return b;
    };

    label(QStringLiteral("Date"), 0, 120, 615, 375);
    // The date box takes the date typed as it gets the focus, as the bill screens' dates do.
    TXTRDT = addControl<DateBox>(this, "TXTRDT", 840, 0, 1575, 495, box);
    TXTRDT->setInputMask(QStringLiteral("99/99/9999; "));
    label(QStringLiteral("Ref No."), 2520, 120, 855, 375);
    TXTREF = edit("TXTREF", 3360, 0, 1812, 492, box);
    txtmr = edit("txtmr", 5400, 0, 1095, 495, box);
    label(QStringLiteral("Name"), 6600, 0, 735, 255);
    txtname = edit("txtname", 7560, 0, 3615, 492, box);
    label(QStringLiteral("Age/Serx"), 11280, 0, 1095, 255);
    txtage = edit("txtage", 12240, 0, 615, 420, box);
    txtyfm = edit("txtyfm", 12840, 0, 1455, 420, box);
    label(QStringLiteral("Specimen"), 120, 600, 1212, 372);
    TXTSPECI = edit("TXTSPECI", 2040, 600, 6012, 492, box);
    label(QStringLiteral("Rece Date"), 8160, 720, 1335, 375);
    txtcdt = edit("txtcdt", 9720, 600, 1455, 492, box);
    label(QStringLiteral("Investigation"), 120, 1200, 1572, 372);
    TXTINV = edit("TXTINV", 2040, 1200, 6012, 372, box);
    TXTINV->setMaxLength(250);
    label(QStringLiteral("TO"), 120, 1680, 972, 372);
    TXTDR = edit("TXTDR", 2040, 1680, 6012, 420, box);
    label(QStringLiteral("F3 ADD DOCTOR"), 8160, 1800, 2652, 372);
    Text1 = edit("Text1", 120, 2160, 7935, 420, sansFont(12, true));

    MF3 = addControl<FlexGrid>(this, "MF3", 0, 2760, 15495, 5295, box);
    MF3->setRows(kLines + 1);
    MF3->setCols(kCols + 1);
    MF3->setColWidth(0, 500);
    // The description column leaves room for the value and its normal range, so entry that
    // moves on to the range does not scroll the description out of sight.
    MF3->setColWidth(1, 8500);
    MF3->setColWidth(2, 2500);
    MF3->setColWidth(3, 2500);
    MF3->setTextMatrix(0, 1, QStringLiteral("DESCRIPTION"));
    MF3->setTextMatrix(0, 2, QStringLiteral("VALUE"));
    MF3->setTextMatrix(0, 3, QStringLiteral("NORMAL RANGE"));
    for (int r = 1; r <= kLines; ++r)
        MF3->setTextMatrix(r, 0, QStringLiteral(" %1").arg(r));

    // The day's bills drop over the right of the header and end above the report grid, so
    // the lines' values stay in sight while a bill is chosen.
    MF2 = addControl<FlexGrid>(this, "MF2", 8400, 600, 6015, kDayListHeight, sansFont(9.75, false));
    MF2->setRows(2);
    MF2->setCols(4);
    MF2->setColWidth(0, 200);
    MF2->setColWidth(2, 1500);
    MF2->setColWidth(3, 2800);
    MF2->setFixedBackColor(QColor(0, 255, 0));
    MF2->hide();

    TEXT2 = edit("TEXT2", 1560, 3360, 1932, 288, box);
    TEXT2->hide();
    List1 = list("List1", 5400, 600, 1095, 2220,
                 {QStringLiteral(" "), QStringLiteral("Mr. "), QStringLiteral("Mrs. "), QStringLiteral("Miss "),
                  QStringLiteral("Mohd. "), QStringLiteral("Baby "), QStringLiteral("Master "),
                  QStringLiteral("Sister ")});
    DLIST = list("DLIST", 8280, 3360, 3255, 4260, {});
    List2 = list("List2", 12000, 480, 855, 660,
                 {QStringLiteral("Yrs."), QStringLiteral("Months"), QStringLiteral("Days")});

    Command6 = button(QStringLiteral("PRINT PREVIEW"), 480, 8280, 1815, 495);
    Command1 = button(QStringLiteral("PRINT"), 2400, 8280, 1215, 495);
    Command2 = button(QStringLiteral("SAVE"), 3720, 8280, 975, 495);
    Command3 = button(QStringLiteral("NEXT"), 4800, 8280, 975, 495);
    Command5 = button(QStringLiteral("CHANGE"), 5880, 8280, 1095, 495);
    Command4 = button(QStringLiteral("&QUIT"), 7080, 8280, 1095, 495);
    label(QStringLiteral("PRESS F7 DELETE DATE"), 8760, 8280, 2535, 375);
    label(QStringLiteral("PRESS F12 FOR BLANK  IN DOCTOR NAME"), 8760, 8700, 5175, 375);
    label(QStringLiteral("PRESS F10 TO GO PRINT MODE"), 11400, 8280, 3015, 375);

    setTabOrder(TXTRDT, TXTREF);
    setTabOrder(TXTREF, txtmr);
    setTabOrder(txtmr, txtname);
    setTabOrder(txtname, txtage);
    setTabOrder(txtage, txtyfm);
    setTabOrder(txtyfm, TXTSPECI);
    setTabOrder(TXTSPECI, TXTINV);
    setTabOrder(TXTINV, TXTDR);
    setTabOrder(TXTDR, Command6);
    setTabOrder(Command6, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command5);
    setTabOrder(Command5, Command4);
    // After the buttons the report lines, the findings line and the collection date, then the
    // day's list while it shows.
    setTabOrder(Command4, MF3);
    setTabOrder(MF3, Text1);
    setTabOrder(Text1, txtcdt);
    setTabOrder(txtcdt, MF2);
    setFormGeometry(1, 1, 15600, 9200);
}

void FRMGN::wireEvents()
{
    for (QLineEdit* b : {TXTRDT, TXTREF, txtmr, txtname, txtage, txtyfm, TXTSPECI, TXTINV, TXTDR, Text1, txtcdt}) {
        VbEvents::on(b).GotFocus = [b] { setBackColor(b, kFocusRed); };
        if (b != TXTREF && b != TXTRDT)
            VbEvents::on(b).LostFocus = [b] { setBackColor(b, kWhite); };
    }
    // A box typed in turns white; the reference box keeps the shared reference equal to its
    // text, whoever changes it.
    for (QLineEdit* b : {TXTRDT, txtmr, txtname, txtage, txtyfm, TXTSPECI, TXTINV})
        VbEvents::on(b).Change = [b] { setBackColor(b, kWhite); };
    VbEvents::on(TXTREF).Change = [this] {
        setBackColor(TXTREF, kWhite);
        RP().SEL_REF_NO = TXTREF->text();
    };

    VbEvents::on(TXTRDT).KeyPress = [this](int& k) {
        if (k == 27) {
            k = 0;
            ES_CALL2();
        } else if (k == 13) {
            k = 0;
            // On to the day's list, also while a load keeps it hidden; leaving the box builds it.
            MF2->show();
            MF2->setFocus();
        }
    };
    VbEvents::on(TXTRDT).KeyDown = [this](int& c, int) {
        if (c == kKeyF7) {
            // The other report forms open with an empty date box too, until one is typed.
            G().RDT_FLAG = 0;
            TXTRDT->clear();
        }
        else if (c == kKeyUp)
            TXTREF->setFocus();
        else if (c == kKeyDown)
            txtname->setFocus();
    };
    VbEvents::on(TXTRDT).LostFocus = [this] {
        setBackColor(TXTRDT, kWhite);
        if (quitting_ || openingOnBill_ || isUnloading())
            return;
        datamf2();
        // However the box is left, the day's list takes the focus. A box of another window
        // keeps the focus it was given: the list never pulls the user back into this form.
        QWidget* went = QApplication::focusWidget();
        if (!went || went == MF2 || !isAncestorOf(went))
            return;
        // The reference box is passed on the way: leaving it loads the bill it names for the
        // date just typed, and that load closes the list again and leaves the focus there.
        if (went == TXTREF)
            TXTREF_LostFocus();
        if (MF2->isVisible())
            MF2->setFocus();
    };
    VbEvents::on(MF2).KeyPress = [this](int& k) {
        if (reports::digitGoesToReference(k, TXTREF, MF2))
            return;
        if (k == 27) {
            k = 0;
            ES_CALL2();
        } else if (k == 13) {
            k = 0;
            MF2->setCol(1);
            setAll(TXTREF, MF2->TextMatrix(MF2->Row(), 1));
            TXTREF->setFocus();
            // The reference is taken: the list has done its work.
            MF2->hide();
        }
    };
    reports::markCurrentCell(MF2);

    VbEvents::on(TXTREF).KeyPress = [this](int& k) {
        if (k != 13) {
            overtype(TXTREF, k);
            return;
        }
        k = 0;
        if (!mayDropTyped()) {
            keepLoadedBill();
            return;
        }
        if (loadReference()) {
            MF3->setCell(1, 1);
            MF3->setFocus();
        }
    };
    VbEvents::on(TXTREF).KeyDown = [this](int& c, int) {
        if (c == 27) {
            // Esc leaves at once, but never over a report typed since its load or save unasked.
            c = 0;
            leaveAsking();
        } else if (c == kKeyDown) {
            TXTRDT->setFocus();
        }
    };
    VbEvents::on(TXTREF).LostFocus = [this] { TXTREF_LostFocus(); };

    // Header boxes.
    VbEvents::on(txtmr).KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            titleRule();
            txtname->setFocus();
        } else {
            List1->show();
            List1->setCurrentRow(0);
            List1->setFocus();
        }
    };
    VbEvents::on(List1).KeyPress = [this](int& k) {
        if (k != 13)
            return;
        k = 0;
        if (List1->currentItem())
            txtmr->setText(List1->currentItem()->text());
        // The name box takes the focus before the list hides, so the focus does not pass on
        // to the first box of the form (which would list the day's bills again).
        txtname->setFocus();
        List1->hide();
        titleRule();
    };
    VbEvents::on(txtname).KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            txtage->setFocus();
        } else {
            overtype(txtname, k);
        }
    };
    VbEvents::on(txtname).KeyDown = [this](int& c, int) {
        if (c == kKeyUp)
            TXTRDT->setFocus();
        else if (c == kKeyDown)
            TXTSPECI->setFocus();
    };
    VbEvents::on(txtage).KeyPress = [this](int& k) {
        if (k != 13) {
            overtype(txtage, k);
            return;
        }
        k = 0;
        List2->show();
        List2->setCurrentRow(0);
        List2->setFocus();
    };
    VbEvents::on(List2).KeyDown = [this](int& c, int) {
        if (c == kKeyUp) {
            c = 0;
            txtyfm->setFocus();
        }
    };
    VbEvents::on(List2).KeyPress = [this](int& k) {
        if (k != 13)
            return;
        k = 0;
        // As the title list: the unit-and-sex box has the focus before the list hides.
        txtyfm->setFocus();
        takeUnit();
    };
    VbEvents::on(txtyfm).KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            TXTSPECI->setFocus();
        } else {
            List2->show();
            List2->setCurrentRow(0);
            List2->setFocus();
        }
    };
    for (QLineEdit* b : {txtmr, txtage, txtyfm})
        VbEvents::on(b).KeyDown = [this, b](int& c, int) {
            if (printKeys(c))
                return;
            if (c == kKeyUp)
                (b == txtmr ? TXTRDT : b == txtage ? txtname : txtage)->setFocus();
        };
    VbEvents::on(TXTSPECI).KeyPress = [this](int& k) {
        if (k != 13)
            return;
        k = 0;
        TXTINV->setCursorPosition(0);
        TXTINV->setFocus();
    };
    VbEvents::on(TXTSPECI).KeyDown = [this](int& c, int) {
        if (c == kKeyUp)
            txtname->setFocus();
        else if (c == kKeyDown)
            TXTINV->setFocus();
    };
    VbEvents::on(TXTINV).KeyPress = [this](int& k) {
        if (k != 13) {
            overtype(TXTINV, k);
            return;
        }
        k = 0;
        if (dlistFlag_ != 0) {
            // A doctor added through F3 is not in the list: the box keeps what the dialog
            // left there and entry goes on with the first line's value.
            dlistFlag_ = 0;
            TXTDR->setText(newDoctorShown_);
            doctorName_ = newDoctorName_;
            DLIST->hide();
            MF3->setCell(1, 2);
            MF3->setFocus();
            return;
        }
        // The list opens on the report's doctor, or on " SELF".
        int at = 0;
        for (int i = 1; i < DLIST->count(); ++i)
            if (DLIST->item(i)->text() == doctorName_) {
                at = i;
                break;
            }
        showDoctorList(at);
        DLIST->setFocus();
    };
    VbEvents::on(TXTINV).KeyDown = [this](int& c, int) {
        if (c == kKeyUp)
            TXTSPECI->setFocus();
        else if (c == kKeyDown)
            TXTDR->setFocus();
    };
    VbEvents::on(TXTDR).KeyPress = [this](int& k) { TXTDR_KeyPress(k); };
    VbEvents::on(TXTDR).KeyDown = [this](int& c, int) {
        if (c == kKeyF12) {
            TXTDR->clear();
            doctorName_.clear();
        } else if (c == kKeyUp) {
            TXTINV->setFocus();
        } else if (c == kKeyDown) {
            showDoctorList(DLIST->currentRow() > lastMatch_ ? lastMatch_ + 1 : 0);
            DLIST->setFocus();
        }
    };
    VbEvents::on(DLIST).KeyPress = [this](int& k) { DLIST_KeyPress(k); };
    VbEvents::on(DLIST).KeyDown = [this](int& c, int) {
        if (c != 114)  // F3: a new doctor
            return;
        c = 0;
        dlistFlag_ = -1;
        newDoctorShown_ = TXTDR->text();
        newDoctorName_ = doctorName_;
        addDoctor([this](const NewDoctor& d) {
            newDoctorShown_ = d.shown;
            newDoctorName_ = d.name;
            TXTDR->setText(d.shown);
            doctorName_ = d.name;
        });
    };
    VbEvents::on(Text1).KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            MF3->setCell(1, 1);
            MF3->setFocus();
        }
    };

    // The report grid and its editor.
    reports::markCurrentCell(MF3);
    VbEvents::on(MF3).KeyPress = [this](int& k) { MF3_KeyPress(k); };
    VbEvents::on(MF3).KeyDown = [this](int& c, int s) { MF3_KeyDown(c, s); };
    // Shift+Enter is no Enter in a one-line box: the text stays in its cell as typed.
    VbEvents::on(TEXT2).KeyDown = [this](int& c, int shift) { shiftEnter_ = c == 13 && (shift & vbShiftMask); };
    VbEvents::on(TEXT2).KeyPress = [this](int& k) { TEXT2_KeyPress(k); };

    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    // Q on SAVE moves to QUIT, and so leaves the form the way QUIT does.
    VbEvents::on(Command2).KeyPress = [this](int& k) {
        if (k == 'Q' || k == 'q') {
            k = 0;
            Command4->setFocus();
            leaveAsking();
        }
    };
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    VbEvents::on(Command5).Click = [this] { Command5_Click(); };
    VbEvents::on(Command6).Click = [this] { Command6_Click(); };
    // QUIT leaves the form when it is pressed and whenever the keys move the focus onto it
    // (Tab, Shift+Tab, Q on SAVE); a report typed since its load or save goes only when the
    // user says so.
    leaveByQuit(Command4);
}

void FRMGN::TXTREF_LostFocus()
{
    setBackColor(TXTREF, kWhite);
    // Leaving the box loads a reference that is not the one shown; an empty box loads
    // nothing and keeps what was typed.
    if (quitting_ || isUnloading() || Trim(TXTREF->text()).isEmpty())
        return;
    // The reference and date that just failed to load are not tried again on the way
    // out: the user has been told, and may go on to change the date or the reference.
    if (failedLoad_ == std::pair{TXTREF->text(), TXTRDT->text()})
        return;
    if (!loadedBillRefusal())
        return;
    // Without a report date there is nothing to load yet: the focus goes on, so the date
    // box can always be reached to type the date in.
    if (!dayInDateBox())
        return;
    // Typing since the load is given up only when the user says so.
    if (!mayDropTyped()) {
        keepLoadedBill();
        return;
    }
    // A reference that finds nothing is told; the focus goes on where the user sent it
    // (to the date box, say, to correct the date).
    loadReference();
}

void FRMGN::Form_Load()
{
    quitting_ = false;
    dlistFlag_ = 0;
    testName_ = G().CUR_TEST_NAME;
    // The entry boxes type over what they hold.
    H().KEY_FLAG = -1;
    setAll(TXTRDT, dmySlash(QDate::currentDate()));
    // Only the reference number is handed over; the patient comes from its bill.
    setAll(TXTREF, RP().SEL_REF_NO);
    Text1->setText(QStringLiteral("FINDINGS:"));

    db_.reconnect();
    QSqlQuery head = db_.exec(QStringLiteral("SELECT T_CODE, DV, PV FROM TNMK WHERE TEST_NAME = ?"), {testName_});
    if (head.isActive() && head.next()) {
        testCode_ = head.value(0).toString();
        TXTINV->setText(head.value(1).isNull() ? QStringLiteral(" ") : head.value(1).toString());
        printValue_ = head.value(2).isNull() ? QStringLiteral(" ") : head.value(2).toString();
    }
    QSqlQuery folder = db_.exec(QStringLiteral("SELECT D_PRINT_FL FROM RPTSS"));
    if (folder.isActive() && folder.next())
        labFolder_ = folder.value(0).toString();
    DLIST->clear();
    DLIST->addItems({QStringLiteral(" SELF"), QStringLiteral(" SELF")});
    DLIST->addItems(reports::doctorNames(db_.database()));
    DLIST->hide();
    template_ = templateLines(db_.database(), testName_);
    db_.release(FormDb::Release::Always);
    setLines(template_);
    TXTRDT->setFocus();
}

void FRMGN::Form_Activate() { setFormGeometry(1, 1, 15600, 9200); }

bool FRMGN::openOnBill(const QString& ref, const QDate& billDate)
{
    setAll(TXTRDT, dmySlash(billDate));
    setAll(TXTREF, ref);
    if (!loadReference())
        return false;
    // The bill is already chosen: the focus leaves the date box for the grid without the
    // day's list.
    openingOnBill_ = true;
    MF3->setCell(1, 1);
    MF3->setFocus();
    openingOnBill_ = false;
    MF2->hide();
    return true;
}

// ---- grid contents -------------------------------------------------------------------------

Lines FRMGN::lines() const
{
    Lines out = blankLines();
    for (int r = 1; r <= kLines; ++r)
        for (int c = 1; c <= kCols; ++c)
            out[r - 1].c[c] = MF3->TextMatrix(r, c);
    return out;
}

void FRMGN::setLines(const Lines& lines)
{
    for (int r = 1; r <= kLines; ++r)
        for (int c = 1; c <= kCols; ++c)
            MF3->setTextMatrix(r, c, lines.value(r - 1).c[c]);
}

Header FRMGN::header() const
{
    Header h;
    h.ref = TXTREF->text();
    h.reportDate = TXTRDT->text();
    h.title = txtmr->text();
    h.name = txtname->text();
    h.age = txtage->text();
    h.unitSex = txtyfm->text();
    h.specimen = TXTSPECI->text();
    h.investigation = TXTINV->text();
    h.doctor = TXTDR->text();
    h.doctorName = doctorName_;
    h.collectionDate = txtcdt->text();
    h.findings = Text1->text();
    return h;
}

// ---- the day's bills and loading ------------------------------------------------------------

void FRMGN::datamf2()
{
    MF2->show();
    MF2->raise();
    MF2->clearData();
    MF2->setRows(2);
    for (int c = 1; c <= 3; ++c)
        MF2->setTextMatrix(0, c, QString());
    // A day without bills, and a date that names no day (emptied by F7, or typed out of
    // range), show the list empty, without headings: nothing to take.
    const auto day = reportDay(TXTRDT->text());
    if (!day)
        return;
    db_.reconnect();
    const QList<reports::DayBill> bills = reports::dayBills(db_.database(), *day);
    db_.release(FormDb::Release::Always);
    if (bills.isEmpty())
        return;
    MF2->setRows(int(bills.size()) + 1);
    MF2->setTextMatrix(0, 1, QStringLiteral("REF. NO"));
    MF2->setTextMatrix(0, 2, QStringLiteral("DATE"));
    MF2->setTextMatrix(0, 3, QStringLiteral("NAME"));
    for (int i = 0; i < bills.size(); ++i) {
        MF2->setTextMatrix(i + 1, 1, bills[i].ref);
        MF2->setTextMatrix(i + 1, 2, dmySlash(bills[i].date));
        MF2->setTextMatrix(i + 1, 3, bills[i].name);
    }
    MF2->setCell(1, 1);
}

bool FRMGN::loadReference()
{
    failedLoad_ = {TXTREF->text(), TXTRDT->text()};
    const QString ref = Trim(TXTREF->text());
    // Whatever the reference, nothing of the patient shown before stays on the form.
    loaded_ = {};
    // The collection date is the user's: it stays as typed.
    for (QLineEdit* b : {txtmr, txtname, txtage, txtyfm, TXTDR})
        b->clear();
    doctorName_.clear();
    setLines(template_);
    if (TEXT2->hasFocus())
        MF3->setFocus();
    TEXT2->hide();

    if (ref.isEmpty()) {
        MsgBox(kTestNotFound);
        return false;
    }
    const auto day = reportDay(TXTRDT->text());
    if (!day) {
        MsgBox(kNoDate);
        return false;
    }
    db_.reconnect();
    const BillOfReport bill = findBill(db_.database(), ref, *day, testCode_, S().G_D_REF_DT >= 1);
    if (bill.outcome != BillOfReport::Outcome::Found) {
        db_.release(FormDb::Release::Always);
        MsgBox(bill.message);
        return false;
    }
    showBill(bill);
    QString err;
    const auto saved = readSavedReport(db_.database(), *refNumber(ref), *day, bill.billNo, testName_, template_, &err);
    db_.release(FormDb::Release::Always);
    if (!err.isEmpty())
        MsgBox(QStringLiteral("THE SAVED REPORT CANNOT BE READ: ") + err);
    if (saved) {
        showHeader(saved->header);
        setLines(saved->lines);
    }
    loaded_ = LoadedReport{{bill.billNo, ref, bill.billDate}, *day};
    failedLoad_.reset();
    MF2->hide();
    atRest_ = typedState();
    return true;
}

void FRMGN::showBill(const BillOfReport& bill)
{
    txtmr->setText(bill.title);
    txtname->setText(bill.name);
    txtage->setText(bill.age);
    txtyfm->setText(bill.unitSex);
    TXTDR->setText(bill.doctor);
    // The bill keeps the doctor as shown (title, a blank, the name): the report's doctor is
    // the list's entry of that name, so Enter through the doctor list keeps the bill's doctor.
    doctorName_ = listedDoctor(bill.doctor);
}

void FRMGN::showHeader(const Header& h)
{
    txtmr->setText(h.title);
    txtname->setText(h.name);
    txtage->setText(h.age);
    txtyfm->setText(h.unitSex);
    TXTSPECI->setText(h.specimen);
    TXTDR->setText(h.doctor);
    TXTINV->setText(h.investigation);
    doctorName_ = h.doctorName;
    // A report kept with the doctor as shown rather than as the list names it.
    bool listed = false;
    for (int i = 2; i < DLIST->count() && !listed; ++i)
        listed = DLIST->item(i)->text() == doctorName_;
    if (!listed)
        doctorName_ = listedDoctor(Trim(h.doctor).isEmpty() ? h.doctorName : h.doctor);
}

QString FRMGN::listedDoctor(const QString& shown) const
{
    QString name = shown;
    qsizetype named = 0;
    for (int i = 2; i < DLIST->count(); ++i) {
        const QString entry = DLIST->item(i)->text();
        if (entry.isEmpty() || entry.size() <= named)
            continue;
        if (shown == entry || shown.endsWith(QLatin1Char(' ') + entry)) {
            name = entry;
            named = entry.size();
        }
    }
    return name;
}

// ---- header rules ---------------------------------------------------------------------------

void FRMGN::titleRule()
{
    const QString t = Trim(txtmr->text());
    if (t == QLatin1String("Mr.") || t == QLatin1String("Master") || t == QLatin1String("Md.") ||
        t == QLatin1String("Mohd."))
        txtyfm->setText(QStringLiteral("/M"));
    else if (t == QLatin1String("Mrs.") || t == QLatin1String("Miss") || t == QLatin1String("Baby"))
        txtyfm->setText(QStringLiteral("/F"));
}

void FRMGN::takeUnit()
{
    if (!List2->currentItem())
        return;
    // The chosen unit replaces any unit before the sex.
    const QString now = txtyfm->text();
    const int slash = now.indexOf(QLatin1Char('/'));
    const QString sex = slash >= 0 ? now.mid(slash) : QString();
    txtyfm->setText(Trim(List2->currentItem()->text()) + sex);
    List2->hide();
}

void FRMGN::doctorEnter()
{
    DLIST->hide();
    const QString typed = TXTDR->text();
    if (!Trim(typed).isEmpty()) {
        QString bare;
        const auto shown = masterDoctor(Trim(typed), &bare);
        // A name the master does not hold keeps the doctor chosen before.
        if (!bare.isEmpty()) {
            doctorName_ = bare;
            if (shown)
                TXTDR->setText(*shown);
        }
    }
    MF3->setCell(1, 3);
    MF3->setFocus();
}

void FRMGN::showDoctorList(int row)
{
    DLIST->show();
    DLIST->raise();
    DLIST->setCurrentRow(std::clamp(row, 0, int(DLIST->count()) - 1));
}

void FRMGN::TXTDR_KeyPress(int& keyAscii)
{
    const int k = keyAscii;
    keyAscii = 0;  // the box shows the search text
    if (k == 13) {
        doctorEnter();
        return;
    }
    QString search = TXTDR->text();
    if (k == 8) {
        const int n = int(Trim(search).size());
        search = n > 0 ? Trim(search).left(n - 1) : QString();
        TXTDR->setText(search);
        showDoctorList(DLIST->currentRow());
        return;
    }
    if (k < 32)
        return;
    // A letter starts a new search unless the box holds only blanks.
    search = RTrim(search).isEmpty() ? search + QChar(k) : QString(QChar(k));
    TXTDR->setText(search);
    showDoctorList(DLIST->currentRow());
    const QString pattern = RTrim(search).toLower();
    for (int i = 1; i < DLIST->count(); ++i) {
        if (DLIST->item(i)->text().left(int(pattern.size())).toLower() == pattern) {
            lastMatch_ = i;
            DLIST->scrollToItem(DLIST->item(i), QAbstractItemView::PositionAtTop);
            DLIST->setCurrentRow(i == 1 ? 0 : i);
            DLIST->setFocus();
            return;
        }
    }
    DLIST->setCurrentRow(DLIST->count() - 1);  // no doctor starts so: the list stays open
}

void FRMGN::DLIST_KeyPress(int& keyAscii)
{
    if (keyAscii == 27) {
        keyAscii = 0;
        TXTDR->setFocus();
        DLIST->hide();
        return;
    }
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    const QString entry = DLIST->currentItem() ? DLIST->currentItem()->text() : QString();
    QString bare;
    const auto shown = masterDoctor(entry, &bare);
    TXTDR->setText(shown ? *shown : entry);
    doctorName_ = bare.isEmpty() ? entry : bare;
    MF3->setCell(1, 2);
    MF3->setFocus();
    DLIST->hide();
}

// ---- the grid -------------------------------------------------------------------------------

void FRMGN::moveAfterEnter(int row, int col)
{
    if (col < kCols)
        MF3->setCell(row, col + 1);
    else
        MF3->setCell(std::min(row + 1, kLines), 1);
    TEXT2->setGeometry(MF3->cellRectInParent(MF3->Row(), MF3->Col()));
}

void FRMGN::openEditor(QChar typed)
{
    const QString text = textAfterKey(MF3->Text(), typed);
    TEXT2->setText(text);
    TEXT2->setGeometry(MF3->cellRectInParent(MF3->Row(), MF3->Col()));
    TEXT2->show();
    TEXT2->raise();
    TEXT2->setCursorPosition(int(text.size()));
    TEXT2->setFocus();
}

void FRMGN::MF3_KeyPress(int& keyAscii)
{
    const int row = MF3->Row(), col = MF3->Col();
    if (row < 1 || col < 1)
        return;
    if (keyAscii == 13) {
        keyAscii = 0;
        if (col < kCols && Trim(MF3->TextMatrix(row, kCols)) == QLatin1String("GHP")) {
            Lines l = lines();
            meanGlucoseLines(l);
            setLines(l);
        }
        moveAfterEnter(row, col);
        return;
    }
    const QChar typed(keyAscii);
    keyAscii = 0;
    if (typed == QChar(27))
        return;
    openEditor(typed);
}

void FRMGN::MF3_KeyDown(int& keyCode, int)
{
    const int row = MF3->Row(), col = MF3->Col();
    switch (keyCode) {
    case kKeyF2:
        TXTDR->clear();
        doctorName_.clear();
        TXTINV->setCursorPosition(0);
        TXTINV->setFocus();
        break;
    case kKeyF4: {
        Lines l = lines();
        if (!insertLine(l, row)) {
            MsgBox(kNoRoom);
            break;
        }
        setLines(l);
        MF3->setCell(row, 1);
        break;
    }
    case kKeyF6:
        if (row >= 1 && col >= 1)
            MF3->setTextMatrix(row, col, QString());
        break;
    case kKeyF9: {
        Lines l = lines();
        deleteLine(l, row);
        setLines(l);
        MF3->setCell(row, std::max(col, 1));
        break;
    }
    case kKeyF10: Command1->setFocus(); break;
    default: return;
    }
    keyCode = 0;
}

void FRMGN::TEXT2_KeyPress(int& keyAscii)
{
    if (keyAscii == 27) {
        // Esc leaves the cell as it was.
        keyAscii = 0;
        // The grid takes the focus before the editor hides, so the focus never passes
        // through the first box of the form (which would list the day's bills again).
        MF3->setFocus();
        TEXT2->hide();
        return;
    }
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    if (std::exchange(shiftEnter_, false))
        return;
    const int row = MF3->Row(), col = MF3->Col();
    MF3->setTextMatrix(row, col, TEXT2->text());
    moveAfterEnter(row, col);
    MF3->setFocus();
    TEXT2->clear();
    TEXT2->hide();
}

// ---- saving, printing, leaving ------------------------------------------------------------

bool FRMGN::savep()
{
    Header h = header();
    db_.reconnect();
    const SaveOutcome o = saveReport(db_.database(), h, lines(), testName_, loaded_);
    db_.release(FormDb::Release::Always);
    if (!o.saved) {
        MsgBox(o.message);
        return false;
    }
    txtmr->setText(h.title);
    TXTSPECI->setText(h.specimen);
    TXTINV->setText(h.investigation);
    atRest_ = typedState();
    return true;
}

void FRMGN::Command2_Click()
{
    if (savep()) {
        MsgBox(kSaved);
        Command3->setFocus();
    }
}

void FRMGN::Command1_Click() { printReport(false); }
void FRMGN::Command6_Click() { printReport(true); }

void FRMGN::printReport(bool preview)
{
    // The boxes no longer name the bill shown: nothing is printed, and nothing typed for the
    // loaded bill is thrown away by loading another in its place.
    if (const auto refusal = printRefusal()) {
        MsgBox(*refusal);
        return;
    }
    db_.reconnect();
    reports::Pathologists path;
    QString why;
    const bool pathOk = reports::readPathologists(db_.database(), path, &why);
    db_.release(FormDb::Release::Always);
    if (!savep())
        return;
    if (!pathOk)
        MsgBox(why);

    // The report designer prints on the paper the configuration keeps, not on one chosen for
    // an earlier print.
    if (!preview || S().G_D_PRINT_MOD == QLatin1String("D")) {
        FormDb settingsDb(DbRole::ProgramFolder);
        if (settingsDb.connect())
            config::refreshReportMedium(settingsDb.database(), S());
    }
    const Settings& s = S();
    GeneralPrintJob job;
    job.header = header();
    job.lines = lines();
    job.billNo = loaded_.bill.billNo;
    job.pathologists = path;
    job.title = reportTitle(testName_, printValue_);
    job.layout = preview ? layoutFor(s.G_D_PRINT_MOD, s.G_D_RPT_TY, s.G_D_BG) : QStringLiteral("RPTGN");
    // The named layouts go to the report printer at once; only the designer previews.
    job.preview = preview && job.layout == QLatin1String("RPTGN") && pdfOutput.isEmpty();
    job.labFolder = labFolder_;
    job.printer = s.G_D_KOT_PRINTER;
    job.pdfPath = pdfOutput;

    PrintRowSettings rows;
    rows.endRow = s.G_D_END_RPT >= 1;
    rows.pathologist = {path.name, path.designation, QString(), path.second};
    rows.footer = {s.G_D_FT_ST1, s.G_D_FT_ST2, s.G_D_FT_ST3};
    rows.labName = s.G_D_COMP_NAME;
    rows.address = {s.G_D_COMP_AD1, s.G_D_COMP_AD2, s.G_D_COMP_AD3, s.G_D_COMP_AD4, s.G_D_COMP_AD5};

    // The desk's print rows, for print layouts kept outside the program.
    db_.reconnect();
    QString rowsWhy;
    const bool rowsWritten = writePrintRows(db_.database(), printRows(job.header, job.lines, rows), &rowsWhy);
    db_.release(FormDb::Release::Always);
    if (!rowsWritten)
        MsgBox(QStringLiteral("THE PRINT ROWS CANNOT BE WRITTEN: ") + rowsWhy);

    const auto out = printGeneralReport(job, reports::ReportPrintSettings::fromSettings(s), rows,
                                        generalMargins(job.layout, s.G_D_RPT_TY >= 1));
    switch (out.outcome) {
    case reports::LayoutPrintOutcome::Outcome::Previewed:
        lastPreview = out.preview;
        Command1->setFocus();
        return;
    case reports::LayoutPrintOutcome::Outcome::Printed:
        lastPdf = out.print.pdfPath;
        if (pdfOutput.isEmpty() && !out.print.pdfPath.isEmpty())
            MsgBox(out.print.savedAsPdfText());
        Command3->setFocus();
        return;
    case reports::LayoutPrintOutcome::Outcome::NothingToPrint:
    case reports::LayoutPrintOutcome::Outcome::Failed:
        MsgBox(out.error.isEmpty() ? QStringLiteral("NOTHING TO PRINT") : out.error);
        return;
    }
}

void FRMGN::NE()
{
    // The next patient starts on the test's template again.
    setLines(template_);
}

void FRMGN::Command3_Click()
{
    // The next patient is started over the report on screen only when the user says so.
    if (!mayDropTyped())
        return;
    NE();
    RP().SEL_NAME.clear();
    RP().SEL_REF_NO.clear();
    // The title, age unit and collection date often hold the same for the next patient: they
    // stay, and loading the next bill puts its own title and age unit in.
    for (QLineEdit* b : {TXTREF, txtname, txtage, TXTDR})
        b->clear();
    TXTREF->setCursorPosition(0);
    doctorName_.clear();
    dlistFlag_ = 0;
    loaded_ = {};
    TXTREF->setFocus();
}

void FRMGN::ES_CALL2()
{
    // Asked whether or not anything was typed; Yes leaves over a typed report too, so a
    // stray Enter must keep the form. Answered once: Yes leaves without asking again.
    if (!AskYesNoDefaultNo(kQuitQuestion))
        return;
    setBackColor(Command4, kFocusRed);
    QUIT();
}

std::optional<QDate> FRMGN::dayInDateBox() const { return reportDay(TXTRDT->text()); }

reports::LoadedBillTexts FRMGN::loadedBillTexts() const { return {kNoBillLoaded, kBoxesChanged}; }

QStringList FRMGN::typedState() const
{
    QStringList state;
    for (const QLineEdit* b : {txtmr, txtname, txtage, txtyfm, TXTSPECI, txtcdt, TXTINV, TXTDR, Text1})
        state << b->text();
    state << doctorName_;
    for (const Line& l : lines())
        for (int c = 1; c <= kCols; ++c)
            state << l.c[c];
    // A cell being typed counts as typed.
    if (TEXT2->isVisible())
        state << TEXT2->text();
    return state;
}

bool FRMGN::mayDropTyped()
{
    if (!loaded_.isSet() || typedState() == atRest_)
        return true;
    // Yes throws the typed report away: a stray Enter must keep it.
    return AskYesNoDefaultNo(kQuitQuestion);
}

void FRMGN::keepLoadedBill()
{
    // The report stays with the bill it was typed for, and the boxes name that bill again.
    setAll(TXTREF, loaded_.bill.ref);
    setAll(TXTRDT, dmySlash(loaded_.reportDay));
    MF2->hide();
}

}  // namespace kesta
