#pragma once
// Reads a written .xlsx back for the tests: the cells of each sheet with their values and
// fonts, and the column widths. An .xlsx is a zip of XML parts; the parts are taken out with
// the unzip program.
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace kesta::test {

struct ReadCell {
    QVariant value;  // QString for text, double for a number
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    QString numberFormat;  // the format code of a custom number format, e.g. "dd/mm/yyyy"
};

struct ReadSheet {
    QString name;
    QMap<QString, ReadCell> cells;  // by reference, "B1"
    QMap<int, double> widths;       // by column from 1
    // The cell at a reference; a default ReadCell (invalid value) when the sheet has none.
    ReadCell at(const QString& ref) const { return cells.value(ref); }
};

// The sheets in workbook order; empty with the reason when the file cannot be read.
std::optional<QList<ReadSheet>> readXlsx(const QString& path, QString* error = nullptr);

}  // namespace kesta::test
