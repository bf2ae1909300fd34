#pragma once
// What the register sheets write their cells with: one set of fonts for every register, and
// values as the cells take them (amounts and reference numbers as numbers, dates as dates, a
// missing date as an empty cell).
#include "platform/workbook/Workbook.h"
#include "registers/SalesRegister.h"

#include <QRegularExpression>
#include <QVariant>

namespace kesta::registers {

inline const CellFont kLabName{QStringLiteral("Arial"), 14, true};
inline const CellFont kTitle{QStringLiteral("Arial"), 12, true};
inline const CellFont kHeading{QStringLiteral("Arial"), 10, true};
inline const CellFont kData{QStringLiteral("Arial"), 9, false};
inline const CellFont kBillTotal{QStringLiteral("Arial"), 9, true};
inline const CellFont kGrandTotal{QStringLiteral("Arial"), 12, true};
// An amount of the dues collected, in the size of the totals below it.
inline const CellFont kCollected{QStringLiteral("Arial"), 12, false};

// The mark a cancelled bill shows in its REMARK column.
inline const QString kCancelled = QStringLiteral("CANCELLED");

inline QVariant money(Paise p) { return rupees(p); }
// A reference number as the number it is, so that a spreadsheet sums and sorts the column;
// one that is no plain whole number (a leading nought, a letter) stays the text it is, so the
// cell shows what the bill shows.
inline QVariant reference(const QString& ref)
{
    static const QRegularExpression plain(QStringLiteral("^(0|[1-9][0-9]{0,14})$"));
    const QString t = ref.trimmed();
    return plain.match(t).hasMatch() ? QVariant(t.toLongLong()) : QVariant(ref);
}
inline QVariant whole(qint64 v) { return QVariant(static_cast<qlonglong>(v)); }
inline QVariant day(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

}  // namespace kesta::registers
