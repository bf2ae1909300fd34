/*
 * Turns a price-list row into the text cells of a bill line and reckons the line's whole-number
 * amount. A lookup by name or code reads BNMK into a PriceRow, rateFor picks the price of the
 * patient type from it, and lineCells writes both out as cells. Amounts typed or recalculated
 * later go through lineAmount too, so a new line and an edited one round alike. Nothing is kept
 * between calls.
 */
#include "billing/BillLine.h"

#include "common/Amounts.h"
#include "common/Vb.h"
#include "data/Database.h"

#include <QSqlQuery>
#include <cmath>

namespace kesta::billing {

QStringList patientTypes() { return {QStringLiteral("GENERAL"), QStringLiteral("CGS"), QStringLiteral("LAB")}; }

// The match is exact once the blanks are trimmed, so "cgs" is refused. A type added to the list
// needs its own branch in rateFor, or it has no rate.
bool isPatientType(const QString& typed) { return patientTypes().contains(Trim(typed)); }

QStringList fixedTitles()
{
    return {QStringLiteral(" "),     QStringLiteral("Mr. "),   QStringLiteral("Mrs. "),   QStringLiteral("Miss "),
            QStringLiteral("Md. "),  QStringLiteral("Baby "),  QStringLiteral("Master ")};
}

namespace {
// firstRow reads these columns by position, 0 to 14, so a change of order here must be made there
// too.
const QString kColumns = QStringLiteral(
    "TEST_NAME, TEST_CODE, TS_CODE, GS_CODE, TS_TYPE, TEST_HEADING, TEST_GROUP, TEST_GROUP_CODE, "
    "DSHORT_DES, TEST_PLACE, T_CODE, DLINE, PRICE, PRICE_CGS, PRICE_LAB");

// The condition becomes part of the SQL text and must hold one placeholder, to which the value is
// bound. A failed query and a search without a match both give nullopt.
std::optional<PriceRow> firstRow(const QSqlDatabase& db, const QString& where, const QString& value, QString* error)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT %1 FROM BNMK WHERE %2 ORDER BY rowid LIMIT 1").arg(kColumns, where),
                           {value}, error);
    if (!q.isActive() || !q.next())
        return std::nullopt;
    auto text = [&q](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
    PriceRow r;
    r.TEST_NAME = text(0);
    r.TEST_CODE = text(1);
    r.TS_CODE = text(2);
    r.GS_CODE = text(3);
    r.TS_TYPE = text(4);
    r.TEST_HEADING = text(5);
    r.TEST_GROUP = text(6);
    r.TEST_GROUP_CODE = text(7);
    r.DSHORT_DES = text(8);
    r.TEST_PLACE = text(9);
    // These five stay variants so that a null is still known later: lineCells leaves a null T_CODE
    // empty but writes a null DLINE as "0".
    r.T_CODE = q.value(10);
    r.DLINE = q.value(11);
    r.PRICE = q.value(12);
    r.PRICE_CGS = q.value(13);
    r.PRICE_LAB = q.value(14);
    return r;
}

// A stored value that should be a number: its leading number, 0 when null.
double number(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : Val(v.toString());
}

QString orBlank(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; }
}  // namespace

std::optional<PriceRow> findTestByName(const QSqlDatabase& db, const QString& name, QString* error)
{
    return firstRow(db, QStringLiteral("TEST_NAME = ?"), name, error);
}

std::optional<PriceRow> findTestByCode(const QSqlDatabase& db, const QString& code, QString* error)
{
    // A blank code would otherwise match the first row whose TEST_CODE is blank.
    if (Trim(code).isEmpty())
        return std::nullopt;
    return firstRow(db, QStringLiteral("TRIM(TEST_CODE) = ?"), Trim(code), error);
}

bool isTestCodePrefix(const QSqlDatabase& db, const QString& text)
{
    const QString t = Trim(text);
    // With no text the query would compare zero characters and match any row that has a code.
    if (t.isEmpty())
        return false;
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT 1 FROM BNMK WHERE substr(TRIM(TEST_CODE), 1, ?) = ? LIMIT 1"),
                           {int(t.size()), t});
    return q.isActive() && q.next();
}

// A null price gives a rate of 0, not nullopt, which is kept for an unknown type.
std::optional<float> rateFor(const PriceRow& test, const QString& patientType)
{
    const QString t = Trim(patientType);
    if (t == QLatin1String("GENERAL"))
        return static_cast<float>(number(test.PRICE));
    if (t == QLatin1String("CGS"))
        return static_cast<float>(number(test.PRICE_CGS));
    if (t == QLatin1String("LAB"))
        return static_cast<float>(number(test.PRICE_LAB));
    return std::nullopt;
}

QString formatSingle(double v)
{
    const float f = static_cast<float>(v);
    // Seven digits hide the error of single precision: 33.3 is held as about 33.299999 and still
    // prints as "33.3".
    QString s = QString::number(static_cast<double>(f), 'g', 7);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

// The cells must stay in the order of BillCol. A rate of 62.5 gives "62.5" in the rate cell and
// "63" in the amount cell.
QStringList lineCells(const PriceRow& test, float rate, int commission)
{
    QStringList c;
    c << test.TEST_NAME                                   // 1
      << QStringLiteral("1")                              // 2 quantity
      << formatSingle(rate)                               // 3 rate
      // The amount follows the one line rule however the line was reached: a rate with
      // paise makes a whole amount, as a typed quantity or rate does.
      << lineAmount(QStringLiteral("1"), formatSingle(rate))  // 4 amount
      << test.TS_CODE << test.GS_CODE << test.TS_TYPE     // 5, 6, 7
      << (test.T_CODE.isNull() ? QString() : formatSingle(number(test.T_CODE)))  // 8
      << QString::number(commission)                      // 9
      << formatSingle(number(test.DLINE))                 // 10
      << test.TEST_HEADING                                // 11
      << orBlank(test.TEST_GROUP)                         // 12
      << (test.TEST_GROUP_CODE.isEmpty() ? QStringLiteral("0") : test.TEST_GROUP_CODE)  // 13
      << orBlank(test.DSHORT_DES)                         // 14
      << orBlank(test.TEST_PLACE);                        // 15
    return c;
}

QString lineAmount(const QString& quantity, const QString& rate)
{
    const TypedAmount q = readTypedAmount(quantity), r = readTypedAmount(rate);
    // A quantity or rate that is no amount gives the line no amount (it is then marked and
    // neither totalled nor saved) rather than one read from the text's first digits.
    if (!q.usable() || !r.usable())
        return QString();
    // A binary product can fall just short of a half: 1.005 x 100 comes out as 100.49999999999999.
    // Rounding to six decimals first makes it 100.5, which then goes up to 101 instead of down to
    // 100.
    const double product = q.value * r.value;
    // Rounded on the product as written in decimal, so 1.5 x 99 is 149 and 3 x 33.3 is 100.
    const double decimal = std::round(product * 1e6) / 1e6;
    return QString::number(static_cast<qint64>(std::round(decimal)));
}

QString typedLineAmount(const QString& typed)
{
    if (readTypedAmount(typed).kind != TypedAmount::Kind::Amount)
        return typed;
    // The quantity of 1 only borrows the rounding of lineAmount; the line's own quantity and rate
    // play no part.
    return lineAmount(QStringLiteral("1"), typed);
}

}  // namespace kesta::billing
