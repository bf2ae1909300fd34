#pragma once
// The sales of a date range as the registers list them: every bill with its test lines and
// figures, the dues collected in the range, and the totals.
//
// A bill is the lines of one bill number, so two bills of different days that share a
// daily-restarting reference number stay two bills. Bills come in the order of their
// reference number's value, then bill date, then bill number. Each bill's money is the one
// set of figures of the bill (billing/BillFigures.h), made from the lines read here and every
// receipt ever stored for it; a bill paid beyond its net owes nothing and has the excess given
// back, so its cash is the payment less the refund. A cancelled bill is listed with its mark:
// its gross, discount, charge, net and dues count in no total, while the money taken on it at
// billing counts as cash, as its receipts count among the dues collected. Amounts are summed
// exactly (in paise) and no total is rounded.
#include "billing/BillFigures.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace kesta::registers {

using billing::Paise;
using billing::toPaise;
inline double rupees(Paise p) { return billing::toRupees(p); }

struct RegisterQuery {
    QDate from;  // both days included
    QDate to;
    // Filters; a text that is empty once its blanks are removed filters nothing. A filled
    // one is compared as it stands (letter case ignored, as the columns are), with the stored
    // doctor's surrounding blanks aside: a bill keeps " SELF" with its blank and older bills
    // kept a doctor taken from the list with blanks before it, while the box names the
    // doctor as the list shows it.
    QString doctor;       // SALES.DR_NAME
    QString salesPerson;  // SALES.D_SALES_PER
    QString user;         // SALES.USER_NAME, the user who saved the bill
    bool discountIsPercent = false;  // setting D_DIS_PER, for a bill stored without its discount amount
    // Whether a line remark "CANCELLED" marks a cancelled bill. The older edition cancels no
    // bill (it deletes them), so there the remark is not read and every bill counts.
    bool readsCancelMark = true;
};

struct RegisterLine {
    QString item;
    Paise amount = 0;
    bool outside = false;  // done outside the laboratory (TEST_PLACE "OUTSIDE")
};

struct RegisterBill {
    qint64 billNo = 0;
    QDate billDate;  // invalid when the stored date cannot be read
    QDate medicalDate;  // M_DT; invalid when none was stored
    QString ref;
    QString name;
    QString ageSex;  // age, a blank and sex; empty when either is missing
    QString uhid;
    QString mobile;
    QString doctor;
    QString salesPerson;
    bool cancelled = false;  // a line carries the mark (and the edition reads it)
    QList<RegisterLine> lines;
    Paise outside = 0;  // sum of the outside lines' amounts
    billing::BillFigures money;  // gross, discount, charge, net, paid, due, refund
};

struct Collection {
    qint64 billNo = 0;
    QString ref;
    QDate date;
    QString name;
    Paise amount = 0;
    // Taken on a bill cancelled since: money taken all the same, listed with the bill's mark.
    bool cancelled = false;
};

struct RegisterTotals {
    // Of the bills not cancelled.
    Paise gross = 0;
    Paise outside = 0;
    Paise discount = 0;
    Paise charge = 0;
    Paise net = 0;
    // The bills' line nets: the doctor-wise and company-wise grand total, and the base of the
    // commission.
    Paise lineNet = 0;
    Paise dues = 0;  // still owed
    // Of every bill, cancelled ones included: the money taken at billing and what of it was
    // given back.
    Paise cash = 0;  // kept of the payments at billing, the refunds given back
    Paise refunds = 0;
    Paise collected = 0;  // the receipts of the range
    Paise totalCash() const { return cash + collected; }
};

struct SalesRegister {
    QList<RegisterBill> bills;
    // Every receipt dated in the range, in date order, whatever the doctor, sales-person or
    // user filter selects among the bills, and whether or not its bill was cancelled since.
    QList<Collection> collections;
    RegisterTotals totals;
};

// Reads the register; nullopt with the database's reason when a table cannot be read.
std::optional<SalesRegister> readSalesRegister(const QSqlDatabase& db, const RegisterQuery& query,
                                               QString* error = nullptr);

// The commission per cent of the referring doctor or sales person the register's boxes name:
// the doctor's when the doctor box names one (it is the doctor's register), else the sales
// person's. A box names the entry of the doctor master that it shows as picked (title, a
// blank and name, or the name alone), letter case and surrounding blanks ignored. 0 when no
// entry answers to the text or the entry has no commission; nullopt, with the database's
// reason, when the master cannot be read.
std::optional<float> namedCommissionPercent(const QSqlDatabase& db, const QString& doctor,
                                            const QString& salesPerson, QString* error = nullptr);

}  // namespace kesta::registers
