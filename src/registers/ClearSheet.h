#pragma once
// CLEAR EXCEL SHEET on the lab's own workbook: the top-left block of its active sheet is
// emptied and given plain Arial 10, everything else in the workbook stays as the lab made it.
//
// The workbook (the older binary .xls or an .xlsx) is read and written by LibreOffice, run
// without a window: it turns a copy into a flat OpenDocument spreadsheet (one XML file), the
// block is emptied there, and LibreOffice turns the result back into a workbook of the lab's
// kind. The lab's file itself is never written: the blanked copy goes to the exports folder,
// to be opened and, if the lab wishes, saved over its own file.
#include <QByteArray>
#include <QString>

#include <optional>

namespace kesta::registers {

// Empties rows 1..rows of columns 1..columns of the active sheet (the first sheet when the
// document names none) of a flat OpenDocument spreadsheet: values, formulas and text go, and
// each cell takes a plain Arial 10 style. Cells outside the block keep what they hold.
// nullopt, with the reason, when the text is no spreadsheet of that kind.
std::optional<QByteArray> blankBlockInFlatSpreadsheet(const QByteArray& fods, int rows, int columns,
                                                      QString* error = nullptr);

// The lab's workbook with its block blanked, written under a new name in the exports folder
// (the same kind of file as the lab's). Empty, with the reason, when LibreOffice is missing
// or could not read or write the workbook.
QString blankedCopyOfWorkbook(const QString& labsWorkbook, int rows, int columns, QString* error = nullptr);

}  // namespace kesta::registers
