#include "common/Dates.h"

#include <QLocale>
#include <QRegularExpression>

namespace kesta {

std::optional<QDate> parseDmy(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString dmySlash(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString dmyDash(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }
QString ddMmmYyyy(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")); }
QString ddMmmmYyyy(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMMM-yyyy")); }
QString isoDate(const QDate& d) { return d.toString(Qt::ISODate); }

std::optional<QDate> fromIsoDate(const QString& text)
{
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

}  // namespace kesta
