// Finishing a bill: the collection charge and the notice text, PRINT and the save key,
// what a refused save keeps, clearing for the next bill, and leaving the screen.
#include "billing/BillFormFixture.h"
#include "support/RecordingPrompter.h"

#include "common/Dates.h"
#include "platform/forms/VbEvents.h"

#include <QFileInfo>
#include <QPrinterInfo>

using namespace kesta;
using namespace kesta::test;

TEST_F(BillFormTest, TheAmountSentenceOfTheNoticeIsWrittenOnce)
{
    FRMBILL* f = open();
    twoTests(f);
    EXPECT_EQ(f->TXT_MSG->toPlainText(), QStringLiteral("Hi ALP, TSH"));
    struct Case {
        const char* charge;
        const char* box;
        const char* message;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"50", "50", "Hi ALP, TSH RS. 600.00 You will get a message when the report is ready"},
             {"80", "80", "Hi ALP, TSH RS. 630.00 You will get a message when the report is ready"},
             {"", "0", "Hi ALP, TSH RS. 550.00 You will get a message when the report is ready"},
             {"-20", "0", "Hi ALP, TSH RS. 550.00 You will get a message when the report is ready"}}) {
        f->TXTCOL_CH->setFocus();
        f->TXTCOL_CH->setText(QString::fromLatin1(c.charge));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTCOL_CH->text(), QString::fromLatin1(c.box)) << c.charge;
        EXPECT_EQ(f->TXT_MSG->toPlainText(), QString::fromLatin1(c.message)) << c.charge;
        EXPECT_EQ(focus(), f->txtpay);
    }
    // CLEAR MESSAGE BOX empties the text; the next amount goes in once.
    f->cmd_clear->click();
    EXPECT_TRUE(f->TXT_MSG->toPlainText().isEmpty());
    EXPECT_EQ(focus(), f->TXT_MSG);
    f->TXTCOL_CH->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_MSG->toPlainText(), QStringLiteral(" RS. 550.00 You will get a message when the report is ready"));
}

TEST_F(BillFormTest, ATotalTypedOverTheLinesIsRefusedAndThePercentDiscountAddsUp)
{
    setSetting(QStringLiteral("D_DIS_PER"), 1);
    FRMBILL* f = open();
    twoTests(f);  // 150 + 400
    ASSERT_EQ(f->LBLTOT->text(), QStringLiteral("550.00"));
    // A total other than the lines' sum would give the bill two totals: it is refused by Enter
    // and by leaving the box, and the sum is shown again; Enter goes on to the discount.
    for (const char* typed : {"1500.50", "800", "abc"}) {
        f->LBLTOT->setFocus();
        f->LBLTOT->setText(QString::fromLatin1(typed));
        prompts.expect(QStringLiteral("THE TOTAL IS THE SUM OF THE TEST AMOUNTS (550.00): CHANGE A TEST'S AMOUNT, OR "
                                      "GIVE A DISCOUNT"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->BILL_GROSS, 550) << typed;
        EXPECT_EQ(f->LBLTOT->text(), QStringLiteral("550.00")) << typed;
        EXPECT_EQ(focus(), f->txtdisp) << typed;
    }
    f->LBLTOT->setFocus();
    f->LBLTOT->setText(QStringLiteral("1005"));
    prompts.expect(QStringLiteral("THE TOTAL IS THE SUM OF THE TEST AMOUNTS (550.00): CHANGE A TEST'S AMOUNT, OR "
                                  "GIVE A DISCOUNT"));
    f->txtdisp->setFocus();
    EXPECT_EQ(f->LBLTOT->text(), QStringLiteral("550.00"));
    // The sum itself, however written, goes on to the discount.
    f->LBLTOT->setFocus();
    f->LBLTOT->setText(QStringLiteral("550"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->txtdisp);
    prompts.verifyDone();

    // A second line of 855 makes 1005: 10 % leaves 904.5, made the even 904; the discount shown is
    // what that leaves off, so they add up.
    f->MF2->setTextMatrix(2, billing::ColAmount, QStringLiteral("855"));
    f->TOTCAL();
    ASSERT_EQ(f->LBLTOT->text(), QStringLiteral("1005.00"));
    f->txtdisp->setFocus();
    typeKeys(QStringLiteral("10"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->lbldisamt->text(), QStringLiteral("101.00"));
    EXPECT_EQ(f->LBLDISTOT->text(), QStringLiteral("904.00"));
    EXPECT_EQ(focus(), f->TXTCOL_CH);
}

TEST_F(BillFormTest, PrintSavesAndClearsForTheNextBill)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    FRMBILL* f = open();
    twoTests(f);
    f->TXTCOL_CH->setText(QStringLiteral("30"));
    f->SALES_PER_TXT = QStringLiteral("Dr. ANIL KUMAR");
    f->TXT_SALES_PER->setText(f->SALES_PER_TXT);
    f->txtmr->setText(QStringLiteral("Mr."));
    f->txtname->setText(QStringLiteral("RAVI"));
    f->txtmob->setText(QStringLiteral("9876543210"));
    f->MF2->setCell(2, 1);
    pressKey(Qt::Key_F12);  // the TSH line marked for commission

    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    EXPECT_EQ(rows(QStringLiteral("SELECT ITEM, CPER, D_COL_CH, D_SALES_PER, TEST_PLACE FROM SALES WHERE BILL_NO = 1 "
                                  "ORDER BY SL")),
              (QStringList{"ALKALINE PHOSPHATASE|12|30.0|Dr. ANIL KUMAR| ", "TSH|1|30.0|Dr. ANIL KUMAR|OUTSIDE"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT NET_AMOUNT, DUES, D_OUT_AMT FROM DSALE")),
              QStringList{"580.0|580.0|400.0"});

    // The next bill: new numbers, an empty grid in every column, no doctor and no
    // commission; collection charge and sales person stay for it.
    EXPECT_EQ(f->txtkot->text(), QStringLiteral("2"));
    EXPECT_EQ(f->TXTREF->text(), QStringLiteral("2"));
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 15; ++c)
            EXPECT_TRUE(f->MF2->TextMatrix(r, c).isEmpty()) << r << "," << c;
        EXPECT_EQ(f->MF2->CellForeColor(r, 1), QColor(Qt::black));
    }
    EXPECT_TRUE(f->MF2->isEnabled());
    for (QLineEdit* e : {f->txtname, f->TXTSAMP, f->TXTUHID, f->TXTINV, f->txtmob, f->txtmr})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    for (QLabel* l : {f->lbldisamt, f->LBLDISTOT, f->lbldue, f->lblrefund})
        EXPECT_TRUE(l->text().isEmpty());
    EXPECT_EQ(f->LBLTOT->text(), QStringLiteral(".00"));
    EXPECT_EQ(f->txtdisp->text(), QStringLiteral("0"));
    EXPECT_EQ(f->txtpay->text(), QStringLiteral("0"));
    EXPECT_EQ(f->TXT_MSG->toPlainText(), QStringLiteral("Hi "));
    EXPECT_EQ(f->BILL_DRCP, 0);
    EXPECT_EQ(f->DLIST_FLAG, 0);
    EXPECT_EQ(f->TXTCOL_CH->text(), QStringLiteral("30"));
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("Dr. ANIL KUMAR"));
    EXPECT_EQ(focus(), f->TXTRDT);

    // A test of the next bill carries no commission of the last doctor.
    readyForTests(f);
    typeKeys(QStringLiteral("blo"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("BLOOD SUGAR|1|60|60|0"));
    EXPECT_TRUE(f->MF2->TextMatrix(1, 15) == QStringLiteral(" "));
}

TEST_F(BillFormTest, WithoutAPrinterTheBillGoesToAPdfAndTheUserIsToldWhere)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    FRMBILL* f = open();
    twoTests(f);
    f->txtname->setText(QStringLiteral("RAVI"));
    RecordingPrompter rec(true);
    Prompter::install(&rec);
    f->Command3->click();
    Prompter::install(&prompts);
    ASSERT_EQ(rec.shown.size(), 2) << rec.shown.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(rec.shown.at(0), QStringLiteral("PRINT BILL"));
    const QString prefix = QStringLiteral("NO PRINTER FOUND: THE PRINT IS SAVED AS ");
    ASSERT_TRUE(rec.shown.at(1).startsWith(prefix)) << rec.shown.at(1).toStdString();
    const QFileInfo pdf(rec.shown.at(1).mid(prefix.size()));
    EXPECT_TRUE(pdf.exists());
    EXPECT_EQ(pdf.suffix(), QStringLiteral("pdf"));
}

TEST_F(BillFormTest, AUhidThatCannotBeABarCodeIsToldAfterThePrint)
{
    FRMBILL* f = open();
    twoTests(f);
    f->txtname->setText(QStringLiteral("RAVI"));
    f->TXTUHID->setText(QStringLiteral("UH-Ærø-12"));
    RecordingPrompter rec(true);
    Prompter::install(&rec);
    f->Command3->click();
    Prompter::install(&prompts);
    ASSERT_GE(rec.shown.size(), 2) << rec.shown.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(rec.shown.first(), QStringLiteral("PRINT BILL"));
    EXPECT_EQ(rec.shown.last(), QStringLiteral("THE UHID \"UH-Ærø-12\" CANNOT BE PRINTED AS A BAR CODE: IT HOLDS A "
                                               "CHARACTER A BAR CODE CANNOT CARRY"));
}

TEST_F(BillFormTest, ARefusedSaveKeepsTheBillOnTheScreen)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    FRMBILL* f = open();
    // Nothing to save yet.
    prompts.expect(QStringLiteral("NO TEST WITH AN AMOUNT ON THE BILL: NOTHING TO SAVE"));
    f->Command3->click();

    twoTests(f);
    // A bill date that is no date: told, and back to the date box.
    f->TXTRDT->setText(QStringLiteral("31/02/2024"));
    prompts.expect(QStringLiteral("DATE IS NOT CORRECT"));
    f->Command6->click();
    EXPECT_EQ(focus(), f->TXTRDT);
    f->TXTRDT->setText(dmySlash(QDate::currentDate()));

    // Another desk saved a bill with this reference number today meanwhile.
    sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, DREF, ITEM) VALUES (9, ?, '1', 'X')"),
        {isoDate(QDate::currentDate())});
    prompts.expect(QStringLiteral("REF NO ALREADY EXSIST PLEASE ENTER ANOTHER REF NO"));
    f->Command3->click();
    EXPECT_EQ(focus(), f->TXTREF);
    EXPECT_EQ(lineOf(f, 2), QStringLiteral("TSH|1|400|400|12"));
    EXPECT_EQ(f->txtkot->text(), QStringLiteral("1"));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"0"});

    // With another reference number the bill is saved, under a new bill number when
    // the one on the screen was taken by then.
    f->TXTREF->setText(QStringLiteral("2"));
    sql(QStringLiteral("INSERT INTO DSALE (BILL_NO, BILL_DT, DREF) VALUES (1, '2020-01-01', '99')"));
    prompts.expect(QStringLiteral("BILL NO 1 IS ALREADY USED BY ANOTHER BILL: THIS BILL IS SAVED AS BILL NO 10"));
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES WHERE BILL_NO = 10 AND DREF = '2'")), QStringList{"2"});
    EXPECT_EQ(column(QStringLiteral("SELECT DREF FROM DSALE WHERE BILL_NO = 1")), QStringList{"99"});
    EXPECT_EQ(f->txtkot->text(), QStringLiteral("11"));
}

// Bill numbers end where their columns do: a number typed above the last one is refused as
// such, the last one may be taken, and after it every bill is told that the numbers are used
// up instead of being refused as a wrong bill number.
TEST_F(BillFormTest, TheLastBillNumberIsToldAndNoneIsTypedPastIt)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    const QString last = QString::number(billing::kLastBillNo);
    FRMBILL* f = open();
    twoTests(f);
    f->txtname->setText(QStringLiteral("RAVI"));
    for (const QString& typed : {QString::number(qint64(INT32_MAX)), QStringLiteral("99999999999")}) {
        f->txtkot->setText(typed);
        prompts.expect(QStringLiteral("BILL NO %1 IS TOO LARGE: IT WOULD LEAVE NO NUMBER FOR THE NEXT BILL. THE LAST "
                                      "BILL NO IS %2")
                           .arg(typed, last));
        f->Command3->click();
        prompts.verifyDone();
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"0"}) << typed.toStdString();
        EXPECT_EQ(lineOf(f, 2), QStringLiteral("TSH|1|400|400|12"));
    }

    // The last number is saved; the next bill has none and is told so, at once and at saving.
    f->txtkot->setText(last);
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    const QString usedUp =
        QStringLiteral("THE BILL NUMBERS ARE USED UP: BILL NO %1 IS THE LAST ONE AND NO FURTHER BILL CAN BE SAVED")
            .arg(last);
    prompts.expect(usedUp);
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT BILL_NO FROM DSALE")), QStringList{last});
    EXPECT_TRUE(f->txtkot->text().isEmpty());

    twoTests(f);
    f->txtname->setText(QStringLiteral("ASHA"));
    prompts.expect(usedUp);
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"1"});
    EXPECT_EQ(f->txtname->text(), QStringLiteral("ASHA"));

    // Opening the screen again tells it before anything is typed.
    Forms().unload(FRMBILL::Name);
    flushDeletes();
    prompts.expect(usedUp);
    open();
    prompts.verifyDone();
}

TEST_F(BillFormTest, SaveKeyInTheDiscountBox)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    setSetting(QStringLiteral("D_REQ_P"), 1);
    FRMBILL* f = open();
    twoTests(f);
    f->txtdisp->setFocus();
    f->txtdisp->setText(QStringLiteral("50"));
    // The save key recomputes, saves and asks only about the bill.
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    pressKey(Qt::Key_F2);
    EXPECT_EQ(rows(QStringLiteral("SELECT NET_AMOUNT, DISCOUNT FROM DSALE")), QStringList{"500.0|50"});
    EXPECT_EQ(f->txtkot->text(), QStringLiteral("2"));
    // Other function keys in the box do nothing.
    f->txtdisp->setFocus();
    pressKey(Qt::Key_F3);
    EXPECT_EQ(focus(), f->txtdisp);
}

TEST_F(BillFormTest, EscAsksBeforeLeavingAndQuitLeaves)
{
    FRMBILL* f = open();
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Down);
    ASSERT_TRUE(f->DLIST->isVisible());
    ASSERT_TRUE(f->List2->isVisible());
    // The first open list closes, and the question comes all the same.
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(f->DLIST->isVisible());
    EXPECT_TRUE(f->List2->isVisible());
    EXPECT_TRUE(Forms().isLoaded(FRMBILL::Name));

    // Tab onto QUIT leaves nothing behind; only pressing it leaves.
    f->Command3->setFocus();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focus(), f->Command2);
    EXPECT_TRUE(Forms().isLoaded(FRMBILL::Name));

    f->txtage->setFocus();
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    pressKey(Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMBILL::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));

    f = open();
    Forms().unload(QStringLiteral("FRMI"));
    f->Command2->click();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMBILL::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMUT")));
}

TEST_F(BillFormTest, InNetworkModeTheSaveDrawsTheNumbersAndTheBarCodeText)
{
    setSetting(QStringLiteral("D_BILL_NETWORK"), 1);
    setSetting(QStringLiteral("D_REF_DT"), 1);
    sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, DREF) VALUES (41, ?, '6'), (40, '2020-01-01', '9')"),
        {isoDate(QDate::currentDate())});
    FRMBILL* f = open();
    // The greeting has no reference number yet.
    f->txtname->setFocus();
    typeKeys(QStringLiteral("RAVI"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_MSG->toPlainText(), QStringLiteral("Hi RAVI thanks for choosing ZEN LAB your Lab Id/ Ref. No.  - "));
    twoTests(f);
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    const QString prefix = QStringLiteral("42") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("7");
    const QStringList stored = column(QStringLiteral("SELECT DISTINCT DREF || '|' || DUHID FROM SALES WHERE BILL_NO = 42"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.first().startsWith(QStringLiteral("7|") + prefix)) << stored.first().toStdString();
    EXPECT_EQ(stored.first().size(), 2 + prefix.size() + 8);
    // The next bill shows no numbers until it is saved.
    EXPECT_TRUE(f->txtkot->text() == QStringLiteral("0"));
    EXPECT_FALSE(f->txtkot->isVisible());
}

// The receptionist's next patient: nothing of the patient before reaches the new bill,
// also when Enter walks through the boxes left empty.
TEST_F(BillFormTest, TheNextBillStartsWithoutThePreviousPatient)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    FRMBILL* f = open();
    const QString billDate = f->TXTRDT->text();
    f->TXTSAMP->setFocus();
    typeKeys(QStringLiteral("g"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->txtmr);
    typeKeys(QStringLiteral("Miss"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->txtname);
    typeKeys(QStringLiteral("ASHA"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("30"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);  // Yrs.
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./F"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTINV);
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("alk"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_F2);
    ASSERT_EQ(focus(), f->txtdisp);
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("30"));
    pressKey(Qt::Key_Return);  // the collection charge
    f->txtdisp->setFocus();
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    pressKey(Qt::Key_F2);
    ASSERT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"1"});

    for (QLineEdit* e : {f->txtmr, f->txtname, f->txtage, f->txtyfm, f->TXTINVD, f->TXTINV, f->TXTSAMP})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(H().SEL_MR.isEmpty());
    EXPECT_TRUE(H().SEL_YFM.isEmpty());
    EXPECT_TRUE(H().SEL_AGE.isEmpty());
    // The desk's values stay.
    EXPECT_EQ(f->TXTRDT->text(), billDate);
    EXPECT_EQ(f->TXTCOL_CH->text(), QStringLiteral("30"));

    // Enter through every box of the header: the new bill is stored with no title or age,
    // and the sex asked for (the last patient's "/F" does not come back).
    ASSERT_EQ(focus(), f->TXTRDT);
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTSAMP);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->txtmr);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->txtname);
    typeKeys(QStringLiteral("RAVI"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs."));
    ASSERT_EQ(focus(), f->List3);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./M"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->MF2);
    typeKeys(QStringLiteral("tsh"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINVD->text(), QStringLiteral("TSH,"));
    f->txtdisp->setFocus();
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    pressKey(Qt::Key_F2);
    EXPECT_EQ(column(QStringLiteral("SELECT WT_NAME || '|' || COALESCE(TRIM(S_NAME), '') || '|' || "
                                    "COALESCE(TRIM(AGE), '') || '|' || COALESCE(TRIM(SEX), '') || '|' || DINV "
                                    "FROM SALES WHERE BILL_NO = 2")),
              QStringList{"RAVI|||Yrs./M|TSH,"});
}

TEST_F(BillFormTest, ALineDeletedWithF7LeavesTheNotice)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    FRMBILL* f = open();
    f->txtname->setFocus();
    typeKeys(QStringLiteral("ASHA"));
    pressKey(Qt::Key_Return);
    const QString greeting = QStringLiteral("Hi ASHA thanks for choosing ZEN LAB your Lab Id/ Ref. No. 1 - ");
    readyForTests(f);
    for (const char* t : {"alk", "blo", "tsh"}) {
        typeKeys(QString::fromLatin1(t));
        pressKey(Qt::Key_Return);
    }
    EXPECT_EQ(f->TXT_MSG->toPlainText(), greeting + QStringLiteral("ALP, BS, TSH"));
    f->MF2->setCell(2, 1);
    pressKey(Qt::Key_F7);
    EXPECT_EQ(f->TXT_MSG->toPlainText(), greeting + QStringLiteral("ALP, TSH"));

    // The amount sentence follows the lines that are left.
    f->TXTCOL_CH->setFocus();
    pressKey(Qt::Key_Return);
    const QString ready = QStringLiteral(" You will get a message when the report is ready");
    EXPECT_EQ(f->TXT_MSG->toPlainText(), greeting + QStringLiteral("ALP, TSH RS. 550.00") + ready);
    f->MF2->setFocus();
    f->MF2->setCell(1, 1);
    pressKey(Qt::Key_F7);
    EXPECT_EQ(f->TXT_MSG->toPlainText(), greeting + QStringLiteral("TSH RS. 400.00") + ready);
}

TEST_F(BillFormTest, ClosingTheWindowAsksWhileABillIsTyped)
{
    // Nothing typed: the window closes at once.
    FRMBILL* f = open();
    EXPECT_TRUE(f->close());
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMBILL::Name));

    f = open();
    readyForTests(f);
    typeKeys(QStringLiteral("alk"));
    pressKey(Qt::Key_Return);
    // The window's X (or Alt+F4) asks as Esc does; No keeps the bill as typed.
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    EXPECT_FALSE(f->close());
    flushDeletes();
    ASSERT_TRUE(Forms().isLoaded(FRMBILL::Name));
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("ALKALINE PHOSPHATASE|1|150|150|0"));
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    EXPECT_TRUE(f->close());
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMBILL::Name));
}
