// The modification screen's CANCEL asked with the keys (changes not saved are asked about
// first, an arrow key never turns the answer into Yes), and the bar code of a stored bill
// given another date, reference or number.
#include "billing/StoredBillFixture.h"
#include "support/BoxKeys.h"

#include "billing/BillPrint.h"
#include "billing/FRMBILLE.h"
#include "billing/FRMBILLed.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

const QString kDropChanges =
    QStringLiteral("THE CHANGES TO THE BILL ON THE SCREEN ARE NOT SAVED: LEAVE THEM AND CANCEL THE BILL?");
// Paid 100 at billing and 50 since.
const QString kCancelQuestion = QStringLiteral("ARE YOU SURE TO CANCEL THIS BILL\nMONEY TAKEN ON THE BILL: Rs.150.00");
const QString kCancelled = QStringLiteral("BILL IS CAMNCELLED SUCCESSFULLY");

class CancelAndCode : public StoredBillScreenTest {
protected:
    int cancelledLines() { return column("SELECT COUNT(*) FROM SALES WHERE RPT_REM = 'CANCELLED'").value(0).toInt(); }
    QString printedCode()
    {
        const QList<ReportPreview*> shown = previews();
        if (shown.size() != 1 || shown.first()->model().pages.isEmpty())
            return QStringLiteral("%1 previews").arg(shown.size());
        const PageItem* code = shown.first()->model().pages.first().item(QStringLiteral("LBL_BARCODE"));
        return code ? code->text : QStringLiteral("no bar code");
    }
    // The screen active again once a box of the desk's own is gone (the test platform leaves
    // no window active), the focus where the box left it.
    void backFromTheBox(StoredBillScreen* f)
    {
        showActive(f);
        EXPECT_EQ(focus(), f->CMDDEL);
    }
    void closePreviews()
    {
        for (ReportPreview* p : previews())
            p->close();
        flushDeletes();
    }
};

}  // namespace

TEST_F(CancelAndCode, CancelWithUnsavedChangesAsksFirstAndNoKeepsTheBillAsItStands)
{
    storeBill();
    sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, DUES_BAL, REC_DT) VALUES (57, '17', 50, 60, '2024-03-06')");
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    // ALKALINE PHOSPHATASE swapped for TSH, not saved.
    f->MF2->setCell(1, 1);
    pressKey(Qt::Key_F7);
    f->MF2->setCell(2, 1);
    typeKeys(QStringLiteral("tsh"));
    pressKey(Qt::Key_Return);
    const QStringList swapped{lineOf(f, 1), lineOf(f, 2)};
    ASSERT_EQ(swapped, (QStringList{"BLOOD SUGAR|1|60|60|12", "TSH|1|400|400|12"}));

    f->CMDDEL->setFocus();
    prompts.answer(kDropChanges, false);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{kDropChanges});
    EXPECT_EQ(cancelledLines(), 0);
    EXPECT_EQ((QStringList{lineOf(f, 1), lineOf(f, 2)}), swapped);
    EXPECT_EQ(f->LBLTOT->text(), "460.00");
    EXPECT_TRUE(f->changedSinceLoad());
    EXPECT_FALSE(f->LBL_CANCELLED->isVisible());
    EXPECT_EQ(focus(), f->CMDDEL);

    // The same with the desk's own boxes: an arrow on the way does not make Enter a Yes, to
    // either question.
    {
        BoxKeys keys({{Qt::Key_Left, Qt::Key_Return}}, &prompts);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(keys.texts(), QStringList{kDropChanges});
    }
    backFromTheBox(f);
    {
        BoxKeys keys({{Qt::Key_Y}, {Qt::Key_Up, Qt::Key_Return}}, &prompts);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(keys.texts(), (QStringList{kDropChanges, kCancelQuestion}));
    }
    backFromTheBox(f);
    EXPECT_EQ(cancelledLines(), 0);
    EXPECT_EQ((QStringList{lineOf(f, 1), lineOf(f, 2)}), swapped);

    // Yes to both: the bill is cancelled as stored, and shown so.
    prompts.answer(kDropChanges, true);
    prompts.answer(kCancelQuestion, true);
    prompts.expect(kCancelled);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(storedLines(), (QStringList{"ALKALINE PHOSPHATASE|150|CREATOR|CANCELLED", "BLOOD SUGAR|60|CREATOR|CANCELLED"}));
    EXPECT_EQ(lineOf(f, 1), "ALKALINE PHOSPHATASE|1|150|150|12");
    EXPECT_TRUE(f->LBL_CANCELLED->isVisible());
    EXPECT_FALSE(f->changedSinceLoad());
}

TEST_F(CancelAndCode, AnUnchangedBillGoesStraightToTheCancelQuestionWhoseDefaultIsNo)
{
    storeBill();
    sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, DUES_BAL, REC_DT) VALUES (57, '17', 50, 60, '2024-03-06')");
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    f->CMDDEL->setFocus();
    {
        BoxKeys keys({{Qt::Key_Left, Qt::Key_Up, Qt::Key_Return}}, &prompts);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(keys.texts(), QStringList{kCancelQuestion});
    }
    backFromTheBox(f);
    EXPECT_EQ(cancelledLines(), 0);
    {
        BoxKeys keys({{Qt::Key_Tab, Qt::Key_Return}, {Qt::Key_Return}}, &prompts);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(keys.texts(), (QStringList{kCancelQuestion, kCancelled}));
    }
    EXPECT_EQ(cancelledLines(), 2);
}

// Bill 7, reference 7 of 27/12/2026, its bar code composed at 05:18:12 when it was billed.
TEST_F(CancelAndCode, ABillGivenAnotherDateOrReferenceIsStoredAndReprintedWithTheCodeOfTheBillAsItNowStands)
{
    const QString billed = QStringLiteral("727122026705:18:12");
    const struct {
        const char* what;
        QString form;
        QString stored;       // DUHID before the change
        QString date, ref;    // typed on the screen (empty: left as loaded)
        QString typedUhid;    // typed over the UHID box (empty: left as loaded)
        QString expected;
    } cases[] = {
        {"modification screen, new date", FRMBILLed::Name, billed, "26122026", {}, {}, "726122026705:18:12"},
        {"modification screen, new reference", FRMBILLed::Name, billed, {}, "9", {}, "727122026905:18:12"},
        {"edit form, new date", FRMBILLE::Name, billed, "26122026", {}, {}, "726122026705:18:12"},
        {"a hospital's UHID stays", FRMBILLed::Name, "UH/4471", "26122026", {}, {}, "UH/4471"},
        {"a UHID typed over the code stays", FRMBILLE::Name, billed, "26122026", {}, "UH4471", "UH4471"},
        {"an unchanged bill keeps its code", FRMBILLed::Name, billed, {}, {}, {}, billed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM SALES");
        sql("DELETE FROM DSALE");
        // A bill given another date left its payment at billing as a receipt of its old day.
        sql("DELETE FROM RECEIVE");
        storeBill(QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("27/12/2026"));
        sql("UPDATE SALES SET DUHID = ?", {c.stored});

        auto* f = openModify(c.form);
        loadByKeys(f, QStringLiteral("7"), QStringLiteral("27/12/2026"));
        ASSERT_EQ(f->txtkot->text(), "7");
        if (!c.typedUhid.isEmpty()) {
            f->TXTUHID->setFocus();
            f->TXTUHID->selectAll();
            typeKeys(c.typedUhid);
            ASSERT_EQ(f->TXTUHID->text(), c.typedUhid);
        }
        if (!c.date.isEmpty()) {
            f->TXTRDT->setFocus();
            f->TXTRDT->selectAll();
            typeKeys(c.date);
            pressKey(Qt::Key_Return);
        }
        if (!c.ref.isEmpty()) {
            f->TXTREF->setFocus();
            f->TXTREF->selectAll();
            typeKeys(c.ref);
            pressKey(Qt::Key_Tab);
        }
        if (c.form == FRMBILLed::Name)
            prompts.answer(QStringLiteral("PRINT BILL"), false);
        f->Command6->click();  // the edit form asks nothing and shows the bill alone
        prompts.verifyDone();
        EXPECT_EQ(column("SELECT DISTINCT DUHID FROM SALES"), QStringList{c.expected});
        closePreviews();
        Forms().unload(c.form);
        flushDeletes();

        // Taken up again on the modification screen, the bill shows the code stored and keeps
        // it when saved again (that screen shows its bill again without a bar code).
        const QString date = c.date.isEmpty() ? QStringLiteral("27/12/2026") : QStringLiteral("26/12/2026");
        auto* m = openModify(FRMBILLed::Name);
        loadByKeys(m, c.ref.isEmpty() ? QStringLiteral("7") : c.ref, date);
        ASSERT_EQ(m->txtkot->text(), "7");
        EXPECT_EQ(m->TXTUHID->text(), c.expected);
        prompts.answer(QStringLiteral("PRINT BILL"), false);
        m->Command6->click();
        prompts.verifyDone();
        EXPECT_EQ(column("SELECT DISTINCT DUHID FROM SALES"), QStringList{c.expected});
        Forms().unload(FRMBILLed::Name);
        flushDeletes();

        // The bill printed from the store carries the code stored as its bar code.
        setSetting(QStringLiteral("D_BILL_PP"), 1);
        const BillPrintResult printed = printBill(programDb(), 7, edition());
        ASSERT_EQ(printed.outcome, BillPrintResult::Outcome::Previewed);
        EXPECT_EQ(printedCode(), c.expected);
        closePreviews();
        setSetting(QStringLiteral("D_BILL_PP"), 0);
    }
}
