// The report desk's day list driven from the keyboard: a reference number typed on the list
// loads that bill, never the line that happened to be highlighted.
#include "reports/load_fixture.h"

#include "platform/forms/VbEvents.h"

using namespace kesta;
using namespace kesta::test;

class ReportDayListKeys : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        addTemplate({.test = "ESR", .tsCode = "12", .description = "ESR"});
        const QDate day{2024, 3, 5};
        addSale({.billNo = 30, .date = day, .ref = "1", .item = "ESR", .tsCode = "12", .name = "FIRST"});
        addSale({.billNo = 31, .date = day, .ref = "2", .item = "ESR", .tsCode = "12", .name = "SECOND"});
        addSale({.billNo = 32, .date = day, .ref = "12", .item = "ESR", .tsCode = "12", .name = "TWELFTH"});
    }

    // Date typed and Enter: the day's list has the focus, its first line highlighted.
    FRMRP* openOnList()
    {
        auto* f = qobject_cast<FRMRP*>(Forms().show(FRMRP::Name));
        if (!f)
            return nullptr;
        showActive(f);
        pressKey(Qt::Key_Home);
        typeKeys("05032024");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->MF2);
        EXPECT_EQ(f->MF2->TextMatrix(1, 3), "FIRST");
        return f;
    }
};

TEST_F(ReportDayListKeys, ANumberTypedOnTheListLoadsThatBill)
{
    const struct {
        QString typed, name;
    } cases[] = {{"2", "SECOND"}, {"12", "TWELFTH"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        FRMRP* f = openOnList();
        ASSERT_NE(f, nullptr);
        typeKeys(c.typed);
        EXPECT_EQ(f->TXTREF->text(), c.typed);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->MF3);
        EXPECT_EQ(f->TXTBILL->text().isEmpty(), false);
        EXPECT_EQ(f->txtname->text(), c.name);
        EXPECT_EQ(f->TXTREF->text(), c.typed);
        Forms().unload(FRMRP::Name);
        flushDeletes();
    }
}

TEST_F(ReportDayListKeys, EnterOnTheListStillTakesTheLineChosenWithTheArrows)
{
    FRMRP* f = openOnList();
    ASSERT_NE(f, nullptr);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
    EXPECT_EQ(f->TXTREF->text(), "2");
    // Nothing is loaded until the reference box is left.
    EXPECT_EQ(f->txtname->text(), "");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtname->text(), "SECOND");
}
