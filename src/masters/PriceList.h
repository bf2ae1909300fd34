#pragma once
// The price list: every billable test with its general rate, headed by the laboratory's name
// and the day's date, written as a workbook into exports/ and opened in the desktop's
// spreadsheet program. The test-name master's PRICE LIST button calls exportPriceList on its
// own connection to the data file.
#include "platform/workbook/Workbook.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace kesta {

struct PriceListRow {
    QString testName;
    QVariant price;  // as stored
};

// The tests whose general rate PRICE is above 0, in test-name order. False with the reason
// when BNMK cannot be read.
bool readPriceListRows(const QSqlDatabase& data, QList<PriceListRow>* rows, QString* error);

// The sheet as the printed list looks: laboratory name in B1, the dated title in B2, the
// headings in row 4 and one test per row from row 6.
Workbook priceListWorkbook(const QString& labName, const QDate& day, const QList<PriceListRow>& rows);

// Reads the tests, writes the workbook under a new name in exports/ and opens it. With no
// test priced above 0 it tells the user "NO DATA FOUND" and writes nothing. Every failure is
// told to the user. True when a workbook was written (its path in writtenPath).
bool exportPriceList(const QSqlDatabase& data, QString* writtenPath = nullptr,
                     const QDate& day = QDate::currentDate());

}  // namespace kesta
