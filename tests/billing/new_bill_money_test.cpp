// The new bill's money through the keys: every line amount made whole by the one rule however
// it was reached, a bill that totals its lines, a discount kept whole, and a doctor stored as
// the master holds it; what is stored agrees with what the screen showed and with the bill's
// figures as every reader takes them.
#include "billing/BillFormFixture.h"

#include "billing/BillFigures.h"
#include "billing/BillTotals.h"
#include "billing/FRMDA.h"
#include "registers/SalesRegister.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class NewBillMoney : public BillFormTest {
protected:
    // Types into a grid cell of the bill and confirms it with Enter.
    static void typeIntoCell(FRMBILL* f, int row, int col, const QString& typed)
    {
        f->MF2->setCell(row, col);
        f->MF2->setFocus();
        typeKeys(typed);
        pressKey(Qt::Key_Return);
    }
    // Types a box's text afresh and presses Enter in it.
    static void enterIn(QLineEdit* box, const QString& typed)
    {
        box->setFocus();
        box->clear();
        typeKeys(typed);
        pressKey(Qt::Key_Return);
    }
    // The save key of the discount box, the bill not printed.
    void saveByKey(FRMBILL* f)
    {
        f->txtdisp->setFocus();
        prompts.answer(QStringLiteral("PRINT BILL"), false);
        pressKey(Qt::Key_F2);
        prompts.verifyDone();
    }
    qint64 lastBill() { return column(QStringLiteral("SELECT MAX(BILL_NO) FROM DSALE")).value(0).toLongLong(); }
    BillFigures figures(qint64 billNo, bool percent = false)
    {
        const auto f = billFigures(programDb(), billNo, percent);
        EXPECT_TRUE(f && f->found) << billNo;
        return f.value_or(BillFigures{});
    }
};

}  // namespace

TEST_F(NewBillMoney, HalfRupeeLinesAreMadeWholeHoweverTheAmountIsReachedAndTheBillTotalsItsLines)
{
    price("CALCIUM", "104", 30, 30, 30, "6", "BIOCHEMISTRY", "2", "CA");
    FRMBILL* f = open();
    readyForTests(f);
    for (const char* name : {"haem", "calc"}) {
        typeKeys(QString::fromLatin1(name));
        pressKey(Qt::Key_Return);
    }
    // From the price list: 62.50 makes 63.
    ASSERT_EQ(lineOf(f, 1), QStringLiteral("HAEMOGLOBIN|1|62.5|63|0"));
    ASSERT_EQ(lineOf(f, 2), QStringLiteral("CALCIUM|1|30|30|0"));
    struct Case {
        int col;
        const char *typed, *line, *total;
    };
    for (const Case& c : std::initializer_list<Case>{
             // A typed amount with paise stood as typed: the bill said 99.50 for lines of 63 and 36.50.
             {4, "36.50", "CALCIUM|1|30|37|0", "100.00"},
             {3, "36.5", "CALCIUM|1|36.5|37|0", "100.00"},
             {2, "0.5", "CALCIUM|0.5|36.5|18|0", "81.00"},  // 18.25
             {3, "73", "CALCIUM|0.5|73|37|0", "100.00"},
             {4, "36.49", "CALCIUM|0.5|73|36|0", "99.00"},
             {4, "36.5", "CALCIUM|0.5|73|37|0", "100.00"}}) {
        SCOPED_TRACE(c.typed);
        typeIntoCell(f, 2, c.col, QString::fromLatin1(c.typed));
        EXPECT_EQ(lineOf(f, 2), QString::fromLatin1(c.line));
        // The gross is the plain sum of the lines as they stand.
        EXPECT_EQ(f->LBLTOT->text(), QString::fromLatin1(c.total));
    }
    f->txtname->setText(QStringLiteral("RAVI"));
    enterIn(f->txtpay, QStringLiteral("50"));
    EXPECT_EQ(f->LBLDISTOT->text(), QStringLiteral("100.00"));
    EXPECT_EQ(f->lbldue->text(), QStringLiteral("50.00"));
    saveByKey(f);

    // The lines, the bill's totals and its summary all say 100 with 50 due.
    const qint64 bill = lastBill();
    EXPECT_EQ(rows(QStringLiteral("SELECT ITEM, AMOUNT, TOT_AMT, DUE_AMT FROM SALES ORDER BY SL")),
              (QStringList{"HAEMOGLOBIN|63.0|100|50.0", "CALCIUM|37.0|100|50.0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT GROSS, NET_AMOUNT, DUES, AMT_REFUND FROM DSALE")),
              QStringList{"100.0|100.0|50.0|0.0"});
    const BillFigures b = figures(bill);
    EXPECT_EQ(b.gross, 10000);
    EXPECT_EQ(b.net, 10000);
    EXPECT_EQ(b.paidAtBilling, 5000);
    EXPECT_EQ(b.due(), 5000);
}
