#include "billing/BillSave.h"

#include "billing/EarlierTry.h"
#include "billing/BillLine.h"
#include "billing/StoredBill.h"
#include "billing/BillTotals.h"
#include "common/Amounts.h"
#include "common/Dates.h"
#include "common/GridLines.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QSqlQuery>

#include <cmath>

namespace kesta::billing {

namespace {

QString blank(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; }
std::optional<qint64> wholeAmount(const QString& s) { return toWhole(amountOf(s), INT32_MIN, INT32_MAX); }
qint64 whole(const QString& s) { return wholeAmount(s).value_or(0); }
QString cell(const QStringList& row, int col) { return col - 1 < row.size() ? row.at(col - 1) : QString(); }
QString storedDate(const QString& typed, const QDate& today) { return isoDate(readBillDate(typed).value_or(today)); }

std::optional<double> maxOfValues(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                                  QString* error)
{
    QSqlQuery q = db::exec(db, sql, values, error);
    if (!q.isActive())
        return std::nullopt;
    return q.next() && !q.value(0).isNull() ? q.value(0).toDouble() : 0.0;
}

std::optional<qint64> maxOf(const QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q = db::exec(db, sql, {}, error);
    if (!q.isActive())
        return std::nullopt;
    qint64 m = 0;
    if (q.next() && !q.value(0).isNull())
        m = q.value(0).toLongLong();
    return m;
}

// The money of a bill, read once from the boxes of the draft; the SALES and DSALE rows are
// both built from it, so no box is stored read two ways. The amount paid keeps its paise,
// as the due and the refund reckoned from it do: net = paid + due - refund as stored.
struct BillMoney {
    qint64 grossWhole = 0;  // TOT_AMT
    double gross = 0;       // GROSS
    qint64 discountTyped = 0;
    double collection = 0, net = 0, payment = 0, due = 0, refund = 0;
};

BillMoney moneyOf(const BillDraft& d)
{
    BillMoney m;
    m.grossWhole = whole(d.gross);
    m.gross = amountOf(d.gross);
    m.discountTyped = whole(d.discountTyped);
    m.collection = amountOf(d.collection);
    m.net = amountOf(d.net);
    m.payment = amountOf(d.payment);
    m.due = amountOf(d.due);
    m.refund = amountOf(d.refund);
    return m;
}

// The last grid row the save walks: the end marker's row, or the last row of the grid.
QStringList lastRowWalked(const BillDraft& d)
{
    for (const QStringList& r : d.rows)
        if (isBillEnd(cell(r, ColName)))
            return r;
    return d.rows.isEmpty() ? QStringList() : d.rows.last();
}

// Every table whose rows carry a bill number. Rows of a deleted or purged bill may stay in
// some of them (receipts, notes, narrative reports); a number any of them still carries is
// never given to another bill, which would take those rows over. Both editions keep the same
// bill-keyed tables.
// The schema is fixed while the program runs: the list is made once, not at every number drawn.
const QList<TableDef>& numberedTables()
{
    static const QList<TableDef> tables = schema::billKeyedTables(Edition::Barcode);
    return tables;
}

}  // namespace

bool billNoInUse(const QSqlDatabase& db, qint64 billNo, bool* failed, QString* error)
{
    QStringList parts;
    QVariantList values;
    for (const TableDef& t : numberedTables()) {
        parts << QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(t.name, t.billKey);
        values << billNo;
    }
    QSqlQuery q = db::exec(db, parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT 1"), values, error);
    *failed = !q.isActive();
    return q.isActive() && q.next();
}

QString billNosUsedUpText()
{
    return QStringLiteral("THE BILL NUMBERS ARE USED UP: BILL NO %1 IS THE LAST ONE AND NO FURTHER BILL CAN BE SAVED")
        .arg(kLastBillNo);
}

QString billNoTooLargeText(const QString& typed)
{
    return QStringLiteral("BILL NO %1 IS TOO LARGE: IT WOULD LEAVE NO NUMBER FOR THE NEXT BILL. THE LAST BILL NO IS %2")
        .arg(Trim(typed))
        .arg(kLastBillNo);
}

bool numbersDrawnAtSave(const QSqlDatabase& db, double networkSetting)
{
    return on(networkSetting) || db::engineOf(db) == db::Engine::Postgres;
}

std::optional<qint64> nextBillNo(const QSqlDatabase& db, QString* error, bool* usedUp)
{
    if (usedUp)
        *usedUp = false;
    // The largest number of each table comes from its bill-number index, so this stays quick
    // however many years of bills the file holds.
    qint64 largest = 0;
    for (const TableDef& t : numberedTables()) {
        const auto m = maxOf(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(t.billKey, t.name), error);
        if (!m)
            return std::nullopt;
        largest = std::max(largest, *m);
    }
    if (largest >= kLastBillNo) {
        if (usedUp)
            *usedUp = true;
        if (error)
            *error = billNosUsedUpText();
        return std::nullopt;
    }
    return largest + 1;
}

std::optional<qint64> nextRefNo(const QSqlDatabase& db, bool daily, const QDate& billDate, QString* error)
{
    // A reference is read by its leading number, as typed ("12A" is 12, a text is 0). The
    // file keeps an index on that reading, so the largest is found at once however many
    // bills there are; the day's largest comes from the day's lines alone.
    const auto largest = daily ? maxOfValues(db, QStringLiteral("SELECT MAX(DREF*1.0) FROM SALES WHERE BILL_DT = ?"),
                                             {isoDate(billDate)}, error)
                               : maxOfValues(db, QStringLiteral("SELECT MAX(DREF*1.0) FROM SALES"), {}, error);
    if (!largest)
        return std::nullopt;
    return static_cast<qint64>(roundHalfEven(std::max(0.0, *largest))) + 1;
}

bool refInUse(const QSqlDatabase& db, const QString& ref, const QDate& billDate, qint64 exceptBillNo, QString* error)
{
    // Only the day's references the file reads as the same leading number can match, and the
    // file keeps an index on the day and that reading, so a busy day is not read line by line.
    // sameRef then decides on each candidate.
    QString reading;
    QVariantList readingValues;
    const auto number = toNumber(ref);
    if (number) {
        // The file's reading of a long fraction may differ from ours in its last digits.
        const double slack = std::abs(*number) * 1e-9;
        reading = QStringLiteral("DREF*1.0 BETWEEN ? AND ?");
        readingValues = {*number - slack, *number + slack};
    } else {
        // A text that is no number matches itself with spaces around it, which reads the same.
        reading = QStringLiteral("DREF*1.0 = CAST(? AS TEXT)*1.0");
        readingValues = {ref};
    }
    QStringList conditions{reading};
    // A number with a lead the file does not skip (a no-break space) reads there as none.
    if (number)
        conditions << QStringLiteral("DREF*1.0 = 0");
    // A reference never stored reads as an empty one.
    if (Trim(ref).isEmpty())
        conditions << QStringLiteral("DREF IS NULL");
    QStringList parts;
    QVariantList values;
    for (const char* table : {"SALES", "DSALE"})
        for (const QString& condition : conditions) {
            parts << QStringLiteral("SELECT DREF FROM %1 WHERE BILL_DT = ? AND BILL_NO <> ? AND %2")
                         .arg(QLatin1String(table), condition);
            values << isoDate(billDate) << exceptBillNo;
            if (condition == reading)
                values << readingValues;
        }
    QSqlQuery q = db::exec(db, parts.join(QStringLiteral(" UNION ALL ")), values, error);
    while (q.isActive() && q.next())
        if (sameRef(q.value(0).toString(), ref))
            return true;
    return false;
}

QString composeUhid(const QString& billNo, const QString& billDateText, const QString& ref, const QTime& time)
{
    return Trim(billNo) + LTrim(billDateText.left(2)) + LTrim(billDateText.mid(3, 2))
           + LTrim(billDateText.right(4)) + Trim(ref) + time.toString(QStringLiteral("HH:mm:ss"));
}

std::optional<QDate> typedBillDate(const QString& text, const QDate& today)
{
    auto part = [](const QString& s) -> std::optional<int> {
        const QString t = Trim(s);
        if (t.isEmpty())
            return std::nullopt;
        for (QChar c : t)
            if (!c.isDigit() || c.unicode() > 127)
                return std::nullopt;
        return t.toInt();
    };
    const auto day = part(text.left(2));
    const auto month = text.size() > 2 ? part(text.mid(3, 2)) : std::optional<int>(today.month());
    std::optional<int> year = today.year();
    if (text.size() > 6) {
        const QString y = Trim(text.mid(6, 4));
        year = part(y);
        if (year && y.size() <= 2)
            *year += *year < 30 ? 2000 : 1900;
    }
    if (!day || !month || !year)
        return std::nullopt;
    const QDate d(*year, *month, *day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString amountTooLarge(const BillDraft& d)
{
    const std::pair<const char*, const QString*> boxes[] = {
        {"PAYMENT", &d.payment}, {"DISCP", &d.discountTyped}, {"TOT_AMT", &d.gross}};
    for (const auto& [column, text] : boxes)
        if (readTypedMoney(*text).kind == TypedAmount::Kind::TooLarge)
            return QString::fromLatin1(column);
    return {};
}

QString amountNotRead(const BillDraft& d)
{
    const std::pair<const char*, const QString*> boxes[] = {
        {"PAYMENT", &d.payment}, {"DISCP", &d.discountTyped}, {"D_COL_CH", &d.collection}, {"TOT_AMT", &d.gross}};
    for (const auto& [column, text] : boxes)
        if (readTypedMoney(*text).kind == TypedAmount::Kind::NotAnAmount)
            return QString::fromLatin1(column);
    return {};
}

namespace {
QString boxWords(const QString& field)
{
    return field == QLatin1String("PAYMENT")    ? QStringLiteral("PAYMENT")
           : field == QLatin1String("DISCP")    ? QStringLiteral("DISCOUNT")
           : field == QLatin1String("D_COL_CH") ? QStringLiteral("COLLECTION CHARGE")
                                                : QStringLiteral("TOTAL AMOUNT");
}
}  // namespace

QString notAnAmountText(const QString& field, bool discountIsPercent)
{
    if (field == QLatin1String("DISCP"))
        return discountIsPercent ? QStringLiteral("%1 IS NOT A NUMBER: TYPE IT IN DIGITS (%2)")
                                       .arg(discountBoxName(true), discountExample(true))
                                 : QStringLiteral("%1 IS NOT AN AMOUNT: TYPE IT IN DIGITS (%2)")
                                       .arg(discountBoxName(false), discountExample(false));
    return boxWords(field) + QStringLiteral(" IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)");
}

QString amountTooLargeText(const QString& field)
{
    return boxWords(field) + QStringLiteral(" IS TOO LARGE: THE BILL CANNOT STORE IT");
}

bool isFractionalDiscount(const QString& typed)
{
    const TypedAmount a = readTypedMoney(typed);
    return a.kind == TypedAmount::Kind::Amount && a.value != std::trunc(a.value);
}

QString notWholeText(bool discountIsPercent)
{
    return discountIsPercent ? QStringLiteral("DISCOUNT % MUST BE A WHOLE NUMBER")
                             : QStringLiteral("DISCOUNT MUST BE A WHOLE NUMBER");
}

bool discountOverBill(const BillDraft& draft)
{
    // The gross of the lines the save writes, as every reader of the bill reckons it.
    QList<TotalsLine> lines;
    for (const QStringList& r : draft.rows)
        lines << TotalsLine{cell(r, ColName), cell(r, ColAmount), cell(r, ColShortDes), cell(r, ColPlace)};
    TotalsInput in;
    in.gross = TOTCAL(lines).gross;
    in.discount = draft.discountTyped;
    in.collection = draft.collection;
    in.discountIsPercent = draft.discountIsPercent;
    return netBelowZero(in);
}

QString discountOverBillText(bool discountIsPercent)
{
    return discountIsPercent ? QStringLiteral("DISCOUNT % MUST NOT TAKE THE TOTAL BELOW 0")
                             : QStringLiteral("DISCOUNT MUST NOT TAKE THE TOTAL BELOW 0");
}

bool isImpossibleDate(const QString& typed)
{
    bool digits = false;
    for (QChar c : typed)
        digits = digits || c.isDigit();
    return digits && !readBillDate(typed);
}

int billableLineCount(const BillDraft& d)
{
    int n = 0;
    for (const QStringList& r : d.rows) {
        if (isBillEnd(cell(r, ColName)))
            break;
        if (isBillableLine(cell(r, ColName), cell(r, ColAmount)))
            ++n;
    }
    return n;
}

QList<QVariantList> salesRows(const BillDraft& d)
{
    QList<QVariantList> out;
    const QString billDt = storedDate(d.billDate, d.today);
    const QString medDt = storedDate(d.medDate, d.today);
    const QString time = d.time.toString(QStringLiteral("HH:mm:ss"));
    const QString mobile = blank(LTrim(d.mobile));
    const BillMoney money = moneyOf(d);
    int sl = 0;
    for (const QStringList& r : d.rows) {
        const QString name = cell(r, ColName);
        if (isBillEnd(name))
            break;
        if (!isBillableLine(name, cell(r, ColAmount)))
            continue;
        ++sl;
        out << QVariantList{
            whole(d.billNo), billDt, d.name, sl, blank(name),
            amountOf(cell(r, ColQty)), amountOf(cell(r, ColRate)), amountOf(cell(r, ColAmount)),
            d.doctor, blank(cell(r, ColTsCode)), blank(cell(r, ColGsCode)), blank(cell(r, ColTsType)),
            QStringLiteral(" "), blank(cell(r, ColTCode)),
            d.userName, QStringLiteral(""), d.userType, time,
            money.payment, money.discountTyped, d.discountAmount,
            blank(d.patientType), toInt16(Val(cell(r, ColDrcp))).value_or(0), blank(d.ref),
            blank(d.title), blank(d.age), blank(d.sex), money.grossWhole, money.due,
            Val(cell(r, ColDline)), blank(cell(r, ColHeading)), blank(cell(r, ColGroup)),
            whole(cell(r, ColGroupCode)), d.investigation, blank(cell(r, ColShortDes)),
            blank(d.uhid), mobile, money.collection, blank(d.salesPerson), medDt,
            blank(cell(r, ColPlace))};
    }
    return out;
}

QVariantList dsaleRow(const BillDraft& d)
{
    const QStringList last = lastRowWalked(d);
    const BillMoney money = moneyOf(d);
    return {whole(d.billNo),
            storedDate(d.billDate, d.today),
            d.time.toString(QStringLiteral("HH:mm:ss")),
            d.name,
            money.gross,
            money.discountTyped,
            money.net,
            money.payment,
            money.due,
            money.refund,
            blank(d.ref),
            blank(cell(last, ColGroup)),
            whole(cell(last, ColGroupCode)),
            blank(d.salesPerson),
            storedDate(d.medDate, d.today),
            d.outsideAmount};
}

std::optional<SaveResult> refuseDraft(const BillDraft& draft)
{
    SaveResult res;
    if (billableLineCount(draft) == 0) {
        res.status = SaveResult::Status::NoLines;
        return res;
    }
    // A date or an amount the bill cannot keep as shown is refused, never replaced by today's
    // date or by 0.
    for (const auto& [column, text] : {std::pair{"BILL_DT", &draft.billDate}, std::pair{"M_DT", &draft.medDate}})
        if (isImpossibleDate(*text)) {
            res.status = SaveResult::Status::BadDate;
            res.field = QString::fromLatin1(column);
            return res;
        }
    // A text in an amount box that is no amount is refused, never stored as 0 or as the
    // number it begins with.
    if (const QString column = amountNotRead(draft); !column.isEmpty()) {
        res.status = SaveResult::Status::NotAnAmount;
        res.field = column;
        return res;
    }
    // The discount is stored as typed in whole-number columns: a fraction is refused whole,
    // never kept as another discount than the one the screen shows.
    if (isFractionalDiscount(draft.discountTyped)) {
        res.status = SaveResult::Status::NotWhole;
        res.field = QStringLiteral("DISCP");
        return res;
    }
    if (const QString column = amountTooLarge(draft); !column.isEmpty()) {
        res.status = SaveResult::Status::TooLarge;
        res.field = column;
        return res;
    }
    // A net below 0 would stand as money to be given back, whatever was paid.
    if (discountOverBill(draft)) {
        res.status = SaveResult::Status::DiscountOverBill;
        res.field = QStringLiteral("DISCP");
        return res;
    }
    return std::nullopt;
}

bool insertBillRows(const QSqlDatabase& db, const QList<QVariantList>& sales, const QVariantList& dsale,
                    QString* error)
{
    const QString salesSql = QStringLiteral(
        "INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, QTY, RATE, AMOUNT, DR_NAME, TS_CODE, GS_CODE, "
        "TS_TYPE, RPT_REM, T_CODE, USER_NAME, USER_PASS, USER_TYPE, TIME, PAYMENT, DISCP, DISCOUNT, DSAMP, CPER, "
        "DREF, S_NAME, AGE, SEX, TOT_AMT, DUE_AMT, DLINE, TEST_HEADING, TEST_GROUP, TEST_GROUP_CODE, DINV, "
        "DSH_DES, DUHID, DMBN, D_COL_CH, D_SALES_PER, M_DT, TEST_PLACE) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (const QVariantList& row : sales)
        if (!db::exec(db, salesSql, row, error).isActive())
            return false;
    const QString dsaleSql = QStringLiteral(
        "INSERT INTO DSALE (BILL_NO, BILL_DT, TIME, NAME, GROSS, DISCOUNT, NET_AMOUNT, PAYMENT, DUES, AMT_REFUND, "
        "DREF, TEST_GROUP, TEST_GROUP_CODE, D_SALES_PER, M_DT, D_OUT_AMT) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    return db::exec(db, dsaleSql, dsale, error).isActive();
}

QString foundStoredText(qint64 billNo) { return QStringLiteral("BILL SAVED AS %1").arg(billNo); }

namespace {

// A commit that failed on the server may have counted all the same, with only its answer
// lost: the server is asked, and a bill it stored is told as saved, never written twice.
// When it cannot tell yet, the failure keeps the save to ask about at the next try.
SaveResult afterFailedCommit(const QSqlDatabase& db, const db::UnconfirmedCommit& id, SaveResult res)
{
    res.status = SaveResult::Status::Failed;
    if (db::lostCommitStored(db, id, &res.unconfirmed)) {
        res.status = SaveResult::Status::Saved;
        res.error.clear();
        res.foundStored = true;
    }
    return res;
}

}  // namespace

SaveResult saveBill(const QSqlDatabase& db, BillDraft draft, const SaveOptions& options)
{
    SaveResult res;
    // An earlier try whose answer was lost is looked up first: stored, it is this save.
    if (options.lastTry && options.lastTry->unconfirmed.isSet())
        if (auto told = earlierTryOutcome(db, *options.lastTry))
            return *told;
    if (const auto refused = refuseDraft(draft))
        return *refused;
    qint64 billNo = 0;
    if (!options.network) {
        // A number above the last is refused as such, before it could be taken for none.
        if (Val(draft.billNo) > kLastBillNo) {
            res.status = SaveResult::Status::BillNoTooLarge;
            return res;
        }
        billNo = toWhole(Val(draft.billNo), 1, kLastBillNo).value_or(0);
        if (billNo <= 0) {
            // The box is empty when no number was left to offer: say so, not that it is wrong.
            bool noneLeft = false;
            nextBillNo(db, nullptr, &noneLeft);
            res.status = noneLeft ? SaveResult::Status::BillNosUsedUp : SaveResult::Status::NoBillNo;
            return res;
        }
        if (Trim(draft.ref).isEmpty()) {
            res.status = SaveResult::Status::NoRef;
            return res;
        }
    }
    auto fail = [&res](const QString& why) {
        res.status = SaveResult::Status::Failed;
        res.error = why;
        return res;
    };
    auto usedUp = [&res] {
        res.status = SaveResult::Status::BillNosUsedUp;
        return res;
    };
    bool noneLeft = false;

    // The write lock is taken at once, so the numbers drawn and checked below stay this
    // desk's until the bill is in.
    Transaction tx(db, Transaction::Mode::Write);
    if (!tx.ok())
        return fail(tx.failure(QStringLiteral("the database cannot be written")));
    QString error;

    const QDate billDate = readBillDate(draft.billDate).value_or(draft.today);
    const QString draftBillNo = Trim(draft.billNo);
    const QString draftRef = draft.ref;
    if (options.network) {
        const auto b = nextBillNo(db, &error, &noneLeft);
        if (noneLeft)
            return usedUp();
        const auto r = nextRefNo(db, options.refDaily, billDate, &error);
        if (!b || !r)
            return fail(error);
        billNo = *b;
        draft.ref = QString::number(*r);
    } else {
        if (billNo != options.ownBillNo) {
            bool failed = false;
            const bool taken = billNoInUse(db, billNo, &failed, &error);
            if (failed)
                return fail(QStringLiteral("the stored bills cannot be read: ") + error);
            if (taken) {
                const auto b = nextBillNo(db, &error, &noneLeft);
                if (noneLeft)
                    return usedUp();
                if (!b)
                    return fail(error);
                billNo = *b;
                res.billNoRedrawn = true;
            }
        }
        if (refInUse(db, draft.ref, billDate, options.ownBillNo, &error)) {
            res.status = SaveResult::Status::RefTaken;
            return res;
        }
        if (!error.isEmpty())
            return fail(error);
    }
    draft.billNo = QString::number(billNo);
    const bool numbersChanged = draft.billNo != draftBillNo || draft.ref != draftRef;
    if (options.composesUhid &&
        ((options.network && Trim(draft.uhid).isEmpty()) || (draft.uhidComposed && numbersChanged)))
        draft.uhid = composeUhid(draft.billNo, draft.billDate, draft.ref, draft.time);

    if (options.ownBillNo > 0 && options.ownBillNo == billNo) {
        for (const char* table : {"SALES", "DSALE"})
            if (!db::exec(db, QStringLiteral("DELETE FROM %1 WHERE BILL_NO = ?").arg(QLatin1String(table)), {billNo},
                          &error)
                     .isActive())
                return fail(error);
    }
    if (!insertBillRows(db, salesRows(draft), dsaleRow(draft), &error))
        return fail(error);
    res.billNo = billNo;
    res.ref = draft.ref;
    res.uhid = draft.uhid;
    if (!tx.recordSave(&error))
        return fail(error);
    if (!tx.commit(&error)) {
        res.error = error;
        return afterFailedCommit(db, tx.unconfirmed(), res);
    }
    res.status = SaveResult::Status::Saved;
    return res;
}

}  // namespace kesta::billing
