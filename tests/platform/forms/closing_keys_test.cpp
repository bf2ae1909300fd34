// Alt+F4 and the window's X close the one form they are pressed on, asking first as the form's
// QUIT does when typed work would be lost; the program goes on while a form is left.
#include "support/DeskTest.h"

#include "common/FormNames.h"
#include "config/FRM_CONFO.h"
#include "data/Users.h"
#include "labtests/FRMTEJE.h"
#include "shell/FRMI.h"
#include "shell/FRMMAIN.h"
#include "shell/FRMUT.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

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

    // On the main screen Alt+F4 is meant for the program, as on its main window: the frame
    // closes, and with no other window left the run ends.
    auto* mainScreen = Forms().form<FRMI>(FRMI::Name);
    ASSERT_NE(mainScreen, nullptr);
    showActive(frame);
    mainScreen->Command1->setFocus();
    altF4();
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

}  // namespace
