// The doctor and sales-person boxes of the register form: red when entered, white again at
// the first change of their text and when left.
#include "registers/OtherRegistersFixture.h"

#include "platform/forms/VbEvents.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class RegisterBoxColours : public OtherRegistersFixture {};

}  // namespace

TEST_F(RegisterBoxColours, TheDoctorAndSalesPersonBoxesTurnWhiteAtTheFirstChange)
{
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    for (QLineEdit* box : {f->TXTINV, f->TXT_SALES_PER}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(backColor(box), kFocusRed);
        // A letter that continues a doctor's name is a change of the text.
        typeKeys(QStringLiteral("r"));
        EXPECT_EQ(box->text(), QStringLiteral("r"));
        EXPECT_EQ(backColor(box), kWhite);
    }
    // A box that does not follow its changes stays red while typed in.
    f->TXTDT1->setFocus();
    QApplication::processEvents();
    typeKeys(QStringLiteral("0"));
    EXPECT_EQ(backColor(f->TXTDT1), kFocusRed);
}
