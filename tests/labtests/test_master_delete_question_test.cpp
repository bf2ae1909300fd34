// The test master's hidden delete asks before it removes a test, with No as the default
// button: an Enter struck in passing keeps the test. The same in both editions.
#include "labtests/TestMasterFixture.h"
#include "support/BoxKeys.h"

#include "data/Users.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class TestMasterDeleteQuestion : public TestMasterFixture, public ::testing::WithParamInterface<Edition> {
protected:
    Edition edition() const override { return GetParam(); }
};

}  // namespace

TEST_P(TestMasterDeleteQuestion, EnterOnTheQuestionKeepsTheTest)
{
    addHead(QStringLiteral("CBC"), 12);
    sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, TS_CODE, TS_TYPE) VALUES ('CBC', '12', 'Single')"));
    addLine("TSDT", QStringLiteral("CBC"), QStringLiteral("12"), 1, QStringLiteral("HB"));
    sql(QStringLiteral("INSERT INTO DNOTE (TS_CODE, DNT1) VALUES ('12', 'NOTE')"));
    const auto all = snapshot();
    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    ASSERT_NE(f, nullptr);
    G().LOGIN_USER_TYPE = users::SADM;
    const QString question = QStringLiteral("ARE YOU SURE TO DELETE ");
    {
        BoxKeys keys({{Qt::Key_Return}}, &prompts);
        f->Command1->click();
        EXPECT_EQ(keys.texts(), QStringList{question});
    }
    EXPECT_EQ(snapshot(), all);

    // Yes, chosen with its key, still deletes.
    {
        BoxKeys keys({{Qt::Key_Y}, {Qt::Key_Return}}, &prompts);
        f->Command1->click();
        EXPECT_EQ(keys.texts(), (QStringList{question, QStringLiteral("TEST IS DELETED SUCESSFULLY")}));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TNMK")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TSDT")), 0);
    prompts.verifyDone();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, TestMasterDeleteQuestion, ::testing::Values(Edition::Barcode, Edition::Sms),
                         [](const auto& info) {
                             return info.param == Edition::Sms ? std::string("Older") : std::string("Newer");
                         });
