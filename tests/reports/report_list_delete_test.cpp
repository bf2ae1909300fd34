// Deleting a bill's report data: the report tables of the schema only, the right checked,
// all or nothing, and what was removed told.
#include "reports/report_list_fixture.h"
#include "support/TestServer.h"

using namespace kesta;
using namespace kesta::test;
using reports::list::DeleteResult;

namespace {

class ReportDataDeletion : public ReportListFixture {
protected:
    void SetUp() override
    {
        ReportListFixture::SetUp();
        for (int bill : {1, 2}) {
            addBill(bill, QString::number(bill), {2024, 3, 5}, QStringLiteral("ASHA RAO"), QStringLiteral("98"),
                    {QStringLiteral("HB")});
            sql(QStringLiteral("INSERT INTO DSALE (BILL_NO, BILL_DT, DREF) VALUES (?, '2024-03-05', ?)"),
                {bill, QString::number(bill)});
            sql(QStringLiteral("INSERT INTO RECEIVE (DREC_NO, REC_DT, DUES_RECE) VALUES (?, '2024-03-06', 50)"), {bill});
            for (int t = 1; t <= 3; ++t)
                addResult({.ref = bill, .billNo = bill, .test = QStringLiteral("HB"), .tsCode = QStringLiteral("41"),
                           .tCode = t});
            sql(QStringLiteral("INSERT INTO DNOTE_PER (DNT1, DREF, BILL_NO) VALUES ('note', ?, ?)"),
                {QString::number(bill), bill});
        }
    }
    // Rows of each bill-keyed table for the bill, in the schema's order.
    QStringList counts(int billNo)
    {
        QStringList out;
        for (const TableDef& t : schema::billKeyedTables(Edition::Barcode))
            out << QStringLiteral("%1=%2").arg(t.name).arg(
                       column(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.name, t.billKey), {billNo})
                           .value(0));
        return out;
    }
};

TEST_F(ReportDataDeletion, RemovesTheReportTablesOfThatBillOnlyAndSaysHowMuch)
{
    const QStringList before = counts(2);
    const DeleteResult r = reports::list::deleteReportData(data(), Edition::Barcode, 1, QStringLiteral("SADM"));
    ASSERT_EQ(r.status, DeleteResult::Status::Deleted) << r.error.toStdString();
    EXPECT_EQ(r.total(), 4);
    EXPECT_EQ(reports::list::deleteResultText(r, 1),
              QStringLiteral("DATA DELETED SUCCESSFULLY\nBILL NO 1 - SAVED RESULT LINES: 3, REPORT NOTES: 1"));
    // The bill, its summary and its receipts stay; the other bill is untouched.
    for (const char* kept : {"SALES=1", "DSALE=1", "RECEIVE=1"})
        EXPECT_TRUE(counts(1).contains(QString::fromLatin1(kept))) << kept;
    for (const QString& table : reports::list::reportTables(Edition::Barcode))
        EXPECT_TRUE(counts(1).contains(table + QStringLiteral("=0"))) << table.toStdString();
    EXPECT_EQ(counts(2), before);

    // A second time there is nothing left, and it is said.
    const DeleteResult again = reports::list::deleteReportData(data(), Edition::Barcode, 1, QStringLiteral("SUADM"));
    EXPECT_EQ(again.status, DeleteResult::Status::NothingFound);
    EXPECT_EQ(reports::list::deleteResultText(again, 1), QStringLiteral("NO REPORT DATA FOUND FOR BILL NO 1: NOTHING DELETED"));
}

TEST_F(ReportDataDeletion, OnlySupervisorsMayDelete)
{
    for (const char* type : {"ADM", "sadm", "", "    "}) {
        SCOPED_TRACE(type);
        const DeleteResult r = reports::list::deleteReportData(data(), Edition::Barcode, 1, QString::fromLatin1(type));
        EXPECT_EQ(r.status, DeleteResult::Status::NotAllowed);
        EXPECT_EQ(count(QStringLiteral("PER_DT"), 1), 3);
    }
}

TEST_F(ReportDataDeletion, AFailingTableLeavesEverythingAsItWas)
{
    // The notes refuse to go: the results deleted before them come back.
    test::refuseRows(data(), "keep_notes", "DELETE", "DNOTE_PER", {}, "disk is full");
    const DeleteResult r = reports::list::deleteReportData(data(), Edition::Barcode, 1, QStringLiteral("SADM"));
    EXPECT_EQ(r.status, DeleteResult::Status::Failed);
    EXPECT_TRUE(r.error.contains(QLatin1String("disk is full"))) << r.error.toStdString();
    EXPECT_EQ(count(QStringLiteral("PER_DT"), 1), 3);
    EXPECT_EQ(count(QStringLiteral("DNOTE_PER"), 1), 1);
    EXPECT_TRUE(reports::list::deleteResultText(r, 1).contains(QLatin1String("Nothing was deleted")));
}

TEST(ReportDataTables, AreTheBillKeyedTablesFlaggedAsReports)
{
    const QStringList tables = reports::list::reportTables(Edition::Barcode);
    EXPECT_TRUE(tables.contains(QStringLiteral("PER_DT")));
    EXPECT_TRUE(tables.contains(QStringLiteral("DNOTE_PER")));
    for (const char* kept : {"SALES", "DSALE", "RECEIVE"})
        EXPECT_FALSE(tables.contains(QString::fromLatin1(kept))) << kept;
}

}  // namespace
