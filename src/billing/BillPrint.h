#pragma once
// Printing a saved bill: the bill itself (RPTBILL, or RPTBILL2 under one heading picture)
// and the requisition slips (RPTSALES with one line per test, RPTSALES2 with the bill's
// investigation list in one line).
//
// Everything printed comes from the bill as stored (its SALES lines in line order, its money
// as the bill's figures give it from those lines and its receipts) and from the settings,
// never from what a form shows: the printout is the bill that was saved under that number,
// so it can never put one bill's lines under another patient's header. Each print fills a
// fresh instance of its layout, so nothing set for an earlier bill carries over.
//
// The functions show no message box; they say what happened and the form tells the user
// (for a print that went to a PDF because no printer is installed, where the file is).
#include <QDate>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <memory>
#include <optional>

#include "billing/BillFigures.h"
#include "common/Edition.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"

namespace kesta::billing {

// A bill as stored.
struct StoredBill {
    qint64 billNo = 0;
    ReportRows lines;  // its SALES rows in line (SL) order, every column

    // The header, as saved on every line (taken from the first).
    QString name;            // WT_NAME
    QString title;           // S_NAME
    QString age;             // AGE
    QString sex;             // SEX: age unit and sex mark
    QString refNo;           // DREF
    QString doctor;          // DR_NAME
    QString uhid;            // DUHID: the bar-code text
    QString mobile;          // DMBN
    QString investigations;  // DINV
    std::optional<QDate> date;  // BILL_DT

    // The money, as the bill's figures give it from its stored lines and receipts.
    BillFigures money;
};

// Reads a bill (through readBillRows, the one reader of stored bills) with its figures
// (lines and receipts, the discount read by D_DIS_PER where the bill has no stored amount). A
// bill number with no lines gives a bill whose lines are empty; a failure to read gives
// nullopt, with the reason in *error.
std::optional<StoredBill> readStoredBill(QSqlDatabase database, qint64 billNo, QString* error = nullptr);

enum class BillLayout {
    Letterhead,    // RPTBILL: letterhead text, logo, second picture and bar code
    HeadingImage,  // RPTBILL2: the logo file as the heading picture, no bar code
};
enum class Requisition {
    Long,   // RPTSALES: one line per test
    Short,  // RPTSALES2: the investigation list in one line
};

// The layout a bill prints on in an edition: the older edition's letterhead layout
// ("RPTBILL_SMS") has no bar code and sets the patient block higher.
QString billLayoutName(BillLayout layout, Edition edition);

// The bill filled into its layout from the stored bill and the settings: left margin
// (D_BILL_LEFTM, or DlFM for the heading-image layout), pictures, letterhead lines and
// their font sizes, bar code of the UHID text (newer edition), patient block, totals.
// nullptr when the layout cannot be loaded (logged).
std::unique_ptr<Report> fillBill(const StoredBill& bill, BillLayout layout, Edition edition);

// The totals block of a bill layout as it prints, top to bottom. Every amount prints in the one
// form of moneyText; a row whose amount is not given prints neither caption nor amount, so no
// caption ever stands without its figure.
struct PrintedTotals {
    Paise gross = 0;                // TOTAL
    std::optional<Paise> discount;  // Disc.
    std::optional<Paise> charge;    // Collection Charge
    std::optional<Paise> net;       // the second TOTAL
    QString paidCaption;            // the first payment row: caption and amount
    Paise paid = 0;
    QString laterCaption;           // a second payment row under it, when later is given
    std::optional<Paise> later;
    QString balanceCaption;         // what remains: caption and amount, when balance is given
    std::optional<Paise> balance;
};

// The totals of a bill as its figures give them: the gross; the discount, the charge and the
// net that they make when there is a discount or a charge; the payment at billing; what was
// received after billing, when anything was; and the due or the refund, when there is one.
PrintedTotals billTotals(const BillFigures& figures);

// Writes the totals into the report footer of a bill layout. The row of the second payment
// lies where the due row is designed; the due row then moves one row down. A lab's own layout
// without that row prints what was paid in all as "Amount Paid".
void fillTotals(Report& rpt, const PrintedTotals& totals);

// The texts the desk types (name, doctor, remark, letterhead lines, closing line) grow in the
// bill layouts: a box whose text takes more than one line of its width grows downward and
// pushes what lies below it down. A filled text that fits its one line is made not to grow,
// so an everyday bill prints exactly where the layout puts everything. Every print on a bill
// layout calls this once its captions are set.
void keepOneLineTextsInPlace(Report& rpt);

// Takes pictures off a filled bill layout: the logo, the second picture, or both. The letterhead
// lines take back the width that a picture taken off no longer needs.
void leaveOutPictures(Report& rpt, bool logo, bool secondPicture);

// A filled bill layout made the bill alone, as the desk keeps it: no letterhead lines, pictures,
// bar code, age or closing line, on the layout's own left margin. The header, the lines and the
// totals stay.
void leaveOutLetterhead(Report& rpt);

// A requisition slip filled from the stored bill, printedAt being the time it shows.
std::unique_ptr<Report> fillRequisition(const StoredBill& bill, Requisition kind, const QTime& printedAt);

struct BillPrintResult {
    enum class Outcome {
        NothingToPrint,  // no line stored under the bill number: nothing shown, nothing said
        Previewed,       // a preview window is open (preview)
        Printed,         // sent to the printer, or to a PDF in prints/ (print.pdfPath)
        Failed,          // the bill could not be read or printed (error)
    };
    Outcome outcome = Outcome::NothingToPrint;
    QString error;                      // Failed: why, in words for the user
    QString warning;                    // printed, but the desk must know (a UHID without bar code)
    PrintResult print;                  // Printed: where the pages went
    QPointer<ReportPreview> preview;    // Previewed: the window, modeless, deleting itself
};

// The stored bill to print: nullopt with outcome Failed when it cannot be read, or with
// outcome left as it is (NothingToPrint) when no line is stored under the number.
std::optional<StoredBill> billToPrint(QSqlDatabase database, qint64 billNo, BillPrintResult& outcome);

// A filled bill print shown in a preview window, or printed at once on the bill printer
// (D_BILL_PRINTER) without a dialog.
BillPrintResult deliverBillPrint(Report& rpt, bool preview);

// Whether a UHID prints as a bar code: an empty one needs none; one holding a character
// outside ASCII cannot be a Code 128 symbol, and the bill then prints without bars.
bool uhidPrintsAsBarcode(const QString& uhid);

// The bill on RPTBILL: previewed when D_BILL_PP is 1 or more, else printed at once on the
// current printer without a dialog. Called by PRINT, by PRINT PREVIEW when D_BILL_IMG is
// below 1 and by F2 in the discount box, after the bill was saved, with the screen's edition.
BillPrintResult printBill(QSqlDatabase database, qint64 billNo, Edition edition);

// The bill on RPTBILL2, previewed or printed by D_BILL_PP like printBill. Called by PRINT
// PREVIEW when D_BILL_IMG is 1 or more.
BillPrintResult printBillUnderHeadingImage(QSqlDatabase database, qint64 billNo);

// A requisition slip, always in a preview window (D_BILL_PP plays no part).
BillPrintResult printRequisition(QSqlDatabase database, qint64 billNo, Requisition kind);

}  // namespace kesta::billing
