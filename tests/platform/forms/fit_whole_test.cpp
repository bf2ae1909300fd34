// Every registered form opened on the desk's 1366x768 screen shows every control whole where
// it opens: nothing lies beyond the window's edge or below the screen, so no form needs
// scrolling to reach a control.
#include "support/DeskTest.h"
#include "common/FormNames.h"

#include "platform/forms/VbForm.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>

using namespace kesta;
using namespace kesta::test;

namespace {

class QuietPrompter : public Prompter {
public:
    void info(const QString&, Icon) override {}
    bool askYesNo(const QString&, Icon) override { return false; }
};

bool isComposite(QWidget* w)
{
    return qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w)
        || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)
        || qobject_cast<QTabBar*>(w);
}

void controlsOf(QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(parent))
            continue;
        out << w;
        if (!isComposite(w))
            controlsOf(w, out);
    }
}

// The part of the control in sight as the form opens: clipped by every parent up to its
// window (a scrolled view's port, the frame's MDI area) and by the screen.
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

class FitWhole : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Prompter::install(&quiet);
        addUser(QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("SADM"));
        G().LOGIN_USER_NAME = QStringLiteral("ADMIN");
        G().LOGIN_USER_TYPE = QStringLiteral("SADM");
        G().CUR_USER_NAME = G().LOGIN_USER_NAME;
        G().CUR_USER_TYPE = G().LOGIN_USER_TYPE;
    }
    QuietPrompter quiet;
};

}  // namespace

TEST_F(FitWhole, EveryFormShowsEveryControlWithoutScrolling)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->geometry(), QRect(0, 0, 1366, 768)) << "the tests run on the desk's screen size";
    const QRect avail = screen->availableGeometry();

    for (const QString& name : Forms().registeredForms()) {
        SCOPED_TRACE(name.toStdString());
        G().LOGIN_USER_TYPE = name == forms::FRM_CONFO ? QStringLiteral("SUADM") : QStringLiteral("SADM");
        Forms().show(name);
        QApplication::processEvents();
        for (const QString& open : Forms().loadedForms()) {
            VbForm* f = Forms().form(open);
            if (!f || !f->outerWindow()->isVisible())
                continue;
            SCOPED_TRACE(("open form " + open).toStdString());
            QList<QWidget*> found;
            controlsOf(f, found);
            EXPECT_EQ(qobject_cast<QScrollArea*>(f->outerWindow()), nullptr)
                << "the form opens in a scrolled window, " << f->width() << "x" << f->height();
            const QList<QPointer<QWidget>> controls(found.cbegin(), found.cend());
            for (QWidget* w : controls) {
                if (!w)
                    continue;
                const QRect whole(w->mapToGlobal(QPoint(0, 0)), w->size());
                EXPECT_EQ(shownPart(w, avail), whole)
                    << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                  : w->objectName())
                           .toStdString()
                    << " at " << whole.x() << "," << whole.y() << " " << whole.width() << "x" << whole.height()
                    << " is not all in sight";
            }
        }
        Forms().unloadAll();
        flushDeletes();
    }
}

// The report desk, the general and histopathology forms inside the desk's frame where the
// frame is not maximized (a desktop without a window manager that maximizes it, or the frame
// restored by the user): the frame still has room for every control of them.
TEST_F(FitWhole, TheFrameRestoredStillShowsTheReportFormsWhole)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString& name : {forms::FRMRP, forms::FRMGN, forms::FRMHIST, forms::FRMRP_D, forms::FRMRPL}) {
        SCOPED_TRACE(name.toStdString());
        VbForm* f = Forms().show(name);
        ASSERT_TRUE(f);
        QApplication::processEvents();
        QWidget* frame = f->window();
        ASSERT_NE(frame, f) << "the form is a child of the desk's frame";
        frame->showNormal();
        QApplication::processEvents();
        EXPECT_TRUE(avail.contains(frame->frameGeometry()));
        QList<QWidget*> found;
        controlsOf(f, found);
        for (QWidget* w : found) {
            const QRect whole(w->mapToGlobal(QPoint(0, 0)), w->size());
            EXPECT_EQ(shownPart(w, avail), whole)
                << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                       .toStdString()
                << " at " << whole.x() << "," << whole.y() << " " << whole.width() << "x" << whole.height()
                << " is not all in sight in the frame of " << frame->width() << "x" << frame->height();
        }
        Forms().unloadAll();
        flushDeletes();
    }
}
