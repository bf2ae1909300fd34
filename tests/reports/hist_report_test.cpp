// The histopathology report without its window: which grid lines a save keeps, the save's
// checks, the save keyed by reference number and bill date, reading it back onto the
// template, the typed date, and the report filled on RPTHS with the paper rule.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/BillDelete.h"
#include "common/Dates.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "reports/hist/HistoReport.h"

#include <QSqlQuery>

using namespace kesta;
using namespace kesta::reports::hist;
using namespace kesta::test;

namespace {

// Checks the histopathology report below its window, from plain functions up to the database. Grid
// rows go through savedLines and become lines that carry text, grid row and flag; saveReport
// stores these in PERH_DT under a loaded bill, readReport fetches them, and overlaySaved lays them
// on the template again. Narrative sections travel as the same kind of line on negative row
// numbers, so they can share one list with the grid's lines. The database tests create a bill
// before they save, as its number, reference and date identify the report. The print tests fill
// the layout and read its labels and rows.
GridLine heading(const QString& d) { return {d, "", "", " ", " ", "Y"}; }
// The value is what gets saved for such a line, while a heading saves its description. The flag
// defaults to N, so a test passes one only where the flag itself matters.
GridLine line(const QString& d, const QString& v, const QString& flag = "N") { return {d, v, "", "ESC", " ", flag}; }

// Shows a line as text@row, with grid rows counted from 1, so one comparison covers the wording,
// the order and the row a line will go back to.
QStringList texts(const QList<SavedLine>& lines)
{
    QStringList out;
    for (const SavedLine& l : lines)
        out << QStringLiteral("%1@%2").arg(l.text).arg(l.gridRow);
    return out;
}

// Only reference, date and name vary between tests. The fixed values are the ones that the
// read-back and label checks expect, such as Dr. RAMAN and 40 Yrs./F.
HistoHeader header(const QString& ref, const QDate& date, const QString& name)
{
    HistoHeader h;
    h.ref = ref;
    h.date = date;
    h.name = name;
    h.age = "40 Yrs./F";
    h.specimen = "BREAST LUMP";
    h.investigation = "EXCISION BIOPSY";
    h.doctor = "Dr. RAMAN";
    h.testName = kHistoTest;
    h.selDoctor = "RAMAN";
    h.userName = "DESK";
    h.userType = "ADM";
    return h;
}

}  // namespace

TEST(HistoLines, KeepFilledLinesWithTheirHeadingInPrintOrder)
{
    struct Case {
        const char* what;
        QList<GridLine> grid;
        QStringList kept;
    };
    // A heading waits until a filled N line follows it, and a new heading takes the place of one
    // still waiting. In the first case MICROSCOPY at row 4 waits, Cells is empty, and IMPRESSION
    // at row 6 replaces it, so MICROSCOPY is not saved and IMPRESSION goes just before Benign. The
    // END row stops the reading before its own value is taken, which is why Malignant is missing.
    const Case cases[] = {
        {"the worked example: an empty group's heading is dropped",
         {heading("GROSS"), line("Size", "2 x 1 cm"), line("Colour", ""), heading("MICROSCOPY"), line("Cells", ""),
          heading("IMPRESSION"), line("Result", "Benign"), line("END", "Malignant")},
         {"GROSS@1", "2 x 1 cm@2", "IMPRESSION@6", "Benign@7"}},
        {"a line without a flag neither prints nor uses up a pending heading",
         {heading("GROSS"), line("Note", "seen", " "), line("Size", "3 cm", "n")},
         {"seen@2", "GROSS@1", "3 cm@3"}},
        {"a value of one blank is empty, two blanks are kept",
         {line("A", " "), line("B", "  ")},
         {"  @2"}},
        {"flags in lower case and with blanks count; any other flag keeps nothing",
         {GridLine{"H", "", "", " ", " ", " y "},
          line("A", "x", " n "), line("B", "y", "YES")},
         {"H@1", "x@2"}},
        {"the end marker is END, End or end only",
         {line("eNd", "kept"), line("End", "never")},
         {"kept@1"}},
        {"an end marker on the first row keeps nothing", {line("end", "x"), line("A", "y")}, {}},
        {"an apostrophe is kept as typed", {line("A", "patient's lump")}, {"patient's lump@1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(savedLines(c.grid)), c.kept) << c.what;
}

TEST(HistoChecks, SaveRefusalsComeInOrder)
{
    struct Case {
        const char *ref, *date, *name, *specimen;
        std::optional<QString> message;
    };
    // Each refused row spoils one box of the good first row, so the message can be traced to that
    // box. A date that cannot exist, 35/03/2024, gets the same message as a blank one, while a
    // reference must be a whole number: 17A and 1.5 are both refused.
    const Case cases[] = {
        {"17", "05/03/2024", "RAVI", "SKIN", std::nullopt},
        {"  ", "05/03/2024", "RAVI", "SKIN", kRefAndDateMust},
        {"17", "  ", "RAVI", "SKIN", kRefAndDateMust},
        {"17", "35/03/2024", "RAVI", "SKIN", kRefAndDateMust},
        {"17A", "05/03/2024", "RAVI", "SKIN", kRefNotNumber},
        {"1.5", "05/03/2024", "RAVI", "SKIN", kRefNotNumber},
        {"17", "05/03/2024", " ", "SKIN", kNoName},
        {"17", "05/03/2024", "RAVI", "", kNoSpecimen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveRefusal(c.ref, c.date, c.name, c.specimen), c.message) << c.ref << "|" << c.date;
}

TEST(HistoChecks, TheBoxesMustNameTheLoadedBill)
{
    const billing::LoadedBillKey loaded{3, "17", QDate(2024, 3, 5)};
    struct Case {
        const char *ref, *date;
        billing::LoadedBillKey bill;
        std::optional<QString> message;
    };
    // The reference is compared as a number and the date as a date, so " 017 " still names bill
    // reference 17. An empty key has its own message, so that having no bill loaded is not
    // reported as changed boxes.
    const Case cases[] = {
        {"17", "05/03/2024", loaded, std::nullopt},
        {" 017 ", "05/03/2024", loaded, std::nullopt},  // the same number, typed otherwise
        {"18", "05/03/2024", loaded, kBoxesChanged},
        {"17", "06/03/2024", loaded, kBoxesChanged},
        {"17", "05/03/2024", {}, kNoBillLoaded},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadedBillRefusal(c.ref, c.date, c.bill), c.message) << c.ref << "|" << c.date;
}

TEST(HistoDates, TypedDateReadByPosition)
{
    // A fixed day keeps the results stable, as missing parts are taken from it: 05 becomes 5 July
    // 2026 and 05/03 becomes 5 March 2026. Day and month need two digits each because they are
    // read by position, so 5/3/2024 is refused.
    const QDate today(2026, 7, 20);
    struct Case {
        const char* typed;
        std::optional<QDate> date;
    };
    const Case cases[] = {
        {"05", QDate(2026, 7, 5)},          {"05/03", QDate(2026, 3, 5)},
        {"05/03/2024", QDate(2024, 3, 5)},  {"5/3/2024", std::nullopt},
        {"05/", std::nullopt},              {"31/02/2024", std::nullopt},
        {"xx", std::nullopt},               {"29/02/2024", QDate(2024, 2, 29)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readTypedDate(c.typed, today), c.date) << c.typed;
}

// The match is case-sensitive: histopath in lower case falls through to the general heading built
// from the specimen. The title passed in is used for HISTOPATH, while CULTURE and GENERAL ignore
// it for fixed wording, whose trailing blank is part of the expected text.
TEST(HistoHeading, ChosenByTheTestNameExactly)
{
    EXPECT_EQ(reportHeading("HISTOPATH", "HISTOPATHOLOGY REPORT", "SKIN"), "HISTOPATHOLOGY REPORT");
    EXPECT_EQ(reportHeading("CULTURE", "T", "SKIN"), "REPORT ON BACTERIOLOGICAL EXAMINATION ");
    EXPECT_EQ(reportHeading("GENERAL", "T", "SKIN"), "REPORT ON PATHOLOGICAL EXAMINATION ");
    EXPECT_EQ(reportHeading("histopath", "T", "SKIN"), "REPORT ON EXAMINATION OF SKIN");
}

// Gives the database tests three steps: bill creates the bill and its key, save stores a report
// under that key, and stored shows what PERH_DT then holds.
class HistoSave : public DeskTest {
protected:
    // A bill of one line, as the report is saved for a loaded bill.
    billing::LoadedBillKey bill(qint64 no, const QString& ref, const QDate& date)
    {
        // The row carries the same number, date and reference as the key returned, so the purge
        // test has a real bill to take out.
        sql("INSERT INTO SALES (BILL_NO, BILL_DT, DREF, SL, RPT_REM) VALUES (?, ?, ?, 1, ' ')", {no, isoDate(date), ref});
        return {no, ref, date};
    }
    bool save(const billing::LoadedBillKey& b, const QString& name, const QList<SavedLine>& lines,
              const QTime& at = QTime(), QString* why = nullptr)
    {
        const SaveOutcome o = saveReport(programDb(), header(b.ref, b.billDate, name), b, lines, at);
        // The message is handed over whether or not the save succeeded, so a test can read the
        // reason for a refusal.
        if (why)
            *why = o.message;
        return o.saved;
    }
    // The condition is put into the SQL as text, so it must be a complete expression; the default
    // 1 = 1 selects every row. Sorting by date and then S_CODE gives the lines of each day's
    // report in their saved order.
    QStringList stored(const QString& where = "1 = 1")
    {
        return column(QStringLiteral("SELECT REF_NO || '/' || REC_DT || '/' || S_CODE || '/' || TEST_V || '/' || "
                                     "P_NAME FROM PERH_DT WHERE %1 ORDER BY REC_DT, S_CODE")
                          .arg(where));
    }
};

TEST_F(HistoSave, ReplacesOnlyThatDaysReportOfTheReference)
{
    QSqlDatabase db = programDb();
    const QDate d5(2024, 3, 5), d6(2024, 3, 6);
    const QList<SavedLine> first{{"GROSS", 1, "Y"}, {"2 cm", 2, "N"}};
    // Both bills carry reference 17 on different days, so a save that replaced by reference alone
    // would wipe out the other day's report.
    const auto ravi = bill(1, "17", d5), sita = bill(2, "17", d6);
    ASSERT_TRUE(save(ravi, "RAVI", first, QTime(10, 0)));
    ASSERT_TRUE(save(sita, "SITA", {{"Benign", 3, "N"}}, QTime(11, 0)));
    // Saving again replaces that day's report and never adds to it.
    ASSERT_TRUE(save(sita, "SITA", {{"Malignant", 3, "N"}}, QTime(11, 5)));
    EXPECT_EQ(stored(), (QStringList{"17/2024-03-05/1/GROSS/RAVI", "17/2024-03-05/2/2 cm/RAVI",
                                     "17/2024-03-06/1/Malignant/SITA"}));
    // DISTINCT folds the two lines into one row only if they agree on bill number and save time.
    // The time is still 10:00:00, so the saves of the next day's report did not touch them.
    EXPECT_EQ(column("SELECT DISTINCT BILL_NO || '/' || USER_PASS || '/' || SAVE_TIME FROM PERH_DT WHERE REC_DT = "
                     "'2024-03-05'"),
              QStringList{"1//10:00:00"});

    // The reference is passed as a number here, though the bill and the header hold it as text.
    const auto back = readReport(db, 17, d5, ravi.billNo);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lines, first);
    EXPECT_EQ(back->header.name, "RAVI");
    EXPECT_EQ(back->header.doctor, "Dr. RAMAN");
    EXPECT_EQ(back->header.selDoctor, "RAMAN");
    EXPECT_EQ(back->header.age, "40 Yrs./F");
}

TEST_F(HistoSave, AFailingInsertLeavesTheEarlierReportWhole)
{
    const auto ravi = bill(1, "17", QDate(2024, 3, 5));
    ASSERT_TRUE(save(ravi, "RAVI", {{"kept", 1, "N"}}, QTime(10, 0)));
    // A trigger refuses one line of the next save, as a full disk or a lock would.
    test::refuseRows(programDb(), "refuse", "INSERT", "PERH_DT", "NEW.TEST_V = 'bad'", "refused");
    QString why;
    // The line "new" comes before the refused one, so by then the replacement is under way. The
    // save must undo it as a whole: "kept" has to be back and "new" gone, or a failed save would
    // cost the user the earlier report.
    EXPECT_FALSE(save(ravi, "RAVI", {{"new", 1, "N"}, {"bad", 2, "N"}}, QTime(10, 1), &why));
    EXPECT_TRUE(why.contains("refused")) << why.toStdString();
    EXPECT_EQ(stored(), QStringList{"17/2024-03-05/1/kept/RAVI"});
}

TEST_F(HistoSave, SavedLinesGoBackOnTheirTemplateRows)
{
    const QList<GridLine> templ{heading("GROSS"), line("Size", "default size"), line("Colour", "default colour"),
                                heading("IMPRESSION"), line("Result", "")};
    QList<GridLine> typed = templ;
    typed[0].description = "GROSS EXAMINATION";
    typed[1].value = "2 x 1 cm";
    typed[2].value = "";  // emptied by the user: must not come back as the default
    typed[4].value = "Benign";
    QSqlDatabase db = programDb();
    ASSERT_TRUE(save(bill(1, "9", QDate(2024, 3, 5)), "RAVI", savedLines(typed), QTime(9, 0)));
    const auto back = readReport(db, 9, QDate(2024, 3, 5), 1);
    ASSERT_TRUE(back);
    // Each saved line finds its template row by number, counted from 1: "2 x 1 cm" was saved with
    // row 2 and returns to index 1. A heading's text goes back into the description and a line's
    // text into the value. Once a report has saved lines, a value row without one is shown empty
    // instead of with the template's default.
    const QList<GridLine> shown = overlaySaved(templ, back->lines);
    // The heading of an empty group is not saved, so it shows the template's text.
    QList<GridLine> expected = typed;
    expected[3] = templ[3];
    EXPECT_EQ(shown, expected);
    // Nothing saved: the template as it stands.
    EXPECT_EQ(overlaySaved(templ, {}), templ);
}

TEST_F(HistoSave, ThePrintRowsAreThisReportsOnly)
{
    QSqlDatabase db = programDb();
    ASSERT_TRUE(save(bill(1, "17", QDate(2024, 3, 5)), "RAVI", {{"a", 1, "N"}, {"b", 2, "N"}}));
    ASSERT_TRUE(save(bill(2, "17", QDate(2024, 3, 6)), "SITA", {{"other", 1, "N"}}));
    const auto rows = readPrintLines(db, 17, QDate(2024, 3, 5), 1);
    ASSERT_TRUE(rows);
    EXPECT_EQ(texts(rows->lines), (QStringList{"a@1", "b@2"}));
    // PERH_DT holds three lines at this point, but the print table has only the two of bill 1.
    EXPECT_EQ(column("SELECT COUNT(*) FROM TEMPH_DT"), QStringList{"2"});
}

// PERH_DT must be listed as keyed by BILL_NO and as holding reports, since the bill number ties a
// saved report to its bill. TEMPH_DT, which holds the rows for printing, must stay out of that
// list.
TEST(HistoTables, SavedReportsBelongToTheirBill)
{
    const auto keyed = schema::billKeyedTables(Edition::Barcode);
    const TableDef* t = schema::find(keyed, "PERH_DT");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->billKey, "BILL_NO");
    EXPECT_TRUE(t->holdsReport);
    EXPECT_EQ(schema::find(keyed, "TEMPH_DT"), nullptr);
}

namespace {

// A control that is not found gives a marker text instead of an empty one, so the checks for empty
// captions cannot pass on a misspelt or removed label.
QString caption(Report& rpt, const char* name)
{
    const ReportControl* c = rpt.sections(2).controls(QLatin1String(name)).get();
    return c ? c->caption : QStringLiteral("<missing>");
}
// A control that is not found counts as hidden.
bool visible(Report& rpt, const char* name)
{
    const ReportControl* c = rpt.sections(2).controls(QLatin1String(name)).get();
    return c && c->visible;
}

}  // namespace

TEST(HistoPrintFill, EveryLabelIsSetOnAFreshLayout)
{
    reports::ReportPrintSettings s;
    s.heading = {"KESTA LABS", "1 MAIN ROAD", "", "", ""};
    HistoPrint p{header("17", QDate(2024, 3, 5), "Mrs. SITA"), "HISTOPATHOLOGY REPORT",
                 {{"HISTORY", -1, "H"}, {"lump", -1, "B"}, {"GROSS", 1, "Y"}, {"2 cm", 2, "N"}}};
    auto rpt = fillReport(p, s, QDate(2024, 3, 9));
    ASSERT_NE(rpt, nullptr);
    EXPECT_EQ(caption(*rpt, "lbln"), "Mrs. SITA");
    EXPECT_EQ(caption(*rpt, "RPTAGE"), "40 Yrs./F");
    EXPECT_EQ(caption(*rpt, "lblref"), "17");
    EXPECT_EQ(caption(*rpt, "lblr"), "Ref No.");
    // The printed date is the one handed to fillReport, 9 March, and not the bill's date of 5
    // March held in the header.
    EXPECT_EQ(caption(*rpt, "lbldt"), "09/03/2024");
    EXPECT_EQ(caption(*rpt, "lblto"), "Refered by");
    EXPECT_EQ(caption(*rpt, "lbldr"), "Dr. RAMAN");
    EXPECT_EQ(caption(*rpt, "lblsp"), "BREAST LUMP");
    EXPECT_EQ(caption(*rpt, "lblinv"), "EXCISION BIOPSY");
    EXPECT_EQ(caption(*rpt, "lblrp"), "HISTOPATHOLOGY REPORT");
    // One printed line per saved line, headings included.
    QStringList printed;
    // The rows are read from the report's data source, before any page layout, so this checks what
    // is fed to the detail section.
    const ReportRows& rows = rpt->dataSource();
    for (int r = 0; r < rows.rowCount(); ++r)
        printed << rows.value(r, "TEST_V").toString();
    EXPECT_EQ(printed, (QStringList{"HISTORY", "lump", "GROSS", "2 cm"}));

    // A blank doctor and reference leave their captions empty too.
    p.header.doctor = "   ";
    // Blanks alone count as empty, for the doctor as for the reference. Clearing only the values
    // would leave "Refered by" and "Ref No." standing with nothing beside them.
    p.header.ref = " ";
    rpt = fillReport(p, s, QDate(2024, 3, 9));
    ASSERT_NE(rpt, nullptr);
    for (const char* name : {"lblto", "lbldr", "lblr", "lblref"})
        EXPECT_EQ(caption(*rpt, name), "") << name;
}

// The paper rule of every report print: the laboratory's heading only on plain paper.
TEST(HistoPrintFill, LetterheadLinesOnlyOnPlainPaper)
{
    struct Case {
        int16_t paperSetting;  // D_RPT_TY
        bool headingPrinted;
    };
    // Zero and below mean plain paper, and above zero the heading is left out. The heading lines
    // are filled in for all four settings, so a hidden label is the work of the setting and not of
    // missing text.
    for (const Case c : {Case{0, true}, Case{-1, true}, Case{1, false}, Case{2, false}}) {
        reports::ReportPrintSettings s;
        s.letterhead = c.paperSetting;
        s.heading = {"KESTA LABS", "1 MAIN ROAD", "CITY", "PHONE", "MAIL"};
        auto rpt = fillReport({header("1", QDate(2024, 3, 5), "A"), "T", {{"x", 1, "N"}}}, s, QDate(2024, 3, 5));
        ASSERT_NE(rpt, nullptr);
        EXPECT_EQ(visible(*rpt, "LBLHD1"), c.headingPrinted) << c.paperSetting;
        if (c.headingPrinted)
            EXPECT_EQ(caption(*rpt, "LBLHD1"), "KESTA LABS");
    }
}

TEST(HistoNarrative, SectionsWithABodyPrintAheadAndComeBack)
{
    const QList<Narrative> defaults{{"HISTORY", ""}, {"GROSS", ""}, {"MICRO", ""}};
    const QList<Narrative> typed{{"HISTORY", "  "}, {"GROSS APPEARANCE", "Firm nodule\n2 cm"}, {"MICRO", "Benign"}};
    // A section's row number is minus its position counted from 1, and its title and body share
    // it. HISTORY holds only blanks and is skipped, yet GROSS APPEARANCE keeps -2 and does not
    // move up to -1, so each section can find its place again. Being negative, the numbers never
    // match a grid row.
    const QList<SavedLine> lines = narrativeLines(typed);
    EXPECT_EQ(texts(lines), (QStringList{"GROSS APPEARANCE@-2", "Firm nodule\n2 cm@-2", "MICRO@-3", "Benign@-3"}));
    // Back over the defaults, with the grid's lines among them; a section of blanks is empty.
    const QList<Narrative> back = savedNarrative(typed, lines + QList<SavedLine>{{"x", 1, "N"}});
    EXPECT_EQ(back, (QList<Narrative>{{"HISTORY", ""}, typed.at(1), typed.at(2)}));
    EXPECT_EQ(savedNarrative(defaults, {}), defaults);
    // The grid's template ignores them.
    EXPECT_EQ(overlaySaved({line("A", "")}, lines), (QList<GridLine>{line("A", "")}));
}

TEST_F(HistoSave, AKeptReportOfAPurgedBillNeverShowsOnANewBillOfItsReferenceAndDay)
{
    QSqlDatabase db = programDb();
    const QDate d5(2024, 3, 5);
    // The old and the new report will share reference, day and line number, so only the bill
    // number can tell them apart.
    ASSERT_TRUE(save(bill(1, "17", d5), "RAVI", {{"old finding", 1, "N"}}));
    // The purge takes the bill out and keeps its narrative report in the books.
    ASSERT_TRUE(billing::purgeBills(db, d5, d5, QStringLiteral("SADM"), edition()).ok());
    ASSERT_EQ(stored(), QStringList{"17/2024-03-05/1/old finding/RAVI"});

    // A new bill of that day given the same reference number starts with no report.
    const auto fresh = bill(2, "17", d5);
    // A report without lines is still a successful read: the result is set and its list is empty,
    // which keeps "nothing saved" distinct from a failed read.
    const auto shown = readReport(db, 17, d5, fresh.billNo);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->lines.isEmpty());
    ASSERT_TRUE(save(fresh, "SITA", {{"new finding", 1, "N"}}));
    // The new bill's save must replace rows of its own bill number only, or the kept report would
    // be lost here.
    EXPECT_EQ(stored("BILL_NO = 1"), QStringList{"17/2024-03-05/1/old finding/RAVI"});
    EXPECT_EQ(stored("BILL_NO = 2"), QStringList{"17/2024-03-05/1/new finding/SITA"});
    const auto printed = readPrintLines(db, 17, d5, fresh.billNo);
    ASSERT_TRUE(printed);
    EXPECT_EQ(texts(printed->lines), QStringList{"new finding@1"});
}
