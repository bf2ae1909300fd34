#include "support/DeskTest.h"

#include "common/FormNames.h"
#include "config/DataClearing.h"
#include "config/FRMCLEAN.h"
#include "data/Users.h"

#include <QCheckBox>
#include <QPushButton>

namespace kesta::test {
namespace {

class ClearingQuestion : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        G().LOGIN_USER_TYPE = users::SADM;
    }
};

// The question before clearing is asked with No as its default button: an Enter struck in
// passing clears nothing.
TEST_F(ClearingQuestion, ClearingDefaultsToNo)
{
    sql("INSERT INTO DNMK (DR_NAME, SN) VALUES ('DR A', '1')");
    auto* f = qobject_cast<FRMCLEAN*>(Forms().show(forms::FRMCLEAN));
    ASSERT_NE(f, nullptr);
    showActive(f);
    f->Check1->setChecked(true);
    config::ClearChoice c;
    c.doctors = true;
    const QString question = config::clearQuestion(c);
    prompts.answer(question, false);
    f->Command2_Click();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DNMK")), QStringList{"1"});
    prompts.verifyDone();
    EXPECT_TRUE(prompts.askedDefaultNo.contains(question)) << question.toStdString();
}

}  // namespace
}  // namespace kesta::test
