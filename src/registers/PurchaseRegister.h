#pragma once
// The purchase and expense bills of a date range, and the profit and loss of the range.
//
// A purchase bill is the lines of one bill number; its date and name are the bill's header,
// repeated on every line. Bills come in bill-number order, their lines in line order.
// Amounts are summed exactly (in paise).
#include "registers/SalesRegister.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace kesta::registers {

struct PurchaseLine {
    QString item;
    Paise amount = 0;  // an empty amount counts as 0
};

struct PurchaseBill {
    qint64 billNo = 0;
    QDate billDate;
    QString name;  // the party's or the expense's name
    QList<PurchaseLine> lines;
    Paise total = 0;
};

struct PurchaseRegister {
    QList<PurchaseBill> bills;
    Paise total = 0;
};

// The purchase bills dated from..to (both days included); nullopt with the database's reason
// when the table cannot be read.
std::optional<PurchaseRegister> readPurchaseRegister(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                                     QString* error = nullptr);

struct ProfitAndLoss {
    Paise sale = 0;      // the line amounts of the bills of the range not cancelled
    Paise purchase = 0;  // the purchase and expense line amounts of the range
    Paise difference() const { return sale - purchase; }
};

std::optional<ProfitAndLoss> readProfitAndLoss(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                               QString* error = nullptr);

}  // namespace kesta::registers
