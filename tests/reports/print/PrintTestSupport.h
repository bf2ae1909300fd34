#pragma once
// Helpers of the result-report printing tests: chosen rows as the print choice hands them
// over, a sample report with its header, settings with everything switched on, and
// pictures in the program folder.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QStringList>

#include "common/AppPaths.h"
#include "reports/print/DesignerPrint.h"

namespace kesta::printtest {

using namespace kesta::reports;

// Chosen rows of TEMP_DT_PRINT's printed columns: {S_CODE, DESCRIPTION, TEST_V, N_V, DMETHOD}.
struct Line {
    QVariant order;
    QString description, value, normal, method;
};

inline ReportRows chosenRows(const QList<Line>& lines)
{
    ReportRows rows({QStringLiteral("S_CODE"), QStringLiteral("DESCRIPTION"), QStringLiteral("TEST_V"),
                     QStringLiteral("N_V"), QStringLiteral("DMETHOD")});
    for (const Line& l : lines)
        rows.addRow({l.order, l.description, l.value, l.normal, l.method});
    return rows;
}

// n result lines "Parameter 1".."Parameter n" with values "v1".., in print order.
inline ReportRows numberedLines(int n)
{
    QList<Line> lines;
    for (int i = 1; i <= n; ++i)
        lines.append({i, QStringLiteral("Parameter %1").arg(i), QStringLiteral("v%1").arg(i), QString(), QString()});
    return chosenRows(lines);
}

inline QStringList noteLines(std::initializer_list<const char*> first)
{
    QStringList notes;
    for (const char* n : first)
        notes << QString::fromUtf8(n);
    while (notes.size() < 10)
        notes << QString();
    return notes;
}

// The DESCRIPTION and TEST_V of every row, "description|value", for order checks.
inline QStringList rowTexts(const ReportRows& rows)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, QStringLiteral("DESCRIPTION")).toString() + QLatin1Char('|')
                   + rows.value(r, QStringLiteral("TEST_V")).toString();
    return out;
}

inline ResultReport sampleReport(const QString& testName = QStringLiteral("CBC"))
{
    ResultReport r;
    r.testName = testName;
    r.rows = chosenRows({{1, QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")},
                         {2, QStringLiteral("Haemoglobin"), QStringLiteral("13.6 gm/dl"), QStringLiteral("13.0 - 17.0"), QStringLiteral("Colorimetry")},
                         {3, QStringLiteral("Platelet Count"), QStringLiteral("2.45 lakh/cumm"), QStringLiteral("1.5 - 4.5"), QStringLiteral("Impedance")}});
    r.noteLines = noteLines({"Fasting sample."});
    r.header.refNo = QStringLiteral("1234");
    r.header.billNo = QStringLiteral("5678");
    r.header.billDate = QStringLiteral("14/03/2026");
    r.header.billTime = QStringLiteral("09:42:17");
    r.header.reportDate = QStringLiteral("15/03/2026");
    r.header.doctor = QStringLiteral("Dr. A. Rao");
    r.header.title = QStringLiteral("Mr. ");
    r.header.name = QStringLiteral("Ravi Kumar");
    r.header.age = QStringLiteral("42");
    r.header.ageUnitSex = QStringLiteral("Yrs./M");
    r.header.specimen = QStringLiteral("Blood");
    r.header.card = QStringLiteral("UH-0042");
    r.header.investigations = QStringLiteral("CBC,");
    r.pathologists = {QStringLiteral("Dr. S. Kulkarni"), QStringLiteral("MD (Pathology)"), QStringLiteral("Dr. M. Joshi")};
    return r;
}

// A picture file in the program folder, by a name relative to it.
inline QString pictureFile(const QString& name, QColor colour, QSize size = QSize(120, 80))
{
    QDir(AppPaths::home()).mkpath(QStringLiteral("print-tests"));
    const QString rel = QStringLiteral("print-tests/") + name;
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    EXPECT_TRUE(img.save(AppPaths::file(rel)));
    return rel;
}

// Margins of 360, a report length that fills nothing, the heading on plain paper, every
// line, the logo, the pathologist's lines, the signature and the footer switched on.
inline ReportPrintSettings allOn()
{
    ReportPrintSettings s;
    s.topMargin = s.leftMargin = s.rightMargin = s.bottomMargin = 360;
    s.reportLines = 0;
    s.logoPrint = 1;
    s.logoFile = pictureFile(QStringLiteral("logo.png"), QColor(20, 80, 160));
    s.logoTop = 100;
    s.logoLeft = 200;
    s.logoWidth = 1140;
    s.logoHeight = 760;
    s.ruleLines = {1, 1, 1, 1};
    s.letterhead = 0;
    s.headingCentred = 1;
    s.heading = {QStringLiteral("CITY DIAGNOSTIC LABORATORY"), QStringLiteral("12 Station Road, Pune"),
                 QStringLiteral("Phone 020 5550 1234"), QStringLiteral("Open 7 am to 9 pm"),
                 QStringLiteral("Home collection on call")};
    s.showTimes = 0;
    s.pathologistDetails = 1;
    s.signature = 1;
    s.signatureFile = pictureFile(QStringLiteral("sign.png"), QColor(10, 10, 90), QSize(200, 70));
    s.signatureTop = 300;
    s.signatureLeft = 7700;
    s.signatureWidth = 2000;
    s.signatureHeight = 700;
    s.footerPrint = 1;
    s.footer = {QStringLiteral("Results relate only to the sample tested."),
                QStringLiteral("Not valid for medico-legal purposes."), QStringLiteral("Please correlate clinically.")};
    return s;
}

inline const QList<ReportKind> kKinds = {ReportKind::Culture, ReportKind::Biochemistry, ReportKind::UrineStool,
                                         ReportKind::Other};

// A test name of each kind.
inline QString testNameOf(ReportKind k)
{
    switch (k) {
    case ReportKind::Culture: return QStringLiteral("CULTURE");
    case ReportKind::Biochemistry: return QStringLiteral("BIOCHEM");
    case ReportKind::UrineStool: return QStringLiteral("URINE");
    case ReportKind::Other: return QStringLiteral("CBC");
    }
    return {};
}

inline QList<DesignerSet> allSets()
{
    QList<DesignerSet> sets;
    for (SizeSet size : {SizeSet::Size10, SizeSet::Size11, SizeSet::Size12})
        for (bool method : {true, false})
            sets.append({size, method});
    return sets;
}

}  // namespace kesta::printtest
