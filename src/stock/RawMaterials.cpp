/*
 * Keeps the raw-material master SCHEEMR: proposes codes, finds rows, and adds, changes or deletes
 * them. Saving and updating open a write transaction first, run the name check (and, for a new
 * row, the code check) inside it, then write and commit. Their result starts as Failed, so an
 * early return without a status reports a failure, with the text in error. The yes-or-no helpers
 * report a failed read through a separate flag, which the writers test as well as the answer.
 */
#include "stock/RawMaterials.h"

#include "common/Vb.h"
#include "data/Database.h"

#include <QSqlQuery>
#include <QVariant>

#include <limits>

namespace kesta::stock {

namespace {

constexpr qint64 kLargestCode = std::numeric_limits<qint32>::max();

// The number the leading digits of a code spell ("12A" 12, "A7" 0).
qint64 codeValue(const QString& code)
{
    qint64 v = 0;
    for (QChar c : code) {
        if (!c.isDigit())
            break;
        v = v * 10 + c.digitValue();
        // Stopping at the cap keeps v small enough that the next multiplication cannot overflow,
        // however many digits the code has.
        if (v > kLargestCode)
            return kLargestCode;
    }
    return v;
}

QVariantList values(const RawMaterial& m)
{
    // The order is that of the INSERT's columns, which updateRawMaterial also relies on. Price and
    // tax pass through float, so the stored figure has single precision; an empty minimum is
    // stored as NULL.
    return {m.code, m.name, m.unit, static_cast<double>(static_cast<float>(m.price)),
            static_cast<double>(static_cast<float>(m.tax)), m.minimum ? QVariant(*m.minimum) : QVariant()};
}

bool nameTaken(const QSqlDatabase& db, const QString& name, const QString& exceptCode, bool* failed, QString* error)
{
    // Another row's name: the row of the code being changed does not count.
    QString sql = QStringLiteral("SELECT 1 FROM SCHEEMR WHERE LOWER(SG_NAME) = LOWER(?)");
    QVariantList values{name};
    // A null exceptCode means that every row counts, as for a new raw material; an empty but
    // non-null one still adds the condition.
    if (!exceptCode.isNull()) {
        sql += QStringLiteral(" AND SG_CODE <> ?");
        values << exceptCode;
    }
    QSqlQuery q = db::exec(db, sql + QStringLiteral(" LIMIT 1"), values, error);
    *failed = !q.isActive();
    return q.next();
}

bool codeExists(const QSqlDatabase& db, const QString& code, bool* failed, QString* error)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT 1 FROM SCHEEMR WHERE SG_CODE = ? LIMIT 1"), {code}, error);
    *failed = !q.isActive();
    return q.next();
}

}  // namespace

bool rawMaterialNameTaken(const QSqlDatabase& db, const QString& name, const QString& exceptCode)
{
    // The flag is dropped here, so a failed read answers false like a free name. The save and
    // update functions repeat the check and tell the two apart.
    bool failed = false;
    return nameTaken(db, name, exceptCode, &failed, nullptr);
}

QString singleText(double v)
{
    const float f = static_cast<float>(v);
    // Narrowing to float and printing seven digits hides the noise of the wider type: 1234567.8
    // shows as "1234568".
    QString s = QString::number(static_cast<double>(f), 'g', 7);
    if (s.contains(QLatin1Char('e')))
        s = plainNumber(QString::number(static_cast<double>(f), 'g', 7).toDouble());
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

std::optional<qint64> nextRawMaterialCode(const QSqlDatabase& db, QString* error)
{
    // The largest value is worked out here because codes may carry letters: "7", "12A" and "B40"
    // count as 7, 12 and 0, so 13 is proposed.
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT SG_CODE FROM SCHEEMR"), {}, error);
    if (!q.isActive())
        return std::nullopt;
    qint64 largest = 0;
    while (q.next())
        largest = std::max(largest, codeValue(q.value(0).toString()));
    // A code at the cap, or one cut down to it by codeValue, leaves no number to propose.
    if (largest >= kLargestCode)
        return std::nullopt;
    return largest + 1;
}

std::optional<RawMaterial> findRawMaterial(const QSqlDatabase& db, const QString& code, QString* error)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT SG_CODE, SG_NAME, GR_NAME, PRICE, TAX, OD_QTY FROM SCHEEMR "
                                              "WHERE SG_CODE = ? ORDER BY rowid LIMIT 1"),
                           {code}, error);
    if (!q.next())
        return std::nullopt;
    RawMaterial m;
    m.code = q.value(0).toString();
    m.name = q.value(1).toString();
    m.unit = q.value(2).toString();
    m.price = q.value(3).toDouble();
    m.tax = q.value(4).toDouble();
    // A NULL minimum stays empty, which is distinct from a stored 0.
    if (!q.value(5).isNull())
        m.minimum = q.value(5).toDouble();
    return m;
}

int rawMaterialReferences(const QSqlDatabase& db, const QString& name)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM PUR WHERE ITEM = ?) + "
                                              "(SELECT COUNT(*) FROM frmu WHERE rm_name = ?) + "
                                              "(SELECT COUNT(*) FROM RMOUT WHERE ITEM = ?)"),
                           {name, name, name});
    return q.next() ? q.value(0).toInt() : 0;
}

StoreResult saveRawMaterial(const QSqlDatabase& db, const RawMaterial& m)
{
    StoreResult r;
    QSqlDatabase d = db;
    Transaction tx(d, Transaction::Mode::Write);
    if (!tx.ok()) {
        r.error = tx.failure(QStringLiteral("the database could not be written"));
        return r;
    }
    bool failed = false;
    // A failed read makes nameTaken return false, so the flag must be tested too, or the insert
    // would go ahead unchecked. The name is checked before the code: when both clash, NameTaken is
    // reported.
    if (nameTaken(d, m.name, QString(), &failed, &r.error) || failed) {
        r.status = failed ? StoreResult::Status::Failed : StoreResult::Status::NameTaken;
        return r;
    }
    if (codeExists(d, m.code, &failed, &r.error) || failed) {
        r.status = failed ? StoreResult::Status::Failed : StoreResult::Status::CodeTaken;
        return r;
    }
    // Commit is reached only when the insert succeeded; if either fails, the status is still
    // Failed.
    if (!db::exec(d, QStringLiteral("INSERT INTO SCHEEMR (SG_CODE, SG_NAME, GR_NAME, PRICE, TAX, OD_QTY) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                  values(m), &r.error)
             .isActive()
        || !tx.commit(&r.error))
        return r;
    r.status = StoreResult::Status::Done;
    return r;
}

StoreResult updateRawMaterial(const QSqlDatabase& db, const RawMaterial& m)
{
    StoreResult r;
    QSqlDatabase d = db;
    Transaction tx(d, Transaction::Mode::Write);
    if (!tx.ok()) {
        r.error = tx.failure(QStringLiteral("the database could not be written"));
        return r;
    }
    bool failed = false;
    // Passing the row's own code lets a raw material keep its name, or change only its letter
    // case.
    if (nameTaken(d, m.name, m.code, &failed, &r.error) || failed) {
        r.status = failed ? StoreResult::Status::Failed : StoreResult::Status::NameTaken;
        return r;
    }
    QVariantList v = values(m);
    // The UPDATE takes the code last, for its WHERE, so it moves from the front of the list to the
    // end.
    v.removeFirst();
    v << m.code;
    QSqlQuery q = db::exec(d, QStringLiteral("UPDATE SCHEEMR SET SG_NAME = ?, GR_NAME = ?, PRICE = ?, TAX = ?, OD_QTY = ? "
                                             "WHERE SG_CODE = ?"),
                           v, &r.error);
    if (!q.isActive())
        return r;
    // The statement ran but no row has this code; nothing was changed, so it returns without a
    // commit.
    if (q.numRowsAffected() <= 0) {
        r.status = StoreResult::Status::NoSuchCode;
        return r;
    }
    if (!tx.commit(&r.error))
        return r;
    r.status = StoreResult::Status::Done;
    return r;
}

StoreResult deleteRawMaterial(const QSqlDatabase& db, const QString& code)
{
    StoreResult r;
    // References are not looked at here; a caller that wants to warn about them asks
    // rawMaterialReferences first.
    QSqlQuery q = db::exec(db, QStringLiteral("DELETE FROM SCHEEMR WHERE SG_CODE = ?"), {code}, &r.error);
    if (!q.isActive())
        return r;
    r.status = q.numRowsAffected() > 0 ? StoreResult::Status::Done : StoreResult::Status::NoSuchCode;
    return r;
}

}  // namespace kesta::stock
