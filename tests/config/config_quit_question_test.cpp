// The configuration editor's quit question: Yes is the default while nothing typed would be
// lost, No once a box holds what was not saved.
#include "support/DeskTest.h"

#include "common/FormNames.h"
#include "config/FRM_CONFO.h"
#include "data/Users.h"

#include <QLineEdit>
#include <QPushButton>

namespace kesta::test {
namespace {

class ConfigQuitQuestion : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        G().LOGIN_USER_TYPE = users::SUADM;
    }
};

TEST_F(ConfigQuitQuestion, EscDefaultsToNoOnceSomethingUnsavedWouldBeLost)
{
    auto* f = qobject_cast<FRM_CONFO*>(Forms().show(forms::FRM_CONFO));
    ASSERT_NE(f, nullptr);
    showActive(f);
    const QString quit = QStringLiteral("DO WANT TO QUIT ");
    QLineEdit* top = f->box(QStringLiteral("TXT_TP_M"));

    // Nothing typed: Yes stays the default.
    top->setFocus();
    prompts.answer(quit, false);
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(prompts.askedDefaultNo.isEmpty());

    // A box changed and not saved: No is the default, and No keeps the typing.
    top->selectAll();
    typeKeys(QStringLiteral("999"));
    prompts.answer(quit, false);
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{quit});
    EXPECT_EQ(top->text(), QStringLiteral("999"));
    EXPECT_TRUE(Forms().isLoaded(forms::FRM_CONFO));

    // Typed back as it was: nothing would be lost.
    prompts.askedDefaultNo.clear();
    top->selectAll();
    typeKeys(QString::number(S().G_DTPM));
    prompts.answer(quit, false);
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(prompts.askedDefaultNo.isEmpty());

    // Once saved, the boxes hold what is stored: Yes is the default again.
    top->selectAll();
    typeKeys(QStringLiteral("700"));
    prompts.expect(QStringLiteral("DATA UPDATED SUCESSFULLY"));
    f->Command7_Click();
    top->setFocus();
    prompts.answer(quit, true);
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(prompts.askedDefaultNo.isEmpty());
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::FRM_CONFO));
    prompts.verifyDone();
}

}  // namespace
}  // namespace kesta::test
