// The report desk's date box takes the date typed as it gets the focus, on the older report
// form and the general form alike: as the form opens on it with today's date, and when Down
// from the reference box brings the user back to it with a date already typed. The digits
// typed at once are the date, and Enter lists that day's bills.
#include "load_fixture.h"

#include "common/FormNames.h"
#include "reports/general/FRMGN.h"

#include <QApplication>

namespace kesta::test {
namespace {

class ReportDateTyped : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        addGeneralReport();
        addTemplate({.test = "ESR", .tsCode = "12", .description = "ESR"});
        addSale({.billNo = 11, .date = {2024, 3, 5}, .ref = "5", .item = "GENERAL", .tsCode = "12", .tCode = "7",
                 .name = "RAVI KUMAR", .sex = "Yrs./M"});
        addSale({.billNo = 12, .date = {2024, 3, 6}, .ref = "1", .item = "GENERAL", .tsCode = "12", .tCode = "7",
                 .name = "NEXT DAY", .sex = "Yrs./F"});
    }
    void TearDown() override
    {
        Forms().unloadAll();
        flushDeletes();
        ReportLoadFixture::TearDown();
    }
};

TEST_F(ReportDateTyped, TheDateBoxTakesTheDateTypedAsItGetsTheFocus)
{
    struct Form {
        const char* name;
        QString formName;
        std::function<QLineEdit*(QWidget*)> date, ref;
        std::function<FlexGrid*(QWidget*)> list;
    };
    const Form forms[] = {
        {"older report form", FRMRP::Name, [](QWidget* w) -> QLineEdit* { return static_cast<FRMRP*>(w)->TXTRDT; },
         [](QWidget* w) -> QLineEdit* { return static_cast<FRMRP*>(w)->TXTREF; },
         [](QWidget* w) -> FlexGrid* { return static_cast<FRMRP*>(w)->MF2; }},
        {"general form", forms::FRMGN, [](QWidget* w) -> QLineEdit* { return static_cast<FRMGN*>(w)->TXTRDT; },
         [](QWidget* w) -> QLineEdit* { return static_cast<FRMGN*>(w)->TXTREF; },
         [](QWidget* w) -> FlexGrid* { return static_cast<FRMGN*>(w)->MF2; }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        // As the launcher opens a report form: for the general report's test, no reference.
        G().CUR_TEST_NAME = QStringLiteral("GENERAL");
        RP().SEL_REF_NO.clear();
        QWidget* f = Forms().show(form.formName);
        ASSERT_NE(f, nullptr);
        showActive(static_cast<VbForm*>(f));
        ASSERT_EQ(QApplication::focusWidget(), form.date(f));

        // As the form opens on today's date.
        typeKeys("05032024");
        EXPECT_EQ(form.date(f)->text(), "05/03/2024");
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), form.list(f));
        EXPECT_EQ(form.list(f)->TextMatrix(1, 3), "RAVI KUMAR");

        // Back from the reference box, the date typed before in the box.
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), form.ref(f));
        EXPECT_EQ(form.ref(f)->text(), "5");
        pressKey(Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), form.date(f));
        typeKeys("06/03/2024");
        EXPECT_EQ(form.date(f)->text(), "06/03/2024");
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), form.list(f));
        EXPECT_EQ(form.list(f)->TextMatrix(1, 3), "NEXT DAY");
        EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join('|').toStdString();

        Forms().unloadAll();
        flushDeletes();
    }
}

}  // namespace
}  // namespace kesta::test
