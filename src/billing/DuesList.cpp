#include "billing/DuesList.h"

#include "billing/BillCancel.h"
#include "billing/Dues.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/report/Report.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace kesta::billing {

QStringList duesListHeadings()
{
    return {QStringLiteral("Ref No."),      QStringLiteral("Date"),     QStringLiteral("Patient Name"),
            QStringLiteral("Gross_Amount"), QStringLiteral("Discount"), QStringLiteral("Net Amount"),
            QStringLiteral("Payment"),      QStringLiteral("Dues"),     QStringLiteral("SALE AMOUNT"),
            QStringLiteral("DUES REC"),     QStringLiteral("Amount(Refund)")};
}

namespace {

// What the list shows of one bill: its summary, the totals its first line holds (as the one
// dues reckoning reads them) and all that was collected on it.
struct BillFacts {
    qint64 billNo = 0;
    QString date, ref, name;
    double gross = 0, net = 0, payment = 0;
    bool hasLines = false;  // a summary without lines is an older data file's
    bool cancelled = false;
    double lineTotal = 0, discountTyped = 0, collection = 0, linePayment = 0;
    std::optional<double> discount;
    double received = 0;
};

// The facts of the bills whose summaries `where` picks (over DSALE D), in one statement: a
// query per bill, or one per kind of fact over the whole set, made a month's list slow. The
// first line is the one the reckoning of a single bill takes: the lowest SL.
QString factsStatement(db::Engine engine, const QString& where)
{
    const QString summary = QStringLiteral("SELECT D.BILL_NO, D.BILL_DT, D.DREF, D.NAME, D.GROSS, D.NET_AMOUNT, D.PAYMENT, "
                                           "F.BILL_NO, F.RPT_REM, F.TOT_AMT, F.DISCP, F.DISCOUNT, F.D_COL_CH, F.PAYMENT, "
                                           "(SELECT SUM(R.DUES_RECE) FROM RECEIVE R WHERE R.DREC_NO = D.BILL_NO) FROM DSALE D ");
    // The file finds the first line by its row and the server by a lateral join: each reads
    // only the lines of the bill at hand, through the bill's index.
    const QString firstLine =
        engine == db::Engine::Postgres
            ? QStringLiteral("LEFT JOIN LATERAL (SELECT M.BILL_NO, M.RPT_REM, M.TOT_AMT, M.DISCP, M.DISCOUNT, M.D_COL_CH, "
                             "M.PAYMENT FROM SALES M WHERE M.BILL_NO = D.BILL_NO ORDER BY M.SL LIMIT 1) F ON TRUE ")
            : QStringLiteral("LEFT JOIN SALES F ON F.rowid = (SELECT M.rowid FROM SALES M WHERE M.BILL_NO = D.BILL_NO "
                             "ORDER BY M.SL LIMIT 1) ");
    return summary + firstLine + QStringLiteral("WHERE ") + where;
}

// An amount as plainNumber writes it; a whole one, the common case, without the general format.
QString amountText(double v)
{
    if (std::abs(v) < 1e15 && v == std::trunc(v))
        return QString::number(static_cast<qint64>(v));
    return plainNumber(v);
}

// The amounts and names of a listing, each text kept once however many rows show it: a
// month at ten years lists thousands of bills, of a few hundred patients and amounts.
class SharedTexts {
public:
    QString amount(double v)
    {
        auto it = amounts_.constFind(v);
        if (it == amounts_.cend())
            it = amounts_.insert(v, amountText(v));
        return *it;
    }
    QString text(const QString& t)
    {
        auto it = texts_.constFind(t);
        if (it == texts_.cend())
            it = texts_.insert(t);
        return *it;
    }

private:
    QHash<double, QString> amounts_;
    QSet<QString> texts_;
};

// In blocks rather than one array: a month at ten years holds thousands of bills, and an
// array that grows copies them all each time it doubles.
using BillFactsList = std::deque<BillFacts>;

bool readFacts(const QSqlDatabase& db, const QString& where, const QVariantList& values, BillFactsList& out,
               SharedTexts& texts, QString* error)
{
    QSqlQuery q = db::exec(db, factsStatement(db::engineOf(db), where), values, error);
    if (!q.isActive())
        return false;
    while (q.next()) {
        BillFacts b;
        b.billNo = q.value(0).toLongLong();
        b.date = texts.text(q.value(1).toString());
        b.ref = q.value(2).toString();
        b.name = texts.text(q.value(3).toString());
        b.gross = q.value(4).toDouble();
        b.net = q.value(5).toDouble();
        b.payment = q.value(6).toDouble();
        b.hasLines = !q.value(7).isNull();
        if (b.hasLines) {
            b.cancelled = isCancelledRemark(q.value(8).toString());
            b.lineTotal = q.value(9).toDouble();
            b.discountTyped = q.value(10).toDouble();
            const QVariant discount = q.value(11);
            if (!discount.isNull())
                b.discount = discount.toDouble();
            b.collection = q.value(12).toDouble();
            b.linePayment = q.value(13).toDouble();
        }
        b.received = q.value(14).toDouble();
        out.push_back(std::move(b));
    }
    return true;
}

// A stored text as the list shows it: a missing one as a single blank, so the row still
// shows that something belongs there.
QString shown(const QString& t) { return t.isEmpty() ? QStringLiteral(" ") : t; }

// A stored date as the list shows it. A range holds few dates among many bills: each is read
// once.
class ShownDates {
public:
    QString operator()(const QString& stored)
    {
        auto it = seen_.constFind(stored);
        if (it == seen_.cend()) {
            const auto d = readStoredDate(stored);
            it = seen_.insert(stored, d ? dmySlash(*d) : shown(stored));
        }
        return *it;
    }

private:
    QHash<QString, QString> seen_;
};



// The reckoning of a bill: from its first line and receipts; a summary without lines (an
// older data file) is reckoned from the summary's own figures.
DuesFigures figuresOf(const BillFacts& b, bool discountIsPercent)
{
    DuesInput in;
    in.received = b.received;
    if (b.hasLines) {
        in.gross = b.lineTotal;
        in.discountTyped = b.discountTyped;
        in.discountIsPercent = discountIsPercent;
        in.discountAmount = b.discount;
        in.collection = b.collection;
        in.paidAtBilling = b.linePayment;
        return reckonDues(in);
    }
    in.gross = b.gross;
    in.discountAmount = b.gross - b.net;
    in.paidAtBilling = b.payment;
    return reckonDues(in);
}

// Columns 1 to 8 of a bill's row, the due being what is still owed (a bill paid beyond its
// net owes nothing; its refund stands apart). A cancelled bill shows its mark and no amount,
// as it adds to no total: every amount column then adds up to the total under it.
QStringList billCells(const BillFacts& b, const DuesFigures& f, ShownDates& dates, SharedTexts& texts)
{
    QStringList c(DlColumns);
    c[DlRef - 1] = shown(b.ref);
    c[DlDate - 1] = dates(b.date);
    c[DlName - 1] = shown(b.name);
    if (b.cancelled) {
        c[DlDue - 1] = kCancelledDue;
        return c;
    }
    c[DlGross - 1] = texts.amount(b.gross);
    c[DlDiscount - 1] = texts.amount(f.discountAmount);
    c[DlNet - 1] = texts.amount(double(f.net));
    c[DlPaid - 1] = texts.amount(toNearestPaisa(f.paid));
    c[DlDue - 1] = texts.amount(f.owed());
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
    ShownDates dates;
    SharedTexts texts;

    // The bills of the range, each once (one summary row per bill), by number.
    BillFactsList bills;
    if (!readFacts(db, QStringLiteral("D.BILL_DT BETWEEN ? AND ?"), range, bills, texts, error))
        return std::nullopt;
    // Bills are numbered as their days go, so the range mostly comes in order already.
    const auto byNumber = [](const BillFacts& a, const BillFacts& b) { return a.billNo < b.billNo; };
    if (!std::is_sorted(bills.begin(), bills.end(), byNumber))
        std::stable_sort(bills.begin(), bills.end(), byNumber);
    out.rows.reserve(qsizetype(bills.size()) + 8);
    for (const BillFacts& b : bills) {
        const DuesFigures f = figuresOf(b, discountIsPercent);
        DuesListRow row{DuesListRow::Kind::Bill, b.billNo, b.cancelled, billCells(b, f, dates, texts)};
        if (!b.cancelled) {
            // The sale amount is the cash kept: a refund is given back out of the payment.
            const double kept = toNearestPaisa(b.payment - f.refund());
            row.cells[DlSale - 1] = texts.amount(kept);
            if (f.refund() > 0)
                row.cells[DlGrand - 1] = texts.amount(f.refund());
            out.saleTotal = toNearestPaisa(out.saleTotal + kept);
            out.duesTotal = toNearestPaisa(out.duesTotal + f.owed());
            out.refundTotal = toNearestPaisa(out.refundTotal + f.refund());
        }
        out.rows << std::move(row);
    }
    out.billCount = int(bills.size());

    // Two free rows under the bills, then their total; with no bill the total takes row 2.
    out.rows << blankRow();
    if (!bills.empty())
        out.rows << blankRow();
    DuesListRow billsTotal = blankRow();
    billsTotal.kind = DuesListRow::Kind::BillsTotal;
    billsTotal.cells[DlNet - 1] = QStringLiteral("TOTAL");
    if (!bills.empty())
        billsTotal.cells[DlSale - 1] = amountText(out.saleTotal);
    if (out.refundTotal > 0)
        billsTotal.cells[DlGrand - 1] = amountText(out.refundTotal);
    out.rows << billsTotal;
    DuesListRow caption = blankRow();
    caption.kind = DuesListRow::Kind::Caption;
    caption.cells[DlName - 1] = QStringLiteral("DUES COLLECTION");
    out.rows << caption;

    // The dues collected in the range, one row per receipt on the day it was received, by
    // bill number and day. Money taken on a bill cancelled afterwards was taken all the same:
    // its receipt is listed with the bill's mark and counts in the totals.
    QSqlQuery collected = db::exec(db,
                                   QStringLiteral("SELECT DREC_NO, REC_DT, DUES_RECE FROM RECEIVE "
                                                  "WHERE REC_DT BETWEEN ? AND ? ORDER BY DREC_NO, REC_DT"),
                                   range, error);
    if (!collected.isActive())
        return std::nullopt;
    struct Receipt {
        qint64 billNo;
        QString day;
        double amount;
    };
    QList<Receipt> receipts;
    while (collected.next())
        receipts.append({collected.value(0).toLongLong(), collected.value(1).toString(), collected.value(2).toDouble()});
    // The collected bills' facts, read for all of them at once (most lie outside the range).
    BillFactsList collectedBills;
    if (!receipts.isEmpty()
        && !readFacts(db, QStringLiteral("D.BILL_NO IN (SELECT DREC_NO FROM RECEIVE WHERE REC_DT BETWEEN ? AND ?)"),
                      range, collectedBills, texts, error))
        return std::nullopt;
    QHash<qint64, qsizetype> collectedAt;
    collectedAt.reserve(qsizetype(collectedBills.size()));
    for (size_t i = 0; i < collectedBills.size(); ++i)
        collectedAt.insert(collectedBills[i].billNo, qsizetype(i));
    for (const Receipt& receipt : receipts) {
        if (!collectedAt.contains(receipt.billNo)) {
            // A receipt whose bill has no summary: shown from what the receipt recorded.
            QSqlQuery r = db::exec(db,
                                   QStringLiteral("SELECT BL_DT, DREF, NAME, BL_GROSS, BL_NET FROM RECEIVE "
                                                  "WHERE DREC_NO = ? ORDER BY REC_DT DESC LIMIT 1"),
                                   {receipt.billNo}, error);
            if (!r.isActive())
                return std::nullopt;
            BillFacts b;
            b.billNo = receipt.billNo;
            if (r.next()) {
                b.date = r.value(0).toString();
                b.ref = r.value(1).toString();
                b.name = r.value(2).toString();
                b.gross = r.value(3).toDouble();
                b.net = r.value(4).toDouble();
            }
            const auto received = receivedFor(db, receipt.billNo, error);
            if (!received)
                return std::nullopt;
            b.received = *received;
            collectedAt.insert(receipt.billNo, qsizetype(collectedBills.size()));
            collectedBills.push_back(std::move(b));
        }
        const BillFacts& b = collectedBills[size_t(collectedAt.value(receipt.billNo))];
        const DuesFigures f = figuresOf(b, discountIsPercent);
        DuesListRow row{DuesListRow::Kind::Collection, b.billNo, b.cancelled, billCells(b, f, dates, texts)};
        row.cells[DlDate - 1] = dates(receipt.day);
        row.cells[DlSale - 1] = QStringLiteral("0");
        const double amount = toNearestPaisa(receipt.amount);
        row.cells[DlReceived - 1] = texts.amount(amount);
        out.receivedTotal = toNearestPaisa(out.receivedTotal + amount);
        out.rows << std::move(row);
    }
    out.collectionCount = int(receipts.size());
    if (!receipts.isEmpty()) {
        out.rows << blankRow();
        out.rows << blankRow();
    }
    out.grandTotal = toNearestPaisa(out.saleTotal + out.receivedTotal);
    DuesListRow total = blankRow();
    total.kind = DuesListRow::Kind::Total;
    total.cells[DlNet - 1] = QStringLiteral("TOTAL");
    total.cells[DlDue - 1] = amountText(out.duesTotal);
    total.cells[DlReceived - 1] = amountText(out.receivedTotal);
    total.cells[DlGrand - 1] = amountText(out.grandTotal);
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
