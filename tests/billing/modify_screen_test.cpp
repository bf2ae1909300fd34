// The bill modification screen driven with keys: a stored bill loaded by its reference,
// changed, saved over itself and reprinted; refusals; cancelling and what the report desk
// then says; the cancellation-only screen; the bill-number unlock.
#include "billing/StoredBillFixture.h"
#include "support/RecordingPrompter.h"
#include "support/ReportDesk.h"

#include "billing/BillCancel.h"
#include "billing/BillLine.h"
#include "billing/DuesList.h"
#include "billing/FRMBILLed.h"
#include "billing/FRMDULIST.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "registers/SalesRegister.h"
#include "billing/StoredBill.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/widgets/TypeAhead.h"
#include "reports/FRMRP.h"
#include "reports/ReportLoad.h"

#include <QFile>
#include <QPrinterInfo>
#include <QTest>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {
// The cancel question names the money taken on the bill: the 100 paid at billing.
const QString kCancelQuestion = QStringLiteral("ARE YOU SURE TO CANCEL THIS BILL\nMONEY TAKEN ON THE BILL: Rs.100.00");
}  // namespace


TEST_F(StoredBillScreenTest, ALoadedBillIsChangedWithKeysAndSavedOverItselfKeepingItsReceipts)
{
    storeBill();
    sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, DUES_BAL, REC_DT) VALUES (57, '17', 50, 60, '2024-03-06')");
    auto* f = openModify();
    // The screen opens on the next reference, the next bill number beside it; back to the
    // bill date first, Enter, the reference number, Enter.
    EXPECT_EQ(focus(), f->TXTREF);
    EXPECT_EQ(f->txtkot->text(), "58");
    EXPECT_EQ(f->TXTREF->text(), "18");
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), f->TXTRDT);
    f->TXTRDT->selectAll();
    typeKeys(QStringLiteral("05032024"));
    EXPECT_EQ(f->TXTRDT->text(), "05/03/2024");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTREF);
    typeKeys(QStringLiteral("17"));
    pressKey(Qt::Key_Return);

    EXPECT_EQ(f->txtkot->text(), "57");
    EXPECT_EQ(f->txtname->text(), "RAVI");
    EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
    EXPECT_EQ(lineOf(f, 1), "ALKALINE PHOSPHATASE|1|150|150|12");
    EXPECT_EQ(lineOf(f, 2), "BLOOD SUGAR|1|60|60|12");
    EXPECT_TRUE(f->MF2->TextMatrix(3, 1).isEmpty());
    // Paid 100 at billing and 50 since: 60 of the 210 still due.
    EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), "TOTAL AMOUNT PAID  Rs.150.00/=");
    EXPECT_EQ(f->LBLTOT->text(), "210.00");
    EXPECT_EQ(f->lbldue->text(), "60.00");
    EXPECT_FALSE(f->LBL_CANCELLED->isVisible());
    EXPECT_EQ(focus(), f->MF2);

    // ALP goes (F7 on its line), TSH is added on the first free line.
    f->MF2->setCell(1, 1);
    pressKey(Qt::Key_F7);
    EXPECT_EQ(lineOf(f, 1), "BLOOD SUGAR|1|60|60|12");
    f->MF2->setCell(2, 1);
    typeKeys(QStringLiteral("tsh"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 2), "TSH|1|400|400|12");
    EXPECT_EQ(f->LBLTOT->text(), "460.00");
    EXPECT_TRUE(f->changedSinceLoad());

    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(storedLines(), (QStringList{"BLOOD SUGAR|60|CREATOR| ", "TSH|400|EDITOR| "}));
    EXPECT_EQ(column("SELECT DISTINCT TOT_AMT || '/' || CAST(DUE_AMT AS INTEGER) || '/' || DREF FROM SALES WHERE BILL_NO = 57"),
              QStringList{"460/310/17"});
    EXPECT_EQ(column("SELECT CAST(GROSS AS INTEGER) || '/' || CAST(DUES AS INTEGER) FROM DSALE WHERE BILL_NO = 57"), QStringList{"460/310"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES WHERE BILL_NO <> 57"), QStringList{"0"});
    EXPECT_EQ(column("SELECT SUM(DUES_RECE) FROM RECEIVE WHERE DREC_NO = 57"), QStringList{"50"});
    // The screen is ready for the next bill, with nothing of this one left to save: the
    // next numbers are only offered.
    EXPECT_TRUE(f->txtname->text().isEmpty());
    EXPECT_EQ(f->txtkot->text(), "58");
    EXPECT_EQ(f->TXTREF->text(), "18");
    EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), "TOTAL AMOUNT PAID");
    prompts.expect(kNoBill);
    f->Command6->click();
}

TEST_F(StoredBillScreenTest, RefusalsSayWhyAndStoreNothing)
{
    storeBill();
    storeBill(QStringLiteral("58"), QStringLiteral("30"));
    storeBill(QStringLiteral("59"), QStringLiteral("31"));
    sql("UPDATE SALES SET DREF = '30' WHERE BILL_NO = 59");  // two bills of the day share 30
    struct Case {
        const char* what;
        const char* ref;
        QString loadMessage;   // empty: the bill loads
        std::function<void(StoredBillScreen*)> act;
        QString saveMessage;
    };
    const QList<Case> cases = {
        {"unknown reference", "99", QStringLiteral("REF NO NOT FOUND"), {}, kNoBill},
        {"shared reference", "30", sharedRefText(QStringLiteral("30"), {58, 59}), {}, kNoBill},
        {"user without the right", "17", {}, [](StoredBillScreen*) { G().LOGIN_USER_TYPE = QStringLiteral("ADM"); },
         QStringLiteral("YOU ARE NOT AUTHORISED")},
        {"no billable line", "17", {},
         [](StoredBillScreen* f) {
             f->MF2->setFocus();
             f->MF2->setCell(1, 1);
             pressKey(Qt::Key_F7);
             pressKey(Qt::Key_F7);
         },
         QStringLiteral("NO TEST WITH AN AMOUNT ON THE BILL: NOTHING TO SAVE")},
        {"reference of another bill of the day", "17", {},
         [](StoredBillScreen* f) { f->TXTREF->setText(QStringLiteral("30")); },
         QStringLiteral("REF NO ALREADY EXSIST PLEASE ENTER ANOTHER REF NO")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G().LOGIN_USER_TYPE = QStringLiteral("SADM");
        const QStringList before = everyRow("SALES") + everyRow("DSALE");
        auto* f = openModify();
        // A bill loaded first, so a refused load is seen to leave nothing of it.
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        if (!c.loadMessage.isEmpty())
            prompts.expect(c.loadMessage);
        loadByKeys(f, QString::fromLatin1(c.ref));
        prompts.verifyDone();
        if (!c.loadMessage.isEmpty()) {
            EXPECT_FALSE(f->billLoaded());
            EXPECT_TRUE(f->txtname->text().isEmpty());
            EXPECT_TRUE(f->MF2->TextMatrix(1, 1).isEmpty());
            EXPECT_EQ(f->TXTREF->text(), QString::fromLatin1(c.ref));
            EXPECT_EQ(focus(), f->TXTREF);
        }
        if (c.act)
            c.act(f);
        prompts.expect(c.saveMessage);
        f->Command6->click();
        prompts.verifyDone();
        EXPECT_EQ(everyRow("SALES") + everyRow("DSALE"), before);
        Forms().unload(FRMBILLed::Name);
        flushDeletes();
    }
}

TEST_F(StoredBillScreenTest, CancelAsksMarksOnlyTheLoadedBillAndTheReportDeskThenRefusesIt)
{
    storeBill();
    storeBill(QStringLiteral("58"), QStringLiteral("17"), QStringLiteral("06/03/2024"));
    setSetting(QStringLiteral("D_REF_DT"), 1);
    auto* f = openModify();
    // Nothing loaded: nothing to cancel.
    prompts.expect(kNoBill);
    f->CMDDEL->click();
    prompts.verifyDone();

    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    prompts.answer(kCancelQuestion, false);
    f->CMDDEL->click();
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{kCancelQuestion});
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES WHERE RPT_REM = 'CANCELLED'"), QStringList{"0"});

    // A user without the right is told so, and nothing is marked.
    G().LOGIN_USER_TYPE = QStringLiteral("ADM");
    prompts.answer(kCancelQuestion, true);
    prompts.expect(cancelResultText(CancelResult{CancelResult::Status::NotAllowed, 0, {}}, 57));
    f->CMDDEL->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES WHERE RPT_REM = 'CANCELLED'"), QStringList{"0"});
    EXPECT_FALSE(f->LBL_CANCELLED->isVisible());

    G().LOGIN_USER_TYPE = QStringLiteral("SADM");
    prompts.answer(kCancelQuestion, true);
    prompts.expect(QStringLiteral("BILL IS CAMNCELLED SUCCESSFULLY"));
    f->CMDDEL->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT BILL_NO || RPT_REM FROM SALES ORDER BY BILL_NO, SL"),
              (QStringList{"57CANCELLED", "57CANCELLED", "58 ", "58 "}));
    EXPECT_TRUE(f->LBL_CANCELLED->isVisible());
    EXPECT_EQ(f->LBL_CANCELLED->text(), "THIS BILL IS CANCELLED");

    // Saved again (a name corrected), it stays cancelled.
    f->txtname->setText(QStringLiteral("RAVI K"));
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT WT_NAME || '/' || RPT_REM FROM SALES WHERE BILL_NO = 57"),
              QStringList{"RAVI K/CANCELLED"});
    Forms().unload(FRMBILLed::Name);

    // The report desk will not report on it.
    G().RDT_FLAG = -1;
    Forms().add(FRMRP::Name, [] { return new FRMRP; });
    standIns({QStringLiteral("FRMRPL")}, VbForm::Kind::MdiChild);
    prompts.expect(reports::kCancelledMessage);
    FRMRP* rp = openReportDeskOnBill(QStringLiteral("05/03/2024"), QStringLiteral("17"));
    prompts.verifyDone();
    ASSERT_NE(rp, nullptr);
    EXPECT_FALSE(rp->billLoaded());
}

TEST_F(StoredBillScreenTest, BelowTheEditSettingItIsTheCancellationScreen)
{
    storeBill();
    setSetting(QStringLiteral("D_EDFM"), 0);
    auto* f = openModify();
    for (QWidget* w : std::initializer_list<QWidget*>{f->txtname, f->MF2, f->Command6, f->Command3})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    loadByKeys(f, QStringLiteral("17"));
    EXPECT_EQ(f->txtname->text(), "RAVI");
    EXPECT_TRUE(f->CMDDEL->isEnabled());
    EXPECT_EQ(focus(), f->CMDDEL);
    // The save key of the discount box stores nothing either.
    const QStringList before = everyRow("SALES");
    f->txtdisp->setFocus();
    f->txtdisp->setText(QStringLiteral("50"));
    prompts.expect(QStringLiteral("THIS SCREEN ONLY CANCELS BILLS: NOTHING IS SAVED"));
    pressKey(Qt::Key_F2);
    prompts.verifyDone();
    EXPECT_EQ(everyRow("SALES"), before);
}

TEST_F(StoredBillScreenTest, TheBillNumberChangesOnlyAfterTheSupervisorPasswordAndTakesTheReceiptsAlong)
{
    sql(QStringLiteral("UPDATE RPT SET DPASS = ?"), {makePasswordHash(QStringLiteral("Sup3r"))});
    storeBill();
    storeBill(QStringLiteral("58"), QStringLiteral("30"));
    sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, REC_DT) VALUES (57, '17', 50, '2024-03-06')");
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    EXPECT_FALSE(f->txtkot->isEnabled());
    f->txtname->setFocus();
    pressKey(Qt::Key_F10);
    ASSERT_EQ(focus(), f->TXTPASS);
    typeKeys(QStringLiteral("super"));
    prompts.expect(QStringLiteral("YOUR ARE NOT AUTHORISED"));
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(f->txtkot->isEnabled());
    typeKeys(QStringLiteral("Sup3r"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->txtkot);

    // Another bill's number is refused; a free one takes the bill and its receipt.
    f->txtkot->selectAll();
    typeKeys(QStringLiteral("58"));
    prompts.expect(QStringLiteral("BILL NO ALREADY USED BY ANOTHER BILL: NOTHING IS SAVED"));
    f->Command6->click();
    prompts.verifyDone();
    f->txtkot->selectAll();
    typeKeys(QStringLiteral("70"));
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT BILL_NO FROM SALES ORDER BY BILL_NO"), (QStringList{"58", "70"}));
    EXPECT_EQ(column("SELECT BILL_NO FROM DSALE ORDER BY BILL_NO"), (QStringList{"58", "70"}));
    EXPECT_EQ(column("SELECT DREC_NO FROM RECEIVE"), QStringList{"70"});
}

TEST_F(StoredBillScreenTest, TheBillPrintedAtOnceIsAPdfOfTheBillAloneWithoutTheBarCode)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed: the print would not become a PDF";
    if (!reporttest::haveTool("zbarimg") || !reporttest::haveTool("pdftoppm") || !reporttest::haveTool("pdftotext"))
        GTEST_SKIP() << "zbar-tools or poppler-utils are not installed";
    storeBill();
    for (const QString& form : {FRMBILLed::Name, FRMBILLE::Name}) {
        SCOPED_TRACE(form.toStdString());
        auto* f = openModify(form);
        loadByKeys(f, QStringLiteral("17"));
        const QString name = form + QStringLiteral(" PATIENT");
        f->txtname->setText(name);
        RecordingPrompter recorder(true);
        Prompter::install(&recorder);
        f->Command3->click();
        Prompter::install(&prompts);
        // PRINT asks nothing: the one message says where the print went.
        ASSERT_EQ(recorder.shown.size(), 1) << recorder.shown.join(" | ").toStdString();
        const QString prefix = QStringLiteral("NO PRINTER FOUND: THE PRINT IS SAVED AS ");
        ASSERT_TRUE(recorder.shown[0].startsWith(prefix)) << recorder.shown[0].toStdString();
        const QString pdf = recorder.shown[0].mid(prefix.size());

        const QString text = reporttest::pdfText(pdf);
        EXPECT_TRUE(text.contains(name)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("BLOOD SUGAR")));
        const QString png = reporttest::scratchPath(QStringLiteral("modified-bill"));
        QFile::remove(png + QStringLiteral(".png"));
        reporttest::run("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, png});
        const QString read = reporttest::run(
            "zbarimg", {"--raw", "-q", "-Sdisable", "-Scode128.enable", png + QStringLiteral(".png")});
        // Printed at once, both screens print the bill alone, without the patient's copy's bar code.
        EXPECT_EQ(read.toStdString(), "");
        Forms().unload(form);
        flushDeletes();
    }
}

TEST_F(StoredBillScreenTest, LeavingTheReferenceBoxLoadsTheBillAndARefusedReferenceIsToldOnce)
{
    storeBill();
    auto* f = openModify();
    f->TXTRDT->setText(QStringLiteral("05/03/2024"));
    f->TXTREF->setFocus();
    typeKeys(QStringLiteral("99"));
    prompts.expect(QStringLiteral("REF NO NOT FOUND"));
    pressKey(Qt::Key_Tab);
    prompts.verifyDone();
    EXPECT_EQ(focus(), f->TXTREF);
    // On the way to another box the same reference is not looked up again.
    pressKey(Qt::Key_Tab);
    EXPECT_NE(focus(), f->TXTREF);
    EXPECT_FALSE(f->billLoaded());

    f->TXTREF->setFocus();
    f->TXTREF->selectAll();
    typeKeys(QStringLiteral("17"));
    pressKey(Qt::Key_Tab);
    EXPECT_TRUE(f->billLoaded());
    EXPECT_EQ(f->txtkot->text(), "57");
    EXPECT_EQ(focus(), f->MF2);
}

TEST_F(StoredBillScreenTest, TakingAPartyKeepsTheStoredBillsPaymentAndDiscount)
{
    setSetting(QStringLiteral("D_P_P"), 1);
    storeBill();
    sql("UPDATE SALES SET DISCP = 10, DISCOUNT = 10 WHERE BILL_NO = 57");
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtpay->text(), "100");
    f->TXT_SALES_PER->setFocus();
    pressKey(Qt::Key_Home, Qt::ShiftModifier);  // the bill's own selected gives way to the typing
    typeKeys(QStringLiteral("raman"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_SALES_PER->text(), "Dr. RAMAN");
    EXPECT_EQ(f->txtpay->text(), "100");
    EXPECT_EQ(f->txtdisp->text(), "10");
    EXPECT_EQ(focus(), f->Command6);
}

TEST_F(StoredBillScreenTest, ANewBillDateTypedOnTheScreenTakesTheBillsResultsReportsAndReceiptsAlong)
{
    storeBill();
    sql("INSERT INTO RECEIVE (BL_DT, DREC_NO, DREF, DUES_RECE, REC_DT) VALUES ('2024-03-05', 57, '17', 50, '2024-03-06')");
    for (const char* table : {"PER_DT", "PERH_DT", "PERG_DT"})
        sql(QStringLiteral("INSERT INTO %1 (REF_NO, REC_DT, TEST_NAME, BILL_NO) VALUES (17, '2024-03-05', 'BLOOD SUGAR', 57)")
                .arg(table));
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    f->TXTRDT->setFocus();
    f->TXTRDT->selectAll();
    typeKeys(QStringLiteral("04032024"));
    pressKey(Qt::Key_Return);
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command6->click();
    prompts.verifyDone();

    EXPECT_EQ(column("SELECT DISTINCT BILL_DT FROM SALES WHERE BILL_NO = 57"), QStringList{"2024-03-04"});
    // The report desk finds results by reference and the bill's date: they are under the new one.
    for (const char* table : {"PER_DT", "PERH_DT", "PERG_DT"})
        EXPECT_EQ(column(QStringLiteral("SELECT REC_DT FROM %1 WHERE BILL_NO = 57").arg(table)),
                  QStringList{"2024-03-04"})
            << table;
    // The receipt carries the bill's new date; the day the money came in stays. The 100 paid
    // at billing stays in the cash of the 5th, as a receipt of that day.
    EXPECT_EQ(column("SELECT BL_DT || '/' || REC_DT || '/' || CAST(DUES_RECE AS INTEGER) FROM RECEIVE ORDER BY REC_DT"),
              (QStringList{"2024-03-04/2024-03-05/100", "2024-03-04/2024-03-06/50"}));
    EXPECT_EQ(column("SELECT DISTINCT CAST(PAYMENT AS INTEGER) FROM SALES WHERE BILL_NO = 57"), QStringList{"0"});
}

// Bill 9 made today with 100 paid at billing is moved to yesterday on the modification screen,
// and 250.50 more is taken on it today. Money counts in the cash of the day it was taken:
// today's dues list and register hold the 100 taken at billing and the 250.50, yesterday's
// nothing of bill 9, and the bill of yesterday that nobody changed keeps its figures.
TEST_F(StoredBillScreenTest, MoneyTakenOnARedatedBillStaysInTheCashOfTheDayItWasTaken)
{
    const QDate today = QDate::currentDate();
    const QDate yesterday = today.addDays(-1);
    storeBill(QStringLiteral("8"), QStringLiteral("16"), dmySlash(yesterday));  // 100 paid, not changed
    storeBill(QStringLiteral("9"), QStringLiteral("17"), dmySlash(today));      // 100 paid at billing
    // Bill 9 comes to 510: 410 owed after billing.
    sql("UPDATE SALES SET RATE = 360, AMOUNT = 360 WHERE BILL_NO = 9 AND ITEM = 'BLOOD SUGAR'");
    sql("UPDATE SALES SET TOT_AMT = 510, DUE_AMT = 410 WHERE BILL_NO = 9");
    sql("UPDATE DSALE SET GROSS = 510, NET_AMOUNT = 510, DUES = 410 WHERE BILL_NO = 9");

    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"), dmySlash(today));
    ASSERT_EQ(f->txtkot->text(), "9");
    f->TXTRDT->setFocus();
    f->TXTRDT->selectAll();
    typeKeys(yesterday.toString(QStringLiteral("ddMMyyyy")));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTREF);
    f->txtpay->setFocus();
    f->txtpay->selectAll();
    typeKeys(QStringLiteral("350.50"));
    pressKey(Qt::Key_Return);
    f->txtdisp->setFocus();
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    pressKey(Qt::Key_F2);
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT BILL_DT FROM SALES WHERE BILL_NO = 9"), QStringList{isoDate(yesterday)});
    // The bill owes what is left of its 510 after the 350.50 paid.
    EXPECT_EQ(column("SELECT CAST(DUES * 100 AS INTEGER) FROM DSALE WHERE BILL_NO = 9"), QStringList{"15950"});

    // The dues list of a day, listed with the keys of its form.
    auto duesOf = [&](const QDate& day) -> DuesListing {
        auto* l = qobject_cast<FRMDULIST*>(Forms().show(forms::FRMDULIST));
        EXPECT_TRUE(l);
        if (!l)
            return {};
        showActive(l);
        l->TXTDT1->setFocus();
        typeKeys(dmySlash(day));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        typeKeys(dmySlash(day));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        const DuesListing out = l->listing().value_or(DuesListing{});
        Forms().unload(forms::FRMDULIST);
        flushDeletes();
        return out;
    };
    auto cashOf = [&](const QDate& day) {
        registers::RegisterQuery q;
        q.from = q.to = day;
        const auto reg = registers::readSalesRegister(programDb(), q);
        EXPECT_TRUE(reg);
        return reg ? registers::rupees(reg->totals.totalCash()) : -1.0;
    };
    // Before, today's list and cash held nothing, and yesterday's all 450.50.
    const DuesListing ofToday = duesOf(today);
    EXPECT_EQ(ofToday.billCount, 0);
    EXPECT_EQ(ofToday.receivedTotal, 350.5);
    EXPECT_EQ(ofToday.grandTotal, 350.5);
    QStringList received;
    for (const DuesListRow& r : ofToday.rows)
        if (r.kind == DuesListRow::Kind::Collection)
            received << r.cell(DlRef) + QLatin1Char('|') + r.cell(DlReceived);
    EXPECT_EQ(received, (QStringList{"17|100", "17|250.5"}));
    EXPECT_EQ(cashOf(today), 350.5);
    const DuesListing ofYesterday = duesOf(yesterday);
    EXPECT_EQ(ofYesterday.billCount, 2);
    EXPECT_EQ(ofYesterday.saleTotal, 100);  // bill 8's, as before
    EXPECT_EQ(ofYesterday.receivedTotal, 0);
    EXPECT_EQ(ofYesterday.grandTotal, 100);
    EXPECT_EQ(cashOf(yesterday), 100);

    // Taken up again, the bill shows the 100 paid at billing as a receipt and all 350.50 paid.
    showActive(f);
    loadByKeys(f, QStringLiteral("17"), dmySlash(yesterday));
    ASSERT_EQ(f->txtkot->text(), "9");
    EXPECT_EQ(f->txtpay->text(), "0");
    EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), "TOTAL AMOUNT PAID  Rs.350.50/=");
}

// Bill 57 of 05/03/2024, 100 paid at billing, is paid 50 more today and printed at once: the 50
// is a receipt of today, and the bill stays on the screen with its payment at billing in the
// box, so printing it again takes nothing a second time.
TEST_F(StoredBillScreenTest, MoneyTakenOnABillOfAnotherDayIsTakenOnceWhateverIsPrintedAfter)
{
    storeBill();
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    f->txtpay->setFocus();
    f->txtpay->selectAll();
    typeKeys(QStringLiteral("150"));
    pressKey(Qt::Key_Return);
    RecordingPrompter printed(true);
    Prompter::install(&printed);
    for (int i = 0; i < 2; ++i) {
        f->Command3->setFocus();
        pressKey(Qt::Key_Space);
    }
    Prompter::install(&prompts);
    EXPECT_EQ(column("SELECT REC_DT || '|' || CAST(DUES_RECE AS INTEGER) || '|' || CAST(DUES_BAL AS INTEGER) "
                     "FROM RECEIVE WHERE DREC_NO = 57"),
              QStringList{isoDate(QDate::currentDate()) + "|50|60"});
    EXPECT_EQ(column("SELECT DISTINCT CAST(PAYMENT AS INTEGER) || '/' || CAST(DUE_AMT AS INTEGER) FROM SALES "
                     "WHERE BILL_NO = 57"),
              QStringList{"100/60"});
    EXPECT_EQ(f->txtpay->text(), "100");
    EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), "TOTAL AMOUNT PAID  Rs.150.00/=");
    EXPECT_EQ(f->lbldue->text(), "60.00");
    EXPECT_FALSE(f->changedSinceLoad());
}

TEST_F(StoredBillScreenTest, F12InTheGridOfAStoredBillLeavesTheLinesCommissionAsStored)
{
    for (const QString& form : {FRMBILLed::Name, FRMBILLE::Name}) {
        SCOPED_TRACE(form.toStdString());
        storeBill();
        auto* f = openModify(form);
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        // The edit form goes on to the collection centre after a load.
        ASSERT_EQ(focus(), form == FRMBILLE::Name ? static_cast<QWidget*>(f->TXTSAMP) : f->MF2);
        f->MF2->setFocus();
        f->MF2->setCell(2, 1);
        pressKey(Qt::Key_F12);
        EXPECT_EQ(lineOf(f, 2), "BLOOD SUGAR|1|60|60|12");
        EXPECT_EQ(f->MF2->CellForeColor(2, 1), QColor(Qt::black));
        // The edit form's PRINT PREVIEW asks nothing.
        if (form == FRMBILLed::Name)
            prompts.answer(QStringLiteral("PRINT BILL"), false);
        f->Command6->click();
        prompts.verifyDone();
        EXPECT_EQ(column("SELECT ITEM || '|' || CPER FROM SALES WHERE BILL_NO = 57 ORDER BY SL"),
                  (QStringList{"ALKALINE PHOSPHATASE|12", "BLOOD SUGAR|12"}));
        Forms().unload(form);
        flushDeletes();
        sql("DELETE FROM SALES");
        sql("DELETE FROM DSALE");
    }
}

// What was paid shows as it is stored, paise included, as on the dues screen.
TEST_F(StoredBillScreenTest, ThePaidSoFarShowsItsPaiseAsStored)
{
    saveSampleBill();  // paid 150.5 at billing
    auto* f = openModify();
    ASSERT_NE(f, nullptr);
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), "TOTAL AMOUNT PAID  Rs.150.50/=");
}

// A bill stored without a collection charge or a sales person (an older desk left them empty)
// loads with the charge box at 0 and the sales person as the one blank of a box left empty,
// and stays a bill only looked at.
TEST_F(StoredBillScreenTest, AnEmptyChargeAndSalesPersonLoadAsTheBoxesHoldThem)
{
    storeBill();
    sql("UPDATE SALES SET D_COL_CH = NULL, D_SALES_PER = NULL WHERE BILL_NO = 57");
    auto* f = openModify();
    ASSERT_NE(f, nullptr);
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    EXPECT_EQ(f->TXTCOL_CH->text(), "0");
    EXPECT_EQ(f->TXT_SALES_PER->text(), " ");
    f->TXT_SALES_PER->setFocus();
    EXPECT_EQ(f->TXT_SALES_PER->text(), " ");
    EXPECT_EQ(f->LBLDISTOT->text(), "210.00");
    EXPECT_FALSE(f->changedSinceLoad());
}

// The loaded bill's doctor and sales person stand chosen when their box is entered, by Enter
// from the box before, by Tab or by the mouse: the letters typed start a new search in the
// doctor list instead of being added to the name shown (where no name would hold them), Enter
// takes the doctor the search shows and the save stores it.
TEST_F(StoredBillScreenTest, TypingInTheLoadedBillsDoctorOrSalesPersonBoxSearchesAfresh)
{
    storeBill();
    sql("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('MEERA', 'Dr.', 8)");
    const auto click = [](QLineEdit* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QApplication::processEvents();
    };
    struct Case {
        const char* what;
        bool salesPerson;
        std::function<void(StoredBillScreen*)> enter;
    };
    const Case cases[] = {
        {"doctor, Enter in the unit box", false,
         [](StoredBillScreen* f) {
             f->txtyfm->setFocus();
             pressKey(Qt::Key_Return);
         }},
        {"doctor, Tab", false,
         [](StoredBillScreen* f) {
             f->TXTINVD->setFocus();
             pressKey(Qt::Key_Tab);
         }},
        {"doctor, click", false, [click](StoredBillScreen* f) { click(f->TXTINV); }},
        {"sales person, Tab from the doctor", true,
         [](StoredBillScreen* f) {
             f->TXTINV->setFocus();
             pressKey(Qt::Key_Tab);
         }},
        {"sales person, click", true, [click](StoredBillScreen* f) { click(f->TXT_SALES_PER); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* f = openModify();
        loadByKeys(f, QStringLiteral("17"));
        QLineEdit* box = c.salesPerson ? f->TXT_SALES_PER : f->TXTINV;
        const QString loaded = c.salesPerson ? QStringLiteral("AGENT ONE") : QStringLiteral("Dr. RAMAN");
        c.enter(f);
        ASSERT_EQ(focus(), box);
        EXPECT_EQ(box->text(), loaded);
        EXPECT_EQ(box->selectedText(), loaded);
        typeKeys(QStringLiteral("ME"));
        EXPECT_EQ(box->text(), "ME");
        EXPECT_TRUE(f->DLIST->isVisible());
        EXPECT_EQ(highlightedEntry(f->DLIST), "MEERA");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(box->text(), "Dr. MEERA");
        EXPECT_NE(focus(), box);
        prompts.answer(QStringLiteral("PRINT BILL"), false);
        f->Command6->click();
        prompts.verifyDone();
        EXPECT_EQ(column("SELECT DISTINCT DR_NAME || '|' || D_SALES_PER FROM SALES WHERE BILL_NO = 57"),
                  QStringList{c.salesPerson ? "Dr. RAMAN|Dr. MEERA" : "Dr. MEERA|AGENT ONE"});
        // The lines carry the commission of the doctor taken.
        EXPECT_EQ(column("SELECT DISTINCT CAST(CPER AS INTEGER) FROM SALES WHERE BILL_NO = 57"),
                  QStringList{c.salesPerson ? "12" : "8"});
        Forms().unload(FRMBILLed::Name);
        flushDeletes();
        sql("DELETE FROM SALES");
        sql("DELETE FROM DSALE");
        storeBill();
    }
}

// With test-group picking on, Enter in the doctor list of the modification screen opens the
// group list on its first group, whichever entry is taken, SELF too, and the grid takes the
// focus on the first line. A doctor taken by Enter in the box leads to the grid alone.
TEST_F(StoredBillScreenTest, TheDoctorListLeadsToTheGroupListWhicheverEntryIsTaken)
{
    storeBill();
    S().G_TGP = 1;
    for (const char* entry : {" SELF", "ANIL KUMAR"}) {
        SCOPED_TRACE(entry);
        auto* f = openModify();
        loadByKeys(f, QStringLiteral("17"));
        f->TXTINV->setFocus();
        typeKeys(QStringLiteral("s"));
        ASSERT_TRUE(f->DLIST->isVisible());
        f->DLIST->setFocus();
        f->DLIST->setCurrentItem(f->DLIST->findItems(QString::fromLatin1(entry), Qt::MatchExactly).value(0));
        ASSERT_EQ(currentEntry(f->DLIST), QString::fromLatin1(entry));
        pressKey(Qt::Key_Return);
        EXPECT_FALSE(f->DLIST->isVisible());
        EXPECT_TRUE(f->List6->isVisible());
        EXPECT_EQ(f->List6->currentRow(), 0);
        EXPECT_EQ(focus(), f->MF2);
        EXPECT_EQ(f->MF2->Row(), 1);
        EXPECT_EQ(f->MF2->Col(), ColName);
        Forms().unload(FRMBILLed::Name);
        flushDeletes();
    }
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    f->TXTINV->setFocus();
    typeKeys(QStringLiteral("anil"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), "Dr. ANIL KUMAR");
    EXPECT_FALSE(f->List6->isVisible());
    EXPECT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 1);
}
