// The report desk's day list driven from the keyboard: a reference number typed on the list
// loads that bill, never the line that happened to be highlighted; Enter takes the line the
// cursor is on, the first one too, and the list closes once a reference is taken.
#include "reports/load_fixture.h"

#include "platform/forms/VbEvents.h"

#include <functional>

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
    FRMRP* openOnList(const QString& refInBox = {})
    {
        RP().SEL_REF_NO = refInBox;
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
        EXPECT_FALSE(f->MF2->isVisible());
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
    // The list has done its work: it no longer covers the results.
    EXPECT_FALSE(f->MF2->isVisible());
    // Nothing is loaded until the reference box is left.
    EXPECT_EQ(f->txtname->text(), "");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtname->text(), "SECOND");
}

// Enter, Enter, Enter from the date box: Enter on the highlighted first line takes its
// reference, also when the reference box still holds the last reference of a previous
// session, and the list closes over the results.
TEST_F(ReportDayListKeys, EnterOnTheHighlightedFirstLineLoadsIt)
{
    for (const QString refInBox : {QString(), QStringLiteral("2")}) {
        SCOPED_TRACE(refInBox.toStdString());
        FRMRP* f = openOnList(refInBox);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->MF2->CellBackColor(1, 1), kFocusRed);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
        EXPECT_EQ(f->TXTREF->text(), "1");
        EXPECT_EQ(RP().SEL_REF_NO, "1");
        EXPECT_FALSE(f->MF2->isVisible());
        pressKey(Qt::Key_Return);
        EXPECT_TRUE(f->billLoaded());
        EXPECT_EQ(f->txtname->text(), "FIRST");
        Forms().unload(FRMRP::Name);
        flushDeletes();
    }
}

// The first line is as much a choice as any other once the user has gone to it: by the
// arrows (away and back) or by a click.
TEST_F(ReportDayListKeys, TheFirstLineChosenByArrowsOrClickIsLoaded)
{
    const struct {
        const char* how;
        std::function<void(FRMRP*)> choose;
    } cases[] = {
        {"arrows",
         [](FRMRP*) {
             pressKey(Qt::Key_Down);
             pressKey(Qt::Key_Up);
         }},
        {"click",
         [](FRMRP* f) {
             const QRect cell = f->MF2->visualRect(f->MF2->model()->index(0, 2));
             QTest::mouseClick(f->MF2->viewport(), Qt::LeftButton, {}, cell.center());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        FRMRP* f = openOnList();
        ASSERT_NE(f, nullptr);
        c.choose(f);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
        EXPECT_EQ(f->TXTREF->text(), "1");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->txtname->text(), "FIRST");
        Forms().unload(FRMRP::Name);
        flushDeletes();
    }
}

// A fresh list starts on its first line: the line moved to on the day before does not carry
// over to the bills of the next date typed.
TEST_F(ReportDayListKeys, ANewDateStartsOnItsFirstLine)
{
    addSale({.billNo = 40, .date = QDate(2024, 3, 6), .ref = "1", .item = "ESR", .tsCode = "12", .name = "NEXT DAY"});
    FRMRP* f = openOnList();
    ASSERT_NE(f, nullptr);
    pressKey(Qt::Key_Down);
    f->TXTRDT->setFocus();
    pressKey(Qt::Key_Home);
    typeKeys("06032024");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->MF2);
    EXPECT_EQ(f->MF2->TextMatrix(1, 3), "NEXT DAY");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTREF->text(), "1");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtname->text(), "NEXT DAY");
}
