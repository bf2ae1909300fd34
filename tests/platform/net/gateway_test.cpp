/*
 * Sends messages through SmsGateway to a local fake and checks the bytes that go out, how replies
 * and failures are sorted into result states, and that the key stays out of errors and the log.
 * The encoder has a plain table test of its own; the other tests share a fixture that builds a
 * fresh fake, a config pointing at it and a valid message. A test sets the fake's behaviour first,
 * then sends, then looks at the result and the recorded requests. The fake answers on the test's
 * own thread, so this works only because sendAndWait() keeps the event loop running.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include "common/AppPaths.h"
#include "common/Log.h"
#include "platform/net/FakeGateway.h"
#include "platform/net/SmsGateway.h"
#include "platform/net/UrlEncode.h"
#include "support/DeskTest.h"

using namespace kesta;
using namespace kesta::net;
using kesta::test::FakeGateway;

namespace {

// Made of letters and digits only, so URL encoding leaves it unchanged and a test can look for it
// in a request body as it stands.
const QString kKey = QStringLiteral("Ab3dE5gH7jK9mN1pQ3sT5vX7zB");

// GoogleTest builds a new fixture for each test, so every test starts with its own port, an empty
// request list and the fake's default reply.
class GatewayTest : public kesta::test::DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // A fatal failure here keeps the test body from running, so a fake that could not listen
        // does not show up as a string of puzzling network errors.
        ASSERT_TRUE(fake.listening());
    }
    // The default limit is generous so that slow machines do not run into it; tests about waiting
    // pass a short one.
    SmsGatewayConfig config(int timeoutMs = 5000) const
    {
        SmsGatewayConfig c;
        c.baseAddress = fake.baseAddress();
        c.authKey = kKey;
        c.timeoutMs = timeoutMs;
        return c;
    }
    // Static, so that a lambda without captures can call it too.
    static SmsMessage message(const QString& text = QStringLiteral("Hi Ravi"))
    {
        SmsMessage m;
        m.mobiles = {QStringLiteral("9876543210")};
        m.text = text;
        m.sender = QStringLiteral("KESTAL");
        return m;
    }
    // A log that cannot be opened reads as empty, which would satisfy a check that something is
    // absent. Pair such checks with one for a text that must be there.
    QString logFile() const
    {
        QFile f(AppPaths::file(QStringLiteral("kesta.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    FakeGateway fake;
};

}  // namespace

// Input is read as UTF-8 and encoded byte by byte, so one character can give several escapes: the
// rupee sign's three bytes become %E2%82%B9.
TEST(SmsUrlEncode, KeepsLettersAndDigitsTurnsBlanksToPlusAndEncodesEveryOtherByte)
{
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"AZaz09", "AZaz09"},
        {"Hi Ravi Kumar", "Hi+Ravi+Kumar"},
        {"a&b=c", "a%26b%3Dc"},      // the body's own separators
        {"\r\n", "%0D%0A"},          // codes below 16 keep their leading 0
        {"\t", "%09"},
        {"-_.*", "%2D%5F%2E%2A"},    // not even the usual safe marks are kept
        {"%+", "%25%2B"},
        {"RS. 950.00", "RS%2E+950%2E00"},
        {"\x7f~", "%7F%7E"},
        {"caf\xc3\xa9", "caf%C3%A9"},           // UTF-8 bytes of a letter outside ASCII
        {"\xe2\x82\xb9 10", "%E2%82%B9+10"},   // the rupee sign
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLEncode(QString::fromUtf8(c.text)).toStdString(), c.encoded) << c.text;
}

// Compares the whole body, so the field order is fixed as well as the encoding. Outer blanks are
// cut from the numbers, 91 goes before each, and their comma is sent as %2C. The ampersand in the
// sender becomes %26 and therefore cannot begin a new field.
TEST_F(GatewayTest, PostsTheEncodedFormToTheGatewayPathAndTakesItsSuccessReply)
{
    fake.replyWith(200, "3763646c3058373530393138");
    SmsGateway gateway(config());
    SmsMessage m = message(QStringLiteral("Hi Ravi & co\r\nTests: CBC, LFT"));
    m.mobiles = {QStringLiteral(" 9876543210 "), QStringLiteral("9123456789")};
    m.sender = QStringLiteral("LAB&CO");
    const SmsResult r = gateway.sendAndWait(m);

    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(r.reply.toStdString(), "3763646c3058373530393138");
    ASSERT_EQ(fake.requests.size(), 1);
    const auto& req = fake.requests.first();
    EXPECT_EQ(req.method, "POST");
    // The question mark stays at the end of the path with nothing after it; all fields, the key
    // among them, travel in the body.
    EXPECT_EQ(req.target, "/api/sendhttp.php?");
    EXPECT_EQ(req.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(req.body, "authkey=" + kKey.toLatin1()
                            + "&mobiles=919876543210%2C919123456789"
                              "&message=Hi+Ravi+%26+co%0D%0ATests%3A+CBC%2C+LFT"
                              "&sender=LAB%26CO&route=4");
}

// A 200 alone does not mean sent: the body decides as well, in plain text or JSON. A 201 with a
// harmless body passes, while 500, 401 and 302 are refused by their status.
TEST_F(GatewayTest, OnlyASuccessfulReplyCountsAsSent)
{
    const struct {
        int status;
        QByteArray body;
        SmsResult::Status expected;
        const char* errorHas;
    } cases[] = {
        {200, "5f2c6a0b9d3e4f1a2b3c4d5e", SmsResult::Status::Sent, ""},
        {200, R"({"message":"3763646c30","type":"success"})", SmsResult::Status::Sent, ""},
        {201, "queued 42", SmsResult::Status::Sent, ""},
        {200, "ERROR: Invalid mobile number", SmsResult::Status::Refused, "Invalid mobile number"},
        {200, R"({"message":"Sender id not approved","type":"error"})", SmsResult::Status::Refused,
         "Sender id not approved"},
        {200, R"({"status":"failed"})", SmsResult::Status::Refused, "failed"},
        {200, "Authentication failure", SmsResult::Status::Refused, "Authentication failure"},
        {200, "   ", SmsResult::Status::Refused, "empty reply"},
        {500, "Internal error", SmsResult::Status::Refused, "HTTP status 500"},
        {401, "", SmsResult::Status::Refused, "HTTP status 401"},
        {302, "", SmsResult::Status::Refused, "HTTP status 302"},
    };
    // One gateway serves all the rows, so a refusal must leave nothing behind that affects the
    // next message.
    SmsGateway gateway(config());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString() + " / " + std::to_string(c.status));
        fake.replyWith(c.status, c.body);
        const SmsResult r = gateway.sendAndWait(message());
        EXPECT_EQ(r.status, c.expected) << r.error.toStdString();
        EXPECT_EQ(r.ok(), c.expected == SmsResult::Status::Sent);
        EXPECT_EQ(r.httpStatus, c.status);
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.errorHas))) << r.error.toStdString();
    }
    // One request per row: a refused message is not sent again by itself.
    EXPECT_EQ(fake.requests.size(), int(std::size(cases)));
}

// The limit of 400 ms shows as 0.4 seconds in the error. The recorded request proves that the
// message arrived and only the answer was missing.
TEST_F(GatewayTest, AGatewayThatDoesNotAnswerRunsIntoTheTimeLimit)
{
    fake.staySilent();
    SmsGateway gateway(config(400));
    QElapsedTimer clock;
    clock.start();
    const SmsResult r = gateway.sendAndWait(message());
    EXPECT_EQ(r.status, SmsResult::Status::Timeout);
    EXPECT_EQ(r.error.toStdString(), "the SMS gateway did not answer within 0.4 seconds");
    // The lower bound leaves room for a timer that fires slightly early; the upper one is the
    // fixture's default limit, so staying below it shows that the shorter limit was used.
    EXPECT_GE(clock.elapsed(), 350);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(fake.requests.size(), 1);
}

TEST_F(GatewayTest, NoConnectionOrABrokenOneIsANetworkError)
{
    fake.hangUp();
    SmsGateway hangsUp(config());
    // The fake takes the whole request and then drops the connection, so there is no status line
    // to report and httpStatus stays 0.
    const SmsResult broken = hangsUp.sendAndWait(message());
    EXPECT_EQ(broken.status, SmsResult::Status::NetworkError);
    EXPECT_EQ(broken.httpStatus, 0);

    // A port nobody listens on any more.
    QString closedAddress;
    {
        // The port was really in use a moment ago; destroying the fake at the end of the block
        // closes it, and a connection to it is then refused.
        FakeGateway gone;
        closedAddress = gone.baseAddress();
    }
    SmsGatewayConfig c = config();
    c.baseAddress = closedAddress;
    SmsGateway nobody(c);
    const SmsResult refused = nobody.sendAndWait(message());
    EXPECT_EQ(refused.status, SmsResult::Status::NetworkError);
    EXPECT_TRUE(refused.error.startsWith(QStringLiteral("could not reach the SMS gateway"))) << refused.error.toStdString();
}

// Two groups of refusals: a faulty message gives BadRequest, an unusable configuration
// NotConfigured. One wrong number refuses the whole message even when another is right, and a
// number that already carries 91 is refused, since the gateway adds that prefix itself.
TEST_F(GatewayTest, WhatCannotBeSentIsRefusedBeforeAnythingGoesOut)
{
    auto withMobiles = [](QStringList mobiles) {
        SmsMessage m = message();
        m.mobiles = std::move(mobiles);
        return m;
    };
    const struct {
        SmsMessage message;
        const char* error;
    } bad[] = {
        {withMobiles({}), "no mobile number given"},
        {withMobiles({QStringLiteral("   ")}), "no mobile number given"},
        {withMobiles({QStringLiteral("98765")}), "the mobile number \"98765\" is not a 10-digit number"},
        {withMobiles({QStringLiteral("919876543210")}), "the mobile number \"919876543210\" is not a 10-digit number"},
        {withMobiles({QStringLiteral("9876543210"), QStringLiteral("98765 43210")}),
         "the mobile number \"98765 43210\" is not a 10-digit number"},
        {message(QStringLiteral(" \r\n ")), "the message is empty"},
    };
    SmsGateway gateway(config());
    for (const auto& b : bad) {
        const SmsResult r = gateway.sendAndWait(b.message);
        EXPECT_EQ(r.status, SmsResult::Status::BadRequest);
        EXPECT_EQ(r.error.toStdString(), b.error);
    }

    const struct {
        QString address, key;
        const char* error;
    } unusable[] = {
        {QString(), kKey, "the SMS gateway's address and key are not set in kesta.ini"},
        {fake.baseAddress(), QStringLiteral("  "), "the SMS gateway's address and key are not set in kesta.ini"},
        {QStringLiteral("sms gateway"), kKey, "the SMS gateway's address in kesta.ini is not a web address"},
        {QStringLiteral("ftp://sms.example.in"), kKey, "the SMS gateway's address in kesta.ini is not a web address"},
        {QStringLiteral("http://sms.example.in"), kKey,
         "the SMS gateway's address in kesta.ini must begin with https://, so that its key is not sent in clear"},
    };
    // The configuration is handed over at construction, so each row needs a gateway of its own.
    // Plain http is refused for another host, although the fake's own http address on this
    // computer is accepted in the other tests.
    for (const auto& u : unusable) {
        SmsGatewayConfig c = config();
        c.baseAddress = u.address;
        c.authKey = u.key;
        SmsGateway g(c);
        const SmsResult r = g.sendAndWait(message());
        EXPECT_EQ(r.status, SmsResult::Status::NotConfigured) << u.address.toStdString();
        EXPECT_EQ(r.error.toStdString(), u.error);
    }
    // Covers both tables. The message rows and the blank-key row point at the fake, so a request
    // let through by mistake would be seen here.
    EXPECT_TRUE(fake.requests.isEmpty());
}

// Follows the key from the ini file to the request, where it must appear, and then through a
// refusal and a broken connection, where it must not. The address in the ini ends in a slash, yet
// the reply quoting it without one still has it replaced by [gateway].
TEST_F(GatewayTest, TheKeyAndAddressComeFromTheIniAndNeverShowInResultsOrTheLog)
{
    {
        // The inner block makes QSettings write the file before its permissions are checked and
        // fromIni() reads it.
        QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SmsGateway/BaseAddress"), fake.baseAddress() + QStringLiteral("/"));
        ini.setValue(QStringLiteral("SmsGateway/AuthKey"), kKey);
    }
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The file holds the key, so group and others may have no rights on it. This is checked before
    // fromIni(), so that call cannot be what set the rights.
    EXPECT_FALSE(QFile::permissions(AppPaths::iniPath()) & others);
    const SmsGatewayConfig c = SmsGatewayConfig::fromIni();
    EXPECT_EQ(c.authKey, kKey);
    EXPECT_TRUE(c.problem().isEmpty()) << c.problem().toStdString();

    // A gateway that quotes the key and its own address back in its refusal.
    fake.replyWith(403, "Invalid authkey " + kKey.toLatin1() + " for " + fake.baseAddress().toLatin1());
    SmsGateway gateway(c);
    const SmsResult r = gateway.sendAndWait(message());
    EXPECT_EQ(r.status, SmsResult::Status::Refused);
    ASSERT_EQ(fake.requests.size(), 1);
    EXPECT_TRUE(fake.requests.first().body.startsWith("authkey=" + kKey.toLatin1() + "&"));
    EXPECT_EQ(r.error.toStdString(),
              "the SMS gateway answered with HTTP status 403: Invalid authkey [key] for [gateway]");

    // A second kind of failure with the same gateway, because a network error's text is built
    // differently from a refusal and could name the address.
    fake.hangUp();
    const SmsResult broken = gateway.sendAndWait(message());
    EXPECT_EQ(broken.status, SmsResult::Status::NetworkError);

    const QString everything = logFile() + recentLog().join(QLatin1Char('\n')) + r.reply + broken.error;
    // Proves that the log was written and could be read; without it the two absence checks below
    // could pass on an empty text.
    EXPECT_TRUE(logFile().contains(QStringLiteral("SMS not sent")));
    EXPECT_FALSE(everything.contains(kKey));
    EXPECT_FALSE(everything.contains(QStringLiteral("127.0.0.1")));
}

TEST_F(GatewayTest, WaitingForTheGatewayKeepsTheEventLoopRunning)
{
    fake.staySilent();
    SmsGateway gateway(config(500));

    // send() returns at once; the answer comes through the callback.
    bool called = false;
    // The callback writes to a local variable, so the test must not leave before it has run; the
    // wait below is ten times the gateway's own limit.
    gateway.send(message(), [&](const SmsResult&) { called = true; });
    EXPECT_FALSE(called);
    ASSERT_TRUE(QTest::qWaitFor([&] { return called; }, 5000));

    // While sendAndWait waits for a quiet gateway, timers (and so painting and input)
    // still run.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    const SmsResult r = gateway.sendAndWait(message());
    EXPECT_EQ(r.status, SmsResult::Status::Timeout);
    // At 20 ms a tick, about 25 fit into the 500 ms wait. Asking for 5 allows for a busy machine
    // but still fails if the loop stands still.
    EXPECT_GE(ticks, 5);
}

// The key contains a slash, a plus and an equals sign, so its JSON and URL forms differ from the
// raw one. Replacing only the raw text would let those through. Either the key is replaced by
// [key] or the gateway's words are withheld; both outcomes are accepted.
TEST_F(GatewayTest, AKeyQuotedBackInAnyEncodingReachesNeitherTheErrorNorTheLog)
{
    // A key with the characters that encodings change.
    const QString key = QStringLiteral("Ab3/dE5+gH7=jK9/mN1");
    const QByteArray raw = key.toLatin1();
    // Works on a copy because replace() changes the array in place. JSON allows a slash to be
    // written as a backslash and a slash.
    const QByteArray json = QByteArray(raw).replace("/", "\\/");
    const QByteArray url = "Ab3%2FdE5%2BgH7%3DjK9%2FmN1";
    const QByteArray unicode = "\\u0041b3\\/dE5+gH7=jK9\\/mN1";
    const struct {
        int status;
        QByteArray body;
    } replies[] = {
        {200, "ERROR: Invalid authkey " + raw},
        {403, "Invalid authkey " + raw},
        {200, R"({"type":"error","message":"Invalid authkey )" + json + R"("})"},
        {401, R"({"type":"error","message":"Invalid authkey )" + json + R"("})"},
        {200, "error: authkey=" + url + "&route=4"},
        {403, "authkey=" + url},
        {200, R"({"type":"error","message":"bad key )" + unicode + R"("})"},
    };
    SmsGatewayConfig c = config();
    c.authKey = key;
    SmsGateway gateway(c);
    for (const auto& r : replies) {
        SCOPED_TRACE(r.body.toStdString());
        fake.replyWith(r.status, r.body);
        const SmsResult result = gateway.sendAndWait(message());
        EXPECT_EQ(result.status, SmsResult::Status::Refused);
        // The short fourth form catches a key that was decoded only halfway, with its slash still
        // escaped. Case is ignored because the hex digits of an escape may be written either way,
        // %2F or %2f.
        for (const QString& shown : {result.error, result.reply})
            for (const QByteArray& form : {raw, json, url, QByteArray("Ab3\\/dE5")})
                EXPECT_FALSE(shown.contains(QString::fromLatin1(form), Qt::CaseInsensitive)) << shown.toStdString();
        EXPECT_TRUE(result.error.contains(QStringLiteral("[key]")) || result.error.contains(QStringLiteral("withheld")))
            << result.error.toStdString();
    }
    ASSERT_EQ(fake.requests.size(), int(std::size(replies)));
    // The log tells that and why a message was not sent, never the gateway's words.
    const QString log = logFile();
    // Exactly one log entry per refused message, so none is dropped and none is reported twice.
    EXPECT_EQ(log.count(QStringLiteral("SMS not sent")), int(std::size(replies)));
    // The word authkey is no secret itself, but six of the seven replies contain it, so finding it
    // would show that a reply had been copied into the log.
    for (const QByteArray& form : {raw, json, url, QByteArray("Ab3\\/dE5"), QByteArray("authkey")})
        EXPECT_FALSE(log.contains(QString::fromLatin1(form), Qt::CaseInsensitive)) << form.toStdString();
}
