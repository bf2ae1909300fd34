// The general report form's date box: however it is left, the day's list is built again and
// takes the focus, a date that names no day listing nothing; after F7 has emptied it, the
// reference box never keeps the user from going back to type the date.
#include "load_fixture.h"
#include "support/Retype.h"

#include "common/FormNames.h"
#include "reports/general/FRMGN.h"

#include <QApplication>
#include <functional>

namespace kesta::test {
namespace {

class GeneralDateBox : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        addGeneralReport();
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
        // No date: the day's list shows empty with the focus; Enter on its empty row goes
        // on to the reference box.
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f->MF2);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
        typeKeys("5");
        w.back();
        EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
        EXPECT_EQ(f->TXTREF->text(), "5");
        EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join('|').toStdString();
    }

    // The date typed there, Up goes to the reference box, which loads its bill on the way.
    pressKey(Qt::Key_Home);
    typeKeys("05032024");
    pressKey(Qt::Key_Up);
    EXPECT_EQ(f->txtname->text(), "RAVI KUMAR");
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
}

// Every way out of the date box, Enter, Tab, a click, Up and Down, builds the day's list again
// (also after a load has hidden it) and puts the focus in it. A day with bills lists them under
// the headings; a date that names no day, or a date emptied by F7, lists nothing, with the focus
// in the empty list all the same. No message is shown.
TEST_F(GeneralDateBox, EveryWayOutOfTheDateBoxEndsOnTheDaysList)
{
    auto* f = qobject_cast<FRMGN*>(Forms().show(forms::FRMGN));
    ASSERT_NE(f, nullptr);
    showActive(f);
    struct Leave {
        const char* how;
        std::function<void()> leave;
    };
    const QList<Leave> leaves = {{"Enter", [] { pressKey(Qt::Key_Return); }},
                                 {"Tab", [] { pressKey(Qt::Key_Tab); }},
                                 {"click", [f] { f->txtmr->setFocus(Qt::MouseFocusReason); }},
                                 {"click on the grid", [f] { f->MF3->setFocus(Qt::MouseFocusReason); }},
                                 {"Up", [] { pressKey(Qt::Key_Up); }},
                                 {"Down", [] { pressKey(Qt::Key_Down); }}};
    struct Day {
        const char* typed;  // nullptr: emptied by F7
        bool listed;
    };
    // A day of a bill; no such day; the 29th of February of a common year; a year not typed;
    // the box emptied.
    const Day days[] = {{"05032024", true}, {"32032024", false}, {"29022023", false}, {"0503", false}, {nullptr, false}};
    for (const Day& d : days) {
        for (const Leave& l : leaves) {
            SCOPED_TRACE(std::string(d.typed ? d.typed : "F7") + " " + l.how);
            f->TXTRDT->setFocus();
            if (d.typed) {
                retypeBox(f->TXTRDT, QLatin1String(d.typed));
            } else {
                pressKey(Qt::Key_F7);
                ASSERT_EQ(f->TXTRDT->displayText(), "  /  /    ");
            }
            ASSERT_EQ(QApplication::focusWidget(), f->TXTRDT);
            f->MF2->hide();  // as a load leaves it
            l.leave();
            EXPECT_EQ(QApplication::focusWidget(), f->MF2);
            EXPECT_TRUE(f->MF2->isVisible());
            EXPECT_EQ(f->MF2->TextMatrix(0, 1), d.listed ? QStringLiteral("REF. NO") : QString());
            EXPECT_EQ(f->MF2->TextMatrix(1, 1), d.listed ? QStringLiteral("5") : QString());
            EXPECT_EQ(f->MF2->TextMatrix(1, 3), d.listed ? QStringLiteral("RAVI KUMAR") : QString());
            // Nothing was loaded on the way: the reference box is empty.
            EXPECT_EQ(f->txtname->text(), QString());
            EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join('|').toStdString();
        }
    }
    EXPECT_TRUE(Forms().isLoaded(forms::FRMGN));
}

// Tab or Up from the date box passes through the reference box, whose leaving loads the bill it
// names for the date just typed: the list built on the way closes again with the load, and the
// focus stays in the reference box. A reference that finds nothing on that day is told, and the
// list keeps the focus, so a bill of the day can be taken from it.
TEST_F(GeneralDateBox, TabOrUpLoadsTheReferenceOnTheWay)
{
    setSetting(QStringLiteral("D_REF_DT"), 1);  // a bill is found on the date shown
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Up}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Up");
        RP().SEL_REF_NO = QStringLiteral("5");  // handed over by the report list
        auto* f = qobject_cast<FRMGN*>(Forms().show(forms::FRMGN));
        ASSERT_NE(f, nullptr);
        showActive(f);
        ASSERT_EQ(QApplication::focusWidget(), f->TXTRDT);
        ASSERT_EQ(f->TXTREF->text(), QStringLiteral("5"));

        retypeBox(f->TXTRDT, QStringLiteral("06032024"));
        prompts.expect(reports::general::kTestNotFound);
        pressKey(key);
        prompts.verifyDone();
        EXPECT_EQ(QApplication::focusWidget(), f->MF2);
        EXPECT_TRUE(f->MF2->isVisible());
        EXPECT_EQ(f->txtname->text(), QString());

        retypeBox(f->TXTRDT, QStringLiteral("05032024"));
        pressKey(key);
        EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
        EXPECT_FALSE(f->MF2->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
        EXPECT_EQ(prompts.shown.size(), 1) << prompts.shown.join('|').toStdString();
        Forms().unload(forms::FRMGN);
        flushDeletes();
        prompts.shown.clear();
    }
}

// A report typed for the loaded bill is not given up on the way through the reference box:
// with the date changed, Tab asks first, and No keeps the report with its bill and its date.
// With the date as loaded nothing is asked and nothing reloads: the focus goes to the list,
// whose Enter on the bill's own row leads back to the reference box with the report kept.
TEST_F(GeneralDateBox, AReportTypedIsKeptWhenTheDateBoxIsLeft)
{
    setSetting(QStringLiteral("D_REF_DT"), 1);
    auto* f = qobject_cast<FRMGN*>(Forms().show(forms::FRMGN));
    ASSERT_NE(f, nullptr);
    showActive(f);
    retypeBox(f->TXTRDT, QStringLiteral("05032024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->MF2);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
    ASSERT_EQ(QApplication::focusWidget(), f->MF3);
    f->MF3->setCell(1, 2);
    typeKeys(QStringLiteral("Straw"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("Straw"));

    retypeBox(f->TXTRDT, QStringLiteral("06032024"));
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    pressKey(Qt::Key_Tab);
    prompts.verifyDone();
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("Straw"));
    EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(f->TXTRDT->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(f->TXTREF->text(), QStringLiteral("5"));
    EXPECT_FALSE(f->MF2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);

    f->TXTRDT->setFocus(Qt::MouseFocusReason);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->MF2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("Straw"));
    EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(prompts.shown.size(), 1) << prompts.shown.join('|').toStdString();
}

}  // namespace
}  // namespace kesta::test
