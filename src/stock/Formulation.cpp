/*
 * Reads a test's formulation from frmu and runs the unit box's type-ahead. Each row repeats the
 * test, quantity and unit beside one raw material, so these come from the first row, while each
 * row adds a line and its amount. UnitSearch carries its state from one keystroke to the next.
 */
#include "stock/Formulation.h"

#include "common/Vb.h"
#include "data/Database.h"

#include <QSqlQuery>
#include <QVariant>

namespace kesta::stock {

QString formulationNumber(float v)
{
    const QString s = QString::number(static_cast<double>(v), 'g', 7);
    // Seven digits in 'g' form turn to an exponent for large figures: 12345678 gives
    // "1.234568e+07", which reaches plainNumber as 12345680.
    if (s.contains(QLatin1Char('e')))
        return plainNumber(s.toDouble());
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

std::optional<Formulation> loadFormulation(const QSqlDatabase& db, const QString& test, QString* error)
{
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT item, qty, UNIT, rm_name, rm_qty, rm_RATE, rm_amount, rm_unIT "
                                          "FROM frmu WHERE item = ? ORDER BY rowid"),
                           {test}, error);
    // This next() already stands on the first row, so the loop below advances at its end.
    if (!q.isActive() || !q.next())
        return std::nullopt;
    Formulation f;
    f.test = q.value(0).toString();
    f.quantity = q.value(1).toString();
    f.unit = q.value(2).toString();
    do {
        FormulationLine l;
        l.rawMaterial = q.value(3).toString();
        l.quantity = static_cast<float>(Val(q.value(4).toString()));
        l.rate = q.value(5).toString();
        l.amount = static_cast<float>(Val(q.value(6).toString()));
        l.unit = q.value(7).toString();
        f.total += l.amount;
        f.lines << l;
    } while (q.next());
    return f;
}

void UnitSearch::type(QChar c, const QStringList& entries)
{
    text += c;
    const QString wanted = RTrim(text).toLower();
    const int typedLength = int(RTrim(text).size());
    // Entry 0 is never tried. With "", "KG", "LTR", typing k makes KG current; a following x
    // matches nothing and the text returns to "k".
    for (int i = 1; i < entries.size(); ++i) {
        if (entries[i].left(typedLength).toLower() == wanted) {
            lastPrefix = text.left(typedLength);
            index = i;
            return;
        }
    }
    text = lastPrefix;
}

void UnitSearch::backspace()
{
    const QString trimmed = Trim(text);
    text = trimmed.isEmpty() ? QString() : trimmed.left(trimmed.size() - 1);
    lastPrefix = text;
}

}  // namespace kesta::stock
