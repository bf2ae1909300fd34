#pragma once
// Dates as the desk types, shows, stores and queries them.
//
// The desks read typed dates by different rules, and users rely on each: the bill screens
// take a whole dd/mm/yyyy date, the report desk reads its masked date box by character
// position and takes short forms ("15", "15/3"). Each reader is named after the desk whose
// rule it is.
#include <QDate>
#include <QString>
#include <optional>

namespace kesta {

// ---- readers ------------------------------------------------------------------------------

// The bill screens' rule: a date typed as dd/mm/yyyy (one- or two-digit day and month,
// four-digit year; "-" and "." accepted as separators, blanks around it allowed); empty
// when it is no real calendar date.
std::optional<QDate> readBillDate(const QString& typed);

// The report desk's date box: the day in characters 1-2, the month in 4-5, the year in 7-10
// (a two-digit year is widened to 1930-2029); empty when that is no date.
std::optional<QDate> readReportBoxDate(const QString& boxText);

// The report desk's short form of a reporting date: "15" the 15th of this month, "153" and
// "15/3" the 15th of March of this year, "15/03/2026" in full; six characters are day, month
// and two-digit year ("150326" or "5/3/26"). Empty when the text makes no real date.
std::optional<QDate> readReportShortDate(const QString& typed, const QDate& today);

// A date as stored in the database (ISO text, anything after the date ignored).
std::optional<QDate> readStoredDate(const QString& text);

// ---- writers ------------------------------------------------------------------------------

// "17/12/2026": how a date box shows a date.
QString dmySlash(const QDate& d);
// "17-12-2026": how dates are written into texts and registers.
QString dmyDash(const QDate& d);
// "17-Dec-2026": the DD-MMM-YYYY query form (English month names whatever the locale).
QString ddMmmYyyy(const QDate& d);
// "17-December-2026": the DD-MMMM-YYYY form used where numbers are drawn by date.
QString ddMmmmYyyy(const QDate& d);
// ISO text stored in the database: "2026-12-17".
QString isoDate(const QDate& d);

}  // namespace kesta
