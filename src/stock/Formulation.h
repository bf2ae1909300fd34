#pragma once
// Loading a test's formulation from frmu (what a quantity of the test consumes of each raw
// material) and the unit box's type-ahead over the unit list, for the formulation form: it
// calls these and shows what they give.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QList>
#include <optional>

namespace kesta::stock {

struct FormulationLine {
    QString rawMaterial;  // rm_name
    float quantity = 0;   // rm_qty
    QString rate;         // rm_RATE as stored
    float amount = 0;     // rm_amount
    QString unit;         // rm_unIT
};

struct Formulation {
    QString test;      // item, letter case as stored
    QString quantity;  // qty: the quantity of the test the lines are for
    QString unit;      // UNIT
    QList<FormulationLine> lines;  // in the order they were saved
    float total = 0;   // the amounts summed
};

// The stored formulation of a test (its name matched ignoring letter case); empty when the
// test has none, and then a new formulation starts. error is set when the read failed.
std::optional<Formulation> loadFormulation(const QSqlDatabase& db, const QString& test, QString* error = nullptr);

// A single-precision figure as boxes, cells and labels show it ("2.5", "12", "0.75").
QString formulationNumber(float v);

// The unit box's search over the unit list as the user types.
struct UnitSearch {
    QString text;        // the unit search text
    QString lastPrefix;  // the start of it that last matched an entry
    int index = 0;       // the entry last matched (the list's current entry)

    // A typed character: appended, then the entries from the second on are tried; the first
    // whose start equals the text (letter case ignored) becomes current. With no match the
    // text falls back to the last matched prefix and the current entry stays.
    void type(QChar c, const QStringList& entries);
    // Backspace: the text loses its last character (blanks around it dropped first); the
    // current entry stays.
    void backspace();
};

}  // namespace kesta::stock
