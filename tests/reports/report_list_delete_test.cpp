// Deleting a bill's data from the report list: the bill's lines, summary and saved results go,
// its receipts, report notes and general and histopathology reports stay; the right is
// checked, the bill must still stand as the list showed it, all or nothing, and what was
// removed is told.
#include "reports/report_list_fixture.h"
#include "support/TestServer.h"

#include "billing/BillDelete.h"
#include "billing/StoredBill.h"

using namespace kesta;
using namespace kesta::test;
using billing::LoadedBillKey;
using reports::list::DeleteResult;

namespace {

// Each test seeds two bills alike, calls deleteBillData directly without opening the form, and
// then reads the tables back. Bill 1 is the one acted on, and bill 2 shows whether a delete
// reaches beyond its own bill. The key passed in stands for what the list showed, so a test can
// alter the stored bill behind it and expect a refusal. Outcomes are checked three ways: the
// status, the text told to the user and the row counts per table.
class BillDataDeletion : public ReportListFixture {
protected:
    void SetUp() override
    {
        ReportListFixture::SetUp();
        // Bill number and reference are the same number here, so a row can be traced to its bill
        // by either.
        for (int bill : {1, 2}) {
            addBill(bill, QString::number(bill), {2024, 3, 5}, QStringLiteral("ASHA RAO"), QStringLiteral("98"),
                    {QStringLiteral("HB"), QStringLiteral("GENERAL")});
            sql(QStringLiteral("INSERT INTO DSALE (BILL_NO, BILL_DT, DREF) VALUES (?, '2024-03-05', ?)"),
                {bill, QString::number(bill)});
            // Receipts are tied to the bill through DREC_NO, not BILL_NO, which is why counts()
            // takes the key column from each table's definition.
            sql(QStringLiteral("INSERT INTO RECEIVE (DREC_NO, REC_DT, DUES_RECE) VALUES (?, '2024-03-06', 50)"), {bill});
            // One test saved as three result lines that differ only in T_CODE: the 3 in the
            // expected totals.
            for (int t = 1; t <= 3; ++t)
                addResult({.ref = bill, .billNo = bill, .test = QStringLiteral("HB"), .tsCode = QStringLiteral("41"),
                           .tCode = t});
            sql(QStringLiteral("INSERT INTO DNOTE_PER (DNT1, DREF, BILL_NO) VALUES ('note', ?, ?)"),
                {QString::number(bill), bill});
            for (const char* report : {"PERG_DT", "PERH_DT"})
                sql(QStringLiteral("INSERT INTO %1 (REF_NO, REC_DT, TEST_V, BILL_NO) VALUES (?, '2024-03-05', 'x', ?)")
                        .arg(QLatin1String(report)),
                    {bill, bill});
        }
    }
    // Matches the number, reference and date that SetUp stores, so a mismatch can come only from a
    // change made later.
    static LoadedBillKey listed(qint64 billNo)
    {
        return {billNo, QString::number(billNo), QDate(2024, 3, 5)};
    }
    // Rows of each bill-keyed table for the bill, in the schema's order.
    QStringList counts(int billNo)
    {
        // After SetUp, bill 1 gives SALES=2, DSALE=1, RECEIVE=1, PER_DT=3, DNOTE_PER=1, PERH_DT=1,
        // PERG_DT=1.
        QStringList out;
        for (const TableDef& t : schema::billKeyedTables(Edition::Barcode))
            out << QStringLiteral("%1=%2").arg(t.name).arg(
                       column(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.name, t.billKey), {billNo})
                           .value(0));
        return out;
    }
};

TEST_F(BillDataDeletion, RemovesTheBillAndItsResultsButKeepsItsReceiptsNotesAndReports)
{
    // Taken before the deletion, to be compared with bill 2 afterwards.
    const QStringList before = counts(2);
    const DeleteResult r = reports::list::deleteBillData(data(), Edition::Barcode, listed(1), QStringLiteral("SADM"));
    ASSERT_EQ(r.status, DeleteResult::Status::Deleted) << r.error.toStdString();
    // Two SALES lines, one DSALE row and three PER_DT rows.
    EXPECT_EQ(r.total(), 2 + 1 + 3);
    EXPECT_EQ(reports::list::deleteResultText(r, 1),
              QStringLiteral("DATA DELETED SUCCESSFULLY\nBILL NO 1 - BILL LINES: 2, BILL SUMMARY: 1, SAVED RESULT "
                             "LINES: 3"));
    EXPECT_EQ(counts(1), (QStringList{"SALES=0", "DSALE=0", "RECEIVE=1", "PER_DT=0", "DNOTE_PER=1", "PERH_DT=1",
                                      "PERG_DT=1"}));
    EXPECT_EQ(counts(2), before);

    // A second time the bill is no longer there: nothing is deleted, and it is said.
    const DeleteResult again = reports::list::deleteBillData(data(), Edition::Barcode, listed(1), QStringLiteral("SUADM"));
    // SUADM passes the check of the right as well: the answer is Changed, not NotAllowed.
    EXPECT_EQ(again.status, DeleteResult::Status::Changed);
    EXPECT_EQ(reports::list::deleteResultText(again, 1), billing::kBillDeletedElsewhere);
}

TEST_F(BillDataDeletion, ActsOnlyOnTheBillAsTheListShowedIt)
{
    struct Case {
        const char* name;
        const char* change;  // what another desk did after the list was made
        QString message;
    };
    // While the number is still in SALES with another reference or date, the bill counts as
    // changed. Once the number is gone it counts as deleted, so renumbering 1 to 5 reads as a
    // deletion.
    const Case cases[] = {
        {"reference changed", "UPDATE SALES SET DREF = '7' WHERE BILL_NO = 1", billing::kBillChangedElsewhere},
        {"date changed", "UPDATE SALES SET BILL_DT = '2024-03-06' WHERE BILL_NO = 1", billing::kBillChangedElsewhere},
        {"renumbered", "UPDATE SALES SET BILL_NO = 5 WHERE BILL_NO = 1", billing::kBillDeletedElsewhere},
        {"deleted", "DELETE FROM SALES WHERE BILL_NO = 1", billing::kBillDeletedElsewhere},
    };
    QSqlDatabase other = anotherDesk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db::exec(other, QString::fromLatin1(c.change)).isActive());
        // Counted after the other desk's change and for both numbers, because renumbering moves
        // the SALES lines to 5 while the results stay under 1.
        const QString changed = counts(1).join(',') + counts(5).join(',');

        const DeleteResult r = reports::list::deleteBillData(data(), Edition::Barcode, listed(1), QStringLiteral("SADM"));
        EXPECT_EQ(r.status, DeleteResult::Status::Changed);
        EXPECT_EQ(reports::list::deleteResultText(r, 1), c.message);
        EXPECT_EQ(counts(1).join(',') + counts(5).join(','), changed);
        // Put the bill back as it was for the next case.
        sql(QStringLiteral("DELETE FROM SALES WHERE BILL_NO IN (1, 5)"));
        // Only SALES needs restoring: the changes touch no other table, and a refused deletion
        // leaves the rest in place.
        addBill(1, QStringLiteral("1"), {2024, 3, 5}, QStringLiteral("ASHA RAO"), QStringLiteral("98"),
                {QStringLiteral("HB"), QStringLiteral("GENERAL")});
    }

    // A cancelled bill still stands: its data can be deleted.
    sql(QStringLiteral("UPDATE SALES SET RPT_REM = 'CANCELLED' WHERE BILL_NO = 1"));
    // Cancelling alters neither number, reference nor date, so the listed key still matches.
    const DeleteResult r = reports::list::deleteBillData(data(), Edition::Barcode, listed(1), QStringLiteral("SADM"));
    EXPECT_EQ(r.status, DeleteResult::Status::Deleted) << r.error.toStdString();
    EXPECT_EQ(count(QStringLiteral("SALES"), 1), 0);
}

TEST_F(BillDataDeletion, OnlySupervisorsMayDelete)
{
    // The lower-case entry shows that the user type is compared with regard to case; empty and
    // blank types are refused too.
    for (const char* type : {"ADM", "sadm", "", "    "}) {
        SCOPED_TRACE(type);
        const DeleteResult r =
            reports::list::deleteBillData(data(), Edition::Barcode, listed(1), QString::fromLatin1(type));
        EXPECT_EQ(r.status, DeleteResult::Status::NotAllowed);
        EXPECT_EQ(count(QStringLiteral("PER_DT"), 1), 3);
        EXPECT_EQ(count(QStringLiteral("SALES"), 1), 2);
    }
}

TEST_F(BillDataDeletion, AFailingTableLeavesEverythingAsItWas)
{
    // The last table refuses: the bill's lines, summary and results deleted before it come back.
    const QStringList before = counts(1);
    // Asked of the code rather than written out, so the refusal stays on the last table if the
    // order changes. Today that is PER_DT, reached after SALES and DSALE.
    const QString last = reports::list::billDataTables(Edition::Barcode).last();
    test::refuseRows(data(), "keep_last", "DELETE", last, {}, "disk is full");
    const DeleteResult r = reports::list::deleteBillData(data(), Edition::Barcode, listed(1), QStringLiteral("SADM"));
    EXPECT_EQ(r.status, DeleteResult::Status::Failed);
    EXPECT_TRUE(r.error.contains(QLatin1String("disk is full"))) << r.error.toStdString();
    EXPECT_EQ(counts(1), before);
    EXPECT_TRUE(reports::list::deleteResultText(r, 1).contains(QLatin1String("Nothing was deleted")));
}

TEST(BillDataTables, AreTheBillsLinesSummaryAndResultsAsTheDeleteScreenTakes)
{
    EXPECT_EQ(reports::list::billDataTables(Edition::Barcode), (QStringList{"SALES", "DSALE", "PER_DT"}));
    // Ties the list to the one the delete screen uses, so that neither can change alone.
    EXPECT_EQ(reports::list::billDataTables(Edition::Barcode), billing::deletedWithBill(Edition::Barcode));
}

}  // namespace
