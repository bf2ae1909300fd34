#pragma once
// Spreadsheet workbooks for the desk's exports (price list, registers, dues list...).
//
// A Workbook is built in memory, sheet by sheet, cell by cell, and written as a real .xlsx
// file by save(). Cells are addressed by row and column counted from 1, as the desk's
// spreadsheet automation addressed them: cell(1, 2) is B1. Each cell may carry its own font
// (name, size, bold), set after its value as the automation did; a cell without a font takes
// the workbook's default font.
//
// openInSpreadsheetProgram() hands a saved file to the desktop's spreadsheet program. Tests
// install an opener of their own, so that no program is ever started from a test.
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <deque>
#include <functional>
#include <optional>

namespace kesta {

// A cell's font; an empty name keeps the default font's name.
struct CellFont {
    QString name;
    double size = 11;
    bool bold = false;
    bool operator==(const CellFont&) const = default;
};

class Worksheet {
public:
    // Largest row and column a sheet has.
    static constexpr int MaxRow = 1048576;
    static constexpr int MaxColumn = 16384;

    explicit Worksheet(QString name) : name_(std::move(name)) {}
    QString name() const { return name_; }

    // Writes a value: a number (any numeric QVariant) is stored as a number, a valid QDate as
    // a date shown dd/mm/yyyy, anything else as its text; an invalid or null value empties
    // the cell. False when the address lies
    // outside the sheet.
    bool setCell(int row, int column, const QVariant& value);
    // Sets the font of one cell (its value stays). False when the address lies outside.
    bool setFont(int row, int column, const CellFont& font);
    // The value and the font together, as setCell then setFont; a sheet written row by row
    // (a year's register holds millions of cells) adds each cell at its end without a search.
    bool setCell(int row, int column, const QVariant& value, const CellFont& font);
    // Width of a column in characters of the default font. False for a column outside.
    bool setColumnWidth(int column, double width);

    struct Cell {
        QVariant value;
        std::optional<CellFont> font;
    };
    // Cells by (row, column), both from 1.
    const QMap<QPair<int, int>, Cell>& cells() const { return cells_; }
    const QMap<int, double>& columnWidths() const { return widths_; }

private:
    static bool inside(int row, int column);
    QString name_;
    QMap<QPair<int, int>, Cell> cells_;
    QMap<int, double> widths_;
};

class Workbook {
public:
    // Adds a sheet; an empty name gives "Sheet1", "Sheet2"... Sheet names follow the
    // spreadsheet's rules (at most 31 characters, none of []:*?/\, unique ignoring case);
    // a name that breaks them is refused with nullptr. The sheet stays where it is while
    // more sheets are added.
    Worksheet* addSheet(const QString& name = {});
    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    Worksheet& sheet(int index) { return sheets_.at(static_cast<size_t>(index)); }
    const Worksheet& sheet(int index) const { return sheets_.at(static_cast<size_t>(index)); }

    // Writes the workbook to path (an existing file is replaced). On failure the reason is
    // given and no half-written file is left behind.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    std::deque<Worksheet> sheets_;
};

// A new, unused file name in the exports folder: baseName, the date and time, and a number
// when that name is taken ("PRICELIST_20260317_101500_2.xlsx"). The file is created empty so
// that a second export in the same second cannot take the same name. Empty on failure.
QString newExportPath(const QString& baseName, const QString& suffix, QString* error = nullptr);

// Whether the desktop names a program for files of this kind. The desktop's opener is
// started detached and cannot report that nothing opened a file, so it is asked first;
// where the desktop cannot be asked, the opener is trusted.
bool desktopHasProgramFor(const QString& path);
// Opens a saved workbook in the desktop's spreadsheet program; false when none could (the
// desktop names no program for workbooks, or its opener failed).
bool openInSpreadsheetProgram(const QString& path);
using SpreadsheetOpener = std::function<bool(const QString& path)>;
// Replaces the desktop opener (tests record the path instead); an empty opener restores it.
void setSpreadsheetOpener(SpreadsheetOpener opener);

}  // namespace kesta
