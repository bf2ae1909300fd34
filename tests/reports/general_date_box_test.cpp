// The general report form's date box after F7 has emptied it: the reference box never keeps
// the user from going back to type the date its message asks for.
#include "load_fixture.h"

#include "common/FormNames.h"
#include "reports/general/FRMGN.h"

#include <QApplication>

namespace kesta::test {
namespace {

class GeneralDateBox : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(forms::FRMGN, [] { return new FRMGN; });
        sql(QStringLiteral("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, DV, PV, RPT_TYPE) VALUES (7, 'G', 'GENERAL', "
                           "'GENERAL EXAMINATION', 'GENERAL', 'Descriptive')"));
        addTemplate({.test = "GENERAL", .tCode = 1, .description = "Colour", .style = " "});
        addTemplate({.test = "GENERAL", .tCode = 2, .description = "END", .style = " "});
        addSale({.billNo = 11, .date = {2024, 3, 5}, .ref = "5", .item = "GENERAL", .tCode = "7",
                 .name = "RAVI KUMAR", .sex = "Yrs./M"});
        G().CUR_TEST_NAME = QStringLiteral("GENERAL");
        RP().SEL_REF_NO.clear();
    }
    void TearDown() override
    {
        Forms().unload(forms::FRMGN);
        flushDeletes();
        ReportLoadFixture::TearDown();
    }
};

TEST_F(GeneralDateBox, EmptiedDateCanAlwaysBeReachedFromTheReferenceBox)
{
    auto* f = qobject_cast<FRMGN*>(Forms().show(forms::FRMGN));
    ASSERT_NE(f, nullptr);
    showActive(f);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTRDT);
    pressKey(Qt::Key_F7);
    ASSERT_EQ(f->TXTRDT->displayText(), "  /  /    ");

    // Down arrow, Shift+Tab and a click: each reaches the date box at the first try, with
    // no message and the typed reference kept.
    for (const WayBack& w : waysBackTo(f->TXTRDT)) {
        SCOPED_TRACE(w.how);
        pressKey(Qt::Key_Return);  // no date, no list: on to the reference box
        ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
        f->TXTREF->selectAll();
        typeKeys("5");
        w.back();
        EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
        EXPECT_EQ(f->TXTREF->text(), "5");
        EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join('|').toStdString();
    }

    // The date typed there, Enter on the reference loads its bill.
    pressKey(Qt::Key_Home);
    typeKeys("05032024");
    f->TXTREF->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtname->text(), "RAVI KUMAR");
}

}  // namespace
}  // namespace kesta::test
