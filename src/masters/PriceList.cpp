/*
 * Turns the priced tests of BNMK into an .xlsx workbook and opens it for the user. exportPriceList
 * drives the chain: readPriceListRows collects the rows, priceListWorkbook lays them out, and the
 * result is saved under the path got from newExportPath. The steps that can fail hand back an
 * error text, and exportPriceList alone shows messages.
 */
#include "masters/PriceList.h"

#include "common/Dates.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/forms/Prompter.h"

#include <QFile>
#include <QSqlQuery>

namespace kesta {

namespace {

const CellFont kLabName{QStringLiteral("Arial"), 14, true};
const CellFont kTitle{QStringLiteral("Arial"), 12, true};
const CellFont kHeading{QStringLiteral("Arial"), 14, true};
const CellFont kBody{QStringLiteral("Arial"), 11, false};

// Column 1 gets a width but no text, so it acts as a left margin.
constexpr int kColName = 2;   // B
constexpr int kColPrice = 3;  // C
constexpr int kFirstRow = 6;

}  // namespace

bool readPriceListRows(const QSqlDatabase& data, QList<PriceListRow>* rows, QString* error)
{
    // Cleared first, so that a failed read leaves an empty list and not the rows of an earlier
    // call.
    rows->clear();
    // The comparison also drops tests whose PRICE is NULL.
    QSqlQuery q = db::exec(data,
                           QStringLiteral("SELECT TEST_NAME, PRICE FROM BNMK WHERE PRICE > 0 ORDER BY TEST_NAME"),
                           {}, error);
    // Inactive means the statement failed. A query that finds no test is still active and ends in
    // true with an empty list.
    if (!q.isActive())
        return false;
    while (q.next())
        rows->append({q.value(0).toString(), q.value(1)});
    return true;
}

Workbook priceListWorkbook(const QString& labName, const QDate& day, const QList<PriceListRow>& rows)
{
    Workbook wb;
    Worksheet* s = wb.addSheet(QStringLiteral("PRICE LIST"));
    s->setColumnWidth(1, 4);
    s->setColumnWidth(kColName, 48);
    s->setColumnWidth(kColPrice, 12);

    s->setCell(1, kColName, labName);
    s->setFont(1, kColName, kLabName);
    s->setCell(2, kColName, QStringLiteral("PRICE LIST  DATED   ") + dmyDash(day));
    s->setFont(2, kColName, kTitle);
    s->setCell(4, kColName, QStringLiteral("TEST NAME"));
    s->setFont(4, kColName, kHeading);
    s->setCell(4, kColPrice, QStringLiteral("PRICE"));
    s->setFont(4, kColPrice, kHeading);

    // Row 5 stays blank under the headings; the third test, for example, lands in row 8.
    int row = kFirstRow;
    for (const PriceListRow& r : rows) {
        s->setCell(row, kColName, r.testName);
        s->setFont(row, kColName, kBody);
        s->setCell(row, kColPrice, r.price);
        s->setFont(row, kColPrice, kBody);
        ++row;
    }
    return wb;
}

bool exportPriceList(const QSqlDatabase& data, QString* writtenPath, const QDate& day)
{
    QList<PriceListRow> rows;
    QString error;
    if (!readPriceListRows(data, &rows, &error)) {
        MsgBox(QStringLiteral("COULD NOT READ THE TESTS: ") + error, Prompter::Icon::Critical);
        return false;
    }
    if (rows.isEmpty()) {
        MsgBox(QStringLiteral("NO DATA FOUND"));
        return false;
    }
    const QString path = newExportPath(QStringLiteral("PRICELIST"), QStringLiteral(".xlsx"), &error);
    // With an empty path the save is not tried, and error still holds the reason from
    // newExportPath.
    if (path.isEmpty() || !priceListWorkbook(S().G_D_COMP_NAME, day, rows).save(path, &error)) {
        if (!path.isEmpty())
            QFile::remove(path);  // the empty file that claimed the name
        MsgBox(QStringLiteral("COULD NOT SAVE THE PRICE LIST: ") + error, Prompter::Icon::Critical);
        return false;
    }
    // Set only once the save has succeeded; on the failure paths the caller's string stays as it
    // was.
    if (writtenPath)
        *writtenPath = path;
    // Without a spreadsheet program the list is still there; the user is told where.
    if (!openInSpreadsheetProgram(path))
        MsgBox(QStringLiteral("PRICE LIST SAVED AS ") + path);
    return true;
}

}  // namespace kesta
