#include "support/DeskTest.h"

#include "common/Globals.h"
#include "data/Users.h"
#include "masters/FRMTADD.h"
#include "platform/grid/FlexGrid.h"
#include "shell/FRMI.h"
#include "shell/FRMMAIN.h"
#include "shell/FRMUT.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

// The test-name master with the real main screen, frame and utility menu around it: leaving
// it must land on the utility menu whichever of them opened it.
class TestNamesLeaving : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        G().LOGIN_USER_TYPE = users::SADM;
        G().CUR_USER_NAME = QStringLiteral("DESK");
        G().CUR_USER_TYPE = users::SADM;
    }
    FRMI* openMain()
    {
        auto* m = qobject_cast<FRMI*>(Forms().show(FRMI::Name));
        EXPECT_NE(m, nullptr);
        if (auto* frame = Forms().form(FRMMAIN::Name))
            showActive(frame);
        flushDeletes();
        return m;
    }
    // The test-name master, opened and in front, its grid holding the focus.
    FRMTADD* master()
    {
        auto* f = Forms().form<FRMTADD>(FRMTADD::Name);
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        f->MF3->setFocus();
        return f;
    }
    // After leaving: the utility menu is the frame's window in front, not the main screen.
    void expectUtilityMenuInFront()
    {
        flushDeletes();
        EXPECT_FALSE(Forms().isLoaded(FRMTADD::Name));
        auto* frame = Forms().form<FRMMAIN>(FRMMAIN::Name);
        ASSERT_NE(frame, nullptr);
        showActive(frame);
        flushDeletes();
        auto* menu = Forms().form<FRMUT>(FRMUT::Name);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        QMdiSubWindow* front = frame->area()->activeSubWindow();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->widget(), menu);
    }
};

TEST_F(TestNamesLeaving, QuitFromTheMainScreensButtonShowsTheUtilityMenu)
{
    FRMI* m = openMain();
    ASSERT_NE(m, nullptr);
    showActive(m);
    m->Command5->setFocus();
    QTest::keyClick(m->Command5, Qt::Key_Space);  // ADD TEST
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMI::Name));
    FRMTADD* f = master();
    ASSERT_NE(f, nullptr);
    // Tab from the grid reaches SAVE, and Tab again QUIT.
    QTest::keyClick(f->MF3, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    QTest::keyClick(f->Command1, Qt::Key_Tab);
    expectUtilityMenuInFront();
}

TEST_F(TestNamesLeaving, QuitFromTheUtilityMenuShowsTheUtilityMenuAgain)
{
    openMain();
    auto* menu = qobject_cast<FRMUT*>(Forms().show(FRMUT::Name));
    ASSERT_NE(menu, nullptr);
    showActive(menu);
    Forms().unload(FRMI::Name);
    flushDeletes();
    menu->List1->setFocus();
    QTest::keyClick(menu->List1, Qt::Key_A);  // A-ADD TEST NAME, by its access key
    flushDeletes();
    FRMTADD* f = master();
    ASSERT_NE(f, nullptr);
    // "Q" on SAVE moves to QUIT, which leaves.
    QTest::keyClick(f->MF3, Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    QTest::keyClick(f->Command1, Qt::Key_Q);
    expectUtilityMenuInFront();
}
