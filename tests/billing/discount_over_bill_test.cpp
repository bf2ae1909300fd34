// A discount that would take the bill's net total below 0 (more than the lines and the
// collection charge, or more than 100 %) is refused on every screen that stores a bill, at
// Enter in the discount box and by the save, as a discount with a fraction is: told, the
// focus kept in the discount box, nothing stored. A bill an older file holds with a net below
// 0 owes nothing and gives back no more than was paid, on paper and in the figures.
#include "billing/StoredBillFixture.h"

#include "billing/BillFigures.h"
#include "billing/BillPrint.h"
#include "billing/DuesList.h"
#include "billing/PrintedTotals.h"
#include "common/Vb.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

const QString kOverAmount = QStringLiteral("DISCOUNT MUST NOT TAKE THE TOTAL BELOW 0");
const QString kOverPercent = QStringLiteral("DISCOUNT % MUST NOT TAKE THE TOTAL BELOW 0");

enum class Screen { NewBill, Modification, EditForm };

struct ScreenCase {
    Edition edition;
    Screen screen;
    const char* name;
};

class DiscountOverBill : public StoredBillScreenTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    Edition edition() const override { return GetParam().edition; }
    void SetUp() override
    {
        StoredBillScreenTest::SetUp();
        storeBill();  // bill 57, reference 17: 150 + 60 = 210, 100 paid
    }
    QString formName() const
    {
        switch (GetParam().screen) {
        case Screen::NewBill: return FRMBILL::Name;
        case Screen::Modification: return FRMBILLed::Name;
        case Screen::EditForm: return FRMBILLE::Name;
        }
        return {};
    }
    // The screen with a bill of 210 on it: typed by keys on the new bill, the stored bill
    // loaded by its reference on the others.
    BillScreen* openOnBill()
    {
        if (GetParam().screen == Screen::NewBill) {
            FRMBILL* f = open();
            if (!f)
                return nullptr;
            readyForTests(f);
            for (const char* name : {"alk", "blo"}) {
                typeKeys(QString::fromLatin1(name));
                pressKey(Qt::Key_Return);
            }
            f->txtname->setText(QStringLiteral("SITA"));
            return f;
        }
        StoredBillScreen* f = openModify(formName());
        if (f)
            loadByKeys(f, QStringLiteral("17"));
        return f;
    }
    QStringList stored() { return everyRow("SALES") + everyRow("DSALE"); }
};

}  // namespace

TEST_P(DiscountOverBill, ADiscountThatTakesTheNetBelowZeroIsRefusedAtEnterAndByTheSave)
{
    struct Case {
        bool percent;
        const char* charge;  // typed in the collection charge box first (none: left as it is)
        const char* typed;
        bool refused;
    };
    // The bill's lines make 210.
    const Case cases[] = {
        {false, nullptr, "300", true},
        {false, nullptr, "211", true},
        {false, nullptr, "210", false},  // a net of 0 is a bill given free
        {true, nullptr, "150", true},
        {true, nullptr, "101", true},
        {true, nullptr, "100", false},
        // The charge is added after the discount: only the net with it counts.
        {false, "50", "260", false},
        {false, "50", "261", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.percent ? " %" : "") + (c.charge ? " with a charge" : ""));
        setSetting(QStringLiteral("D_DIS_PER"), c.percent ? 1 : 0);
        BillScreen* f = openOnBill();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(amountOf(f->LBLTOT->text()), 210);
        if (c.charge) {
            if (!f->TXTCOL_CH->isVisible()) {
                Forms().unload(formName());
                flushDeletes();
                continue;  // the screen takes no charge
            }
            f->TXTCOL_CH->setFocus();
            f->TXTCOL_CH->selectAll();
            typeKeys(QString::fromLatin1(c.charge));
            pressKey(Qt::Key_Return);
        }
        const QStringList before = stored();
        f->txtdisp->setFocus();
        f->txtdisp->selectAll();
        typeKeys(QString::fromLatin1(c.typed));
        if (!c.refused) {
            pressKey(Qt::Key_Return);
            prompts.verifyDone();
            EXPECT_NE(focus(), f->txtdisp);
            EXPECT_GE(amountOf(f->LBLDISTOT->text()), 0);
            Forms().unload(formName());
            flushDeletes();
            continue;
        }
        const QString message = c.percent ? kOverPercent : kOverAmount;
        // Enter: told, the box keeps what was typed and the focus.
        prompts.expect(message);
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        EXPECT_EQ(focus(), f->txtdisp);
        EXPECT_EQ(f->txtdisp->text(), QString::fromLatin1(c.typed));
        // The box left by Tab, past its Enter: the save refuses the bill whole, with the same
        // words and the bill it leaves unsaved, and leads back to the box.
        pressKey(Qt::Key_Tab);
        prompts.expect(refusedBySave(message, f));
        f->Command3->click();
        prompts.verifyDone();
        EXPECT_EQ(focus(), f->txtdisp);
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(previews().isEmpty());
        Forms().unload(formName());
        flushDeletes();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreenThatStoresABill, DiscountOverBill,
                         ::testing::Values(ScreenCase{Edition::Barcode, Screen::NewBill, "NewBill"},
                                           ScreenCase{Edition::Sms, Screen::NewBill, "OlderNewBill"},
                                           ScreenCase{Edition::Barcode, Screen::Modification, "Modification"},
                                           ScreenCase{Edition::Sms, Screen::Modification, "OlderModification"},
                                           ScreenCase{Edition::Barcode, Screen::EditForm, "EditForm"}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

// The figures of a bill stored with a net below 0 (an older file's): nothing is owed, and what
// is given back is what was paid, never more; no cash taken or kept is below 0.
TEST(NegativeNetFigures, NothingIsOwedAndNoMoreIsGivenBackThanWasPaid)
{
    struct Case {
        double paid;
        Paise received;
        Paise refund, kept, taken;
    };
    // Lines of 210, a discount of 300: a net of -90.
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {50, 0, 5000, 0, 0},
        {50, 2000, 7000, 0, 0},
        {0, 2000, 2000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        SCOPED_TRACE(c.received);
        StoredMoney m;
        m.billNo = 9;
        m.addLine(210, QStringLiteral(" "), 300.0, 300, 0, c.paid);
        m.received = c.received;
        const BillFigures f = figuresOf(m, false);
        EXPECT_EQ(f.net, -9000);
        EXPECT_EQ(f.due(), 0);
        EXPECT_EQ(f.refund(), c.refund);
        EXPECT_LE(f.refund(), f.paid());
        EXPECT_EQ(f.keptAtBilling(), c.kept);
        EXPECT_EQ(f.taken(), c.taken);
        EXPECT_EQ(f.taken(), f.paid() - f.refund());
    }
    // A bill paid beyond its net gives the rest back, out of the payment at billing.
    StoredMoney m;
    m.addLine(210, QStringLiteral(" "), 10.0, 10, 0, 250);
    const BillFigures f = figuresOf(m, false);
    EXPECT_EQ(f.refund(), 5000);
    EXPECT_EQ(f.keptAtBilling(), 20000);
}

class NegativeNetBill : public StoredBillScreenTest {};

// An older file's bill of 210 with a discount of 300 and nothing paid: neither layout prints a
// due or a refund, and the dues list counts no cash kept and no refund for it.
TEST_F(NegativeNetBill, PrintsNoDueOrRefundRowAndCountsNoCash)
{
    storeBill();
    sql("UPDATE SALES SET DISCP = 300, DISCOUNT = 300, PAYMENT = 0, DUE_AMT = 0 WHERE BILL_NO = 57");
    sql("UPDATE DSALE SET DISCOUNT = 300, NET_AMOUNT = -90, PAYMENT = 0, DUES = 0, AMT_REFUND = 90 WHERE BILL_NO = 57");
    const auto bill = readStoredBill(programDb(), 57);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->money.net, -9000);
    for (const BillLayout layout : {BillLayout::Letterhead, BillLayout::HeadingImage}) {
        SCOPED_TRACE(billLayoutName(layout, edition()).toStdString());
        const auto rpt = fillBill(*bill, layout, edition());
        ASSERT_TRUE(rpt);
        const PageModel m = rpt->pages();
        ASSERT_FALSE(m.pages.isEmpty());
        const QStringList totals = printedTotals(m.pages.first());
        EXPECT_EQ(totals, (QStringList{"TOTAL 210.00", "Disc. 300.00", "TOTAL -90.00", "Amount Paid 0.00"}));
    }
    const auto list = listDues(programDb(), QDate(2024, 3, 5), QDate(2024, 3, 5), false);
    ASSERT_TRUE(list);
    bool seen = false;
    for (const DuesListRow& row : list->rows) {
        if (row.kind != DuesListRow::Kind::Bill || row.billNo != 57)
            continue;
        seen = true;
        EXPECT_EQ(amountOf(row.cells[DlSale - 1]), 0);
        EXPECT_EQ(amountOf(row.cells[DlDue - 1]), 0);
        EXPECT_TRUE(Trim(row.cells[DlGrand - 1]).isEmpty() || amountOf(row.cells[DlGrand - 1]) == 0)
            << row.cells[DlGrand - 1].toStdString();
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(list->saleTotal, 0);
    EXPECT_EQ(list->refundTotal, 0);
    EXPECT_EQ(list->duesTotal, 0);
}
