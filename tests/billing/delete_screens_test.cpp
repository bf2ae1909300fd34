// The bill-delete screen, the record purge and the cancellation screen, driven with keys:
// each acts only on the bill (or days) the desk looked up, asks first, needs the right, and
// says what it did.
#include "billing/BillFormFixture.h"

#include "billing/BillCancel.h"
#include "billing/BillDelete.h"
#include "billing/BillPrint.h"
#include "billing/DuesList.h"
#include "billing/DuesListFixture.h"
#include "billing/FRMBILLD.h"
#include "billing/FRMDELREC.h"
#include "billing/FRMDULIST.h"
#include "billing/SampleDraft.h"
#include "billing/StoredBill.h"
#include "billing/rm.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "data/Users.h"
#include "platform/report/Report.h"
#include "reports/ReportLoad.h"

#include <QFileInfo>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

// What deleting a fixture bill removes: its two lines, its summary and its saved results
// (its receipt and note stay).
const QString kBillRows = QStringLiteral("SALES: 2\nDSALE: 1\nPER_DT: 2");

class DeleteScreens : public BillFormTest {
protected:
    void addBill(qint64 billNo, const QString& ref, const QString& date, const QString& name)
    {
        const QString iso = saveSampleBill(billNo, ref, date, name);
        sql("INSERT INTO RECEIVE (DREC_NO, DREF, REC_DT, DUES_RECE) VALUES (?, ?, ?, 40)", {billNo, ref, iso});
        for (int row : {1, 2})
            sql("INSERT INTO PER_DT (REF_NO, REC_DT, GRID_ROW, BILL_NO) VALUES (?, ?, ?, ?)",
                {ref.toInt(), iso, row, billNo});
        sql("INSERT INTO DNOTE_PER (DNT1, DREF, BILL_NO) VALUES ('FASTING', ?, ?)", {ref, billNo});
    }
    // Rows of the bill over every bill-keyed table.
    int rowsOfBill(qint64 billNo)
    {
        int n = 0;
        for (const TableDef& t : schema::billKeyedTables(Edition::Barcode))
            n += column(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.name, t.billKey), {billNo})
                     .value(0)
                     .toInt();
        return n;
    }
    template <class F>
    F* openForm(const QString& name)
    {
        auto* f = qobject_cast<F*>(Forms().show(name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    // Types over a box's text, as a user who selects it first.
    static void typeOver(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        typeKeys(text);
    }
};

}  // namespace

TEST_F(DeleteScreens, DeleteFindsTheBillOfTheDayAndDeletesItsLinesSummaryAndResults)
{
    addBill(1, "17", "05/03/2024", "RAVI");
    addBill(2, "17", "06/03/2024", "SITA");  // the same reference a day later
    auto* f = openForm<FRMBILLD>(forms::FRMBILLD);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "BILL DELETE");
    EXPECT_EQ(focus(), f->TXTREF) << (focus() ? focus()->objectName().toStdString() : "none");
    EXPECT_FALSE(f->Command6->isEnabled());

    typeOver(f->TXTRDT, "06032024");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTREF);
    typeKeys("17");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->loadedBillNo(), 2);
    EXPECT_EQ(f->txtkot->text(), "2");
    EXPECT_EQ(f->txtname->text(), "SITA");
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), "ALP");
    EXPECT_EQ(f->MF2->TextMatrix(2, 1), "BS");
    EXPECT_EQ(focus(), f->Command6);
    ASSERT_TRUE(f->Command6->isEnabled());

    // The bill number takes no typing without the supervisor password. A line taken off the
    // grid is taken off the screen only: DELETE acts on the bill as stored.
    EXPECT_TRUE(f->txtkot->isReadOnly());
    f->MF2->setFocus();
    f->MF2->setCell(1, 1);
    pressKey(Qt::Key_F7);
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), "BS");
    EXPECT_EQ(rowsOfBill(2), 7);

    const QString question = "DELETE BILL\n\nBILL NO 2, REF. NO 17 OF 06/03/2024\nSITA\n"
                             "MONEY TAKEN ON THE BILL: Rs.190.50\n\n" +
                             deletedAndKeptText(Edition::Barcode);
    prompts.answer(question, false);
    f->Command6->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(rowsOfBill(2), 7);

    prompts.answer(question, true);
    prompts.expect("BILL NO 2 IS DELETED: 5 ROWS\n\n" + kBillRows);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(rowsOfBill(2), 2);
    EXPECT_EQ(rowsOfBill(1), 7);
    // The deleted bill no longer stands on the screen, and DELETE has nothing to act on.
    EXPECT_EQ(f->txtname->text(), "");
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), "");
    EXPECT_FALSE(f->Command6->isEnabled());
    EXPECT_EQ(f->loadedBillNo(), 0);
}

// ELLA's bill of 500, 200 paid at billing and 100 received on the 9th: the question names the
// 300 taken on it, and Enter (No, the default) keeps the bill. Deleted, its receipt stays in
// the dues list of the month with what was paid on the bill, and owes nothing: it says the
// bill is gone.
TEST_F(DeleteScreens, DeletingABillNamesTheMoneyTakenAndItsReceiptThenOwesNoDue)
{
    const DuesBill ella{5, QDate(2024, 3, 4), 500, 0, 200, QStringLiteral("ELLA")};
    storeDuesBill(programDb(), ella);
    collectDue(programDb(), ella, QDate(2024, 3, 9), 100);
    auto* f = openForm<FRMBILLD>(forms::FRMBILLD);
    ASSERT_TRUE(f);
    typeOver(f->TXTRDT, "04032024");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTREF);
    typeKeys("50");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->loadedBillNo(), 5);
    ASSERT_EQ(focus(), f->Command6);

    // Before, the question named the bill alone.
    const QString question = "DELETE BILL\n\nBILL NO 5, REF. NO 50 OF 04/03/2024\nELLA\n"
                             "MONEY TAKEN ON THE BILL: Rs.300.00\n\n" +
                             deletedAndKeptText(Edition::Barcode);
    prompts.answer(question, false);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{question});
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES WHERE BILL_NO = 5"), QStringList{"1"});

    prompts.answer(question, true);
    prompts.expect("BILL NO 5 IS DELETED: 2 ROWS\n\nSALES: 1\nDSALE: 1");
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES WHERE BILL_NO = 5"), QStringList{"0"});
    Forms().unload(forms::FRMBILLD);
    flushDeletes();

    auto* list = openForm<FRMDULIST>(forms::FRMDULIST);
    ASSERT_TRUE(list);
    list->TXTDT1->setFocus();
    typeKeys("01/03/2024");
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    typeKeys("31/03/2024");
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    ASSERT_TRUE(list->listing());
    ASSERT_EQ(list->MF3->TextMatrix(3, DlName), "DUES COLLECTION");
    QStringList receipt;
    for (int c = 1; c <= DlColumns; ++c)
        receipt << list->MF3->TextMatrix(4, c);
    // Before, the receipt showed "Dues 200" on the bill that no longer exists.
    EXPECT_EQ(receipt, (QStringList{"50", "09/03/2024", "ELLA", "500", "0", "", "500", "300", "BILL DELETED", "0",
                                    "100", ""}));
    EXPECT_EQ(list->listing()->duesTotal, 0);
    EXPECT_EQ(list->listing()->receivedTotal, 100);
}

// Another desk deleted the bill shown: DELETE asks nothing, says so, and lets it go.
TEST_F(DeleteScreens, ABillGoneFromUnderTheScreenIsNotAskedAbout)
{
    const DuesBill ella{5, QDate(2024, 3, 4), 500, 0, 200, QStringLiteral("ELLA")};
    storeDuesBill(programDb(), ella);
    auto* f = openForm<FRMBILLD>(forms::FRMBILLD);
    ASSERT_TRUE(f);
    typeOver(f->TXTRDT, "04032024");
    pressKey(Qt::Key_Return);
    typeKeys("50");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->loadedBillNo(), 5);
    ASSERT_EQ(focus(), f->Command6);

    sql("DELETE FROM SALES WHERE BILL_NO = 5");
    sql("DELETE FROM DSALE WHERE BILL_NO = 5");
    prompts.expect("BILL NO 5 IS NO LONGER STORED: NOTHING DELETED");
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(f->loadedBillNo(), 0);
    EXPECT_EQ(focus(), f->TXTREF);
}

TEST_F(DeleteScreens, DeleteNeverActsOnABillTheLookUpDidNotFind)
{
    addBill(1, "17", "05/03/2024", "RAVI");
    auto* f = openForm<FRMBILLD>(forms::FRMBILLD);
    ASSERT_TRUE(f);
    typeOver(f->TXTRDT, "05032024");
    pressKey(Qt::Key_Return);
    typeKeys("17");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->loadedBillNo(), 1);

    // Another reference typed: DELETE waits for its look-up...
    typeOver(f->TXTREF, "99");
    EXPECT_FALSE(f->Command6->isEnabled());
    // ...which finds nothing and empties the screen.
    prompts.expect("REF NO NOT FOUND");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->loadedBillNo(), 0);
    EXPECT_EQ(f->txtkot->text(), "");
    EXPECT_EQ(f->txtname->text(), "");
    f->Command6->click();  // no question, nothing deleted

    // A date that is no day is refused before anything is looked up.
    typeOver(f->TXTRDT, "31022024");
    f->TXTREF->setFocus();
    typeOver(f->TXTREF, "17");
    prompts.expect("DATE IS NOT CORRECT");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->TXTRDT);

    // Without the right the bill is shown but not deleted.
    typeOver(f->TXTRDT, "05032024");
    pressKey(Qt::Key_Return);
    typeKeys("17");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->loadedBillNo(), 1);
    G().LOGIN_USER_TYPE = "ADM";
    prompts.expect(users::NOT_AUTHORISED);
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(rowsOfBill(1), 7);

    // Nothing typed is lost by leaving: no question, back to the utility menu.
    f->Command2->click();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMBILLD));
    EXPECT_TRUE(Forms().isLoaded(forms::FRMUT));
}

TEST_F(DeleteScreens, PurgeRemovesTheBillsOfTheTypedDaysAfterSayingWhatGoes)
{
    addBill(1, "11", "04/03/2024", "A");
    addBill(2, "12", "05/03/2024", "B");
    addBill(3, "13", "06/03/2024", "C");
    auto* f = openForm<FRMDELREC>(forms::FRMDELREC);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TXTDT1->text(), dmyDash(QDate::currentDate()));
    EXPECT_EQ(focus(), f->TXTDT1);

    typeOver(f->TXTDT1, "05-03-2024");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->txtdt2);
    typeOver(f->txtdt2, "06-03-2024");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->Command1);

    const QString question = "DELETE OLD RECORDS\n\n2 BILLS FROM 05-03-2024 TO 06-03-2024:\n"
                             "SALES: 4\nDSALE: 2\nPER_DT: 4\n\n"
                             "KEPT: RECEIVE, DNOTE_PER, PERH_DT, PERG_DT, MASTERS AND SETTINGS.";
    prompts.answer(question, false);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(rowsOfBill(2) + rowsOfBill(3), 14);
    EXPECT_TRUE(Forms().isLoaded(forms::FRMDELREC));
    EXPECT_TRUE(prompts.askedDefaultNo.contains(question));

    prompts.answer(question, true);
    prompts.expect("RECORDS DELETED SUCESSFULLY\n\n2 BILLS, 10 ROWS:\nSALES: 4\nDSALE: 2\nPER_DT: 4");
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    // The receipts and notes of the purged bills stay.
    for (qint64 bill : {2, 3}) {
        EXPECT_EQ(column("SELECT COUNT(*) FROM RECEIVE WHERE DREC_NO = ?", {bill}).value(0), "1");
        EXPECT_EQ(column("SELECT COUNT(*) FROM DNOTE_PER WHERE BILL_NO = ?", {bill}).value(0), "1");
        EXPECT_EQ(rowsOfBill(bill), 2);
    }
    EXPECT_EQ(rowsOfBill(1), 7);
    EXPECT_FALSE(Forms().isLoaded(forms::FRMDELREC));
}

// Saved results outlive a bill deleted on the older edition's modification screen, which
// takes only the lines and summary. Purging their days takes them too: every saved result
// dated in the range goes, and those of other days stay.
TEST_F(DeleteScreens, PurgeTakesTheSavedResultsOfItsDaysThatOutlivedTheirBill)
{
    addBill(1, "11", "05/03/2024", "A");
    addBill(2, "12", "06/03/2024", "B");
    addBill(3, "13", "07/03/2024", "C");
    for (qint64 bill : {1, 3})
        ASSERT_EQ(deleteBillLinesAndSummary(programDb(), bill, users::SADM, Edition::Sms).status,
                  DeleteResult::Status::Deleted);
    auto* f = openForm<FRMDELREC>(forms::FRMDELREC);
    ASSERT_TRUE(f);
    struct Case {
        const char* from;
        const char* to;
        QString question;
        QString done;
    };
    const Case cases[] = {
        // Only results of a bill that is gone: they are still records of those days.
        {"05-03-2024", "05-03-2024",
         "DELETE OLD RECORDS\n\n0 BILLS FROM 05-03-2024 TO 05-03-2024:\nPER_DT: 2\n\n"
         "KEPT: RECEIVE, DNOTE_PER, PERH_DT, PERG_DT, MASTERS AND SETTINGS.",
         "RECORDS DELETED SUCESSFULLY\n\n0 BILLS, 2 ROWS:\nPER_DT: 2"},
        {"06-03-2024", "06-03-2024",
         "DELETE OLD RECORDS\n\n1 BILL FROM 06-03-2024 TO 06-03-2024:\nSALES: 2\nDSALE: 1\nPER_DT: 2\n\n"
         "KEPT: RECEIVE, DNOTE_PER, PERH_DT, PERG_DT, MASTERS AND SETTINGS.",
         "RECORDS DELETED SUCESSFULLY\n\n1 BILL, 5 ROWS:\nSALES: 2\nDSALE: 1\nPER_DT: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        if (!Forms().isLoaded(forms::FRMDELREC))
            f = openForm<FRMDELREC>(forms::FRMDELREC);
        ASSERT_TRUE(f);
        typeOver(f->TXTDT1, QString::fromLatin1(c.from));
        pressKey(Qt::Key_Return);
        typeOver(f->txtdt2, QString::fromLatin1(c.to));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->Command1);
            prompts.answer(c.question, true);
        prompts.expect(c.done);
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        flushDeletes();
    }
    EXPECT_EQ(column("SELECT DISTINCT BILL_NO FROM PER_DT ORDER BY BILL_NO"), QStringList{"3"});
    // Receipts and notes stay, as for any purged bill.
    EXPECT_EQ(column("SELECT COUNT(*) FROM RECEIVE").value(0), "3");
    EXPECT_EQ(column("SELECT COUNT(*) FROM DNOTE_PER").value(0), "3");
}

TEST_F(DeleteScreens, PurgeRefusesWhatIsNoRangeOfDaysAndDeletesNothing)
{
    addBill(1, "11", "05/03/2024", "A");
    struct Case {
        const char* from;
        const char* to;
        const char* type;
        QString message;
    };
    const Case cases[] = {
        {"", "06-03-2024", "SADM", "DATE IS NOT CORRECT: TYPE IT AS DD-MM-YYYY"},
        {"05-03-2024", "31-02-2024", "SADM", "DATE IS NOT CORRECT: TYPE IT AS DD-MM-YYYY"},
        {"yesterday", "06-03-2024", "SADM", "DATE IS NOT CORRECT: TYPE IT AS DD-MM-YYYY"},
        {"06-03-2024", "05-03-2024", "SADM", "THE FROM DATE IS LATER THAN THE TO DATE: NOTHING DELETED"},
        {"01-04-2024", "30-04-2024", "SADM", "NO BILL FROM 01-04-2024 TO 30-04-2024: NOTHING TO DELETE"},
        {"05-03-2024", "05-03-2024", "ADM", users::NOT_AUTHORISED},
        {"05-03-2024", "05-03-2024", "SUADM", users::NOT_AUTHORISED},
    };
    auto* f = openForm<FRMDELREC>(forms::FRMDELREC);
    ASSERT_TRUE(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        G().LOGIN_USER_TYPE = QString::fromLatin1(c.type);
        f->TXTDT1->setText(c.from);
        f->txtdt2->setText(c.to);
        prompts.expect(c.message);
        f->Command1->click();
        prompts.verifyDone();
        EXPECT_EQ(rowsOfBill(1), 7);
        EXPECT_TRUE(Forms().isLoaded(forms::FRMDELREC));
    }
}

TEST_F(DeleteScreens, PurgeAsksOnlyItsOwnQuestionAndOpensNoOtherForm)
{
    // The backup form belongs to another user type: the purge never opens it in passing.
    addBill(1, "11", "05/03/2024", "A");
    standIns({forms::FRMBCP});
    auto* f = openForm<FRMDELREC>(forms::FRMDELREC);
    ASSERT_TRUE(f);
    f->TXTDT1->setText("05-03-2024");
    f->txtdt2->setText("05-03-2024");

    prompts.answer("DELETE OLD RECORDS\n\n1 BILL FROM 05-03-2024 TO 05-03-2024:\nSALES: 2\nDSALE: 1\nPER_DT: 2\n\n"
                   "KEPT: RECEIVE, DNOTE_PER, PERH_DT, PERG_DT, MASTERS AND SETTINGS.",
                   false);
    f->Command1->click();
    prompts.verifyDone();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMBCP));
    EXPECT_EQ(rowsOfBill(1), 7);
}

TEST_F(DeleteScreens, CancellationMarksTheBillShownAndPrintsItWithItsRemark)
{
    addBill(1, "17", "05/03/2024", "RAVI");
    addBill(2, "18", "05/03/2024", "SITA");
    auto* f = openForm<rm>(forms::rm);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "CANCELL");
    EXPECT_EQ(focus(), f->txtkot);
    EXPECT_FALSE(f->Command3->isEnabled());

    typeKeys("x1");  // a bill number is digits only
    EXPECT_EQ(f->txtkot->text(), "1");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->loadedBillNo(), 1);
    EXPECT_EQ(f->txtname->text(), "RAVI");
    EXPECT_EQ(f->MF2->TextMatrix(2, 1), "BS");
    EXPECT_EQ(focus(), f->Command6);

    // 150.50 paid at billing and a receipt of 40: 190.50 to hand back.
    const QString question =
        "CANCELLATION CONFIRMED\n\nBILL NO 1, REF. NO 17 OF 05/03/2024\nRAVI\nMONEY TAKEN ON THE BILL: Rs.190.50";
    prompts.answer(question, false);
    f->Command3->click();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{question});
    prompts.answer(question, true);
    prompts.expect("BILL IS CANCELLED SUCCESSFULY");
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT RPT_REM || '/' || CAST(AMOUNT AS INTEGER) FROM SALES WHERE BILL_NO = 1 ORDER BY SL"),
              (QStringList{"CANCELLED/120", "CANCELLED/180"}));
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES WHERE BILL_NO = 2 AND RPT_REM = 'CANCELLED'"), QStringList{"0"});
    EXPECT_EQ(f->Label23->text(), "REMARK: CANCELLED");

    // The report desk refuses it, and the registers' rule counts it cancelled.
    QSqlDatabase db = programDb();
    EXPECT_EQ(reports::loadBill(db, "17", "05/03/2024", "").outcome, reports::LoadedBill::Outcome::Cancelled);
    EXPECT_EQ(reports::loadBill(db, "18", "05/03/2024", "").outcome, reports::LoadedBill::Outcome::Loaded);
    EXPECT_TRUE(findBillByRef(db, "17", FindOptions{}).cancelled);
    for (const QString& remark : column("SELECT RPT_REM FROM SALES WHERE BILL_NO = 1"))
        EXPECT_TRUE(isCancelledRemark(remark));

    // PRINT PREVIEW shows the stored bill with its remark.
    f->Command6->click();
    ASSERT_EQ(previews().size(), 1);
    const Page& page = previews().first()->model().pages.first();
    ASSERT_TRUE(page.item("BILLREM"));
    EXPECT_EQ(page.item("BILLREM")->text, "CANCELLED");
    ASSERT_TRUE(page.item("lbln"));
    EXPECT_EQ(page.item("lbln")->text, "RAVI");
}

TEST_F(DeleteScreens, CancellationNeverActsOnABillNotShown)
{
    addBill(1, "17", "05/03/2024", "RAVI");
    auto* f = openForm<rm>(forms::rm);
    ASSERT_TRUE(f);
    typeKeys("1");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->loadedBillNo(), 1);

    f->txtkot->setFocus();
    f->txtkot->selectAll();
    typeKeys("99");
    EXPECT_FALSE(f->Command3->isEnabled());
    prompts.expect("BILL/REG. NO NOT FOUND");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtname->text(), "");
    EXPECT_EQ(f->loadedBillNo(), 0);
    f->Command3->click();  // no question, nothing marked
    f->Command6->click();  // nothing printed
    EXPECT_TRUE(previews().isEmpty());

    // Without the right the bill is shown but not cancelled.
    f->txtkot->setFocus();
    f->txtkot->selectAll();
    typeKeys("1");
    pressKey(Qt::Key_Return);
    G().LOGIN_USER_TYPE = "ADM";
    prompts.expect(users::NOT_AUTHORISED);
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES WHERE RPT_REM = 'CANCELLED'"), QStringList{"0"});

    // Closing the window with a bill shown asks nothing: nothing on it waits to be saved.
    f->close();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::rm));
}

TEST_F(DeleteScreens, CancellationPrintAsPdfCarriesTheStoredRemark)
{
    addBill(1, "17", "05/03/2024", "RAVI");
    addBill(2, "18", "05/03/2024", "SITA");
    QSqlDatabase db = programDb();
    ASSERT_TRUE(cancelBill(db, 1, users::SADM).ok());
    sql("UPDATE SALES SET RPT_REM = ' (------ PRINTED ------) ' WHERE BILL_NO = 2");
    struct Case {
        qint64 billNo;
        QString remark;
    };
    for (const Case& c : {Case{1, "CANCELLED"}, Case{2, " (------ PRINTED ------) "}}) {
        SCOPED_TRACE(c.billNo);
        const auto bill = readStoredBill(db, c.billNo);
        ASSERT_TRUE(bill);
        auto rpt = rm::fillCancellationPrint(*bill, Edition::Barcode);
        ASSERT_TRUE(rpt);
        const Page page = rpt->pages().pages.first();
        ASSERT_TRUE(page.item("BILLREM"));
        EXPECT_EQ(page.item("BILLREM")->text, c.remark);
        // The amounts print as billed: cancelling changes none.
        ASSERT_TRUE(page.item("LBLAMT"));
        EXPECT_EQ(page.item("LBLAMT")->text.trimmed(), "300.00");
        const QString pdf = home.filePath(QStringLiteral("cancel-%1.pdf").arg(c.billNo));
        const PrintResult out = rpt->exportPdf(pdf);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        EXPECT_EQ(out.pages, 1);
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
}
