// The older report form's CHAT button: the older chat address, pressed from the keyboard.
#include "older/older_desk_fixture.h"

#include "common/AppPaths.h"
#include "data/Settings.h"
#include "platform/net/Browser.h"
#include "reports/older/OlderReport.h"
#include "reports/save/ReportNotice.h"

#include <QPushButton>
#include <QSettings>

using namespace kesta;
using namespace kesta::test;

namespace {

// Swaps the process's browser launcher for one that records each launch in `started`, so a key
// press on the form can be checked down to the exact string that would have been opened. The form
// tests set the mobile number, queue any prompt they expect, press the button, then compare
// `started`; the last test calls the address builder directly.
class OlderReportChat : public OlderDeskFixture {
protected:
    void SetUp() override
    {
        OlderDeskFixture::SetUp();
        net::BrowserLauncher rec;
        rec.startDetached = [this](const QString& program, const QStringList& args) {
            started << program + QLatin1Char('|') + args.join(QLatin1Char(' '));
            return true;
        };
        // The "desktop|" prefix tells an address opened this way from a program start, which is
        // recorded as program|arguments.
        rec.openUrl = [this](const QString& url) {
            started << QStringLiteral("desktop|") + url;
            return true;
        };
        net::setBrowserLauncher(rec);
        setSetting("EXPL", 1);  // the switch that shows the button
    }
    void TearDown() override
    {
        // The recording lambdas hold `this`, so they must be replaced before the fixture is
        // destroyed.
        net::setBrowserLauncher({});
        OlderDeskFixture::TearDown();
    }
    static void setChatAddress(const QString& address)
    {
        // The local QSettings writes its pending change to the ini file when it is destroyed on
        // return.
        QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Links"));
        ini.setValue(QStringLiteral("WhatsAppChat"), address);
    }
    // Space on the CHAT button, as a user who tabbed to it.
    void pressChat(FRMRP* f)
    {
        f->CMDEXTR->setFocus();
        QTest::keyClick(f->CMDEXTR, Qt::Key_Space);
    }
    QStringList started;
};

}  // namespace

TEST_F(OlderReportChat, ChatOpensTheOlderAddressEndingInAnEmptyMessage)
{
    setChatAddress(QStringLiteral("https://chat.example/send?phone="));
    FRMRP* f = openForm();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->CMDEXTR->isVisibleTo(f));
    const struct {
        const char* mobile;
        const char* opened;  // nullptr: refused as no mobile number
    } cases[] = {
        {"9876543210", "desktop|https://chat.example/send?phone=919876543210?text="},
        {"  9876543210", "desktop|https://chat.example/send?phone=919876543210?text="},
        {"9876543210  ", "desktop|https://chat.example/send?phone=919876543210?text="},
        {"", nullptr},
        {"98765 43210", nullptr},
        {"98765432", nullptr},
    };
    // Outer blanks are dropped, 91 goes in front and ?text= behind: "  9876543210" ends as
    // 919876543210?text=. An inner blank, eight digits or an empty box give the prompt and no
    // launch. `started` is cleared each round because the form and recorder are shared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile);
        started.clear();
        f->txtmob->setText(QString::fromLatin1(c.mobile));
        if (!c.opened)
            prompts.expect(reports::kMobileNotCorrect);
        pressChat(f);
        prompts.verifyDone();
        EXPECT_EQ(started, c.opened ? QStringList{QString::fromLatin1(c.opened)} : QStringList{});
    }
}

TEST_F(OlderReportChat, WithoutAChatAddressNothingOpens)
{
    FRMRP* f = openForm();
    ASSERT_NE(f, nullptr);
    // This number is accepted in the test above, so only the address can cause the prompt.
    f->txtmob->setText(QStringLiteral("9876543210"));
    prompts.expect(reports::kNoChatAddress);
    pressChat(f);
    prompts.verifyDone();
    EXPECT_TRUE(started.isEmpty());
}

TEST(OlderChatAddress, TheNumberFollowsTheAddressWithoutBlanks)
{
    EXPECT_EQ(reports::older::chatAddress(QStringLiteral(" https://c.example/?p= "), QStringLiteral("  9876543210 ")),
              QStringLiteral("https://c.example/?p=919876543210?text="));
    EXPECT_FALSE(reports::older::chatAddress(QString(), QStringLiteral("9876543210")));
    // Ten characters are not enough: the x makes the number invalid.
    EXPECT_FALSE(reports::older::chatAddress(QStringLiteral("https://c.example/?p="), QStringLiteral("98765x3210")));
}
