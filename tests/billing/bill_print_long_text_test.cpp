// Bills, receipts and reprints with the longest texts a desk types: every name, doctor, test,
// letterhead line and remark prints whole, and nothing prints over anything else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <functional>

#include "billing/BillPrint.h"
#include "billing/DuesReceipt.h"
#include "billing/rm.h"
#include "common/AppPaths.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportTestSupport.h"
#include "support/DeskTest.h"
#include "support/PageOverlap.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

// The constants below are used twice: they fill the bill or the settings, and expectedTexts() and
// faultsOf() compare the printed pages with them character for character. A change here therefore
// moves input and expectation together.
const QString kLab = QStringLiteral("SRI VENKATESHWARA ADVANCED DIAGNOSTIC AND RESEARCH LABORATORY AND IMAGING CENTRE");
const QString kAddress[] = {
    QStringLiteral("Plot 12, Station Road, Opposite the Municipal Market, Shivajinagar, Pune 411005"),
    QStringLiteral("Phone 020 5550 1234, 020 5550 1235, 98765 43210 (home collection), 98765 43211 (reports)"),
    QStringLiteral("Open every day from 7 am to 9 pm, Sundays and public holidays from 7 am to 1 pm only"),
};
const QString kName = QStringLiteral("LAKSHMI NARAYANAN SUBRAMANIAM VENKATARAMANA RAJAGOPALACHARI IYENGAR");
const QString kDoctor = QStringLiteral(
    "Dr. Venkatanarasimha Raghavendra Subramaniam, MBBS, MD (General Medicine), DM (Cardiology), "
    "Senior Consultant, Department of Internal Medicine, Sri Venkateshwara Super Speciality Hospital, Pune");
// A short name stands between two long ones, so the second line has to be printed clear of a first
// line that may have grown. The reprint test stores one row per entry with a loop of three, so a
// fourth entry needs that loop changed too.
const QString kTests[] = {
    QStringLiteral("GLUCOSE TOLERANCE TEST WITH FASTING, ONE HOUR AND TWO HOUR SAMPLES, URINE SUGAR AND "
                   "KETONES AT EACH SAMPLE"),
    QStringLiteral("COMPLETE BLOOD COUNT"),
    QStringLiteral("THYROID PROFILE (TOTAL T3, TOTAL T4, TSH) WITH ANTI THYROID PEROXIDASE ANTIBODIES AND "
                   "ANTI THYROGLOBULIN ANTIBODIES"),
};
// The spaces at both ends are part of the value. The cancellation print must give the remark back
// with them, because faultsOf() compares without trimming.
const QString kPrinted = QStringLiteral(" (------ PRINTED ------) ");

// A bill with the longest texts, as read back from the database.
StoredBill longBill()
{
    StoredBill b;
    b.billNo = 123456;
    b.lines = ReportRows({QStringLiteral("SL"), QStringLiteral("ITEM"), QStringLiteral("QTY"), QStringLiteral("RATE"),
                          QStringLiteral("AMOUNT"), QStringLiteral("RPT_REM")});
    int sl = 0;
    for (const QString& t : kTests) {
        ++sl;
        b.lines.addRow({sl, t, 1, 12500.0, 12500.0, kPrinted});
    }
    b.name = kName;
    b.title = QStringLiteral("Mrs.");
    b.age = QStringLiteral("102");
    b.sex = QStringLiteral("Months/F");
    b.refNo = QStringLiteral("20261218001");
    b.doctor = kDoctor;
    b.uhid = QStringLiteral("12345618122026200112");
    b.date = QDate(2026, 12, 18);
    // Amounts here are in hundredths of a rupee, while the line amounts above are in rupees: three
    // lines of 12500.0 make 37500, held as 3750000. The net follows from the rest: 3750000 -
    // 187550 + 15000 = 3577450.
    b.money.found = true;
    b.money.gross = 3750000;
    b.money.discount = 187550;
    b.money.charge = 15000;
    b.money.net = 3577450;
    b.money.paidAtBilling = 2000050;
    b.money.receivedLater = 1000000;
    return b;
}

// Builds the receipt that belongs to a bill from longBill(). The bill must have a date, since it
// is dereferenced unchecked, and the fixed amounts fit only that bill's money.
DuesReceipt receiptOf(const StoredBill& b)
{
    DuesReceipt r;
    r.billNo = b.billNo;
    r.ref = b.refNo;
    r.billDate = *b.date;
    r.name = b.name;
    r.gross = 37500;
    r.discountAmount = toRupees(b.money.discount);
    // Whole rupees, where the bill's own net is 35774.50. The receipt adds up within itself: 35775
    // - 20000 paid before - 10000 received = 5775 balance.
    r.net = 35775;
    r.paidBefore = 20000;
    r.received = 10000;
    r.balance = 5775;
    r.collectedOn = QDate(2026, 12, 20);
    return r;
}

// Gives each test a desk with the long letterhead and no pictures. Tests replace single settings
// from there, and TearDown() takes back the print hooks a test may have set.
class LongBillTextTest : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // Settings are loaded before the overrides that follow. If loading fails, the fatal
        // assertion ends SetUp() and the test body is not run.
        ASSERT_TRUE(loadSettings(programDb(), S()));
        setSetting(QStringLiteral("D_COMP_NAME"), kLab);
        setSetting(QStringLiteral("D_COMP_AD1"), kAddress[0]);
        setSetting(QStringLiteral("D_COMP_AD2"), kAddress[1]);
        setSetting(QStringLiteral("D_COMP_AD3"), kAddress[2]);
        setSetting(QStringLiteral("D_LOGO_FL"), QString());
        setSetting(QStringLiteral("D_DIGIT_SIG_FL"), QString());
    }
    void TearDown() override
    {
        // The reprint test's sink holds a reference to a local variable of that test, so it must
        // not stay installed once the test is over.
        reportoutput::setPrintSink({});
        reportoutput::setSystemPrinters(std::nullopt);
        flushDeletes();
        DeskTest::TearDown();
    }

    // A logo and a second picture of the sizes the letterhead gives them.
    void withPictures()
    {
        // The files are saved under the same names that the two picture settings receive below;
        // change a name in both places.
        QImage img(120, 80, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        ASSERT_TRUE(img.save(AppPaths::file(QStringLiteral("logo.png"))));
        ASSERT_TRUE(img.save(AppPaths::file(QStringLiteral("sign.png"))));
        setSetting(QStringLiteral("D_LOGO_FL"), QStringLiteral("logo.png"));
        setSetting(QStringLiteral("D_LOGO_TOP"), 0);
        setSetting(QStringLiteral("D_LOGO_LEFT"), 0);
        setSetting(QStringLiteral("D_LOGO_WD"), 1140);
        setSetting(QStringLiteral("D_LOGO_HT"), 705);
        setSetting(QStringLiteral("D_DIGIT_SIG_FL"), QStringLiteral("sign.png"));
        // Both pictures start at the top, side by side: one covers 0 to 1140 across, the other
        // 6803 to 7943. Neither covers the other, so an overprint reported with pictures on
        // involves something else on the page.
        setSetting(QStringLiteral("D_DG_TOP"), 0);
        setSetting(QStringLiteral("D_DG_LEFT"), 6803);
        setSetting(QStringLiteral("D_DG_WD"), 1140);
        setSetting(QStringLiteral("D_DG_HT"), 705);
    }
};

// The text each control must print whole, by the layouts that carry it.
struct Expected {
    const char* control;
    QString text;
    bool letterheadOnly = false;  // the heading-picture layout and the cancellation print have none
};

// Lists the control texts for one kind of print. Name and doctor are expected on each. The
// cancellation flag outranks ageAndClosingLine, so a cancellation print can leave that at its
// default of true and still get neither age nor closing line.
QList<Expected> expectedTexts(bool letterhead, bool cancellation, bool ageAndClosingLine = true)
{
    QList<Expected> out = {
        {"lbln", kName},
        {"lblinv", kDoctor},
    };
    // The cancellation print carries the remark, and no age or closing line; a receipt has
    // neither either.
    if (!cancellation && ageAndClosingLine)
        out << Expected{"LBLAGE", QStringLiteral("AGE : 102 Months/F")};
    if (letterhead) {
        out << Expected{"LBLHD1", kLab} << Expected{"LBLHD2", kAddress[0]} << Expected{"LBLHD3", kAddress[1]}
            << Expected{"LBLHD4", kAddress[2]};
    }
    if (cancellation)
        out << Expected{"BILLREM", kPrinted};
    else if (ageAndClosingLine)
        out << Expected{"LBLFOR", QStringLiteral("For ") + kLab};
    return out;
}

// Every fault of the pages: a long text missing or cut, or two things printed over each other.
QStringList faultsOf(const PageModel& m, const QList<Expected>& expected)
{
    QStringList faults;
    // Leaves early because first() below must not be called on an empty list. It also makes a
    // print that never arrived count as a fault.
    if (m.pages.isEmpty())
        return {QStringLiteral("no page")};
    const Page& first = m.pages.first();
    for (const Expected& e : expected) {
        const PageItem* it = first.item(QLatin1String(e.control));
        // Equality, not a search: a text that was shortened, trimmed or added to is a fault.
        // Whether the box is large enough to show it is a separate question, asked by showsWhole()
        // below.
        if (!it || it->text != e.text)
            faults << QStringLiteral("%1 does not print \"%2\"").arg(QLatin1String(e.control), e.text);
    }
    QStringList tests;
    for (int p = 0; p < m.pages.size(); ++p) {
        for (const PageItem& it : m.pages[p].items) {
            if (!showsWhole(it))
                faults << QStringLiteral("page %1: %2 \"%3\" is cut in its box %4x%5")
                              .arg(p + 1)
                              .arg(it.control, it.text)
                              .arg(it.rect.width())
                              .arg(it.rect.height());
            // Test names are picked up page by page, so a bill that runs on to a second page still
            // gives one continuous list.
            if (it.control.compare(QLatin1String("Text1"), Qt::CaseInsensitive) == 0)
                tests << it.text;
        }
        faults << overprints(m.pages[p], p + 1);
    }
    // Compares order and number as well as wording: a test that is missing, printed twice or out
    // of place fails here even if each line fits its box.
    if (tests != QStringList(std::begin(kTests), std::end(kTests)))
        faults << QStringLiteral("the test lines print as %1").arg(tests.join(QLatin1Char('|')));
    return faults;
}

// One way of printing the bill, with the flags that tell expectedTexts() what to look for. The
// entries below are filled by position, so the order of the fields matters.
struct Case {
    const char* what;
    std::function<std::unique_ptr<Report>(const StoredBill&)> fill;
    bool letterhead;
    bool cancellation;
    bool ageAndClosingLine = true;
};

// The letterhead flag must agree with what the filler is asked for: the receipt filled with false
// has no letterhead lines to expect. The bill under the heading picture has none either, yet its
// closing line still carries the laboratory's name.
const Case kCases[] = {
    {"the bill desk's bill",
     [](const StoredBill& b) { return fillBill(b, BillLayout::Letterhead, Edition::Barcode); }, true, false},
    {"the bill under the heading picture",
     [](const StoredBill& b) { return fillBill(b, BillLayout::HeadingImage, Edition::Barcode); }, false, false},
    {"the older edition's bill",
     [](const StoredBill& b) { return fillBill(b, BillLayout::Letterhead, Edition::Sms); }, true, false},
    {"the dues receipt",
     [](const StoredBill& b) { return fillDuesReceipt(b, receiptOf(b), true, Edition::Barcode); }, true, false, false},
    {"the dues receipt printed at once",
     [](const StoredBill& b) { return fillDuesReceipt(b, receiptOf(b), false, Edition::Barcode); }, false, false,
     false},
    {"the older edition's dues receipt",
     [](const StoredBill& b) { return fillDuesReceipt(b, receiptOf(b), true, Edition::Sms); }, true, false, false},
    {"the cancellation reprint",
     [](const StoredBill& b) { return rm::fillCancellationPrint(b, Edition::Barcode); }, false, true},
};

}  // namespace

TEST_F(LongBillTextTest, EveryLayoutPrintsTheLongestTextsWholeAndNothingOverAnythingElse)
{
    // The pass without pictures has to come first, because withPictures() changes settings that
    // stay changed for the rest of the test.
    for (const bool pictures : {false, true}) {
        if (pictures)
            withPictures();
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.what) + (pictures ? ", with logo and second picture" : ""));
            auto rpt = c.fill(longBill());
            ASSERT_TRUE(rpt);
            const QStringList faults =
                faultsOf(rpt->pages(), expectedTexts(c.letterhead, c.cancellation, c.ageAndClosingLine));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_F(LongBillTextTest, ShortTextsKeepTheDesignedPlaces)
{
    // Growing is only for what does not fit: a bill of short texts prints where the layout
    // puts its controls, so the long texts change nothing for everyday bills.
    setSetting(QStringLiteral("D_COMP_NAME"), QStringLiteral("CITY LAB"));
    setSetting(QStringLiteral("D_COMP_AD1"), QStringLiteral("12 Station Road"));
    setSetting(QStringLiteral("D_COMP_AD2"), QStringLiteral("Pune"));
    setSetting(QStringLiteral("D_COMP_AD3"), QStringLiteral("Phone 5550 1234"));
    setSetting(QStringLiteral("D_BILL_LEFTM"), 300);
    StoredBill b = longBill();
    b.name = QStringLiteral("RAVI");
    b.doctor = QStringLiteral("Dr. RAO");
    // A fresh table replaces the three long lines; adding to the old one would make a fourth. The
    // money is still that of longBill() and does not match the single line of 250, which is
    // harmless as only places and texts are checked.
    b.lines = ReportRows({QStringLiteral("SL"), QStringLiteral("ITEM"), QStringLiteral("QTY"), QStringLiteral("RATE"),
                          QStringLiteral("AMOUNT"), QStringLiteral("RPT_REM")});
    b.lines.addRow({1, QStringLiteral("CBC"), 1, 250.0, 250.0, QStringLiteral("CANCELLED")});
    // Added to each place in the tables below: lbln at 2851 is expected at 3211 on the page.
    const int top = 360;
    struct Place {
        const char* control;
        int top;
    };
    // The bill desk's bill with its letterhead, and the cancellation print with its remark.
    const PageModel bill = fillBill(b, BillLayout::Letterhead, Edition::Barcode)->pages();
    const PageModel cancelled = rm::fillCancellationPrint(b, Edition::Barcode)->pages();
    const struct {
        const PageModel& m;
        QList<Place> places;
    } prints[] = {
        {bill,
         {{"LBLHD2", 700}, {"LBLHD4", 1500}, {"LBL_BARCODE", 1860}, {"lbln", 2851}, {"lblinv", 3151}, {"Line2", 3467},
          {"Label6", 3517}, {"Text1", 3870}}},
        {cancelled,
         {{"BILLREM", 2551}, {"lbln", 2851}, {"lblinv", 3151}, {"Line2", 3467}, {"Label6", 3517}, {"Text1", 3870}}},
    };
    for (const auto& print : prints) {
        // Fatal, so that first() is not reached without a page.
        ASSERT_EQ(print.m.pageCount(), 1);
        const Page& p = print.m.pages.first();
        for (const Place& pl : print.places) {
            const PageItem* it = p.item(QLatin1String(pl.control));
            ASSERT_TRUE(it) << pl.control;
            EXPECT_EQ(it->rect.top(), top + pl.top) << pl.control;
        }
        EXPECT_TRUE(overprints(p).isEmpty()) << overprints(p).join(QLatin1Char('\n')).toStdString();
    }
    const Page& p = bill.pages.first();
    // Measured from Line4 instead of from the top of the page, so the check holds the gap between
    // the two and not where either one stands.
    EXPECT_EQ(p.item(QStringLiteral("LBLFOR"))->rect.top() - p.item(QStringLiteral("Line4"))->rect.top(), 2500);
    EXPECT_EQ(cancelled.pages.first().item(QStringLiteral("BILLREM"))->text.toStdString(), "CANCELLED");
}

TEST_F(LongBillTextTest, TheReprintOfAStoredBillHoldsTheLongTextsWholeInThePdf)
{
    // The modification and edit screens reprint the bill as it was saved: the long texts go
    // through the database and come out whole on paper.
    if (!reporttest::haveTool("pdftotext"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const StoredBill b = longBill();
    // One row per test, with the bill's own values repeated in each. Amounts pass through
    // toRupees() because the table's money columns take rupees, as the 12500 written in the
    // statement shows.
    for (int i = 0; i < 3; ++i)
        sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, QTY, RATE, AMOUNT, DR_NAME, "
                           "RPT_REM, PAYMENT, DISCOUNT, DREF, S_NAME, AGE, SEX, TOT_AMT, DUE_AMT, DUHID, D_COL_CH) "
                           "VALUES (?, '2026-12-18', ?, ?, ?, 1, 12500, 12500, ?, ' ', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {b.billNo, kName, i + 1, kTests[i], kDoctor, toRupees(b.money.paidAtBilling), toRupees(b.money.discount),
             b.refNo, b.title, b.age, b.sex, toRupees(b.money.gross), toRupees(b.money.due()), b.uhid,
             toRupees(b.money.charge)});
    setSetting(QStringLiteral("D_BILL_PP"), 0);
    // With DESK as the one printer given, the outcome does not depend on the printers of the
    // machine running the test.
    reportoutput::setSystemPrinters(reportoutput::SystemPrinters{{QStringLiteral("DESK")}, QStringLiteral("DESK")});
    PageModel caught;
    // Takes the pages in place of a printer and reports success with their count, so printBill()
    // can finish as Printed and the pages can be examined afterwards.
    reportoutput::setPrintSink([&](const PageModel& m, const QString& printer) {
        caught = m;
        PrintResult r;
        r.ok = true;
        r.printer = printer;
        r.pages = int(m.pages.size());
        return r;
    });
    for (const Edition edition : {Edition::Barcode, Edition::Sms}) {
        SCOPED_TRACE(edition == Edition::Barcode ? "newer edition" : "older edition");
        // Emptied for each edition. If the second print never reached the sink, the first
        // edition's pages would otherwise pass for it; now faultsOf() answers "no page".
        caught = PageModel{};
        const BillPrintResult r = printBill(programDb(), b.billNo, edition);
        ASSERT_EQ(r.outcome, BillPrintResult::Outcome::Printed) << r.error.toStdString();
        const QStringList faults = faultsOf(caught, expectedTexts(true, false));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

        // The sink saw only the page model. The stored bill is read again and exported here so
        // that the text in a real PDF is checked too.
        auto rpt = fillBill(*readStoredBill(programDb(), b.billNo), BillLayout::Letterhead, edition);
        const QString pdf = reporttest::scratchPath(QStringLiteral("long-bill.pdf"));
        ASSERT_TRUE(rpt->exportPdf(pdf).ok);
        // In drawing order each text's lines follow one another. (The texts have no letter
        // pairs that a font joins into one glyph, which the PDF's text would not give back.)
        const QString text = reporttest::run("pdftotext", {QStringLiteral("-raw"), pdf, QStringLiteral("-")})
                                 .simplified();
        // Wrapped lines were joined by simplified(), which turns each line break into one space,
        // so a text spread over several lines is still found as one run. The wanted texts must
        // hold single spaces only.
        for (const QString& want : {kLab, kAddress[0], kAddress[1], kAddress[2], kName, kDoctor, kTests[0], kTests[2],
                                    QStringLiteral("For ") + kLab})
            EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\nin: " << text.toStdString();
    }
}
