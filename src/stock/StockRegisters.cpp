/*
 * Builds the stock registers in two stages: a query function turns stored lines into rows of
 * numbers, and a sheet function turns those rows into captions and cell texts. The item, waiter
 * and stock registers take their sums from lineSums, one name at a time, while the bill and order
 * ticket registers read whole rows by date. The sheets start from sheetFor, so title and scale
 * note are set in one place, and registerReport lays a finished sheet out on one nine-column
 * report. Only billRegister writes to the database, filling a temporary table inside a
 * transaction.
 */
#include "stock/StockRegisters.h"

#include "billing/BillCancel.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/report/Report.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace kesta::stock {

namespace {

// The tables of lines the registers sum; a name here never comes from input.
enum class Lines { Sales, FreeSales, Purchases, Issues };

// The result is put straight into SQL text, since a table name cannot be bound as a value. That is
// why it comes from a fixed list.
const char* tableOf(Lines l)
{
    switch (l) {
    case Lines::Sales: return "SALES";
    case Lines::FreeSales: return "NSALES";
    case Lines::Purchases: return "PUR";
    case Lines::Issues: return "RMOUT";
    }
    return "SALES";
}

// Before takes what is dated earlier than the first day and serves the opening stock; Within
// includes both end days.
enum class Span { Before, Within };

// Empty sums let a caller tell a name without lines from one whose lines add up to 0.
struct Sums {
    std::optional<double> qty, amount;  // empty: no line
};

// The quantity and amount summed over the lines of one name dated before or within the
// range. Bill lines of cancelled bills are left out; waiter, when given, keeps only the
// lines that bear that name.
Sums lineSums(const QSqlDatabase& db, Lines lines, const QString& name, const RegisterRun& run, Span span,
              const QString* waiter = nullptr)
{
    // The placeholders are positional, so each condition added to the text needs its value
    // appended at the same moment. Swapping the two appends, or adding a condition without its
    // value, shifts the later bindings.
    QString where = QStringLiteral("ITEM = ?");
    QVariantList values{name};
    if (span == Span::Before) {
        where += QStringLiteral(" AND BILL_DT < ?");
        values << isoDate(run.from);
    } else {
        where += QStringLiteral(" AND BILL_DT >= ? AND BILL_DT <= ?");
        values << isoDate(run.from) << isoDate(run.to);
    }
    Sums out;
    // Only sale lines are checked for a cancellation mark, so the other tables can be summed by
    // the database itself. The waiter filter is not applied on this path.
    if (lines != Lines::Sales) {
        QSqlQuery q = db::exec(db, QStringLiteral("SELECT COUNT(*), SUM(QTY), SUM(AMOUNT) FROM %1 WHERE %2")
                                       .arg(QLatin1String(tableOf(lines)), where),
                               values);
        // SUM over no lines gives a null, which would read as 0. The count keeps that case apart
        // and leaves the sums empty.
        if (q.next() && q.value(0).toLongLong() > 0) {
            out.qty = q.value(1).toDouble();
            out.amount = q.value(2).toDouble();
        }
        return out;
    }
    if (waiter) {
        where += QStringLiteral(" AND WT_NAME = ?");
        values << *waiter;
    }
    // The lines are fetched singly because the remark is judged by isCancelledRemark, the billing
    // code's own test, and not by a condition in the SQL.
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT QTY, AMOUNT, RPT_REM FROM SALES WHERE %1").arg(where), values);
    while (q.next()) {
        if (billing::isCancelledRemark(q.value(2).toString()))
            continue;
        // The first counted line turns the empty sum into a number. If all the lines are
        // cancelled, both sums stay empty, just as if there were none.
        out.qty = out.qty.value_or(0) + q.value(0).toDouble();
        out.amount = out.amount.value_or(0) + q.value(1).toDouble();
    }
    return out;
}

// Empty sums scale to 0, which lets the stock arithmetic run without checks; 200 at 70 percent
// gives 140.
double scaled(std::optional<double> v, double percent) { return v ? *v * percent / 100.0 : 0.0; }

// A figure for a cell: at most three decimals, no trailing zeros.
QString figure(double v)
{
    // 12.34567 becomes 12.346. A small negative such as -0.0004 rounds to negative zero, which
    // compares equal to 0 and is replaced below so that no minus sign can show.
    const double r = std::round(v * 1000.0) / 1000.0;
    return plainNumber(r == 0 ? 0.0 : r);
}

QString companyName() { return Trim(S().G_D_COMP_NAME); }

// Each sheet function starts here, which is how a scaled register gets its note. A new sheet that
// skipped this would have to set the note itself.
RegisterSheet sheetFor(const QString& title, const RegisterRun& run)
{
    RegisterSheet s;
    s.heading = companyName();
    s.title = rangeTitle(title, run);
    s.scaleNote = scaleNote(run.percent);
    return s;
}

// A missing price gives an empty cell and not 0. A price stored as text that is no number is shown
// as it stands.
QString rateText(const QVariant& rate)
{
    if (rate.isNull())
        return {};
    bool ok = false;
    const double v = rate.toDouble(&ok);
    return ok ? figure(v) : rate.toString();
}

}  // namespace

QString scaleNote(double percent)
{
    // The comparison is exact, so 99.9 still gets the note.
    if (percent == 100)
        return {};
    return QStringLiteral("FIGURES SHOWN AT %1% OF THE STORED FIGURES").arg(plainNumber(percent));
}

QString rangeTitle(const QString& title, const RegisterRun& run)
{
    return title + QStringLiteral(" ") + run.fromText + QStringLiteral(" TO ") + QStringLiteral(" ") + run.toText;
}

QString totalText(qint64 total) { return Format(static_cast<double>(total), QStringLiteral("##,####.00")); }

// ---- bill-wise -------------------------------------------------------------------------------

std::optional<BillRegister> billRegister(const QSqlDatabase& db, BillSource source, const RegisterRun& run,
                                         QString* error)
{
    const bool sales = source == BillSource::Sales;
    // The columns both the source and the working table have, copied by name.
    const QString columns = sales ? QStringLiteral("BILL_NO, BILL_DT, TIME, NAME, GROSS, DISCOUNT, NET_AMOUNT, "
                                                   "PAYMENT, DUES, AMT_REFUND, DREF, TEST_GROUP, TEST_GROUP_CODE, "
                                                   "D_SALES_PER, M_DT, D_OUT_AMT")
                                  : QStringLiteral("BILL_NO, BILL_DT, TBL_NO, TIME, WT_NAME, GROSS, DISCP, DISCOUNT, "
                                                   "SV_AMT, NET_AMOUNT");
    // Both places marked %1 receive the same column list, so source and target columns cannot
    // drift apart. A column added to the list has to exist in the working table and in the chosen
    // source.
    QString copy = QStringLiteral("INSERT INTO temp.TDSALE (%1) SELECT %1 FROM %2 WHERE BILL_DT >= ? AND BILL_DT <= ?")
                       .arg(columns, sales ? QStringLiteral("DSALE") : QStringLiteral("DPUR"));
    // A cancelled bill carries its mark on its lines, never on its summary.
    if (sales)
        copy += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM SALES S WHERE S.BILL_NO = DSALE.BILL_NO "
                               "AND TRIM(S.RPT_REM) = ?)");
    // The two dates come first and the remark last, in the order of the placeholders; the purchase
    // copy has no third placeholder and must get no third value.
    QVariantList values{isoDate(run.from), isoDate(run.to)};
    if (sales)
        values << billing::kCancelledRemark;

    // A QSqlDatabase copy is another handle on the same connection, so the temporary table and the
    // transaction are shared with the caller's handle. The copy gives a non-const object to work
    // with.
    QSqlDatabase d = db;
    Transaction tx(d);
    if (!tx.ok()) {
        if (error)
            *error = d.lastError().text();
        return std::nullopt;
    }
    // The order matters: the rows of an earlier run are cleared, the range is copied, and then the
    // copies are scaled, leaving DSALE and DPUR as they were. The first step that fails stops the
    // chain, so a later step cannot run on a half-filled table.
    const bool ok = db::exec(d, QStringLiteral("DELETE FROM temp.TDSALE"), {}, error).isActive()
                    && db::exec(d, copy, values, error).isActive()
                    && db::exec(d,
                                QStringLiteral("UPDATE temp.TDSALE SET GROSS = GROSS * ?, DISCOUNT = DISCOUNT * ?, "
                                               "SV_AMT = SV_AMT * ?, NET_AMOUNT = NET_AMOUNT * ?"),
                                QVariantList(4, run.percent / 100.0), error)
                           .isActive();
    if (!ok)
        return std::nullopt;
    // The purchase copy fills WT_NAME and not NAME, so COALESCE puts the supplier in the same
    // column as a sale's name. Columns the copy did not fill, such as SV_AMT for sales, stay null
    // through the scaling and read as 0.
    QSqlQuery q = db::exec(d,
                           QStringLiteral("SELECT BILL_NO, BILL_DT, COALESCE(NAME, WT_NAME), GROSS, DISCOUNT, SV_AMT, "
                                          "NET_AMOUNT FROM temp.TDSALE WHERE BILL_DT >= ? AND BILL_DT <= ? "
                                          "ORDER BY BILL_DT, BILL_NO"),
                           {isoDate(run.from), isoDate(run.to)}, error);
    if (!q.isActive())
        return std::nullopt;
    BillRegister reg;
    while (q.next()) {
        BillRow r;
        r.billNo = q.value(0).toLongLong();
        // A date that cannot be read becomes an invalid QDate, and the bill still counts in the
        // totals.
        r.billDate = readStoredDate(q.value(1).toString()).value_or(QDate());
        r.name = q.value(2).toString();
        r.gross = q.value(3).toDouble();
        r.discount = q.value(4).toDouble();
        r.service = q.value(5).toDouble();
        r.net = q.value(6).toDouble();
        // Totals add the unrounded figures. Two bills of 1.004 each print as 1.00 while their
        // total of 2.008 prints as 2.01, so the column need not add up to the last digit.
        reg.gross += r.gross;
        reg.discount += r.discount;
        reg.service += r.service;
        reg.net += r.net;
        reg.rows << r;
    }
    // The commit comes after the rows have been read and is reached only when each query has
    // succeeded.
    tx.commit();
    return reg;
}

// Both sources share the column order and differ only in title and in the caption of the name
// column.
RegisterSheet billSheet(const BillRegister& reg, BillSource source, const RegisterRun& run)
{
    const bool sales = source == BillSource::Sales;
    RegisterSheet s = sheetFor(sales ? QStringLiteral("BILL WISE DETAILS FROM")
                                     : QStringLiteral("BILL WISE PURCHASE DETAILS FROM"),
                               run);
    s.columns = {QStringLiteral("BILL NO"), QStringLiteral("DATE"), sales ? QStringLiteral("NAME") : QStringLiteral("SUPPLIER"),
                 QStringLiteral("GROSS"), QStringLiteral("DISCOUNT"), QStringLiteral("SERVICE"),
                 QStringLiteral("NET AMOUNT")};
    const QString money = QStringLiteral("#######0.00");
    for (const BillRow& r : reg.rows)
        s.rows << QStringList{QString::number(r.billNo), dmySlash(r.billDate), r.name, Format(r.gross, money),
                              Format(r.discount, money), Format(r.service, money), Format(r.net, money)};
    // The totals are an ordinary last row, so they line up under their columns; the closing total
    // text below carries the number of bills instead.
    s.rows << QStringList{QString(), QString(), QStringLiteral("TOTAL"), Format(reg.gross, money),
                          Format(reg.discount, money), Format(reg.service, money), Format(reg.net, money)};
    s.total = QStringLiteral("BILLS: %1").arg(reg.rows.size());
    return s;
}

// ---- order tickets ---------------------------------------------------------------------------

std::optional<QList<KotRow>> kotRegister(const QSqlDatabase& db, const RegisterRun& run, QString* error)
{
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT BILL_NO, BILL_DT, TIME, TBL_NO, WT_NAME, ITEM, QTY, RATE, AMOUNT "
                                          "FROM KOT WHERE BILL_DT >= ? AND BILL_DT <= ? ORDER BY BILL_DT, BILL_NO"),
                           {isoDate(run.from), isoDate(run.to)}, error);
    // An inactive query means the read failed, which is kept apart from an empty list, the answer
    // for a range without tickets.
    if (!q.isActive())
        return std::nullopt;
    QList<KotRow> rows;
    while (q.next()) {
        KotRow r;
        r.kotNo = q.value(0).toLongLong();
        r.date = readStoredDate(q.value(1).toString()).value_or(QDate());
        r.time = q.value(2).toString();
        r.table = q.value(3).toLongLong();
        r.waiter = q.value(4).toString();
        r.item = q.value(5).toString();
        r.qty = q.value(6).toDouble();
        r.rate = q.value(7).toDouble();
        r.amount = q.value(8).toDouble();
        rows << r;
    }
    return rows;
}

// Fills all nine columns of the printed layout, so one more column here would not be printed.
RegisterSheet kotSheet(const QList<KotRow>& rows, const RegisterRun& run)
{
    RegisterSheet s = sheetFor(QStringLiteral("KOT WISE DETAILS FROM"), run);
    // Order tickets are listed as stored, whatever the display percentage.
    s.scaleNote.clear();
    s.columns = {QStringLiteral("KOT NO"), QStringLiteral("DATE"), QStringLiteral("TIME"), QStringLiteral("TABLE"),
                 QStringLiteral("WAITER"), QStringLiteral("ITEM"), QStringLiteral("QTY"), QStringLiteral("RATE"),
                 QStringLiteral("AMOUNT")};
    double total = 0;
    for (const KotRow& r : rows) {
        s.rows << QStringList{QString::number(r.kotNo), dmySlash(r.date), r.time, QString::number(r.table),
                              r.waiter, r.item, figure(r.qty), figure(r.rate), Format(r.amount, QStringLiteral("#######0.00"))};
        // Adds the stored amounts, not the formatted cells, and rounds only when the total is
        // written.
        total += r.amount;
    }
    s.total = Format(total, QStringLiteral("#######0.00"));
    return s;
}

// ---- item-wise -------------------------------------------------------------------------------

ItemFigures itemFigures(const QString& name, std::optional<double> rate, std::optional<double> qtySum,
                        std::optional<double> amountSum, double percent)
{
    // Starts as not qualifying, with zero figures, and is returned that way for an item without
    // lines.
    ItemFigures f;
    // Quantities and amounts as the desk has always worked them: single precision.
    const float q = qtySum ? static_cast<float>(*qtySum * percent / 100.0) : 0.0f;
    // The amount is rounded before the test below, so a scaled amount of 0.4 counts as 0 and drops
    // the item.
    const float a = amountSum ? static_cast<float>(roundHalfEven(static_cast<float>(*amountSum * percent / 100.0)))
                              : 0.0f;
    // Both figures must be above 0; a quantity with no amount, or the reverse, leaves the item off
    // the register.
    if (!(q > 0 && a > 0))
        return f;
    f.qualifies = true;
    // Rice is sold by weight: at the full figures its fraction is kept.
    const bool rice = name == QLatin1String("RICE") || name == QLatin1String("Rice") || name == QLatin1String("rice");
    // The three spellings are compared exactly, so "RICE " with a trailing space is an ordinary
    // item. A rice quantity of 2.25 stays 2.25 at 100 percent but becomes 2 in the case of any
    // other item.
    f.quantity = rice && percent == 100 ? static_cast<double>(q) : roundHalfEven(q);
    // At 100 percent the billed amount is shown. Below or above that it is worked out again from
    // the rounded quantity so that quantity times rate agrees on paper: 10 sold for 504 at rate 50
    // and 70 percent gives quantity 7 and amount 350, not the scaled 353. A quantity that rounds
    // to 0, or a missing rate, gives amount 0 although the item still qualifies.
    if (percent == 100)
        f.amount = static_cast<qint64>(a);
    else
        f.amount = static_cast<qint64>(
            roundHalfEven(static_cast<float>(rate.value_or(0) * static_cast<float>(f.quantity))));
    return f;
}

namespace {

// Used for raw materials and for sale items alike; sale items leave the unit empty. The price
// stays a QVariant so that a null or a text can still be shown as stored.
struct Master {
    QString code, name, unit;
    QVariant price;
};

QList<Master> rawMaterials(const QSqlDatabase& db)
{
    QList<Master> out;
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT SG_CODE, SG_NAME, GR_NAME, PRICE FROM SCHEEMR ORDER BY SG_NAME"));
    while (q.next())
        out << Master{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3)};
    return out;
}

// Keeps a null price empty, which itemFigures then counts as rate 0 when it has to work out an
// amount.
std::optional<double> numberOf(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return toNumber(v.toString());
}

}  // namespace

std::optional<ItemRegister> itemRegister(const QSqlDatabase& db, ItemSource source, const RegisterRun& run,
                                         QString* message)
{
    ItemRegister reg;
    // Raw materials have no group level here, so this branch lists them flat by name and returns
    // before the group logic.
    if (source == ItemSource::Purchases || source == ItemSource::Issues) {
        const QList<Master> materials = rawMaterials(db);
        // An empty master is reported with a message, whereas materials without qualifying lines
        // give a register with no rows.
        if (materials.isEmpty()) {
            if (message)
                *message = kNoItemFound;
            return std::nullopt;
        }
        const Lines lines = source == ItemSource::Purchases ? Lines::Purchases : Lines::Issues;
        for (const Master& m : materials) {
            const Sums s = lineSums(db, lines, m.name, run, Span::Within);
            const ItemFigures f = itemFigures(m.name, numberOf(m.price), s.qty, s.amount, run.percent);
            if (!f.qualifies)
                continue;
            reg.rows << ItemRow{ItemRow::Kind::Item, m.code, m.name, f.quantity, m.price, f.amount, m.unit};
            reg.total += f.amount;
        }
        return reg;
    }
    const Lines lines = source == ItemSource::Sales ? Lines::Sales : Lines::FreeSales;
    // The outer loop runs over these groups, so an item whose GR_NAME is not among them is not
    // listed or totalled.
    QStringList groups;
    QSqlQuery g = db::exec(db, QStringLiteral("SELECT GR_NAME FROM PGP ORDER BY GR_NAME"));
    while (g.next())
        groups << g.value(0).toString();
    // Without groups there is nothing to list items under: the register is not shown.
    if (groups.isEmpty())
        return std::nullopt;
    for (const QString& group : groups) {
        // Holds the group's total so far and also decides whether a heading is due, so it must
        // start at 0 for each group.
        qint64 running = 0;
        // The group's items are read completely before lineSums runs further queries on the same
        // connection.
        QList<Master> items;
        QSqlQuery q = db::exec(db, QStringLiteral("SELECT SG_CODE, SG_NAME, PRICE FROM SCHEEM WHERE GR_NAME = ? "
                                                  "ORDER BY SG_NAME"),
                               {group});
        while (q.next())
            items << Master{q.value(0).toString(), q.value(1).toString(), {}, q.value(2)};
        for (const Master& m : items) {
            const Sums s = lineSums(db, lines, m.name, run, Span::Within);
            const ItemFigures f = itemFigures(m.name, numberOf(m.price), s.qty, s.amount, run.percent);
            if (!f.qualifies)
                continue;
            // A group's heading stands before its first item with an amount; an item whose
            // amount comes to 0 at a low percentage gets one of its own.
            if (running == 0)
                reg.rows << ItemRow{ItemRow::Kind::GroupHeading, {}, group, 0, {}, 0, {}};
            // With item amounts 0 and then 350, the rows are heading, item, heading, item,
            // separator, total 350.
            reg.rows << ItemRow{ItemRow::Kind::Item, m.code, m.name, f.quantity, m.price, f.amount, {}};
            running += f.amount;
        }
        // A group whose items all came to 0 has headings and item rows but no total row. The
        // register's total grows here once per group, not per item.
        if (running > 0) {
            reg.rows << ItemRow{ItemRow::Kind::Separator, {}, {}, 0, {}, 0, {}};
            reg.rows << ItemRow{ItemRow::Kind::GroupTotal, {}, QStringLiteral("TOTAL"), 0, {}, running, {}};
            reg.total += running;
        }
    }
    return reg;
}

namespace {

// Gives four cells for each kind of row, matching the four shared captions; itemSheet appends the
// unit as a fifth where it is shown.
QStringList itemCells(const ItemRow& r)
{
    switch (r.kind) {
    case ItemRow::Kind::GroupHeading:
        return {r.name, QStringLiteral("-----"), QStringLiteral("----"), QStringLiteral("-----")};
    case ItemRow::Kind::Separator:
        return {QStringLiteral("------------"), QStringLiteral("-----"), QStringLiteral("----"), QStringLiteral("-----")};
    case ItemRow::Kind::GroupTotal:
        return {QStringLiteral("TOTAL"), QStringLiteral("-----"), QStringLiteral("----"), QString::number(r.amount)};
    case ItemRow::Kind::Item:
        // Item rows leave the switch and are built by the return below it.
        break;
    }
    return {r.name, figure(r.quantity), rateText(r.rate), QString::number(r.amount)};
}

}  // namespace

RegisterSheet itemSheet(const ItemRegister& reg, ItemSource source, const RegisterRun& run)
{
    QString title;
    // Charged and free sales share a title and are told apart by the sub-heading set further down.
    switch (source) {
    case ItemSource::Sales:
    case ItemSource::FreeSales: title = QStringLiteral("ITEM WISE SALE DETAILS FROM"); break;
    case ItemSource::Purchases: title = QStringLiteral("ITEM WISE PURCHASE DETAILS FROM"); break;
    case ItemSource::Issues: title = QStringLiteral("ITEM WISE RAW MATERIAL OUT FROM"); break;
    }
    RegisterSheet s = sheetFor(title, run);
    if (source == ItemSource::FreeSales)
        s.subHeading = QStringLiteral("NONE CHARGEABLE SALE DETAILS");
    s.columns = {QStringLiteral("ITEM"), QStringLiteral("QTY"), QStringLiteral("RATE"), QStringLiteral("AMOUNT")};
    // This flag governs both the UNIT caption and the unit cell, which have to be added together
    // or the cells would not match the captions.
    const bool withUnit = source == ItemSource::Purchases || source == ItemSource::Issues;
    if (withUnit)
        s.columns << QStringLiteral("UNIT");
    for (const ItemRow& r : reg.rows) {
        QStringList cells = itemCells(r);
        if (withUnit)
            cells << r.unit;
        s.rows << cells;
    }
    s.total = totalText(reg.total);
    return s;
}

// Lists the whole item master flat by name, without groups, and sums only the lines bearing this
// waiter's name. Unlike itemFigures it never works an amount out from the rate, and it leaves the
// quantity unrounded at every percentage.
std::optional<ItemRegister> waiterRegister(const QSqlDatabase& db, const QString& waiter, const RegisterRun& run,
                                           QString* message)
{
    QList<Master> items;
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT SG_CODE, SG_NAME, PRICE FROM SCHEEM ORDER BY SG_NAME"));
    while (q.next())
        items << Master{q.value(0).toString(), q.value(1).toString(), {}, q.value(2)};
    if (items.isEmpty()) {
        if (message)
            *message = kNoItemFound;
        return std::nullopt;
    }
    ItemRegister reg;
    double total = 0;
    // The master list is complete by now, so the sums can query the same connection.
    for (const Master& m : items) {
        const Sums s = lineSums(db, Lines::Sales, m.name, run, Span::Within, &waiter);
        const float qty = s.qty ? static_cast<float>(*s.qty * run.percent / 100.0) : 0.0f;
        const float amount = s.amount ? static_cast<float>(*s.amount * run.percent / 100.0) : 0.0f;
        // An item this waiter did not sell has empty sums, becomes 0 here and is passed over.
        if (!(qty > 0 && amount > 0))
            continue;
        // The whole amount starts at 0 and is filled in below together with the unrounded one,
        // which is the one the sheet prints.
        ItemRow r{ItemRow::Kind::Item, m.code, m.name, qty, m.price, 0, {}};
        // The row keeps the amount as summed; the total is kept whole at every step.
        total = roundHalfEven(total + amount);
        r.amount = static_cast<qint64>(roundHalfEven(amount));
        r.billedAmount = amount;
        reg.rows << r;
    }
    // Already whole from the rounding at each step, so the cast drops nothing. Two amounts of 10.4
    // go 10, then 20.4 to 20, where rounding once at the end would give 21.
    reg.total = static_cast<qint64>(total);
    return reg;
}

// Prints billedAmount with up to three decimals, so the rows may add up to something slightly
// different from the whole total.
RegisterSheet waiterSheet(const ItemRegister& reg, const QString& waiter, const RegisterRun& run)
{
    RegisterSheet s = sheetFor(QStringLiteral("WAITER WISE ITEM WISE SALE DETAILS FROM"), run);
    s.subHeading = QStringLiteral("WAITER NAME : ") + QStringLiteral(" ") + waiter;
    s.columns = {QStringLiteral("ITEM"), QStringLiteral("QTY"), QStringLiteral("RATE"), QStringLiteral("AMOUNT")};
    for (const ItemRow& r : reg.rows)
        s.rows << QStringList{r.name, figure(r.quantity), rateText(r.rate), figure(r.billedAmount)};
    s.total = totalText(reg.total);
    return s;
}

// ---- stock -------------------------------------------------------------------------------------

std::optional<StockRegister> stockRegister(const QSqlDatabase& db, StockKind kind, const RegisterRun& run,
                                           QString* message)
{
    // The minimum is optional because a null OD_QTY means no minimum at all, while a stored 0 is a
    // real one that lists the material once its stock is 0 or less.
    struct Material {
        QString code, name, unit;
        std::optional<double> minimum;
    };
    QList<Material> materials;
    QSqlQuery m = db::exec(db, QStringLiteral("SELECT SG_CODE, SG_NAME, GR_NAME, OD_QTY FROM SCHEEMR ORDER BY SG_NAME"));
    while (m.next())
        materials << Material{m.value(0).toString(), m.value(1).toString(), m.value(2).toString(),
                              m.value(3).isNull() ? std::nullopt : std::optional<double>(m.value(3).toDouble())};
    if (materials.isEmpty()) {
        if (message)
            *message = kNoItemFound;
        return std::nullopt;
    }
    const double p = run.percent;
    StockRegister reg;
    double total = 0;
    // Each material is worked out on its own from the purchase lines and the use before and within
    // the range; no stored stock balance is read, so a changed old line changes every later
    // opening.
    for (const Material& mat : materials) {
        StockRow r{mat.code, mat.name, mat.unit};
        // Use before the range only lowers the opening stock, while use within it is shown in its
        // own column.
        double usedBefore = 0;
        if (kind == StockKind::Formulation) {
            // What the tests billed used of it, by each test's formulation: qty of the test
            // takes rm_qty of the raw material.
            // Read whole before the sums are asked: the server gives up a query's unread rows
            // when the same connection runs another.
            struct Use {
                QString test;
                double perQty, used;
            };
            QList<Use> uses;
            QSqlQuery f = db::exec(db, QStringLiteral("SELECT item, qty, rm_qty FROM frmu WHERE rm_name = ?"), {mat.name});
            while (f.next())
                uses << Use{f.value(0).toString(), Val(f.value(1).toString()), Val(f.value(2).toString())};
            for (const Use& u : uses) {
                const QString& test = u.test;
                const double perQty = u.perQty;
                const double used = u.used;
                // A formulation with quantity 0 has no use per test and would divide by zero
                // below, so it adds nothing.
                if (perQty == 0)
                    continue;
                // If 2 of a test take 5 of the material, 10 billed tests use 10 * 5 / 2 = 25.
                // Several tests may use one material, hence the adding up. As these are sale
                // lines, cancelled bills are already left out.
                usedBefore += scaled(lineSums(db, Lines::Sales, test, run, Span::Before).qty, p) * used / perQty;
                r.consumed += scaled(lineSums(db, Lines::Sales, test, run, Span::Within).qty, p) * used / perQty;
            }
        } else {
            // Movements and Reorder both come here and take the issued quantity directly, with one
            // sum for each span.
            usedBefore = scaled(lineSums(db, Lines::Issues, mat.name, run, Span::Before).qty, p);
            r.consumed = scaled(lineSums(db, Lines::Issues, mat.name, run, Span::Within).qty, p);
        }
        const Sums before = lineSums(db, Lines::Purchases, mat.name, run, Span::Before);
        const Sums within = lineSums(db, Lines::Purchases, mat.name, run, Span::Within);
        const double boughtBefore = scaled(before.qty, p);
        // Bought 100 and used 30 before the range gives opening 70; 20 bought and 40 used within
        // it then give closing 50. Nothing stops either figure from going below 0 when more was
        // used than bought.
        r.opening = boughtBefore - usedBefore;
        r.purchased = scaled(within.qty, p);
        r.closing = r.opening + r.purchased - r.consumed;
        const double bought = boughtBefore + r.purchased;
        // Averages over all purchases up to the last day, not just those in the range. At 100
        // percent, 100 units for 1000 and 20 for 320 give 1320 / 120 = 11, so a closing stock of
        // 50 is worth 550. Without purchases the rate and the value are 0.
        r.rate = bought != 0 ? (before.amount.value_or(0) + within.amount.value_or(0)) / bought : 0;
        r.value = r.closing * r.rate;
        // Needs the closing stock, so it has to follow the arithmetic above; the materials left
        // out here never reach the rows.
        if (kind == StockKind::Reorder) {
            // A raw material without a minimum stock is never reordered.
            if (!mat.minimum || r.closing > *mat.minimum)
                continue;
            r.minimum = mat.minimum;
            // Minimum 60 and closing 50 give 10 to order. A closing stock exactly at the minimum
            // is listed with 0.
            r.toOrder = *mat.minimum - r.closing;
        } else {
            // Rounded at each material, as in the waiter register, so the result depends on the
            // steps and not only on the sum. The reorder list adds nothing and keeps total 0.
            total = roundHalfEven(total + r.value);
        }
        reg.rows << r;
    }
    reg.total = static_cast<qint64>(total);
    return reg;
}

// The reorder list uses all nine printed columns, and the other two kinds use eight.
RegisterSheet stockSheet(const StockRegister& reg, StockKind kind, const RegisterRun& run)
{
    const bool reorder = kind == StockKind::Reorder;
    RegisterSheet s = sheetFor(reorder ? QStringLiteral("REORDER LIST FROM") : QStringLiteral("STOCK DETAILS FROM"), run);
    s.columns = {QStringLiteral("CODE"), QStringLiteral("RAW MATERIAL"), QStringLiteral("OPENING"),
                 QStringLiteral("PURCHASE"), kind == StockKind::Formulation ? QStringLiteral("CONSUMED") : QStringLiteral("ISSUED"),
                 QStringLiteral("STOCK"), QStringLiteral("UNIT")};
    s.columns << (reorder ? QStringList{QStringLiteral("MINIMUM"), QStringLiteral("ORDER")}
                          : QStringList{QStringLiteral("VALUE")});
    for (const StockRow& r : reg.rows) {
        QStringList cells{r.code, r.name, figure(r.opening), figure(r.purchased), figure(r.consumed), figure(r.closing),
                          r.unit};
        // The order of these cells must follow the captions appended above: minimum then order, or
        // the value alone.
        if (reorder)
            cells << figure(r.minimum.value_or(0)) << figure(r.toOrder);
        else
            cells << Format(r.value, QStringLiteral("#######0.00"));
        s.rows << cells;
    }
    // The reorder list leaves the total text empty so that no meaningless 0 is printed.
    if (!reorder)
        s.total = kind == StockKind::Formulation ? totalText(reg.total) : QString::number(reg.total);
    return s;
}

// ---- output ----------------------------------------------------------------------------------

std::unique_ptr<Report> registerReport(const RegisterSheet& sheet, QString* error)
{
    // The number of columns in the RPTSTOCK layout: the controls LBLC1 to LBLC9 and TXTC1 to TXTC9
    // are looked up by name below. Raising it needs matching controls there.
    constexpr int kColumns = 9;
    auto rpt = Report::open(QStringLiteral("RPTSTOCK"), error);
    if (!rpt)
        return nullptr;
    QStringList fields;
    for (int c = 1; c <= kColumns; ++c)
        fields << QStringLiteral("C%1").arg(c);
    ReportRows rows(fields);
    // Every row is padded to nine cells, since value() gives an empty string past the end of a
    // shorter row.
    for (const QStringList& r : sheet.rows) {
        QVariantList cells;
        for (int c = 0; c < kColumns; ++c)
            cells << r.value(c);
        rows.addRow(cells);
    }
    rpt->setDataSource(std::move(rows));
    auto head = rpt->sections(ReportLayout::PageHeader);
    head.controls(QStringLiteral("LBLHD1")).setCaption(sheet.heading);
    head.controls(QStringLiteral("LBLHD2")).setCaption(sheet.title);
    head.controls(QStringLiteral("LBLWT")).setCaption(sheet.subHeading);
    head.controls(QStringLiteral("LBLSCALE")).setCaption(sheet.scaleNote);
    // Names take two shares of the width, every other column one; figures stand right.
    const QStringList wide{QStringLiteral("ITEM"), QStringLiteral("RAW MATERIAL"), QStringLiteral("NAME"),
                           QStringLiteral("SUPPLIER")};
    // Captions are matched by their exact text here and in the wide list, so renaming one in a
    // sheet function without changing these lists alters its column's width or alignment.
    const QStringList leftAligned = wide + QStringList{QStringLiteral("CODE"), QStringLiteral("UNIT"),
                                                       QStringLiteral("DATE"), QStringLiteral("BILL NO"),
                                                       QStringLiteral("KOT NO"), QStringLiteral("TIME"),
                                                       QStringLiteral("WAITER")};
    // Counted over all captions first, because each column's width depends on the full number of
    // shares. ITEM, QTY, RATE and AMOUNT make 2 + 1 + 1 + 1 = 5.
    int shares = 0;
    for (const QString& c : sheet.columns)
        shares += wide.contains(c) ? 2 : 1;
    const int width = rpt->layout().width;
    auto detail = rpt->sections(ReportLayout::Detail);
    int left = 0;
    for (int c = 1; c <= kColumns; ++c) {
        const QString caption = sheet.columns.value(c - 1);
        auto label = head.controls(QStringLiteral("LBLC%1").arg(c));
        auto box = detail.controls(QStringLiteral("TXTC%1").arg(c));
        // Columns the sheet does not use are hidden in both header and detail, as the same layout
        // serves every register.
        if (caption.isEmpty()) {
            label.setVisible(false);
            box.setVisible(false);
            continue;
        }
        // With a width of 10000 and 5 shares, ITEM gets 4000 and the others 2000 each. The integer
        // division rounds down, so the columns together never exceed the width.
        const int w = shares > 0 ? width * (wide.contains(caption) ? 2 : 1) / shares : 0;
        const int align = leftAligned.contains(caption) ? 0 : 1;
        // Heading and cell get the same position, width and alignment so that they stay in line.
        // The 150 taken off leaves a gap before the next column, and max keeps a very narrow
        // column from a negative width.
        for (auto* ref : {&label, &box}) {
            ref->setLeft(left);
            ref->setWidth(std::max(0, w - 150));
            ref->setAlignment(align);
        }
        label.setCaption(caption);
        // Advances by the full share and not by the reduced width, which is what keeps the gap
        // between columns.
        left += w;
    }
    rpt->sections(ReportLayout::ReportFooter).controls(QStringLiteral("LBLTOT")).setCaption(sheet.total);
    return rpt;
}

}  // namespace kesta::stock
