/*
 * Shows the main screen's buttons and opens the form behind the one pressed. Apart from REPORT and
 * QUIT, a button goes by its caption: openButton() looks it up in mainScreenRoutes() and gives
 * openRoute() the route, the login's user type and a callback that can close this screen. REPORT
 * chooses between two forms by the settings, and QUIT hands over to the frame. Form_Load reads the
 * settings into the shared S(), on which the REPORT button depends.
 */
#include "shell/FRMI.h"

#include "common/FormNames.h"
#include "common/Globals.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "shell/FRMMAIN.h"
#include "shell/MenuRoutes.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace kesta {

namespace {
QPushButton* button(QWidget* parent, const char* name, const QString& label, int l, int t, int w, int h)
{
    auto* b = new QPushButton(label, parent);
    b->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(b, l, t, w, h);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    useFocusColour(b);
    return b;
}
}  // namespace

FRMI::FRMI() : VbForm(Name, Kind::MdiChild)
{
    setWindowTitle(QStringLiteral("Form1"));
    setFormColour(this, QColor(200, 220, 240));

    Command1 = button(this, "Command1", QStringLiteral("BILL"), 720, 120, 1225, 700);
    Command2 = button(this, "Command2", QStringLiteral("REPORT"), 720, 1080, 1215, 700);
    CMDUT = button(this, "CMDUT", QStringLiteral("UTILITY"), 720, 2160, 1215, 700);
    Command4 = button(this, "Command4", QStringLiteral("QUIT"), 720, 3120, 1215, 700);
    Command3 = button(this, "Command3", QStringLiteral("DOCTOR DETAILS"), 12240, 120, 2055, 675);
    Command5 = button(this, "Command5", QStringLiteral("ADD TEST"), 12240, 1080, 2055, 700);
    Command6 = button(this, "Command6", QStringLiteral("SEARCH"), 12240, 2280, 2055, 700);
    Command7 = button(this, "Command7", QStringLiteral("BULK SMS"), 12240, 3360, 2055, 675);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, CMDUT);
    setTabOrder(CMDUT, Command4);
    setTabOrder(Command4, Command3);
    setTabOrder(Command3, Command5);
    setTabOrder(Command5, Command6);
    setTabOrder(Command6, Command7);

    Frame1 = new QGroupBox(QStringLiteral("Report Type"), this);
    setTwipsGeometry(Frame1, 4200, 120, 3000, 1100);
    Option1 = new QRadioButton(QStringLiteral("On Printed Paper"), Frame1);
    setTwipsGeometry(Option1, 120, 300, 2700, 300);
    Option2 = new QRadioButton(QStringLiteral("On Plain Paper"), Frame1);
    setTwipsGeometry(Option2, 120, 660, 2700, 300);

    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    VbEvents::on(Command4).Click = [this] { Command4_Click(); };
    VbEvents::on(Command5).Click = [this] { Command5_Click(); };
    VbEvents::on(Command6).Click = [this] { Command6_Click(); };
    VbEvents::on(Command7).Click = [this] { Command7_Click(); };
    VbEvents::on(CMDUT).Click = [this] { CMDUT_Click(); };
    VbEvents::on(Option1).Click = [this] { Option1_Click(); };
    VbEvents::on(Option2).Click = [this] { Option2_Click(); };

    // A button whose form this program does not have stays visible but does nothing.
    for (QPushButton* b : {Command1, Command3, Command5, Command6, Command7, CMDUT}) {
        // The caption is the key into the route table, here and in openButton(), so a changed
        // button text needs the same change there. A caption without a route disables its button.
        const MenuRoute* r = findRoute(mainScreenRoutes(), b->text());
        b->setEnabled(r && Forms().isRegistered(r->form));
    }
    // REPORT can lead to either of two forms, so one of them is enough to enable it.
    Command2->setEnabled(Forms().isRegistered(forms::FRMRP) || Forms().isRegistered(forms::FRMRP_D));
}

void FRMI::Form_Load()
{
    G().MENU_LEVEL = 15;
    Option1->setChecked(true);
    // Called outright to set G_D_RPT_TY to 1, before loadSettings() writes to the same S().
    Option1_Click();
    Frame1->hide();
    db_.close();
    db_.connect();
    G().CONN_OPEN = -1;
    loadSettings(db_.database(), S());
    db_.release(FormDb::Release::Always);
    // Has to follow loadSettings(): G_D_RPT_BTN at 0 hides REPORT, 1 or more shows it.
    Command2->setVisible(S().G_D_RPT_BTN >= 1);
}

void FRMI::Form_Activate() { setFormGeometry(100, 1, 20000, 10000); }

void FRMI::openButton(const QString& caption)
{
    const MenuRoute* r = findRoute(mainScreenRoutes(), caption);
    if (!r)
        return;
    // The rights go by the login's type, not by CUR_USER_TYPE, which identifying oneself in FRMADM
    // changes. The callback leaves this screen open when the route has keepsMenu set.
    openRoute(*r, G().LOGIN_USER_TYPE, false, [this, r] {
        if (!r->keepsMenu)
            Unload();
    });
}

void FRMI::Command1_Click() { openButton(Command1->text()); }

void FRMI::Command2_Click()
{
    G().CONN_OPEN = 0;
    // Below 1, FRMRP opens unasked; from 1 up, Yes opens FRMRP_D and No opens FRMRP.
    if (S().G_D_RPT_SINGLE < 1) {
        Forms().show(forms::FRMRP);
        return;
    }
    if (AskYesNo(QStringLiteral("DESCRIPTIVE REPORT")))
        Forms().show(forms::FRMRP_D);
    else
        Forms().show(forms::FRMRP);
}

void FRMI::Command3_Click() { openButton(Command3->text()); }

QWidget* FRMI::windowAltF4Closes()
{
    VbForm* frame = Forms().form(forms::FRMMAIN);
    return frame ? frame->outerWindow() : outerWindow();
}

void FRMI::Command4_Click()
{
    // QUIT ends the program, asking first as closing the frame does; No keeps every window.
    if (auto* frame = Forms().form<FRMMAIN>(forms::FRMMAIN)) {
        // Agreeing to the end closes the frame's child windows too, so nothing of this form is
        // touched afterwards. After a No, the return keeps Unload() from closing the main screen
        // alone.
        frame->endProgram();
        return;
    }
    Unload();
}

void FRMI::Command5_Click() { openButton(Command5->text()); }
void FRMI::Command6_Click() { openButton(Command6->text()); }
void FRMI::Command7_Click() { openButton(Command7->text()); }
void FRMI::CMDUT_Click() { openButton(CMDUT->text()); }

void FRMI::Option1_Click()
{
    // Unchecks the other button and records the choice: 1 for printed paper, 0 in Option2_Click()
    // for plain paper.
    Option2->setChecked(false);
    S().G_D_RPT_TY = 1;
}

void FRMI::Option2_Click()
{
    Option1->setChecked(false);
    S().G_D_RPT_TY = 0;
}

}  // namespace kesta
