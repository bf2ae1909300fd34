// Every control that takes the keyboard focus shows plainly that it has it, on every form: the
// boxes, lists, grids and buttons alike, whatever colour the form and the control are painted.
#include "billing/StoredBillFixture.h"
#include "support/FocusLook.h"

#include "common/FormNames.h"
#include "platform/forms/VbEvents.h"
#include "platform/forms/VbForm.h"
#include "reports/FRMRP.h"
#include "reports/FRMRPL.h"
#include "support/ReportDesk.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {

// Forms that ask something on load get "no"; notes are dropped.
class QuietPrompter : public Prompter {
public:
    void info(const QString&, Icon) override {}
    bool askYesNo(const QString&, Icon) override { return false; }
    bool askYesNoDefaultNo(const QString&, Icon) override { return false; }
};

// The form's controls that take the focus, in its Tab order.
QList<QWidget*> focusTakers(VbForm* f)
{
    QList<QWidget*> out;
    for (QWidget* w = f->nextInFocusChain(); w && w != f; w = w->nextInFocusChain()) {
        if (!f->isAncestorOf(w) || w->isWindow() || w->focusPolicy() == Qt::NoFocus || w->focusProxy()
            || !w->isVisible() || !w->isEnabled() || w->width() < 6 || w->height() < 6 || out.contains(w))
            continue;
        out << w;
    }
    return out;
}

class FocusShown : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        G().LOGIN_USER_NAME = G().CUR_USER_NAME = QStringLiteral("DESK");
        G().LOGIN_USER_TYPE = G().CUR_USER_TYPE = QStringLiteral("SADM");
    }
    void walkEveryForm();
};

class FocusShownOlderEdition : public FocusShown {
protected:
    Edition edition() const override { return Edition::Sms; }
};

// A walk of the Tab keys: each control the focus leaves is compared with itself as it was
// while it had the focus.
struct TabWalk {
    QStringList checked;
    QStringList shortfalls;
    void step(Qt::Key key = Qt::Key_Tab, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* left = QApplication::focusWidget();
        ASSERT_NE(left, nullptr);
        const QImage with = lookOf(left);
        QPointer<QWidget> alive(left);
        pressKey(key, mods);
        ASSERT_TRUE(alive);
        ASSERT_NE(QApplication::focusWidget(), left) << left->objectName().toStdString() << " kept the focus";
        checked << left->objectName();
        const QString shortfall = focusShortfall(lookOf(left), with, left);
        if (!shortfall.isEmpty())
            shortfalls << shortfall;
    }
};

}  // namespace

// Each form opened as the desk opens it, and each of its controls given the focus in turn and
// then left: it looks plainly different with the focus. A control whose own handler sends the
// focus on at once (QUIT of a master closes its form) is passed by: the user never sees it
// holding the focus.
void FocusShown::walkEveryForm()
{
    QuietPrompter quiet;
    Prompter::install(&quiet);
    QStringList faint;
    QStringList seen;
    for (const QString& name : Forms().registeredForms()) {
        SCOPED_TRACE(name.toStdString());
        G().LOGIN_USER_TYPE = name == forms::FRM_CONFO ? QStringLiteral("SUADM") : QStringLiteral("SADM");
        QPointer<VbForm> f = Forms().show(name);
        QApplication::processEvents();
        if (!f || !f->isVisible())
            continue;
        showActive(f->outerWindow());
        QList<QPointer<QWidget>> controls;
        for (QWidget* w : focusTakers(f))
            controls << w;
        for (const QPointer<QWidget>& control : controls) {
            if (!f || !f->isVisible())
                break;
            if (!control || !control->isVisible() || !control->isEnabled())
                continue;
            QWidget* w = control;
            const QString place = name + QLatin1Char('.') + w->objectName();
            w->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            if (!control || QApplication::focusWidget() != w)
                continue;
            const QImage with = lookOf(w);
            w->clearFocus();
            QApplication::processEvents();
            if (!control || QApplication::focusWidget() == w)
                continue;
            seen << place;
            const QString shortfall = focusShortfall(lookOf(w), with, w);
            if (!shortfall.isEmpty())
                faint << name + QLatin1Char('.') + shortfall;
        }
        Forms().unloadAll();
        flushDeletes();
    }
    Prompter::install(&prompts);
    EXPECT_EQ(faint, QStringList{}) << "controls whose focus is hard to see";
    // The walk reaches the report list's boxes, the report desk's specimen box and the
    // modification screen's header and CANCEL.
    for (const char* control : {"FRMRPL.TXTKOT", "FRMRPL.TXTN", "FRMRP.TXTSPECI", "FRMBILLed.TXTREF",
                                "FRMBILLed.TXTINV", "FRMBILLed.CMDDEL"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(control))) << control;
}

TEST_F(FocusShown, EveryControlOfEveryFormShowsTheFocusPlainly) { walkEveryForm(); }
TEST_F(FocusShownOlderEdition, EveryControlOfEveryFormShowsTheFocusPlainly) { walkEveryForm(); }

// The report list with the keys: from QUIT, where it opens, Tab through the bill number, the
// reference, the name and the mobile number. The reference box, red with the focus, turns white
// at the first key typed and still shows that it has the focus.
TEST_F(FocusShown, TheReportListsBoxesShowTheFocusAlongTheTabs)
{
    auto* f = qobject_cast<FRMRPL*>(Forms().show(forms::FRMRPL));
    ASSERT_NE(f, nullptr);
    showActive(f->outerWindow());
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    TabWalk walk;
    for (int i = 0; i < 4 && QApplication::focusWidget() != f->TXTREF; ++i)
        walk.step();
    ASSERT_EQ(QApplication::focusWidget(), f->TXTREF) << walk.checked.join(QLatin1Char(' ')).toStdString();
    typeKeys(QStringLiteral("4"));
    ASSERT_EQ(backColor(f->TXTREF), kWhite);
    for (int i = 0; i < 3; ++i)
        walk.step();
    for (const char* box : {"Command1", "TXTKOT", "TXTREF", "TXTN", "TXTMOB"})
        EXPECT_TRUE(walk.checked.contains(QLatin1String(box))) << box;
    EXPECT_EQ(walk.shortfalls, QStringList{});
}

namespace {
class FocusOnAStoredBill : public StoredBillScreenTest {};
}  // namespace

// The modification screen with a bill loaded: Tab along the header from the bill date into the
// grid, then Shift+Tab back from the doctor box to CANCEL. Every box and button the focus
// passes shows it.
TEST_F(FocusOnAStoredBill, TheModificationScreensHeaderBoxesAndCancelShowTheFocus)
{
    storeBill();
    auto* f = openModify();
    ASSERT_NE(f, nullptr);
    loadByKeys(f, QStringLiteral("17"));
    f->TXTRDT->setFocus();
    QApplication::processEvents();
    TabWalk walk;
    for (int i = 0; i < 14 && QApplication::focusWidget() != f->MF2; ++i)
        walk.step();
    ASSERT_EQ(QApplication::focusWidget(), f->MF2) << walk.checked.join(QLatin1Char(' ')).toStdString();
    for (const char* box : {"TXTRDT", "TXTREF", "TXTSAMP", "txtmr", "txtname", "txtage", "txtyfm"})
        EXPECT_TRUE(walk.checked.contains(QLatin1String(box))) << box;
    walk.step();  // the grid too

    f->TXTINV->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    for (int i = 0; i < 6 && QApplication::focusWidget() != f->CMDDEL; ++i)
        walk.step(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), f->CMDDEL) << walk.checked.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(f->CMDDEL->text(), "CANCEL");
    walk.step(Qt::Key_Tab);
    EXPECT_TRUE(walk.checked.contains(QLatin1String("CMDDEL")));
    EXPECT_EQ(walk.shortfalls, QStringList{});
}

// The report desk on the bill: Up from the investigation box into the specimen box, and on
// with Tab.
TEST_F(FocusOnAStoredBill, TheReportDesksSpecimenBoxShowsTheFocus)
{
    storeBill();
    FRMRP* f = openReportDeskOnBill();
    ASSERT_NE(f, nullptr);
    f->TXTINV->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    TabWalk walk;
    walk.step(Qt::Key_Up);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTSPECI);
    walk.step();
    EXPECT_EQ(walk.checked, (QStringList{"TXTINV", "TXTSPECI"}));
    EXPECT_EQ(walk.shortfalls, QStringList{});
}
