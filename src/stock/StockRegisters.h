#pragma once
// The stock registers: bill-wise sale and purchase, item-wise sale and free-of-charge sale,
// item-wise purchase and raw materials issued, stock through the formulations of the tests
// billed, stock through raw materials bought and issued, the reorder list, one waiter's sale
// item by item, and the order tickets.
//
// Each register is a query function over the data file returning its rows as numbers and
// texts, plus a sheet (headings, column captions, cell texts, total) that the printed
// register is made from, so the figures a test checks are the figures that print.
//
// Every register multiplies its figures by the display percentage as the register says.
// Scaled figures are never passed off as the stored ones: a sheet of a register run at any
// percentage but 100 carries a line saying so, and the printed register shows it.
// Cancelled bills count in no register: their lines are left out of every sum.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

namespace kesta {
class Report;
}

namespace kesta::stock {

// The range and the display percentage a register runs with.
struct RegisterRun {
    QDate from, to;
    double percent = 100;
    // The date texts as the date boxes show them, for the register's title.
    QString fromText, toText;
};

// What a register hands to its printed form.
struct RegisterSheet {
    QString heading;     // the laboratory's name
    QString title;       // the register's title with its range
    QString subHeading;  // e.g. the sales person's name; may be empty
    QString scaleNote;   // set whenever the figures are scaled (percentage other than 100)
    QStringList columns;
    QList<QStringList> rows;
    QString total;       // the closing total as text; empty when the register has none
};

// Why a register has nothing to show, as the desk says it.
inline const QString kNoDataFound = QStringLiteral("NO DATA FOUND");
inline const QString kNoItemFound = QStringLiteral("no item found");

// The line every scaled register carries: "FIGURES SHOWN AT 70% OF THE STORED FIGURES".
// Empty at 100.
QString scaleNote(double percent);

// The title with the range: title + " " + first date + " TO " + " " + last date.
QString rangeTitle(const QString& title, const RegisterRun& run);

// ---- bill-wise registers -------------------------------------------------------------------

enum class BillSource { Sales, Purchases };

struct BillRow {
    qint64 billNo = 0;
    QDate billDate;
    QString name;
    double gross = 0, discount = 0, service = 0, net = 0;  // scaled
};

struct BillRegister {
    QList<BillRow> rows;
    double gross = 0, discount = 0, service = 0, net = 0;  // totals of the scaled figures
};

// The bill summaries (sale) or purchase bill headers dated in the range, their amounts
// scaled, copied through this connection's own working table. A cancelled sale bill is not
// listed. nullopt with the reason when the data cannot be read.
std::optional<BillRegister> billRegister(const QSqlDatabase& db, BillSource source, const RegisterRun& run,
                                         QString* error = nullptr);
RegisterSheet billSheet(const BillRegister& reg, BillSource source, const RegisterRun& run);

// ---- order tickets ---------------------------------------------------------------------------

struct KotRow {
    qint64 kotNo = 0;
    QDate date;
    QString time;
    qint64 table = 0;
    QString waiter, item;
    double qty = 0, rate = 0, amount = 0;  // as stored: order tickets are never scaled
};

// The order tickets dated in the range, by date and number; nullopt with the reason when the
// table cannot be read.
std::optional<QList<KotRow>> kotRegister(const QSqlDatabase& db, const RegisterRun& run, QString* error = nullptr);
RegisterSheet kotSheet(const QList<KotRow>& rows, const RegisterRun& run);

// ---- item-wise registers -------------------------------------------------------------------

// The figures of one item from its summed quantity and amount (empty sums: no lines).
struct ItemFigures {
    bool qualifies = false;
    double quantity = 0;  // shown quantity
    qint64 amount = 0;
};
ItemFigures itemFigures(const QString& name, std::optional<double> rate, std::optional<double> qtySum,
                        std::optional<double> amountSum, double percent);

struct ItemRow {
    enum class Kind { GroupHeading, Item, Separator, GroupTotal };
    Kind kind = Kind::Item;
    QString code;
    QString name;      // the group's name on a heading row
    double quantity = 0;
    QVariant rate;     // the master's price as stored
    qint64 amount = 0; // the item's amount, or the group's total
    QString unit;
    double billedAmount = 0;  // waiter-wise: the amount as summed, before any rounding
};

struct ItemRegister {
    QList<ItemRow> rows;
    qint64 total = 0;
};

enum class ItemSource {
    Sales,          // item-wise sale: the bill lines, items of the item master by group
    FreeSales,      // the lines sold free of charge, items of the item master by group
    Purchases,      // item-wise purchase: the purchase lines, per raw material
    Issues          // raw materials issued, per raw material
};

// nullopt with kNoItemFound in *message when there is no raw material for Purchases and
// Issues; nullopt with no message when the group master is empty for Sales and FreeSales
// (the register is then not shown at all).
std::optional<ItemRegister> itemRegister(const QSqlDatabase& db, ItemSource source, const RegisterRun& run,
                                         QString* message = nullptr);
RegisterSheet itemSheet(const ItemRegister& reg, ItemSource source, const RegisterRun& run);

// The sale of the item master's items on the bill lines whose name (WT_NAME) is the one
// picked from the waiter names; nullopt with kNoItemFound when the item master is empty.
std::optional<ItemRegister> waiterRegister(const QSqlDatabase& db, const QString& waiter, const RegisterRun& run,
                                           QString* message = nullptr);
RegisterSheet waiterSheet(const ItemRegister& reg, const QString& waiter, const RegisterRun& run);

// ---- stock registers -----------------------------------------------------------------------

struct StockRow {
    QString code, name, unit;
    double opening = 0, purchased = 0, consumed = 0, closing = 0;  // scaled quantities
    double rate = 0;        // average purchase rate
    double value = 0;       // closing stock at that rate
    std::optional<double> minimum;  // reorder list: the minimum stock
    double toOrder = 0;             // reorder list: minimum - closing
};

struct StockRegister {
    QList<StockRow> rows;
    qint64 total = 0;  // the stock values summed, whole
};

enum class StockKind {
    Formulation,  // consumption from the tests billed and their formulations
    Movements,    // consumption from the raw materials issued
    Reorder       // as Movements, only the raw materials at or below their minimum stock
};

// nullopt with kNoItemFound in *message when the raw-material master is empty.
std::optional<StockRegister> stockRegister(const QSqlDatabase& db, StockKind kind, const RegisterRun& run,
                                           QString* message = nullptr);
RegisterSheet stockSheet(const StockRegister& reg, StockKind kind, const RegisterRun& run);

// ---- output ----------------------------------------------------------------------------------

// A sheet on the registers' printed layout; nullptr with the reason when it cannot load.
std::unique_ptr<Report> registerReport(const RegisterSheet& sheet, QString* error = nullptr);

// "##,####.00" as the registers write their totals (".00" for 0).
QString totalText(qint64 total);

}  // namespace kesta::stock
