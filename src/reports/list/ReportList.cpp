#include "reports/list/ReportList.h"

#include "billing/BillCancel.h"
#include "billing/BillDelete.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Users.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <climits>
#include <optional>
#include <set>
#include <tuple>

namespace kesta::reports::list {

namespace {

QString text(const QSqlQuery& q, int i)
{
    const QVariant v = q.value(i);
    return v.isNull() ? QString() : v.toString();
}

// The reference and bill number as the number typed ("017" finds 17).
qint64 typedNumber(const QString& typed) { return qint64(Val(typed)); }

}  // namespace

bool searchable(SearchKey key, const QString& typed)
{
    switch (key) {
    case SearchKey::Reference:
    case SearchKey::BillNo: return typedNumber(typed) > 0;
    // An empty name or mobile box lists the lines saved without one.
    case SearchKey::Name:
    case SearchKey::Mobile: return true;
    }
    return false;
}

QVariantList boundValues(SearchKey key, const QString& typed)
{
    switch (key) {
    case SearchKey::Reference: return {QString::number(typedNumber(typed))};
    case SearchKey::BillNo: return {typedNumber(typed)};
    case SearchKey::Name: return {Trim(typed)};
    case SearchKey::Mobile: return {Trim(typed)};
    }
    return {};
}

namespace {

QString billCondition(SearchKey key)
{
    switch (key) {
    case SearchKey::Reference: return QStringLiteral("DREF = ?");
    case SearchKey::BillNo: return QStringLiteral("BILL_NO = ?");
    // Equal under the names' own case-ignoring collation, answered from the name index.
    case SearchKey::Name: return QStringLiteral("WT_NAME = ?");
    case SearchKey::Mobile: return QStringLiteral("DMBN = ?");
    }
    return {};
}

QString reportCondition(SearchKey key)
{
    switch (key) {
    case SearchKey::Reference: return QStringLiteral("REF_NO = ?");
    case SearchKey::BillNo: return QStringLiteral("BILL_NO = ?");
    case SearchKey::Name: return QStringLiteral("P_NAME = ?");
    // The mobile number finds bill lines only.
    case SearchKey::Mobile: return {};
    }
    return {};
}

}  // namespace

namespace {

QString billLinesWhere(const QString& condition)
{
    // The order names every column of the name index after the name, so that a name's lines
    // come from that index in its own order, never sorted; lines of one bill that share a line
    // number (no save writes such) keep a fixed order all the same.
    static const QString select = QStringLiteral(
        "SELECT DREF, BILL_DT, WT_NAME, ITEM, AMOUNT, USER_NAME, TIME, BILL_NO, rowid FROM SALES WHERE %1 "
        "ORDER BY BILL_DT, BILL_NO, SL, DREF, ITEM, AMOUNT, USER_NAME, TIME, rowid");
    return select.arg(condition);
}

}  // namespace

QString billLinesQuery(SearchKey key) { return billLinesWhere(billCondition(key)); }

QString reportLinesQuery(SearchKey key)
{
    // The bill's day is read afterwards, once per listed bill (billDays): a saved test has a
    // few result rows, and a name's saved tests come from a hundred bills.
    static const QString select = QStringLiteral(
        "SELECT REF_NO, REC_DT, P_NAME, TEST_NAME, INV, USER_NAME, TIME, BILL_NO, TS_CODE FROM PER_DT WHERE %1 "
        "ORDER BY REC_DT, BILL_NO, T_CODE, rowid");
    const QString condition = reportCondition(key);
    return condition.isEmpty() ? QString() : select.arg(condition);
}

QString reportLinesExistQuery(SearchKey key)
{
    const QString condition = reportCondition(key);
    return condition.isEmpty() ? QString() : QStringLiteral("SELECT 1 FROM PER_DT WHERE %1 LIMIT 1").arg(condition);
}

namespace {

// The day of each of the bills, as the bills' own lines give it (the earliest, should its
// lines disagree), read for many bills a statement. A bill without lines is left out.
std::optional<QHash<qint64, QString>> billDays(const QSqlDatabase& db, const QList<qint64>& bills, QString* error)
{
    constexpr int kPerStatement = 500;
    QHash<qint64, QString> days;
    for (qsizetype from = 0; from < bills.size(); from += kPerStatement) {
        const QList<qint64> part = bills.mid(from, kPerStatement);
        QVariantList values;
        for (qint64 b : part)
            values << b;
        const QString marks = QStringLiteral("?, ").repeated(int(part.size() - 1)) + QLatin1Char('?');
        QSqlQuery q = db::exec(
            db, QStringLiteral("SELECT BILL_NO, MIN(BILL_DT) FROM SALES WHERE BILL_NO IN (%1) GROUP BY BILL_NO").arg(marks),
            values, error);
        if (!q.isActive())
            return std::nullopt;
        while (q.next())
            days.insert(q.value(0).toLongLong(), text(q, 1));
    }
    return days;
}

}  // namespace

namespace {

// The condition of a look-up's bill lines for the typed text. Lines saved without a mobile
// number hold a blank (as the bill save writes an empty box), an empty text or nothing at all.
QString billWhere(SearchKey key, const QString& typed)
{
    if (key == SearchKey::Mobile && Trim(typed).isEmpty())
        return QStringLiteral("(DMBN = ? OR DMBN = ' ' OR DMBN IS NULL)");
    return billCondition(key);
}

QString billLinesStatement(SearchKey key, const QString& typed) { return billLinesWhere(billWhere(key, typed)); }

// A look-up's bill lines turned into listed lines. Lines of a bill, and bills of a day, repeat
// their amounts and dates: each is read once.
class BillLineReader {
public:
    explicit BillLineReader(qint64 previousBill = -1) : previousBill_(previousBill) {}

    ListedLine read(const QSqlQuery& q)
    {
        ListedLine l;
        l.kind = ListedLine::Kind::Bill;
        l.ref = Trim(text(q, 0));
        l.date = dayOf(text(q, 1));
        l.billDate = l.date;
        l.name = text(q, 2);
        l.test = text(q, 3);
        if (!q.value(4).isNull()) {
            const double amount = q.value(4).toDouble();
            auto known = amounts_.constFind(amount);
            if (known == amounts_.constEnd())
                known = amounts_.insert(amount, plainNumber(amount));
            l.description = *known;
        }
        l.user = text(q, 5);
        l.time = text(q, 6);
        l.billNo = q.value(7).toLongLong();
        l.lineId = q.value(8).toLongLong();
        l.firstOfBill = l.billNo != previousBill_;
        previousBill_ = l.billNo;
        return l;
    }

    QDate dayOf(const QString& stored)
    {
        if (stored != lastDayText_) {
            lastDayText_ = stored;
            lastDay_ = readStoredDate(stored).value_or(QDate());
        }
        return lastDay_;
    }

private:
    qint64 previousBill_;
    QHash<double, QString> amounts_;
    QString lastDayText_;
    QDate lastDay_;
};

}  // namespace

Listing find(const QSqlDatabase& db, SearchKey key, const QString& typed, int rows, int firstBills)
{
    Listing out;
    if (!searchable(key, typed))
        return out;
    const QVariantList values = boundValues(key, typed);

    // Rows the block may still fill with lines, its heading counted; a line beyond them is
    // only noted.
    const auto roomFor = [rows](int used) { return rows <= 0 ? INT_MAX : rows - used - 1; };
    // A name common in the town has thousands of lines over the years: only those the grid
    // holds are read, with one more that tells whether any are left. Years of lines are never
    // counted whole: the desk narrows the search the same way whatever the count.
    const int billRoom = std::max(0, roomFor(0));
    // Asked for the first lines only, the lines the rows hold are counted (as far as the rows
    // reach) instead of read.
    const bool inPart = firstBills >= 0 && firstBills < billRoom;
    const int keep = inPart ? firstBills : billRoom;
    QString linesQuery = billLinesStatement(key, typed);
    if (keep != INT_MAX)
        linesQuery += QStringLiteral(" LIMIT %1").arg(keep + 1);
    QSqlQuery q = db::exec(db, linesQuery, values, &out.error);
    if (!q.isActive()) {
        out.failed = true;
        return out;
    }
    if (keep != INT_MAX)
        out.bills.reserve(keep);
    BillLineReader reader;
    bool beyond = false;
    while (q.next()) {
        if (out.bills.size() >= keep) {
            beyond = true;
            break;
        }
        out.bills << reader.read(q);
    }
    q.finish();
    out.billLines = int(out.bills.size());
    if (beyond && inPart) {
        // Counted as far as the rows reach, from the index alone.
        QSqlQuery counted = db::exec(
            db,
            QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM SALES WHERE %1 LIMIT %2) found")
                .arg(billWhere(key, typed))
                .arg(qint64(billRoom) + 1),
            values, &out.error);
        if (!counted.isActive() || !counted.next()) {
            out.failed = true;
            return out;
        }
        const qint64 found = counted.value(0).toLongLong();
        out.billLines = int(std::min<qint64>(found, billRoom));
        out.billLinesCut = found > billRoom;
    } else {
        out.billLinesCut = beyond;
    }
    out.more = out.billLinesCut;

    if (key == SearchKey::Mobile)
        return out;
    const QVariantList reportValues = key == SearchKey::Reference ? QVariantList{typedNumber(typed)} : values;
    const int reportRoom = roomFor(out.billLines == 0 ? 0 : out.billLines + 1);
    if (reportRoom <= 0) {
        // The bills fill the grid: whether any saved test is left out is all the desk tells.
        if (out.more)
            return out;
        QSqlQuery any = db::exec(db, reportLinesExistQuery(key), reportValues, &out.error);
        if (!any.isActive()) {
            out.failed = true;
            return out;
        }
        out.more = any.next();
        return out;
    }
    QSqlQuery r = db::exec(db, reportLinesQuery(key), reportValues, &out.error);
    if (!r.isActive()) {
        out.failed = true;
        return out;
    }
    // The tests of a bill go in the order of their codes read as numbers. The codes are
    // compared here, where a code that is no number (a blank) counts as nothing, instead of in
    // the statement, where the server refuses to read it as a number.
    struct Row {
        QString recDt;
        qint64 billNo = 0;
        qint64 codeNumber = 0;
        QString ref, name, test, description, user, time, code;
    };
    QList<Row> found;
    // A test's code is read as a number once: a name's saved tests repeat a few codes.
    QHash<QString, qint64> codeNumbers;
    while (r.next()) {
        Row row;
        row.recDt = text(r, 1);
        row.billNo = r.value(7).toLongLong();
        row.code = Trim(text(r, 8));
        auto number = codeNumbers.constFind(row.code);
        if (number == codeNumbers.cend())
            number = codeNumbers.insert(row.code, qint64(Val(row.code)));
        row.codeNumber = *number;
        row.ref = text(r, 0);
        row.name = text(r, 2);
        row.test = text(r, 3);
        row.description = text(r, 4);
        row.user = text(r, 5);
        row.time = text(r, 6);
        found << row;
    }
    r.finish();
    std::stable_sort(found.begin(), found.end(), [](const Row& a, const Row& b) {
        return std::tie(a.recDt, a.billNo, a.codeNumber) < std::tie(b.recDt, b.billNo, b.codeNumber);
    });
    // One line per test of a bill: its further result lines are not listed.
    std::set<std::tuple<qint64, QString, QString>> seen;
    qint64 previousBill = -1;
    QList<qint64> listedBills;
    for (const Row& row : found) {
        if (!seen.emplace(row.billNo, row.ref, row.code.isEmpty() ? row.test : row.code).second)
            continue;
        if (out.reports.size() >= reportRoom) {
            out.more = true;
            break;
        }
        ListedLine l;
        l.kind = ListedLine::Kind::Report;
        l.ref = row.ref.isEmpty() ? QStringLiteral("0") : Trim(row.ref);
        l.date = reader.dayOf(row.recDt);
        l.name = row.name;
        l.test = row.test;
        l.description = row.description;
        l.user = row.user;
        l.time = row.time;
        l.billNo = row.billNo;
        l.firstOfBill = row.billNo != previousBill;
        if (l.firstOfBill)
            listedBills << row.billNo;
        previousBill = row.billNo;
        out.reports << l;
    }
    // A saved test opens on its bill's day; one whose bill is gone keeps its report date.
    const std::optional<QHash<qint64, QString>> days = billDays(db, listedBills, &out.error);
    if (!days) {
        out.failed = true;
        return out;
    }
    QHash<qint64, QDate> read;
    for (ListedLine& l : out.reports) {
        const auto day = days->constFind(l.billNo);
        if (day == days->cend() || day->isEmpty()) {
            l.billDate = l.date;
            continue;
        }
        auto known = read.constFind(l.billNo);
        if (known == read.cend())
            known = read.insert(l.billNo, readStoredDate(*day).value_or(QDate()));
        l.billDate = *known;
    }
    return out;
}

BillLinesPage readBillLines(const QSqlDatabase& db, SearchKey key, const QString& typed, int from, int count,
                            const ListedLine& previous)
{
    BillLinesPage out;
    if (from < 1 || count < 1 || !searchable(key, typed)) {
        out.status = BillLinesPage::Status::Read;
        return out;
    }
    // From the line read last, so that a line saved or deleted before it since shows: the
    // lines after it are then not the ones the listing goes on with.
    const QString statement = billLinesStatement(key, typed) +
                              QStringLiteral(" LIMIT %1 OFFSET %2").arg(qint64(count) + 2).arg(from - 1);
    QSqlQuery q = db::exec(db, statement, boundValues(key, typed), &out.error);
    if (!q.isActive())
        return out;
    if (!q.next() || q.value(8).toLongLong() != previous.lineId) {
        out.status = BillLinesPage::Status::Changed;
        return out;
    }
    BillLineReader reader(previous.billNo);
    out.lines.reserve(count);
    while (q.next()) {
        if (out.lines.size() >= count) {
            out.follows = true;
            break;
        }
        out.lines << reader.read(q);
    }
    q.finish();
    out.status = out.lines.size() < count ? BillLinesPage::Status::Changed : BillLinesPage::Status::Read;
    return out;
}

QString notListedText(const Listing& listing)
{
    // The bill lines the grid holds, read yet or not.
    const int shown = listing.billLines + int(listing.reports.size());
    return QStringLiteral("THE LIST SHOWS THE FIRST %1 LINES FOUND: SEARCH BY REF NO. OR BILL NO TO SEE THE REST")
        .arg(shown);
}

// What deleting a bill removes wherever it is done: the delete screen and this list take the
// same rows and keep the same.
QStringList billDataTables(Edition edition) { return billing::deletedWithBill(edition); }

int DeleteResult::total() const
{
    int n = 0;
    for (const auto& r : removed)
        n += r.second;
    return n;
}

DeleteResult deleteBillData(const QSqlDatabase& db, Edition edition, const billing::LoadedBillKey& listed,
                            const QString& userType)
{
    DeleteResult out;
    if (!billing::mayDeleteBillData(userType)) {
        out.status = DeleteResult::Status::NotAllowed;
        return out;
    }
    Transaction tx(db, Transaction::Mode::Write);
    if (!tx.ok()) {
        out.error = tx.failure(QStringLiteral("the data file is busy or cannot be written"));
        return out;
    }
    // The bill must still be the one the list showed: another desk may have deleted,
    // renumbered or changed it since.
    const billing::BillStanding standing = billing::checkBillStands(db, listed, true);
    if (standing.status == billing::BillStanding::Status::Failed) {
        out.error = standing.message;
        return out;
    }
    if (!standing.asLoaded()) {
        out.status = DeleteResult::Status::Changed;
        out.message = standing.message;
        return out;
    }
    // Table and key column come from the schema's own list, never from a text.
    const QStringList deleted = billDataTables(edition);
    for (const TableDef& t : schema::billKeyedTables(edition)) {
        if (!deleted.contains(t.name))
            continue;
        QSqlQuery q = db::exec(db, QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = ?").arg(t.name, t.billKey),
                               {listed.billNo}, &out.error);
        if (!q.isActive()) {
            out.removed.clear();
            return out;  // rolled back: nothing of the bill is removed
        }
        if (q.numRowsAffected() > 0)
            out.removed << qMakePair(t.name, q.numRowsAffected());
    }
    if (!tx.commit(&out.error)) {
        out.removed.clear();
        return out;
    }
    out.status = DeleteResult::Status::Deleted;
    return out;
}

QString deleteResultText(const DeleteResult& r, qint64 billNo)
{
    switch (r.status) {
    case DeleteResult::Status::Deleted: {
        QStringList parts;
        for (const auto& p : r.removed)
            parts << QStringLiteral("%1: %2").arg(billing::billRowsWords(p.first)).arg(p.second);
        return QStringLiteral("DATA DELETED SUCCESSFULLY\nBILL NO %1 - %2").arg(billNo).arg(parts.join(QStringLiteral(", ")));
    }
    case DeleteResult::Status::Changed: return r.message;
    case DeleteResult::Status::NotAllowed: return users::NOT_AUTHORISED;
    case DeleteResult::Status::Failed:
        return QStringLiteral("could not delete the data of bill no %1: %2\nNothing was deleted.")
            .arg(billNo)
            .arg(r.error);
    }
    return {};
}

}  // namespace kesta::reports::list
