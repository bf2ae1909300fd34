#pragma once
// The result grid as the calculations see it: one ResultRow per grid row, and the cells a
// calculation wants written. The calculations never touch the grid; the report form builds
// the rows from MF3, calls a calculation and applies what comes back, in order.
#include "common/Edition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kesta {
struct Settings;
}

namespace kesta::reports::calc {

// Columns of the result grid MF3 (15 columns, column 0 fixed; the older edition's grid has no
// report-name column and ends at the flag column).
namespace GridCol {
constexpr int Description = 1;
constexpr int Method = 2;
constexpr int Value = 3;        // the only column the user types into
constexpr int NormalRange = 4;
constexpr int LineType = 5;
constexpr int Unit = 6;
constexpr int Code = 7;         // row code: what Enter on the row does, and each calculation's roles
constexpr int TestCode = 8;
constexpr int GroupCode = 9;
constexpr int LineNo = 10;
constexpr int ReportType = 11;
constexpr int BillLine = 12;
constexpr int Highlight = 13;   // "1" when the value is shown red and bold
constexpr int ReportName = 14;
constexpr int Count = 15;
// The edition's last column: where Enter ends a row and what a save or load walks up to.
constexpr int lastFor(Edition edition) { return edition == Edition::Sms ? Highlight : ReportName; }
}  // namespace GridCol

// The cells of one grid row that the calculations and the range check read.
struct ResultRow {
    QString description;  // column 1
    QString value;        // column 3
    QString normalRange;  // column 4
    QString unit;         // column 6 (Enter in the last column reads it)
    QString code;         // column 7
    QString testCode;     // column 8 (the eGFR rows are found by it)

    // A row from the texts of its 15 cells (missing cells read as empty).
    static ResultRow fromCells(const QStringList& cells);
};

// How a write leaves the look of a VALUE cell.
enum class CellMark {
    Keep,       // colour and weight as they are
    Plain,      // black, regular
    Highlight,  // RGB(255, 100, 100), bold
};

struct CellWrite {
    int row = 0;
    int col = 0;
    std::optional<QString> text;  // new text of the cell; none keeps the text
    CellMark mark = CellMark::Keep;

    bool operator==(const CellWrite&) const = default;
};

// What one Enter on the grid hands back to the form.
struct CalcResult {
    QList<CellWrite> writes;  // applied in order
    int continueRow = 1;      // the row where entry continues
    int continueCol = -1;     // the column; -1 keeps the column where Enter was pressed
    QStringList messages;     // shown one by one in an OK box after the writes
};

// The settings the calculations read (columns of RPTSS, under their names).
struct CalcSettings {
    int D_HEAMTA_CAL = 0;  // red-cell indices: rows above the MCV row where the scan begins
    int D_CBC_CAL_YN = 0;  // red-cell indices run only when above 0
    int D_BILRU_CAL = 0;   // indirect bilirubin window
    int D_GLALR_CAL = 0;   // globulin and A:G ratio window
    int D_LIPID_CAL = 0;   // lipid window
    int D_HBA1C = 0;       // mean-glucose window
    int D_EGFR = 0;        // creatinine-clearance window
    int D_BLD_SCH = 0;     // NBLSCH window
    float D_HB_P = 0;      // haemoglobin per cent written only when above 0
    float D_HB_CNVF = 0;   // haemoglobin (g/dl) that counts as 100 per cent
    // The older edition knows no haemoglobin per cent, eGFR or NBLSCH rows (Enter on such a
    // row only moves down) and its grid ends at the flag column.
    Edition edition = Edition::Barcode;

    static CalcSettings from(const kesta::Settings& s, Edition edition = Edition::Barcode);
};

// What the calculations need of the report header.
struct PatientFacts {
    QString ageText;      // the age box txtage, as typed
    bool female = false;  // the header's current sex
    QString ageUnit;      // the age-unit-and-sex box txtyfm ("Yrs./M", "Months/F")
};

// Form-level values of the differential count. They belong to the bill in the grid: the
// form resets them ({}) whenever a bill is loaded.
struct DifferentialState {
    float tlc = 0;          // total leukocyte count from the last "Y*" row
    float tot = 0;          // sum of the five percentages of the last check
    float dfv[5] = {0, 0, 0, 0, 0};  // absolute counts of the last check
};

}  // namespace kesta::reports::calc
