// The test master's header boxes: the Enter chain from the code to the place, the fixed
// lists of type, report type and place, and the under-group box with its type-ahead list.
#include "labtests/FRMTEJE.h"

#include "common/Globals.h"
#include "common/Vb.h"
#include "labtests/TestStore.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

namespace kesta {

using namespace labtests;

void FRMTEJE::TCODE_KeyPress(int& k)
{
    if (k == 13)
        TESTDT->setFocus();
}

void FRMTEJE::TESTDT_KeyPress(int& k)
{
    if (k == 13)
        TXTTY->setFocus();
}

void FRMTEJE::TXTTY_KeyPress(int& k)
{
    if (k == 13) {
        const QString t = Trim(TXTTY->text());
        if (t == QLatin1String("Single")) {
            TXTPR->setFocus();
        } else if (t == QLatin1String("Multi")) {
            // A profile has no rates or lines of its own, but the save requires its report
            // name: the way to the grid leads through it.
            if (TXT_RPT_NM->isVisibleTo(this)) {
                TXT_RPT_NM->setFocus();
            } else {
                MF3->setFocus();
                gridFrom(1, 1);
            }
        }
        return;
    }
    // Any other key types into the box and opens the type list on its first entry.
    if (k == 8)
        TXTTY->backspace();
    else if (k >= 32)
        TXTTY->insert(QString(QChar(k)));
    k = 0;
    List1->show();
    selectRow(List1, 0);
    List1->setFocus();
}

void FRMTEJE::txtpr_KeyPress(int& k)
{
    if (k == 13)
        TXTPR_CG->setFocus();
}

void FRMTEJE::TXTPR_CG_KeyPress(int& k)
{
    if (k == 13)
        TXTPR_LAB->setFocus();
}

void FRMTEJE::TXTPR_LAB_KeyPress(int& k)
{
    if (k == 13)
        TXTLINE->setFocus();
}

void FRMTEJE::TXTLINE_KeyPress(int& k)
{
    if (k == 13) {
        if (TXT_RPT_NM->isVisibleTo(this))
            TXT_RPT_NM->setFocus();
        else
            txtrpty->setFocus();
    }
}

void FRMTEJE::TXT_RPT_NM_KeyPress(int& k)
{
    if (k != 13)
        return;
    // A profile goes on to its grid, as Enter on its type did before.
    if (Trim(TXTTY->text()) == QLatin1String("Multi")) {
        MF3->setFocus();
        gridFrom(1, 1);
    } else {
        txtrpty->setFocus();
    }
}

void FRMTEJE::txtrpty_KeyPress(int& k)
{
    if (k != 13)
        return;
    // A report type typed is taken when it names one of the list's types (spelled as listed,
    // which is what the report forms compare); any other word opens the list to choose from.
    const QString typed = Trim(txtrpty->text());
    if (!txtrpty->text().isEmpty() && typed.isEmpty()) {
        txt_test_place->setFocus();
        return;
    }
    if (const QString listed = listedReportType(typed); !listed.isEmpty()) {
        txtrpty->setText(listed);
        txt_test_place->setFocus();
        return;
    }
    selectRow(rptlist, 0);
    rptlist->show();
    rptlist->setFocus();
}

QString FRMTEJE::listedReportType(const QString& text) const
{
    for (int i = 0; i < rptlist->count(); ++i)
        if (Trim(text).compare(rptlist->item(i)->text(), Qt::CaseInsensitive) == 0)
            return rptlist->item(i)->text();
    return {};
}

void FRMTEJE::txt_test_place_KeyPress(int& k)
{
    if (k != 13)
        return;
    if (!txt_test_place->text().isEmpty()) {
        Txt_u_gp->setFocus();
        return;
    }
    selectRow(List3, 0);
    List3->show();
    List3->setFocus();
}

// Enter in a fixed list takes its entry into the box, closes the list and returns to the box.
static void takeEntry(QListWidget* list, QLineEdit* box, int& k)
{
    if (k != 13)
        return;
    k = 0;
    if (QListWidgetItem* item = list->currentItem())
        box->setText(item->text());
    list->hide();
    box->setFocus();
}

void FRMTEJE::List1_KeyPress(int& k) { takeEntry(List1, TXTTY, k); }

void FRMTEJE::rptlist_KeyPress(int& k) { takeEntry(rptlist, txtrpty, k); }

void FRMTEJE::List3_KeyPress(int& k) { takeEntry(List3, txt_test_place, k); }

void FRMTEJE::Option2_Click() { List1->show(); }

// The under-group box always shows tgn: whatever is typed or pasted into it is replaced.
void FRMTEJE::showGroup()
{
    settingGroup_ = true;
    Txt_u_gp->setText(tgn);
    Txt_u_gp->setCursorPosition(tgn.size());
    settingGroup_ = false;
}

void FRMTEJE::Txt_u_gp_Change()
{
    setBackColor(Txt_u_gp, kWhite);
    if (!settingGroup_ && Txt_u_gp->text() != tgn)
        showGroup();
}

void FRMTEJE::Txt_u_gp_GotFocus()
{
    showGroup();
    setBackColor(Txt_u_gp, kFocusRed);
}

void FRMTEJE::Txt_u_gp_KeyPress(int& k)
{
    const int typed = k;
    k = 0;
    if (typed == 13) {
        setBackColor(Txt_u_gp, kWhite);
        if (Trim(Txt_u_gp->text()).isEmpty()) {
            list_u_gp->show();
            selectRow(list_u_gp, 0);
        }
        confirmGroup();
        list_u_gp->hide();
        MF3->setFocus();
        gridFrom(1, 1);
        return;
    }
    list_u_gp->show();
    if (typed == 8) {
        const int len = Trim(tgn).size();
        tgn = len > 0 ? tgn.left(len - 1) : QString();
        tgnx = tgn;
        showGroup();
        return;
    }
    if (typed < 32)
        return;
    const QString candidate = tgn + QChar(typed);
    tgn = candidate;
    const int i = prefixMatch(list_u_gp, candidate);
    if (i >= 0) {
        selectRow(list_u_gp, i);
        tgnx = candidate.left(RTrim(candidate).size());
        PICK_POS = i;
    } else {
        // No group goes on with this character: it is taken off again.
        selectRow(list_u_gp, PICK_POS);
        const int len = Trim(candidate).size();
        if (len > 0) {
            tgn = candidate.left(len - 1);
            tgnx = tgn;
        } else {
            tgn = tgnx;
        }
    }
    showGroup();
}

void FRMTEJE::Txt_u_gp_KeyDown(int& code, int)
{
    if (code == vbKey::Up) {
        selectRow(list_u_gp, PICK_POS <= 1 ? 0 : PICK_POS - 1);
        if (list_u_gp->isVisible())
            list_u_gp->setFocus();
    } else if (code == vbKey::Down) {
        list_u_gp->show();
        selectRow(list_u_gp, PICK_POS + 1);
        list_u_gp->setFocus();
    } else if (code == vbKey::F3) {
        G().FIND_CALLER = QStringLiteral("SALES");
    }
}

void FRMTEJE::groupConfirmed()
{
    confirmedGroup_ = tgn;
    confirmedGroupCode_ = TXT_GP_CODE->text();
}

// A group name half typed and left with the mouse or Tab, not confirmed by Enter, names no
// group: the box and the code go back to the group last confirmed (or loaded).
void FRMTEJE::groupLeft()
{
    const QWidget* to = QApplication::focusWidget();
    if (to == Txt_u_gp || to == list_u_gp)
        return;
    list_u_gp->hide();
    if (tgn == confirmedGroup_ && TXT_GP_CODE->text() == confirmedGroupCode_)
        return;
    tgn = confirmedGroup_;
    tgnx.clear();
    showGroup();
    TXT_GP_CODE->setText(confirmedGroupCode_);
}

bool FRMTEJE::confirmGroup()
{
    connect();
    const QListWidgetItem* item = list_u_gp->currentItem();
    const QString chosen = item ? item->text() : QString();
    std::optional<TestGroup> group;
    if (db_.isOpen()) {
        group = findGroup(db_.database(), chosen);
        if (!group)
            group = findGroup(db_.database(), tgn);
    }
    if (group) {
        tgn = group->name;
        showGroup();
        if (!group->code.isNull())
            TXT_GP_CODE->setText(shownValue(group->code));
        list_u_gp->addItem(tgn);
        groupConfirmed();
    }
    db_.release(FormDb::Release::Always);
    return group.has_value();
}

void FRMTEJE::list_u_gp_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    if (!confirmGroup())
        return;
    list_u_gp->hide();
    MF3->setFocus();
    gridFrom(1, 1);
}

}  // namespace kesta
