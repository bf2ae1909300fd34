#pragma once
// The dues list: for a range of bill dates, every bill with what was paid on it and what is
// still owed, then the dues collected in the range, each part closed by a TOTAL row.
//
// A bill's figures are those its stored rows give (billing/BillFigures.h), so the paid amount
// and the due include every receipt collected after billing, whatever its date, and the
// list agrees with the bill screens, the registers and the dues collection. A bill appears
// once among the bills, and each receipt dated in the range once among the collections, on
// the day it was received. A bill paid beyond its net owes nothing: its refund stands in the
// refund column (the refunds' total on the bills' TOTAL row) and its sale amount is the cash
// kept, the payment less the refund, so the money taken is what the drawer holds. Cancelled
// bills are listed with their mark in place of the due and without their gross, net or due,
// which count in no total; the money taken on them is money taken all the same: the cash
// kept of the payment at billing stands as the sale amount, and each receipt is listed with
// the mark, all of it counted in the totals. A receipt whose bill was deleted or purged shows
// the bill as the receipt recorded it (its net and what was paid on it by then) and owes no
// due: "BILL DELETED" stands in the due's place.
//
// The listing is plain rows of texts, in the places the form's grid shows them (index 0 is
// grid row 1); the printed list is made from the same rows, so the screen and the paper
// never differ.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kesta {
class Report;
}

namespace kesta::billing {

// Columns of a listing row, 1 to 12, as the grid numbers them. A bill's row reads gross -
// discount + collection charge = net, as the sales registers show it.
enum DuesListColumn {
    DlRef = 1, DlDate, DlName, DlGross, DlDiscount, DlCharge, DlNet, DlPaid, DlDue, DlSale, DlReceived, DlGrand,
    DlColumns = DlGrand
};

// The headings of columns 1 to 12.
QStringList duesListHeadings();

struct DuesListRow {
    enum class Kind { Blank, Bill, BillsTotal, Caption, Collection, Total };
    Kind kind = Kind::Blank;
    qint64 billNo = 0;     // Bill and Collection rows
    bool cancelled = false;
    QStringList cells;     // DlColumns texts; cells[c - 1] is column c, "" where nothing is written
    QString cell(int column) const { return cells.value(column - 1); }
};

struct DuesListing {
    QDate from, to;
    QList<DuesListRow> rows;
    // Rupees with the paise of the payments and receipts they add.
    double saleTotal = 0;      // kept of the payments at billing on the bills of the range, cancelled too
    double chargeTotal = 0;    // the collection charges of the live bills of the range
    double duesTotal = 0;      // still owed on the live bills of the range
    double refundTotal = 0;    // paid beyond their nets on those bills, and given back
    double receivedTotal = 0;  // dues collected in the range, on cancelled bills too
    double grandTotal = 0;     // all money taken in the range: sale plus collected
    int billCount = 0;
    int collectionCount = 0;  // receipts
};

// What a cancelled bill shows in place of its due.
inline const QString kCancelledDue = QStringLiteral("CANCELLED");
// What a receipt whose bill was deleted or purged shows in place of a due: it owes none.
inline const QString kBillGoneDue = QStringLiteral("BILL DELETED");

// The listing of bills dated from..to (both included) and of the dues collected in that
// range. discountIsPercent is the setting D_DIS_PER. nullopt, with the reason in *error,
// when the data cannot be read: the desk must never take a half-read list for the truth.
std::optional<DuesListing> listDues(const QSqlDatabase& db, const QDate& from, const QDate& to,
                                    bool discountIsPercent, QString* error = nullptr);

// A date typed into the list's date editor: the day alone ("16", this month), day and month
// ("163", "1603", "16/03", this year), day, month and two-digit year ("160324", "16/03/24")
// or the whole date ("16/03/2024"); any character stands in a separator's place. A two-digit
// year 0-29 is 2000-2029, 30-99 is 1930-1999. Empty when the text makes no real date, and
// when the month's place holds anything but digits ("16/3/2024": the month is ambiguous).
std::optional<QDate> readDuesListDate(const QString& typed, const QDate& today);

// "DUES LIST FROM 16/03/2024 TO 18/03/2024".
QString duesListTitle(const DuesListing& listing);

// The listing on its printed layout (RPTDULIST): the laboratory's letterhead from the
// settings and the range on every page, the headings on every page, one line per listing
// row, the totals at the end. nullptr (reason in *error) when the layout cannot be loaded.
std::unique_ptr<Report> duesListReport(const DuesListing& listing, QString* error = nullptr);

}  // namespace kesta::billing
