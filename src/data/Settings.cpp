/*
 * Moves one database row into typed program-wide fields. The list in SettingsColumns.def is
 * expanded here into the column list, the read by name and the write by name, so all three agree
 * on columns and kinds. A load walks the column list of the current edition, finds each column in
 * the record, swaps a Null for its default where there is one, and passes the value to the write
 * by name. There the field's type picks the conversion, and a value that fails leaves its field as
 * it was.
 */
#include "data/Settings.h"

#include "common/Log.h"
#include "common/Vb.h"
#include "data/Database.h"

#include <QMetaType>
#include <QSqlField>
#include <QSqlQuery>
#include <cmath>
#include <optional>

namespace kesta {

// Built on the first call and shared from then on; until a load succeeds, number fields hold 0 and
// texts are empty.
Settings& S()
{
    static Settings s;
    return s;
}

QList<SettingColumn> settingColumns(Edition edition)
{
    using K = SettingColumn::Kind;
    static const QList<SettingColumn> all = {
#define KESTA_KIND_I16 K::Int16
#define KESTA_KIND_I32 K::Int32
#define KESTA_KIND_SGL K::Single
#define KESTA_KIND_TXT K::Text
#define KESTA_KIND_DROP K::Dropped
#define KESTA_SETTING(column, name, kind, newer) {QStringLiteral(#column), KESTA_KIND_##kind, newer != 0},
#include "data/SettingsColumns.def"
#undef KESTA_SETTING
    };
    // Other editions get the list without the entries marked newer, so their load does not log a
    // warning for columns their row never had.
    if (edition == Edition::Barcode)
        return all;
    QList<SettingColumn> older;
    for (const SettingColumn& c : all)
        if (!c.newerOnly)
            older << c;
    return older;
}

namespace {

bool isNumberType(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Null is tested first because a Null of a number type would otherwise convert to 0 and overwrite
// the field.
std::optional<double> numberOf(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    if (isNumberType(v))
        return v.toDouble();
    return toNumber(v.toString());
}

// Writes out only on success; the callers leave their variable unset until then, so they must
// check the result before using it.
bool convertWhole(const QVariant& v, qint64 min, qint64 max, qint64& out)
{
    const auto n = numberOf(v);
    if (!n)
        return false;
    const auto w = toWhole(*n, min, max);
    if (!w)
        return false;
    out = *w;
    return true;
}

bool assign(int16_t& field, const QVariant& v)
{
    qint64 w;
    if (!convertWhole(v, INT16_MIN, INT16_MAX, w))
        return false;
    field = static_cast<int16_t>(w);
    return true;
}

bool assign(int32_t& field, const QVariant& v)
{
    qint64 w;
    if (!convertWhole(v, INT32_MIN, INT32_MAX, w))
        return false;
    field = static_cast<int32_t>(w);
    return true;
}

bool assign(float& field, const QVariant& v)
{
    const auto n = numberOf(v);
    // The bound sits just under the largest float. A value such as 1e39 is refused here, since
    // casting a double outside the float range is undefined.
    if (!n || std::fabs(*n) > 3.402823e38)
        return false;
    field = static_cast<float>(*n);
    return true;
}

bool assign(QString& field, const QVariant& v)
{
    if (v.isNull())
        return false;
    // Numbers become text with at most 15 significant digits, which hides binary rounding: 0.1 +
    // 0.2 gives "0.3", and 3.0 gives "3".
    if (isNumberType(v)) {
        field = QString::number(v.toDouble(), 'g', 15);
        return true;
    }
    field = v.toString();
    return true;
}

// The five columns that have a value when they hold Null.
QVariant nullDefault(const QString& column)
{
    // These comparisons respect case, unlike the lookups in value and set, so callers must pass
    // the name as the column list spells it.
    if (column == QLatin1String("D_DIS_PER")) return 0;
    if (column == QLatin1String("D_FRM_CL_SHOW")) return QStringLiteral("0");
    if (column == QLatin1String("D_FT_ST1") || column == QLatin1String("D_FT_ST2")
        || column == QLatin1String("D_FT_ST3"))
        return QStringLiteral(" ");
    // An invalid variant means there is no default; callers test isValid, as 0 and a single space
    // are real defaults.
    return {};
}

}  // namespace

bool hasNullDefault(const QString& column) { return nullDefault(column).isValid(); }

QVariant Settings::value(const QString& column) const
{
#define KESTA_VALUE_I16(name) return QVariant(static_cast<int>(name));
#define KESTA_VALUE_I32(name) return QVariant(static_cast<int>(name));
#define KESTA_VALUE_SGL(name) return QVariant(static_cast<double>(name));
#define KESTA_VALUE_TXT(name) return QVariant(name);
#define KESTA_VALUE_DROP(name) return QVariant();
#define KESTA_SETTING(column_, name, kind, newer) \
    if (column.compare(QLatin1String(#column_), Qt::CaseInsensitive) == 0) { KESTA_VALUE_##kind(name) }
#include "data/SettingsColumns.def"
#undef KESTA_SETTING
    return {};
}

// The list expands to one comparison per column, and the matching one returns at once. A dropped
// column reports success though nothing is stored, so only an unknown name or a failed conversion
// gives false.
bool Settings::set(const QString& column, const QVariant& v)
{
#define KESTA_SET_I16(name) return assign(name, v);
#define KESTA_SET_I32(name) return assign(name, v);
#define KESTA_SET_SGL(name) return assign(name, v);
#define KESTA_SET_TXT(name) return assign(name, v);
#define KESTA_SET_DROP(name) return true;
#define KESTA_SETTING(column_, name, kind, newer) \
    if (column.compare(QLatin1String(#column_), Qt::CaseInsensitive) == 0) { KESTA_SET_##kind(name) }
#include "data/SettingsColumns.def"
#undef KESTA_SETTING
    return false;
}

void loadSettingsRecord(const QSqlRecord& record, Settings& settings)
{
    for (const SettingColumn& c : settingColumns(G().edition)) {
        const int index = record.indexOf(c.column);  // names are matched ignoring case
        if (index < 0) {
            logWarning(QStringLiteral("settings: column %1 is missing; value kept").arg(c.column));
            continue;
        }
        // Tested after the lookup, so a dropped column that is absent is still logged, while its
        // content, Null included, is ignored.
        if (c.kind == SettingColumn::Kind::Dropped)
            continue;
        QVariant v = record.value(index);
        if (v.isNull()) {
            const QVariant d = nullDefault(c.column);
            if (!d.isValid()) {
                logWarning(QStringLiteral("settings: column %1 is empty; value kept").arg(c.column));
                continue;
            }
            // The default takes the same conversion as a stored value, so it need not match the
            // field's type.
            v = d;
        }
        if (!settings.set(c.column, v))
            logWarning(QStringLiteral("settings: column %1 holds \"%2\", which does not convert; value kept")
                           .arg(c.column, v.toString().left(60)));
    }
}

bool loadSettings(QSqlDatabase database, Settings& settings)
{
    // Set before the query, so it holds even when the read fails.
    G().MENU_LEVEL = 15;
    G().CONN_OPEN = -1;
    bool read = false;
    QString error;
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT * FROM RPTSS"), {}, &error);
    if (q.isActive()) {
        // Success means the statement ran: an empty table also returns true, with a warning and
        // the old values.
        read = true;
        if (q.next())
            loadSettingsRecord(q.record(), settings);
        else
            logWarning(QStringLiteral("settings: the settings row is missing; values kept"));
    } else {
        logWarning(QStringLiteral("settings: cannot read the settings row: %1").arg(error));
    }
    // Reached on both the success and the failure path, so CONN_OPEN is -1 only while the row is
    // being read.
    G().CONN_OPEN = 0;
    return read;
}

}  // namespace kesta
