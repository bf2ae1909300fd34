// Deleting a bill on the bill-delete screen, driven with keys: its lines, summary and saved
// results go; its receipts, report notes and general and histopathology reports stay, so the
// month the money was taken in keeps its collections, and the number is never given again
// while those rows carry it. The question says both.
#include "billing/BillFormFixture.h"

#include "billing/BillDelete.h"
#include "billing/BillSave.h"
#include "billing/FRMBILLD.h"
#include "billing/SampleDraft.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "data/Schema.h"
#include "registers/SalesRegister.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class DeleteKeeps : public BillFormTest {
protected:
    // A saved bill with two receipts (one of a later month), two saved result lines, a report
    // note, and a general and a histopathology report line.
    void addBill(qint64 billNo, const QString& ref, const QString& date, const QString& name)
    {
        const QString iso = saveSampleBill(billNo, ref, date, name);
        sql("INSERT INTO RECEIVE (DREC_NO, DREF, NAME, BL_DT, REC_DT, DUES_RECE) VALUES (?, ?, ?, ?, ?, 40)",
            {billNo, ref, name, iso, iso});
        sql("INSERT INTO RECEIVE (DREC_NO, DREF, NAME, BL_DT, REC_DT, DUES_RECE) VALUES (?, ?, ?, ?, '2024-04-10', 60)",
            {billNo, ref, name, iso});
        for (int row : {1, 2})
            sql("INSERT INTO PER_DT (REF_NO, REC_DT, GRID_ROW, BILL_NO) VALUES (?, ?, ?, ?)",
                {ref.toInt(), iso, row, billNo});
        sql("INSERT INTO DNOTE_PER (DNT1, DREF, BILL_NO) VALUES ('FASTING', ?, ?)", {ref, billNo});
        for (const char* report : {"PERG_DT", "PERH_DT"})
            sql(QStringLiteral("INSERT INTO %1 (REF_NO, REC_DT, TEST_V, BILL_NO) VALUES (?, ?, 'x', ?)")
                    .arg(QLatin1String(report)),
                {ref.toInt(), iso, billNo});
    }
    // "TABLE=rows" of the bill in every bill-keyed table, in the schema's order.
    QStringList rowsOf(qint64 billNo)
    {
        QStringList out;
        for (const TableDef& t : schema::billKeyedTables(Edition::Barcode))
            out << QStringLiteral("%1=%2").arg(t.name).arg(
                       column(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.name, t.billKey), {billNo})
                           .value(0));
        return out;
    }
    // What the sales register of the month gives as collected after billing, in rupees.
    double collectedIn(const QDate& from, const QDate& to)
    {
        registers::RegisterQuery q;
        q.from = from;
        q.to = to;
        const auto reg = registers::readSalesRegister(programDb(), q);
        EXPECT_TRUE(reg);
        return reg ? registers::rupees(reg->totals.collected) : -1;
    }
};

}  // namespace

TEST_F(DeleteKeeps, TheDeleteScreenTakesTheLinesSummaryAndResultsAndKeepsReceiptsNotesAndReports)
{
    addBill(1, "17", "05/03/2024", "RAVI");
    addBill(2, "18", "05/03/2024", "SITA");
    const QStringList other = rowsOf(1);
    ASSERT_EQ(collectedIn({2024, 3, 1}, {2024, 3, 31}), 80);
    ASSERT_EQ(collectedIn({2024, 4, 1}, {2024, 4, 30}), 120);

    auto* f = qobject_cast<FRMBILLD*>(Forms().show(forms::FRMBILLD));
    ASSERT_TRUE(f);
    showActive(f);
    f->TXTRDT->setFocus();
    f->TXTRDT->selectAll();
    typeKeys("05032024");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTREF);
    typeKeys("18");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->loadedBillNo(), 2);
    ASSERT_EQ(focus(), f->Command6);

    prompts.answer("DELETE BILL\n\nBILL NO 2, REF. NO 18 OF 05/03/2024\nSITA\nMONEY TAKEN ON THE BILL: Rs.250.50\n\n"
                   "DELETED: BILL LINES, BILL SUMMARY, SAVED RESULT LINES.\n"
                   "KEPT: RECEIPTS, REPORT NOTES, HISTOPATHOLOGY REPORT LINES, GENERAL REPORT LINES.",
                   true);
    prompts.expect("BILL NO 2 IS DELETED: 5 ROWS\n\nSALES: 2\nDSALE: 1\nPER_DT: 2");
    pressKey(Qt::Key_Return);
    prompts.verifyDone();

    EXPECT_EQ(rowsOf(2), (QStringList{"SALES=0", "DSALE=0", "RECEIVE=2", "PER_DT=0", "DNOTE_PER=1", "PERH_DT=1",
                                      "PERG_DT=1"}));
    EXPECT_EQ(rowsOf(1), other);
    // The money taken stays in the months it was taken in.
    EXPECT_EQ(collectedIn({2024, 3, 1}, {2024, 3, 31}), 80);
    EXPECT_EQ(collectedIn({2024, 4, 1}, {2024, 4, 30}), 120);
    // The deleted bill was the newest: its number is not given to the next bill, which would
    // take its receipts and reports over.
    const auto next = nextBillNo(programDb());
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, 3);
    bool failed = true;
    EXPECT_TRUE(billNoInUse(programDb(), 2, &failed));
    EXPECT_FALSE(failed);
}

TEST(DeletedAndKept, TheDeleteScreenAndTheReportListTakeTheSameRowsAsThePurge)
{
    for (Edition e : {Edition::Barcode, Edition::Sms}) {
        EXPECT_EQ(deletedWithBill(e), (QStringList{"SALES", "DSALE", "PER_DT"}));
        EXPECT_EQ(keptWithBill(e), purgeKeeps(e));
        // Every bill-keyed table is either deleted or kept, none both.
        QStringList all;
        for (const TableDef& t : schema::billKeyedTables(e))
            all << t.name;
        QStringList split = deletedWithBill(e) + keptWithBill(e);
        split.sort();
        all.sort();
        EXPECT_EQ(split, all);
        EXPECT_TRUE(keptWithBill(e).contains("RECEIVE"));
    }
}
