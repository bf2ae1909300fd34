#pragma once
// Dates as the desk types, shows, stores and queries them.
#include <QDate>
#include <QString>
#include <optional>

namespace kesta {

// A date typed as dd/mm/yyyy (one- or two-digit day and month, four-digit year; "-" and "."
// accepted as separators); empty when it is no real calendar date.
std::optional<QDate> parseDmy(const QString& text);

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
std::optional<QDate> fromIsoDate(const QString& text);

}  // namespace kesta
