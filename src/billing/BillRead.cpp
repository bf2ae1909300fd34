/*
 * Turns the rows stored under a bill number into a draft for the screens, and words the money
 * shown or asked about for a stored bill. readBillRows fetches the rows, billFromRows maps them
 * onto the draft, and readBill chains the two. The money texts take a separate path: shownFigures
 * formats figures handed to it, while moneyQuestion fetches its own through billFigures at each
 * call.
 */
#include "billing/BillRead.h"

#include "billing/BillCancel.h"
#include "billing/BillDelete.h"
#include "billing/BillLine.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Settings.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kesta::billing {

std::optional<StoredBillRows> readBillRows(const QSqlDatabase& db, qint64 billNo, QString* error)
{
    auto failed = [&](const QString& why) -> std::optional<StoredBillRows> {
        if (error)
            *error = QStringLiteral("bill %1 could not be read: %2").arg(billNo).arg(why);
        return std::nullopt;
    };
    QString why;
    QSqlQuery lines = db::exec(db, QStringLiteral("SELECT * FROM SALES WHERE BILL_NO = ? ORDER BY SL"), {billNo}, &why);
    // An inactive query is one that failed; a SELECT that finds nothing is still active, so a
    // missing bill is not taken for a read error.
    if (!lines.isActive())
        return failed(why);
    StoredBillRows out;
    out.billNo = billNo;
    out.lines = ReportRows::fromQuery(lines);
    // Without lines the summary is not looked up, so a DSALE row standing alone does not make a
    // bill.
    if (out.lines.rowCount() == 0)
        return out;
    QSqlQuery summary = db::exec(db, QStringLiteral("SELECT * FROM DSALE WHERE BILL_NO = ?"), {billNo}, &why);
    if (!summary.isActive())
        return failed(why);
    if (summary.next()) {
        const QSqlRecord r = summary.record();
        QVariantMap m;
        // QVariantMap keys are case-sensitive and billFromRows asks for exact names such as
        // NET_AMOUNT; a key spelt otherwise would read there as an empty value, with no error.
        for (int i = 0; i < r.count(); ++i)
            m.insert(schema::fieldName(r, i), summary.value(i));
        out.summary = m;
    }
    return out;
}

BillDraft billFromRows(const StoredBillRows& rows)
{
    BillDraft d;
    d.billNo = QString::number(rows.billNo);
    const ReportRows& l = rows.lines;
    if (l.rowCount() == 0)
        return d;
    auto first = [&](const char* column) { return l.value(0, QLatin1String(column)); };
    auto text = [&](const char* column) { return first(column).toString(); };
    // A stored date that cannot be read becomes an empty text.
    auto dmy = [&](const char* column) {
        const auto date = readStoredDate(text(column));
        return date ? dmySlash(*date) : QString();
    };
    d.billDate = dmy("BILL_DT");
    d.medDate = dmy("M_DT");
    d.ref = text("DREF");
    d.name = text("WT_NAME");
    d.title = text("S_NAME");
    d.age = text("AGE");
    d.sex = text("SEX");
    d.mobile = text("DMBN");
    d.patientType = text("DSAMP");
    d.doctor = text("DR_NAME");
    d.salesPerson = text("D_SALES_PER");
    d.uhid = text("DUHID");
    d.gross = text("TOT_AMT");
    d.discountTyped = text("DISCP");
    d.discountAmount = first("DISCOUNT").toDouble();
    d.collection = text("D_COL_CH");
    d.payment = text("PAYMENT");
    d.investigation = text("DINV");
    d.userName = text("USER_NAME");
    d.userType = text("USER_TYPE");
    d.time = QTime::fromString(text("TIME"), QStringLiteral("HH:mm:ss"));

    if (rows.summary) {
        const QVariantMap& s = *rows.summary;
        d.net = s.value(QStringLiteral("NET_AMOUNT")).toString();
        d.due = s.value(QStringLiteral("DUES")).toString();
        d.refund = s.value(QStringLiteral("AMT_REFUND")).toString();
        d.outsideAmount = s.value(QStringLiteral("D_OUT_AMT")).toDouble();
    } else {
        // No summary row: the figures the bill's lines give (the receipts are not read here).
        StoredMoney money;
        money.billNo = rows.billNo;
        for (int r = 0; r < l.rowCount(); ++r)
            money.addLine(l.value(r, QStringLiteral("AMOUNT")).toDouble(), l.value(r, QStringLiteral("RPT_REM")).toString(),
                          l.value(r, QStringLiteral("DISCOUNT")), l.value(r, QStringLiteral("DISCP")).toDouble(),
                          l.value(r, QStringLiteral("D_COL_CH")).toDouble(), l.value(r, QStringLiteral("PAYMENT")).toDouble());
        const BillFigures f = figuresOf(money, on(S().G_D_DIS_PER));
        d.net = QString::number(toRupees(f.net));
        // The due is the DUE_AMT stored on the first line, while net and refund come from the
        // reckoned figures.
        d.due = text("DUE_AMT");
        d.refund = QString::number(toRupees(f.refund()));
    }

    // Grid columns 1 to 15 and the SALES column each is stored in.
    static const char* const cellColumns[BillLineCols] = {
        "ITEM", "QTY", "RATE", "AMOUNT", "TS_CODE", "GS_CODE", "TS_TYPE", "T_CODE", "CPER", "DLINE",
        "TEST_HEADING", "TEST_GROUP", "TEST_GROUP_CODE", "DSH_DES", "TEST_PLACE"};
    // Cells follow the order of cellColumns, and saving reads grid column n at index n - 1, so
    // ITEM must stay at index 0 and TEST_PLACE at index 14.
    for (int r = 0; r < l.rowCount(); ++r) {
        QStringList cells;
        for (const char* column : cellColumns)
            cells << l.value(r, QLatin1String(column)).toString();
        d.rows << cells;
    }
    return d;
}

std::optional<BillDraft> readBill(const QSqlDatabase& db, qint64 billNo, QString* error)
{
    // A number with no lines is not a failure: the draft then holds only the bill number, so a
    // caller must look at its rows to know whether the bill exists.
    const auto rows = readBillRows(db, billNo, error);
    if (!rows)
        return std::nullopt;
    return billFromRows(*rows);
}

TotalsShown shownFigures(const BillFigures& f, bool showsZeros)
{
    const QString money = QStringLiteral("######.00");
    TotalsShown s;
    s.discountAmount = toRupees(f.discount);
    s.net = toRupees(f.net);
    if (f.discount != 0 || showsZeros)
        s.lbldisamt = Format(toRupees(f.discount), money);
    s.LBLDISTOT = Format(toRupees(f.net), money);
    if (f.charge > 0)
        s.LBLCOL_CH = Format(toRupees(f.charge), money);
    // Refund is tested before due, so at most one of the two is filled; a bill settled exactly
    // leaves both empty. With showsZeros an unpaid bill takes this branch too.
    if (f.paid() > 0 || showsZeros) {
        if (f.refund() > 0)
            s.lblrefund = Format(toRupees(f.refund()), money);
        else if (f.due() > 0)
            s.lbldue = Format(toRupees(f.due()), money);
    } else {
        // Nothing paid: all that is owed is due, a whole amount written whole.
        const Paise due = f.due();
        // The due is in paise: 45000 shows as 450, while 45050 has a remainder of 50 and goes
        // through the two-decimal format.
        s.lbldue = due % 100 == 0 ? QString::number(due / 100) : Format(toRupees(due), money);
    }
    return s;
}

QString moneyTakenLine(const BillFigures& f)
{
    return QStringLiteral("MONEY TAKEN ON THE BILL: Rs.%1").arg(moneyText(f.taken()));
}

MoneyQuestion moneyQuestion(const QSqlDatabase& db, qint64 billNo, bool discountIsPercent, MoneyQuestion::For purpose)
{
    MoneyQuestion q;
    QString error;
    const auto figures = billFigures(db, billNo, discountIsPercent, &error);
    if (!figures) {
        q.refusal = QStringLiteral("THE BILL COULD NOT BE READ: %1").arg(error);
    } else if (!figures->found) {
        // Set only when the read worked and found no bill, so the caller can tell a vanished bill
        // from a failed read, though both fill refusal.
        q.gone = true;
        q.refusal = purpose == MoneyQuestion::For::Cancel
                        ? cancelResultText(CancelResult{CancelResult::Status::NoBill, 0, {}}, billNo)
                        : deleteResultText(DeleteResult{DeleteResult::Status::NothingToDelete}, billNo);
    } else {
        q.line = moneyTakenLine(*figures);
    }
    return q;
}

}  // namespace kesta::billing
