#include "billing/DuesList.h"

#include "billing/BillCancel.h"
#include "billing/BillFigures.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/RowCursor.h"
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
            QStringLiteral("Gross_Amount"), QStringLiteral("Discount"), QStringLiteral("COLL. CHARGE"),
            QStringLiteral("Net Amount"),
            QStringLiteral("Payment"),      QStringLiteral("Dues"),     QStringLiteral("SALE AMOUNT"),
            QStringLiteral("DUES REC"),     QStringLiteral("Amount(Refund)")};
}

namespace {

// What the list shows of one bill: its summary and what its money is made from (its lines'
// amounts, its first line's money columns and all that was collected on it).
struct BillFacts {
    qint64 billNo = 0;
    QString date, ref, name;
    double gross = 0, net = 0, payment = 0;  // the summary's: an older data file's bill has no lines
    StoredMoney money;
};

struct Statement {
    QString sql;
    QVariantList values;
};

// The facts of the bills whose summaries `where` picks (over DSALE D, its values bound in
// order) on a server, in one statement: a query per bill, or one per kind of fact over the
// whole set, made a month's list slow. A lateral join gives each bill's first line (the
// lowest SL), whose money columns a bill's figures take, with the sum of the lines' amounts
// and the count of lines carrying the cancelled mark. The mark is compared exactly, as the
// figures of a single bill compare it; the server's text columns ignore letter case, its
// default collation does not.
Statement serverFactsStatement(const QString& where, const QVariantList& values)
{
    return {QStringLiteral("SELECT D.BILL_NO, D.BILL_DT, D.DREF, D.NAME, D.GROSS, D.NET_AMOUNT, D.PAYMENT, "
                           "F.BILL_NO, F.DISCP, F.DISCOUNT, F.D_COL_CH, F.PAYMENT, "
                           "(SELECT SUM(R.DUES_RECE) FROM RECEIVE R WHERE R.DREC_NO = D.BILL_NO), F.LINE_SUM, F.MARKED "
                           "FROM DSALE D LEFT JOIN LATERAL (SELECT M.BILL_NO, M.DISCP, M.DISCOUNT, M.D_COL_CH, "
                           "M.PAYMENT, SUM(M.AMOUNT) OVER () AS LINE_SUM, SUM(CASE WHEN TRIM(M.RPT_REM) COLLATE "
                           "\"default\" = ? THEN 1 ELSE 0 END) OVER () AS MARKED FROM SALES M "
                           "WHERE M.BILL_NO = D.BILL_NO ORDER BY M.SL LIMIT 1) F ON TRUE WHERE ")
                + where,
            QVariantList{kCancelledRemark} + values};
}

// An amount as the list writes it: a whole one as its digits, one with paise as plainNumber
// writes it.
QString amountText(Paise p)
{
    if (p % 100 == 0)
        return QString::number(p / 100);
    return plainNumber(toRupees(p));
}

// The amounts and names of a listing, each text kept once however many rows show it: a
// month at ten years lists thousands of bills, of a few hundred patients and amounts.
class SharedTexts {
public:
    QString amount(Paise p)
    {
        auto it = amounts_.constFind(p);
        if (it == amounts_.cend())
            it = amounts_.insert(p, amountText(p));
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
    QHash<Paise, QString> amounts_;
    QSet<QString> texts_;
};

// In blocks rather than one array: a month at ten years holds thousands of bills, and an
// array that grows copies them all each time it doubles.
using BillFactsList = std::deque<BillFacts>;

// A bill's summary from the first seven columns of a facts row (DSALE's BILL_NO, BILL_DT,
// DREF, NAME, GROSS, NET_AMOUNT, PAYMENT), its money yet to be read.
BillFacts summaryOf(const db::RowCursor& q, SharedTexts& texts)
{
    BillFacts b;
    b.billNo = q.integer(0);
    b.date = texts.text(q.text(1));
    b.ref = q.text(2);
    b.name = texts.text(q.text(3));
    b.gross = q.number(4);
    b.net = q.number(5);
    b.payment = q.number(6);
    b.money.billNo = b.billNo;
    return b;
}

bool readServerFacts(const QSqlDatabase& db, const QString& where, const QVariantList& values, BillFactsList& out,
                     SharedTexts& texts, QString* error)
{
    const Statement facts = serverFactsStatement(where, values);
    db::RowCursor q(db, facts.sql, facts.values);
    if (!q.active()) {
        q.failed(error);
        return false;
    }
    while (q.next()) {
        BillFacts b = summaryOf(q, texts);
        if (!q.isNull(7)) {
            // The lines' amounts together, with the first line's money columns.
            b.money.addLine(q.number(13), QString(), q.value(9), q.number(8), q.number(10), q.number(11));
            b.money.cancelled = q.integer(14) > 0;
        }
        b.money.received = toPaise(q.number(12));
        out.push_back(std::move(b));
    }
    return !q.failed(error);
}

// On the file: the summaries first, then the lines of those bills and what was collected on
// them, each stepped row by row and gathered here by bill number. Bills are numbered as they
// are made, so the bills of a range of days mostly hold one run of numbers: their lines and
// receipts are then read as that run off the bill-number indexes, in one pass each, instead
// of one look-up per bill (a month at ten years is thousands of bills); rows of other bills
// the run holds are passed over. Where the numbers are scattered (the bills collected on, or
// a range with a bill brought from long before), each bill is looked up. Either way a bill's
// lines come in stored order: its figures take the money columns of its lowest SL (the first
// read of lines sharing it), the sum of its lines' amounts as read, and whether a line
// carries the cancelled mark; what was collected on it is summed in stored order.
bool readFileFacts(const QSqlDatabase& db, const QString& where, const QVariantList& values, BillFactsList& out,
                   SharedTexts& texts, QString* error)
{
    const size_t start = out.size();
    QHash<qint64, size_t> at;  // bill number -> its place among the bills read here
    qint64 low = 0, high = 0;
    {
        db::RowCursor q(db,
                        QStringLiteral("SELECT D.BILL_NO, D.BILL_DT, D.DREF, D.NAME, D.GROSS, D.NET_AMOUNT, D.PAYMENT "
                                       "FROM DSALE D WHERE ")
                            + where,
                        values);
        if (!q.active()) {
            q.failed(error);
            return false;
        }
        while (q.next()) {
            BillFacts b = summaryOf(q, texts);
            if (at.contains(b.billNo))
                continue;  // one summary a bill (the file's index keeps it so)
            low = at.isEmpty() ? b.billNo : std::min(low, b.billNo);
            high = at.isEmpty() ? b.billNo : std::max(high, b.billNo);
            at.insert(b.billNo, out.size() - start);
            out.push_back(std::move(b));
        }
        if (q.failed(error))
            return false;
    }
    if (at.isEmpty())
        return true;
    // A run of numbers at most twice as long as the bills it holds is read whole.
    const bool oneRun = high - low < 2 * qint64(at.size()) + 64;
    const QString rowsOf = oneRun ? QStringLiteral(" BETWEEN ? AND ?")
                                  : QStringLiteral(" IN (SELECT D.BILL_NO FROM DSALE D WHERE %1)").arg(where);
    const QVariantList rowValues = oneRun ? QVariantList{low, high} : values;

    struct Lines {
        double sum = 0;
        qint64 firstSl = 0;
        bool marked = false;
        QVariant discount;
        double discountTyped = 0, charge = 0, payment = 0;
    };
    std::vector<Lines> lines(at.size());
    // A bill's place among those read: on one run, straight from a table of the run's
    // numbers, as every row of the run is looked up.
    std::vector<int> placeInRun;
    if (oneRun) {
        placeInRun.assign(size_t(high - low + 1), -1);
        for (auto it = at.cbegin(); it != at.cend(); ++it)
            placeInRun[size_t(it.key() - low)] = int(it.value());
    }
    const auto placeOf = [&](qint64 billNo) -> int {
        if (oneRun)
            return billNo < low || billNo > high ? -1 : placeInRun[size_t(billNo - low)];
        const auto found = at.constFind(billNo);
        return found == at.cend() ? -1 : int(*found);
    };
    {
        db::RowCursor q(db,
                        QStringLiteral("SELECT BILL_NO, SL, AMOUNT, RPT_REM, DISCP, DISCOUNT, D_COL_CH, PAYMENT "
                                       "FROM SALES WHERE BILL_NO")
                            + rowsOf,
                        rowValues);
        if (!q.active()) {
            q.failed(error);
            return false;
        }
        while (q.next()) {
            const int place = placeOf(q.integer(0));
            if (place < 0)
                continue;  // a bill of the run that the range does not hold
            BillFacts& b = out[start + size_t(place)];
            Lines& l = lines[size_t(place)];
            const qint64 sl = q.integer(1);
            if (b.money.lines == 0 || sl < l.firstSl) {
                l.firstSl = sl;
                l.discountTyped = q.number(4);
                l.discount = q.value(5);
                l.charge = q.number(6);
                l.payment = q.number(7);
            }
            b.money.lines = 1;  // the lines count as one, their amounts summed below
            l.sum += q.number(2);
            if (!l.marked && isCancelledRemark(q.utf8(3)))
                l.marked = true;
        }
        if (q.failed(error))
            return false;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        BillFacts& b = out[start + i];
        if (b.money.lines == 0)
            continue;  // a summary without lines
        const Lines& l = lines[i];
        b.money = StoredMoney{};
        b.money.billNo = b.billNo;
        b.money.addLine(l.sum, QString(), l.discount, l.discountTyped, l.charge, l.payment);
        b.money.cancelled = l.marked;
    }

    db::RowCursor r(db, QStringLiteral("SELECT DREC_NO, DUES_RECE FROM RECEIVE WHERE DREC_NO") + rowsOf, rowValues);
    if (!r.active()) {
        r.failed(error);
        return false;
    }
    std::vector<double> received(lines.size(), 0.0);
    while (r.next())
        if (const int place = placeOf(r.integer(0)); place >= 0)
            received[size_t(place)] += r.number(1);
    if (r.failed(error))
        return false;
    for (size_t i = 0; i < received.size(); ++i)
        out[start + i].money.received = toPaise(received[i]);
    return true;
}

bool readFacts(const QSqlDatabase& db, const QString& where, const QVariantList& values, BillFactsList& out,
               SharedTexts& texts, QString* error)
{
    if (db::engineOf(db) == db::Engine::Postgres)
        return readServerFacts(db, where, values, out, texts, error);
    return readFileFacts(db, where, values, out, texts, error);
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

// The figures of a bill. A summary without lines (an older data file) stands for the one
// line such a bill had: its gross, the discount its net leaves off it, and its payment.
BillFigures figuresOf(const BillFacts& b, bool discountIsPercent)
{
    if (b.money.lines > 0)
        return billing::figuresOf(b.money, discountIsPercent);
    StoredMoney old = b.money;
    old.addLine(b.gross, QString(), QVariant(toRupees(toPaise(b.gross) - toPaise(b.net))), 0, 0, b.payment);
    return billing::figuresOf(old, discountIsPercent);
}

// Columns 1 to 9 of a row: what the bill came to, what is left to pay and what was paid (a
// bill paid beyond its net owes nothing; its refund stands apart). A cancelled bill shows its
// mark and no amount of the bill, as those add to no total: every amount column then adds up
// to the total under it. The charge is left empty where it is not known (a receipt of a bill
// that is gone recorded none).
QStringList rowCells(const QString& ref, const QString& date, const QString& name, bool cancelled, Paise gross,
                     Paise discount, std::optional<Paise> charge, Paise net, Paise paid, Paise due, SharedTexts& texts)
{
    QStringList c(DlColumns);
    c[DlRef - 1] = shown(ref);
    c[DlDate - 1] = date;
    c[DlName - 1] = shown(name);
    if (cancelled) {
        c[DlDue - 1] = kCancelledDue;
        return c;
    }
    c[DlGross - 1] = texts.amount(gross);
    c[DlDiscount - 1] = texts.amount(discount);
    if (charge)
        c[DlCharge - 1] = texts.amount(*charge);
    c[DlNet - 1] = texts.amount(net);
    c[DlPaid - 1] = texts.amount(paid);
    c[DlDue - 1] = texts.amount(due);
    return c;
}

QStringList billCells(const BillFacts& b, const BillFigures& f, const QString& date, SharedTexts& texts)
{
    return rowCells(b.ref, date, b.name, f.cancelled, f.gross, f.discount, f.charge, f.net, f.paid(), f.due(), texts);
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
    Paise sale = 0, charges = 0, dues = 0, refunds = 0, received = 0;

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
        const BillFigures f = figuresOf(b, discountIsPercent);
        DuesListRow row{DuesListRow::Kind::Bill, b.billNo, f.cancelled, billCells(b, f, dates(b.date), texts)};
        // The sale amount is the cash kept of the payment at billing, a refund being given
        // back out of it: money taken, on a bill cancelled afterwards too.
        row.cells[DlSale - 1] = texts.amount(f.keptAtBilling());
        if (f.refund() > 0)
            row.cells[DlGrand - 1] = texts.amount(f.refund());
        sale += f.keptAtBilling();
        refunds += f.refund();
        if (!f.cancelled) {
            charges += f.charge;
            dues += f.due();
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
    if (!bills.empty()) {
        billsTotal.cells[DlCharge - 1] = amountText(charges);
        billsTotal.cells[DlSale - 1] = amountText(sale);
    }
    if (refunds > 0)
        billsTotal.cells[DlGrand - 1] = amountText(refunds);
    out.rows << billsTotal;
    DuesListRow caption = blankRow();
    caption.kind = DuesListRow::Kind::Caption;
    caption.cells[DlName - 1] = QStringLiteral("DUES COLLECTION");
    out.rows << caption;

    // The dues collected in the range, one row per receipt on the day it was received, by
    // bill number and day, with what the receipt recorded of its bill. Money taken on a bill
    // cancelled afterwards was taken all the same: its receipt is listed with the bill's
    // mark and counts in the totals.
    db::RowCursor collected(db,
                            QStringLiteral("SELECT DREC_NO, REC_DT, DUES_RECE, DREF, NAME, BL_GROSS, BL_DISC, "
                                           "BL_NET, DUES_BAL FROM RECEIVE "
                                           "WHERE REC_DT BETWEEN ? AND ? ORDER BY DREC_NO, REC_DT, rowid"),
                            range);
    if (!collected.active()) {
        collected.failed(error);
        return std::nullopt;
    }
    struct Receipt {
        QString day, ref, name;
        ReceiptFigures figures;
    };
    QList<Receipt> receipts;
    while (collected.next())
        receipts.append({collected.text(1), collected.text(3), collected.text(4),
                         receiptFigures(collected.integer(0), collected.number(5), collected.number(6),
                                        collected.number(7), collected.number(2), collected.number(8))});
    if (collected.failed(error))
        return std::nullopt;
    // The collected bills' facts, read for all of them at once (most lie outside the range).
    BillFactsList collectedBills;
    if (!receipts.isEmpty()
        && !readFacts(db, QStringLiteral("D.BILL_NO IN (SELECT DREC_NO FROM RECEIVE WHERE REC_DT BETWEEN ? AND ?)"),
                      range, collectedBills, texts, error))
        return std::nullopt;
    QHash<qint64, BillFigures> figuresAt;
    QHash<qint64, const BillFacts*> factsAt;
    figuresAt.reserve(qsizetype(collectedBills.size()));
    factsAt.reserve(qsizetype(collectedBills.size()));
    for (const BillFacts& b : collectedBills) {
        figuresAt.insert(b.billNo, figuresOf(b, discountIsPercent));
        factsAt.insert(b.billNo, &b);
    }
    for (const Receipt& receipt : receipts) {
        const ReceiptFigures& r = receipt.figures;
        const QString day = dates(receipt.day);
        DuesListRow row{DuesListRow::Kind::Collection, r.billNo, false, {}};
        if (const auto it = figuresAt.constFind(r.billNo); it != figuresAt.cend()) {
            row.cancelled = it->cancelled;
            row.cells = billCells(*factsAt.value(r.billNo), *it, day, texts);
        } else {
            // The bill is gone (deleted or purged): the receipt recorded it as it stood then,
            // and nothing is owed on a bill that no longer exists; the remark says why.
            row.cells = rowCells(receipt.ref, day, receipt.name, false, r.gross, r.discount, std::nullopt, r.net,
                                 r.paidSoFar(), 0, texts);
            row.cells[DlDue - 1] = kBillGoneDue;
        }
        row.cells[DlSale - 1] = QStringLiteral("0");
        row.cells[DlReceived - 1] = texts.amount(r.received);
        received += r.received;
        out.rows << std::move(row);
    }
    out.collectionCount = int(receipts.size());
    if (!receipts.isEmpty()) {
        out.rows << blankRow();
        out.rows << blankRow();
    }
    out.saleTotal = toRupees(sale);
    out.chargeTotal = toRupees(charges);
    out.duesTotal = toRupees(dues);
    out.refundTotal = toRupees(refunds);
    out.receivedTotal = toRupees(received);
    out.grandTotal = toRupees(sale + received);
    DuesListRow total = blankRow();
    total.kind = DuesListRow::Kind::Total;
    total.cells[DlNet - 1] = QStringLiteral("TOTAL");
    total.cells[DlDue - 1] = amountText(dues);
    total.cells[DlReceived - 1] = amountText(received);
    total.cells[DlGrand - 1] = amountText(sale + received);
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
