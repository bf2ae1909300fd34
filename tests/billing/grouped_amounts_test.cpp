// An amount typed with thousands separators ("1,181") is taken as the box then shows it: Enter
// writes it plain (1181) and that is what is stored, in every amount box and amount cell of
// the bill screens. A text that is still no amount ("150,50", a key the box lost) is refused at
// Enter in that box, with the box named, and stays there to be mended; a refusal that only
// the save meets (the box left without Enter) says which bill stays unsaved.
#include "billing/StoredBillFixture.h"

#include "billing/BillFigures.h"
#include "billing/FRMDUECOL.h"
#include "billing/SampleDraft.h"
#include "support/PrintCapture.h"
#include "common/NumberBox.h"

#include <QTest>

#include <optional>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

const QString kPaymentNotAnAmount = QStringLiteral("PAYMENT IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)");

class GroupedAmounts : public StoredBillScreenTest {
protected:
    // The receipts printed are caught, not sent to a printer.
    void SetUp() override
    {
        StoredBillScreenTest::SetUp();
        caught.emplace(pages);
    }
    void TearDown() override
    {
        caught.reset();
        StoredBillScreenTest::TearDown();
    }
    QList<PageModel> pages;
    std::optional<CaughtPrints> caught;
    // A bill of ALP (150) for RAVI.
    FRMBILL* billOfAlp()
    {
        FRMBILL* f = open();
        readyForTests(f);
        typeKeys(QStringLiteral("alk"));
        pressKey(Qt::Key_Return);
        f->txtname->setText(QStringLiteral("RAVI"));
        return f;
    }
    // Where a case types: an amount box, or a figure cell of the first line.
    struct Place {
        QLineEdit* box = nullptr;
        int column = 0;
    };
    // Types into the place, its text replaced, and presses Enter.
    static void typeAndEnter(BillScreen* f, const Place& at, const QString& typed)
    {
        if (at.box) {
            at.box->setFocus();
            at.box->selectAll();
        } else {
            f->MF2->setFocus();
            f->MF2->setCell(1, at.column);
        }
        typeKeys(typed);
        pressKey(Qt::Key_Return);
    }
    static QString shownAt(BillScreen* f, const Place& at)
    {
        return at.box ? at.box->text() : f->MF2->TextMatrix(1, at.column);
    }
    qint64 storedBills() { return column(QStringLiteral("SELECT COUNT(*) FROM DSALE")).value(0).toLongLong(); }
    // The dues screen on bill n of 05/03/2024, the day of the collection typed: the focus in
    // the amount paid.
    void loadDues(FRMDUECOL* f, int n)
    {
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTREF);
        f->TXTREF->selectAll();
        typeKeys(QString::number(n));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTRDT1);
        typeKeys(QStringLiteral("09032024"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtpay);
    }
    // Bill and reference n: ALP 1000 and BS 500 (net 1500), nothing paid at billing.
    void storeUnpaid(int n)
    {
        BillDraft d = numberedDraft(n);
        d.rows.clear();
        d.rows << line(QStringLiteral("ALP"), QStringLiteral("1000")) << line(QStringLiteral("BS"), QStringLiteral("500"));
        while (d.rows.size() < 104)
            d.rows << QStringList(15, QString());
        d.gross = d.net = d.due = QStringLiteral("1500.00");
        d.discountTyped = d.collection = d.payment = QStringLiteral("0");
        d.discountAmount = 0;
        d.outsideAmount = 0;
        const SaveResult r = saveBill(programDb(), d, SaveOptions{});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
};

}  // namespace

TEST_F(GroupedAmounts, OnTheNewBillEveryAmountTypedWithSeparatorsIsShownAndStoredPlain)
{
    // "1,181" and "1,250" in Amount Paid showed as 1181 and 1250 and were refused only at PRINT.
    FRMBILL* f = billOfAlp();
    const struct {
        Place at;
        const char *typed, *shown;
        QWidget* next;  // where Enter leads, the box taken
    } cases[] = {
        {{nullptr, ColRate}, "2,500", "2500", nullptr},
        {{f->txtdisp}, "1,000", "1000", f->TXTCOL_CH},
        {{f->TXTCOL_CH}, "1,050", "1050", f->txtpay},
        {{f->txtpay}, "1,181", "1181", f->Command6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeAndEnter(f, c.at, QString::fromLatin1(c.typed));
        EXPECT_EQ(shownAt(f, c.at), QString::fromLatin1(c.shown));
        if (c.next)
            EXPECT_EQ(focus(), c.next);
    }
    EXPECT_EQ(f->MF2->TextMatrix(1, ColAmount), "2500");
    EXPECT_EQ(f->LBLTOT->text(), "2500.00");
    EXPECT_EQ(f->lbldisamt->text(), "1000.00");
    EXPECT_EQ(f->LBLDISTOT->text(), "2550.00");
    EXPECT_EQ(f->lbldue->text(), "1369.00");
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(rows(QStringLiteral("SELECT RATE, AMOUNT, DISCP, D_COL_CH, PAYMENT FROM SALES")),
              QStringList{"2500.0|2500.0|1000|1050.0|1181.0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT GROSS, NET_AMOUNT, PAYMENT, DUES FROM DSALE")),
              QStringList{"2500.0|2550.0|1181.0|1369.0"});
}

TEST_F(GroupedAmounts, OnTheNewBillATextThatIsNoAmountIsRefusedAtEnterInItsBox)
{
    FRMBILL* f = billOfAlp();
    const struct {
        Place at;
        const char *typed, *kept, *message;
    } cases[] = {
        {{f->txtpay}, "150,50", "150,50", "PAYMENT IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)"},
        {{f->TXTCOL_CH}, "1,50,0", "1,50,0",
         "COLLECTION CHARGE IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)"},
        {{f->txtdisp}, "10,0", "10,0", "DISCOUNT IS NOT AN AMOUNT: TYPE IT IN DIGITS (300 OR 1,500)"},
        {{f->txtpay}, "2500000000", "2500000000", "PAYMENT IS TOO LARGE: THE BILL CANNOT STORE IT"},
        {{f->txtdisp}, "1O", "1", "DISCOUNT IS NOT AS TYPED: \"O\" WAS NOT TAKEN. TYPE IT AGAIN IN DIGITS"},
        {{f->txtpay}, "1Rs00", "100", "PAYMENT IS NOT AS TYPED: \"Rs\" WAS NOT TAKEN. TYPE IT AGAIN IN DIGITS"},
        {{nullptr, ColRate}, "25,00", "25,00", "RATE IS NOT A NUMBER: TYPE IT IN DIGITS (150 OR 62.50)"},
        {{nullptr, ColQty}, "1,0", "1,0", "QTY IS NOT A NUMBER: TYPE IT IN DIGITS (1 OR 1.5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString cellBefore = c.at.box ? QString() : f->MF2->TextMatrix(1, c.at.column);
        prompts.expect(QString::fromLatin1(c.message));
        typeAndEnter(f, c.at, QString::fromLatin1(c.typed));
        prompts.verifyDone();
        // The text stays where it was typed, selected whole, for the user to mend.
        QLineEdit* box = c.at.box ? c.at.box : f->TEXT2;
        ASSERT_EQ(focus(), box);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(box->selectedText(), box->text());
        if (!c.at.box) {
            EXPECT_EQ(f->MF2->TextMatrix(1, c.at.column), cellBefore);
            pressKey(Qt::Key_Escape);
        } else {
            box->setText(QStringLiteral("0"));
            forgetRefusedKeys(box);
        }
    }
    EXPECT_EQ(storedBills(), 0);
}

TEST_F(GroupedAmounts, ARefusalTheSaveMeetsSaysWhichBillIsNotSaved)
{
    FRMBILL* f = billOfAlp();
    // On a single PC the bill shows the number it will be saved under.
    const QString bill = f->txtkot->isHidden() ? QStringLiteral("THE BILL OF RAVI")
                                               : QStringLiteral("BILL NO %1 OF RAVI").arg(f->txtkot->text());
    if (!f->txtkot->isHidden())
        EXPECT_EQ(f->txtkot->text(), "1");
    const struct {
        QLineEdit* box;
        const char *typed, *message;
    } cases[] = {
        {f->txtpay, "150,50", "PAYMENT IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)"},
        {f->txtdisp, "10.5", "DISCOUNT MUST BE A WHOLE NUMBER"},
        {f->txtage, "4O", "AGE IS NOT AS TYPED: \"O\" WAS NOT TAKEN. TYPE IT AGAIN IN DIGITS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Typed, and left for the button without Enter.
        c.box->setFocus();
        c.box->selectAll();
        typeKeys(QString::fromLatin1(c.typed));
        prompts.expect(QString::fromLatin1(c.message) + QLatin1Char('\n') + bill + QStringLiteral(" IS NOT SAVED"));
        f->Command3->click();
        prompts.verifyDone();
        EXPECT_EQ(storedBills(), 0);
        EXPECT_EQ(focus(), c.box);
        EXPECT_EQ(f->txtname->text(), "RAVI");
        c.box->setText(QStringLiteral("0"));
        forgetRefusedKeys(c.box);
    }
}

TEST_F(GroupedAmounts, TheScreensOfAStoredBillTakeAmountsWithSeparatorsAsShown)
{
    // Bills 57 and 58 (references 17 and 18): ALP 150 and BS 60, 100 paid.
    storeBill();
    storeBill(QStringLiteral("58"), QStringLiteral("18"));
    const struct {
        QString screen;
        const char *ref, *billNo;
    } screens[] = {{FRMBILLed::Name, "17", "57"}, {FRMBILLE::Name, "18", "58"}};
    for (const auto& [screen, ref, billNo] : screens) {
        SCOPED_TRACE(screen.toStdString());
        StoredBillScreen* f = openModify(screen);
        ASSERT_TRUE(f);
        loadByKeys(f, QString::fromLatin1(ref));
        ASSERT_EQ(f->txtname->text(), "RAVI");
        const bool charge = !f->TXTCOL_CH->isHidden();
        struct Case {
            Place at;
            const char *typed, *shown;
        };
        QList<Case> cases{{{nullptr, ColRate}, "1,500", "1500"}, {{f->txtdisp}, "1,000", "1000"}};
        if (charge)
            cases << Case{{f->TXTCOL_CH}, "1,050", "1050"};
        cases << Case{{f->txtpay}, "1,181", "1181"};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            typeAndEnter(f, c.at, QString::fromLatin1(c.typed));
            EXPECT_EQ(shownAt(f, c.at), QString::fromLatin1(c.shown));
        }
        EXPECT_EQ(focus(), f->Command6);
        // A text that is no amount is refused where it is typed.
        prompts.expect(kPaymentNotAnAmount);
        typeAndEnter(f, {f->txtpay}, QStringLiteral("11,81"));
        prompts.verifyDone();
        EXPECT_EQ(focus(), f->txtpay);
        typeAndEnter(f, {f->txtpay}, QStringLiteral("1,181"));
        // The modification screen offers the print; the edit screen saves only.
        if (screen == FRMBILLed::Name)
            prompts.answer(QStringLiteral("PRINT BILL"), false);
        f->Command6->click();
        prompts.verifyDone();
        EXPECT_EQ(rows(QStringLiteral("SELECT RATE, DISCP, D_COL_CH FROM SALES WHERE BILL_NO = %1 AND SL = 1")
                           .arg(QLatin1String(billNo))),
                  QStringList{QStringLiteral("1500.0|1000|%1").arg(charge ? "1050.0" : "0.0")});
        // What was paid is 1181 in all, the part taken today kept as a receipt of today where
        // the bill is of another day.
        const auto figures = billing::billFigures(programDb(), QString::fromLatin1(billNo).toLongLong(), false);
        ASSERT_TRUE(figures && figures->found);
        EXPECT_EQ(figures->paid(), billing::toPaise(1181));
        Forms().unload(screen);
        flushDeletes();
    }
}

TEST_F(GroupedAmounts, TheDuesScreenTakesTheAmountPaidWithSeparatorsAsShown)
{
    storeUnpaid(1);
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    loadDues(f, 1);
    // No amount: refused at Enter, in the receipt's words, and kept to be mended.
    prompts.expect(QStringLiteral("AMOUNT PAID IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)"));
    typeKeys(QStringLiteral("1,18"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(focus(), f->txtpay);
    EXPECT_EQ(f->txtpay->text(), "1,18");
    typeKeys(QStringLiteral("1,181"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtpay->text(), "1181");
    EXPECT_EQ(focus(), f->Command6);
    EXPECT_EQ(f->lbldue->text(), "319");
    f->Command3->setFocus();
    pressKey(Qt::Key_Space);  // PRINT
    ASSERT_TRUE(f->savedReceipt());
    EXPECT_EQ(rows(QStringLiteral("SELECT DUES_RECE, DUES_BAL FROM RECEIVE WHERE DREC_NO = 1")),
              QStringList{"1181.0|319.0"});
    EXPECT_EQ(f->txtpay->text(), "1181");
    prompts.verifyDone();
}

TEST_F(GroupedAmounts, TheDuesScreensSaveNamesTheReceiptNotSaved)
{
    storeUnpaid(1);
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    loadDues(f, 1);
    typeKeys(QStringLiteral("11,81"));
    f->Command3->setFocus();
    prompts.expect(QStringLiteral("AMOUNT PAID IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)\n"
                                  "NO RECEIPT IS SAVED FOR BILL NO 1 OF PATIENT 1"));
    pressKey(Qt::Key_Space);  // PRINT, the box left without Enter
    prompts.verifyDone();
    EXPECT_FALSE(f->savedReceipt());
    EXPECT_EQ(focus(), f->txtpay);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RECEIVE")), QStringList{"0"});
}
