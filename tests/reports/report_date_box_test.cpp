// The report desk's date box after F7 has emptied it: the reference box never keeps the user
// from going back to type the date.
#include "reports/load_fixture.h"

#include <QApplication>

using namespace kesta;
using namespace kesta::test;

class ReportDateBox : public ReportLoadFixture {};

TEST_F(ReportDateBox, EmptiedDateCanAlwaysBeReachedFromTheReferenceBox)
{
    addSale({.billNo = 40, .date = {2024, 3, 5}, .ref = "5", .name = "MARCH PATIENT"});
    FRMRP* f = openReportDesk();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTRDT);
    pressKey(Qt::Key_F7);
    ASSERT_EQ(f->TXTRDT->displayText(), "  /  /    ");

    // Down arrow, Shift+Tab and a click: each reaches the date box at the first try, with
    // no message and the typed reference kept.
    for (const WayBack& w : waysBackTo(f->TXTRDT)) {
        SCOPED_TRACE(w.how);
        // Enter to the day's list; a digit typed there goes into the reference box.
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f->MF2);
        typeKeys("5");
        ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
        w.back();
        EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
        EXPECT_EQ(f->TXTREF->text(), "5");
        EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join('|').toStdString();
    }

    // The date typed there, the bill of that reference loads.
    loadBillByKeys(f, "05/03/2024", "5");
    EXPECT_EQ(f->txtname->text(), "MARCH PATIENT");
}
