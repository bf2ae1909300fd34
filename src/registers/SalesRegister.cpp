#include "registers/SalesRegister.h"

#include "billing/BillCancel.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "registers/QueryValues.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kesta::registers {

namespace {

// The filter conditions on SALES lines (no date condition) and their values.
struct Filter {
    QString where;
    QVariantList values;
};

Filter filterOf(const RegisterQuery& q)
{
    Filter f;
    auto add = [&f](const char* condition, const QString& text) {
        if (text.trimmed().isEmpty())
            return;
        f.where += QStringLiteral(" AND ") + QLatin1String(condition);
        f.values << text;
    };
    add("TRIM(DR_NAME) = ? COLLATE NOCASE", q.doctor);
    add("D_SALES_PER = ?", q.salesPerson);
    add("USER_NAME = ?", q.user);
    return f;
}

bool isOutside(const QVariant& place) { return text(place).trimmed().compare(QStringLiteral("OUTSIDE"), Qt::CaseInsensitive) == 0; }

QString ageSex(const QVariant& age, const QVariant& sex)
{
    const QString a = text(age).trimmed();
    const QString s = text(sex).trimmed();
    return a.isEmpty() || s.isEmpty() ? QString() : a + u' ' + s;
}

}  // namespace

std::optional<SalesRegister> readSalesRegister(const QSqlDatabase& db, const RegisterQuery& query, QString* error)
{
    const Filter filter = filterOf(query);
    QVariantList rangeValues{isoDate(query.from), isoDate(query.to)};
    rangeValues += filter.values;
    const QString lineWhere = QStringLiteral("BILL_DT BETWEEN ? AND ?") + filter.where;

    SalesRegister reg;
    {
        QSqlQuery q = db::exec(db,
                               QStringLiteral("SELECT BILL_NO, BILL_DT, DREF, WT_NAME, AGE, SEX, DUHID, DMBN, DR_NAME, "
                                              "D_SALES_PER, RPT_REM, ITEM, AMOUNT, TEST_PLACE, DISCOUNT, DISCP, "
                                              "D_COL_CH, PAYMENT, M_DT FROM SALES WHERE %1 ORDER BY BILL_NO, SL")
                                   .arg(lineWhere),
                               rangeValues, error);
        if (!q.isActive())
            return std::nullopt;
        q.setForwardOnly(true);
        // The money columns of each bill's lines, in line order, as the bill's figures take them.
        QList<billing::StoredMoney> stored;
        while (q.next()) {
            const qint64 billNo = q.value(0).toLongLong();
            if (reg.bills.isEmpty() || reg.bills.last().billNo != billNo) {
                RegisterBill b;
                b.billNo = billNo;
                b.billDate = readStoredDate(text(q.value(1))).value_or(QDate());
                b.ref = text(q.value(2));
                b.name = text(q.value(3));
                b.ageSex = ageSex(q.value(4), q.value(5));
                b.uhid = text(q.value(6));
                b.mobile = text(q.value(7));
                b.doctor = text(q.value(8));
                b.salesPerson = text(q.value(9));
                b.medicalDate = readStoredDate(text(q.value(18))).value_or(QDate());
                reg.bills.append(b);
                billing::StoredMoney m;
                m.billNo = billNo;
                stored.append(m);
            }
            RegisterBill& b = reg.bills.last();
            stored.last().addLine(number(q.value(12)), text(q.value(10)), q.value(14), number(q.value(15)),
                                  number(q.value(16)), number(q.value(17)));
            RegisterLine line{text(q.value(11)), toPaise(number(q.value(12))), isOutside(q.value(13))};
            if (line.outside)
                b.outside += line.amount;
            b.lines.append(line);
        }
        if (readFailed(q, error))
            return std::nullopt;
        // Receipts ever stored for the bills read, in one pass over the span of their numbers
        // (the bill-number index bounds it; a filter on the lines then costs no more than the
        // date range).
        if (!reg.bills.isEmpty()) {
            qint64 low = reg.bills.first().billNo, high = low;
            for (const RegisterBill& b : reg.bills) {
                low = std::min(low, b.billNo);
                high = std::max(high, b.billNo);
            }
            const auto received = billing::receivedBetween(db, low, high, error);
            if (!received)
                return std::nullopt;
            for (int i = 0; i < reg.bills.size(); ++i) {
                RegisterBill& b = reg.bills[i];
                stored[i].received = received->value(b.billNo, 0);
                b.money = billing::figuresOf(stored[i], query.discountIsPercent);
                if (!query.readsCancelMark)
                    b.money.cancelled = false;
                b.cancelled = b.money.cancelled;
            }
        }
    }
    std::stable_sort(reg.bills.begin(), reg.bills.end(), [](const RegisterBill& a, const RegisterBill& b) {
        const double va = Val(a.ref), vb = Val(b.ref);
        if (va != vb)
            return va < vb;
        if (a.billDate != b.billDate)
            return a.billDate < b.billDate;
        return a.billNo < b.billNo;
    });

    {
        // Every receipt of the range, whatever the filter: the dues block is the desk's
        // collection of the range, not the filtered bills' share of it.
        QSqlQuery q = db::exec(db,
                               QStringLiteral("SELECT DREC_NO, DREF, REC_DT, NAME, DUES_RECE FROM RECEIVE "
                                              "WHERE REC_DT BETWEEN ? AND ? ORDER BY REC_DT, DREC_NO"),
                               {isoDate(query.from), isoDate(query.to)}, error);
        if (!q.isActive())
            return std::nullopt;
        while (q.next())
            reg.collections.append({q.value(0).toLongLong(), text(q.value(1)),
                                    readStoredDate(text(q.value(2))).value_or(QDate()), text(q.value(3)),
                                    toPaise(number(q.value(4)))});
        if (readFailed(q, error))
            return std::nullopt;
    }
    if (query.readsCancelMark && !reg.collections.isEmpty()) {
        // The bills of those receipts that were cancelled since the money was taken.
        QSqlQuery q = db::exec(db,
                               QStringLiteral("SELECT DISTINCT BILL_NO, RPT_REM FROM SALES WHERE BILL_NO IN "
                                              "(SELECT DREC_NO FROM RECEIVE WHERE REC_DT BETWEEN ? AND ?)"),
                               {isoDate(query.from), isoDate(query.to)}, error);
        if (!q.isActive())
            return std::nullopt;
        QSet<qint64> cancelled;
        while (q.next())
            if (billing::isCancelledRemark(text(q.value(1))))
                cancelled.insert(q.value(0).toLongLong());
        if (readFailed(q, error))
            return std::nullopt;
        for (Collection& c : reg.collections)
            c.cancelled = cancelled.contains(c.billNo);
    }

    RegisterTotals& t = reg.totals;
    for (const RegisterBill& b : reg.bills) {
        const billing::BillFigures& m = b.money;
        // Money taken is money taken, on a bill cancelled since as well.
        t.cash += m.keptAtBilling();
        t.refunds += m.refund();
        if (b.cancelled)
            continue;
        t.gross += m.gross;
        t.outside += b.outside;
        t.discount += m.discount;
        t.charge += m.charge;
        t.net += m.net;
        t.lineNet += m.lineNet();
        t.dues += m.due();
    }
    for (const Collection& c : reg.collections)
        t.collected += c.amount;
    return reg;
}

std::optional<float> namedCommissionPercent(const QSqlDatabase& db, const QString& doctor,
                                            const QString& salesPerson, QString* error)
{
    const QString named = (doctor.trimmed().isEmpty() ? salesPerson : doctor).trimmed();
    if (named.isEmpty())
        return 0.0f;
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT SN, DR_NAME, CPER FROM DNMK"), {}, error);
    if (!q.isActive())
        return std::nullopt;
    // The entry shown exactly as the box holds it; failing that, one whose name alone it holds.
    std::optional<float> byNameAlone;
    while (q.next()) {
        const QString title = text(q.value(0)).trimmed();
        const QString name = text(q.value(1)).trimmed();
        if (name.isEmpty())
            continue;
        const float percent = static_cast<float>(number(q.value(2)));
        const QString shown = title.isEmpty() ? name : title + u' ' + name;
        if (shown.compare(named, Qt::CaseInsensitive) == 0)
            return percent;
        if (!byNameAlone && name.compare(named, Qt::CaseInsensitive) == 0)
            byNameAlone = percent;
    }
    if (readFailed(q, error))
        return std::nullopt;
    return byNameAlone.value_or(0.0f);
}

}  // namespace kesta::registers
