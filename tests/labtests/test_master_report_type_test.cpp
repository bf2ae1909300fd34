// The test master's report type is one of its list's two types, and the rate boxes show the
// focus colour only while they hold the keys: the same in both editions.
#include "labtests/TestMasterFixture.h"

using namespace kesta;
using namespace kesta::test;

// Runs each test once per edition, taken from the test parameter, on a test master screen that
// openFilled has made ready to save, so that a test touches just the boxes it is about. The report
// type is tried first by Enter in its box and then by the save key, which refuses an unlisted type
// as well. The rates are walked through by Enter and left once by Tab. Results are read from the
// focus, the box colours and the stored BNMK rows.
class TestMasterReportType : public TestMasterFixture, public ::testing::WithParamInterface<Edition> {
protected:
    Edition edition() const override { return GetParam(); }
    // Returns null when the screen does not open, so callers assert on the pointer first. The
    // report type is left for the test to set.
    FRMTEJE* openFilled()
    {
        addHead(QStringLiteral("CBC"), 12, QStringLiteral("C"));
        FRMTEJE* f = openTest(QStringLiteral("CBC"));
        if (!f)
            return nullptr;
        f->TCODE->setText(QStringLiteral("12"));
        f->TXTTY->setText(QStringLiteral("Single"));
        f->TXTPR->setText(QStringLiteral("80"));
        f->txt_test_place->setText(QStringLiteral("IN SIDE"));
        // Only the newer edition has a report name, and it is needed to save.
        if (edition() == Edition::Barcode)
            f->TXT_RPT_NM->setText(QStringLiteral("CBC"));
        typeCell(f, 1, 2, QStringLiteral("HB"));
        typeCell(f, 2, 2, QStringLiteral("END"));
        return f;
    }
};

TEST_P(TestMasterReportType, EnterTakesOnlyAListedTypeAndSpellsItAsListed)
{
    FRMTEJE* f = openFilled();
    ASSERT_NE(f, nullptr);
    const struct {
        const char* typed;
        const char* taken;  // nullptr: the list opens, the box keeps the keys' text
    } cases[] = {
        {"Descriptive", "Descriptive"},
        {"value based", "Value Based"},
        {" DESCRIPTIVE ", "Descriptive"},
        {"HB", nullptr},
        {"Value", nullptr},
    };
    // The match ignores case and outer blanks but needs the whole text: " DESCRIPTIVE " becomes
    // "Descriptive", while "Value", a mere beginning of "Value Based", opens the list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A list left open by the case before would spoil the visibility check below.
        f->rptlist->hide();
        f->txtrpty->setFocus();
        f->txtrpty->setText(QString::fromLatin1(c.typed));
        pressKey(Qt::Key_Return);
        if (c.taken) {
            EXPECT_EQ(f->txtrpty->text(), QString::fromLatin1(c.taken));
            EXPECT_EQ(QApplication::focusWidget(), f->txt_test_place);
            EXPECT_FALSE(f->rptlist->isVisible());
        } else {
            EXPECT_EQ(QApplication::focusWidget(), f->rptlist);
            EXPECT_EQ(f->rptlist->currentRow(), 0);
            // The list starts on row 0 whatever was typed, so one Down reaches "Descriptive" on
            // row 1.
            pressKey(Qt::Key_Down);
            pressKey(Qt::Key_Return);
            EXPECT_EQ(f->txtrpty->text(), QStringLiteral("Descriptive"));
        }
    }
}

TEST_P(TestMasterReportType, ASaveRefusesAnUnlistedTypeAndStoresNone)
{
    FRMTEJE* f = openFilled();
    ASSERT_NE(f, nullptr);
    f->txtrpty->setText(QStringLiteral("HB"));
    refuseByKey(f, QStringLiteral("REPORT TYPE MUST BE Value Based OR Descriptive"));
    ASSERT_TRUE(Forms().isLoaded(FRMTEJE::Name));
    EXPECT_EQ(QApplication::focusWidget(), f->txtrpty);
    // The table holds no row before the save, so any row here would come from the refused one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BNMK")), 0);
    // A listed type, or none given, saves.
    f->txtrpty->setText(QStringLiteral("Descriptive"));
    saveByKey(f);
    EXPECT_FALSE(Forms().isLoaded(FRMTEJE::Name));
    EXPECT_EQ(column(QStringLiteral("SELECT RPT_TYPE FROM BNMK")), QStringList{"Descriptive"});
    prompts.verifyDone();
}

TEST_P(TestMasterReportType, TheRatesAreRedOnlyWhileTheyHoldTheKeys)
{
    FRMTEJE* f = openFilled();
    ASSERT_NE(f, nullptr);
    f->TXTPR->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTPR_CG);
    EXPECT_EQ(backColor(f->TXTPR_CG), kFocusRed);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTPR_LAB);
    EXPECT_EQ(backColor(f->TXTPR_CG), kWhite);
    EXPECT_EQ(backColor(f->TXTPR_LAB), kFocusRed);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTLINE);
    EXPECT_EQ(backColor(f->TXTPR_LAB), kWhite);
    // Left by a click or Tab, too.
    f->TXTPR_CG->setFocus();
    // Tab does not go through the Enter handling, so the colour has to change back when the focus
    // leaves.
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(backColor(f->TXTPR_CG), kWhite);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, TestMasterReportType, ::testing::Values(Edition::Barcode, Edition::Sms),
                         [](const auto& info) {
                             return info.param == Edition::Sms ? std::string("Older") : std::string("Newer");
                         });
