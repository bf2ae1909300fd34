#pragma once
// The tests sold in a date range: the summary (each test of the test master with the
// quantity and the amount billed), the details (each bill line of one test or of every test)
// and the sale lines of the range with the doctors' commission.
//
// A cancelled bill's lines are left out of the summary; the details list them like any other
// line; in the sale lines they are listed with their mark and count for nothing. A test name matches the bill lines'
// name as a whole, letter case ignored.
#include "registers/SalesRegister.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace kesta::registers {

struct ItemSummaryRow {
    QString test;
    double quantity = 0;  // whole tests, halves to the even whole
    Paise rate = 0;    // the test master's general price today
    Paise amount = 0;  // what was billed for the test in the range
};

struct ItemSummary {
    // In the order of the test names; tests not sold, or billed for less than a whole rupee
    // (free tests), are left out.
    QList<ItemSummaryRow> rows;
    Paise total = 0;
    bool noTests = false;  // the test master holds no test at all
};

std::optional<ItemSummary> readItemSummary(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                           QString* error = nullptr);

struct ItemDetailLine {
    QString ref;
    QDate billDate;
    QString patient;
    QString doctor;
};

struct ItemDetailGroup {
    QString test;
    QList<ItemDetailLine> lines;  // by bill date, then reference number, then bill number
};

// The bill lines of the test named (a whole test name, letter case ignored), or of every
// test of the test master when the name is empty after trimming. Tests without a line in the
// range are left out.
std::optional<QList<ItemDetailGroup>> readItemDetails(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                                      const QString& test, QString* error = nullptr);

struct SaleLine {
    QString ref;
    QDate billDate;
    QString patient;
    int sl = 0;
    QString item;
    double quantity = 0;
    Paise rate = 0;
    Paise amount = 0;      // 0 for a line of a cancelled bill
    Paise commission = 0;  // the line's amount times its stored commission per cent
    QString remark;
    bool cancelled = false;
};

struct SaleLines {
    QList<SaleLine> lines;  // by bill number, then line number
    Paise subTotal = 0;
    Paise commission = 0;
    Paise total() const { return subTotal - commission; }
};

// The sale lines of the range; with a doctor (blanks around it and around the stored name
// ignored) only that doctor's lines.
std::optional<SaleLines> readSaleLines(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                       const QString& doctor, QString* error = nullptr);

}  // namespace kesta::registers
