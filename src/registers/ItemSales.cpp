/*
 * Reads the SALES lines of a date range in three shapes: sums per test, lines grouped under their
 * test, and a flat list with commission and totals. Each reader runs its query, copies the rows
 * into plain structs and returns nullopt when the query fails at the start or part way, so an
 * empty result means that nothing matched. Cancelled bills are dropped in the summary's SQL, but
 * in the flat list they are zeroed after reading, because their lines must still show.
 */
#include "registers/ItemSales.h"

#include "billing/BillCancel.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "registers/QueryValues.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace kesta::registers {

namespace {

// The bills of the range that carry the cancellation mark on a line.
const QString kNotCancelled = QStringLiteral(
    "BILL_NO NOT IN (SELECT BILL_NO FROM SALES WHERE BILL_DT BETWEEN ? AND ? AND TRIM(RPT_REM) = 'CANCELLED')");

}  // namespace

std::optional<ItemSummary> readItemSummary(const QSqlDatabase& db, const QDate& from, const QDate& to, QString* error)
{
    const QVariantList range{isoDate(from), isoDate(to)};
    // The range is bound twice: the first pair of dates limits the lines summed, the second pair
    // fills the placeholders inside kNotCancelled. Sums are made per item before the join, so a
    // test stored twice in the master yields the same sums twice rather than doubled ones, and
    // skipping the repeat below loses nothing.
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT B.TEST_NAME, B.PRICE, S.QTY, S.AMOUNT FROM BNMK B JOIN "
                                          "(SELECT ITEM, SUM(QTY) AS QTY, SUM(AMOUNT) AS AMOUNT FROM SALES "
                                          "WHERE BILL_DT BETWEEN ? AND ? AND %1 GROUP BY ITEM) S "
                                          "ON S.ITEM = B.TEST_NAME ORDER BY B.TEST_NAME")
                               .arg(kNotCancelled),
                           range + range, error);
    if (!q.isActive())
        return std::nullopt;
    ItemSummary sum;
    QString last;
    while (q.next()) {
        ItemSummaryRow r;
        r.test = text(q.value(0));
        // A test stored twice in the master is listed once.
        if (!sum.rows.isEmpty() && r.test.compare(last, Qt::CaseInsensitive) == 0)
            continue;
        last = r.test;
        r.rate = toPaise(number(q.value(1)));
        const double quantity = number(q.value(2));
        r.amount = toPaise(number(q.value(3)));
        // A test is listed when it was billed for at least a whole rupee: halves go to the even
        // whole, so free tests and a half rupee in all are left out. Its quantity is counted
        // in whole tests the same way (2.5 is 2).
        if (quantity <= 0 || std::nearbyint(number(q.value(3))) <= 0)
            continue;
        // Going through float first lets a sum just short of a half count as the half:
        // 3.4999999999 becomes 3.5 and then 4, where the double alone would give 3.
        r.quantity = std::nearbyint(static_cast<float>(quantity));
        sum.rows.append(r);
        sum.total += r.amount;
    }
    // next() returns false at the end of the rows and on an error alike, so the loop's end alone
    // does not prove that all rows were read.
    if (readFailed(q, error))
        return std::nullopt;
    // An empty summary has two causes, and this second query tells them apart: nothing sold that
    // counts, or a master without tests.
    if (sum.rows.isEmpty()) {
        QSqlQuery any = db::exec(db, QStringLiteral("SELECT 1 FROM BNMK LIMIT 1"), {}, error);
        if (!any.isActive())
            return std::nullopt;
        sum.noTests = !any.next();
    }
    return sum;
}

std::optional<QList<ItemDetailGroup>> readItemDetails(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                                      const QString& test, QString* error)
{
    const QVariantList range{isoDate(from), isoDate(to)};
    // Every line billed, a cancelled bill's as well: the list says who was billed the test.
    QString sql = QStringLiteral("SELECT B.TEST_NAME, S.DREF, S.BILL_DT, S.WT_NAME, S.DR_NAME, S.BILL_NO "
                                 "FROM (SELECT DISTINCT TEST_NAME FROM BNMK) B JOIN SALES S ON S.ITEM = B.TEST_NAME "
                                 "WHERE S.BILL_DT BETWEEN ? AND ?");
    QVariantList values = range;
    if (!test.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND B.TEST_NAME = ?");
        values << test;
    }
    // Ordering by test name first is needed by the loop below, which compares a row only with the
    // last group and would otherwise open a second group for the same test.
    sql += QStringLiteral(" ORDER BY B.TEST_NAME, S.BILL_DT, S.BILL_NO, S.SL");
    QSqlQuery q = db::exec(db, sql, values, error);
    if (!q.isActive())
        return std::nullopt;
    QList<ItemDetailGroup> groups;
    struct Keyed {
        ItemDetailLine line;
        qint64 billNo;
    };
    // Runs in step with groups: keyed[i] holds the lines of groups[i] with the bill numbers, which
    // are needed for sorting but are not part of ItemDetailLine.
    QList<QList<Keyed>> keyed;
    while (q.next()) {
        const QString name = text(q.value(0));
        if (groups.isEmpty() || groups.last().test.compare(name, Qt::CaseInsensitive) != 0) {
            groups.append(ItemDetailGroup{name, {}});
            keyed.append(QList<Keyed>());
        }
        keyed.last().append({{text(q.value(1)), readStoredDate(text(q.value(2))).value_or(QDate()),
                              text(q.value(3)), text(q.value(4))},
                             q.value(5).toLongLong()});
    }
    if (readFailed(q, error))
        return std::nullopt;
    for (int i = 0; i < groups.size(); ++i) {
        // Sorted here because the query orders a day's lines by bill number, while the list goes
        // by the value of the reference. Lines equal in date, reference and bill keep the query's
        // SL order, which is why the sort must be stable. Lines without a valid date come first.
        QList<Keyed>& k = keyed[i];
        // Reference numbers are texts holding numbers: "10" comes after "9".
        std::stable_sort(k.begin(), k.end(), [](const Keyed& a, const Keyed& b) {
            if (a.line.billDate != b.line.billDate)
                return a.line.billDate < b.line.billDate;
            const double va = Val(a.line.ref), vb = Val(b.line.ref);
            if (va != vb)
                return va < vb;
            return a.billNo < b.billNo;
        });
        for (const Keyed& l : k)
            groups[i].lines.append(l.line);
    }
    return groups;
}

std::optional<SaleLines> readSaleLines(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                       const QString& doctor, QString* error)
{
    QString sql = QStringLiteral("SELECT DREF, BILL_DT, WT_NAME, SL, ITEM, QTY, RATE, AMOUNT, CPER, RPT_REM, BILL_NO "
                                 "FROM SALES WHERE BILL_DT BETWEEN ? AND ?");
    QVariantList values{isoDate(from), isoDate(to)};
    if (!doctor.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND TRIM(DR_NAME) = ?");
        values << doctor.trimmed();
    }
    sql += QStringLiteral(" ORDER BY BILL_NO, SL");
    QSqlQuery q = db::exec(db, sql, values, error);
    if (!q.isActive())
        return std::nullopt;
    SaleLines out;
    // The mark may stand on any line of a bill, so bills are only collected here and applied once
    // every row is read. With the mark on a bill's third line, the first two are already in the
    // list by then.
    QSet<qint64> cancelledBills;
    // The bill number of each entry in out.lines, at the same index, since SaleLine does not hold
    // it.
    QList<qint64> billOf;
    while (q.next()) {
        SaleLine l;
        l.ref = text(q.value(0));
        l.billDate = readStoredDate(text(q.value(1))).value_or(QDate());
        l.patient = text(q.value(2));
        l.sl = q.value(3).toInt();
        l.item = text(q.value(4));
        l.quantity = number(q.value(5));
        l.rate = toPaise(number(q.value(6)));
        l.amount = toPaise(number(q.value(7)));
        // Rounded to a whole paisa per line, halves away from zero: 50 paise at 5 per cent is 2.5,
        // kept as 3. The total is therefore the sum of the rounded lines.
        l.commission = std::llround(static_cast<double>(l.amount) * number(q.value(8)) / 100.0);
        l.remark = text(q.value(9));
        const qint64 billNo = q.value(10).toLongLong();
        if (billing::isCancelledRemark(l.remark))
            cancelledBills.insert(billNo);
        out.lines.append(l);
        billOf.append(billNo);
    }
    if (readFailed(q, error))
        return std::nullopt;
    // Amounts are zeroed before they are added, so the totals agree with the lines shown.
    // Quantity, rate and remark of a cancelled line stay as read.
    for (int i = 0; i < out.lines.size(); ++i) {
        SaleLine& l = out.lines[i];
        if (cancelledBills.contains(billOf[i])) {
            l.cancelled = true;
            l.amount = 0;
            l.commission = 0;
        }
        out.subTotal += l.amount;
        out.commission += l.commission;
    }
    return out;
}

}  // namespace kesta::registers
