/*
 * Tests the text message a lab sends about a stored bill, from building its text out of the bill's
 * rows to posting it and telling the user the outcome. The fixture points the ini file at a fake
 * gateway, so what would go out can be read back from its recorded requests. The sending tests
 * queue the expected message box first and then send, because the box comes up while the send is
 * being waited for.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "billing/SmsNotice.h"
#include "common/AppPaths.h"
#include "data/Settings.h"
#include "platform/net/FakeGateway.h"
#include "support/DeskTest.h"

using namespace kesta;
using namespace kesta::billing;
using kesta::test::FakeGateway;

namespace {

const QString kKey = QStringLiteral("Zy9xW8vU7tS6rQ5pO4nM3lK2jI");

class SmsNoticeTest : public kesta::test::DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // A fatal failure here skips the test body, so no test runs against a gateway address that
        // nobody answers.
        ASSERT_TRUE(fake.listening());
        setSetting(QStringLiteral("D_COMP_NAME"), QStringLiteral("CITY LAB"));
        setSetting(QStringLiteral("DMSDR"), QStringLiteral("CTYLAB"));
        // The settings object is destroyed when SetUp ends, which writes both values out before a
        // test body starts.
        QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SmsGateway/BaseAddress"), fake.baseAddress());
        ini.setValue(QStringLiteral("SmsGateway/AuthKey"), kKey);
    }

    // A bill of two tests as the bill form saves it, a collection charge making up its net.
    void saveBill(qint64 billNo, const QString& name, const QString& ref, const QString& mobile, double net)
    {
        const QStringList tests = {QStringLiteral("CBC"), QStringLiteral("LIPID PROFILE")};
        // The lines go in backwards: LIPID PROFILE first with SL 2, then CBC with SL 1. A notice
        // that lists CBC first therefore can't be relying on insertion order. Both rows carry the
        // same charge, net less the 200 gross, so a net of 950 stores 750.
        for (int i = 0; i < tests.size(); ++i)
            sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, AMOUNT, DREF, DMBN, TOT_AMT, "
                               "D_COL_CH) VALUES (?, '2026-03-14', ?, ?, ?, 100, ?, ?, 200, ?)"),
                {billNo, name, 2 - i, tests[1 - i], ref, mobile, net - 200});
        sql(QStringLiteral("INSERT INTO DSALE (BILL_NO, BILL_DT, NAME, GROSS, NET_AMOUNT, DREF) "
                           "VALUES (?, '2026-03-14', ?, 200, ?, ?)"),
            {billNo, name, net, ref});
    }

    // Sends and waits for the message box and the callback.
    net::SmsResult send(const QString& mobile, const QString& text)
    {
        std::optional<net::SmsResult> result;
        QObject context;
        // The callback writes to a local by reference, so the wait below has to come before the
        // return. If 10 seconds pass without an answer, the expectation fails and a default result
        // is returned instead of reading an empty optional.
        sendBillNotice(mobile, text, &context, [&](const net::SmsResult& r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        return result.value_or(net::SmsResult{});
    }

    FakeGateway fake;
};

}  // namespace

TEST_F(SmsNoticeTest, TheNoticeOfASavedBillGreetsThePatientListsTheTestsAndTheAmount)
{
    // The mobile is stored with a leading blank, which the notice must drop.
    saveBill(31, QStringLiteral("Ravi Kumar"), QStringLiteral("12"), QStringLiteral(" 9876543210"), 950);
    QString error;
    const auto notice = billNotice(programDb(), 31, &error);
    // Must be fatal, as the lines below dereference the notice.
    ASSERT_TRUE(notice) << error.toStdString();
    EXPECT_EQ(notice->mobile.toStdString(), "9876543210");
    EXPECT_EQ(notice->text.toStdString(),
              "Hi Ravi Kumar thanks for choosing CITY LAB your Lab Id/ Ref. No. 12 - CBC, LIPID PROFILE"
              " RS. 950.00 You will get a message when the report is ready");

    // The pieces the bill form writes as the bill is typed make the same text.
    EXPECT_EQ(noticeGreeting(QStringLiteral("Ravi Kumar"), QStringLiteral("12"))
                  + noticeTests({QStringLiteral("CBC"), QStringLiteral("LIPID PROFILE")})
                  + noticeAmount(QStringLiteral("950.00")),
              notice->text);
    EXPECT_EQ(noticeTests({QStringLiteral("CBC")}).toStdString(), "CBC");

    EXPECT_FALSE(billNotice(programDb(), 32, &error));
    EXPECT_EQ(error.toStdString(), "bill 32 is not stored");
}

TEST_F(SmsNoticeTest, SendingPostsTheNoticeWithTheSenderOfTheSettingsAndSaysItWasSent)
{
    fake.replyWith(200, R"({"message":"3763646c3058","type":"success"})");
    prompts.expect(QStringLiteral(" MESSAGE SEND SUCCESSFULLY"));
    const net::SmsResult r = send(QStringLiteral(" 9876543210 "), QStringLiteral("Hi Ravi - CBC RS. 950.00"));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(fake.requests.size(), 1);
    // The number is trimmed and gets 91 in front, blanks become plus signs, and the hyphen and
    // full stops are percent-encoded too.
    EXPECT_EQ(fake.requests.first().body,
              "authkey=" + kKey.toLatin1()
                  + "&mobiles=919876543210&message=Hi+Ravi+%2D+CBC+RS%2E+950%2E00&sender=CTYLAB&route=4");
}

TEST_F(SmsNoticeTest, AFailureIsToldAsAnErrorWithItsReason)
{
    const struct {
        const char* mobile;
        int status;
        QByteArray reply;
        const char* message;
        // Requests that must reach the gateway: a bad number is refused before anything is posted,
        // while an error text fails even under status 200.
        int requests;
    } cases[] = {
        {"9876543210", 200, "ERROR: Invalid sender", "ERROR the SMS gateway did not send the message: ERROR: Invalid sender", 1},
        {"9876543210", 503, "busy", "ERROR the SMS gateway answered with HTTP status 503: busy", 1},
        {"", 200, "5f2c6a0b", "ERROR no mobile number given", 0},
        {"98765-4321", 200, "5f2c6a0b", "ERROR the mobile number \"98765-4321\" is not a 10-digit number", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // One fake serves all the cases, so the count has to restart for each.
        fake.requests.clear();
        fake.replyWith(c.status, c.reply);
        prompts.expect(QString::fromUtf8(c.message));
        const net::SmsResult r = send(QString::fromUtf8(c.mobile), QStringLiteral("Hi Ravi"));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(fake.requests.size(), c.requests);
    }
}

TEST_F(SmsNoticeTest, WithoutAGatewayInTheIniNothingIsSentAndTheUserIsTold)
{
    // Removing the group name drops the address and the key together, and the temporary is gone,
    // its change written, before the send.
    QSettings(AppPaths::iniPath(), QSettings::IniFormat).remove(QStringLiteral("SmsGateway"));
    prompts.expect(QStringLiteral("ERROR the SMS gateway's address and key are not set in kesta.ini"));
    const net::SmsResult r = send(QStringLiteral("9876543210"), QStringLiteral("Hi Ravi"));
    EXPECT_EQ(r.status, net::SmsResult::Status::NotConfigured);
    EXPECT_TRUE(fake.requests.isEmpty());
}
