#include "shell/FRMMAIN.h"

#include "common/Globals.h"
#include "platform/forms/FormFit.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

namespace kesta {

FRMMAIN::FRMMAIN() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("KESTA Laboratory Desk"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    area_ = new QMdiArea(this);
    area_->setBackground(QColor(128, 128, 128));
    // Child forms larger than the area are reached by scrolling the area; the area follows
    // the keyboard focus.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    followFocusInScrolledViews();
    layout->addWidget(area_);
    // The frame takes the whole screen. Restored, or where no window manager maximizes it, it
    // still fills the screen with its title bar and border, so that the desk's forms, made for
    // the whole screen, show whole in it.
    const QRect room = roomOnScreen(this);
    setGeometry(QRect(room.topLeft(), room.size()).marginsRemoved(QMargins(8, 31, 8, 8)));
    setWindowState(Qt::WindowMaximized);
}

void FRMMAIN::Form_Load()
{
    G().RDT_FLAG = -1;
    Forms().show(QStringLiteral("FRMI"));
}

void FRMMAIN::Form_Activate()
{
    // Coming back to the frame from a top-level form brings the main screen back whenever it
    // is closed. When that form left for the utility menu (a master's QUIT), the main screen
    // opens behind the menu, which stays in front with the keyboard.
    if (!Forms().isLoaded(QStringLiteral("FRMI"))) {
        const bool menuOpen = Forms().isLoaded(QStringLiteral("FRMUT"));
        Forms().show(QStringLiteral("FRMI"));
        if (menuOpen)
            Forms().show(QStringLiteral("FRMUT"));
    }
    if (VbForm* main = Forms().form(QStringLiteral("FRMI")))
        main->setFormPosition(1, 1);
}

bool FRMMAIN::Form_QueryUnload()
{
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (auto* child = qobject_cast<VbForm*>(sub->widget()); child && !child->isUnloading())
            if (!child->Form_QueryUnload())
                return false;
    return true;
}

void FRMMAIN::Form_Unload()
{
    // Closing the frame closes its child windows; top-level forms stay open.
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (auto* child = qobject_cast<VbForm*>(sub->widget()))
            Forms().unload(child->formName());
}

}  // namespace kesta
