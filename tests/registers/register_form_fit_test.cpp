// The register form on the desk's 1366x768 screen with every register button switched on and
// both panels open: every control lies whole inside the window, and no two buttons overlap.
#include "registers/OtherRegistersFixture.h"

#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

using namespace kesta;
using namespace kesta::test;

namespace {

// The part of the widget that is on the screen, clipped by every parent up to its window.
QRect shownPart(QWidget* w, const QRect& screen)
{
    QRect part(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        part &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p->isWindow())
            break;
    }
    return part & screen;
}

class RegisterFormFit : public OtherRegistersFixture {};

}  // namespace

TEST_F(RegisterFormFit, EveryButtonAndBothPanelsShowWholeOnTheDesksScreen)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->geometry(), QRect(0, 0, 1366, 768)) << "the tests run on the desk's screen size";
    for (const char* s : {"D_IT_BL", "D_SLREG_DR", "D_SLREG_OD_SU", "D_SLREG_OD_D", "D_SLREG_OD_IT", "D_PP_SHOW"})
        setSetting(QString::fromLatin1(s), 1);
    // The dates typed and Enter: the doctor panel opens.
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->Frame1->isVisible());
    // Typing a name shows the doctor list; ITEM WISE ORDER SLIP opens the test panel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
    pressEnter(f->Command10);
    ASSERT_TRUE(f->Frame2->isVisible());
    const QList<QWidget*> controls = {f->TXTDT1, f->TXTDT2, f->TXTUSER, f->list3, f->Frame1, f->TXTINV,
                                      f->TXT_SALES_PER, f->DLIST, f->MF3, f->Frame2, f->TEXT2, f->List1,
                                      f->Command2, f->Command5, f->CMD_BL_IT, f->Command6, f->Command7,
                                      f->Command8, f->Command9, f->Command10, f->Command1, f->Command3,
                                      f->Command11};
    const QRect avail = screen->availableGeometry();
    for (QWidget* w : controls) {
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_TRUE(w->isVisible());
        const QRect whole(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_EQ(shownPart(w, avail), whole) << "at " << whole.x() << "," << whole.y() << " " << whole.width()
                                              << "x" << whole.height() << " is not all in sight";
    }
    const QList<QPushButton*> buttons = {f->Command2, f->Command5, f->CMD_BL_IT, f->Command6,
                                         f->Command7, f->Command8,  f->Command9,  f->Command10,
                                         f->Command1, f->Command3,  f->Command11};
    for (QPushButton* a : buttons)
        for (QPushButton* b : buttons)
            if (a != b)
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " overlaps " << b->objectName().toStdString();
}

TEST_F(RegisterFormFit, TheFormIsBlueVioletWithOrangeRegisterButtonsAndGreyOrderSlipButtons)
{
    FRMSLR* f = qobject_cast<FRMSLR*>(Forms().show(FRMSLR::Name));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->palette().color(QPalette::Window), QColor(128, 128, 255));
    EXPECT_EQ(f->Frame1->palette().color(QPalette::Window), QColor(128, 128, 255));
    for (QPushButton* b : {f->Command2, f->Command5, f->CMD_BL_IT, f->Command6, f->Command7, f->Command1,
                           f->Command3, f->Command11})
        EXPECT_EQ(backColor(b), QColor(255, 192, 128)) << b->objectName().toStdString();
    for (QPushButton* b : {f->Command8, f->Command9, f->Command10})
        EXPECT_EQ(backColor(b), QColor(224, 224, 224)) << b->objectName().toStdString();
    // The boxes stay white to type in.
    EXPECT_EQ(f->TXTDT1->palette().color(QPalette::Base), QColor(255, 255, 255));
}
