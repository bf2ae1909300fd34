// Deleting one bill and purging the bills of a range of days. Both take the bills' lines,
// summaries and saved results and keep their receipts, notes and narrative reports (found
// through the schema's list of bill-keyed tables). Either way no number is handed out again
// while any row still carries it.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/BillDelete.h"
#include "billing/BillRead.h"
#include "billing/Dues.h"
#include "billing/BillSave.h"
#include "billing/SampleDraft.h"
#include "common/Dates.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Users.h"
#include "registers/SalesRegister.h"

#include <QMap>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

QList<TableDef> keyed() { return schema::billKeyedTables(Edition::Barcode); }

// What a purge removes of its bills; their rows in every other bill-keyed table stay.
const QStringList kPurged{"SALES", "DSALE", "PER_DT"};

int count(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q = db::exec(db, sql, values);
    EXPECT_TRUE(q.isActive() && q.next()) << sql.toStdString();
    return q.value(0).toInt();
}

// Rows of a bill-keyed table whose bill has no line left: what a deletion must never leave
// (but in the tables named as kept).
QStringList orphans(const QSqlDatabase& db, const QStringList& kept = {})
{
    QStringList out;
    for (const TableDef& t : keyed()) {
        if (t.name == "SALES" || kept.contains(t.name))
            continue;
        const int n = count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 NOT IN (SELECT BILL_NO FROM SALES)")
                                    .arg(t.name, t.billKey));
        if (n > 0)
            out << QStringLiteral("%1: %2").arg(t.name).arg(n);
    }
    return out;
}

// Rows per table and bill, for comparing what a deletion kept.
QMap<QString, int> rowsOf(const QSqlDatabase& db, qint64 billNo)
{
    QMap<QString, int> out;
    for (const TableDef& t : keyed())
        out[t.name] = count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.name, t.billKey), {billNo});
    return out;
}

QList<qint64> billsLeft(const QSqlDatabase& db)
{
    QList<qint64> out;
    QSqlQuery q = db::exec(db, "SELECT DISTINCT BILL_NO FROM SALES ORDER BY BILL_NO");
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

class DeleteBills : public DeskTest {
protected:
    // A saved bill of two priced lines with, in every other bill-keyed table, rows of its own:
    // two receipts, saved results, report notes, and one row in any table the schema adds.
    qint64 addBill(qint64 billNo, const QString& ref, const QString& date)
    {
        QSqlDatabase db = programDb();
        BillDraft d = sampleDraft();
        d.billNo = QString::number(billNo);
        d.ref = ref;
        d.billDate = date;
        const SaveResult r = saveBill(db, d, SaveOptions{});
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.billNo, billNo);
        const QString iso = isoDate(*readBillDate(date));
        for (int received : {50, 20})
            sql("INSERT INTO RECEIVE (DREC_NO, DREF, REC_DT, DUES_RECE) VALUES (?, ?, ?, ?)",
                {billNo, ref, iso, received});
        for (int row = 1; row <= 3; ++row)
            sql("INSERT INTO PER_DT (REF_NO, REC_DT, GRID_ROW, TEST_V, BILL_NO) VALUES (?, ?, ?, '5.5', ?)",
                {ref.toInt(), iso, row, billNo});
        sql("INSERT INTO DNOTE_PER (DNT1, DREF, BILL_NO) VALUES ('FASTING', ?, ?)", {ref, billNo});
        for (const TableDef& t : keyed())
            if (!QStringList{"SALES", "DSALE", "RECEIVE", "PER_DT", "DNOTE_PER"}.contains(t.name))
                sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t.name, t.billKey), {billNo});
        return billNo;
    }
    // Masters and settings, which no deletion may touch.
    QString untouchables()
    {
        QSqlDatabase db = programDb();
        QStringList parts;
        for (const char* t : {"DNMK", "BNMK", "TNMK", "RPTSS", "RPT", "USM", "GN_MAST"})
            parts << QString::number(count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))));
        return parts.join(',');
    }
};

}  // namespace

TEST_F(DeleteBills, OneBillLosesItsLinesSummaryAndResultsAndNothingElse)
{
    QSqlDatabase db = programDb();
    sql("INSERT INTO DNMK (DR_NAME) VALUES ('RAMAN')");
    addBill(1, "17", "05/03/2024");
    addBill(2, "18", "05/03/2024");
    addBill(3, "17", "06/03/2024");  // the same reference on another day
    const QMap<QString, int> kept1 = rowsOf(db, 1), kept3 = rowsOf(db, 3), before2 = rowsOf(db, 2);
    const QString masters = untouchables();

    // No right: nothing happens.
    for (const QString& type : {QStringLiteral("ADM"), users::SUADM, users::NO_RIGHTS, QString()}) {
        EXPECT_EQ(deleteBill(db, 2, type, Edition::Barcode).status, DeleteResult::Status::NotAllowed);
        EXPECT_EQ(rowsOf(db, 2), before2);
    }

    const DeleteResult r = deleteBill(db, 2, users::SADM, Edition::Barcode);
    ASSERT_EQ(r.status, DeleteResult::Status::Deleted) << r.error.toStdString();
    EXPECT_EQ(r.bills, 1);
    int total = 0;
    for (const TableRows& t : r.byTable) {
        EXPECT_EQ(t.rows, before2.value(t.table)) << t.table.toStdString();
        EXPECT_GT(t.rows, 0) << t.table.toStdString();
        total += t.rows;
    }
    EXPECT_EQ(r.byTable.size(), kPurged.size());
    EXPECT_EQ(r.rows, total);
    EXPECT_EQ(rowsText(r).split('\n').first(), QStringLiteral("SALES: %1").arg(before2["SALES"]));

    const QMap<QString, int> after2 = rowsOf(db, 2);
    for (auto it = after2.cbegin(); it != after2.cend(); ++it)
        EXPECT_EQ(it.value(), kPurged.contains(it.key()) ? 0 : before2.value(it.key())) << it.key().toStdString();
    EXPECT_EQ(rowsOf(db, 1), kept1);
    EXPECT_EQ(rowsOf(db, 3), kept3);
    EXPECT_EQ(orphans(db, keptWithBill(Edition::Barcode)), QStringList{});
    EXPECT_EQ(untouchables(), masters);

    // Again: nothing left to delete, and it says so.
    const DeleteResult again = deleteBill(db, 2, users::SADM, Edition::Barcode);
    EXPECT_EQ(again.status, DeleteResult::Status::NothingToDelete);
    EXPECT_EQ(again.bills, 0);
    EXPECT_EQ(again.rows, 0);
}

TEST_F(DeleteBills, ASummaryWithoutLinesIsDeletedToo)
{
    QSqlDatabase db = programDb();
    addBill(4, "20", "05/03/2024");
    sql("DELETE FROM SALES WHERE BILL_NO = 4");
    const DeleteResult r = deleteBill(db, 4, users::SADM, Edition::Barcode);
    EXPECT_EQ(r.status, DeleteResult::Status::Deleted);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM DSALE"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM RECEIVE"), 2);
}

TEST_F(DeleteBills, TheNextBillAfterDeletingTheNewestStartsClean)
{
    QSqlDatabase db = programDb();
    addBill(1, "17", "05/03/2024");
    addBill(2, "18", "05/03/2024");
    ASSERT_EQ(deleteBill(db, 2, users::SADM, Edition::Barcode).status, DeleteResult::Status::Deleted);

    // The deleted bill's receipts and reports keep its number: the next patient gets the
    // number after it, with nothing of the old bill.
    const auto next = nextBillNo(db);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, 3);
    BillDraft d = sampleDraft();
    d.billNo = QString::number(*next);
    d.ref = "18";
    d.name = "SITA";
    d.rows[0] = line("TSH", "300");
    d.rows[2] = QStringList(15, QString());
    ASSERT_TRUE(saveBill(db, d, SaveOptions{}).ok());

    const auto bill = readBill(db, 3);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->name, "SITA");
    EXPECT_EQ(receivedFor(db, 3), 0);
    for (const TableDef& t : keyed())
        if (t.name != "SALES" && t.name != "DSALE")
            EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 3").arg(t.name, t.billKey)), 0)
                << t.name.toStdString();
    EXPECT_EQ(receivedFor(db, 2), 70);  // the deleted bill's receipts stay under its number
    EXPECT_EQ(receivedFor(db, 1), 70);  // the other bill keeps its receipts
}

TEST_F(DeleteBills, AFailureLeavesEveryRowInPlace)
{
    QSqlDatabase db = programDb();
    addBill(1, "17", "05/03/2024");
    addBill(2, "18", "06/03/2024");
    const QMap<QString, int> before1 = rowsOf(db, 1), before2 = rowsOf(db, 2);
    // The bill's lines go last; a refusal there must undo the receipts and results already gone.
    test::refuseRows(programDb(), "keep_lines", "DELETE", "SALES", {}, "lines are locked");

    const DeleteResult one = deleteBill(db, 1, users::SADM, Edition::Barcode);
    EXPECT_EQ(one.status, DeleteResult::Status::Failed);
    EXPECT_TRUE(one.error.contains("lines are locked")) << one.error.toStdString();
    EXPECT_EQ(one.bills, 0);
    EXPECT_EQ(one.rows, 0);
    const DeleteResult range = purgeBills(db, QDate(2024, 3, 1), QDate(2024, 3, 31), users::SADM, Edition::Barcode);
    EXPECT_EQ(range.status, DeleteResult::Status::Failed);
    EXPECT_EQ(rowsOf(db, 1), before1);
    EXPECT_EQ(rowsOf(db, 2), before2);
}

TEST_F(DeleteBills, APurgeRemovesExactlyTheBillsOfItsDays)
{
    QSqlDatabase db = programDb();
    sql("INSERT INTO DNMK (DR_NAME) VALUES ('RAMAN')");
    struct Bill {
        qint64 no;
        const char* date;
    };
    const Bill bills[] = {{1, "04/01/2024"}, {2, "05/01/2024"}, {3, "07/01/2024"}, {4, "10/01/2024"},
                          {5, "11/01/2024"}, {6, "01/05/2024"}, {7, "05/10/2024"}};
    struct Case {
        const char* name;
        QDate first, last;
        DeleteResult::Status status;
        QList<qint64> left;
    };
    const Case cases[] = {
        {"one day", {2024, 1, 5}, {2024, 1, 5}, DeleteResult::Status::Deleted, {1, 3, 4, 5, 6, 7}},
        // Both ends whole days, read day first: not May or October.
        {"5th to 10th of January", {2024, 1, 5}, {2024, 1, 10}, DeleteResult::Status::Deleted, {1, 5, 6, 7}},
        {"days without bills", {2024, 2, 1}, {2024, 2, 29}, DeleteResult::Status::NothingToDelete,
         {1, 2, 3, 4, 5, 6, 7}},
        {"reversed", {2024, 1, 10}, {2024, 1, 5}, DeleteResult::Status::BadRange, {1, 2, 3, 4, 5, 6, 7}},
        {"the whole year", {2024, 1, 1}, {2024, 12, 31}, DeleteResult::Status::Deleted, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const TableDef& t : keyed())
            sql(QStringLiteral("DELETE FROM %1").arg(t.name));
        for (const Bill& b : bills)
            addBill(b.no, QString::number(b.no + 10), b.date);
        const QString masters = untouchables();

        const DeleteResult counted = purgeCounts(db, c.first, c.last, Edition::Barcode);
        EXPECT_EQ(counted.status, c.status);
        EXPECT_EQ(billsLeft(db).size(), 7);  // counting deletes nothing

        QMap<qint64, QMap<QString, int>> before;
        for (const Bill& b : bills)
            before[b.no] = rowsOf(db, b.no);

        const DeleteResult r = purgeBills(db, c.first, c.last, users::SADM, Edition::Barcode);
        EXPECT_EQ(r.status, c.status) << r.error.toStdString();
        EXPECT_EQ(billsLeft(db), c.left);
        EXPECT_EQ(r.bills, 7 - int(c.left.size()));
        EXPECT_EQ(counted.bills, r.bills);
        EXPECT_EQ(counted.rows, r.rows);
        for (const TableRows& t : r.byTable)
            EXPECT_TRUE(kPurged.contains(t.table)) << t.table.toStdString();
        // Only the kept tables hold rows of bills that are gone.
        EXPECT_EQ(orphans(db, {"RECEIVE", "DNOTE_PER", "PERG_DT", "PERH_DT"}), QStringList{});
        EXPECT_EQ(untouchables(), masters);
        for (const Bill& b : bills) {
            SCOPED_TRACE(b.no);
            QMap<QString, int> expected = before[b.no];
            if (!c.left.contains(b.no))
                for (const QString& t : kPurged)
                    expected[t] = 0;
            EXPECT_EQ(rowsOf(db, b.no), expected);
        }
    }
    EXPECT_EQ(purgeBills(db, QDate(2024, 1, 1), QDate(2024, 12, 31), "ADM", Edition::Barcode).status,
              DeleteResult::Status::NotAllowed);
}

TEST_F(DeleteBills, APurgedBillKeepsItsLaterReceiptsAndItsNumberIsNotGivenAgain)
{
    QSqlDatabase db = programDb();
    addBill(1, "11", "04/01/2024");
    addBill(2, "12", "05/01/2024");  // the newest bill
    sql("INSERT INTO RECEIVE (DREC_NO, DREF, NAME, BL_DT, REC_DT, DUES_RECE) "
        "VALUES (2, '12', 'RAVI', '2024-01-05', '2024-02-10', 30)");

    const DeleteResult r = purgeBills(db, QDate(2024, 1, 5), QDate(2024, 1, 5), users::SADM, Edition::Barcode);
    ASSERT_EQ(r.status, DeleteResult::Status::Deleted) << r.error.toStdString();
    EXPECT_EQ(billsLeft(db), QList<qint64>{1});

    // February's register still shows the money collected then.
    registers::RegisterQuery february;
    february.from = QDate(2024, 2, 1);
    february.to = QDate(2024, 2, 29);
    const auto reg = registers::readSalesRegister(db, february);
    ASSERT_TRUE(reg);
    ASSERT_EQ(reg->collections.size(), 1);
    EXPECT_EQ(reg->collections[0].billNo, 2);
    EXPECT_EQ(reg->collections[0].amount, registers::toPaise(30));
    EXPECT_EQ(reg->totals.collected, registers::toPaise(30));

    // Number 2 still has receipts, notes and reports: the next bill is 3, whether the number
    // is drawn on the screen, typed, or drawn at saving.
    EXPECT_EQ(nextBillNo(db), 3);
    BillDraft typed = sampleDraft();
    typed.billNo = "2";
    typed.ref = "12";
    typed.billDate = "05/01/2024";
    const SaveResult kept = saveBill(db, typed, SaveOptions{});
    ASSERT_TRUE(kept.ok()) << kept.error.toStdString();
    EXPECT_EQ(kept.billNo, 3);
    EXPECT_TRUE(kept.billNoRedrawn);
    BillDraft drawn = sampleDraft();
    SaveOptions network;
    network.network = true;
    const SaveResult atSaving = saveBill(db, drawn, network);
    ASSERT_TRUE(atSaving.ok()) << atSaving.error.toStdString();
    EXPECT_EQ(atSaving.billNo, 4);
    EXPECT_EQ(receivedFor(db, 3), 0);
    EXPECT_EQ(receivedFor(db, 4), 0);
    EXPECT_EQ(rowsOf(db, 2)["RECEIVE"], 3);
}

TEST_F(DeleteBills, NoNumberIsGivenThatARowOfAnyBillKeyedTableStillCarries)
{
    QSqlDatabase db = programDb();
    // Numbering reads one list of bill-keyed tables for both editions.
    QStringList barcode, sms;
    for (const TableDef& t : schema::billKeyedTables(Edition::Barcode))
        barcode << t.name + ':' + t.billKey;
    for (const TableDef& t : schema::billKeyedTables(Edition::Sms))
        sms << t.name + ':' + t.billKey;
    EXPECT_EQ(sms, barcode);

    addBill(7, "17", "05/03/2024");
    for (const TableDef& t : keyed()) {
        SCOPED_TRACE(t.name.toStdString());
        for (const TableDef& other : keyed())
            sql(QStringLiteral("DELETE FROM %1 WHERE %2 <> 7").arg(other.name, other.billKey));
        sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (50)").arg(t.name, t.billKey));
        EXPECT_EQ(nextBillNo(db), 51);
        bool failed = true;
        EXPECT_TRUE(billNoInUse(db, 50, &failed));
        EXPECT_FALSE(failed);
        EXPECT_FALSE(billNoInUse(db, 49, &failed));
        // Each table's largest number comes from an index, quick at ten years of bills.
        const QString steps = test::planOf(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(t.billKey, t.name));
        EXPECT_TRUE(steps.contains(QLatin1String("INDEX"), Qt::CaseInsensitive)) << steps.toStdString();
    }
}

TEST(PurgeDate, IsReadDayFirstAndMustBeARealDay)
{
    struct Case {
        const char* typed;
        QDate date;
    };
    const Case cases[] = {
        {"05-01-2024", {2024, 1, 5}}, {"5-1-2024", {2024, 1, 5}},  {" 10-01-2024 ", {2024, 1, 10}},
        {"05/01/2024", {2024, 1, 5}}, {"31-02-2024", {}},          {"29-02-2023", {}},
        {"2024-01-05", {}},           {"05-01-24", {}},            {"", {}},
        {"  -  -    ", {}},           {"05-13-2024", {}},          {"yesterday", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(readPurgeDate(c.typed).value_or(QDate()), c.date);
    }
}
