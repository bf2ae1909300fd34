// The older edition's new-bill form over an older-layout database: the reference check
// composes no bar-code text, a bill keeps only the UHID typed (a single blank for none) in
// either numbering mode, and the printed bill carries no bar code whatever the UHID holds.
#include "billing/BillFormFixture.h"

#include "billing/BillPrint.h"
#include "common/Dates.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

using namespace kesta;
using namespace kesta::test;

namespace {

// With these settings the UHID box is visible on the form. They are written after the base set-up
// and before a test opens the form.
class OlderBillForm : public BillFormTest {
protected:
    Edition edition() const override { return Edition::Sms; }
    void SetUp() override
    {
        BillFormTest::SetUp();
        setSetting(QStringLiteral("D_OTH_FLD_RPT"), 1);
        setSetting(QStringLiteral("D_EXF"), QStringLiteral("UHID"));
        setSetting(QStringLiteral("D_REQ_P"), 0);
        setSetting(QStringLiteral("D_BILL_PP"), 1);
    }
};

}  // namespace

TEST_F(OlderBillForm, TheReferenceCheckLeavesTheUhidAsTyped)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    // Reference 17 is taken by a bill dated today and 30 only by one from 2020, so the two tell a
    // same-day clash from an old use.
    sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, DREF) VALUES (5, ?, '17'), (6, '2020-01-01', '30')"),
        {isoDate(QDate::currentDate())});
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->TXTUHID->isVisible());
    // An empty box and a filled one are both tried, since composed text could show up as a filled
    // blank or as a changed value.
    for (const char* typed : {"", "ABC"}) {
        SCOPED_TRACE(typed);
        f->TXTUHID->setText(QString::fromLatin1(typed));
        // Used on the bill date: refused, the UHID untouched.
        f->TXTREF->setFocus();
        f->TXTREF->setText(QStringLiteral("17"));
        // The message is announced before the key press because it appears while the key is being
        // handled.
        prompts.expect(QStringLiteral("REF NO ALREADY EXSIST PLEASE ENTER ANOTHER REF NO"));
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        // Focus tells the outcome: a refused reference keeps the cursor in its box, an accepted
        // one moves it on to txtmob.
        EXPECT_EQ(focus(), f->TXTREF);
        EXPECT_EQ(f->TXTUHID->text(), QString::fromLatin1(typed));
        // Used only on another day: accepted, and still nothing is composed.
        f->TXTREF->setText(QStringLiteral("30"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(focus(), f->txtmob);
        EXPECT_EQ(f->TXTUHID->text(), QString::fromLatin1(typed));
    }
}

TEST_F(OlderBillForm, ABillStoresTheUhidTypedOrASingleBlankInEitherNumberingMode)
{
    const struct {
        int network;
        const char* typed;
        const char* stored;
    } cases[] = {{0, "", " "}, {0, "ABC", "ABC"}, {1, "", " "}, {1, "ABC", "ABC"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("network ") + std::to_string(c.network) + " typed '" + c.typed + "'");
        // The mode is set before the form opens, and the form is unloaded at the end of the pass,
        // so each case starts on a new form under its own mode.
        setSetting(QStringLiteral("D_BILL_NETWORK"), c.network);
        // The checks below read the whole of SALES, so rows left from the previous case would
        // spoil both the UHID list and the count.
        sql(QStringLiteral("DELETE FROM SALES"));
        sql(QStringLiteral("DELETE FROM DSALE"));
        FRMBILL* f = open();
        ASSERT_NE(f, nullptr);
        f->txtname->setFocus();
        typeKeys(QStringLiteral("RAVI"));
        pressKey(Qt::Key_Return);
        f->TXTUHID->setText(QString::fromLatin1(c.typed));
        twoTests(f);
        prompts.answer(QStringLiteral("PRINT BILL"), false);
        f->Command3->click();
        prompts.verifyDone();
        EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT DUHID FROM SALES")), QStringList{QString::fromLatin1(c.stored)});
        // SALES holds one row for each of the two tests on the bill; together with the single
        // DISTINCT value above, this shows that both rows carry the same UHID.
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"2"});
        Forms().unload(FRMBILL::Name);
    }
}

TEST_F(OlderBillForm, APrintedBillOfALargeBillNumberHasNoBarCodeWhateverItsUhid)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    // A bill number beyond the 16-bit range, with a UHID a bar code could carry.
    setSetting(QStringLiteral("D_BILL_NETWORK"), 0);
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    // 40000 is above 32767, the largest signed 16-bit value, so a number narrowed on its way to
    // the table would not come back as 40000.
    f->txtkot->setText(QStringLiteral("40000"));
    f->txtname->setFocus();
    typeKeys(QStringLiteral("RAVI"));
    pressKey(Qt::Key_Return);
    f->TXTUHID->setText(QStringLiteral("ABC123"));
    twoTests(f);
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    prompts.verifyDone();
    // Confirms that the UHID really was stored, so a missing bar code below cannot be put down to
    // an empty UHID.
    ASSERT_EQ(column(QStringLiteral("SELECT DISTINCT BILL_NO || '|' || DUHID FROM SALES")), QStringList{"40000|ABC123"});

    // Printing was declined on the form, so the report is filled from the stored bill and its
    // pages are inspected directly.
    const auto bill = billing::readStoredBill(programDb(), 40000);
    ASSERT_TRUE(bill);
    auto rpt = billing::fillBill(*bill, billing::BillLayout::Letterhead, edition());
    ASSERT_TRUE(rpt);
    const PageModel m = rpt->pages();
    // With no pages the loops below would pass without checking anything, and first() needs a page
    // to return.
    ASSERT_GE(m.pageCount(), 1);
    for (const Page& p : m.pages)
        for (const PageItem& it : p.items)
            EXPECT_NE(it.kind, PageItem::Kind::Barcode) << it.control.toStdString();
    // Looks the item up by name as well, so a LBL_BARCODE item of another kind on the first page
    // would also fail.
    EXPECT_FALSE(m.pages.first().item("LBL_BARCODE"));
}
