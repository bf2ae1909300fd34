#include "registers/SalesRegister.h"

#include "billing/BillCancel.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/RowCursor.h"
#include "platform/forms/BusyCursor.h"
#include "registers/QueryValues.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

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

bool isOutside(const QString& place) { return place.trimmed().compare(QStringLiteral("OUTSIDE"), Qt::CaseInsensitive) == 0; }

QString ageSex(const QVariant& age, const QVariant& sex)
{
    const QString a = text(age).trimmed();
    const QString s = text(sex).trimmed();
    return a.isEmpty() || s.isEmpty() ? QString() : a + u' ' + s;
}

// Stored dates read once per text: a register holds a few hundred days among many bills.
class StoredDates {
public:
    QDate operator()(const QString& stored)
    {
        auto it = seen_.constFind(stored);
        if (it == seen_.cend())
            it = seen_.insert(stored, readStoredDate(stored).value_or(QDate()));
        return *it;
    }

private:
    QHash<QString, QDate> seen_;
};

// Texts that many rows repeat (tests, doctors, sales persons) kept once.
class SharedTexts {
public:
    QString operator()(const QString& t)
    {
        auto it = texts_.constFind(t);
        if (it == texts_.cend())
            it = texts_.insert(t);
        return *it;
    }

private:
    QSet<QString> texts_;
};

}  // namespace

std::optional<SalesRegister> readSalesRegister(const QSqlDatabase& db, const RegisterQuery& query, QString* error)
{
    const Filter filter = filterOf(query);
    QVariantList rangeValues{isoDate(query.from), isoDate(query.to)};
    rangeValues += filter.values;
    const QString lineWhere = QStringLiteral("BILL_DT BETWEEN ? AND ?") + filter.where;

    SalesRegister reg;
    {
        // The rows are stepped through one by one and each value is taken only where it is
        // used: a bill's own columns on its first line, the line's item, amount, place and
        // remark on every line. They come in the date index's order, with no sort of the whole
        // range in the engine (which for a year costs more than reading the rows): a bill's
        // lines are gathered by its number, its own columns and money columns taken from its
        // line of the lowest SL (the first read of equals), and its lines put in SL order here.
        db::RowCursor q(db,
                        QStringLiteral("SELECT BILL_NO, BILL_DT, DREF, WT_NAME, AGE, SEX, DUHID, DMBN, DR_NAME, "
                                       "D_SALES_PER, RPT_REM, ITEM, AMOUNT, TEST_PLACE, DISCOUNT, DISCP, "
                                       "D_COL_CH, PAYMENT, M_DT, SL FROM SALES WHERE %1")
                            .arg(lineWhere),
                        rangeValues);
        if (!q.active()) {
            q.failed(error);
            return std::nullopt;
        }
        StoredDates dates;
        SharedTexts shared;
        QHash<QString, bool> outsidePlaces;
        // The money columns of each bill's lines, as the bill's figures take them.
        QList<billing::StoredMoney> stored;
        QHash<qint64, int> billAt;  // bill number -> its place in reg.bills
        // Per bill the lowest and the highest SL read; per line read, its bill and SL, for the
        // bills whose lines came out of SL order.
        std::vector<qint64> firstSl;
        std::vector<qint64> lastSl;
        struct LineRead {
            int bill;
            qint64 sl;
        };
        std::vector<LineRead> linesRead;
        QSet<int> outOfOrder;
        auto takeBillColumns = [&](RegisterBill& b, billing::StoredMoney& m) {
            b.billDate = dates(q.text(1));
            b.ref = q.text(2);
            b.name = q.text(3);
            b.ageSex = ageSex(q.value(4), q.value(5));
            b.uhid = q.text(6);
            b.mobile = q.text(7);
            b.doctor = shared(q.text(8));
            b.salesPerson = shared(q.text(9));
            b.medicalDate = dates(q.text(18));
            m.discount = q.value(14);
            m.discountTyped = q.number(15);
            m.charge = q.number(16);
            m.payment = q.number(17);
        };
        int stepped = 0;
        int at = -1;
        while (q.next()) {
            if (++stepped % 4096 == 0)
                BusyCursor::keepPainted();
            const qint64 billNo = q.integer(0);
            const qint64 sl = q.integer(19);
            if (at < 0 || reg.bills.at(at).billNo != billNo) {
                const auto found = billAt.constFind(billNo);
                if (found == billAt.cend()) {
                    at = int(reg.bills.size());
                    billAt.insert(billNo, at);
                    reg.bills.append(RegisterBill{});
                    stored.append(billing::StoredMoney{});
                    RegisterBill& b = reg.bills.last();
                    billing::StoredMoney& m = stored.last();
                    b.billNo = m.billNo = billNo;
                    takeBillColumns(b, m);
                    firstSl.push_back(sl);
                    lastSl.push_back(sl);
                } else {
                    at = *found;
                }
            }
            RegisterBill& b = reg.bills[at];
            billing::StoredMoney& m = stored[at];
            if (sl < firstSl[size_t(at)]) {
                firstSl[size_t(at)] = sl;
                takeBillColumns(b, m);
            }
            const double amount = q.number(12);
            // The money columns are the first line's, set above; addLine counts the line.
            const int before = m.lines;
            m.addLine(amount, q.utf8(10), m.discount, m.discountTyped, m.charge, m.payment);
            const QString place = q.text(13);
            auto outside = outsidePlaces.constFind(place);
            if (outside == outsidePlaces.cend())
                outside = outsidePlaces.insert(place, isOutside(place));
            RegisterLine line{shared(q.text(11)), toPaise(amount), *outside};
            if (line.outside)
                b.outside += line.amount;
            if (before > 0 && sl < lastSl[size_t(at)])
                outOfOrder.insert(at);
            lastSl[size_t(at)] = std::max(lastSl[size_t(at)], sl);
            linesRead.push_back({at, sl});
            b.lines.append(std::move(line));
        }
        if (!outOfOrder.isEmpty()) {
            // Those bills' lines put in SL order, lines of one SL in the order read.
            QHash<int, QList<qint64>> sls;
            for (const LineRead& l : linesRead)
                if (outOfOrder.contains(l.bill))
                    sls[l.bill].append(l.sl);
            for (auto it = sls.cbegin(); it != sls.cend(); ++it) {
                QList<RegisterLine>& lines = reg.bills[it.key()].lines;
                std::vector<int> order(size_t(lines.size()));
                for (int i = 0; i < lines.size(); ++i)
                    order[size_t(i)] = i;
                std::stable_sort(order.begin(), order.end(),
                                 [&](int a, int b) { return it.value().at(a) < it.value().at(b); });
                QList<RegisterLine> inOrder;
                inOrder.reserve(lines.size());
                for (int i : order)
                    inOrder.append(lines.at(i));
                lines = std::move(inOrder);
            }
        }
        if (q.failed(error))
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
    {
        // Each reference's value worked out once, not at every comparison of the sort.
        struct Key {
            double ref;
            QDate date;
            qint64 billNo;
            int at;
        };
        std::vector<Key> keys;
        keys.reserve(size_t(reg.bills.size()));
        bool sorted = true;
        for (int i = 0; i < reg.bills.size(); ++i) {
            const RegisterBill& b = reg.bills[i];
            keys.push_back({Val(b.ref), b.billDate, b.billNo, i});
            if (i > 0) {
                const Key& p = keys[size_t(i) - 1];
                const Key& k = keys.back();
                if (k.ref < p.ref || (k.ref == p.ref && (k.date < p.date || (k.date == p.date && k.billNo < p.billNo))))
                    sorted = false;
            }
        }
        if (!sorted) {
            std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
                if (a.ref != b.ref)
                    return a.ref < b.ref;
                if (a.date != b.date)
                    return a.date < b.date;
                return a.billNo < b.billNo;
            });
            QList<RegisterBill> inOrder;
            inOrder.reserve(reg.bills.size());
            for (const Key& k : keys)
                inOrder.append(std::move(reg.bills[k.at]));
            reg.bills = std::move(inOrder);
        }
    }

    {
        // Every receipt of the range, whatever the filter: the dues block is the desk's
        // collection of the range, not the filtered bills' share of it.
        db::RowCursor q(db,
                        QStringLiteral("SELECT DREC_NO, DREF, REC_DT, NAME, DUES_RECE FROM RECEIVE "
                                       "WHERE REC_DT BETWEEN ? AND ? ORDER BY REC_DT, DREC_NO, rowid"),
                        {isoDate(query.from), isoDate(query.to)});
        if (!q.active()) {
            q.failed(error);
            return std::nullopt;
        }
        StoredDates dates;
        while (q.next())
            reg.collections.append(
                {q.integer(0), q.text(1), dates(q.text(2)), q.text(3), toPaise(q.number(4))});
        if (q.failed(error))
            return std::nullopt;
    }
    if (query.readsCancelMark && !reg.collections.isEmpty()) {
        // The bills of those receipts that were cancelled since the money was taken.
        db::RowCursor q(db,
                        QStringLiteral("SELECT DISTINCT BILL_NO, RPT_REM FROM SALES WHERE BILL_NO IN "
                                       "(SELECT DREC_NO FROM RECEIVE WHERE REC_DT BETWEEN ? AND ?)"),
                        {isoDate(query.from), isoDate(query.to)});
        if (!q.active()) {
            q.failed(error);
            return std::nullopt;
        }
        QSet<qint64> cancelled;
        while (q.next())
            if (billing::isCancelledRemark(q.utf8(1)))
                cancelled.insert(q.integer(0));
        if (q.failed(error))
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
