#pragma once
// The raw-material master SCHEEMR: one row per raw material, found by its code. The name is
// how purchase lines, formulations and issues name a raw material, so no two raw materials
// share a name (letter case ignored), and a rename or a deletion is told how many of those
// lines still name the raw material by its old name.
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kesta::stock {

struct RawMaterial {
    QString code, name, unit;
    double price = 0, tax = 0;
    std::optional<double> minimum;  // minimum stock; empty: never reordered
};

// The code proposed for a new raw material: one above the largest code's value (a code's
// value is the number its leading digits spell, 0 without one); 1 for an empty master.
// Empty when the master cannot be read or the largest code leaves no room.
std::optional<qint64> nextRawMaterialCode(const QSqlDatabase& db, QString* error = nullptr);

// The raw material of a code; empty when none has it (error set when the read failed).
std::optional<RawMaterial> findRawMaterial(const QSqlDatabase& db, const QString& code, QString* error = nullptr);

// Whether a raw material other than the one of exceptCode has this name (letter case ignored).
bool rawMaterialNameTaken(const QSqlDatabase& db, const QString& name, const QString& exceptCode);

// Purchase lines, formulation lines and issues that name a raw material.
int rawMaterialReferences(const QSqlDatabase& db, const QString& name);

struct StoreResult {
    enum class Status { Done, NameTaken, CodeTaken, NoSuchCode, Failed };
    Status status = Status::Failed;
    QString error;
    bool ok() const { return status == Status::Done; }
};

// Adds a raw material; refuses a name another row has and a code already in use (the row
// of that code is changed through update). One write transaction.
StoreResult saveRawMaterial(const QSqlDatabase& db, const RawMaterial& m);
// Changes the row of the code; refuses a name another row has. One write transaction.
StoreResult updateRawMaterial(const QSqlDatabase& db, const RawMaterial& m);
// Removes the row of the code.
StoreResult deleteRawMaterial(const QSqlDatabase& db, const QString& code);

// A stored single-precision figure as the boxes show it: up to seven significant digits,
// no grouping, no trailing zeros ("12.5", "0").
QString singleText(double v);

}  // namespace kesta::stock
