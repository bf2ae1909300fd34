#include "registers/SalesRegister.h"

#include "billing/BillCancel.h"
#include "billing/Dues.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "registers/QueryValues.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace kesta::registers {

Paise toPaise(double rupees) { return std::llround(rupees * 100.0); }

bool RegisterQuery::filtered() const
{
    return !doctor.trimmed().isEmpty() || !salesPerson.trimmed().isEmpty() || !user.trimmed().isEmpty();
}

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

    // Receipts ever stored for the bills of the range, in one pass.
    QHash<qint64, double> received;
    {
        QSqlQuery q = db::exec(db,
                               QStringLiteral("SELECT DREC_NO, SUM(DUES_RECE) FROM RECEIVE WHERE DREC_NO IN "
                                              "(SELECT BILL_NO FROM SALES WHERE %1) GROUP BY DREC_NO")
                                   .arg(lineWhere),
                               rangeValues, error);
        if (!q.isActive())
            return std::nullopt;
        while (q.next())
            received.insert(q.value(0).toLongLong(), number(q.value(1)));
    }

    SalesRegister reg;
    {
        QSqlQuery q = db::exec(db,
                               QStringLiteral("SELECT BILL_NO, BILL_DT, DREF, WT_NAME, AGE, SEX, DUHID, DMBN, DR_NAME, "
                                              "D_SALES_PER, RPT_REM, ITEM, AMOUNT, TEST_PLACE, DISCOUNT, DISCP, "
                                              "D_COL_CH, PAYMENT, M_DT, CPER FROM SALES WHERE %1 ORDER BY BILL_NO, SL")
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
            line.commissionPercent = number(q.value(19));
            line.commission = std::llround(static_cast<double>(line.amount) * line.commissionPercent / 100.0);
            b.gross += line.amount;
            b.commission += line.commission;
            if (line.outside)
                b.outside += line.amount;
            b.lines.append(line);
        }
        if (readFailed(q, error))
            return std::nullopt;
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
            b.due = d.due;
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
        QString sql = QStringLiteral("SELECT DREC_NO, DREF, REC_DT, NAME, DUES_RECE FROM RECEIVE WHERE REC_DT BETWEEN ? AND ?");
        QVariantList values{isoDate(query.from), isoDate(query.to)};
        if (query.filtered()) {
            sql += QStringLiteral(" AND DREC_NO IN (SELECT BILL_NO FROM SALES WHERE 1 = 1%1)").arg(filter.where);
            values += filter.values;
        }
        sql += QStringLiteral(" ORDER BY REC_DT, DREC_NO");
        QSqlQuery q = db::exec(db, sql, values, error);
        if (!q.isActive())
            return std::nullopt;
        while (q.next())
            reg.collections.append({q.value(0).toLongLong(), text(q.value(1)),
                                    readStoredDate(text(q.value(2))).value_or(QDate()), text(q.value(3)),
                                    toPaise(number(q.value(4)))});
    }

    RegisterTotals& t = reg.totals;
    for (const RegisterBill& b : reg.bills) {
        if (b.cancelled)
            continue;
        t.gross += b.gross;
        t.outside += b.outside;
        t.commission += b.commission;
        t.discount += b.discount;
        t.net += b.net;
        t.cash += b.paidAtBilling;
        t.dues += b.due;
    }
    for (const Collection& c : reg.collections)
        t.collected += c.amount;
    return reg;
}

}  // namespace kesta::registers
