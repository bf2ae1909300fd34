#include "shell/FRMMAIN.h"

#include "common/Globals.h"
#include "platform/forms/FormFit.h"
#include "platform/forms/Prompter.h"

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

namespace {

// Passes every box on to the prompter in place and counts the questions asked, so the
// program's end asks once: a form whose typed work asked already said what would be lost.
class CountingPrompter : public Prompter {
public:
    CountingPrompter() : inner_(Prompter::instance()) { Prompter::install(this); }
    ~CountingPrompter() override { Prompter::install(&inner_); }
    void info(const QString& text, Icon icon) override { inner_.info(text, icon); }
    bool askYesNo(const QString& text, Icon icon) override
    {
        ++asked;
        return inner_.askYesNo(text, icon);
    }
    bool askYesNoDefaultNo(const QString& text, Icon icon) override
    {
        ++asked;
        return inner_.askYesNoDefaultNo(text, icon);
    }
    int asked = 0;

private:
    Prompter& inner_;
};

}  // namespace

bool FRMMAIN::Form_QueryUnload()
{
    ending_ = false;
    int asked = 0;
    {
        CountingPrompter counting;
        for (const QString& name : Forms().loadedForms()) {
            VbForm* f = Forms().form(name);
            if (!f || f == this || f->isUnloading())
                continue;
            if (!f->Form_QueryUnload())
                return false;
        }
        asked = counting.asked;
    }
    if (asked == 0 && !AskYesNoDefaultNo(QStringLiteral("DO WANT TO QUIT "), Prompter::Icon::Question))
        return false;
    ending_ = true;
    return true;
}

void FRMMAIN::Form_Unload()
{
    // Closing the frame closes its child windows.
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (auto* child = qobject_cast<VbForm*>(sub->widget()))
            Forms().unload(child->formName());
    if (!ending_)
        return;
    // The end agreed: the top-level windows go too (none opens another as it goes), and
    // with the last of them the program.
    Forms().unloadAll();
}

bool FRMMAIN::endProgram()
{
    if (!Form_QueryUnload())
        return false;
    Forms().unload(formName());
    return true;
}

}  // namespace kesta
