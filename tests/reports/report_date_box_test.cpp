// The report desk's date box after F7 has emptied it: the reference box never keeps the user
// from going back to type the date.
#include "reports/load_fixture.h"
#include "support/Retype.h"

#include <QApplication>
#include <functional>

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

TEST_F(ReportDateBox, ADateThatIsNoDateIsRefusedAndTheBoxKeepsTheFocus)
{
    addSale({.billNo = 40, .date = {2024, 3, 5}, .ref = "5", .name = "MARCH PATIENT"});
    FRMRP* f = openReportDesk();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTRDT);
    struct Leave {
        const char* how;
        std::function<void()> leave;
    };
    const QList<Leave> leaves = {{"Enter", [] { pressKey(Qt::Key_Return); }},
                                 {"Down", [] { pressKey(Qt::Key_Down); }},
                                 {"F10", [] { pressKey(Qt::Key_F10); }},
                                 {"click", [f] { f->txtname->setFocus(Qt::MouseFocusReason); }}};
    // No such day, no such month, the 29th of February of a common year, a day half typed,
    // a year not typed.
    for (const char* typed : {"57122026", "01132026", "29022026", "1", "0503"}) {
        for (const Leave& l : leaves) {
            SCOPED_TRACE(std::string(typed) + " " + l.how);
            retypeBox(f->TXTRDT, QString::fromLatin1(typed));
            f->MF2->hide();
            prompts.expect("DATE IS NOT CORRECT");
            l.leave();
            prompts.verifyDone();
            EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
            // No day list opens over the results.
            EXPECT_FALSE(f->MF2->isVisible());
        }
    }

    // A day that is one lists its bills, with no word.
    retypeBox(f->TXTRDT, "05032024");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF2);
    EXPECT_EQ(f->MF2->TextMatrix(1, 3), "MARCH PATIENT");
}
