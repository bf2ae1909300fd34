#include "billing/BillModify.h"

#include "billing/BillCancel.h"
#include "billing/BillTotals.h"
#include "billing/Dues.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Users.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace kesta::billing {

namespace {

// Positions in a SALES row as salesRows builds it (table order).
enum SalesPos {
    PosBillNo = 0, PosItem = 4, PosQty, PosRate, PosAmount, PosTsCode = 9, PosGsCode, PosTsType, PosRemark,
    PosTCode, PosUserName, PosUserPass, PosUserType, PosTime, PosPayment, PosDiscp, PosCper = 22, PosDline = 29,
    PosHeading, PosGroup, PosGroupCode, PosShortDes = 34, PosMedDate = 39, PosPlace = 40
};
// The SALES columns a grid line is made of, with their positions.
const std::pair<SalesPos, const char*> kLineColumns[] = {
    {PosItem, "ITEM"},       {PosQty, "QTY"},         {PosRate, "RATE"},
    {PosAmount, "AMOUNT"},   {PosTsCode, "TS_CODE"},  {PosGsCode, "GS_CODE"},
    {PosTsType, "TS_TYPE"},  {PosTCode, "T_CODE"},    {PosCper, "CPER"},
    {PosDline, "DLINE"},     {PosHeading, "TEST_HEADING"}, {PosGroup, "TEST_GROUP"},
    {PosGroupCode, "TEST_GROUP_CODE"}, {PosShortDes, "DSH_DES"}, {PosPlace, "TEST_PLACE"}};
// What a line keeps from its stored row when it was not changed.
const std::pair<SalesPos, const char*> kKeptColumns[] = {
    {PosRemark, "RPT_REM"}, {PosUserName, "USER_NAME"}, {PosUserPass, "USER_PASS"},
    {PosUserType, "USER_TYPE"}, {PosTime, "TIME"}};
const int kDsaleTime = 2;
const int kDsaleGroup = 11;
const int kDsaleGroupCode = 12;
const int kDsaleMedDate = 14;

// Two stored values are one when they are the same number, or the same text without the
// blanks around it (a cell saved empty reads back as the one blank the save wrote).
bool sameValue(const QVariant& a, const QVariant& b)
{
    bool okA = false, okB = false;
    const double x = a.toString().trimmed().toDouble(&okA);
    const double y = b.toString().trimmed().toDouble(&okB);
    if (okA && okB)
        return x == y;
    return a.toString().trimmed() == b.toString().trimmed();
}

// The time a bar-code text was composed at, when the text is the one the bill screen composed
// for this bill number, bill date and reference (the time follows them); nullopt for any
// other text, such as a hospital's UHID typed in its place.
std::optional<QString> composedTimeOf(const QString& uhid, qint64 billNo, const QDate& billDate, const QString& ref)
{
    if (billNo <= 0 || !billDate.isValid())
        return std::nullopt;
    const QString text = Trim(uhid);
    const QString key = composeUhid(QString::number(billNo), dmySlash(billDate), ref, QTime());
    if (!text.startsWith(key))
        return std::nullopt;
    const QString time = text.mid(key.size());
    static const QRegularExpression clock(QStringLiteral("^\\d{1,2}:\\d{2}:\\d{2}( ?[AaPp][Mm])?$"));
    if (!clock.match(time).hasMatch())
        return std::nullopt;
    return time;
}

// Money taken on a changed bill, and the day whose cash it counts in.
struct TakenOn {
    QDate day;
    Paise amount = 0;
};

// Where the payment typed on a changed bill counts. The registers and the dues list count
// the payment at billing in the cash of the bill's date and a receipt in the cash of its
// own date, so the payment may stay on the bill only as far as it was taken on the day the
// bill carries:
//  - a bill that keeps its date keeps the payment at billing as loaded (less what is given
//    back); a rise is money taken today, a receipt of today, unless the bill is today's;
//  - a bill given another date had its payment at billing counted in the cash of the date it
//    carried, where the rows tell no other day it was taken: it becomes a receipt of that
//    day, so no day's cash moves, and a rise is a receipt of today.
struct PaymentSplit {
    Paise atBilling = 0;
    QList<TakenOn> receipts;
};

// The payment at billing of the bill as loaded: its first line's, which every line repeats.
Paise paymentAsLoaded(const LoadedBill& loaded)
{
    const ReportRows& l = loaded.rows.lines;
    return l.rowCount() > 0 ? toPaise(l.value(0, QStringLiteral("PAYMENT")).toDouble()) : 0;
}

PaymentSplit splitPayment(Paise loaded, Paise typed, const QDate& loadedDate, const QDate& billDate,
                          const QDate& today)
{
    PaymentSplit s;
    const Paise kept = std::max<Paise>(0, std::min(loaded, typed));
    const Paise rise = typed - std::max<Paise>(kept, loaded);
    const bool redated = loadedDate.isValid() && billDate != loadedDate;
    if (redated) {
        if (kept > 0)
            s.receipts << TakenOn{loadedDate, kept};
    } else {
        s.atBilling = kept;
    }
    if (rise > 0) {
        if (!redated && billDate == today)
            s.atBilling += rise;
        else
            s.receipts << TakenOn{today, rise};
    }
    return s;
}

bool sameLine(const QVariantList& row, const ReportRows& stored, int r)
{
    for (const auto& [pos, column] : kLineColumns)
        if (!sameValue(row.at(pos), stored.value(r, QLatin1String(column))))
            return false;
    return true;
}

QSqlQuery query(const QSqlDatabase& db, const QString& sql, const QVariantList& values, QString* error)
{
    return db::exec(db, sql, values, error);
}

// The due columns are left out: a collection at another desk rewrites them, and the save
// reckons them again from every receipt anyway, so a collection never blocks a change.
bool isDueColumn(const QString& name)
{
    return name == QLatin1String("DUE_AMT") || name == QLatin1String("DUES") || name == QLatin1String("AMT_REFUND");
}

void addRows(QCryptographicHash& h, QSqlQuery& q)
{
    while (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            if (isDueColumn(schema::fieldName(r, i)))
                continue;
            const QVariant v = q.value(i);
            h.addData(v.isNull() ? QByteArrayLiteral("\x01null") : v.toString().toUtf8());
            h.addData(QByteArrayLiteral("\x1f"));
        }
        h.addData(QByteArrayLiteral("\x1e"));
    }
}

// A reference the bill finders and the report desk can take: a whole number above 0.
bool findableRef(const QString& ref)
{
    const auto n = toNumber(ref);
    return n && *n > 0 && std::floor(*n) == *n;
}

// The value a table's reference column takes for a (findable) reference: a whole-number
// column keeps the reference's number, a text column the reference as the bill's lines
// store it.
QVariant refValue(const TableDef& t, const QString& ref)
{
    for (const ColumnDef& c : t.columns)
        if (c.name == t.billRefColumn && c.type == ColumnDef::Type::Integer)
            return static_cast<qint64>(toNumber(ref).value_or(0));
    return ref;
}

// Whether any bill-keyed table holds a row under the number: a number whose results, notes
// or receipts are still stored is another bill's, even when its lines are gone.
std::optional<bool> billNoHeld(const QSqlDatabase& db, Edition edition, qint64 billNo, QString* error)
{
    for (const TableDef& t : schema::billKeyedTables(edition)) {
        QSqlQuery q = query(db, QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" = ? LIMIT 1").arg(t.name, t.billKey),
                            {billNo}, error);
        if (!q.isActive())
            return std::nullopt;
        if (q.next())
            return true;
    }
    return false;
}

// Every row keyed by the bill, in every bill-keyed table, follows a new bill number,
// reference or bill date: results, reports and notes are found by the bill's number,
// reference and date together, so a row left with an old one is lost to the desks. The
// schema's list drives it, so a table added later is never left behind. Returns the rows
// moved.
std::optional<int> moveBillRows(const QSqlDatabase& db, Edition edition, const LoadedBillKey& from,
                                const LoadedBillKey& to, QString* error)
{
    const bool renumbered = from.billNo != to.billNo;
    const bool newRef = Trim(from.ref) != Trim(to.ref);
    const bool newDate = from.billDate != to.billDate;
    int moved = 0;
    for (const TableDef& t : schema::billKeyedTables(edition)) {
        QStringList sets;
        QVariantList values;
        if (renumbered) {
            sets << QStringLiteral("\"%1\" = ?").arg(t.billKey);
            values << to.billNo;
        }
        if (newRef && !t.billRefColumn.isEmpty()) {
            sets << QStringLiteral("\"%1\" = ?").arg(t.billRefColumn);
            values << refValue(t, to.ref);
        }
        if (newDate && !t.billDateColumn.isEmpty()) {
            sets << QStringLiteral("\"%1\" = ?").arg(t.billDateColumn);
            values << isoDate(to.billDate);
        }
        if (sets.isEmpty())
            continue;
        values << from.billNo;
        QSqlQuery q = query(db,
                            QStringLiteral("UPDATE \"%1\" SET %2 WHERE \"%3\" = ?")
                                .arg(t.name, sets.join(QStringLiteral(", ")), t.billKey),
                            values, error);
        if (!q.isActive())
            return std::nullopt;
        moved += q.numRowsAffected();
    }
    return moved;
}

}  // namespace

bool mayModifyBills(const QString& userType) { return userType == users::SUADM || userType == users::SADM; }

std::optional<QByteArray> storedBillVersion(const QSqlDatabase& db, qint64 billNo, QString* error)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QSqlQuery lines = query(db, QStringLiteral("SELECT * FROM SALES WHERE BILL_NO = ? ORDER BY SL, ITEM"), {billNo},
                            error);
    if (!lines.isActive())
        return std::nullopt;
    addRows(h, lines);
    QSqlQuery summary = query(db, QStringLiteral("SELECT * FROM DSALE WHERE BILL_NO = ?"), {billNo}, error);
    if (!summary.isActive())
        return std::nullopt;
    h.addData(QByteArrayLiteral("\x1d"));
    addRows(h, summary);
    return h.result();
}

LoadResult loadStoredBillNo(const QSqlDatabase& db, qint64 billNo)
{
    LoadResult out;
    const auto rows = readBillRows(db, billNo, &out.error);
    if (!rows)
        return out;
    if (rows->lines.rowCount() == 0) {
        out.status = LoadResult::Status::Unknown;
        return out;
    }
    if (rows->lines.rowCount() > kMaxModifiedLines) {
        out.status = LoadResult::Status::TooManyLines;
        return out;
    }
    const auto version = storedBillVersion(db, billNo, &out.error);
    const auto received = receivedFor(db, billNo, &out.error);
    if (!version || !received)
        return out;
    LoadedBill& b = out.bill;
    b.billNo = billNo;
    b.rows = *rows;
    b.draft = billFromRows(*rows);
    b.ref = b.draft.ref;
    b.billDate = readBillDate(b.draft.billDate).value_or(QDate());
    b.version = *version;
    b.received = *received;
    b.cancelled = true;
    for (int r = 0; r < rows->lines.rowCount(); ++r)
        b.cancelled = b.cancelled && isCancelledRemark(rows->lines.value(r, QStringLiteral("RPT_REM")).toString());
    out.status = LoadResult::Status::Loaded;
    return out;
}

LoadResult loadStoredBill(const QSqlDatabase& db, const QString& ref, const FindOptions& options)
{
    LoadResult out;
    if (Trim(ref).isEmpty()) {
        out.status = LoadResult::Status::EmptyRef;
        return out;
    }
    FindOptions live = options;
    live.skipCancelled = true;
    BillMatch m = findBillByRef(db, ref, live);
    if (m.status == BillMatch::Status::Unknown) {
        FindOptions any = options;
        any.skipCancelled = false;
        m = findBillByRef(db, ref, any);
    }
    // Bills of several days sharing the reference: the bill date typed picks one of them.
    if (m.status == BillMatch::Status::Shared && !options.refDaily && options.billDate.isValid()) {
        FindOptions ofDay = live;
        ofDay.refDaily = true;
        ofDay.billDate = options.billDate;
        const BillMatch day = findBillByRef(db, ref, ofDay);
        if (day.found())
            m = day;
    }
    switch (m.status) {
    case BillMatch::Status::Found:
        return loadStoredBillNo(db, m.billNo);
    case BillMatch::Status::Unknown:
        out.status = LoadResult::Status::Unknown;
        return out;
    case BillMatch::Status::Shared:
        out.status = LoadResult::Status::Shared;
        out.billNos = m.billNos;
        return out;
    case BillMatch::Status::Failed:
        out.error = m.error;
        return out;
    }
    return out;
}

QString loadRefusalText(const LoadResult& result, const QString& ref)
{
    switch (result.status) {
    case LoadResult::Status::Loaded:
        return {};
    case LoadResult::Status::EmptyRef:
        return QStringLiteral("REF NO SHOULD NOT EMPTY");
    case LoadResult::Status::Unknown:
        return QStringLiteral("REF NO NOT FOUND");
    case LoadResult::Status::Shared:
        return sharedRefText(ref, result.billNos);
    case LoadResult::Status::TooManyLines:
        return QStringLiteral("THIS BILL HAS MORE THAN %1 LINES: IT CANNOT BE CHANGED ON THIS SCREEN")
            .arg(kMaxModifiedLines);
    case LoadResult::Status::Failed:
        break;
    }
    return QStringLiteral("THE BILL COULD NOT BE READ: ") + result.error;
}

ModifyResult saveStoredBill(const QSqlDatabase& db, BillDraft draft, const LoadedBill& loaded,
                            const ModifyOptions& options)
{
    ModifyResult res;
    auto refuse = [&res](ModifyResult::Status s) {
        res.status = s;
        return res;
    };
    auto fail = [&res](const QString& why) {
        res.status = ModifyResult::Status::Failed;
        res.error = why;
        return res;
    };
    if (!loaded.loaded())
        return refuse(ModifyResult::Status::NotLoaded);
    if (!mayModifyBills(draft.userType))
        return refuse(ModifyResult::Status::NotAllowed);
    if (const auto refused = refuseDraft(draft)) {
        res.field = refused->field;
        switch (refused->status) {
        case SaveResult::Status::NoLines:
            return refuse(ModifyResult::Status::NoLines);
        case SaveResult::Status::BadDate:
            return refuse(ModifyResult::Status::BadDate);
        case SaveResult::Status::TooLarge:
            return refuse(ModifyResult::Status::TooLarge);
        case SaveResult::Status::NotAnAmount:
            return refuse(ModifyResult::Status::NotAnAmount);
        case SaveResult::Status::NotWhole:
            res.discountIsPercent = draft.discountIsPercent;
            return refuse(ModifyResult::Status::NotWhole);
        case SaveResult::Status::DiscountOverBill:
            res.discountIsPercent = draft.discountIsPercent;
            return refuse(ModifyResult::Status::DiscountOverBill);
        default:
            return fail(QStringLiteral("the bill was refused"));
        }
    }
    const qint64 billNo = toWhole(Val(draft.billNo), 1, INT32_MAX).value_or(0);
    if (billNo <= 0)
        return refuse(ModifyResult::Status::NoBillNo);
    if (Trim(draft.ref).isEmpty())
        return refuse(ModifyResult::Status::NoRef);
    // The bill is found again, and its results kept, by a reference that is a whole number.
    const bool refChanged = Trim(draft.ref) != Trim(loaded.ref);
    if (refChanged && !findableRef(draft.ref))
        return refuse(ModifyResult::Status::RefNotNumber);

    Transaction tx(db, Transaction::Mode::Write);
    if (!tx.ok())
        return fail(tx.failure(QStringLiteral("the database cannot be written")));
    QString error;

    // The bill as stored now must be the bill that was loaded: a save from another desk in
    // between is never silently undone.
    const auto version = storedBillVersion(db, loaded.billNo, &error);
    if (!version)
        return fail(error);
    {
        QSqlQuery q = query(db, QStringLiteral("SELECT COUNT(*) FROM SALES WHERE BILL_NO = ?"), {loaded.billNo}, &error);
        if (!q.isActive() || !q.next())
            return fail(error);
        if (q.value(0).toLongLong() == 0)
            return refuse(ModifyResult::Status::Gone);
    }
    if (*version != loaded.version)
        return refuse(ModifyResult::Status::ChangedElsewhere);

    if (billNo != loaded.billNo) {
        const auto taken = billNoHeld(db, options.edition, billNo, &error);
        if (!taken)
            return fail(error);
        if (*taken)
            return refuse(ModifyResult::Status::BillNoTaken);
    }
    const QDate billDate = readBillDate(draft.billDate).value_or(draft.today);
    if (refInUse(db, draft.ref, billDate, loaded.billNo, &error))
        return refuse(ModifyResult::Status::RefTaken);
    if (!error.isEmpty())
        return fail(error);

    // The due counts every receipt stored now, also one collected at another desk after the load.
    const auto received = receivedFor(db, loaded.billNo, &error);
    if (!received)
        return fail(error);
    // The figures the screen showed: the gross, the discount amount it reckoned (what the net
    // leaves off the gross), the charge and the payment, with every receipt stored now. A bill
    // whose money stands as loaded keeps the figures it was stored with.
    BillFigures f;
    if (options.storedFigures) {
        f = *options.storedFigures;
    } else {
        const double charge = amountOf(draft.collection);
        f.gross = toPaise(amountOf(draft.gross));
        f.discount = toPaise(draft.discountAmount);
        f.charge = charge > 0 ? toPaise(charge) : 0;
        f.net = f.gross - f.discount + f.charge;
        f.paidAtBilling = toPaise(std::max(0.0, amountOf(draft.payment)));
    }
    f.receivedLater = toPaise(*received);
    // The payment typed stays on the bill as far as it counts in the cash of the bill's date;
    // the rest is kept as receipts of the days it was taken (splitPayment).
    const PaymentSplit split =
        splitPayment(paymentAsLoaded(loaded), f.paidAtBilling, loaded.billDate, billDate,
                     draft.today.isValid() ? draft.today : QDate::currentDate());
    f.paidAtBilling = split.atBilling;
    for (const TakenOn& t : split.receipts)
        f.receivedLater += t.amount;
    draft.payment = plainNumber(toRupees(split.atBilling));
    draft.billNo = QString::number(billNo);
    // The bar code names the bill by its number, date and reference: a bill given another of
    // them gets the code of the bill as it now stands, at the time its code was made, unless
    // the desk typed its own text over the code.
    if (options.edition == Edition::Barcode && Trim(draft.uhid) == Trim(loaded.draft.uhid))
        if (const auto time = composedTimeOf(loaded.draft.uhid, loaded.billNo, loaded.billDate, loaded.ref))
            draft.uhid = composeUhid(draft.billNo, dmySlash(billDate), draft.ref, QTime()) + *time;
    res.uhid = draft.uhid;
    draft.discountAmount = toRupees(f.discount);
    draft.net = QString::number(toRupees(f.net));
    draft.due = QString::number(toRupees(f.due()));
    draft.refund = QString::number(toRupees(f.refund()));
    res.due = toRupees(f.due());
    res.refund = toRupees(f.refund());

    // Lines: one not changed keeps its printed mark, user and time; one added or changed is
    // marked with the modifying user and time. A cancelled bill stays cancelled.
    const ReportRows& stored = loaded.rows.lines;
    QList<bool> used(stored.rowCount(), false);
    QList<QVariantList> lines = salesRows(draft);
    const bool keepEmptyMedDate =
        stored.rowCount() > 0 && Trim(stored.value(0, QStringLiteral("M_DT")).toString()).isEmpty()
        && !readBillDate(draft.medDate);
    for (QVariantList& row : lines) {
        for (int r = 0; r < stored.rowCount(); ++r) {
            if (used.at(r) || !sameLine(row, stored, r))
                continue;
            used[r] = true;
            for (const auto& [pos, column] : kKeptColumns)
                row[pos] = stored.value(r, QLatin1String(column));
            break;
        }
        if (loaded.cancelled)
            row[PosRemark] = kCancelledRemark;
        if (keepEmptyMedDate)
            row[PosMedDate] = QVariant();
    }
    QVariantList summary = dsaleRow(draft);
    if (loaded.rows.summary) {
        // The summary's time and test group are the bill's own: no screen shows or changes them.
        const QVariantMap& was = *loaded.rows.summary;
        summary[kDsaleTime] = was.value(QStringLiteral("TIME"));
        summary[kDsaleGroup] = was.value(QStringLiteral("TEST_GROUP"));
        summary[kDsaleGroupCode] = was.value(QStringLiteral("TEST_GROUP_CODE"));
    }
    if (keepEmptyMedDate)
        summary[kDsaleMedDate] = QVariant();

    // The bill's own lines and summary are written again whole; what remains under the loaded
    // key elsewhere then moves to the bill's new key before the new lines go in.
    for (const char* table : {"SALES", "DSALE"})
        if (!query(db, QStringLiteral("DELETE FROM %1 WHERE BILL_NO = ?").arg(QLatin1String(table)), {loaded.billNo},
                   &error)
                 .isActive())
            return fail(error);
    const LoadedBillKey from{loaded.billNo, loaded.ref, loaded.billDate};
    const LoadedBillKey to{billNo, draft.ref, billDate};
    const auto moved = moveBillRows(db, options.edition, from, to, &error);
    if (!moved)
        return fail(error);
    if (!insertBillRows(db, lines, summary, &error))
        return fail(error);
    // The receipts carry the bill as it now stands and what is owed after each, as a
    // collection on the dues screen does.
    Paise paidSoFar = f.paidAtBilling + toPaise(*received);
    for (const TakenOn& t : split.receipts) {
        paidSoFar += t.amount;
        if (!query(db,
                   QStringLiteral("INSERT INTO RECEIVE (BL_DT, NAME, BL_GROSS, BL_DISC, BL_NET, DUES_RECE, DUES_BAL, "
                                  "REC_DT, DREC_NO, DREF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {isoDate(billDate), draft.name, toRupees(f.gross), lines.first().at(PosDiscp), toRupees(f.net),
                    toRupees(t.amount), toRupees(f.owed() - paidSoFar), isoDate(t.day), billNo, draft.ref},
                   &error)
                 .isActive())
            return fail(error);
        ++res.receipts;
    }
    if (!tx.commit(&error))
        return fail(error);

    res.status = ModifyResult::Status::Saved;
    res.billNo = billNo;
    res.ref = draft.ref;
    res.movedRows = *moved;
    return res;
}

QString modifyResultText(const ModifyResult& r)
{
    using S = ModifyResult::Status;
    switch (r.status) {
    case S::Saved:
        return {};
    case S::NotLoaded:
        return QStringLiteral("NO BILL IS LOADED: ENTER THE BILL DATE AND REF NO FIRST");
    case S::NotAllowed:
        return QStringLiteral("YOU ARE NOT AUTHORISED");
    case S::NoBillNo:
        return QStringLiteral("CHECK BILL NO, DATE, NAME,TOTAL AMOUNT");
    case S::NoRef:
        return QStringLiteral("REF NO SHOULD NOT EMPTY");
    case S::NoLines:
        return QStringLiteral("NO TEST WITH AN AMOUNT ON THE BILL: NOTHING TO SAVE");
    case S::BadDate:
        return QStringLiteral("DATE IS NOT CORRECT");
    case S::TooLarge:
        return amountTooLargeText(r.field);
    case S::NotAnAmount:
        return notAnAmountText(r.field);
    case S::NotWhole:
        return notWholeText(r.discountIsPercent);
    case S::DiscountOverBill:
        return discountOverBillText(r.discountIsPercent);
    case S::BillNoTaken:
        return QStringLiteral("BILL NO ALREADY USED BY ANOTHER BILL: NOTHING IS SAVED");
    case S::RefTaken:
        return QStringLiteral("REF NO ALREADY EXSIST PLEASE ENTER ANOTHER REF NO");
    case S::ChangedElsewhere:
        return QStringLiteral("THIS BILL WAS CHANGED ON ANOTHER DESK AFTER IT WAS LOADED: NOTHING IS SAVED. "
                              "LOAD THE BILL AGAIN AND MAKE YOUR CHANGES ON IT");
    case S::Gone:
        return kBillDeletedElsewhere;
    case S::RefNotNumber:
        return QStringLiteral("REF NO MUST BE A WHOLE NUMBER: NOTHING IS SAVED");
    case S::Failed:
        break;
    }
    return QStringLiteral("COULD NOT SAVE THE BILL: ") + r.error;
}

}  // namespace kesta::billing
