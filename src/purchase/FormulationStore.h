#pragma once
// Formulations: for each test, the raw materials one batch of it consumes. Stored as frmu
// rows, one per raw material, with the test's name, quantity and unit repeated on each.
#include "purchase/PurchaseStore.h"

#include <QSqlDatabase>
#include <QStringList>
#include <optional>

namespace kesta::purchase {

struct Formulation {
    QString item;      // the test's name
    qint64 qty = 0;    // how much of the test the rows make
    QString unit;
    QList<PurchaseLine> lines;
};

QStringList testNames(const QSqlDatabase& db);
QStringList unitNames(const QSqlDatabase& db);
// The stored formulation of a test (names compared without regard to letter case); empty
// when it has no rows.
std::optional<Formulation> loadFormulation(const QSqlDatabase& db, const QString& item);
// Replaces the test's rows by the given lines in one write transaction; with no lines the
// test's formulation is removed. False with the reason when it failed (nothing changed).
bool saveFormulation(const QSqlDatabase& db, const Formulation& f, QString* error = nullptr);

}  // namespace kesta::purchase
