/*
 * Turns typed and stored text into dates, and dates into text. Each reader answers an empty
 * optional rather than an invalid QDate, so callers need only one check. The two report readers
 * end in makeDate(), which widens short years; the bill and stored readers take the year as
 * written.
 */
#include "common/Dates.h"

#include "common/Vb.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace kesta {

namespace {

// A year of one or two digits is taken as 1930 to 2029, as dates were always typed.
int widenYear(int y)
{
    // 26 becomes 2026 and 85 becomes 1985; 150 stays as it is and makeDate() then refuses it.
    if (y >= 0 && y < 30)
        return 2000 + y;
    if (y >= 30 && y < 100)
        return 1900 + y;
    return y;
}

std::optional<QDate> makeDate(int day, int month, int year)
{
    year = widenYear(year);
    if (year < 1000)
        return std::nullopt;
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    // isDigit() also accepts the digits of other scripts, hence the limit to ASCII.
    for (const QChar c : s)
        if (!c.isDigit() || c.unicode() >= 128)
            return false;
    return true;
}

}  // namespace

std::optional<QDate> readBillDate(const QString& typed)
{
    // The two separators need not match: "1/3-2026" is read as 1 March 2026.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})\\s*$"));
    const auto m = re.match(typed);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QDate> readReportBoxDate(const QString& boxText)
{
    // Padding keeps the fixed positions valid for a short text: "15/03/26" has "26" and two blanks
    // as its year, which becomes 2026.
    const QString t = boxText.leftJustified(10, QLatin1Char(' '));
    if (Trim(t.mid(6, 4)).isEmpty())
        return std::nullopt;
    return makeDate(int(Val(t.mid(0, 2))), int(Val(t.mid(3, 2))), int(Val(t.mid(6, 4))));
}

std::optional<QDate> readReportShortDate(const QString& typed, const QDate& today)
{
    const int n = typed.size();
    if (n == 0)
        return std::nullopt;
    // Six characters are settled first, since by position "150326" would give "32" as its month.
    if (n == 6) {
        if (allDigits(typed))
            return makeDate(typed.mid(0, 2).toInt(), typed.mid(2, 2).toInt(), typed.mid(4, 2).toInt());
        const QStringList parts = typed.split(QLatin1Char('/'));
        if (parts.size() != 3 || !allDigits(parts[0]) || !allDigits(parts[1]) || !allDigits(parts[2]))
            return std::nullopt;
        return makeDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    }
    const int day = int(Val(typed.mid(0, 2)));
    int month = today.month();
    int year = today.year();
    if (n >= 3) {
        // Three characters: the third is the month; four or five: the month after the
        // separator; seven or more: the month as typed in characters 4 and 5, the year after.
        const QString m = n == 3 ? typed.mid(2, 1) : typed.mid(3, 2);
        // "153" gives "3" and "15/3" gives "3", but "15/3/26" gives "3/" and is refused: with
        // seven or more characters the month needs both its places.
        if (!allDigits(Trim(m)))
            return std::nullopt;
        month = Trim(m).toInt();
        // Up to five characters keep the year of today: "15/03" is 15 March of this year.
        if (n >= 7) {
            const QString y = typed.mid(6, 4);
            if (!allDigits(Trim(y)))
                return std::nullopt;
            year = int(Val(y));
        }
    }
    return makeDate(day, month, year);
}

std::optional<QDate> readStoredDate(const QString& text)
{
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// An invalid date comes out of each of these writers as an empty text.
QString dmySlash(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString dmyDash(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }
QString ddMmmYyyy(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")); }
QString ddMmmmYyyy(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMMM-yyyy")); }
QString isoDate(const QDate& d) { return d.toString(Qt::ISODate); }

}  // namespace kesta
