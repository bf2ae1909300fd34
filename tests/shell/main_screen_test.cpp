/*
 * Opens the main screen FRMI inside its frame, clicks its buttons and checks which forms are then
 * loaded, which globals and settings changed and which prompts appeared. The fixture registers
 * empty probe forms under the names the buttons lead to, so a click is judged by the form name
 * alone. A prompt is queued before the click that raises it, and flushDeletes() runs before the
 * checks that need a closed form to be gone.
 */
#include "support/DeskTest.h"

#include "common/Globals.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/VbForm.h"
#include "shell/FRMI.h"
#include "shell/FRMMAIN.h"

#include <QGroupBox>
#include <QMdiArea>
#include <QRadioButton>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {
// Adds nothing to VbForm but a public way to make one from a name and a kind, which is enough for
// the isLoaded() checks.
class ProbeForm : public VbForm {
public:
    ProbeForm(const QString& name, Kind kind) : VbForm(name, kind) {}
};
}  // namespace

class MainScreen : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        for (const char* n : {"FRMUT", "FRMSMS", "FRMBILL", "FRMRP", "FRMRP_D", "FRMRPL"}) {
            const QString name = QString::fromLatin1(n);
            // FRMSMS and FRMBILL become top-level windows and the rest children of the frame. The
            // QUIT test needs both kinds: it opens FRMRPL as a child and FRMBILL as a top-level
            // form.
            const auto kind = name == QLatin1String("FRMSMS") || name == QLatin1String("FRMBILL")
                                  ? VbForm::Kind::TopLevel
                                  : VbForm::Kind::MdiChild;
            // The factory is called after this loop pass has ended, so it must capture name and
            // kind by value.
            Forms().add(name, [name, kind] { return new ProbeForm(name, kind); });
        }
    }
    FRMI* openMain()
    {
        auto* f = qobject_cast<FRMI*>(Forms().show(FRMI::Name));
        EXPECT_NE(f, nullptr);
        // Let the frame's activation settle, as it has long before a user clicks.
        if (auto* frame = Forms().form(FRMMAIN::Name))
            showActive(frame);
        flushDeletes();
        return f;
    }
};

TEST_F(MainScreen, ReportButtonFollowsTheSettingAtEachLoad)
{
    setSetting(QStringLiteral("D_RPT_BTN"), 0);
    FRMI* m = openMain();
    EXPECT_TRUE(Forms().isLoaded(FRMMAIN::Name));
    // isVisibleTo(m) tells whether the widget would show if m did, so the result does not depend
    // on m itself being on screen.
    EXPECT_FALSE(m->Command2->isVisibleTo(m));
    EXPECT_FALSE(m->Frame1->isVisibleTo(m));
    EXPECT_EQ(G().MENU_LEVEL, 15);
    Forms().unload(FRMI::Name);
    flushDeletes();

    // The row gets paper type 0 while the next line puts 1 in memory, so reading 0 after the load
    // shows that the row won over the leftover value.
    sql(QStringLiteral("UPDATE RPTSS SET D_RPT_BTN = 1, D_RPT_TY = 0"));
    S().G_D_RPT_TY = 1;  // a form's change lasts only until the next load
    m = openMain();
    EXPECT_TRUE(m->Command2->isVisibleTo(m));
    EXPECT_EQ(S().G_D_RPT_TY, 0);
}

TEST_F(MainScreen, RightsOfUtilityAndBulkSms)
{
    // The last two rows cover no type at all and the right letters in the wrong case: "SADM" may
    // use both buttons, "sadm" neither.
    const struct {
        const char* type;
        bool utility, sms;
    } cases[] = {
        {"SADM", true, true}, {"SUADM", true, false}, {"ADM", true, false}, {"", false, false}, {"sadm", false, false},
    };
    for (const auto& c : cases) {
        G().LOGIN_USER_TYPE = QString::fromLatin1(c.type);
        FRMI* m = openMain();
        if (!c.utility)
            prompts.expect(users::NOT_AUTHORISED);
        m->CMDUT->click();
        flushDeletes();
        EXPECT_EQ(Forms().isLoaded(QStringLiteral("FRMUT")), c.utility) << c.type;
        // The main screen closes itself before it opens the menu.
        EXPECT_EQ(Forms().isLoaded(FRMI::Name), !c.utility) << c.type;
        Forms().unload(QStringLiteral("FRMUT"));

        // The first click leaves two possible states: an allowed type has closed the main screen,
        // a refused one has left it loaded. Showing it again gives the SMS click an open screen in
        // both cases.
        m = openMain();
        if (!c.sms)
            prompts.expect(users::NOT_AUTHORISED);
        m->Command7->click();
        flushDeletes();
        EXPECT_EQ(Forms().isLoaded(QStringLiteral("FRMSMS")), c.sms) << c.type;
        Forms().unload(QStringLiteral("FRMSMS"));
        Forms().unload(FRMI::Name);
        flushDeletes();
    }
}

TEST_F(MainScreen, ReportAsksForDescriptiveOnlyWhenSwitchedOn)
{
    setSetting(QStringLiteral("D_RPT_SINGLE"), 0);
    FRMI* m = openMain();
    // Starts away from 0, so that the 0 expected below must come from the click.
    G().CONN_OPEN = -1;
    m->Command2->click();
    EXPECT_EQ(G().CONN_OPEN, 0);
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMRP")));
    EXPECT_TRUE(Forms().isLoaded(FRMI::Name));  // stays open beneath
    Forms().unload(QStringLiteral("FRMRP"));

    sql(QStringLiteral("UPDATE RPTSS SET D_RPT_SINGLE = 2"));
    Forms().unload(FRMI::Name);
    flushDeletes();
    m = openMain();
    // With the setting at 2 the button asks first: Yes leads to FRMRP_D, No to FRMRP. FRMRP was
    // unloaded further up, so finding it at the end shows that the No answer opened it.
    prompts.answer(QStringLiteral("DESCRIPTIVE REPORT"), true);
    m->Command2->click();
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMRP_D")));
    prompts.answer(QStringLiteral("DESCRIPTIVE REPORT"), false);
    m->Command2->click();
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMRP")));
}

TEST_F(MainScreen, OptionButtonsSetThePaperUntilTheNextLoad)
{
    FRMI* m = openMain();
    // Option2 gives 0 and Option1 gives 1. Clicking them in turn means the second click has to
    // change the value, whatever the load had set.
    m->Option2->click();
    EXPECT_EQ(S().G_D_RPT_TY, 0);
    m->Option1->click();
    EXPECT_EQ(S().G_D_RPT_TY, 1);
}

// QUIT ends the program, asked first (No the default): the frame, its children and the
// top-level forms all close; No keeps every one of them.
TEST_F(MainScreen, QuitAsksThenClosesTheFrameItsChildrenAndTheTopLevelForms)
{
    FRMI* m = openMain();
    Forms().show(QStringLiteral("FRMRPL"));
    Forms().show(QStringLiteral("FRMBILL"));
    const QString quit = QStringLiteral("DO WANT TO QUIT ");
    prompts.answer(quit, false);
    m->Command4->click();
    flushDeletes();
    prompts.verifyDone();
    // Read before the second click, so the list must hold the question exactly once.
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{quit});
    for (const QString& name : {FRMI::Name, FRMMAIN::Name, QStringLiteral("FRMRPL"), QStringLiteral("FRMBILL")})
        EXPECT_TRUE(Forms().isLoaded(name)) << name.toStdString();

    prompts.answer(quit, true);
    m->Command4->click();
    flushDeletes();
    prompts.verifyDone();
    EXPECT_TRUE(Forms().loadedForms().isEmpty()) << Forms().loadedForms().join(',').toStdString();
}

TEST_F(MainScreen, ButtonsOfFormsThisProgramLacksDoNothing)
{
    // Taken out before the main screen opens, so the screen is built with FRMDRE unknown. Command1
    // stays enabled below because its form, FRMBILL, is still registered.
    Forms().remove(QStringLiteral("FRMDRE"));
    FRMI* m = openMain();
    EXPECT_FALSE(m->Command3->isEnabled());
    m->Command3->click();
    flushDeletes();
    EXPECT_TRUE(Forms().isLoaded(FRMI::Name));
    EXPECT_TRUE(m->Command1->isEnabled());
}

TEST_F(MainScreen, FrameActivationBringsTheMainScreenBack)
{
    FRMI* m = openMain();
    auto* frame = Forms().form<FRMMAIN>(FRMMAIN::Name);
    ASSERT_NE(frame, nullptr);
    G().LOGIN_USER_TYPE = users::SADM;
    m->Command1->click();  // BILL closes the main screen and opens the bill form
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMI::Name));
    auto* bill = Forms().form(QStringLiteral("FRMBILL"));
    ASSERT_NE(bill, nullptr);
    // The bill form must hold the activation first, so that showActive(frame) below is a real
    // change of active window. The main screen then has to return without the test calling show()
    // for it.
    showActive(bill);
    Forms().unload(QStringLiteral("FRMBILL"));
    flushDeletes();
    showActive(frame);
    EXPECT_TRUE(Forms().isLoaded(FRMI::Name));
}
