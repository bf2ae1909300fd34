#pragma once
// The money side of a bill, as plain functions the bill screens call: TOTCAL adds up the
// grid's lines, SUNCAL works from the gross total to discount, collection charge, net total
// and due or refund. The screens put the results into their boxes.
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace kesta::billing {

// The cells of a grid line that the totals read.
struct TotalsLine {
    QString name;      // column 1, the test name
    QString amount;    // column 4
    QString shortDes;  // column 14
    QString place;     // column 15, "OUTSIDE" for an outside laboratory
};

// A line name that ends the bill ("END" or "end", gridlines::kBillEnd): nothing below it
// counts or is saved.
bool isBillEnd(const QString& name);
// A line that is totalled and saved: it names a test and has an amount above 0. The same
// rule serves both, so what the screen totals is what the save writes.
bool isBillableLine(const QString& name, const QString& amount);

// The amount a box or cell holds: the whole text read as a number, digit grouping allowed
// ("1,500" is 1500, "12,34,567.50" is 1234567.5); 0 for a text that is no number, so no
// amount is ever read from the first digits of a text ("1,5", "4O").
double amountOf(const QString& text);

struct GrossTotals {
    double gross = 0;           // BILL_GROSS: the plain sum of the line amounts
    double outside = 0;         // amounts of the OUTSIDE lines
    QString investigation;      // short description and "," of each counted line
    int lines = 0;              // lines counted
    // Rows (1 = first grid row) whose amount cell is marked: lines that name a test without
    // an amount above 0. The free row below the lines is not marked: the cursor, red, stands
    // there already, and a second red cell beside it reads as a second cursor.
    QList<int> markedRows;
};

// Every line is counted, also those below a free line; the walk ends at an end marker.
// The gross is the plain sum of the line amounts, to the paisa: a running total rounded
// after each line made a bill total less than its lines.
GrossTotals TOTCAL(const QList<TotalsLine>& rows);

// Told when a total typed over the lines is not their sum.
QString totalIsTheLinesText(double linesSum);

struct TotalsInput {
    double gross = 0;           // BILL_GROSS
    QString discount;           // txtdisp: an amount, or a percentage of the gross
    QString collection;         // TXTCOL_CH
    QString payment;            // txtpay
    bool discountIsPercent = false;  // setting D_DIS_PER
    // Receipts collected after billing (a stored bill taken up again): paid besides the box.
    double received = 0;
    // Every figure is shown, 0 included, in the amount format (see BillScreenOptions).
    bool showsZeros = false;
};

// The caption beside a discount box: what its number is, rupees or per cent, as the discount
// setting takes it.
QString discountCaption(bool discountIsPercent);
// What a discount box is called and an example of what it takes, in the words of the note
// about a refused key: whole discounts only, as a fraction is refused.
QString discountBoxName(bool discountIsPercent);
QString discountExample(bool discountIsPercent);

struct TotalsShown {
    // Boxes the user typed that hold no positive amount become "0"; one holding a text that
    // is no amount at all is left as it is.
    std::optional<QString> discountBox, collectionBox, paymentBox;
    // The caption of an amount discount (discountCaption(false)) when one is taken.
    std::optional<QString> discountCaption;
    // The discount the bill gives: gross less the net before the charge, so that the figures
    // shown, stored and printed add up (gross - discount + charge = net).
    double discountAmount = 0;
    double net = 0;
    QString lbldisamt, LBLDISTOT, LBLCOL_CH, lbldue, lblrefund;
};

// The discount applies to the gross total and the net after it is brought to a whole number
// (a half to the even neighbour), once; the discount amount is what that leaves off the
// gross. The collection charge is added after it as it is; the due or refund is reckoned
// against the net total with the charge, to the paisa.
TotalsShown SUNCAL(const TotalsInput& in);

// Whether the discount takes the net total, the collection charge added, below 0: a bill
// that would store a net below 0 would stand as money owed to the patient, paid or not.
bool netBelowZero(const TotalsInput& in);

}  // namespace kesta::billing
