// Where the report form's print choice appears after PRINT: where the settings put it, and
// inside the form whatever they hold, on both editions.
#include "reports/load_fixture.h"
#include "support/ReportDesk.h"

#include "platform/forms/Twips.h"

#include <QGroupBox>
#include <QListWidget>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

// Opens the report form on a stored bill, brings up its print choice by the keys and checks where
// the frame lands. Each case writes the two position settings and sets the edition before the form
// is opened, then unloads the form so the next one starts fresh. The frame must lie wholly inside
// the form, while the stored setting must keep the value as given, even one that was out of range.
class PrintChoicePlace : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMNT::Name, [] { return new FRMNT; });
        setSetting("D_RPT_TY_RNTM", 0);
        setSetting("D_BL_CL", 0);
        setSetting("D_DUE_RPT", 0);
        setSetting("D_END_RPT", 0);
        setSetting("D_MTHD_SHOW", 0);
        addTemplate({.test = "CBC", .tsCode = "5", .tCode = 1, .description = "HAEMOGLOBIN", .normal = "12 - 16",
                     .type = " ", .unit = "g/dl", .style = "N", .reportName = "HAEMATOLOGY"});
        addSale({.billNo = 4, .ref = "17", .sl = 1, .item = "CBC", .tsCode = "5", .name = "ROHAN DAS",
                 .title = "Mr. ", .sex = "Yrs./M"});
    }
    void TearDown() override
    {
        // The form registry outlives a single test, so the forms are unloaded and the edition set
        // back before the base fixture tears down.
        Forms().unloadAll();
        Forms().setEdition(Edition::Barcode);
        ReportLoadFixture::TearDown();
    }
    // PRINT on the loaded bill, by the keys: the print choice shows.
    FRMRP* printChoiceShown()
    {
        FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
        if (!f)
            return nullptr;
        // F10 moves the focus to Command1; Return then presses it and opens the frame.
        pressKey(Qt::Key_F10);
        EXPECT_EQ(QApplication::focusWidget(), f->Command1);
        pressKey(Qt::Key_Return);
        EXPECT_TRUE(f->Frame1->isVisible());
        return f;
    }
};

TEST_F(PrintChoicePlace, TheChoiceOpensInsideTheFormAndTheSettingStaysAsTyped)
{
    const struct {
        Edition edition;
        int left;
        int top;
        bool asSet;  // the frame stands where the setting puts it
    } cases[] = {
        {Edition::Barcode, 3000, 2600, true},
        {Edition::Barcode, 100000, 2600, false},
        {Edition::Barcode, -4000, 2600, false},
        {Edition::Barcode, 3000, 30000, false},
        {Edition::Barcode, 3000, -500, false},
        {Edition::Sms, 3000, 0, true},
        {Edition::Sms, 100000, 0, false},
        {Edition::Sms, -4000, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.edition == Edition::Sms ? "older " : "newer ") << c.left << ", " << c.top);
        Forms().setEdition(c.edition);
        setSetting("D_LEFT_CHW", c.left);
        setSetting("D_TOP_CHW", c.top);
        FRMRP* f = printChoiceShown();
        ASSERT_NE(f, nullptr);
        const QRect frame = f->Frame1->geometry();
        EXPECT_TRUE(f->rect().contains(frame)) << frame.x() << "," << frame.y() << " in " << f->width() << "x"
                                               << f->height();
        // The older edition takes only the left setting and stands at a fixed 120 twips from the
        // top: left 3000 and top 0 are expected at tw(3000), tw(120).
        if (c.asSet)
            EXPECT_EQ(frame.topLeft(),
                      QPoint(tw(c.left), c.edition == Edition::Sms ? tw(120) : tw(c.top)));
        // The choice is worked from the keys wherever it stands.
        EXPECT_EQ(QApplication::focusWidget(), f->RLIST);
        // Both the settings in memory and the stored row are read: with left 100000 the frame is
        // moved inside, but 100000 stays in each.
        EXPECT_EQ(S().G_D_LEFT_CHW, c.left);
        QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT D_LEFT_CHW FROM RPTSS"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), c.left);
        Forms().unload(FRMRP::Name);
        flushDeletes();
    }
}
