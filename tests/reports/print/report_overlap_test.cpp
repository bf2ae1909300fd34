// Every result-report layout, at every text size the settings offer, filled with the longest
// texts a desk produces: no text prints over or against another, and every text shows whole
// (wrapping where it is long).
#include <gtest/gtest.h>

#include <QImage>
#include <QTime>
#include <functional>

#include "common/AppPaths.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/report/ReportLayout.h"
#include "reports/general/GeneralPrint.h"
#include "reports/hist/HistoReport.h"
#include "reports/older/OlderReport.h"
#include "reports/print/PrintTestSupport.h"
#include "reports/printlayout/LayoutPrint.h"
#include "reports/save/ReportSave.h"
#include "support/DeskTest.h"
#include "support/ReportOverlap.h"

using namespace kesta;
using namespace kesta::reports;
using namespace kesta::printtest;

namespace {

// Builds each result layout with the same long texts, lays it out into pages and expects the
// overlap check to find nothing. The layouts come as a list of names paired with functions; the
// test calls each function once per patient and heading alignment, so a filled report is made
// afresh. The fixture has to load the settings first, because some functions read their margins
// from the shared settings. A new layout joins the test once it is added to that list.
const QTime kPrintedAt(9, 42, 17);

// The patient and the lines of one report, as long as a desk makes them.
struct Patient {
    const char* what;
    QString title, name, age, unitSex, doctor, specimen;
};

// The titles end in a blank. Code that joins title and name trims it and adds one space of its
// own, so "Mrs. " and the name give "Mrs. Lakshmi Narayanaswamy"; the header fields take the title
// with its blank. Each entry strains a different text: the second the name, doctor and specimen,
// the third a three-digit age.
const Patient kPatients[] = {
    {"an infant in months", QStringLiteral("Baby "), QStringLiteral("Anaya Deshpande"), QStringLiteral("8"),
     QStringLiteral("Months/F"), QStringLiteral("Dr. A. Rao"), QStringLiteral("Blood")},
    {"long names and ages", QStringLiteral("Master "),
     QStringLiteral("Venkatanarasimha Raghavendra Subramaniam Iyengar"), QStringLiteral("11"),
     QStringLiteral("Months/F"),
     QStringLiteral("Dr. Venkatanarasimha Raghavendra Subramaniam, MD (General Medicine), DM"),
     QStringLiteral("Early morning mid-stream urine, second void")},
    {"an old patient in years", QStringLiteral("Mrs. "), QStringLiteral("Lakshmi Narayanaswamy"),
     QStringLiteral("103"), QStringLiteral("Yrs./F"), QStringLiteral("Dr. Padmanabhan"), QStringLiteral("Serum")},
};

struct ResultLine {
    const char* description;
    const char* value;
    const char* unit;
    const char* normal;
    const char* method;
    const char* code;  // the line's code: Y heading, N parameter, SP spacer
};

// The order and the number of entries matter. The general and letter layouts take entries 2 to 7
// by index, which skips the two heading lines and ends at the sample number. An entry put in front
// shifts what they print, and with fewer than eight entries the index runs past the end of the
// array.
const ResultLine kLines[] = {
    {"COMPLETE BLOOD COUNT", " ", "", " ", " ", "SP"},
    {"DIFFERENTIAL COUNT", " ", "", " ", " ", "Y"},
    {"Neutrophils", "62", "%", "40 - 75", "Microscopy", "N"},
    {"LDL Cholesterol", "166", "mg/dl", "< 130", "CALCULATED", "N"},
    {"Serum Total Cholesterol (fasting, after 12 hours)", "262.5", "mg/dL",
     "Desirable < 200, borderline 200 - 239, high >= 240", "CHOD-PAP", "N"},
    {"Widal", "Reactive at 1:320 dilution with S. typhi O and H antigens", "", "Non reactive",
     "Slide agglutination", "N"},
    {"Total Leucocyte Count", "11500", "cells/cumm", "4000 - 11000", "Electrical impedance", "N"},
    {"Sample number", "20260314001202603", "", "", "CALCULATED", "N"},
};

// The rows the print choice hands to a layout, every column a layout may read.
ReportRows chosenRows(const Patient& p)
{
    // The names and the values added below pair up by position, 28 of each. A column added here
    // needs its value at the same place in addRow, or later texts land under the wrong name.
    const QStringList columns = {"S_CODE", "DESCRIPTION", "TEST_V", "N_V", "D_UNIT", "DMETHOD", "S_TYPE", "D_BL_YN",
                                 "ABNORMAL", "D_NAME", "D_AGE", "D_REF_DR", "DREF", "D_SPECIMEN", "D_DATE", "D_CARD",
                                 "D_RPT_DT", "D_COMP_NAME", "D_COMP_AD1", "D_COMP_AD2", "D_COMP_AD3", "D_DR1_LN1",
                                 "D_DR1_LN2", "D_DR1_LN3", "D_DR2_LN1", "D_FT_ST1", "D_FT_ST2", "D_FT_ST3"};
    ReportRows rows(columns);
    int serial = 1;
    for (const ResultLine& l : kLines) {
        // Code N alone counts as a result. SP and Y lines keep their value as written, a single
        // blank, and get 0 in D_BL_YN and no star.
        const bool result = QLatin1String(l.code) == QLatin1String("N");
        const QString value = result ? printedValue(QString::fromUtf8(l.value), QString::fromUtf8(l.unit), true)
                                     : QString::fromUtf8(l.value);
        // The serial counts from 1 in table order, so the eight lines get 1 to 8. Result lines are
        // starred whatever their value: Neutrophils at 62 lies inside 40 - 75 and still gets the
        // star, so a layout that prints the mark has to find room for it on each of them.
        rows.addRow({serial++, QString::fromUtf8(l.description), value, QString::fromUtf8(l.normal),
                     QString::fromUtf8(l.unit), QString::fromUtf8(l.method), QString::fromUtf8(l.code),
                     result ? 1 : 0, result ? QStringLiteral("*") : QString(), Trim(p.title) + QLatin1Char(' ') + p.name,
                     p.age + QLatin1Char(' ') + p.unitSex, p.doctor, QStringLiteral("20260314001/71403202612103512"),
                     p.specimen, QStringLiteral("14/03/2026"), QStringLiteral("71403202612103512"),
                     QStringLiteral("15/03/2026"),
                     QStringLiteral("SRI VENKATESHWARA ADVANCED DIAGNOSTIC AND RESEARCH LABORATORY"),
                     QStringLiteral("Plot 12, Station Road, Opposite the Municipal Market, Shivajinagar, Pune 411005"),
                     QStringLiteral("Phone 020 5550 1234, 020 5550 9876, 98220 12345"),
                     QStringLiteral("Open 7 am to 9 pm, home collection on call"),
                     QStringLiteral("Dr. S. Kulkarni, MD (Pathology)"),
                     QStringLiteral("MBBS, MD (Pathology), DNB, Consultant Pathologist"), QStringLiteral("Reg. 12345"),
                     QStringLiteral("Dr. M. Joshi, MBBS, DCP, Consultant Microbiologist"),
                     QStringLiteral("Results relate only to the sample tested."),
                     QStringLiteral("Not valid for medico-legal purposes."),
                     QStringLiteral("Please correlate clinically.")});
    }
    return rows;
}

// Starts from the shared sample report and overwrites the rows, the notes and the texts whose
// length matters here; what is not set keeps the sample's value. The test name is left to the
// caller, which sets it for the report kind.
ResultReport resultReport(const Patient& p)
{
    ResultReport r = sampleReport();
    r.rows = chosenRows(p);
    r.noteLines = noteLines({"Fasting sample received at 07:10.", "Reported after repeat analysis."});
    r.header.refNo = QStringLiteral("20260314001");
    r.header.billNo = QStringLiteral("123456");
    r.header.title = p.title;
    r.header.name = p.name;
    r.header.age = p.age;
    r.header.ageUnitSex = p.unitSex;
    r.header.doctor = p.doctor;
    r.header.specimen = p.specimen;
    r.header.card = QStringLiteral("71403202612103512");
    r.header.investigations = QStringLiteral("LIPID PROFILE, WIDAL, COMPLETE BLOOD COUNT, LIVER FUNCTION TEST,");
    r.pathologists.designation = QStringLiteral("MBBS, MD (Pathology), DNB, Consultant Pathologist");
    r.pathologists.second = QStringLiteral("Dr. M. Joshi, MBBS, DCP, Consultant Microbiologist");
    return r;
}

// Plain paper, the heading aligned as given, with the laboratory's long name and address.
ReportPrintSettings plainPaper(int headingCentred)
{
    // Starts from the shared allOn settings and changes only the heading and the times. The test
    // passes 1 for a centred heading and 0 for one at the right. The letterhead flag is not
    // touched here; the test sets it afterwards for the REPORT6 layouts.
    ReportPrintSettings s = allOn();
    s.headingCentred = qint16(headingCentred);
    s.showTimes = 1;
    s.heading = {QStringLiteral("SRI VENKATESHWARA ADVANCED DIAGNOSTIC AND RESEARCH LABORATORY"),
                 QStringLiteral("Plot 12, Station Road, Opposite the Municipal Market, Shivajinagar, Pune 411005"),
                 QStringLiteral("Phone 020 5550 1234, 020 5550 9876, 98220 12345"),
                 QStringLiteral("Open 7 am to 9 pm, home collection on call"),
                 QStringLiteral("NABL accredited laboratory")};
    return s;
}

// One layout filled by the code that prints on it.
struct Filled {
    QString layout;
    // Gives a new report on each call, owned by the caller, or null when the layout could not be
    // filled or opened. The caller has to check for null before it asks for pages.
    std::function<std::unique_ptr<Report>(const Patient&, const ReportPrintSettings&)> make;
};

QList<Filled> everyResultLayout()
{
    QList<Filled> out;
    // The result designers, by report kind and designer set (text size 10, 11 or 12, with and
    // without the method column).
    for (ReportKind kind : kKinds)
        for (const DesignerSet& set : allSets())
            out.append({designerName(kind, set), [kind, set](const Patient& p, const ReportPrintSettings& s) {
                            // The lambda runs after the loops have ended, so it holds its own
                            // copies of kind and set.
                            ResultReport r = resultReport(p);
                            r.testName = testNameOf(kind);
                            QString why;
                            // An expectation is used here because gtest's ASSERT macros return
                            // without a value, which does not compile in a function that returns a
                            // report. The null report goes back to the test, which stops there.
                            auto rpt = fillResultReport(r, set, s, kPrintedAt, &why);
                            EXPECT_TRUE(rpt) << why.toStdString();
                            return rpt;
                        }});
    // The named layouts of the print-database path.
    for (const char* name : {"REPORT15", "REPORT15_M", "REPORT15_C", "REPORT15_BG", "REPORT15_BG_C", "REPORT15_DES",
                             "REPORT15_C_DES", "REPORT15_BG_DES", "REPORT15_BG_C_DES", "REPORT6", "REPORT6_M",
                             "REPORT6_BG", "REPORT6_DES", "REPORT6_BG_DES"})
        out.append({QLatin1String(name), [name](const Patient& p, const ReportPrintSettings&) {
                        QString why;
                        auto rpt = openPrintLayout(QLatin1String(name), QString(), &why);
                        EXPECT_TRUE(rpt) << why.toStdString();
                        if (rpt) {
                            // This path reads nothing from the print settings argument. The
                            // laboratory's heading comes with the rows and the margins come from
                            // the shared settings, so the centred and right-aligned runs lay out
                            // the same report.
                            rpt->setDataSource(chosenRows(p));
                            rpt->setTopMargin(S().G_D_TOP_MRJ_WHD);
                            rpt->setBottomMargin(S().G_D_BOTT_MRJ_WHD);
                            rpt->setLeftMargin(S().G_D_LEFT_MRJ_WHD);
                        }
                        return rpt;
                    }});
    // The general report's layouts.
    for (const char* name : {"RPTGN", "REPORT15_G", "REPORT15_G_BG", "REPORT6_G", "REPORT6_G_BG"})
        out.append({QLatin1String(name), [name](const Patient& p, const ReportPrintSettings& s) {
                        general::GeneralPrintJob job;
                        job.header = {QStringLiteral("20260314001"), QStringLiteral("15/03/2026"), p.title, p.name,
                                      p.age, p.unitSex, p.specimen, QStringLiteral("WIDAL, BLOOD GROUP,"), p.doctor,
                                      p.doctor, QStringLiteral("14/03/2026"), QString()};
                        job.lines = general::blankLines();
                        // Entries 2 to 7 of the line table go into the first six lines,
                        // Neutrophils first and the sample number last. The rest of the lines stay
                        // as blankLines made them.
                        for (int i = 0; i < 6; ++i) {
                            job.lines[i].c[general::Description] = QString::fromUtf8(kLines[i + 2].description);
                            job.lines[i].c[general::Value] = QString::fromUtf8(kLines[i + 2].value);
                        }
                        job.billNo = 123456;
                        job.pathologists = sampleReport().pathologists;
                        job.title = QStringLiteral("REPORT ON PATHOLOGICAL EXAMINATION");
                        general::PrintRowSettings rowSettings;
                        ReportRows rows = general::printRows(job.header, job.lines, rowSettings);
                        QString why;
                        auto rpt = openPrintLayout(QLatin1String(name), QString(), &why);
                        EXPECT_TRUE(rpt) << why.toStdString();
                        if (rpt) {
                            rpt->setDataSource(rows);
                            general::fillGeneralReport(*rpt, job, general::generalPrintSettings(s));
                        }
                        return rpt;
                    }});
    out.append({QStringLiteral("RPTHS"), [](const Patient& p, const ReportPrintSettings& s) {
                    hist::HistoPrint print;
                    print.header.ref = QStringLiteral("20260314001");
                    print.header.date = QDate(2026, 3, 14);
                    print.header.name = Trim(p.title) + QLatin1Char(' ') + p.name;
                    print.header.age = p.age + QLatin1Char(' ') + p.unitSex;
                    print.header.specimen = p.specimen;
                    print.header.investigation = QStringLiteral("HISTOPATHOLOGY, SPECIAL STAINS,");
                    print.header.doctor = p.doctor;
                    print.header.testName = hist::kHistoTest;
                    print.title = QStringLiteral("HISTOPATHOLOGY REPORT");
                    print.lines = {{QStringLiteral("GROSS"), 1, QStringLiteral("Y")},
                                   {QStringLiteral("Received a grey white soft tissue bit measuring 2 x 1.5 x 1 cm, "
                                                   "entirely submitted in two cassettes."),
                                    2, QStringLiteral("N")}};
                    QString why;
                    auto rpt = hist::fillReport(print, s, QDate(2026, 3, 15), &why);
                    EXPECT_TRUE(rpt) << why.toStdString();
                    return rpt;
                }});
    out.append({QStringLiteral("RPTIB"), [](const Patient& p, const ReportPrintSettings&) {
                    ReportRows rows({QStringLiteral("TEST_V"), QStringLiteral("S_CODE")});
                    // This layout gets one text per row, so description and value are joined with
                    // four blanks, as in "Neutrophils    62". Both texts go into a single arg
                    // call, which fills the two places at once; in chained calls a %1 inside the
                    // first text would be replaced by the second.
                    for (int i = 0; i < 6; ++i)
                        rows.addRow({QStringLiteral("%1    %2").arg(QString::fromUtf8(kLines[i + 2].description),
                                                                  QString::fromUtf8(kLines[i + 2].value)),
                                     i + 1});
                    older::LetterHeader h;
                    h.ref = QStringLiteral("20260314001");
                    h.doctor = p.doctor;
                    h.name = Trim(p.title) + QLatin1Char(' ') + p.name;
                    h.specimen = p.specimen;
                    h.investigation = QStringLiteral("WIDAL, BLOOD GROUP,");
                    h.received = QStringLiteral("14/03/2026");
                    h.today = QDate(2026, 3, 15);
                    h.first = {QStringLiteral("Dr. S. Kulkarni"), QStringLiteral("MD (Pathology)"),
                               QStringLiteral("Consultant"), QStringLiteral("Reg. 12345")};
                    h.second = {QStringLiteral("Dr. M. Joshi"), QStringLiteral("DCP"), QStringLiteral("Microbiologist"),
                                QStringLiteral("Reg. 67890")};
                    h.address = QStringLiteral("Plot 12, Station Road, Shivajinagar, Pune 411005");
                    QString why;
                    auto rpt = older::letterReport(rows, h, &why);
                    EXPECT_TRUE(rpt) << why.toStdString();
                    return rpt;
                }});
    return out;
}

class ReportOverlap : public kesta::test::DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // The ASSERTs here are fatal: when the settings do not load or a picture cannot be saved,
        // gtest skips the test body, so no layout is judged on wrong margins.
        ASSERT_TRUE(loadSettings(programDb(), S()));
        // The pictures a laboratory keeps in the program folder for its layouts.
        for (const char* file : {"logo.png", "background.png", "background_bw.png", "rptib_head.jpg", "rptib_foot.jpg"}) {
            QImage picture(240, 160, QImage::Format_RGB32);
            picture.fill(QColor(200, 220, 240));
            ASSERT_TRUE(picture.save(AppPaths::file(QLatin1String(file))));
        }
    }
};

}  // namespace

TEST_F(ReportOverlap, NoTextOfAnyResultLayoutPrintsOverOrAgainstAnother)
{
    for (const Filled& f : everyResultLayout())
        for (const Patient& p : kPatients)
            for (int centred : {1, 0}) {
                SCOPED_TRACE(f.layout.toStdString() + ", " + p.what + (centred ? ", heading centred" : ", heading right"));
                // Each layout on the paper it is chosen for: the REPORT6 layouts on letterhead paper.
                ReportPrintSettings s = plainPaper(centred);
                // The test is on the beginning of the name, so it takes in REPORT6_M and the other
                // variants as well as the general report's REPORT6_G and REPORT6_G_BG.
                if (f.layout.startsWith(QLatin1String("REPORT6")))
                    s.letterhead = 1;
                const std::unique_ptr<Report> rpt = f.make(p, s);
                // Stops the whole test, since a missing report has no pages; overlap faults
                // further down are only expectations, so the remaining cases still run after one.
                ASSERT_TRUE(rpt);
                const PageModel m = rpt->pages();
                // A report without pages holds no text that could overlap and would pass
                // unnoticed. The faults below are joined one per line, so a failure lists them
                // together and an empty text means none were found.
                ASSERT_FALSE(m.pages.isEmpty());
                // The letterhead picture of the background layouts lies behind the header's texts.
                EXPECT_EQ(kesta::test::textFaults(m, {QStringLiteral("IMGBG")}).join(QLatin1Char('\n')).toStdString(),
                          "");
            }
}
