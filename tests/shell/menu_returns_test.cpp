// Where the user lands when leaving a form opened from the main screen or the utility menu,
// and which forms the menu reaches on a new program folder.
#include "support/DeskTest.h"

#include "common/FormNames.h"
#include "common/Globals.h"
#include "config/FRM_CONFO.h"
#include "data/Users.h"
#include "masters/FRMTADD.h"
#include "support/RowText.h"
#include "platform/grid/FlexGrid.h"
#include "shell/FRMI.h"
#include "shell/FRMMAIN.h"
#include "shell/FRMUT.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

class MenuReturns : public DeskTest {
protected:
    bool keepsNewFolderMenuTests() const override { return true; }
    void SetUp() override
    {
        DeskTest::SetUp();
        G().CUR_USER_NAME = QStringLiteral("DESK");
        G().CUR_USER_TYPE = users::SADM;
    }
    FRMI* openMain(const QString& type)
    {
        G().LOGIN_USER_TYPE = type;
        auto* m = qobject_cast<FRMI*>(Forms().show(FRMI::Name));
        EXPECT_NE(m, nullptr);
        if (auto* frame = Forms().form(FRMMAIN::Name))
            showActive(frame);
        flushDeletes();
        if (m)
            showActive(m);
        return m;
    }
    // UTILITY on the main screen, by the keyboard: the menu opens with its list holding the keys.
    FRMUT* openMenuFromMain(FRMI* m)
    {
        m->CMDUT->setFocus();
        QTest::keyClick(m->CMDUT, Qt::Key_Space);
        flushDeletes();
        auto* menu = Forms().form<FRMUT>(FRMUT::Name);
        EXPECT_NE(menu, nullptr);
        if (menu)
            menu->List1->setFocus();
        return menu;
    }
    // The frame becomes the active window again, as when the user's last top-level form closes.
    QWidget* frontOfFrame()
    {
        flushDeletes();
        auto* frame = Forms().form<FRMMAIN>(FRMMAIN::Name);
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return nullptr;
        showActive(frame);
        flushDeletes();
        QMdiSubWindow* front = frame->area()->activeSubWindow();
        return front ? front->widget() : nullptr;
    }
};

// ADD TEST closes the main screen; QUIT of the test-name master leaves for the utility menu,
// and the frame's activation opens the main screen again behind it.
TEST_F(MenuReturns, QuitAfterAddTestBringsTheMainScreenBackBehindTheMenu)
{
    FRMI* m = openMain(users::SADM);
    ASSERT_NE(m, nullptr);
    m->Command5->setFocus();
    QTest::keyClick(m->Command5, Qt::Key_Space);  // ADD TEST
    flushDeletes();
    ASSERT_FALSE(Forms().isLoaded(FRMI::Name));
    auto* f = Forms().form<FRMTADD>(FRMTADD::Name);
    ASSERT_NE(f, nullptr);
    showActive(f);
    f->MF3->setFocus();
    QTest::keyClick(f->MF3, Qt::Key_F10);  // to SAVE
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    QTest::keyClick(f->Command1, Qt::Key_Q);  // Q on SAVE: QUIT
    QWidget* front = frontOfFrame();
    EXPECT_FALSE(Forms().isLoaded(FRMTADD::Name));
    EXPECT_TRUE(Forms().isLoaded(FRMI::Name)) << "the main screen comes back";
    auto* menu = Forms().form<FRMUT>(FRMUT::Name);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(front, menu) << "the menu the master left for stays in front";
}

// "5-CONFIGURATION" opens the editor over the menu, which stays open; leaving the editor with
// Esc and Yes lands on the menu again, its list holding the keys.
TEST_F(MenuReturns, QuitOfTheConfigurationLandsOnTheUtilityMenu)
{
    setSetting(QStringLiteral("D_CNFG_SHOW"), 1);
    FRMI* m = openMain(users::SUADM);
    ASSERT_NE(m, nullptr);
    FRMUT* menu = openMenuFromMain(m);
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu->List1, Qt::Key_5);
    flushDeletes();
    auto* config = Forms().form<FRM_CONFO>(forms::FRM_CONFO);
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(Forms().isLoaded(FRMUT::Name)) << "the menu stays open behind the configuration";
    showActive(config);
    config->box(QStringLiteral("TXT_LINE_4"))->setFocus();
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    pressKey(Qt::Key_Escape);
    QWidget* front = frontOfFrame();
    EXPECT_FALSE(Forms().isLoaded(forms::FRM_CONFO));
    menu = Forms().form<FRMUT>(FRMUT::Name);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(front, menu);
    EXPECT_EQ(QApplication::focusWidget(), menu->List1);

    // Refused or switched off, the entry closes the menu as every other entry does.
    Forms().unload(FRMUT::Name);
    flushDeletes();
    menu = openMenuFromMain(Forms().form<FRMI>(FRMI::Name));
    ASSERT_NE(menu, nullptr);
    setSetting(QStringLiteral("D_CNFG_SHOW"), 0);
    QTest::keyClick(menu->List1, Qt::Key_5);  // still listed, now switched off: nothing opens
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMUT::Name));
    EXPECT_FALSE(Forms().isLoaded(forms::FRM_CONFO));
}

// A new folder's menu lists the forms reached only through test names, and each opens
// by moving to it and pressing Enter.
TEST_F(MenuReturns, ANewFolderReachesTheFormsOfferedOnlyByTestName)
{
    const struct {
        const char* entry;
        const char* form;
    } cases[] = {
        {" -DUES LIST", "FRMDULIST"},     {" -STOCK", "FRMSTOCK"},       {" -FORMULATION", "FRMNM"},
        {" -COLLECTION CENTER", "frmuna"}, {" -BILL DELETE", "FRMBILLD"}, {" -DELETE RECORDS", "FRMDELREC"},
        {" -CANCEL BILL", "rm"},           {"B-BILL EDIT/MODIFY", "FRMBILLed"},
    };
    QStringList forms;
    for (const auto& c : cases)
        forms << QString::fromLatin1(c.form);
    standIns(forms);
    FRMI* m = openMain(users::SADM);
    ASSERT_NE(m, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        FRMUT* menu = openMenuFromMain(Forms().form<FRMI>(FRMI::Name));
        ASSERT_NE(menu, nullptr);
        const QString entry = QString::fromLatin1(c.entry);
        int guard = menu->List1->count();
        while (menu->List1->currentItem() && menu->List1->currentItem()->text() != entry && guard-- > 0)
            QTest::keyClick(menu->List1, Qt::Key_Down);
        ASSERT_TRUE(menu->List1->currentItem());
        ASSERT_EQ(menu->List1->currentItem()->text(), entry);
        pressEnter(menu->List1);
        flushDeletes();
        EXPECT_TRUE(Forms().isLoaded(QString::fromLatin1(c.form)));
        EXPECT_FALSE(Forms().isLoaded(forms::FRMTEJE));
        Forms().unload(QString::fromLatin1(c.form));
        flushDeletes();
    }
    // No access key of the fixed entries is taken by them.
    FRMUT* menu = openMenuFromMain(Forms().form<FRMI>(FRMI::Name));
    ASSERT_NE(menu, nullptr);
    standIns({forms::FRMDRE});
    QTest::keyClick(menu->List1, Qt::Key_D);
    flushDeletes();
    EXPECT_TRUE(Forms().isLoaded(forms::FRMDRE));
}

// On a new folder the bill edit form opens by its key, and the menu is left for the main
// screen by moving to EXIT and pressing Enter, with no mouse.
TEST_F(MenuReturns, ANewFolderOpensTheBillEditFormByItsKeyAndLeavesByExit)
{
    standIns({forms::FRMBILLE, forms::FRMBILLed});
    FRMI* m = openMain(users::SADM);
    ASSERT_NE(m, nullptr);
    FRMUT* menu = openMenuFromMain(m);
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu->List1, Qt::Key_B);
    flushDeletes();
    EXPECT_TRUE(Forms().isLoaded(forms::FRMBILLE));
    EXPECT_FALSE(Forms().isLoaded(forms::FRMBILLed));
    EXPECT_FALSE(Forms().isLoaded(FRMUT::Name));
    Forms().unload(forms::FRMBILLE);
    flushDeletes();

    // The bill edit form is the supervisor's, by its key as by Enter.
    G().LOGIN_USER_TYPE = users::ADM;
    menu = openMenuFromMain(Forms().form<FRMI>(FRMI::Name));
    ASSERT_NE(menu, nullptr);
    prompts.expect(users::NOT_AUTHORISED);
    QTest::keyClick(menu->List1, Qt::Key_B);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMBILLE));

    menu = openMenuFromMain(Forms().form<FRMI>(FRMI::Name));
    ASSERT_NE(menu, nullptr);
    int guard = menu->List1->count();
    while (menu->List1->currentItem()->text() != QStringLiteral(" -EXIT") && guard-- > 0)
        QTest::keyClick(menu->List1, Qt::Key_Down);
    ASSERT_EQ(menu->List1->currentItem()->text(), QStringLiteral(" -EXIT"));
    pressEnter(menu->List1);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMUT::Name));
    EXPECT_FALSE(Forms().isLoaded(forms::FRMTEJE));
    EXPECT_EQ(frontOfFrame(), Forms().form(FRMI::Name));
}

// DATA CLEAR opens the clearing over the menu, as CONFIGURATION does: closing it lands on the
// menu, not on the main screen.
TEST_F(MenuReturns, ClosingTheDataClearingLandsOnTheUtilityMenu)
{
    setSetting(QStringLiteral("D_FRM_CL_SHOW"), QStringLiteral("1"));
    FRMI* m = openMain(users::SADM);
    ASSERT_NE(m, nullptr);
    FRMUT* menu = openMenuFromMain(m);
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu->List1, Qt::Key_4);
    flushDeletes();
    VbForm* clearing = Forms().form(forms::FRMCLEAN);
    ASSERT_NE(clearing, nullptr);
    EXPECT_TRUE(Forms().isLoaded(FRMUT::Name)) << "the menu stays open behind the clearing";
    EXPECT_FALSE(Forms().isLoaded(FRMI::Name));
    clearing->close();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMCLEAN));
    menu = Forms().form<FRMUT>(FRMUT::Name);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(frontOfFrame(), menu);
}

// The first test a new lab types goes on a line of its own: the rows the menu needs keep
// their names, and the menu still reaches their forms.
TEST_F(MenuReturns, ANewLabsFirstTestLeavesTheMenuRowsAsTheyAre)
{
    const QStringList seeded =
        joinedRows(programDb(), QStringLiteral("SELECT TEST_NAME, T_CODE, AKEY FROM TNMK ORDER BY T_CODE"));
    ASSERT_EQ(seeded.size(), 9);
    FRMI* m = openMain(users::SADM);
    ASSERT_NE(m, nullptr);
    FRMUT* menu = openMenuFromMain(m);
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu->List1, Qt::Key_A);  // A-ADD TEST NAME
    flushDeletes();
    auto* f = Forms().form<FRMTADD>(FRMTADD::Name);
    ASSERT_NE(f, nullptr);
    showActive(f);
    f->MF3->setFocus();
    typeKeys(QStringLiteral("7"));
    pressEnter(QApplication::focusWidget());
    typeKeys(QStringLiteral("HAEMOGLOBIN"));
    pressEnter(QApplication::focusWidget());
    typeKeys(QStringLiteral("H"));
    pressEnter(QApplication::focusWidget());
    QTest::keyClick(f->MF3, Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    pressEnter(f->Command1);
    flushDeletes();
    EXPECT_EQ(joinedRows(programDb(), QStringLiteral("SELECT TEST_NAME, T_CODE, AKEY FROM TNMK ORDER BY T_CODE")),
              QStringList{"HAEMOGLOBIN|7|H"} + seeded);
}
