#include "registers/SalesRegister.h"

#include "billing/BillCancel.h"
#include "billing/Dues.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "registers/QueryValues.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kesta::registers {

Paise toPaise(double rupees) { return std::llround(rupees * 100.0); }

namespace {

// The filter conditions on SALES lines (no date condition) and their values.
struct Filter {
    QString where;
    QVariantList values;
};

Filter filterOf(const RegisterQuery& q)
{
    Filter f;
    auto add = [&f](const char* column, const QString& text) {
        if (text.trimmed().isEmpty())
            return;
        f.where += QStringLiteral(" AND %1 = ?").arg(QLatin1String(column));
        f.values << text;
    };
    add("DR_NAME", q.doctor);
    add("D_SALES_PER", q.salesPerson);
    add("USER_NAME", q.user);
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
        struct Figures {
            QVariant discount, discountTyped, collection, payment;
        };
        QList<Figures> figures;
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
                figures.append({q.value(14), q.value(15), q.value(16), q.value(17)});
            }
            RegisterBill& b = reg.bills.last();
            if (query.readsCancelMark && billing::isCancelledRemark(text(q.value(10))))
                b.cancelled = true;
            RegisterLine line{text(q.value(11)), toPaise(number(q.value(12))), isOutside(q.value(13))};
            b.gross += line.amount;
            if (line.outside)
                b.outside += line.amount;
            b.lines.append(line);
        }
        if (readFailed(q, error))
            return std::nullopt;
        // Receipts ever stored for the bills read, in one pass over the span of their numbers
        // (the bill-number index bounds it; a filter on the lines then costs no more than the
        // date range).
        QHash<qint64, double> received;
        if (!reg.bills.isEmpty()) {
            qint64 low = reg.bills.first().billNo, high = low;
            for (const RegisterBill& b : reg.bills) {
                low = std::min(low, b.billNo);
                high = std::max(high, b.billNo);
            }
            QSqlQuery r = db::exec(db,
                                   QStringLiteral("SELECT DREC_NO, SUM(DUES_RECE) FROM RECEIVE WHERE DREC_NO BETWEEN ? "
                                                  "AND ? GROUP BY DREC_NO"),
                                   {low, high}, error);
            if (!r.isActive())
                return std::nullopt;
            while (r.next())
                received.insert(r.value(0).toLongLong(), number(r.value(1)));
        }
        for (int i = 0; i < reg.bills.size(); ++i) {
            RegisterBill& b = reg.bills[i];
            const Figures& f = figures[i];
            billing::DuesInput in;
            in.gross = rupees(b.gross);
            in.discountTyped = number(f.discountTyped);
            in.discountIsPercent = query.discountIsPercent;
            if (!f.discount.isNull())
                in.discountAmount = f.discount.toDouble();
            in.collection = number(f.collection);
            in.paidAtBilling = number(f.payment);
            in.received = received.value(b.billNo, 0.0);
            const billing::DuesFigures d = billing::reckonDues(in);
            b.discount = toPaise(d.discountAmount);
            b.net = d.net;
            b.paidAtBilling = toPaise(in.paidAtBilling);
            b.received = toPaise(in.received);
            b.due = toPaise(d.due);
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
        if (b.cancelled)
            continue;
        t.gross += b.gross;
        t.outside += b.outside;
        t.discount += b.discount;
        t.net += b.net;
        t.lineNet = static_cast<qint64>(roundHalfEven(static_cast<double>(t.lineNet) + rupees(b.lineNet())));
        t.cash += b.kept();
        t.dues += b.owed();
        t.refunds += b.refund();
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
