#include "billing/DuesList.h"

#include "billing/BillCancel.h"
#include "billing/Dues.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/report/Report.h"

#include <QHash>
#include <QSqlQuery>

namespace kesta::billing {

QStringList duesListHeadings()
{
    return {QStringLiteral("Ref No."),      QStringLiteral("Date"),     QStringLiteral("Patient Name"),
            QStringLiteral("Gross_Amount"), QStringLiteral("Discount"), QStringLiteral("Net Amount"),
            QStringLiteral("Payment"),      QStringLiteral("Dues"),     QStringLiteral("SALE AMOUNT"),
            QStringLiteral("DUES REC"),     QStringLiteral("Amount(Refund)")};
}

namespace {

// The summary of one bill.
const QString kBillColumns = QStringLiteral("D.BILL_NO, D.BILL_DT, D.DREF, D.NAME, D.GROSS, D.NET_AMOUNT, D.PAYMENT");

// What the bill's first line holds of its totals, as the one dues reckoning reads them.
struct FirstLine {
    QVariant total, discountTyped, discount, collection, payment;
};

struct BillFacts {
    qint64 billNo = 0;
    QVariant date, ref, name;
    double gross = 0, net = 0, payment = 0;
    int lines = 0;
    bool cancelled = false;
    FirstLine first;
    double received = 0;
};

BillFacts factsOf(const QSqlQuery& q)
{
    BillFacts b;
    b.billNo = q.value(0).toLongLong();
    b.date = q.value(1);
    b.ref = q.value(2);
    b.name = q.value(3);
    b.gross = q.value(4).toDouble();
    b.net = q.value(5).toDouble();
    b.payment = q.value(6).toDouble();
    return b;
}

// The lines' and receipts' part of the facts of a set of bills, read for the whole set at
// once (a query per bill made a month's list cost a query per bill). `bills` is a statement
// giving the bill numbers, with its values.
bool addLinesAndReceipts(const QSqlDatabase& db, QHash<qint64, BillFacts>& facts, const QString& bills,
                         const QVariantList& values, QString* error)
{
    QSqlQuery lines = db::exec(db,
                               QStringLiteral("SELECT BILL_NO, RPT_REM, TOT_AMT, DISCP, DISCOUNT, D_COL_CH, PAYMENT "
                                              "FROM SALES WHERE BILL_NO IN (%1) ORDER BY BILL_NO, SL")
                                   .arg(bills),
                               values, error);
    if (!lines.isActive())
        return false;
    while (lines.next()) {
        const auto it = facts.find(lines.value(0).toLongLong());
        if (it == facts.end())
            continue;
        if (it->lines++ == 0) {
            it->cancelled = isCancelledRemark(lines.value(1).toString());
            it->first = {lines.value(2), lines.value(3), lines.value(4), lines.value(5), lines.value(6)};
        }
    }
    QSqlQuery receipts = db::exec(db,
                                  QStringLiteral("SELECT DREC_NO, SUM(DUES_RECE) FROM RECEIVE WHERE DREC_NO IN (%1) "
                                                 "GROUP BY DREC_NO")
                                      .arg(bills),
                                  values, error);
    if (!receipts.isActive())
        return false;
    while (receipts.next()) {
        const auto it = facts.find(receipts.value(0).toLongLong());
        if (it != facts.end())
            it->received = receipts.value(1).toDouble();
    }
    return true;
}

// A stored text as the list shows it: a missing one as a single blank, so the row still
// shows that something belongs there.
QString shown(const QVariant& v)
{
    const QString t = v.isNull() ? QString() : v.toString();
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

QString shownDate(const QVariant& v)
{
    const auto d = readStoredDate(v.toString());
    return d ? dmySlash(*d) : shown(v);
}

qint64 whole(double v) { return static_cast<qint64>(roundHalfEven(v)); }

// The reckoning of a bill: from its first line and receipts; a summary without lines (an
// older data file) is reckoned from the summary's own figures.
DuesFigures figuresOf(const BillFacts& b, bool discountIsPercent)
{
    DuesInput in;
    in.received = b.received;
    if (b.lines > 0) {
        in.gross = b.first.total.toDouble();
        in.discountTyped = b.first.discountTyped.toDouble();
        in.discountIsPercent = discountIsPercent;
        if (!b.first.discount.isNull())
            in.discountAmount = b.first.discount.toDouble();
        in.collection = b.first.collection.toDouble();
        in.paidAtBilling = b.first.payment.toDouble();
        return reckonDues(in);
    }
    in.gross = b.gross;
    in.discountAmount = b.gross - b.net;
    in.paidAtBilling = b.payment;
    return reckonDues(in);
}

// Columns 1 to 8 of a bill's row. A cancelled bill shows its mark and no amount, as it adds
// to no total: every amount column then adds up to the total under it.
QStringList billCells(const BillFacts& b, const DuesFigures& f)
{
    QStringList c(DlColumns);
    c[DlRef - 1] = shown(b.ref);
    c[DlDate - 1] = shownDate(b.date);
    c[DlName - 1] = shown(b.name);
    if (b.cancelled) {
        c[DlDue - 1] = kCancelledDue;
        return c;
    }
    c[DlGross - 1] = plainNumber(b.gross);
    c[DlDiscount - 1] = plainNumber(f.discountAmount);
    c[DlNet - 1] = QString::number(f.net);
    c[DlPaid - 1] = QString::number(whole(f.paid));
    c[DlDue - 1] = QString::number(f.due);
    return c;
}

DuesListRow blankRow() { return {DuesListRow::Kind::Blank, 0, false, QStringList(DlColumns)}; }

}  // namespace

std::optional<DuesListing> listDues(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                    bool discountIsPercent, QString* error)
{
    DuesListing out;
    out.from = from;
    out.to = to;
    const QVariantList range{isoDate(from), isoDate(to)};

    // The bills of the range, each once (one summary row per bill).
    const QString rangeBills = QStringLiteral("SELECT BILL_NO FROM DSALE WHERE BILL_DT BETWEEN ? AND ?");
    QSqlQuery bills = db::exec(db,
                               QStringLiteral("SELECT ") + kBillColumns
                                   + QStringLiteral(" FROM DSALE D WHERE D.BILL_DT BETWEEN ? AND ? ORDER BY D.BILL_NO"),
                               range, error);
    if (!bills.isActive())
        return std::nullopt;
    QList<qint64> billOrder;
    QHash<qint64, BillFacts> byBill;
    while (bills.next()) {
        const BillFacts b = factsOf(bills);
        billOrder << b.billNo;
        byBill.insert(b.billNo, b);
    }
    if (!byBill.isEmpty() && !addLinesAndReceipts(db, byBill, rangeBills, range, error))
        return std::nullopt;
    QList<BillFacts> billFacts;
    for (qint64 billNo : billOrder)
        billFacts << byBill.value(billNo);
    for (const BillFacts& b : billFacts) {
        const DuesFigures f = figuresOf(b, discountIsPercent);
        DuesListRow row{DuesListRow::Kind::Bill, b.billNo, b.cancelled, billCells(b, f)};
        if (!b.cancelled) {
            row.cells[DlSale - 1] = QString::number(whole(b.payment));
            out.saleTotal += whole(b.payment);
            out.duesTotal += f.due;
        }
        out.rows << row;
    }
    out.billCount = int(billFacts.size());

    // Two free rows under the bills, then their total; with no bill the total takes row 2.
    out.rows << blankRow();
    if (!billFacts.isEmpty())
        out.rows << blankRow();
    DuesListRow billsTotal = blankRow();
    billsTotal.kind = DuesListRow::Kind::BillsTotal;
    billsTotal.cells[DlNet - 1] = QStringLiteral("TOTAL");
    if (!billFacts.isEmpty())
        billsTotal.cells[DlSale - 1] = QString::number(out.saleTotal);
    out.rows << billsTotal;
    DuesListRow caption = blankRow();
    caption.kind = DuesListRow::Kind::Caption;
    caption.cells[DlName - 1] = QStringLiteral("DUES COLLECTION");
    out.rows << caption;

    // The dues collected in the range, one row per bill with the sum collected in the range.
    QSqlQuery collected = db::exec(db,
                                   QStringLiteral("SELECT DREC_NO, SUM(DUES_RECE) FROM RECEIVE "
                                                  "WHERE REC_DT BETWEEN ? AND ? GROUP BY DREC_NO ORDER BY DREC_NO"),
                                   range, error);
    if (!collected.isActive())
        return std::nullopt;
    QList<std::pair<qint64, double>> sums;
    while (collected.next())
        sums.append({collected.value(0).toLongLong(), collected.value(1).toDouble()});
    // The collected bills' facts, read for all of them at once (most lie outside the range).
    const QString collectedBills = QStringLiteral("SELECT DREC_NO FROM RECEIVE WHERE REC_DT BETWEEN ? AND ?");
    QHash<qint64, BillFacts> collectedFacts;
    if (!sums.isEmpty()) {
        QSqlQuery summaries = db::exec(db,
                                       QStringLiteral("SELECT ") + kBillColumns
                                           + QStringLiteral(" FROM DSALE D WHERE D.BILL_NO IN (%1)").arg(collectedBills),
                                       range, error);
        if (!summaries.isActive())
            return std::nullopt;
        while (summaries.next()) {
            const BillFacts b = factsOf(summaries);
            collectedFacts.insert(b.billNo, b);
        }
        if (!addLinesAndReceipts(db, collectedFacts, collectedBills, range, error))
            return std::nullopt;
    }
    for (const auto& [billNo, sum] : sums) {
        BillFacts b;
        if (collectedFacts.contains(billNo)) {
            b = collectedFacts.value(billNo);
        } else {
            // A receipt whose bill has no summary: shown from what the receipt recorded.
            QSqlQuery r = db::exec(db,
                                   QStringLiteral("SELECT BL_DT, DREF, NAME, BL_GROSS, BL_NET FROM RECEIVE "
                                                  "WHERE DREC_NO = ? ORDER BY REC_DT DESC LIMIT 1"),
                                   {billNo}, error);
            if (!r.isActive())
                return std::nullopt;
            b.billNo = billNo;
            if (r.next()) {
                b.date = r.value(0);
                b.ref = r.value(1);
                b.name = r.value(2);
                b.gross = r.value(3).toDouble();
                b.net = r.value(4).toDouble();
            }
            const auto received = receivedFor(db, billNo, error);
            if (!received)
                return std::nullopt;
            b.received = *received;
        }
        const DuesFigures f = figuresOf(b, discountIsPercent);
        DuesListRow row{DuesListRow::Kind::Collection, billNo, b.cancelled, billCells(b, f)};
        if (!b.cancelled) {
            row.cells[DlSale - 1] = QStringLiteral("0");
            row.cells[DlReceived - 1] = QString::number(whole(sum));
            out.receivedTotal += whole(sum);
        }
        out.rows << row;
    }
    out.collectionCount = int(sums.size());
    if (!sums.isEmpty()) {
        out.rows << blankRow();
        out.rows << blankRow();
    }
    out.grandTotal = out.saleTotal + out.receivedTotal;
    DuesListRow total = blankRow();
    total.kind = DuesListRow::Kind::Total;
    total.cells[DlNet - 1] = QStringLiteral("TOTAL");
    total.cells[DlDue - 1] = QString::number(out.duesTotal);
    total.cells[DlReceived - 1] = QString::number(out.receivedTotal);
    total.cells[DlGrand - 1] = QString::number(out.grandTotal);
    out.rows << total;
    return out;
}

namespace {

// The number formed by the digits at the start of a group, blanks skipped; 0 when the
// group does not start with a digit.
int leadingNumber(const QString& group)
{
    int n = 0;
    for (QChar c : group) {
        if (c == QLatin1Char(' '))
            continue;
        if (!c.isDigit() || c.unicode() > 127)
            break;
        n = n * 10 + c.digitValue();
        if (n > 99999)
            break;
    }
    return n;
}

// The month: every character of its group a digit.
std::optional<int> monthOf(const QString& group)
{
    if (group.isEmpty())
        return std::nullopt;
    int n = 0;
    for (QChar c : group) {
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
        n = n * 10 + c.digitValue();
    }
    return n;
}

}  // namespace

std::optional<QDate> readDuesListDate(const QString& typed, const QDate& today)
{
    const int n = int(typed.size());
    const int day = leadingNumber(typed.mid(0, 2));
    std::optional<int> month = today.month();
    int year = today.year();
    if (n == 3)
        month = monthOf(typed.mid(2, 1));
    else if (n == 4 || n == 6)
        month = monthOf(typed.mid(2, 2));
    else if (n == 5 || n >= 7)
        month = monthOf(typed.mid(3, 2));
    if (n == 6)
        year = leadingNumber(typed.mid(4, 2));
    else if (n >= 7)
        year = leadingNumber(typed.mid(6, 4));
    if (!month)
        return std::nullopt;
    if (year < 30)
        year += 2000;
    else if (year < 100)
        year += 1900;
    const QDate d(year, *month, day);
    if (!d.isValid() || day < 1)
        return std::nullopt;
    return d;
}

QString duesListTitle(const DuesListing& listing)
{
    return QStringLiteral("DUES LIST FROM ") + dmySlash(listing.from) + QStringLiteral(" TO ") + dmySlash(listing.to);
}

std::unique_ptr<Report> duesListReport(const DuesListing& listing, QString* error)
{
    auto rpt = Report::open(QStringLiteral("RPTDULIST"), error);
    if (!rpt)
        return nullptr;
    QStringList fields;
    for (int c = 1; c <= DlColumns; ++c)
        fields << QStringLiteral("C%1").arg(c);
    ReportRows rows(fields);
    for (const DuesListRow& r : listing.rows)
        rows.addRow(QVariantList(r.cells.begin(), r.cells.end()));
    rpt->setDataSource(std::move(rows));
    // The closing line never stands alone on a page: the final total goes over with it.
    rpt->setKeepFooterWith(1);

    const Settings& s = S();
    auto head = rpt->sections(ReportLayout::PageHeader);
    head.controls(QStringLiteral("LBLHD1")).setCaption(Trim(s.G_D_COMP_NAME));
    const QString lines[] = {s.G_D_COMP_AD1, s.G_D_COMP_AD2, s.G_D_COMP_AD3};
    for (int i = 0; i < 3; ++i)
        head.controls(QStringLiteral("LBLHD%1").arg(i + 2)).setCaption(Trim(lines[i]));
    head.controls(QStringLiteral("LBLHD")).setCaption(duesListTitle(listing));
    const QStringList headings = duesListHeadings();
    for (int c = 1; c <= DlColumns; ++c)
        head.controls(QStringLiteral("LBLC%1").arg(c)).setCaption(headings[c - 1]);
    return rpt;
}

}  // namespace kesta::billing
