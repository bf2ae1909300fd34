/*
 * Turns the results of the item-wise sale queries into text rows and sets them into two report
 * layouts. The row builders do the formatting; the report builders open a layout first, give up
 * with null if that fails, then hand over the rows and fill the captions. No database is read
 * here, so a report shows just what its caller passes in.
 */
#include "registers/ItemReports.h"

namespace kesta::registers {

namespace {

// Amounts as plain numbers: whole rupees without decimals, paise with two.
QString amountText(Paise p)
{
    // 12500 paise gives "125" and 12550 gives "125.50".
    return p % 100 == 0 ? QString::number(p / 100) : QString::number(rupees(p), 'f', 2);
}

}  // namespace

ReportRows itemSummaryRows(const ItemSummary& sum)
{
    ReportRows rows({QStringLiteral("ITEM"), QStringLiteral("QTY"), QStringLiteral("RATE"), QStringLiteral("AMOUNT")});
    // Fifteen digits keep a large quantity in plain figures: 1234567 stays as it is, where Qt's
    // default of six would give "1.23457e+06".
    for (const ItemSummaryRow& s : sum.rows)
        rows.addRow({s.test, QString::number(s.quantity, 'g', 15), amountText(s.rate), amountText(s.amount)});
    if (sum.total > 0) {
        rows.addRow({QStringLiteral("------------"), QStringLiteral("-----"), QStringLiteral("----"),
                     QStringLiteral("-----")});
        rows.addRow({QStringLiteral("TOTAL"), QStringLiteral("-----"), QStringLiteral("----"), amountText(sum.total)});
    }
    return rows;
}

ReportRows itemDetailRows(const QList<ItemDetailGroup>& groups)
{
    ReportRows rows({QStringLiteral("BILL_NO"), QStringLiteral("BILL_DT"), QStringLiteral("WT_NAME"),
                     QStringLiteral("DR_NAME")});
    const QVariantList rule{QString(10, u'-'), QString(10, u'-'), QString(50, u'-'), QString(50, u'-')};
    // The heading row carries the test's name in the WT_NAME column, above the patients. A line
    // without a valid date keeps its place with a blank BILL_DT.
    for (const ItemDetailGroup& g : groups) {
        rows.addRow({QString(), QString(), g.test, QString()});
        rows.addRow(rule);
        for (const ItemDetailLine& l : g.lines)
            rows.addRow({l.ref, l.billDate.isValid() ? l.billDate.toString(QStringLiteral("dd. MM. yy")) : QString(),
                         l.patient, l.doctor});
        rows.addRow(rule);
    }
    return rows;
}

std::unique_ptr<Report> itemSummaryReport(const ItemSummary& sum, const Range& r, const QString& labName,
                                          QString* error)
{
    auto rpt = Report::open(QStringLiteral("RPTITEM"), error);
    if (!rpt)
        return nullptr;
    rpt->setDataSource(itemSummaryRows(sum));
    auto head = rpt->sections(ReportLayout::PageHeader);
    head.controls(QStringLiteral("LBLHD1")).setCaption(labName.trimmed());
    head.controls(QStringLiteral("LBLHD2")).setCaption(itemReportTitle(r));
    // Set for a zero total as well: the footer then reads "0" while the rows carry no TOTAL line.
    rpt->sections(ReportLayout::ReportFooter).controls(QStringLiteral("LBLTOT")).setCaption(amountText(sum.total));
    return rpt;
}

std::unique_ptr<Report> itemDetailsReport(const QList<ItemDetailGroup>& groups, const Range& r,
                                          const Letterhead& letterhead, QString* error)
{
    auto rpt = Report::open(QStringLiteral("RPTITEMD"), error);
    if (!rpt)
        return nullptr;
    rpt->setDataSource(itemDetailRows(groups));
    auto head = rpt->sections(ReportLayout::PageHeader);
    head.controls(QStringLiteral("LBLHD1")).setCaption(letterhead.labName.trimmed());
    head.controls(QStringLiteral("LBLHD2")).setCaption(itemReportTitle(r));
    // Indexes 0 to 2 fill LBLHD3 to LBLHD5, below the name and the title.
    for (int i = 0; i < 3; ++i)
        head.controls(QStringLiteral("LBLHD%1").arg(i + 3)).setCaption(letterhead.addressLines[i].trimmed());
    return rpt;
}

}  // namespace kesta::registers
