// What stays behind of bills that are gone: after a record purge and after the report list's
// DELETE DATA, the rows left in bill-keyed tables for bills without lines are exactly the
// ones kept on purpose, and nothing else.
#include "support/DeskTest.h"

#include "billing/BillDelete.h"
#include "billing/BillSave.h"
#include "billing/SampleDraft.h"
#include "common/Dates.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Users.h"
#include "reports/list/ReportList.h"

#include <QSqlQuery>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class Leftovers : public DeskTest {
protected:
    // A saved bill with a row of its own in every other bill-keyed table.
    void addBill(qint64 billNo, const QString& date)
    {
        BillDraft d = sampleDraft();
        d.billNo = QString::number(billNo);
        d.ref = QString::number(billNo + 10);
        d.billDate = date;
        const SaveResult r = saveBill(programDb(), d, SaveOptions{});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        for (const TableDef& t : schema::billKeyedTables(Edition::Barcode))
            if (t.name != "SALES" && t.name != "DSALE")
                sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t.name, t.billKey), {billNo});
    }
    // "TABLE:bill" for every row of a bill-keyed table whose bill has no line left.
    QStringList leftBehind()
    {
        QStringList out;
        for (const TableDef& t : schema::billKeyedTables(Edition::Barcode))
            for (const QString& bill :
                 column(QStringLiteral("SELECT DISTINCT %2 FROM %1 WHERE %2 NOT IN (SELECT BILL_NO FROM SALES) "
                                       "ORDER BY %2")
                            .arg(t.name, t.billKey)))
                out << QStringLiteral("%1:%2").arg(t.name, bill);
        out.sort();
        return out;
    }
};

TEST_F(Leftovers, OnlyWhatThePurgeAndDeleteDataKeepStaysOfBillsThatAreGone)
{
    addBill(1, "04/01/2024");
    addBill(2, "05/01/2024");
    addBill(3, "06/01/2024");
    addBill(4, "01/02/2024");

    const DeleteResult purged = purgeBills(programDb(), {2024, 1, 5}, {2024, 1, 6}, users::SADM, Edition::Barcode);
    ASSERT_EQ(purged.status, DeleteResult::Status::Deleted) << purged.error.toStdString();
    const auto deleted = reports::list::deleteBillData(programDb(), Edition::Barcode, {4, "14", {2024, 2, 1}},
                                                       users::SADM);
    ASSERT_EQ(deleted.status, reports::list::DeleteResult::Status::Deleted) << deleted.error.toStdString();

    QStringList expected;
    for (const char* bill : {"2", "3"})
        for (const QString& t : purgeKeeps(Edition::Barcode))
            expected << QStringLiteral("%1:%2").arg(t, QLatin1String(bill));
    for (const QString& t : keptWithBill(Edition::Barcode))
        expected << QStringLiteral("%1:4").arg(t);
    expected.sort();
    EXPECT_EQ(leftBehind(), expected);
    EXPECT_EQ(purgeKeeps(Edition::Barcode), (QStringList{"RECEIVE", "DNOTE_PER", "PERH_DT", "PERG_DT"}));
    EXPECT_EQ(column("SELECT DISTINCT BILL_NO FROM SALES"), QStringList{"1"});
}

}  // namespace
