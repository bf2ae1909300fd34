/*
 * Checks bills and requisition slips as they come out on the page. Each test writes rows straight
 * into SALES, DSALE and RECEIVE or composes its own sheet, sets the settings it needs, and has the
 * result laid out by fillBill, fillRequisition, Report or the print functions. The outcome is
 * judged as a page model, by the text and place of named items, or as a PDF read back by
 * command-line tools; tests that need those tools skip when they are missing. Settings are set
 * before a bill is filled, because the filling reads them. Positions and sizes are in twips.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <iostream>

#include "billing/BillPrint.h"
#include "billing/BillSave.h"
#include "common/AppPaths.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportTestSupport.h"
#include "support/DeskTest.h"
#include "support/PageOverlap.h"

#include "billing/PrintedTotals.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::reporttest;

namespace {

// The amount is given, not reckoned from quantity and rate, so a test that changes one has to keep
// them in step: 2 x 75 = 150.
struct TestLine {
    QString item;
    double qty, rate, amount;
};

// A bill as the bill form saves it: one SALES row per line with the header repeated, and
// the summary row.
struct SavedBill {
    // The bill number (7) and the reference (12) differ on purpose: the paper shows the reference
    // under "BILL NO.", and a mix-up of the two would fail the text checks.
    qint64 billNo = 7;
    QString date = QStringLiteral("2026-03-14");
    QString name = QStringLiteral("Ravi Kumar");
    QString title = QStringLiteral("Mr.");
    QString age = QStringLiteral("42");
    QString sex = QStringLiteral("Yrs./M");
    QString ref = QStringLiteral("12");
    QString doctor = QStringLiteral("Dr. A. Rao");
    QString uhid = QStringLiteral("71403202612103512");
    QString mobile = QStringLiteral("9876543210");
    // Free text of its own, not derived from the lines below; the short slip prints this, the long
    // slip prints the lines.
    QString investigations = QStringLiteral("CBC,LFT,TSH,");
    QList<TestLine> lines = {{QStringLiteral("COMPLETE BLOOD COUNT"), 1, 250, 250},
                             {QStringLiteral("LIVER FUNCTION TEST"), 1, 600, 600},
                             {QStringLiteral("THYROID STIMULATING HORMONE"), 2, 75, 150}};
    // These agree with the default lines, 250 + 600 + 150 = 1000, paid in full. Nothing
    // recalculates them, so a test that changes the lines or a discount sets the figures that it
    // wants stored.
    double gross = 1000, discount = 0, collection = 0, net = 1000, payment = 1000, due = 0, refund = 0;
    QList<double> received;  // receipts collected after billing
};

// Gives every test a desk with a known letterhead, no logo and the bill set to preview, and the
// helpers that take a SavedBill from database rows to pages: save() writes it, stored() reads it
// back, billPages() does both and lays it out.
class BillPrintTest : public kesta::test::DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // Loaded before the lines below, which put the test's own values over the defaults;
        // loading afterwards would undo them.
        ASSERT_TRUE(loadSettings(programDb(), S()));  // a new installation's settings
        setSetting(QStringLiteral("D_COMP_NAME"), QStringLiteral("CITY DIAGNOSTIC LABORATORY"));
        setSetting(QStringLiteral("D_COMP_AD1"), QStringLiteral("12 Station Road, Pune"));
        setSetting(QStringLiteral("D_COMP_AD2"), QStringLiteral("Phone 020 5550 1234"));
        setSetting(QStringLiteral("D_COMP_AD3"), QStringLiteral("Open 7 am to 9 pm"));
        setSetting(QStringLiteral("D_LOGO_FL"), QString());
        // With 1 the bill opens as a preview, with 0 it is printed at once.
        setSetting(QStringLiteral("D_BILL_PP"), 1);
    }
    void TearDown() override
    {
        // Previews are windows of their own and can outlive the test body. They are closed and
        // their pending deletions carried out while the desk that the base fixture set up still
        // stands.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview*>(w))
                w->close();
        kesta::test::flushDeletes();
        DeskTest::TearDown();
    }

    // Stores the bill, lines written last to first so that only the line numbers give
    // their order.
    void save(const SavedBill& b)
    {
        for (int i = int(b.lines.size()) - 1; i >= 0; --i) {
            const TestLine& l = b.lines[i];
            // 25 columns take 21 bound values; the other four are the literals ' ', '', 0 and
            // 'GENERAL' standing among the placeholders, so a new column has to go in at the same
            // place in both lists. The discount and the collection charge are stored here alone,
            // and TOT_AMT takes the gross.
            sql(QStringLiteral(
                    "INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, QTY, RATE, AMOUNT, DR_NAME, RPT_REM, "
                    "USER_PASS, PAYMENT, DISCP, DISCOUNT, DSAMP, DREF, S_NAME, AGE, SEX, TOT_AMT, DUE_AMT, DINV, "
                    "DUHID, DMBN, D_COL_CH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', '', ?, 0, ?, 'GENERAL', ?, ?, ?, "
                    "?, ?, ?, ?, ?, ?, ?)"),
                {b.billNo, b.date, b.name, i + 1, l.item, l.qty, l.rate, l.amount, b.doctor, b.payment, b.discount,
                 b.ref, b.title, b.age, b.sex, b.gross, b.due, b.investigations, b.uhid, b.mobile, b.collection});
        }
        // DISCOUNT is written as 0 whatever the bill's discount, so a discount on the print has
        // come from the SALES rows.
        sql(QStringLiteral("INSERT INTO DSALE (BILL_NO, BILL_DT, NAME, GROSS, DISCOUNT, NET_AMOUNT, PAYMENT, DUES, "
                           "AMT_REFUND, DREF) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
            {b.billNo, b.date, b.name, b.gross, b.net, b.payment, b.due, b.refund, b.ref});
        // One row per later receipt, tied to the bill by DREC_NO and DREF. DUES_BAL stays 0, so
        // the due on the print cannot have come from there.
        for (const double r : b.received)
            sql(QStringLiteral("INSERT INTO RECEIVE (BL_DT, NAME, DUES_RECE, DUES_BAL, REC_DT, DREC_NO, DREF) "
                               "VALUES (?, ?, ?, 0, '2026-03-20', ?, ?)"),
                {b.date, b.name, r, b.billNo, b.ref});
    }

    // Reads back through the same function for every test. When the bill cannot be read the
    // failure is recorded and an empty bill returned, so the caller goes on without a crash here.
    StoredBill stored(qint64 billNo)
    {
        QString error;
        auto b = readStoredBill(programDb(), billNo, &error);
        EXPECT_TRUE(b.has_value()) << error.toStdString();
        return b.value_or(StoredBill{});
    }

    // Saves the bill as well as laying it out, so a second call with the same bill would insert
    // its rows again; to lay it out anew under other settings, call fillBill(stored(...)) as the
    // tests below do. The edition comes from the virtual edition(), which a derived fixture can
    // change.
    PageModel billPages(const SavedBill& b, BillLayout layout = BillLayout::Letterhead)
    {
        save(b);
        auto rpt = fillBill(stored(b.billNo), layout, edition());
        EXPECT_TRUE(rpt);
        return rpt ? rpt->pages() : PageModel{};
    }
};

// The text a control printed on a page, empty when it printed nothing.
std::string textOf(const Page& page, const char* control)
{
    // An item that is absent and one that printed empty text give the same result here; where the
    // difference matters, the tests ask item() itself.
    const PageItem* it = page.item(QLatin1String(control));
    return it ? it->text.toStdString() : std::string();
}

// Gives the first line that holds the part, with each run of blanks drawn into one, so that the
// column gaps in the PDF's text do not matter; empty when no line holds it.
QString lineWith(const QString& text, const QString& part)
{
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (l.contains(part))
            return l.simplified();
    return {};
}

}  // namespace


TEST_F(BillPrintTest, PdfOfTheBillHoldsTheLetterheadThePatientTheLinesInOrderAndTheTotals)
{
    if (!haveTool("pdftotext"))
        GTEST_SKIP() << "poppler-utils are not installed";
    SavedBill b;
    // The figures add up: 1000 - 100 + 50 = 950 net, and 950 - 900 paid leaves 50 due.
    b.discount = 100;
    b.collection = 50;
    b.net = 950;
    b.payment = 900;
    b.due = 50;
    save(b);
    auto rpt = fillBill(stored(b.billNo), BillLayout::Letterhead, edition());
    ASSERT_TRUE(rpt);
    const QString pdf = scratchPath(QStringLiteral("bill.pdf"));
    const PrintResult out = rpt->exportPdf(pdf);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.pages, 1);
    const QString text = pdfText(pdf);

    for (const char* heading : {"CITY DIAGNOSTIC LABORATORY", "12 Station Road, Pune", "Phone 020 5550 1234",
                                "Open 7 am to 9 pm"})
        EXPECT_EQ(lineWith(text, QLatin1String(heading)).toStdString(), heading);
    // The number shown is the reference, 12, not the stored bill number 7, and the stored
    // 2026-03-14 is turned round to day, month, year.
    EXPECT_EQ(lineWith(text, QStringLiteral("BILL NO.")).toStdString(), "BILL NO. 12 Date : 14/03/2026");
    // Just the end of the line is compared; what stands before the colon is left open.
    EXPECT_TRUE(lineWith(text, QStringLiteral("Ravi Kumar")).endsWith(QStringLiteral(": Ravi Kumar AGE : 42 Yrs./M")));
    EXPECT_EQ(lineWith(text, QStringLiteral("Doctor")).toStdString(), "Doctor Name : Dr. A. Rao");

    const QString l1 = lineWith(text, QStringLiteral("COMPLETE BLOOD COUNT"));
    const QString l2 = lineWith(text, QStringLiteral("LIVER FUNCTION TEST"));
    const QString l3 = lineWith(text, QStringLiteral("THYROID STIMULATING HORMONE"));
    EXPECT_EQ(l1.toStdString(), "1 COMPLETE BLOOD COUNT 1 250.00 250.00");
    EXPECT_EQ(l2.toStdString(), "2 LIVER FUNCTION TEST 1 600.00 600.00");
    EXPECT_EQ(l3.toStdString(), "3 THYROID STIMULATING HORMONE 2 75.00 150.00");
    // save() wrote the lines last to first, so this order can come from their SL numbers but not
    // from the order of the rows.
    EXPECT_LT(text.indexOf(QStringLiteral("COMPLETE BLOOD COUNT")), text.indexOf(QStringLiteral("LIVER FUNCTION")));
    EXPECT_LT(text.indexOf(QStringLiteral("LIVER FUNCTION")), text.indexOf(QStringLiteral("THYROID")));

    // The totals block, top to bottom, after the last line.
    const QString totals = text.mid(text.indexOf(QStringLiteral("THYROID")));
    // ("Collection" loses its joined "ti" in the PDF's text.)
    const QStringList expected = {"TOTAL 1000.00", "Disc. 100.00",       "Charge 50.00",
                                  "TOTAL 950.00",  "Amount Paid 900.00", "Amount Due 50.00",
                                  "For CITY DIAGNOSTIC LABORATORY"};
    // The search goes on from the last row found, which makes this a check of order too. A row
    // that is missing gives -1, and max() then leaves the position where it was, so the rows after
    // it are still looked for.
    qsizetype at = 0;
    for (const QString& want : expected) {
        const qsizetype found = totals.simplified().indexOf(want, at);
        EXPECT_GE(found, 0) << want.toStdString() << " in " << totals.simplified().toStdString();
        at = std::max(at, found);
    }
}

TEST_F(BillPrintTest, BarCodeOnTheBillScansAsItsUhidText)
{
    if (!haveTool("zbarimg") || !haveTool("pdftoppm"))
        GTEST_SKIP() << "zbar-tools or poppler-utils are not installed";
    // One UHID of digits alone and one that mixes letters, a hyphen and a slash.
    for (const QString& uhid : {QStringLiteral("71403202612103512"), QStringLiteral("UH-2026/0042")}) {
        SCOPED_TRACE(uhid.toStdString());
        SavedBill b;
        // The length serves as a number that differs for the two bills, 17 and 12, so that they
        // stay apart in the one database.
        b.billNo = uhid.size();
        b.uhid = QStringLiteral("  ") + uhid + QStringLiteral(" ");  // trimmed for printing
        save(b);
        auto rpt = fillBill(stored(b.billNo), BillLayout::Letterhead, edition());
        ASSERT_TRUE(rpt);
        const QString pdf = scratchPath(QStringLiteral("barcode.pdf"));
        ASSERT_TRUE(rpt->exportPdf(pdf).ok);
        const QString png = scratchPath(QStringLiteral("barcode"));
        // Both rounds use the same name: an image left from the first would otherwise be scanned
        // if the second were not written.
        QFile::remove(png + QStringLiteral(".png"));
        // With -singlefile the output is exactly the given name plus ".png", with no page number
        // added, which is the name the scan uses.
        run("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, png});
        // All symbologies are turned off and then Code 128 alone turned on, so a chance reading of
        // another kind cannot pass; --raw leaves out the name of the symbology before the text.
        const QString read = run("zbarimg", {"--raw", "-q", "-Sdisable", "-Scode128.enable", png + QStringLiteral(".png")});
        EXPECT_EQ(read.toStdString(), uhid.toStdString() + "\n");  // exactly the text, no blanks
    }
}

// Runs the same bills through both layouts and compares the whole totals block, so a row too many
// fails as much as a row too few. The second TOTAL is expected where there is a discount or a
// charge, and a due or refund where the money does not come out even.
TEST_F(BillPrintTest, TheTotalsPrintTheStoredFiguresInOneFormAndAddUp)
{
    struct Case {
        const char* what;
        QList<TestLine> lines;
        double discount, collection, payment;
        QList<double> received;
        QStringList totals;
    };
    const QList<TestLine> thousand = {{QStringLiteral("CBC"), 1, 400, 400}, {QStringLiteral("LFT"), 1, 600, 600}};
    // Net is lines - discount + charge, and what was received later counts with the payment. "A
    // receipt after billing": 750 - 5 + 50 = 795, less 500 and 120 + 80, leaves 95 due. "Receipts
    // beyond the net": 584 + 50 = 634 against 700 gives 66 back.
    const Case cases[] = {
        {"a charge and no discount", {{QStringLiteral("LIPID PROFILE"), 1, 350, 350}}, 0, 100, 450, {},
         {"TOTAL 350.00", "Collection Charge 100.00", "TOTAL 450.00", "Amount Paid 450.00"}},
        {"paid in full", thousand, 0, 0, 1000, {}, {"TOTAL 1000.00", "Amount Paid 1000.00"}},
        {"nothing paid", {{QStringLiteral("MRI"), 1, 1400, 1400}}, 0, 0, 0, {},
         {"TOTAL 1400.00", "Amount Paid 0.00", "Amount Due 1400.00"}},
        {"paise on a line, a due below a rupee", {{QStringLiteral("CALCIUM"), 1, 425.5, 425.5}}, 0, 0, 425, {},
         {"TOTAL 425.50", "Amount Paid 425.00", "Amount Due 0.50"}},
        {"a discount with paise", {{QStringLiteral("CBC"), 1, 1000, 1000}, {QStringLiteral("TSH"), 1, 550, 550}},
         12.5, 0, 1537.5, {}, {"TOTAL 1550.00", "Disc. 12.50", "TOTAL 1537.50", "Amount Paid 1537.50"}},
        {"discount, charge and a refund", thousand, 100, 50, 1000, {},
         {"TOTAL 1000.00", "Disc. 100.00", "Collection Charge 50.00", "TOTAL 950.00", "Amount Paid 1000.00",
          "Amount to be Refund 50.00"}},
        {"a receipt after billing", {{QStringLiteral("CBC"), 1, 250, 250}, {QStringLiteral("LFT"), 1, 500, 500}}, 5,
         50, 500, {120, 80},
         {"TOTAL 750.00", "Disc. 5.00", "Collection Charge 50.00", "TOTAL 795.00", "Amount Paid 500.00",
          "Received Later 200.00", "Amount Due 95.00"}},
        {"receipts beyond the net", {{QStringLiteral("USG"), 1, 584, 584}}, 0, 50, 500, {200},
         {"TOTAL 584.00", "Collection Charge 50.00", "TOTAL 634.00", "Amount Paid 500.00", "Received Later 200.00",
          "Amount to be Refund 66.00"}},
        {"paid off by a receipt", thousand, 0, 0, 300, {700.5},
         {"TOTAL 1000.00", "Amount Paid 300.00", "Received Later 700.50", "Amount to be Refund 0.50"}},
    };
    qint64 billNo = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedBill b;
        // Numbers run from 101, one bill per case, so no case meets another's lines or receipts.
        b.billNo = ++billNo;
        b.lines = c.lines;
        b.discount = c.discount;
        b.collection = c.collection;
        b.payment = c.payment;
        b.received = c.received;
        // A summary row whose figures were worked out another way, whole: the print goes by
        // the bill's lines and receipts.
        b.gross = b.net = 999;
        b.due = 1;
        save(b);
        for (const BillLayout layout : {BillLayout::Letterhead, BillLayout::HeadingImage}) {
            SCOPED_TRACE(layout == BillLayout::Letterhead ? "letterhead" : "heading picture");
            auto rpt = fillBill(stored(b.billNo), layout, edition());
            ASSERT_TRUE(rpt);
            const PageModel m = rpt->pages();
            ASSERT_EQ(m.pageCount(), 1);
            const Page& p = m.pages.first();
            EXPECT_EQ(kesta::test::printedTotals(p), c.totals);
            // Rows come and go with the case, so the page is also checked for items printed over
            // each other; what was found goes into the failure text.
            EXPECT_TRUE(kesta::test::overprints(p).isEmpty())
                << kesta::test::overprints(p).join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A lab's own layout file takes the place of the built-in one. Without the row for later receipts,
// the payment row has to carry them, or the printed figures would not add up.
TEST_F(BillPrintTest, ALabsOwnBillLayoutWithoutTheSecondPaymentRowPrintsAllThatWasPaidInOne)
{
    // The lab's copy of the bill layout, made before the layout had the row.
    QFile builtIn(QStringLiteral(":/kesta/report/layouts/RPTBILL.json"));
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    QStringList kept;
    // Drops every line naming a control that starts with LBLREC; the missing closing quote makes
    // it match by prefix. The rest stays readable JSON as long as such a control has a line to
    // itself and is not the last of its list.
    for (const QString& l : QString::fromUtf8(builtIn.readAll()).split(QLatin1Char('\n')))
        if (!l.contains(QLatin1String("\"LBLREC")))
            kept << l;
    QDir().mkpath(reportlayouts::labFolder());
    QFile own(QDir(reportlayouts::labFolder()).filePath(QStringLiteral("RPTBILL.json")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(kept.join(QLatin1Char('\n')).toUtf8());
    // Closed before the bill is filled, so that the whole file is on disk when the layout is read.
    own.close();

    SavedBill b;
    b.payment = 500;
    b.received = {200};
    const PageModel m = billPages(b);
    ASSERT_EQ(m.pageCount(), 1);
    // Shows that the lab's copy was used, since the built-in layout has this item.
    EXPECT_FALSE(m.pages.first().item("LBLREC"));
    // 500 at billing and 200 later print as 700 in the one row, and 1000 - 700 = 300 is due.
    EXPECT_EQ(kesta::test::printedTotals(m.pages.first()),
              (QStringList{"TOTAL 1000.00", "Amount Paid 700.00", "Amount Due 300.00"}));
}

// Gives each setting a value of its own, so that an item placed by the wrong one lands visibly
// elsewhere, then takes the pictures away again to see that the rest of the bill still prints.
TEST_F(BillPrintTest, SettingsPlaceTheLetterheadThePicturesAndTheMargin)
{
    QImage logo(60, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(AppPaths::file(QStringLiteral("logo.png"))));
    QDir(AppPaths::home()).mkpath(QStringLiteral("pics"));
    ASSERT_TRUE(logo.save(AppPaths::file(QStringLiteral("pics/sign.png"))));
    setSetting(QStringLiteral("D_BILL_LEFTM"), 500);
    setSetting(QStringLiteral("D_HD_FNT_SZ"), 20);
    setSetting(QStringLiteral("D_BL_HD_TOP"), 100);
    setSetting(QStringLiteral("D_BL_HD_H"), 700);
    setSetting(QStringLiteral("D_HD2_FNT_SZ"), 12);
    setSetting(QStringLiteral("D_HD3_FNT_SZ"), 0);  // a size the layout cannot use: its own stays
    // The blanks round the name are part of the test: the file is found without them.
    setSetting(QStringLiteral("D_LOGO_FL"), QStringLiteral(" logo.png "));
    setSetting(QStringLiteral("D_LOGO_TOP"), 50);
    setSetting(QStringLiteral("D_LOGO_LEFT"), 80);
    setSetting(QStringLiteral("D_LOGO_WD"), 1000);
    setSetting(QStringLiteral("D_LOGO_HT"), 600);
    setSetting(QStringLiteral("D_DIGIT_SIG_FL"), QStringLiteral("pics\\sign.png"));  // as older settings name it
    setSetting(QStringLiteral("D_DG_TOP"), 0);
    setSetting(QStringLiteral("D_DG_LEFT"), 6900);
    setSetting(QStringLiteral("D_DG_WD"), 1100);
    setSetting(QStringLiteral("D_DG_HT"), 700);

    SavedBill b;
    const PageModel m = billPages(b);
    ASSERT_EQ(m.pageCount(), 1);
    const Page& p = m.pages.first();
    // The height at which the page header begins: a picture set to top 0 lands at 360, and the
    // other header positions are reckoned from here. In the same way the left positions start from
    // the margin of 500.
    const int top = 360;
    ASSERT_TRUE(p.item("Line1"));
    EXPECT_EQ(p.item("Line1")->rect.left(), 500);
    ASSERT_TRUE(p.item("LBLHD1"));
    EXPECT_EQ(p.item("LBLHD1")->font.size, 20);
    EXPECT_EQ(p.item("LBLHD1")->rect.top(), top + 100);
    // The name in 20 points is wider than the room between the two pictures: it wraps there,
    // and its second line takes the lines under it down with it.
    const int grown = p.item("LBLHD1")->rect.height() - 700;
    EXPECT_GT(grown, 0);
    // The name's room runs from the right edge of the logo, 500 + 80 + 1000 = 1580, to the left
    // edge of the signature picture, 500 + 6900 = 7400.
    EXPECT_GE(p.item("LBLHD1")->rect.left(), 500 + 80 + 1000);
    EXPECT_LE(p.item("LBLHD1")->rect.left() + p.item("LBLHD1")->rect.width(), 500 + 6900);
    EXPECT_EQ(p.item("LBLHD2")->font.size, 12);
    // The setting of 0 was passed over and the size from the layout kept.
    EXPECT_EQ(p.item("LBLHD3")->font.size, 11.25);
    EXPECT_EQ(p.item("LBLHD3")->rect.top() - p.item("LBLHD2")->rect.top(), 500);  // only the first line moves
    EXPECT_GE(p.item("LBLHD3")->rect.top(), top + 1200 + grown);
    ASSERT_TRUE(p.item("IMG1"));
    EXPECT_EQ(p.item("IMG1")->rect, QRect(500 + 80, top + 50, 1000, 600));
    ASSERT_TRUE(p.item("IMG2"));
    EXPECT_EQ(p.item("IMG2")->rect, QRect(500 + 6900, top, 1100, 700));

    // A picture file that is missing hides its box and the rest prints; no file named,
    // no picture.
    setSetting(QStringLiteral("D_LOGO_FL"), QString());
    setSetting(QStringLiteral("D_DIGIT_SIG_FL"), QStringLiteral("pics/gone.png"));
    // The bill is in the database already, so it is just filled again; calling billPages() would
    // store its lines twice.
    auto rpt = fillBill(stored(b.billNo), BillLayout::Letterhead, edition());
    ASSERT_TRUE(rpt);
    const Page q = rpt->pages().pages.first();
    EXPECT_FALSE(q.item("IMG1"));
    EXPECT_FALSE(q.item("IMG2"));
    EXPECT_EQ(textOf(q, "lbln"), "Ravi Kumar");
    EXPECT_EQ(textOf(q, "LBLFOR"), "For CITY DIAGNOSTIC LABORATORY");
}

TEST_F(BillPrintTest, HeadingImageLayoutHasTheLogoForHeadingItsOwnMarginAndNoLetterheadOrBarCode)
{
    QImage logo(200, 40, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(AppPaths::file(QStringLiteral("heading.jpg"))));
    setSetting(QStringLiteral("D_LOGO_FL"), QStringLiteral("heading.jpg"));
    setSetting(QStringLiteral("D_LOGO_TOP"), 0);
    setSetting(QStringLiteral("D_LOGO_LEFT"), 0);
    setSetting(QStringLiteral("D_LOGO_WD"), 10215);
    setSetting(QStringLiteral("D_LOGO_HT"), 1830);
    // The two margins are set apart, 300 and 600, so the positions below show which one was used:
    // this layout goes by DlFM.
    setSetting(QStringLiteral("D_BILL_LEFTM"), 300);
    setSetting(QStringLiteral("DlFM"), 600);
    // A signature picture that exists is named, so the absence of IMG2 below is due to the layout
    // and not to a missing file.
    setSetting(QStringLiteral("D_DIGIT_SIG_FL"), QStringLiteral("heading.jpg"));

    SavedBill b;
    const PageModel m = billPages(b, BillLayout::HeadingImage);
    ASSERT_EQ(m.pageCount(), 1);
    EXPECT_EQ(m.title.toStdString(), "BILL");
    const Page& p = m.pages.first();
    for (const char* absent : {"LBLHD1", "LBLHD2", "LBLHD3", "LBLHD4", "IMG2", "LBL_BARCODE"})
        EXPECT_FALSE(p.item(QLatin1String(absent))) << absent;
    ASSERT_TRUE(p.item("IMG1"));
    EXPECT_EQ(p.item("IMG1")->rect, QRect(600, 360, 10215, 1830));
    // The margin of 600 plus the line's own place in the layout, 567; the item lines below sit at
    // 600 + 1167 in the same way.
    EXPECT_EQ(p.item("Line1")->rect.left(), 600 + 567);
    EXPECT_EQ(textOf(p, "Label5"), "sl.");
    EXPECT_EQ(textOf(p, "lblref"), "12");
    EXPECT_EQ(p.item("LBLFOR")->font, (FontSpec{QStringLiteral("Arial"), 8.25}));
    const auto lines = p.itemsOf("Text1");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0]->rect.left(), 600 + 1167);

    // Without a logo the heading area stays blank.
    setSetting(QStringLiteral("D_LOGO_FL"), QString());
    auto rpt = fillBill(stored(b.billNo), BillLayout::HeadingImage, edition());
    EXPECT_FALSE(rpt->pages().pages.first().item("IMG1"));
}

// Seventy lines are enough to run past one page. The header is expected on each page, the totals
// and the signature line on the last alone, and the lines across the pages neither lost nor
// repeated.
TEST_F(BillPrintTest, ALongBillRepeatsItsPageHeaderOnEveryPageAndTotalsOnceAtTheEnd)
{
    SavedBill b;
    b.lines.clear();
    for (int i = 1; i <= 70; ++i)
        b.lines << TestLine{QStringLiteral("TEST %1").arg(i), 1, 10, 10};
    // Index 4 is the fifth line, which still falls on the first page; its neighbours 3 and 5 serve
    // for comparison below.
    b.lines[4].item = QStringLiteral("GLUCOSE TOLERANCE TEST WITH FASTING, ONE HOUR AND TWO HOUR SAMPLES AND URINE SUGAR");
    // 70 lines of 10 each.
    b.gross = b.net = b.payment = 700;
    const PageModel m = billPages(b);
    ASSERT_GE(m.pageCount(), 2);
    QStringList printed;
    for (int i = 0; i < m.pageCount(); ++i) {
        const Page& p = m.pages[i];
        SCOPED_TRACE(i);
        for (const char* head : {"LBLHD1", "LBL_BARCODE", "lbln", "lblref", "Label6", "Line3"})
            EXPECT_TRUE(p.item(QLatin1String(head))) << head;
        // Compared both ways: the totals must be on the last page and must not be on an earlier
        // one.
        EXPECT_EQ(bool(p.item("LBLAMT")), i == m.pageCount() - 1);
        EXPECT_EQ(bool(p.item("LBLFOR")), i == m.pageCount() - 1);
        for (const PageItem* it : p.itemsOf("Text1"))
            printed << it->text;
    }
    ASSERT_EQ(printed.size(), 70);
    EXPECT_EQ(printed.first().toStdString(), "TEST 1");
    EXPECT_EQ(printed.last().toStdString(), "TEST 70");

    // The long name wraps inside its column and its line grows.
    const Page& first = m.pages.first();
    const PageItem* wrapped = first.itemsOf("Text1")[4];
    const PageItem* plain = first.itemsOf("Text1")[3];
    EXPECT_EQ(wrapped->rect.width(), 4000);
    EXPECT_GT(wrapped->rect.height(), plain->rect.height() + 150);
    // QRect's bottom() is top + height - 1, so a line starting directly under the wrapped one
    // passes.
    EXPECT_GE(first.itemsOf("Text1")[5]->rect.top(), wrapped->rect.bottom());
}

// Goes through the functions the forms call and their four outcomes: previewed, printed, nothing
// to print, failed. The title of the model tells which report was produced.
TEST_F(BillPrintTest, PrintingFollowsThePreviewSettingAndNothingStoredPrintsNothing)
{
    SavedBill b;
    save(b);
    const QSqlDatabase db = programDb();

    setSetting(QStringLiteral("D_BILL_PP"), 1);
    BillPrintResult r = printBill(db, b.billNo, edition());
    ASSERT_EQ(r.outcome, BillPrintResult::Outcome::Previewed);
    ASSERT_TRUE(r.preview);
    EXPECT_TRUE(r.preview->isVisible());
    EXPECT_EQ(r.preview->model().title.toStdString(), "DataReport2");
    EXPECT_EQ(r.preview->model().pages.first().item("lbln")->text.toStdString(), "Ravi Kumar");

    r = printBillUnderHeadingImage(db, b.billNo);
    ASSERT_EQ(r.outcome, BillPrintResult::Outcome::Previewed);
    EXPECT_EQ(r.preview->model().title.toStdString(), "BILL");

    // Slips always come as a preview, whatever the bill's setting.
    setSetting(QStringLiteral("D_BILL_PP"), 0);
    r = printRequisition(db, b.billNo, Requisition::Long);
    ASSERT_EQ(r.outcome, BillPrintResult::Outcome::Previewed);
    EXPECT_EQ(r.preview->model().title.toStdString(), "DataReport2");
    r = printRequisition(db, b.billNo, Requisition::Short);
    ASSERT_EQ(r.outcome, BillPrintResult::Outcome::Previewed);
    EXPECT_EQ(r.preview->model().title.toStdString(), "REQUISITION");

    // Run just where no printer is installed; on a machine with one this call would put a bill on
    // paper.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Printed at once: with no printer installed the pages become a PDF in prints/.
        r = printBill(db, b.billNo, edition());
        ASSERT_EQ(r.outcome, BillPrintResult::Outcome::Printed) << r.error.toStdString();
        EXPECT_FALSE(r.preview);
        EXPECT_TRUE(QFileInfo::exists(r.print.pdfPath));
        // Both paths are made absolute first, so that a different way of writing the same folder
        // does not count as a difference.
        EXPECT_EQ(QFileInfo(r.print.pdfPath).absolutePath(), QFileInfo(AppPaths::printsDir()).absoluteFilePath());
        EXPECT_EQ(r.print.pages, 1);
    }

    // No line under the number: nothing shown, nothing printed, nothing to tell.
    for (const BillPrintResult& none :
         {printBill(db, 999, edition()), printBillUnderHeadingImage(db, 999), printRequisition(db, 999, Requisition::Short)}) {
        // A number without lines is an outcome of its own, not an error: no preview, and an empty
        // error text for the form.
        EXPECT_EQ(none.outcome, BillPrintResult::Outcome::NothingToPrint);
        EXPECT_FALSE(none.preview);
        EXPECT_TRUE(none.error.isEmpty());
    }
    // A database that cannot be read is a failure the form can report.
    const BillPrintResult broken = printBill(QSqlDatabase(), b.billNo, edition());
    EXPECT_EQ(broken.outcome, BillPrintResult::Outcome::Failed);
    EXPECT_TRUE(broken.error.startsWith(QStringLiteral("bill 7 could not be read"))) << broken.error.toStdString();
}

// The two slips take the tests from different places: the long one lists the bill's lines, one
// item each, the short one prints the investigations text on a single line.
TEST_F(BillPrintTest, RequisitionSlipsNameThePatientTheTimeOfPrintingAndTheTests)
{
    SavedBill b;
    b.title = QStringLiteral(" ");  // stored as a blank when no title was typed
    b.ref = QStringLiteral(" 12 ");
    b.investigations = QStringLiteral("COMPLETE BLOOD COUNT,LIVER FUNCTION TEST,THYROID STIMULATING HORMONE,"
                                      "LIPID PROFILE,HBA1C,");
    save(b);
    const StoredBill bill = stored(b.billNo);

    // The time is passed in and not taken from the clock, so the printed time can be compared
    // exactly.
    auto slip = fillRequisition(bill, Requisition::Long, QTime(10, 41, 7));
    ASSERT_TRUE(slip);
    const PageModel lm = slip->pages();
    ASSERT_EQ(lm.pageCount(), 1);
    const Page& l = lm.pages.first();
    // Stored as " 12 " and printed without the blanks.
    EXPECT_EQ(textOf(l, "lblkot"), "12");
    // The blank title leaves one blank before the name.
    EXPECT_EQ(textOf(l, "lbln"), " Ravi Kumar");
    EXPECT_EQ(textOf(l, "lbldt"), "14/03/2026");
    EXPECT_EQ(textOf(l, "lbltm"), "10:41:07");
    EXPECT_EQ(textOf(l, "Label6"), "Test Description");
    QStringList tests;
    for (const PageItem* it : l.itemsOf("Text3"))
        tests << it->text;
    // Three tests, though the investigations text names five: LIPID PROFILE and HBA1C are not
    // among the bill's lines, so the list cannot have come from that text.
    EXPECT_EQ(tests.join(QLatin1Char('|')).toStdString(),
              "COMPLETE BLOOD COUNT|LIVER FUNCTION TEST|THYROID STIMULATING HORMONE");
    EXPECT_FALSE(l.item("LBL_TEST_D"));

    auto shortSlip = fillRequisition(bill, Requisition::Short, QTime(10, 41, 7));
    ASSERT_TRUE(shortSlip);
    const Page s = shortSlip->pages().pages.first();
    EXPECT_TRUE(s.itemsOf("Text3").isEmpty());
    EXPECT_FALSE(s.item("Label6"));
    ASSERT_TRUE(s.item("LBL_TEST_D"));
    // Printed as stored, with its trailing comma.
    EXPECT_EQ(s.item("LBL_TEST_D")->text, b.investigations);
    // A long list stays on its one line: the label does not grow and pushes nothing down.
    StoredBill few = bill;
    few.investigations = QStringLiteral("CBC,");
    const Page f = fillRequisition(few, Requisition::Short, QTime(10, 41, 7))->pages().pages.first();
    EXPECT_EQ(s.item("LBL_TEST_D")->rect.height(), f.item("LBL_TEST_D")->rect.height());
    EXPECT_EQ(s.item("Line3")->rect.top(), f.item("Line3")->rect.top());
    EXPECT_EQ(s.bands.size(), f.bands.size());
}

// The captions of the slips' header print whole on their one line: none wraps into a second
// line that its box cuts off.
TEST_F(BillPrintTest, RequisitionCaptionsFitTheirBoxes)
{
    SavedBill b;
    save(b);
    const StoredBill bill = stored(b.billNo);
    for (Requisition kind : {Requisition::Long, Requisition::Short}) {
        auto slip = fillRequisition(bill, kind, QTime(10, 41, 7));
        ASSERT_TRUE(slip);
        const Page page = slip->pages().pages.first();
        // Both kinds of slip are held to the same captions; one that is absent is let through for
        // the short slip and fails for the long one.
        for (const char* caption : {"LBLBN", "Label12", "Label9", "Label3", "Label6"}) {
            const PageItem* it = page.item(QString::fromLatin1(caption));
            if (!it) {
                EXPECT_EQ(kind, Requisition::Short) << caption;  // the short slip has no test heading
                continue;
            }
            // Measured at a width of 100000 twips, far more than a caption needs, which gives the
            // height of one line in its font.
            const int oneLine = wrappedTextHeight(it->font, 100000, it->text);
            // Measured again at the real width of the box: a caption that wraps comes out taller
            // than one line and fails here.
            EXPECT_EQ(wrappedTextHeight(it->font, it->rect.width(), it->text), oneLine)
                << caption << " \"" << it->text.toStdString() << "\" in " << it->rect.width() << " twips";
            EXPECT_GE(it->rect.height(), oneLine) << caption;
        }
        EXPECT_EQ(page.item(QStringLiteral("Label3"))->text, QStringLiteral("Time :"));
    }
}

namespace {
// Runs the fixture's helpers for the older edition: overriding edition() is enough, since
// billPages() asks it when it fills the bill.
class BillPrintOlderEditionTest : public BillPrintTest {
protected:
    Edition edition() const override { return Edition::Sms; }
};
}  // namespace

// 567 twips make one centimetre. The lines and the patient's name are expected higher by that much
// than the figures written before the minus sign, the item lines by 540, while the letterhead
// keeps its place.
TEST_F(BillPrintOlderEditionTest, TheBillHasNoBarCodeAndItsPatientBlockSitsOneCentimetreHigher)
{
    setSetting(QStringLiteral("D_BILL_LEFTM"), 300);
    SavedBill b;  // a UHID typed into the extra field is stored, but not printed
    const PageModel m = billPages(b);
    EXPECT_EQ(billLayoutName(BillLayout::Letterhead, edition()).toStdString(), "RPTBILL_SMS");
    ASSERT_EQ(m.pageCount(), 1);
    const Page& p = m.pages.first();
    EXPECT_FALSE(p.item("LBL_BARCODE"));
    // Every item is looked at by kind, so a bar code under another name would be found as well.
    for (const PageItem& it : p.items)
        EXPECT_NE(it.kind, PageItem::Kind::Barcode);
    const int top = 360;
    EXPECT_EQ(p.item("Line1")->rect.top(), top + 2451 - 567);
    EXPECT_EQ(p.item("lbln")->rect.top(), top + 2851 - 567);
    EXPECT_EQ(p.item("Label6")->rect.top(), top + 3517 - 567);
    EXPECT_EQ(p.itemsOf("Text1").first()->rect.top(), top + 3870 - 540);
    // The letterhead stays where it is.
    EXPECT_EQ(textOf(p, "LBLHD2"), "12 Station Road, Pune");
    EXPECT_EQ(p.item("LBLHD2")->rect.top(), top + 700);
    EXPECT_EQ(textOf(p, "lbln"), "Ravi Kumar");
    EXPECT_EQ(textOf(p, "LBLAMT"), "1000.00");
}

namespace {

// The UHIDs the bill form composes over a year: every day's date, bill numbers growing to
// tens of thousands, reference numbers restarting daily, times round the clock.
QStringList aYearOfUhids()
{
    QStringList out;
    const QDate first(2026, 1, 1);
    for (int d = 0; d < first.daysInYear(); ++d) {
        const QDate day = first.addDays(d);
        // Made to spread, not to be random: day 0 gives bill 1 and day 364 gives 1 + 49868 + 44 =
        // 49913. The reference stays within 1 to 150, and the time moves on by 4801 seconds a day
        // and wraps at midnight, so day 1 is 01:20:01 and day 18 is 00:00:18.
        const int billNo = 1 + d * 137 + (d % 5) * 11;
        const int ref = 1 + (d * 7) % 150;
        const QTime time = QTime(0, 0).addSecs((d * 4801) % 86400);
        out << composeUhid(QString::number(billNo), day.toString(QStringLiteral("dd/MM/yyyy")), QString::number(ref),
                           time);
    }
    // The longest and the shortest a year can give.
    out << composeUhid(QStringLiteral("99999"), QStringLiteral("31/12/2026"), QStringLiteral("9999"), QTime(23, 59, 59))
        << composeUhid(QStringLiteral("1"), QStringLiteral("01/01/2026"), QStringLiteral("1"), QTime(0, 0, 0));
    return out;
}

// Runs a tool that may take a while on many pages; its standard output.
QString runLong(const char* program, const QStringList& args)
{
    QProcess p;
    p.start(QString::fromLatin1(program), args);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program << " did not finish";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Builds a sheet that holds nothing but the bill's bar code, once per UHID, and compares all that
// the scanner reads with all that was printed.
TEST_F(BillPrintTest, EveryUhidOfAYearScansFromThePdfAt300And203Dpi)
{
    if (!haveTool("zbarimg") || !haveTool("pdftoppm"))
        GTEST_SKIP() << "zbar-tools or poppler-utils are not installed";
    // The bill's own bar code box, many to a page: one PDF, one rasterisation and one scan
    // for the whole year.
    const auto bill = reportlayouts::load(QStringLiteral("RPTBILL"));
    ASSERT_TRUE(bill);
    // Gives the section and the index of the control within it, and both are needed to reach the
    // control.
    const auto at = bill->find(QStringLiteral("LBL_BARCODE"));
    ASSERT_TRUE(at);
    // A copy: binding it to the UHID field and moving it leaves the loaded layout as it was.
    ReportControl code = bill->section(at->first)->controls[at->second];
    code.field = QStringLiteral("UHID");
    code.caption.clear();
    code.top = 150;
    ReportLayout sheet = *bill;
    sheet.name = QStringLiteral("UHIDS");
    // Every section is emptied and closed up, so that the detail rows follow each other down the
    // page with no header or totals between them.
    for (ReportSection& s : sheet.sections) {
        s.controls.clear();
        s.height = 0;
    }
    // The code starts 150 down and its band is 300 higher than the code, which leaves 150 blank
    // above and below and keeps neighbouring codes apart.
    sheet.section(ReportLayout::Detail)->height = code.height + 300;
    sheet.section(ReportLayout::Detail)->controls = {code};

    const QStringList uhids = aYearOfUhids();
    ReportRows rows({QStringLiteral("UHID")});
    for (const QString& u : uhids)
        rows.addRow({u});
    Report rpt(sheet);
    rpt.setDataSource(rows);
    const QString pdf = scratchPath(QStringLiteral("uhids.pdf"));
    ASSERT_TRUE(rpt.exportPdf(pdf).ok);

    QStringList expected = uhids;
    // Both lists are sorted before they are compared, since the scanner need not report the codes
    // in printed order. Repeats are kept, so each copy counts.
    expected.sort();
    auto scanned = [&](int dpi) {
        const QString dir = AppPaths::file(QStringLiteral("report-tests/uhids-%1").arg(dpi));
        // Emptied first: every PNG in the folder is scanned, and pages from an earlier run would
        // add codes.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        runLong("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", pdf, dir + QStringLiteral("/p")});
        QStringList images;
        for (const QString& f : QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
            images << QDir(dir).filePath(f);
        // The scanner writes one code to a line; the empty piece after the last line break is
        // dropped so that it does not count as a code.
        QStringList read = runLong("zbarimg", QStringList{"--raw", "-q", "-Sdisable", "-Scode128.enable"} + images)
                               .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        read.sort();
        return read;
    };
    for (int dpi : {300, 203}) {
        SCOPED_TRACE(dpi);
        const QStringList read = scanned(dpi);
        // Checked apart from the contents, so that a failure says at once how many codes were
        // missed or read too often.
        EXPECT_EQ(read.size(), expected.size());
        EXPECT_EQ(read, expected);
    }
    // Coarser than any bill printer: measured and reported, not required.
    const QStringList coarse = scanned(150);
    int found = 0;
    // Counts the entries of the list that were read at all, so a repeated UHID counts each time
    // even if it was read once.
    for (const QString& u : expected)
        found += coarse.contains(u) ? 1 : 0;
    std::cout << "[ bar codes ] at 150 dpi " << found << " of " << expected.size() << " UHIDs scan\n";
    // Also puts the count into the test report, where it can be followed without making the test
    // fail.
    RecordProperty("scanned_at_150_dpi", found);
}

// The bill still comes out, but without the bar code, and the result carries a warning that the
// form can show. A UHID of blanks is no such case, as there is nothing to print.
TEST_F(BillPrintTest, AUhidThatCannotBeABarCodeIsToldToTheDesk)
{
    EXPECT_TRUE(uhidPrintsAsBarcode(QStringLiteral("71403202612103512")));
    EXPECT_TRUE(uhidPrintsAsBarcode(QStringLiteral("  ")));  // none to print
    // The letters Æ and ø lie outside ASCII.
    EXPECT_FALSE(uhidPrintsAsBarcode(QStringLiteral("UH-Ærø-12")));

    SavedBill b;
    b.uhid = QStringLiteral("UH-Ærø-12");
    save(b);
    setSetting(QStringLiteral("D_BILL_PP"), 1);
    BillPrintResult r = printBill(programDb(), b.billNo, edition());
    ASSERT_EQ(r.outcome, BillPrintResult::Outcome::Previewed);
    EXPECT_FALSE(r.preview->model().pages.first().item("LBL_BARCODE"));
    EXPECT_EQ(r.warning.toStdString(), "THE UHID \"UH-Ærø-12\" CANNOT BE PRINTED AS A BAR CODE: IT HOLDS A "
                                       "CHARACTER A BAR CODE CANNOT CARRY");

    // Number 8, since the bill above has the default 7; with an ordinary UHID the warning has to
    // stay empty.
    SavedBill plain;
    plain.billNo = 8;
    save(plain);
    EXPECT_TRUE(printBill(programDb(), plain.billNo, edition()).warning.isEmpty());
}
