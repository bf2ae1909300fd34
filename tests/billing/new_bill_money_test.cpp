// The new bill's money through the keys: every line amount made whole by the one rule however
// it was reached, a bill that totals its lines, a discount kept whole, and a doctor stored as
// the master holds it; what is stored agrees with what the screen showed and with the bill's
// figures as every reader takes them.
#include "billing/BillFormFixture.h"

#include "billing/BillFigures.h"
#include "billing/BillTotals.h"
#include "billing/BillPrint.h"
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
    // The printed bill says the same.
    const auto printed = readStoredBill(programDb(), bill);
    ASSERT_TRUE(printed);
    EXPECT_EQ((std::vector<Paise>{printed->money.gross, printed->money.net, printed->money.paidAtBilling,
                                  printed->money.due()}),
              (std::vector<Paise>{10000, 10000, 5000, 5000}));
}

TEST_F(NewBillMoney, ADiscountWithAFractionIsRefusedAtTheKeyAndByTheSaveAndAWholeOneIsStoredAsShown)
{
    struct Case {
        bool percent;
        const char *fraction, *message, *whole, *paid;
        // What the screen shows, and so what is stored and printed.
        const char *discount, *net, *due, *refund;
    };
    // ALP 150, TSH 400 and HAEMOGLOBIN 63: gross 613.
    for (const Case& c : std::initializer_list<Case>{
             // 61.3 off 613 leaves 551.7: the net 552, so the discount given is 61.
             {true, "10.5", "DISCOUNT % MUST BE A WHOLE NUMBER", "10", "600", "61.00", "552.00", "", "48.00"},
             {false, "12.50", "DISCOUNT MUST BE A WHOLE NUMBER", "12", "600.50", "12.00", "601.00", ".50", ""}}) {
        SCOPED_TRACE(c.fraction);
        setSetting(QStringLiteral("D_DIS_PER"), c.percent ? 1 : 0);
        FRMBILL* f = open();
        readyForTests(f);
        for (const char* name : {"alk", "tsh", "haem"}) {
            typeKeys(QString::fromLatin1(name));
            pressKey(Qt::Key_Return);
        }
        f->txtname->setText(QStringLiteral("RAVI"));
        const qint64 before = lastBill();

        // At the key: told, and the box keeps the text and the focus.
        prompts.expect(QString::fromLatin1(c.message));
        enterIn(f->txtdisp, QString::fromLatin1(c.fraction));
        prompts.verifyDone();
        EXPECT_EQ(focus(), f->txtdisp);
        EXPECT_EQ(f->txtdisp->text(), QString::fromLatin1(c.fraction));
        // The save key refuses it whole, saying the bill is not saved: nothing stored, the box
        // as it was.
        prompts.expect(refusedBySave(QString::fromLatin1(c.message), f));
        pressKey(Qt::Key_F2);
        prompts.verifyDone();
        EXPECT_EQ(lastBill(), before);
        EXPECT_EQ(focus(), f->txtdisp);
        EXPECT_EQ(f->txtdisp->text(), QString::fromLatin1(c.fraction));

        enterIn(f->txtdisp, QString::fromLatin1(c.whole));
        EXPECT_EQ(focus(), f->TXTCOL_CH);
        enterIn(f->txtpay, QString::fromLatin1(c.paid));
        EXPECT_EQ(f->lbldisamt->text(), QString::fromLatin1(c.discount));
        EXPECT_EQ(f->LBLDISTOT->text(), QString::fromLatin1(c.net));
        EXPECT_EQ(f->lbldue->text(), QString::fromLatin1(c.due));
        EXPECT_EQ(f->lblrefund->text(), QString::fromLatin1(c.refund));
        saveByKey(f);

        // Every stored figure is the one shown, and the bill's figures add up to them.
        const qint64 bill = lastBill();
        ASSERT_GT(bill, before);
        const auto amount = [](const char* shown) { return toPaise(amountOf(QString::fromLatin1(shown))); };
        EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT DISCP FROM SALES WHERE BILL_NO = ?"), {bill}),
                  QStringList{QString::fromLatin1(c.whole)});
        const QStringList discounts = column(QStringLiteral("SELECT DISTINCT DISCOUNT FROM SALES WHERE BILL_NO = ?"), {bill});
        ASSERT_EQ(discounts.size(), 1);
        EXPECT_EQ(toPaise(discounts.first().toDouble()), amount(c.discount));
        QSqlQuery q = db::exec(programDb(),
                               QStringLiteral("SELECT DISCOUNT, GROSS, NET_AMOUNT, DUES, AMT_REFUND FROM DSALE "
                                              "WHERE BILL_NO = ?"),
                               {bill});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(c.whole));
        EXPECT_EQ(toPaise(q.value(1).toDouble()), 61300);
        EXPECT_EQ(toPaise(q.value(2).toDouble()), amount(c.net));
        EXPECT_EQ(toPaise(q.value(3).toDouble()), amount(c.due));
        EXPECT_EQ(toPaise(q.value(4).toDouble()), amount(c.refund));
        const BillFigures b = figures(bill, c.percent);
        EXPECT_EQ(b.gross, 61300);
        EXPECT_EQ(b.discount, amount(c.discount));
        EXPECT_EQ(b.net, amount(c.net));
        EXPECT_EQ(b.gross - b.discount + b.charge, b.net);
        EXPECT_EQ(b.due(), amount(c.due));
        EXPECT_EQ(b.refund(), amount(c.refund));
        // The printed bill says the same.
        const auto printed = readStoredBill(programDb(), bill);
        ASSERT_TRUE(printed);
        EXPECT_EQ((std::vector<Paise>{printed->money.gross, printed->money.discount, printed->money.net,
                                      printed->money.due(), printed->money.refund()}),
                  (std::vector<Paise>{61300, amount(c.discount), amount(c.net), amount(c.due), amount(c.refund)}));
        Forms().unload(FRMBILL::Name);
        flushDeletes();
    }
}

TEST_F(NewBillMoney, ADoctorTakenFromTheListIsStoredAsTheMasterHoldsItAndTheDoctorsRegisterFindsTheBill)
{
    // The doctor master keeps an empty title as a blank.
    sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('DR. ANIL MEHTA', ' ', 10)"));
    G().CUR_USER_TYPE = QStringLiteral("ADM");
    FRMBILL* f = open();
    struct Case {
        const char* typed;  // empty: Enter on an empty box, which offers SELF
        const char* stored;
    };
    const QList<Case> cases{{"dr", "DR. ANIL MEHTA"}, {"ram", "Dr. RAMAN"}, {"seem", "SEEMA"}, {"", " SELF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        f->TXTSAMP->setFocus();
        typeKeys(QStringLiteral("g"));
        pressKey(Qt::Key_Return);
        f->TXTINV->setFocus();
        typeKeys(QString::fromLatin1(c.typed));
        pressKey(Qt::Key_Return);
        if (!*c.typed)
            pressKey(Qt::Key_Return);
        // It was "  DR. ANIL MEHTA": the blank title, a blank and the name.
        EXPECT_EQ(f->TXTINV->text(), QString::fromLatin1(c.stored));
        ASSERT_EQ(focus(), f->MF2);
        typeKeys(QStringLiteral("tsh"));
        pressKey(Qt::Key_Return);
        f->txtname->setText(QStringLiteral("RAVI"));
        saveByKey(f);
    }
    // A doctor added from the list with no title is taken as the master now holds him.
    f->TXTSAMP->setFocus();
    typeKeys(QStringLiteral("g"));
    pressKey(Qt::Key_Return);
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->DLIST);
    pressKey(Qt::Key_F3);
    auto* da = Forms().form<FRMDA>(FRMDA::Name);
    ASSERT_NE(da, nullptr);
    showActive(da);
    da->TXTD->setText(QStringLiteral("VIKRAM"));
    da->txtsn->setText(QStringLiteral("  "));  // the title list's blank entry
    da->txtsn->setFocus();
    pressKey(Qt::Key_Return);
    flushDeletes();
    showActive(f);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("VIKRAM"));
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->MF2);
    typeKeys(QStringLiteral("alk"));
    pressKey(Qt::Key_Return);
    f->txtname->setText(QStringLiteral("SITA"));
    saveByKey(f);

    EXPECT_EQ(column(QStringLiteral("SELECT DR_NAME FROM SALES ORDER BY BILL_NO")),
              (QStringList{"DR. ANIL MEHTA", "Dr. RAMAN", "SEEMA", " SELF", "VIKRAM"}));
    // The doctor-wise register names the doctor as its box shows him, and finds his bill.
    for (const char* doctor : {"DR. ANIL MEHTA", "VIKRAM"}) {
        registers::RegisterQuery query;
        query.from = query.to = QDate::currentDate();
        query.doctor = QString::fromLatin1(doctor);
        const auto reg = registers::readSalesRegister(programDb(), query);
        ASSERT_TRUE(reg);
        ASSERT_EQ(reg->bills.size(), 1) << doctor;
        EXPECT_EQ(reg->bills.first().doctor, QString::fromLatin1(doctor));
    }
}
