#pragma once
// One line of the bill grid: the test's price-list row (BNMK), the rate of the bill's
// patient type, and the fifteen cells a line holds. The new-bill screen and the screens
// that change a stored bill write lines through these functions.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kesta::billing {

// Grid columns of a bill line (column 0 holds the line number).
enum BillCol {
    ColName = 1, ColQty, ColRate, ColAmount, ColTsCode, ColGsCode, ColTsType, ColTCode, ColDrcp,
    ColDline, ColHeading, ColGroup, ColGroupCode, ColShortDes, ColPlace,
    BillLineCols = 15
};

// The columns of the test's codes, which the test master gives a line: what is typed on a
// grid never goes into them (the report desk finds a line's template by them).
constexpr bool isCodeColumn(int col) { return col >= ColTsCode && col <= ColTCode; }

// The patient types, in list order; each picks its own price column.
QStringList patientTypes();
bool isPatientType(const QString& typed);

// The fixed titles of the stored-bill screens' title list, in list order; the first is one
// blank, each other ends in one blank.
QStringList fixedTitles();

// A billable test as the price list holds it.
struct PriceRow {
    QString TEST_NAME, TEST_CODE, TS_CODE, GS_CODE, TS_TYPE, TEST_HEADING, TEST_GROUP,
        TEST_GROUP_CODE, DSHORT_DES, TEST_PLACE;
    QVariant T_CODE, DLINE, PRICE, PRICE_CGS, PRICE_LAB;
};

// The first price-list row (in stored order) of that name; of that test code.
std::optional<PriceRow> findTestByName(const QSqlDatabase& db, const QString& name, QString* error = nullptr);
std::optional<PriceRow> findTestByCode(const QSqlDatabase& db, const QString& code, QString* error = nullptr);
// Whether some test's code begins with the text (blanks around it ignored): a code being
// typed or scanned in the test-name cell.
bool isTestCodePrefix(const QSqlDatabase& db, const QString& text);

// The rate of the patient type (blanks around it ignored, letter case counting):
// GENERAL → PRICE, CGS → PRICE_CGS, LAB → PRICE_LAB; none for any other type.
std::optional<float> rateFor(const PriceRow& test, const QString& patientType);

// A single-precision number as the grid writes it: up to seven significant digits, no
// trailing zeros ("150", "62.5").
QString formatSingle(double v);

// The fifteen cells of a new line (index 0 = column 1): quantity 1, the rate, the
// amount by the line rule of lineAmount, the commission percentage; " " for a missing group, short description and place,
// "0" for a missing group code and DLINE.
QStringList lineCells(const PriceRow& test, float rate, int commission);

// Quantity times rate brought to the nearest whole number (a half away from zero), as
// text: the amount of a line after its quantity or rate was typed. Both are read as typed
// amounts ("1,500" is 1500); empty when either is no amount.
QString lineAmount(const QString& quantity, const QString& rate);

// The amount of a line whose amount cell was typed: the typed amount brought to a whole
// number by the same rule (62.50 is 63), so a typed amount makes a line like any other.
// The text stays as typed when it is empty or no amount.
QString typedLineAmount(const QString& typed);

}  // namespace kesta::billing
