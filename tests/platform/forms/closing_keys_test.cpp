// Alt+F4 and the window's X close the one form they are pressed on, asking first as the form's
// QUIT does when typed work would be lost; the program goes on while a form is left.
#include "support/DeskTest.h"

#include "billing/FRMBILL.h"
#include "billing/FRMDULIST.h"
#include "common/FormNames.h"
#include "config/FRM_CONFO.h"
#include "data/Users.h"
#include "labtests/FRMTEJE.h"
#include "shell/FRMI.h"
#include "shell/FRMMAIN.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "service/FRMBCP.h"
#include "service/FRMPRINTER.h"
#include "shell/FRMUT.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <functional>

using namespace kesta;
using namespace kesta::test;

namespace {

class ClosingKeys : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        G().LOGIN_USER_NAME = G().CUR_USER_NAME = QStringLiteral("DESK");
        G().LOGIN_USER_TYPE = G().CUR_USER_TYPE = users::SUADM;
        G().MENU_LEVEL = 15;
        Forms().setQuitWhenNoWindow(true, [this] { ++quits; });
    }
    void TearDown() override
    {
        Forms().setQuitWhenNoWindow(false);
        DeskTest::TearDown();
    }
    // The frame with the main screen in it, as after the login.
    FRMMAIN* openFrame()
    {
        auto* frame = qobject_cast<FRMMAIN*>(Forms().show(FRMMAIN::Name));
        EXPECT_NE(frame, nullptr);
        if (frame)
            showActive(frame);
        flushDeletes();
        return frame;
    }
    // Alt+F4 on the control with the focus. What the program leaves alone goes on to the
    // system, which closes the top-level window the keyboard is in (the frame, for a form
    // inside it).
    static void altF4()
    {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QPointer<QWidget> window = at->window();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
        QApplication::sendEvent(at, &press);
        if (!press.isAccepted() && window)
            window->close();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F4, Qt::AltModifier);
        if (QApplication::focusWidget())
            QApplication::sendEvent(QApplication::focusWidget(), &release);
        flushDeletes();
    }
    bool shown(const QString& name) const
    {
        VbForm* f = Forms().form(name);
        return f && f->outerWindow()->isVisible();
    }
    int quits = 0;
    const QString kQuit = QStringLiteral("DO WANT TO QUIT ");
};

TEST_F(ClosingKeys, AltF4OnTheTestMasterFromTheUtilityMenuClosesOnlyIt)
{
    addTest(1, QStringLiteral("C"), QStringLiteral("CBC"));
    FRMMAIN* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto* menu = qobject_cast<FRMUT*>(Forms().show(FRMUT::Name));
    ASSERT_NE(menu, nullptr);
    menu->List1->setFocus();
    int row = -1;
    for (int i = 0; i < menu->List1->count(); ++i)
        if (menu->List1->item(i)->text().contains(QStringLiteral("CBC")))
            row = i;
    ASSERT_GE(row, 0);
    menu->List1->setCurrentRow(row);
    pressEnter(menu->List1);
    flushDeletes();
    auto* master = Forms().form<FRMTEJE>(FRMTEJE::Name);
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(master->isAncestorOf(QApplication::focusWidget())) << "the keyboard is in the test master";

    altF4();
    EXPECT_FALSE(Forms().isLoaded(FRMTEJE::Name)) << "Alt+F4 closes the form it is pressed on";
    EXPECT_TRUE(shown(FRMMAIN::Name)) << "the frame stays";
    EXPECT_TRUE(Forms().isLoaded(FRMI::Name)) << "and the main screen in it";
    EXPECT_EQ(quits, 0) << "the program goes on";

    // On the main screen Alt+F4 is meant for the program, as on its main window: asked, the
    // frame closes, and with no other window left the run ends.
    auto* mainScreen = Forms().form<FRMI>(FRMI::Name);
    ASSERT_NE(mainScreen, nullptr);
    showActive(frame);
    mainScreen->Command1->setFocus();
    prompts.answer(kQuit, true);
    altF4();
    prompts.verifyDone();
    EXPECT_FALSE(Forms().isLoaded(FRMMAIN::Name));
    EXPECT_GT(quits, 0) << "the run ends";
}

// A form holding typed work asks its own quit question, on Alt+F4 and on its window's X
// alike; No keeps the form and what was typed, Yes closes the form alone.
TEST_F(ClosingKeys, AFormWithTypedWorkAsksBeforeItCloses)
{
    ASSERT_NE(openFrame(), nullptr);
    auto* f = qobject_cast<FRM_CONFO*>(Forms().show(forms::FRM_CONFO));
    ASSERT_NE(f, nullptr);
    showActive(f);
    QLineEdit* top = f->box(QStringLiteral("TXT_TP_M"));
    ASSERT_NE(top, nullptr);
    top->setFocus();
    top->selectAll();
    typeKeys(QStringLiteral("999"));

    const QString quit = QStringLiteral("DO WANT TO QUIT ");
    prompts.answer(quit, false);
    altF4();
    prompts.verifyDone();
    ASSERT_TRUE(shown(forms::FRM_CONFO));
    EXPECT_EQ(top->text(), QStringLiteral("999"));
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{quit}) << "a stray Enter keeps the typing";

    prompts.answer(quit, false);
    EXPECT_FALSE(f->outerWindow()->close()) << "the window's X asks the same";
    flushDeletes();
    prompts.verifyDone();
    ASSERT_TRUE(shown(forms::FRM_CONFO));
    EXPECT_EQ(top->text(), QStringLiteral("999"));

    prompts.answer(quit, true);
    showActive(f);
    top->setFocus();
    altF4();
    prompts.verifyDone();
    EXPECT_FALSE(Forms().isLoaded(forms::FRM_CONFO));
    EXPECT_TRUE(shown(FRMMAIN::Name));
    EXPECT_EQ(quits, 0);
}

// Nothing typed: the form closes without a question.
TEST_F(ClosingKeys, AFormWithNothingTypedClosesWithoutAQuestion)
{
    ASSERT_NE(openFrame(), nullptr);
    auto* f = qobject_cast<FRM_CONFO*>(Forms().show(forms::FRM_CONFO));
    ASSERT_NE(f, nullptr);
    showActive(f);
    f->box(QStringLiteral("TXT_TP_M"))->setFocus();
    altF4();
    EXPECT_FALSE(Forms().isLoaded(forms::FRM_CONFO));
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(quits, 0);
}

// The program never ends unasked: whatever window has the keyboard when the frame is told to
// close (Alt+F4 on the main screen, or the system's Alt+F4 and close box, which close the
// frame whatever child has the focus, also once a form its message closed is gone), the
// question comes first, with No the default, and No keeps every window as it was.
TEST_F(ClosingKeys, TheProgramAsksBeforeItEndsWhateverWindowHasTheFocus)
{
    const struct {
        const char* where;
        std::function<void(FRMMAIN*)> setUp;
        bool byKey;  // Alt+F4 pressed in the program; else the system closes the frame
    } cases[] = {
        {"the main screen",
         [](FRMMAIN*) { Forms().form<FRMI>(FRMI::Name)->Command1->setFocus(); }, true},
        {"the dues list",
         [this](FRMMAIN*) {
             auto* dues = qobject_cast<FRMDULIST*>(Forms().show(forms::FRMDULIST));
             ASSERT_NE(dues, nullptr);
             flushDeletes();
             dues->TXTDT1->setFocus();
         },
         false},
        {"the frame, after the backup its message closed",
         [this](FRMMAIN* frame) {
             VbForm* backup = Forms().show(forms::FRMBCP);
             ASSERT_NE(backup, nullptr);
             showActive(backup);
             backup->Unload();
             flushDeletes();
             showActive(frame);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        quits = 0;
        FRMMAIN* frame = openFrame();
        ASSERT_NE(frame, nullptr);
        c.setUp(frame);
        QStringList open = Forms().loadedForms();
        open.sort();
        prompts.askedDefaultNo.clear();
        prompts.answer(kQuit, false);
        if (c.byKey)
            altF4();
        else
            EXPECT_FALSE(frame->close());
        flushDeletes();
        prompts.verifyDone();
        EXPECT_EQ(prompts.askedDefaultNo, QStringList{kQuit});
        ASSERT_TRUE(shown(FRMMAIN::Name));
        QStringList still = Forms().loadedForms();
        still.sort();
        EXPECT_EQ(still, open);
        EXPECT_EQ(quits, 0);

        prompts.answer(kQuit, true);
        if (c.byKey) {
            showActive(frame);
            Forms().form<FRMI>(FRMI::Name)->Command1->setFocus();
            altF4();
        } else {
            EXPECT_TRUE(frame->close());
        }
        flushDeletes();
        prompts.verifyDone();
        EXPECT_TRUE(Forms().loadedForms().isEmpty()) << Forms().loadedForms().join(',').toStdString();
        EXPECT_GT(quits, 0) << "the run ends";
    }
}

// Alt+F4 pressed in a form inside the frame closes that form alone, as on the test master.
TEST_F(ClosingKeys, AltF4OnTheDuesListClosesOnlyIt)
{
    ASSERT_NE(openFrame(), nullptr);
    const std::function<QWidget*(FRMDULIST*)> places[] = {[](FRMDULIST* d) -> QWidget* { return d->TXTDT1; },
                                                          [](FRMDULIST* d) -> QWidget* { return d->MF3; }};
    for (const auto& place : places) {
        auto* dues = qobject_cast<FRMDULIST*>(Forms().show(forms::FRMDULIST));
        ASSERT_NE(dues, nullptr);
        flushDeletes();
        QWidget* at = place(dues);
        SCOPED_TRACE(at->objectName().toStdString());
        at->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), at);
        altF4();
        EXPECT_FALSE(Forms().isLoaded(forms::FRMDULIST));
        EXPECT_TRUE(shown(FRMMAIN::Name));
        EXPECT_TRUE(prompts.shown.isEmpty());
        EXPECT_EQ(quits, 0);
    }
}

// Printer setup and the test master have no QUIT: Esc leaves them for the utility menu, at
// once when nothing typed would be lost, else after the quit question (No the default).
TEST_F(ClosingKeys, EscLeavesPrinterSetupAndTheTestMaster)
{
    addTest(1, QStringLiteral("C"), QStringLiteral("CBC"));
    ASSERT_NE(openFrame(), nullptr);
    const struct {
        const char* name;
        std::function<VbForm*()> open;
        std::function<QWidget*(VbForm*)> box;  // a box to type into
    } forms[] = {
        {"printer setup",
         [] { return Forms().show(forms::FRMPRINTER); },
         [](VbForm* f) -> QWidget* { return qobject_cast<FRMPRINTER*>(f)->TXT_KOT; }},
        {"test master",
         [] {
             G().CUR_TEST_NAME = QStringLiteral("CBC");
             return Forms().show(FRMTEJE::Name);
         },
         [](VbForm* f) -> QWidget* { return qobject_cast<FRMTEJE*>(f)->TXTPR; }},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        // Nothing typed: Esc leaves at once.
        VbForm* f = form.open();
        ASSERT_NE(f, nullptr);
        const QString name = f->formName();
        showActive(f);
        flushDeletes();
        pressKey(Qt::Key_Escape);
        flushDeletes();
        EXPECT_TRUE(prompts.shown.isEmpty());
        EXPECT_FALSE(Forms().isLoaded(name));
        EXPECT_TRUE(shown(FRMUT::Name));
        Forms().unload(FRMUT::Name);
        flushDeletes();

        // Typed: asked; No keeps the form and the typing, Yes leaves.
        f = form.open();
        ASSERT_NE(f, nullptr);
        showActive(f);
        QWidget* box = form.box(f);
        box->setFocus();
        typeKeys(QStringLiteral("9"));
        auto* edit = qobject_cast<QLineEdit*>(box);
        ASSERT_NE(edit, nullptr);
        const QString typed = edit->text();
        prompts.askedDefaultNo.clear();
        prompts.answer(kQuit, false);
        pressKey(Qt::Key_Escape);
        flushDeletes();
        prompts.verifyDone();
        EXPECT_EQ(prompts.askedDefaultNo, QStringList{kQuit});
        ASSERT_TRUE(Forms().isLoaded(name));
        EXPECT_EQ(edit->text(), typed);
        prompts.answer(kQuit, true);
        box->setFocus();
        pressKey(Qt::Key_Escape);
        flushDeletes();
        prompts.verifyDone();
        EXPECT_FALSE(Forms().isLoaded(name));
        EXPECT_TRUE(shown(FRMUT::Name));
        Forms().unload(FRMUT::Name);
        flushDeletes();
        prompts.shown.clear();
    }
    EXPECT_EQ(quits, 0);
}

// QUIT on the main screen ends the program, bill windows and all: a bill being typed asks
// first (No the default, keeping the bill and the program), and the program asks once only.
TEST_F(ClosingKeys, QuitOnTheMainScreenClosesTheBillWindowsToo)
{
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed);
        quits = 0;
        FRMMAIN* frame = openFrame();
        ASSERT_NE(frame, nullptr);
        auto* bill = qobject_cast<FRMBILL*>(Forms().show(FRMBILL::Name));
        ASSERT_NE(bill, nullptr);
        showActive(bill);
        if (typed) {
            bill->txtname->setFocus();
            typeKeys(QStringLiteral("KAVYA"));
        }
        // Back on the main screen (a click on the frame brings it), QUIT.
        showActive(frame);
        if (!Forms().isLoaded(FRMI::Name))
            Forms().show(FRMI::Name);
        auto* mainScreen = Forms().form<FRMI>(FRMI::Name);
        ASSERT_NE(mainScreen, nullptr);
        prompts.askedDefaultNo.clear();
        prompts.answer(kQuit, false);
        mainScreen->Command4->setFocus();
        pressKey(Qt::Key_Return);
        flushDeletes();
        prompts.verifyDone();
        EXPECT_EQ(prompts.askedDefaultNo, QStringList{kQuit});
        ASSERT_TRUE(Forms().isLoaded(FRMBILL::Name));
        EXPECT_TRUE(shown(FRMMAIN::Name));
        ASSERT_TRUE(shown(FRMI::Name));
        if (typed)
            EXPECT_EQ(bill->txtname->text(), QStringLiteral("KAVYA"));
        EXPECT_EQ(quits, 0);

        prompts.answer(kQuit, true);
        mainScreen->Command4->setFocus();
        pressKey(Qt::Key_Return);
        flushDeletes();
        prompts.verifyDone();
        EXPECT_TRUE(Forms().loadedForms().isEmpty()) << Forms().loadedForms().join(',').toStdString();
        EXPECT_GT(quits, 0);
    }
}

}  // namespace

// The bill screen left by Esc and Yes hands the keyboard back to the frame: the main screen's
// button with the focus shows it, and Enter on it opens the next bill.
TEST_F(ClosingKeys, TheMainScreenShowsItsFocusAgainAfterTheBillScreenIsLeft)
{
    FRMMAIN* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    if (!Forms().isLoaded(FRMI::Name))
        Forms().show(FRMI::Name);
    auto* mainScreen = Forms().form<FRMI>(FRMI::Name);
    ASSERT_NE(mainScreen, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        mainScreen->Command1->setFocus();
        pressKey(Qt::Key_Return);
        auto* bill = Forms().form<FRMBILL>(FRMBILL::Name);
        ASSERT_NE(bill, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(bill->window()));
        bill->TXTRDT->setFocus();
        prompts.answer(kQuit, true);
        pressKey(Qt::Key_Escape);
        flushDeletes();
        prompts.verifyDone();
        ASSERT_FALSE(Forms().isLoaded(FRMBILL::Name));
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame->window()));
        // The main screen the bill screen went back to.
        mainScreen = Forms().form<FRMI>(FRMI::Name);
        ASSERT_NE(mainScreen, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), mainScreen->Command1);
        EXPECT_EQ(backColor(mainScreen->Command1), kFocusRed);
    }
    EXPECT_EQ(quits, 0);
}
