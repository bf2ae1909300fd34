#pragma once
// The stock register form's quick date: a date typed short into the box laid over a date box
// and completed from today. "5" is the 5th of this month; "053", "0511", "05/11" and "5/3"
// give day and month of this year; "051124" and "05/11/24" day, month and two-digit year;
// "05/11/2024" the whole date. The day is the leading number of the first two characters.
#include <QDate>
#include <QString>
#include <optional>

namespace kesta::stock {

// Empty when the text makes no real date (day 0, a day past the month's end, month 0 or
// above 12).
std::optional<QDate> readQuickDate(const QString& typed, const QDate& today);

// What the desk says when the typed text makes no date.
inline const QString kDateNotCorrect = QStringLiteral("DATE IS NOT CORRECT");

}  // namespace kesta::stock
