/*
 * Works the FRMSMS form against a fake gateway and checks which stored numbers it offers, what is
 * posted for each ticked one and what the user is told. SetUp stores the sender, the gateway's
 * address and key, and seven bills before a test opens the form. Sending goes on after the click,
 * so the tests wait until sending() is false and both the question and the result have been shown,
 * then read the recorded requests. The last test checks the cleaning of numbers alone, without a
 * form.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QSettings>
#include <QUrlQuery>

#include "common/AppPaths.h"
#include "common/FormNames.h"
#include "platform/net/FakeGateway.h"
#include "service/FRMSMS.h"
#include "service/ServiceStore.h"
#include "support/DeskTest.h"

using namespace kesta;
using kesta::test::FakeGateway;

namespace {

const QString kKey = QStringLiteral("Qw3rTy7uIo9pAs");

class BulkSmsTest : public kesta::test::DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        ASSERT_TRUE(fake.listening());
        setSetting(QStringLiteral("DMSDR"), QStringLiteral("CTYLAB"));
        QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SmsGateway/BaseAddress"), fake.baseAddress());
        ini.setValue(QStringLiteral("SmsGateway/AuthKey"), kKey);
        const struct {
            int bill;
            const char* name;
            // A QVariant, so that bill 7 can store a real NULL while bill 6 stores an empty text;
            // neither may appear in the list. Bills 2 and 3 share a number to show that it is
            // listed once.
            QVariant mobile;
        } lines[] = {
            {1, "ASHA", "9000000003"},    {2, "BINA", "9000000001"}, {3, "BINA AGAIN", "9000000001"},
            {4, "CHAND", "+91 90000 00002"}, {5, "DEV", "12345"},    {6, "EMPTY", ""},
            {7, "NULL", QVariant()},
        };
        for (const auto& l : lines)
            sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, AMOUNT, DREF, DMBN) "
                               "VALUES (?, '2026-03-14', ?, 1, 'CBC', 100, ?, ?)"),
                {l.bill, QString::fromLatin1(l.name), QString::number(l.bill), l.mobile});
        FRMSMS::setGatewayForTests(std::nullopt, 1);
    }
    void TearDown() override
    {
        // The override is set by a static call and so outlives the form; it is reset here so that
        // it does not reach later tests.
        FRMSMS::setGatewayForTests(std::nullopt, 0);
        DeskTest::TearDown();
    }
    FRMSMS* open() { return qobject_cast<FRMSMS*>(Forms().show(forms::FRMSMS)); }
    static QUrlQuery fields(const FakeGateway::Request& r)
    {
        // Form encoding may write a blank as "+", which QUrlQuery does not turn back. A real plus
        // sign arrives as %2B and is not touched by this replacement.
        QByteArray body = r.body;
        body.replace('+', "%20");
        return QUrlQuery(QString::fromLatin1(body));
    }
    FakeGateway fake;
};

}  // namespace

TEST_F(BulkSmsTest, EachDistinctNumberIsListedOnceAndOnlyMobileNumbersCanBeTicked)
{
    auto* f = open();
    ASSERT_TRUE(f);
    QStringList numbers, texts;
    for (int i = 0; i < f->List1->count(); ++i) {
        numbers << f->List1->item(i)->data(Qt::UserRole).toString();
        texts << f->List1->item(i)->text();
    }
    // Seven bills give four entries, ordered by the stored number as text: "+91..." before "12345"
    // before "9000000001". The shared number keeps the name BINA of the earlier bill.
    EXPECT_EQ(texts, (QStringList{"CHAND  +91 90000 00002", "DEV  12345  (NOT A MOBILE NUMBER)", "BINA  9000000001",
                                  "ASHA  9000000003"}));
    // The item's data holds the cleaned ten digits, and is empty for a number that cannot be sent
    // to.
    EXPECT_EQ(numbers, (QStringList{"9000000002", "", "9000000001", "9000000003"}));
    EXPECT_FALSE(f->List1->item(1)->flags() & Qt::ItemIsUserCheckable);
}

TEST_F(BulkSmsTest, SendsTheTickedNumbersFieldByFieldInUtf8)
{
    auto* f = open();
    ASSERT_TRUE(f);
    f->Command4_Click();  // SELECT ALL ticks every mobile number
    // Text outside ASCII tests the UTF-8 encoding, and the "&" tests the escaping: sent raw, it
    // would end the message field after "5th ".
    f->TXT_MSG->setText(QStringLiteral("नमस्ते: camp on 5th & 6th"));
    prompts.answer(QStringLiteral("SEND THIS MESSAGE TO 3 MOBILE NUMBER(S)?"), true);
    prompts.expect(QStringLiteral(" MESSAGE SEND SUCCESSFULLY"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->sending() && prompts.shown.size() == 2; }, 15000));
    ASSERT_EQ(fake.requests.size(), 3);
    QStringList mobiles;
    for (const FakeGateway::Request& r : fake.requests) {
        EXPECT_EQ(r.method, QByteArray("POST"));
        EXPECT_EQ(r.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        const QUrlQuery q = fields(r);
        EXPECT_EQ(q.queryItemValue(QStringLiteral("authkey"), QUrl::FullyDecoded), kKey);
        EXPECT_EQ(q.queryItemValue(QStringLiteral("message"), QUrl::FullyDecoded),
                  QStringLiteral("नमस्ते: camp on 5th & 6th"));
        EXPECT_EQ(q.queryItemValue(QStringLiteral("sender"), QUrl::FullyDecoded), QStringLiteral("CTYLAB"));
        EXPECT_EQ(q.queryItemValue(QStringLiteral("route"), QUrl::FullyDecoded), QStringLiteral("4"));
        mobiles << q.queryItemValue(QStringLiteral("mobiles"), QUrl::FullyDecoded);
    }
    // The order is that of the list, and each number gets 91 in front: 9000000002 goes out as
    // 919000000002.
    EXPECT_EQ(mobiles, (QStringList{"919000000002", "919000000001", "919000000003"}));
    EXPECT_EQ(f->Replies->count(), 3);
}

TEST_F(BulkSmsTest, AFailureMidwayNamesTheNumbersSentAndNotSent)
{
    auto* f = open();
    ASSERT_TRUE(f);
    f->Command4_Click();
    f->TXT_MSG->setText(QStringLiteral("Lab closed on Sunday"));
    prompts.answer(QStringLiteral("SEND THIS MESSAGE TO 3 MOBILE NUMBER(S)?"), true);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    // The reply is changed only once the first request has arrived, so the first number succeeds
    // and the second one meets the error.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.requests.size() >= 1; }, 10000));
    // The HTTP status stays 200, so the failure can be recognised only from the reply's body.
    fake.replyWith(200, "{\"type\":\"error\",\"message\":\"Insufficient balance\"}");
    prompts.expect(QStringLiteral("MESSAGE NOT SENT TO ALL NUMBERS: the SMS gateway did not send the message: "
                                  "Insufficient balance\n\nSENT TO (1): 9000000002\n"
                                  "NOT SENT TO (2): 9000000001, 9000000003"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->sending() && prompts.shown.size() == 2; }, 15000));
    // Sending stops at the first failure: the third number is never requested, yet the message
    // counts it among those not sent.
    EXPECT_EQ(fake.requests.size(), 2);
    ASSERT_EQ(f->Replies->count(), 2);
    EXPECT_TRUE(f->Replies->item(1)->text().startsWith(QStringLiteral("9000000001 - NOT SENT: ")));
}

TEST_F(BulkSmsTest, NothingIsSentWithoutATickOrAText)
{
    auto* f = open();
    ASSERT_TRUE(f);
    f->TXT_MSG->setText(QStringLiteral("hello"));
    prompts.expect(QStringLiteral("TICK THE MOBILE NUMBERS TO SEND TO"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    f->List1->item(0)->setCheckState(Qt::Checked);
    f->TXT_MSG->clear();
    prompts.expect(QStringLiteral("TYPE THE MESSAGE FIRST"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    // The message is still empty here, so the expected box also shows that the row range is
    // checked before the text.
    f->TXTF->setText(QStringLiteral("5"));
    f->TXTTO->setText(QStringLiteral("3"));
    prompts.expect(QStringLiteral("YOUR TO ROW VALUE IS MUST GREATER THAN FROM ROW VALUE"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    // Lets the event loop run for a moment, so that a request sent by mistake would arrive before
    // the list is found empty.
    QTest::qWait(50);
    EXPECT_TRUE(fake.requests.isEmpty());
}

TEST(MobileNumbers, OnlyTenDigitIndianMobileNumbersPass)
{
    // Blanks and hyphens are dropped, and a leading +91, 91 or 0 is removed when ten digits
    // remain: 09876543210 gives 9876543210. An empty result means refused, as for 1876543210,
    // which has ten digits but begins with 1, and 98765432101, which has one digit too many.
    const struct {
        const char* stored;
        const char* number;
    } cases[] = {
        {"9876543210", "9876543210"}, {" 98765-43210 ", "9876543210"}, {"+919876543210", "9876543210"},
        {"919876543210", "9876543210"}, {"09876543210", "9876543210"}, {"12345", ""},
        {"1876543210", ""},            {"98765432101", ""},            {"RAVI 98765", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(service::tenDigitMobile(QString::fromUtf8(c.stored)), QString::fromUtf8(c.number)) << c.stored;
}
