// Every row that belongs to a bill stays where a screen finds it: under a bill that stands,
// with that bill's reference number and date, through any sequence of new bills,
// modifications, cancellations, deletions and purges. Driven by the schema's list of
// bill-keyed tables, so a table added later is checked too.
#include "support/DeskTest.h"

#include "billing/BillCancel.h"
#include "billing/BillDelete.h"
#include "billing/BillModify.h"
#include "billing/BillSave.h"
#include "billing/SampleDraft.h"
#include "billing/StoredBill.h"
#include "common/Dates.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "reports/list/ReportList.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <random>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

struct Key {
    QString ref;
    QDate date;
};

class BillRowsReach : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        db = programDb();
        for (const TableDef& t : schema::billKeyedTables(edition()))
            if (t.name != QLatin1String("SALES") && t.name != QLatin1String("DSALE"))
                others << t;
    }

    static QDate day(int i) { return QDate(2024, 3, 4).addDays(i); }

    // A bill of the day with the next numbers, as the bill screen saves one.
    qint64 newBill(const QDate& date)
    {
        QString err;
        const auto no = nextBillNo(db, &err);
        const auto ref = nextRefNo(db, false, date, &err);
        EXPECT_TRUE(no && ref) << err.toStdString();
        if (!no || !ref)
            return 0;
        BillDraft d = sampleDraft();
        d.billNo = QString::number(*no);
        d.ref = QString::number(*ref);
        d.billDate = dmySlash(date);
        d.today = date;
        const SaveResult r = saveBill(db, d, SaveOptions{});
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r.ok() ? r.billNo : 0;
    }

    // One row in every other bill-keyed table, keyed as the desks key theirs: a receipt, a
    // saved result, a note row, a histopathology and a general report line.
    void addBillRows(qint64 billNo)
    {
        const auto k = storedBillKey(db, billNo);
        ASSERT_TRUE(k);
        for (const TableDef& t : others) {
            QStringList cols{t.billKey};
            QVariantList values{billNo};
            if (!t.billRefColumn.isEmpty()) {
                cols << t.billRefColumn;
                const ColumnDef* c = nullptr;
                for (const ColumnDef& col : t.columns)
                    if (col.name == t.billRefColumn)
                        c = &col;
                values << (c && c->type == ColumnDef::Type::Integer ? QVariant(k->ref.trimmed().toLongLong())
                                                                     : QVariant(k->ref));
            }
            if (!t.billDateColumn.isEmpty()) {
                cols << t.billDateColumn;
                values << isoDate(k->billDate);
            }
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, cols.join(','), marks.join(',')), values);
        }
    }

    QMap<qint64, Key> standingBills()
    {
        QMap<qint64, Key> out;
        QSqlQuery q = db::exec(db, QStringLiteral("SELECT BILL_NO, DREF, BILL_DT FROM SALES"));
        while (q.next())
            out.insert(q.value(0).toLongLong(),
                       Key{q.value(1).toString(), readStoredDate(q.value(2).toString()).value_or(QDate())});
        return out;
    }

    // Every row of every other bill-keyed table belongs to a standing bill and carries its
    // reference and date, or is a row that a purge or a deletion keeps of a bill it took out
    // (receipts, notes and narrative reports stay in the books); no new bill ever takes a
    // number that was given out before.
    void checkReach(const QString& after)
    {
        SCOPED_TRACE(after.toStdString());
        const QMap<qint64, Key> bills = standingBills();
        for (qint64 gone : purged + dataDeleted)
            EXPECT_FALSE(bills.contains(gone)) << "bill number " << gone << " whose kept rows still stand was given out again";
        for (const TableDef& t : others) {
            QStringList cols{t.billKey, t.billRefColumn.isEmpty() ? QStringLiteral("NULL") : t.billRefColumn,
                             t.billDateColumn.isEmpty() ? QStringLiteral("NULL") : t.billDateColumn};
            QSqlQuery q = db::exec(db, QStringLiteral("SELECT %1 FROM %2").arg(cols.join(','), t.name));
            ASSERT_TRUE(q.isActive());
            while (q.next()) {
                const qint64 no = q.value(0).toLongLong();
                const auto it = bills.constFind(no);
                if (it == bills.constEnd()) {
                    EXPECT_TRUE((purged.contains(no) || dataDeleted.contains(no)) && keptByPurge(t))
                        << t.name.toStdString() << " row of bill " << no << " belongs to no bill";
                    continue;
                }
                if (!t.billRefColumn.isEmpty())
                    EXPECT_TRUE(sameRef(q.value(1).toString(), it->ref))
                        << t.name.toStdString() << " row of bill " << no << " has reference "
                        << q.value(1).toString().toStdString() << ", the bill " << it->ref.toStdString();
                if (!t.billDateColumn.isEmpty())
                    EXPECT_EQ(readStoredDate(q.value(2).toString()).value_or(QDate()).toString(Qt::ISODate),
                              it->date.toString(Qt::ISODate))
                        << t.name.toStdString() << " row of bill " << no;
            }
        }
    }

    // What the record purge and a deletion leave of the bills they take out.
    bool keptByPurge(const TableDef& t) const { return purgeKeeps(edition()).contains(t.name); }

    QSqlDatabase db;
    QList<TableDef> others;
    QSet<qint64> purged;       // numbers of bills the purge took out
    QSet<qint64> dataDeleted;  // numbers of bills the delete screen or the report list deleted
};

}  // namespace

TEST_F(BillRowsReach, NoRowIsStrandedThroughAnySequenceOfChanges)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        sql("DELETE FROM SALES");
        sql("DELETE FROM DSALE");
        for (const TableDef& t : others)
            sql(QStringLiteral("DELETE FROM %1").arg(t.name));
        purged.clear();
        dataDeleted.clear();

        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        for (int step = 0; step < 40; ++step) {
            const QList<qint64> standing = standingBills().keys();
            const int op = standing.isEmpty() ? 0 : pick(9);
            QString what;
            if (op <= 2) {
                const qint64 no = newBill(day(pick(4)));
                ASSERT_GT(no, 0);
                addBillRows(no);
                what = QStringLiteral("new bill %1").arg(no);
            } else if (op <= 4) {
                const qint64 no = standing.at(pick(standing.size()));
                const LoadResult l = loadStoredBillNo(db, no);
                ASSERT_TRUE(l.ok()) << l.error.toStdString();
                BillDraft d = l.bill.draft;
                d.userName = QStringLiteral("EDITOR");
                d.userType = QStringLiteral("SUADM");
                const int key = pick(3);
                if (key == 0) {
                    d.billNo = QString::number(*nextBillNo(db));
                } else if (key == 1) {
                    d.ref = QString::number(*nextRefNo(db, false, l.bill.billDate));
                } else {
                    const QDate to = day(pick(4));
                    d.billDate = dmySlash(to);
                    d.ref = QString::number(*nextRefNo(db, false, to));
                }
                const ModifyResult r = saveStoredBill(db, d, l.bill, ModifyOptions{});
                ASSERT_TRUE(r.ok()) << modifyResultText(r).toStdString();
                what = QStringLiteral("bill %1 modified (key %2)").arg(no).arg(key);
            } else if (op == 5) {
                const qint64 no = standing.at(pick(standing.size()));
                ASSERT_TRUE(cancelBill(db, no, QStringLiteral("SADM")).ok());
                what = QStringLiteral("bill %1 cancelled").arg(no);
            } else if (op == 6) {
                const qint64 no = standing.at(pick(standing.size()));
                ASSERT_TRUE(deleteBill(db, no, QStringLiteral("SADM"), edition()).ok());
                dataDeleted << no;
                what = QStringLiteral("bill %1 deleted").arg(no);
            } else if (op == 7) {
                // The report list's deletion of a bill; its receipts, notes and reports stay.
                const qint64 no = standing.at(pick(standing.size()));
                const auto listed = storedBillKey(db, no);
                ASSERT_TRUE(listed);
                const auto r = reports::list::deleteBillData(db, edition(), *listed, QStringLiteral("SUADM"));
                ASSERT_EQ(r.status, reports::list::DeleteResult::Status::Deleted);
                dataDeleted << no;
                what = QStringLiteral("bill %1 deleted from the report list").arg(no);
            } else {
                const QDate d = day(pick(4));
                const QMap<qint64, Key> before = standingBills();
                ASSERT_TRUE(purgeBills(db, d, d, QStringLiteral("SADM"), edition()).ok());
                const QMap<qint64, Key> after = standingBills();
                for (auto it = before.cbegin(); it != before.cend(); ++it)
                    if (!after.contains(it.key()))
                        purged << it.key();
                what = QStringLiteral("bills of %1 purged").arg(dmySlash(d));
            }
            checkReach(what);
            if (HasFatalFailure() || HasNonfatalFailure())
                return;
        }
    }
}
