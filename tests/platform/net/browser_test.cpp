// The browser launcher and the report desk's notice buttons: a recorded launcher stands in for
// the browser, and the report-ready SMS goes to a fake gateway on this computer.
#include <gtest/gtest.h>
#include <QSettings>

#include "common/AppPaths.h"
#include "platform/net/Browser.h"
#include "platform/net/FakeGateway.h"
#include "reports/save/ReportNotice.h"
#include "support/DeskTest.h"

using namespace kesta;
using namespace kesta::net;
using namespace kesta::reports;
using kesta::test::FakeGateway;

namespace {

// Swaps the process-wide launcher for one that records, so no browser opens during a test.
// Launches are kept in call order, and both ways of opening an address end up in the same list.
class BrowserTest : public kesta::test::DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        BrowserLauncher recorder;
        recorder.startDetached = [this](const QString& program, const QStringList& args) {
            launches << BrowserLaunch{program, args};
            return true;
        };
        recorder.openUrl = [this](const QString& url) {
            // An empty program marks a launch that went through the desktop's own opener; the
            // tests tell the two ways apart by it.
            launches << BrowserLaunch{QString(), {url}};
            return true;
        };
        setBrowserLauncher(recorder);
    }
    void TearDown() override
    {
        // The recorder's lambdas hold this fixture's pointer, so they must be replaced before the
        // fixture is destroyed.
        setBrowserLauncher({});
        DeskTest::TearDown();
    }
    QList<BrowserLaunch> launches;
};

LinkConfig links()
{
    LinkConfig l;
    l.whatsAppChat = QStringLiteral("https://chat.example.test/send?phone=");
    l.webMail = QStringLiteral("https://mail.example.test/");
    l.makerPage = QStringLiteral("https://maker.example.test/");
    return l;
}

}  // namespace

// The program path contains a blank and must still arrive whole, with the address as its single
// argument. The mobile number loses its outer blanks and gets 91 in front.
TEST_F(BrowserTest, ChatButtonStartsTheBrowserWithTheAddressAsOneArgument)
{
    const QString browser = QStringLiteral("/opt/browsers/my browser/chrome");
    ASSERT_TRUE(openChat(browser, links(), QStringLiteral("  9876543210 ")));
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0].program, browser);
    EXPECT_EQ(launches[0].args, QStringList{"https://chat.example.test/send?phone=919876543210"});

    // Without a browser set, the desktop opens the address.
    ASSERT_TRUE(openWebMail(QStringLiteral("  "), links()));
    EXPECT_EQ(launches[1].program, QString());
    EXPECT_EQ(launches[1].args, QStringList{"https://mail.example.test/"});
    ASSERT_TRUE(openMakerPage(browser, links()));
    EXPECT_EQ(launches[2].args, QStringList{"https://maker.example.test/"});
}

TEST_F(BrowserTest, NothingStartsForAWrongNumberOrAddress)
{
    // Only outer blanks are forgiven: a blank in the middle, an eleventh digit, or a letter among
    // ten characters each refuse the number.
    for (const char* mobile : {"", "98765 43210", "98765432101", "9876543210;rm -rf ~", "987654321x"}) {
        // A refused number shows one prompt, so the expectation is queued anew for each round.
        prompts.expect(kMobileNotCorrect);
        EXPECT_FALSE(openChat(QStringLiteral("chrome"), links(), QString::fromLatin1(mobile))) << mobile;
    }
    LinkConfig none;
    prompts.expect(kNoChatAddress);
    EXPECT_FALSE(openChat(QStringLiteral("chrome"), none, QStringLiteral("9876543210")));
    EXPECT_FALSE(openWebMail(QStringLiteral("chrome"), none));
    // Only web addresses are handed to a program.
    EXPECT_FALSE(openInBrowser(QStringLiteral("chrome"), QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(openInBrowser(QStringLiteral("chrome"), QStringLiteral("--disable-web-security")));
    EXPECT_TRUE(launches.isEmpty());
    prompts.verifyDone();
}

TEST_F(BrowserTest, ReportReadySmsReachesTheGateway)
{
    FakeGateway fake;
    ASSERT_TRUE(fake.listening());
    setSetting(QStringLiteral("DMSDR"), QStringLiteral("CTYLAB"));
    {
        // The block ends before the SMS is sent because QSettings writes its changes out when it
        // is destroyed, and the sending code has to find them in the file.
        QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SmsGateway/BaseAddress"), fake.baseAddress());
        ini.setValue(QStringLiteral("SmsGateway/AuthKey"), QStringLiteral("Ab1dE4cK5eU1hP5iK5dL8hO2yF"));
    }
    std::optional<SmsResult> result;
    QObject context;
    prompts.expect(QStringLiteral(" MESSAGE SEND SUCCESSFULLY"));
    ASSERT_TRUE(sendReportReady(QStringLiteral(" 9876543210 "),
                                QStringLiteral("Hi ASHA Your Final Pathology Report with Lab No./Ref. No. 17  is Ready"),
                                &context, [&](const SmsResult& r) { result = r; }));
    // Sending only starts the request. The wait turns the event loop, on which the fake gateway
    // reads and answers and the callback fills result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    EXPECT_TRUE(result->ok()) << result->error.toStdString();
    ASSERT_EQ(fake.requests.size(), 1);
    const QByteArray body = fake.requests[0].body;
    EXPECT_TRUE(body.contains("&mobiles=919876543210&")) << body.toStdString();
    // Shows the encoding at work: the point becomes %2E, the slash %2F, and the two blanks after
    // 17 become two plus signs, not one.
    EXPECT_TRUE(body.contains("&message=Hi+ASHA+Your+Final+Pathology+Report+with+Lab+No%2E%2FRef%2E+No%2E+17++is+Ready&"))
        << body.toStdString();
    EXPECT_TRUE(body.contains("&sender=CTYLAB")) << body.toStdString();

    // A number that is not ten digits never reaches the gateway.
    prompts.expect(kMobileNotCorrect);
    // The refusal is immediate, and the request count below stays at the one from the first
    // message.
    EXPECT_FALSE(sendReportReady(QStringLiteral("91-98765"), QStringLiteral("x")));
    EXPECT_EQ(fake.requests.size(), 1);
    prompts.verifyDone();
}
