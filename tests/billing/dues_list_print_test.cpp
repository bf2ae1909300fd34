// The printed dues list: each figure under its heading, headings and range on every page,
// only the list's rows, and the totals at the end; read back from the PDF.
#include "billing/DuesList.h"
#include "billing/DuesListFixture.h"
#include "data/Settings.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTestSupport.h"

#include <QRegularExpression>
#include <numeric>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;
using namespace kesta::reporttest;

class DuesListPrint : public DeskTest {
protected:
    // Enough bills over three days for three pages, some of them with dues collected, some
    // with a collection charge, one cancelled, and a long patient name.
    DuesListing longListing()
    {
        QSqlDatabase db = programDb();
        for (int i = 1; i <= 70; ++i) {
            const QString name = i == 7 ? QStringLiteral("SRI VENKATA LAKSHMI NARASIMHA SATYANARAYANA PRASAD RAO")
                                        : QString();
            storeDuesBill(db, {i, QDate(2024, 3, 10 + i % 3), 100.0 * i, 0, 50.0 * (i % 2), name, i % 10 == 5 ? 25.0 : 0});
        }
        for (int i = 2; i <= 70; i += 4)
            storeReceipt(db, i, QDate(2024, 3, 12), 10.0 * i);
        cancelStoredBill(db, 3);
        QString error;
        auto l = listDues(db, QDate(2024, 3, 10), QDate(2024, 3, 12), false, &error);
        EXPECT_TRUE(l) << error.toStdString();
        return l.value_or(DuesListing{});
    }
};

TEST_F(DuesListPrint, PaginatesWithHeadingsOnEveryPageEachFigureUnderItsHeadingAndTheTotalAtTheEnd)
{
    S().G_D_COMP_NAME = QStringLiteral("CITY DIAGNOSTIC LABORATORY");
    S().G_D_COMP_AD1 = QStringLiteral("12 Station Road, Pune");
    const DuesListing listing = longListing();
    ASSERT_GT(listing.rows.size(), 90);
    auto rpt = duesListReport(listing);
    ASSERT_TRUE(rpt);
    const PageModel m = rpt->pages();
    ASSERT_GE(m.pageCount(), 3);

    const QStringList headings = duesListHeadings();
    QList<int> printedRows;
    for (int p = 0; p < m.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        const Page& page = m.pages[p];
        ASSERT_TRUE(page.item("LBLHD1"));
        EXPECT_EQ(page.item("LBLHD1")->text, "CITY DIAGNOSTIC LABORATORY");
        ASSERT_TRUE(page.item("LBLHD"));
        EXPECT_EQ(page.item("LBLHD")->text, "DUES LIST FROM 10/03/2024 TO 12/03/2024");
        EXPECT_EQ(page.item("LBLPAGE")->text, QStringLiteral("Page %1 of %2").arg(p + 1).arg(m.pageCount()));
        for (int c = 1; c <= DlColumns; ++c) {
            const PageItem* h = page.item(QStringLiteral("LBLC%1").arg(c));
            ASSERT_TRUE(h) << c;
            EXPECT_EQ(h->text, headings[c - 1]);
            // Every figure of this column lies under its heading, aligned as the heading.
            for (const PageItem* it : page.itemsOf(QStringLiteral("TXTC%1").arg(c))) {
                EXPECT_EQ(it->rect.left(), h->rect.left()) << it->text.toStdString();
                EXPECT_EQ(it->rect.right(), h->rect.right()) << it->text.toStdString();
                EXPECT_EQ(it->text, listing.rows[it->row].cell(c));
            }
        }
        int detailBands = 0;
        for (const PlacedBand& b : page.bands)
            if (b.section == ReportLayout::Detail) {
                ++detailBands;
                printedRows << b.row;
            }
        EXPECT_GT(detailBands, 10) << "a page with (almost) nothing on it";
    }
    // Every row of the list once, in order, and nothing else.
    QList<int> all(listing.rows.size());
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(printedRows, all);
    // The closing TOTAL is the last line of the last page.
    const Page& last = m.pages.last();
    const QString grandColumn = QStringLiteral("TXTC%1").arg(int(DlGrand));
    const PageItem* grand = last.itemsOf(grandColumn).isEmpty() ? nullptr : last.itemsOf(grandColumn).last();
    ASSERT_TRUE(grand);
    EXPECT_EQ(grand->row, listing.rows.size() - 1);
    EXPECT_EQ(grand->text, QString::number(listing.grandTotal));
}

TEST_F(DuesListPrint, ThePdfReadsBackAsTheListOverThreePages)
{
    if (!haveTool("pdftotext") || !haveTool("pdfinfo"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const DuesListing listing = longListing();
    auto rpt = duesListReport(listing);
    ASSERT_TRUE(rpt);
    const QString pdf = scratchPath(QStringLiteral("dues.pdf"));
    const PrintResult out = rpt->exportPdf(pdf);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_GE(out.pages, 3);
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(out.pages))));

    const QString text = pdfText(pdf);
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), out.pages);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains("DUES LIST FROM 10/03/2024 TO 12/03/2024"));
        EXPECT_TRUE(page.simplified().contains("Ref No. Date Patient Name Gross_Amount Discount COLL. CHARGE Net Amount "
                                               "Payment Dues SALE AMOUNT DUES REC Amount(Refund)"))
            << page.left(1200).toStdString();
    }
    // Bill 2: gross 200, paid 0 at billing, 20 collected on the 12th; due 180.
    EXPECT_TRUE(pages.first().simplified().contains("20 12/03/2024 PATIENT 2 200 0 0 200 20 180 0"));
    // Bill 5 with its charge: 500 - 0 + 25 = 525, 50 paid, 475 due.
    EXPECT_TRUE(pages.first().simplified().contains("50 12/03/2024 PATIENT 5 500 0 25 525 50 475 50"));
    // The cancelled bill shows its mark and none of its figures, only the 50 taken at billing;
    // the long name prints its first words, not nothing.
    EXPECT_TRUE(text.simplified().contains("30 10/03/2024 PATIENT 3 CANCELLED 50 40 11/03/2024"));
    EXPECT_TRUE(text.contains("SRI VENKATA"));
    const QString closing = QStringLiteral("TOTAL %1 %2 %3")
                                .arg(listing.duesTotal)
                                .arg(listing.receivedTotal)
                                .arg(listing.grandTotal);
    EXPECT_TRUE(pages.last().simplified().contains(closing)) << closing.toStdString();
    EXPECT_TRUE(pages.last().simplified().contains("DUES COLLECTION"));
}
