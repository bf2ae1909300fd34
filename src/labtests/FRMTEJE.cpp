// The test master: one test's definition on one screen. This file holds the form's life
// (load, unload, leaving it) and connects its controls to their handlers. The layout is in
// FRMTEJELayout.cpp; the header boxes and the group in FRMTEJEHeader.cpp; the template grid
// in FRMTEJEGrid.cpp; copying lines in FRMTEJECopy.cpp; notes, delete, restore and the save
// in FRMTEJESave.cpp. What it reads and writes is in TestStore.
#include "labtests/FRMTEJE.h"

#include "common/Globals.h"
#include "common/Vb.h"
#include "labtests/FRMNT.h"
#include "labtests/TestStore.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace kesta {

using namespace labtests;

namespace {

QString blankIfNull(const QVariant& v) { return v.isNull() ? QStringLiteral(" ") : shownValue(v); }

}  // namespace

FRMTEJE::FRMTEJE() : VbForm(Name, Kind::MdiChild), esc_(*this, QStringLiteral("FRMUT"), [this] { return typedState(); })
{
    setWindowTitle(QStringLiteral("UTILITY"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 255));
    setPalette(p);
    buildControls();
    connectEvents();
}

// The screen asks its own edition here only.
bool FRMTEJE::olderEdition() const { return edition() == Edition::Sms; }

void FRMTEJE::selectRow(QListWidget* list, int row)
{
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row);
}

// The first entry whose beginning equals the search text, letter case and trailing blanks
// ignored; -1 when none.
int FRMTEJE::prefixMatch(const QListWidget* list, const QString& search)
{
    const QString key = RTrim(search).toLower();
    const int n = key.size();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().left(n).toLower() == key)
            return i;
    return -1;
}

void FRMTEJE::connectEvents()
{
    VbEvents::on(TCODE).KeyPress = [this](int& k) { TCODE_KeyPress(k); };
    VbEvents::on(TESTDT).KeyPress = [this](int& k) { TESTDT_KeyPress(k); };
    VbEvents::on(TXTTY).KeyPress = [this](int& k) { TXTTY_KeyPress(k); };
    VbEvents::on(TXTPR).KeyPress = [this](int& k) { txtpr_KeyPress(k); };
    VbEvents::on(TXTPR_CG).KeyPress = [this](int& k) { TXTPR_CG_KeyPress(k); };
    VbEvents::on(TXTPR_LAB).KeyPress = [this](int& k) { TXTPR_LAB_KeyPress(k); };
    VbEvents::on(TXTLINE).KeyPress = [this](int& k) { TXTLINE_KeyPress(k); };
    VbEvents::on(TXT_RPT_NM).KeyPress = [this](int& k) { TXT_RPT_NM_KeyPress(k); };
    VbEvents::on(txtrpty).KeyPress = [this](int& k) { txtrpty_KeyPress(k); };
    VbEvents::on(txt_test_place).KeyPress = [this](int& k) { txt_test_place_KeyPress(k); };
    VbEvents::on(List1).KeyPress = [this](int& k) { List1_KeyPress(k); };
    VbEvents::on(List1).GotFocus = [this] { selectRow(List1, 0); };
    VbEvents::on(rptlist).KeyPress = [this](int& k) { rptlist_KeyPress(k); };
    VbEvents::on(List3).KeyPress = [this](int& k) { List3_KeyPress(k); };
    VbEvents::on(Option2).Click = [this] { Option2_Click(); };

    VbEvents& group = VbEvents::on(Txt_u_gp);
    group.Change = [this] { Txt_u_gp_Change(); };
    group.GotFocus = [this] { Txt_u_gp_GotFocus(); };
    group.LostFocus = [this] {
        setBackColor(Txt_u_gp, kWhite);
        groupLeft();
    };
    group.KeyPress = [this](int& k) { Txt_u_gp_KeyPress(k); };
    group.KeyDown = [this](int& c, int s) { Txt_u_gp_KeyDown(c, s); };
    VbEvents::on(list_u_gp).KeyPress = [this](int& k) { list_u_gp_KeyPress(k); };
    VbEvents::on(list_u_gp).LostFocus = [this] { groupLeft(); };

    VbEvents& grid = VbEvents::on(MF3);
    grid.GotFocus = [this] { MF3_GotFocus(); };
    grid.KeyDown = [this](int& c, int s) { MF3_KeyDown(c, s); };
    grid.KeyPress = [this](int& k) { MF3_KeyPress(k); };
    MF3->EnterCell = [this] { MF3_EnterCell(); };
    MF3->LeaveCell = [this] { MF3_LeaveCell(); };
    VbEvents::on(TEXT2).KeyPress = [this](int& k) { TEXT2_KeyPress(k); };
    VbEvents::on(TEXT2).LostFocus = [this] { TEXT2_LostFocus(); };

    VbEvents::on(TXTF).KeyPress = [this](int& k) { TXTF_KeyPress(k); };
    VbEvents::on(TXTF).KeyDown = [this](int& c, int s) { TXTF_KeyDown(c, s); };
    VbEvents::on(List2).KeyPress = [this](int& k) { List2_KeyPress(k); };
    VbEvents::on(Option3).Click = [this] { Option3_Click(); };
    VbEvents::on(Option4).Click = [this] { Option4_Click(); };
    VbEvents::on(CMDNT).Click = [this] { CMDNT_Click(); };
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
}

bool FRMTEJE::connect() { return db_.reconnect(); }

bool FRMTEJE::connect2()
{
    db2_.close();
    const bool ok = db2_.connect();
    G().CONN_OPEN = -1;
    return ok;
}

void FRMTEJE::setRate(QLineEdit* box, const QVariant& v, const QString& whenNull)
{
    box->setText(v.isNull() ? whenNull : shownValue(v));
}

void FRMTEJE::Form_Load()
{
    TESTDT->setText(G().CUR_TEST_NAME);
    Option1->setChecked(true);
    List1->clear();
    List1->addItems({QStringLiteral("Single"), QStringLiteral("Multi")});
    rptlist->clear();
    rptlist->addItems({QStringLiteral("Value Based"), QStringLiteral("Descriptive")});
    List3->clear();
    List3->addItems({QStringLiteral("IN SIDE"), QStringLiteral("OUTSIDE")});
    for (QListWidget* l : {List1, rptlist, List3})
        l->hide();
    layOutGrid();

    const QString name = TESTDT->text();
    connect();
    if (db_.isOpen()) {
        const QSqlDatabase d = db_.database();
        List2->addItems(billableTestNames(d));

        const std::optional<TestHead> head = readTestHead(d, name, edition());
        if (head) {
            CUR_T_CODE = static_cast<qint32>(Val(head->code.toString()));
            CUR_AKEY = head->akey.toString();
            CUR_DV = blankIfNull(head->dv);
            tpv = blankIfNull(head->pv);
        }
        TCODE->setText(QString::number(CUR_T_CODE));
        TXTTY->setText(head ? head->type.toString() : QString());
        TXTTEST_HD->setText(tpv);
        tgn = head ? head->group.toString() : QString();
        TXT_RPT_NM->setText(head ? head->reportName.toString() : QString());

        if (const auto billable = readBillableValues(d, CUR_T_CODE)) {
            setRate(TXTPR, billable->price, QString());
            TXTLINE->setText(shownValue(billable->lines));
            setRate(TXTPR_CG, billable->priceCgs, QStringLiteral("0"));
            setRate(TXTPR_LAB, billable->priceLab, QStringLiteral("0"));
            txtrpty->setText(billable->reportType.toString());
            txt_test_place->setText(billable->place.toString());
        }

        list_u_gp->addItems(groupNames(d));

        const QList<StoredLine> lines = readTemplate(d, name);
        int row = 0;
        for (const StoredLine& line : lines) {
            if (row >= kTemplateLines)
                break;
            if (row == 0) {
                TXTTY->setText(line.type.toString());
                if (!line.group.isNull()) {
                    tgn = line.group.toString();
                    showGroup();
                }
                TXT_GP_CODE->setText(shownValue(line.groupCode));
                txtrpty->setText(line.reportType.toString());
            }
            ++row;
            for (int c = 1; c <= kTemplateCells; ++c)
                MF3->setTextMatrix(row, c, shownTemplateCell(c, line.cells[size_t(c - 1)]));
        }
        // Empty lines stored below the last line in use (as a template without an end line
        // once was, all 399 of them) are no lines of the test: copies go below the last real one.
        row = std::min(row, lastLineInUse());
        if (row > 0)
            markCurrentCell(row, kTemplateCells);
        NEXT_LINE_ROW = row + 1;
        // The test's own notes travel with it; a save never takes another test's lines.
        notes_ = readNotes(d, CUR_T_CODE);
    }
    groupConfirmed();
    G().CUR_TEST_NAME.clear();
    List2->hide();
    list_u_gp->hide();
    db_.release(FormDb::Release::Always);
    GRID_ENTERED = false;
    TEXT2->hide();
    esc_.atRest();
    TCODE->setFocus();
}

QStringList FRMTEJE::typedState() const
{
    QStringList state;
    for (const QLineEdit* box : findChildren<QLineEdit*>())
        if (box != TEXT2)
            state << box->text();
    for (int r = 1; r <= kTemplateLines; ++r)
        for (int c = 1; c <= kTemplateCells; ++c)
            state << MF3->TextMatrix(r, c);
    for (const QString& note : notes_)
        state << note;
    if (TEXT2->isVisible())
        state << TEXT2->text();
    return state;
}

bool FRMTEJE::takesKey(QWidget*, const QKeyEvent* e) { return esc_.take(e); }

void FRMTEJE::keyPressEvent(QKeyEvent* e)
{
    // The keys no control of the screen took (a radio button's Esc) come here.
    if (!esc_.take(e))
        VbForm::keyPressEvent(e);
}

void FRMTEJE::Form_Activate() { setFormGeometry(1, 1, 20500, 10000); }

void FRMTEJE::Form_Unload()
{
    db_.release();
    db2_.close();
    // A notes window still open must not call back into a screen that is gone.
    if (auto* notes = Forms().form<FRMNT>(FRMNT::Name); notes && notes->owner == this) {
        notes->owner = nullptr;
        notes->LinesChanged = nullptr;
        notes->Done = nullptr;
    }
}

void FRMTEJE::EX()
{
    db_.release();
    db2_.close();
    Unload();
    Forms().show(QStringLiteral("FRMI"));
}

}  // namespace kesta
