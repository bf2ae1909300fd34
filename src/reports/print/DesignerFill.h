#pragma once
// The fill steps of a result report: what the settings and the report form put on a result
// designer before it is shown or printed.
//
//   1. logo and rule lines         (page header IMG3, LINE1 to LINE3; report footer LINE4)
//   2. the laboratory's heading    (LBLHD1 to LBLHD5, on plain paper only)
//   3. the patient block           (reference, dates, doctor, name, age, specimen...)
//   4. the pathologist block, the signature picture and the footer statements
//
// Each step writes the controls of one fresh designer instance, so nothing an earlier
// print set (a caption, a logo, a signature) can show on a later one. Every write that the
// designer refuses is logged by the report engine and the step goes on with the next.
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <cstdint>

#include "platform/report/Report.h"
#include "reports/print/PrintRows.h"

class QSqlDatabase;

namespace kesta {
struct Settings;
}

namespace kesta::reports {

// The settings a result report is printed with. Switches are on at 1 or more; places and
// sizes are twips, applied as stored. Built from the loaded settings row by fromSettings,
// or set directly.
struct ReportPrintSettings {
    int16_t topMargin = 0, leftMargin = 0, rightMargin = 0, bottomMargin = 0;  // DTPM DlFM DrTM DftM
    int16_t reportLines = 0;  // DBDL: lines a report is filled up to

    int16_t logoPrint = 0;    // D_LOGO_PRINT
    QString logoFile;         // D_LOGO_FL, from the program folder
    int16_t logoTop = 0, logoLeft = 0, logoWidth = 0, logoHeight = 0;
    std::array<int16_t, 4> ruleLines{};  // D_LN1_SHOW .. D_LN4_SHOW

    int16_t letterhead = 0;   // D_RPT_TY: 1 or more printed letter-head, else plain paper
    int16_t headingCentred = 0;  // D_HD_ALIN: on centres the heading, off right-justifies it
    std::array<QString, 5> heading;  // D_COMP_NAME, D_COMP_AD1 .. D_COMP_AD4

    int16_t showTimes = 0;    // D_TM_SHOW: times of day after the two dates

    int16_t pathologistDetails = 0;  // D_PATH_DET
    int16_t signature = 0;    // D_DIGT_SIG
    QString signatureFile;    // D_DIGIT_SIG_FL, from the program folder
    int16_t signatureTop = 0, signatureLeft = 0, signatureWidth = 0, signatureHeight = 0;
    int16_t footerPrint = 0;  // D_FOOTER_PRINT
    std::array<QString, 3> footer;  // D_FT_ST1 .. D_FT_ST3

    static ReportPrintSettings fromSettings(const Settings& s);
};

// What the report form holds for the report being printed, read when the print starts.
struct ReportHeader {
    QString refNo;           // TXTREF: laboratory reference number
    QString billNo;          // TXTBILL
    QString billDate;        // TXTRDT as shown (dd/mm/yyyy)
    QString billTime;        // the loaded bill's time; empty before a bill is loaded
    QString reportDate;      // txtcdt as shown
    QString doctor;          // TXTDR: referring doctor
    QString title;           // the title box (SEL_MR), such as "Mr. "
    QString name;            // txtname
    QString age;             // txtage
    QString ageUnitSex;      // the age-unit-and-sex box (SEL_YFM), such as "Yrs./M"
    QString specimen;        // TXTSPECI
    QString card;            // TXTCARD: registration number
    QString investigations;  // TXTINV
};

// The pathologists' lines printed at the foot of the report.
struct Pathologists {
    QString name;         // first pathologist's name (DOCTOR1 FIELD1)
    QString designation;  // first pathologist's first designation line (DOCTOR1 FIELD2)
    QString second;       // second doctor's name (DOCTOR2 FIELD1)
};

// The pathologist blocks as the masters hold them now, so an edit of the pathologist master
// reaches the next print. A Null column reads as a single blank; a table without a row
// leaves its lines empty. False, with the reason, when a table cannot be read.
bool readPathologists(QSqlDatabase database, Pathologists& out, QString* error = nullptr);

// How the designers of a report kind differ in the fill steps.
struct DesignerTraits {
    // The logo steps: culture designers show the logo box whenever the logo is switched on,
    // even without a file named (the box then holds the layout's own picture); the others
    // show it only with a file named.
    bool logoShownWithoutFile = false;
    // Culture reports carry no time after the reporting date.
    bool timeAfterReportingDate = true;
    // Culture reports print no colon after "Patient Name ".
    bool nameColonEmptied = false;

    static DesignerTraits of(ReportKind kind);
};

// Sections by their place in every result designer.
inline constexpr int kPageHeader = 2;
inline constexpr int kReportFooter = 5;

void fillLogoAndRules(Report& rpt, const ReportPrintSettings& s, const DesignerTraits& traits);
void fillHeading(Report& rpt, const ReportPrintSettings& s);
// printedAt is the time of day shown after the reporting date when times are on.
void fillPatientBlock(Report& rpt, const ReportHeader& h, const ReportPrintSettings& s,
                      const DesignerTraits& traits, const QTime& printedAt);
void fillPathologistBlock(Report& rpt, const Pathologists& p, const ReportPrintSettings& s);

// The time of day as the reports print it.
QString printTimeText(const QTime& t);

}  // namespace kesta::reports
