// The result lines of every result designer, at every text size: a long description wraps
// within the description column and a long method within the method column, both at the
// size their boxes are designed in, and no column's text prints against the next one's.
#include <gtest/gtest.h>

#include <QTime>
#include <cmath>

#include "platform/report/ReportLayout.h"
#include "reports/print/PrintTestSupport.h"
#include "support/DeskTest.h"
#include "support/ReportOverlap.h"

using namespace kesta;
using namespace kesta::reports;
using namespace kesta::printtest;

namespace {

// Lines as a desk prints them: calculated rows with long descriptions, long method names,
// a long value with its unit, and a figure wider than the value column.
const QList<Line> kLongLines = {
    {1, QStringLiteral("GLYCATED HAEMOGLOBIN"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")},
    {2, QStringLiteral("ESTIMATED MEAN BLOOD GLUCOSE"), QStringLiteral("117.9 mg/dl"), QStringLiteral("70 - 110"),
     QStringLiteral("Calculated")},
    {3, QStringLiteral("Haemoglobin"), QStringLiteral("13.6 gm/dl"), QStringLiteral("13.0 - 17.0"),
     QStringLiteral("Cyanmethaemoglobin")},
    {4, QStringLiteral("MEAN CORPUSCULAR HAEMOGLOBIN CONCENTRATION"), QStringLiteral("33.2 g/dl"),
     QStringLiteral("31.5 - 34.5"), QStringLiteral("CALCULATED")},
    {5, QStringLiteral("Serum Glutamic Oxaloacetic Transaminase"), QStringLiteral("28 U/L"), QStringLiteral("Upto 40"),
     QStringLiteral("IFCC without pyridoxal phosphate")},
    {6, QStringLiteral("Widal"), QStringLiteral("Reactive at 1:320 dilution with S. typhi O and H antigens"),
     QStringLiteral("Non reactive"), QStringLiteral("Slide agglutination")},
    {7, QStringLiteral("Immunoelectrophoresis"), QStringLiteral("Electrochemiluminescence"),
     QStringLiteral("Negative"), QStringLiteral("Immunoturbidimetry")},
};

class DetailColumns : public kesta::test::DeskTest {};

}  // namespace

TEST_F(DetailColumns, LongDescriptionsAndMethodsWrapInTheirOwnColumnsAtTheirOwnSize)
{
    for (ReportKind kind : kKinds)
        for (const DesignerSet& set : allSets()) {
            const QString name = designerName(kind, set);
            SCOPED_TRACE(name.toStdString());
            ResultReport r = sampleReport(testNameOf(kind));
            r.rows = chosenRows(kLongLines);
            QString why;
            const auto rpt = fillResultReport(r, set, allOn(), QTime(9, 42, 17), &why);
            ASSERT_TRUE(rpt) << why.toStdString();
            const PageModel m = rpt->pages();
            ASSERT_FALSE(m.pages.isEmpty());

            // No text cut, none printing over or against another.
            EXPECT_EQ(kesta::test::textFaults(m, {QStringLiteral("IMGBG")}).join(QLatin1Char('\n')).toStdString(), "");

            // Every text of the result lines prints at its box's designed size, a long word at
            // most a tenth smaller (all at one scale where the whole report is printed smaller
            // to fit the paper).
            const ReportSection* detail = rpt->layout().section(ReportLayout::Detail);
            ASSERT_TRUE(detail);
            QList<std::pair<double, QString>> sizes;  // printed size over designed size, and what
            QStringList seen;
            for (const Page& page : m.pages)
                for (const PageItem& it : page.items) {
                    if (it.section != ReportLayout::Detail || it.kind != PageItem::Kind::Text)
                        continue;
                    const ReportControl* c = nullptr;
                    for (const ReportControl& d : detail->controls)
                        if (d.name.compare(it.control, Qt::CaseInsensitive) == 0)
                            c = &d;
                    ASSERT_TRUE(c) << it.control.toStdString();
                    sizes.append({it.font.size / rpt->layout().fontOf(*c).size,
                                  kesta::test::describe(it) + QStringLiteral(" prints at %1 pt").arg(it.font.size)});
                    seen << QString(it.text).remove(QChar(0x00AD));
                }
            double scale = 0;
            for (const auto& s : sizes)
                scale = std::max(scale, s.first);
            for (const auto& s : sizes)
                EXPECT_GE(s.first, scale * 0.9 - 0.01) << s.second.toStdString();
            // Every description and method (where the designer has the column) prints, whole.
            for (const Line& l : kLongLines)
                for (const QString& text : {l.description, set.methodColumn ? l.method : QString()})
                    if (!text.trimmed().isEmpty())
                        EXPECT_TRUE(seen.contains(text)) << text.toStdString();
        }
}
