#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

#include "common/AppPaths.h"
#include "platform/net/FakeGateway.h"
#include "platform/net/SmsGateway.h"
#include "support/DeskTest.h"

using namespace kesta;
using namespace kesta::net;
using kesta::test::FakeGateway;

namespace {

class SmsGatewayAddress : public kesta::test::DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        ASSERT_TRUE(fake.listening());
        fake.replyWith(200, "3763646c3058373530393138");
    }
    // Writes the address into kesta.ini as a lab would and sends one message with what the
    // program reads from there; the path the gateway was asked for, empty when none.
    QByteArray pathAskedFor(const QString& baseAddress)
    {
        {
            QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("SmsGateway/BaseAddress"), baseAddress);
            ini.setValue(QStringLiteral("SmsGateway/AuthKey"), QStringLiteral("k3yk3yk3y"));
        }
        fake.requests.clear();
        SmsGateway gateway(SmsGatewayConfig::fromIni());
        SmsMessage m;
        m.mobiles = {QStringLiteral("9876543210")};
        m.text = QStringLiteral("REPORT READY");
        m.sender = QStringLiteral("KESTAL");
        const SmsResult r = gateway.sendAndWait(m);
        EXPECT_TRUE(r.ok()) << baseAddress.toStdString() << ": " << r.error.toStdString();
        return fake.requests.isEmpty() ? QByteArray() : fake.requests.first().target;
    }
    // The listener in place of the site of an address, the address's path kept.
    QString onTheListener(const QString& address) const
    {
        const QUrl url(address);
        return fake.baseAddress() + url.path() + (url.hasQuery() ? QStringLiteral("?") + url.query() : QString());
    }

    FakeGateway fake;
};

}  // namespace

TEST_F(SmsGatewayAddress, TheAddressAsTheReadmeShowsItReachesTheSendPath)
{
    QFile readme(QStringLiteral(KESTA_TEST_SOURCE_DIR "/../README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch shown = QRegularExpression(QStringLiteral("^BaseAddress=(\\S+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(QString::fromUtf8(readme.readAll()));
    ASSERT_TRUE(shown.hasMatch()) << "the README shows no BaseAddress line";
    EXPECT_EQ(pathAskedFor(onTheListener(shown.captured(1))), "/api/sendhttp.php?") << shown.captured(1).toStdString();
}

TEST_F(SmsGatewayAddress, TheSendPathIsAddedOnceHoweverTheAddressIsWritten)
{
    const struct {
        const char* written;  // after the site's scheme, host and port
        const char* asked;
    } cases[] = {
        {"", "/api/sendhttp.php?"},
        {"/", "/api/sendhttp.php?"},
        {"/api/sendhttp.php", "/api/sendhttp.php?"},
        {"/api/sendhttp.php?", "/api/sendhttp.php?"},
        {"/api/sendhttp.php/", "/api/sendhttp.php?"},
        // A gateway that lives in a folder of its site keeps that folder.
        {"/sms", "/sms/api/sendhttp.php?"},
        {"/sms/", "/sms/api/sendhttp.php?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathAskedFor(fake.baseAddress() + QLatin1String(c.written)), c.asked) << c.written;
}
