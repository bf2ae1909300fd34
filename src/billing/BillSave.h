#pragma once
// Numbering and storing a bill. A bill is one SALES row per billable line (the header
// repeated on each) and one DSALE summary row. The screen turns what it shows into a
// BillDraft; saveBill draws or checks the numbers and writes the rows in one transaction.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantList>

#include "data/Database.h"
#include <cstdint>
#include <optional>

namespace kesta::billing {

// The largest number a bill takes. One more still fits the bill-number columns, so every
// number a bill is saved under leaves the next bill a number it can be saved under.
constexpr qint64 kLastBillNo = INT32_MAX - 1;
// Told when the last bill number is taken and no further bill can be numbered.
QString billNosUsedUpText();
// Told when a bill number typed is above the last one.
QString billNoTooLargeText(const QString& typed);

// The next bill number: one more than the largest any bill-keyed table carries (1 on an
// empty file), so a number whose receipts, notes or reports stay after its bill was purged
// is not given again. None when the tables cannot be read, or when the last bill number is
// taken (*usedUp set, billNosUsedUpText() as the reason).
std::optional<qint64> nextBillNo(const QSqlDatabase& db, QString* error = nullptr, bool* usedUp = nullptr);
// Whether any bill-keyed table (a bill's lines or summary, or rows its bill left behind)
// carries the number; *failed when they cannot be read (with the reason in error).
bool billNoInUse(const QSqlDatabase& db, qint64 billNo, bool* failed, QString* error = nullptr);
// The next reference number: one more than the largest stored reference read as a number,
// over all bills, or over the bills of billDate when the numbers restart each day.
std::optional<qint64> nextRefNo(const QSqlDatabase& db, bool daily, const QDate& billDate, QString* error = nullptr);
// Whether another bill of that date (any bill but exceptBillNo) carries the reference
// number; numbers compare by value ("017" is 17), other texts exactly.
bool refInUse(const QSqlDatabase& db, const QString& ref, const QDate& billDate, qint64 exceptBillNo = 0,
              QString* error = nullptr);

// The bar-code (UHID) text: bill number, day, month and year of the bill date (typed as
// dd/mm/yyyy), reference number and the time as HH:mm:ss, without separators.
QString composeUhid(const QString& billNo, const QString& billDateText, const QString& ref, const QTime& time);

// A bill date typed in short: the day in the first two characters, the month in the 4th and
// 5th (else this month), the year in the 7th to 10th (else this year; two digits take the
// century as the desk always has: 00-29 this century, 30-99 the last). Only the positions
// count, so 05/03/2024, 05-03-2024 and 05.03.2024 are one date. None when a part is no
// number or the parts make no date.
std::optional<QDate> typedBillDate(const QString& text, const QDate& today);

// What the screen shows of a bill, as texts.
struct BillDraft {
    QString billNo;          // txtkot
    QString billDate;        // TXTRDT, dd/mm/yyyy
    QString medDate;         // TXTMDT
    QString ref;             // TXTREF
    QString name;            // txtname
    QString title;           // txtmr
    QString age;             // txtage
    QString sex;             // txtyfm: age unit and sex mark
    QString mobile;          // txtmob
    QString patientType;     // TXTSAMP
    QString doctor;          // TXTINV
    QString salesPerson;     // TXT_SALES_PER
    QString uhid;            // TXTUHID
    bool uhidComposed = false;  // the UHID box holds the text the screen composed
    QString gross;           // LBLTOT
    QString discountTyped;   // txtdisp
    bool discountIsPercent = false;  // the discount box holds a percentage (setting D_DIS_PER)
    double discountAmount = 0;
    QString collection;      // TXTCOL_CH
    QString net;             // LBLDISTOT
    QString payment;         // txtpay
    QString due;             // lbldue
    QString refund;          // lblrefund
    QString investigation;   // TXTINVD
    double outsideAmount = 0;
    // Every grid row from row 1, each with the fifteen cells of columns 1 to 15.
    QList<QStringList> rows;
    QString userName, userType;  // the logged-in user
    QTime time;                  // one reading of the clock for the whole bill
    QDate today;                 // stands in for a date box that holds no date
};

// The rows of a bill with its final numbers in the draft: one SALES row (41 values, table
// order) per billable line, walking the grid down to an end marker; and the DSALE row.
QList<QVariantList> salesRows(const BillDraft& d);
QVariantList dsaleRow(const BillDraft& d);
int billableLineCount(const BillDraft& d);

// Whether the save draws the bill and reference numbers rather than the screen when it opens:
// the network numbering setting, or always on a database server. Desks on one server that
// each drew the next numbers on opening the screen would offer the same numbers to several
// desks, and all but the first save would be refused.
bool numbersDrawnAtSave(const QSqlDatabase& db, double networkSetting);

struct SaveResult {
    // BadDate: a date box holds a date that is no calendar date (31/02/2026); TooLarge: an
    // amount that its whole-number column cannot hold; NotAnAmount: an amount box holds a text
    // that is no amount ("1e9", "Rs.300"). Each names the box in `field`.
    // NotWhole: the discount holds a fraction, which its whole-number columns cannot keep.
    // DiscountOverBill: the discount takes the net total below 0.
    // BillNoTooLarge: the number typed is above kLastBillNo; BillNosUsedUp: a number had to
    // be drawn and the last one is taken.
    enum class Status { Saved, NoBillNo, NoLines, NoRef, RefTaken, BadDate, TooLarge, NotAnAmount, NotWhole,
                        DiscountOverBill, BillNoTooLarge, BillNosUsedUp, Failed };
    Status status = Status::Failed;
    qint64 billNo = 0;       // the number saved under
    QString ref;             // the reference number saved under
    QString uhid;            // the UHID text saved
    bool billNoRedrawn = false;  // the draft's number was another bill's
    QString error;           // Failed: the database's reason
    QString field;           // BadDate, TooLarge, NotAnAmount, NotWhole: "BILL_DT", "M_DT", "PAYMENT",
                             // "DISCP", "D_COL_CH" or "TOT_AMT"
    // Failed with the commit's answer lost and the server not reachable to tell whether it
    // counted: the save to ask about (its token), with billNo, ref and uhid as written.
    db::UnconfirmedCommit unconfirmed;
    // Saved: found stored by an earlier try whose answer was lost, not written again.
    bool foundStored = false;
    bool ok() const { return status == Status::Saved; }
};

struct SaveOptions {
    // Numbers are drawn when the bill is saved (numbersDrawnAtSave).
    bool network = false;
    // Reference numbers restart each day (setting D_REF_DT).
    bool refDaily = false;
    // The bill this screen loaded or saved before: its stored rows are replaced. Any other
    // stored bill under the draft's number is left alone and a new number drawn.
    qint64 ownBillNo = 0;
    // The UHID is composed from the bill's numbers, date and time when the box is empty with
    // numbers drawn at saving, or when the drawn numbers differ from those it was composed
    // of. Off in the older edition, whose bills keep only the UHID the user typed.
    bool composesUhid = true;
    // The last try at saving this bill, when its commit answer was lost (its `unconfirmed`
    // set): the server is asked first whether that try was stored, and the bill is saved
    // again only if it was not.
    std::optional<SaveResult> lastTry;
};

// Told when a save whose answer was lost turns out to have stored the bill.
QString foundStoredText(qint64 billNo);

// The amount boxes kept within the 32-bit whole-number range, and the first one whose number
// goes beyond it ("PAYMENT", "DISCP", "TOT_AMT"); empty when all fit.
QString amountTooLarge(const BillDraft& d);

// The message for an amount its column cannot hold.
QString amountTooLargeText(const QString& field);

// The amount boxes of the bill (payment, discount, collection charge, total) and the first
// one holding a text that is no amount of money under the rule for typed amounts; empty when each is
// blank or an amount.
QString amountNotRead(const BillDraft& d);

// The message for a box that holds no amount; the discount's examples are whole, as a per
// cent when the discount is one.
QString notAnAmountText(const QString& field, bool discountIsPercent = false);

// Whether the discount box holds a fraction (10.5, 12.50): the discount is kept as typed in
// whole-number columns, so a fraction would be stored as another discount than the one shown.
bool isFractionalDiscount(const QString& typed);

// The message for a discount with a fraction, naming the box as its caption does.
QString notWholeText(bool discountIsPercent);

// Whether the draft's discount takes the net it would store (the gross of its lines less the
// discount, the collection charge added) below 0.
bool discountOverBill(const BillDraft& draft);

// The message for a discount that takes the net total below 0, in the same words.
QString discountOverBillText(bool discountIsPercent);

// Whether a date box holds a date that is no calendar date: some digits typed, yet not a real
// day ("31/02/2026"). A box left blank is no such date: it stands for today.
bool isImpossibleDate(const QString& typed);

// The refusals that need no database: no billable line, a date that is no calendar date, a
// text in an amount box that is no amount, a discount with a fraction or one that takes the
// net below 0, an amount its column cannot hold. None when the draft may be stored.
std::optional<SaveResult> refuseDraft(const BillDraft& draft);

// Inserts a bill's SALES rows and its DSALE row (as salesRows and dsaleRow build them) inside
// the caller's transaction; false with the database's reason at the first refused row.
bool insertBillRows(const QSqlDatabase& db, const QList<QVariantList>& sales, const QVariantList& dsale,
                    QString* error);

// Checks the draft, then in one write transaction: draws the numbers in network mode (or
// a new bill number when the draft's belongs to another bill), checks the reference number
// against the other bills of the date, replaces the rows of ownBillNo and inserts the bill.
// Nothing is written unless everything is.
SaveResult saveBill(const QSqlDatabase& db, BillDraft draft, const SaveOptions& options);

}  // namespace kesta::billing
