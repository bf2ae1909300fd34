// The general report without a window: line operations, the mean glucose lines, saving and
// reading back a report by reference number, test and day, the bill it belongs to, the print
// rows, and the print layout and letterhead the settings choose.
#include "load_fixture.h"
#include "support/TestServer.h"

#include "billing/BillDelete.h"
#include "reports/calc/ResultCalc.h"
#include "reports/general/GeneralPrint.h"
#include "reports/general/GeneralReport.h"

namespace kesta::reports::general {
// Readable lines in failed expectations.
inline void PrintTo(const Line& l, std::ostream* os)
{
    // Columns count from 1. Index 0 is not printed, and line() below leaves it empty.
    for (int c = 1; c <= kCols; ++c)
        *os << '[' << l.c[c].toStdString() << ']';
}
}  // namespace kesta::reports::general

namespace kesta::test {
namespace {

using namespace reports::general;

// Builds a line with a fixed unit, which the print rows put after a value that is not empty. The
// code defaults to one blank, not to an empty string, so a line built here differs from Line{}
// even when its texts are empty.
Line line(const QString& d, const QString& v = {}, const QString& n = {}, const QString& code = QStringLiteral(" "))
{
    Line l;
    l.c = {QString(), d, v, n, QStringLiteral("T"), QStringLiteral("mg/dl"), code};
    return l;
}

// Each text carries the number of its line (D3, V3, N3, code 3), so a line that moved, or a column
// that stayed behind, can be recognised. The lines after count stay blank; count must not exceed
// kLines, as the lines are indexed directly.
Lines numbered(int count)
{
    Lines l = blankLines();
    for (int i = 0; i < count; ++i)
        l[i] = line(QStringLiteral("D%1").arg(i + 1), QStringLiteral("V%1").arg(i + 1),
                    QStringLiteral("N%1").arg(i + 1), QStringLiteral("%1").arg(i + 1));
    return l;
}

TEST(GeneralLines, InsertAndDeleteMoveWholeLines)
{
    // Insert at 3: every column of lines 3.. moves down one; line 3 is empty.
    Lines l = numbered(10);
    ASSERT_TRUE(insertLine(l, 3));
    EXPECT_EQ(l[2], Line{});
    EXPECT_EQ(l[3], numbered(10)[2]);
    EXPECT_EQ(l[10], numbered(10)[9]);
    // The number of lines is fixed; an insert uses up a blank line at the end and does not
    // lengthen the report.
    EXPECT_EQ(l.size(), kLines);

    // Delete at 1: every column moves up, the last line becomes empty, nothing is doubled.
    Lines d = numbered(kLines);
    // Starting from a full report makes the last line matter: it has to move up like the others
    // and leave an empty line, not a second copy of itself.
    deleteLine(d, 1);
    for (int i = 0; i < kLines - 1; ++i)
        EXPECT_EQ(d[i], numbered(kLines)[i + 1]) << i;
    EXPECT_EQ(d[kLines - 1], Line{});

    // A full report has no room: the insert is refused and nothing is lost.
    Lines full = numbered(kLines);
    // The last line holds text here, so moving the lines down would push it out. The caller learns
    // of the refusal only from the return value.
    EXPECT_FALSE(insertLine(full, 5));
    EXPECT_EQ(full, numbered(kLines));
}

TEST(GeneralLines, MeanGlucoseIsTheValueCalculationsRule)
{
    const struct {
        QStringList codes;   // line codes top down
        QStringList values;  // values top down
        int gha;             // index of the line checked
        QString expected;    // "calc:X" = the value rule on X
    } cases[] = {
        {{"GHP", "GHA"}, {"6.5", ""}, 1, "calc:6.5"},
        {{"GHP", "GHA"}, {"9", "stale"}, 1, "calc:9"},
        {{"GHP", "GHP", "GHA"}, {"5", "7.2", ""}, 2, "calc:7.2"},  // the nearer one above
        {{"GHP", "GHA"}, {"abc", "stale"}, 1, ""},                  // not a number: empty
        {{"GHP", "GHA"}, {"", "stale"}, 1, ""},
        {{"GHA", "GHP"}, {"stale", "6"}, 0, ""},                    // none above
        {{" GHP ", "gha"}, {"6", "kept"}, 1, "kept"},               // codes trimmed, with case
    };
    for (const auto& c : cases) {
        Lines l = blankLines();
        for (int i = 0; i < c.codes.size(); ++i)
            l[i] = line(QStringLiteral("x"), c.values[i], {}, c.codes[i]);
        // A GHA line without a usable number above it is emptied, so "stale" has to go. A line
        // whose code does not match, such as "gha", is not a mean glucose line at all and keeps
        // what it holds.
        meanGlucoseLines(l);
        // "calc:7.2" becomes meanGlucoseText("7.2"). The test thus checks which GHP value is
        // taken, and leaves the formula to the value calculation, so a change of formula there
        // does not break it.
        const QString want = c.expected.startsWith(QLatin1String("calc:"))
                                 ? reports::calc::meanGlucoseText(c.expected.mid(5))
                                 : c.expected;
        EXPECT_EQ(l[c.gha].c[Value], want) << c.codes.join(',').toStdString() << c.values.join(',').toStdString();
        // Without this, a rule that returned nothing for a good number would pass unnoticed, since
        // an empty expectation would match an emptied line.
        if (c.expected.startsWith(QLatin1String("calc:")))
            EXPECT_FALSE(want.isEmpty());
    }
}

TEST(GeneralLayouts, PrintLayoutPerSetting)
{
    const struct {
        // Only the exact text "D" chooses the designer, whatever the paper and background; "d" and
        // " D" are treated like other modes. For those, paper below 1 gives REPORT15_G and 1 or
        // more gives REPORT6_G, and a background above 0 adds _BG. So "A" with 2 and 3 gives
        // REPORT6_G_BG, while -1 and -1 give REPORT15_G.
        const char* mode;
        int paper;  // D_RPT_TY
        int bg;     // D_BG
        const char* layout;
    } cases[] = {
        {"D", 0, 0, "RPTGN"},          {"D", 1, 1, "RPTGN"},
        {"d", 0, 0, "REPORT15_G"},     {" D", 0, 1, "REPORT15_G_BG"},
        {"A", 1, 0, "REPORT6_G"},      {"A", 2, 3, "REPORT6_G_BG"},
        {"", -1, -1, "REPORT15_G"},    {"", 0, 1, "REPORT15_G_BG"},
    };
    for (const auto& c : cases) {
        const QString name = layoutFor(QString::fromLatin1(c.mode), c.paper, c.bg);
        EXPECT_EQ(name, QString::fromLatin1(c.layout)) << c.mode << c.paper << c.bg;
        QString why;
        // A well chosen name is of no use if there is no such layout, so each one is opened too;
        // why carries the reason into the failure message.
        EXPECT_NE(reports::openPrintLayout(name, QString(), &why), nullptr) << c.layout << why.toStdString();
    }
}

TEST(GeneralLayouts, LetterheadOnlyOnPlainPaper)
{
    // One rule on every general layout: the lab's heading prints only when D_RPT_TY is below 1.
    const struct {
        int paper;
        bool shown;
    } cases[] = {{-1, true}, {0, true}, {1, false}, {2, false}};
    for (const char* layout : {"RPTGN", "REPORT15_G", "REPORT6_G", "REPORT15_G_BG"}) {
        for (const auto& c : cases) {
            // The layout is opened anew for each paper, because filling it changes its controls
            // and a label hidden in one case could still be hidden in the next.
            auto rpt = reports::openPrintLayout(QString::fromLatin1(layout), QString());
            ASSERT_NE(rpt, nullptr);
            reports::ReportPrintSettings s;
            s.letterhead = int16_t(c.paper);
            // The fifth heading is filled on purpose: the check on LBLHD5 below would prove
            // nothing if there were no text that could reach it.
            s.heading = {QStringLiteral("CITY LAB"), QStringLiteral("1 MAIN ROAD"), QString(), QString(),
                         QStringLiteral("AD4")};
            GeneralPrintJob job;
            job.header.ref = QStringLiteral("5");
            fillGeneralReport(*rpt, job, generalPrintSettings(s));
            const auto* lab = rpt->sections(2).controls(QStringLiteral("LBLHD1")).get();
            ASSERT_NE(lab, nullptr);
            // The caption is compared only where the label is shown; on letterhead paper what
            // counts is that it is hidden.
            EXPECT_EQ(lab->visible, c.shown) << layout << c.paper;
            if (c.shown)
                EXPECT_EQ(lab->caption, QStringLiteral("CITY LAB"));
            // The general letterhead has four lines.
            EXPECT_TRUE(rpt->sections(2).controls(QStringLiteral("LBLHD5")).get()->caption.isEmpty());
        }
    }
}

TEST(GeneralRows, HeadingFirstLinesToTheEndMarker)
{
    Header h;
    h.findings = QStringLiteral("FINDINGS:");
    h.title = QString();
    h.name = QStringLiteral("RAVI");
    h.age = QStringLiteral("40");
    h.unitSex = QStringLiteral("Yrs./M");
    Lines l = blankLines();
    // The description loses its trailing blanks but keeps the leading ones, which indent it on
    // paper. The value is trimmed on both sides and then gets its unit: " 12.5 " becomes "12.5
    // mg/dl".
    l[0] = line(QStringLiteral("  Colour  "), QStringLiteral(" 12.5 "));
    l[1] = line(QStringLiteral("Empty value"), QString());
    // The marker is recognised with blanks around it and in any mix of cases. Neither it nor the
    // line after it may become a row.
    l[2] = line(QStringLiteral(" End "));
    l[3] = line(QStringLiteral("after"), QStringLiteral("x"));
    for (bool endRow : {false, true}) {
        PrintRowSettings s;
        s.endRow = endRow;
        const ReportRows rows = printRows(h, l, s);
        // The count is one row for the findings heading and two for the lines above the marker,
        // and one more when the closing row is asked for.
        ASSERT_EQ(rows.rowCount(), endRow ? 4 : 3);
        EXPECT_EQ(rows.value(0, QStringLiteral("TEST_NAME")).toString(), QStringLiteral("FINDINGS:"));
        EXPECT_EQ(rows.value(1, QStringLiteral("TEST_NAME")).toString(), QStringLiteral("  Colour"));
        EXPECT_EQ(rows.value(1, QStringLiteral("TEST_V")).toString(), QStringLiteral("12.5 mg/dl"));
        // An empty value prints nothing at all, not a unit standing alone.
        EXPECT_EQ(rows.value(2, QStringLiteral("TEST_V")).toString(), QString());
        // The title is empty, but the blank that joins it to the name stays, hence the leading
        // blank.
        EXPECT_EQ(rows.value(1, QStringLiteral("PAT_NAME")).toString(), QStringLiteral(" RAVI"));
        EXPECT_EQ(rows.value(1, QStringLiteral("PAT_AGE")).toString(), QStringLiteral("40 Yrs./M"));
        // The codes must rise strictly, since the stored print rows are read back in S_CODE order
        // and equal codes would leave that order open.
        for (int i = 1; i < rows.rowCount(); ++i)
            EXPECT_GT(rows.value(i, QStringLiteral("S_CODE")).toInt(), rows.value(i - 1, QStringLiteral("S_CODE")).toInt());
        if (endRow)
            EXPECT_EQ(rows.value(3, QStringLiteral("TEST_V")).toString(), QStringLiteral("------End of Report------"));
    }
}

class GeneralSave : public ReportLoadFixture {
protected:
    Header header(const QString& ref, const QString& day, const QString& name = QStringLiteral("RAVI"))
    {
        Header h;
        h.ref = ref;
        h.reportDate = day;
        h.name = name;
        h.age = QStringLiteral("40");
        h.unitSex = QStringLiteral("Yrs./M");
        h.doctor = QStringLiteral("Dr. SIGMA");
        h.doctorName = QStringLiteral("SIGMA");
        return h;
    }
    // The report of this reference and day as loaded: its bill, added when there is none.
    LoadedReport loadedFor(const QString& ref, const QString& day)
    {
        // The day has to be a real date, as value() is taken without a check. The refusal cases
        // with unreadable days therefore call saveReport directly.
        const QDate d = reportDay(day).value();
        // The bill is looked up by reference and day, not by test, so two tests saved for the same
        // reference and day share one bill.
        const QStringList found =
            column(QStringLiteral("SELECT BILL_NO FROM SALES WHERE DREF = ? AND BILL_DT = ?"), {ref, isoDate(d)});
        int billNo = found.isEmpty() ? 0 : found.first().toInt();
        if (found.isEmpty()) {
            // The new number is 100 plus the count of rows in SALES: 100 for the first bill, 101
            // for the next. Once rows are deleted the count could give a number a second time, so
            // the purge test adds its later bill under a number of its own.
            billNo = 100 + int(column(QStringLiteral("SELECT BILL_NO FROM SALES")).size());
            addSale({.billNo = billNo, .date = d, .ref = ref, .item = "GENERAL", .tCode = "7"});
        }
        return {{billNo, ref, d}, d};
    }
    SaveOutcome save(Header h, const Lines& l, const QString& test = QStringLiteral("GENERAL"))
    {
        // The loaded bill is made from the same reference and day as the header, so a save through
        // here is not refused for changed boxes. Tests of those refusals pass their own
        // LoadedReport.
        return saveReport(data(), h, l, test, loadedFor(h.ref, h.reportDate));
    }
    QStringList stored(const QString& where = QStringLiteral("1=1"))
    {
        // One text for each stored line, ordered by day, then test, then line code; callers cut
        // slices out of the list by position and depend on this order. The condition is put into
        // the statement as it stands, so quotes in it are the caller's concern.
        return column(QStringLiteral("SELECT REF_NO || '|' || REC_DT || '|' || PAD || '|' || TEST_NAME FROM PERG_DT "
                                     "WHERE %1 ORDER BY REC_DT, PAD, S_CODE").arg(where));
    }
};

TEST_F(GeneralSave, RoundTripKeepsEveryColumnOfEveryLine)
{
    Lines templ = blankLines();
    templ[0] = line(QStringLiteral("HbA1c"), {}, QStringLiteral("4-6"), QStringLiteral("GHP"));
    templ[1] = line(QStringLiteral("Mean glucose"), {}, QStringLiteral("<140"), QStringLiteral("GHA"));
    templ[2] = line(QStringLiteral("Remark"), {}, {}, QStringLiteral("3"));
    templ[3] = line(QStringLiteral("END"));
    templ[4] = line(QStringLiteral("template tail"));

    Lines typed = templ;
    typed[0].c[Value] = QStringLiteral("6.5");
    // The GHA line moves from index 1 to 2 in the typed report but not in the template. Reading
    // back by template position would then give a line the wrong code or range.
    ASSERT_TRUE(insertLine(typed, 2));  // a line of its own between the two glucose lines
    // The apostrophe checks that text reaches the database whole, and the outer blanks show what
    // is trimmed: the end of the description and both sides of the value.
    typed[1] = line(QStringLiteral("  Indented note  "), QStringLiteral("  it's fine "));
    const SaveOutcome o = save(header(QStringLiteral("5"), QStringLiteral("05/03/2024")), typed);
    ASSERT_TRUE(o.saved) << o.message.toStdString();
    // HbA1c, the note, mean glucose and the remark are counted; the END line and the template tail
    // after it are not saved.
    EXPECT_EQ(o.lines, 4);

    const auto back = readSavedReport(data(), 5, QDate(2024, 3, 5), loadedFor("5", "05/03/2024").bill.billNo,
                                      QStringLiteral("GENERAL"), templ);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->header.name, QStringLiteral("RAVI"));
    EXPECT_EQ(back->header.doctor, QStringLiteral("Dr. SIGMA"));
    EXPECT_EQ(back->header.doctorName, QStringLiteral("SIGMA"));
    EXPECT_EQ(back->lines[0], typed[0]);
    EXPECT_EQ(back->lines[1].c[Description], QStringLiteral("  Indented note"));
    EXPECT_EQ(back->lines[1].c[Value], QStringLiteral("it's fine"));
    // An empty value is stored, and comes back, as one blank.
    for (int i : {2, 3})
        typed[i].c[Value] = QStringLiteral(" ");
    EXPECT_EQ(back->lines[2], typed[2]);  // the GHA line moved down with its code and range
    EXPECT_EQ(back->lines[2].c[Code], QStringLiteral("GHA"));
    EXPECT_EQ(back->lines[3], typed[3]);
    // The marker is not among the four stored rows, yet the report read back must be closed by one
    // right after its last line.
    EXPECT_TRUE(isEndMarker(back->lines[4].c[Description]));
    // Nothing of the template below the saved report comes back.
    EXPECT_EQ(back->lines[5], Line{});

    // Saving again replaces the report: one set of rows.
    ASSERT_TRUE(save(header(QStringLiteral("5"), QStringLiteral("05/03/2024")), typed).saved);
    // Four rows, not eight: the second save removes the rows of the first.
    EXPECT_EQ(stored().size(), 4);
}

TEST_F(GeneralSave, OtherDaysAndTestsWithTheSameNumberStayUntouched)
{
    Lines a = numbered(2);
    a[2] = line(QStringLiteral("END"));
    ASSERT_TRUE(save(header(QStringLiteral("5"), QStringLiteral("04/03/2024"), QStringLiteral("FIRST DAY")), a).saved);
    ASSERT_TRUE(save(header(QStringLiteral("5"), QStringLiteral("05/03/2024")), a, QStringLiteral("WIDAL")).saved);
    // Four rows in stored()'s order: two of 4 March, then two of WIDAL on 5 March. The slices
    // mid(0, 2) and mid(2, 2) below rest on that.
    const QStringList before = stored();

    Lines b = numbered(1);
    b[1] = line(QStringLiteral("end"));
    ASSERT_TRUE(save(header(QStringLiteral("5"), QStringLiteral("05/03/2024")), b).saved);
    // The second save of the same report has rows to replace. It must remove only those of its own
    // day and test, although WIDAL has the same reference, day and bill.
    ASSERT_TRUE(save(header(QStringLiteral("5"), QStringLiteral("05/03/2024")), b).saved);

    EXPECT_EQ(stored(QStringLiteral("REC_DT = '2024-03-04'")), before.mid(0, 2));
    EXPECT_EQ(stored(QStringLiteral("PAD = 'WIDAL'")), before.mid(2, 2));
    EXPECT_EQ(stored(QStringLiteral("REC_DT = '2024-03-05' AND PAD = 'GENERAL'")).size(), 1);
    const auto first = readSavedReport(data(), 5, QDate(2024, 3, 4), loadedFor("5", "04/03/2024").bill.billNo,
                                       QStringLiteral("GENERAL"), blankLines());
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->header.name, QStringLiteral("FIRST DAY"));
}

TEST_F(GeneralSave, RefusalsLeaveTheStoredReport)
{
    Lines l = numbered(3);
    ASSERT_TRUE(save(header(QStringLiteral("5"), QStringLiteral("05/03/2024")), l).saved);
    const QStringList before = stored();
    // The bill and day are fixed once, as if the report had been opened, and each case then
    // changes the header boxes against them.
    const LoadedReport loaded = loadedFor(QStringLiteral("5"), QStringLiteral("05/03/2024"));
    const struct {
        const char* ref;
        const char* day;
        const char* name;
        bool billLoaded;
        QString message;
    } cases[] = {
        {"", "05/03/2024", "X", true, kRefAndDateMust},
        {"   ", "05/03/2024", "X", true, kRefAndDateMust},
        {"5", "  /  /    ", "X", true, kRefAndDateMust},
        {"5", "31/02/2024", "X", true, kRefAndDateMust},
        // Boxes that no longer name the loaded bill and day never choose where a report goes.
        {"5a", "05/03/2024", "X", true, kBoxesChanged},
        {"'5 OR 1=1", "05/03/2024", "X", true, kBoxesChanged},
        {"6", "05/03/2024", "X", true, kBoxesChanged},
        {"5", "06/03/2024", "X", true, kBoxesChanged},
        {"5", "05/03/2024", "X", false, kNoBillLoaded},
        {"005", "05/03/2024", "  ", true, kNameMissing},
    };
    for (const auto& c : cases) {
        Header h = header(QString::fromLatin1(c.ref), QString::fromLatin1(c.day), QString::fromLatin1(c.name));
        // The lines handed over are empty, so the comparison with the stored rows also shows that
        // a refused save did not clear the report first. "005" names the same bill as "5", which
        // is why that case gets as far as the missing name.
        const SaveOutcome o =
            saveReport(data(), h, Lines{}, QStringLiteral("GENERAL"), c.billLoaded ? loaded : LoadedReport{});
        EXPECT_FALSE(o.saved) << c.ref << c.day;
        EXPECT_EQ(o.message, c.message) << c.ref << c.day;
        EXPECT_EQ(stored(), before) << c.ref << c.day;
    }
}

TEST_F(GeneralSave, AFailedInsertKeepsTheEarlierReport)
{
    Lines l = numbered(3);
    ASSERT_TRUE(save(header(QStringLiteral("5"), QStringLiteral("05/03/2024")), l).saved);
    const QStringList before = stored();
    // A trigger that refuses the second line of the next save: the whole save goes back.
    test::refuseRows(programDb(), "refuse_line", "INSERT", "PERG_DT", "NEW.S_CODE = 2", "disk full");
    const SaveOutcome o = save(header(QStringLiteral("5"), QStringLiteral("05/03/2024")), numbered(5));
    EXPECT_FALSE(o.saved);
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("COULD NOT SAVE THE REPORT"))) << o.message.toStdString();
    // The failed save had five lines and the earlier report three, so a save left half done would
    // show in the number of rows.
    EXPECT_EQ(stored(), before);
}

TEST_F(GeneralSave, PrintRowsReplaceTheDesksOwnTable)
{
    Header h = header(QStringLiteral("5"), QStringLiteral("05/03/2024"));
    h.findings = QStringLiteral("FINDINGS:");
    Lines l = numbered(3);
    l[3] = line(QStringLiteral("END"));
    // The first print is the longer one, a heading and six lines. If the second only wrote over
    // the first rows, D4 to D6 would be left in the table and come out on the next patient's
    // report.
    ASSERT_TRUE(writePrintRows(data(), printRows(h, numbered(6), {})));
    ASSERT_TRUE(writePrintRows(data(), printRows(h, l, {})));
    EXPECT_EQ(column(QStringLiteral("SELECT TEST_NAME FROM temp.TEMPG_DT ORDER BY S_CODE")),
              (QStringList{"FINDINGS:", "D1", "D2", "D3"}));
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT PAT_NAME FROM temp.TEMPG_DT")), QStringList{QStringLiteral(" RAVI")});
}

TEST_F(GeneralSave, BillOfTheReportByReferenceDayAndTest)
{
    addSale({.billNo = 1, .date = {2024, 3, 4}, .ref = "5", .item = "GENERAL", .tCode = "7", .name = "MONDAY"});
    addSale({.billNo = 2, .date = {2024, 3, 5}, .ref = "5", .item = "GENERAL", .tCode = "7", .name = "TUESDAY"});
    addSale({.billNo = 3, .date = {2024, 3, 5}, .ref = "6", .item = "CBC", .tCode = "1", .name = "OTHER TEST"});
    addSale({.billNo = 4, .date = {2024, 3, 5}, .ref = "8", .item = "GENERAL", .tCode = "7", .remark = "CANCELLED"});
    // A line whose code is blank before the report's line, written "7.0".
    addSale({.billNo = 5, .date = {2024, 3, 5}, .ref = "9", .sl = 1, .item = "EXTRA", .tCode = " ", .name = "BLANK"});
    // The blank code on the bill's first line must not end the search, and "7.0" has to match the
    // code "7" by its number.
    addSale({.billNo = 5, .date = {2024, 3, 5}, .ref = "9", .sl = 2, .item = "GENERAL", .tCode = "7.0", .name = "BLANK"});
    const struct {
        const char* ref;
        QDate day;
        bool daily;
        BillOfReport::Outcome outcome;
        const char* name;
    } cases[] = {
        {"5", {2024, 3, 4}, true, BillOfReport::Outcome::Found, "MONDAY"},
        {"5", {2024, 3, 5}, true, BillOfReport::Outcome::Found, "TUESDAY"},
        {" 005 ", {2024, 3, 5}, true, BillOfReport::Outcome::Found, "TUESDAY"},
        {"5", {2024, 3, 6}, true, BillOfReport::Outcome::NotFound, ""},
        {"5", {2024, 3, 5}, false, BillOfReport::Outcome::Shared, ""},
        {"6", {2024, 3, 5}, true, BillOfReport::Outcome::NotFound, ""},  // no line of this test
        {"8", {2024, 3, 5}, true, BillOfReport::Outcome::Cancelled, ""},
        {"9", {2024, 3, 5}, true, BillOfReport::Outcome::Found, "BLANK"},
        {"", {2024, 3, 5}, true, BillOfReport::Outcome::NoReference, ""},
        {"x", {2024, 3, 5}, true, BillOfReport::Outcome::NotFound, ""},
    };
    for (const auto& c : cases) {
        // With daily numbering only the bills of the given day count. Without it the day does not
        // narrow the search, and reference 5, borne by bills of two days, is reported as Shared
        // instead of one being picked.
        const BillOfReport b = findBill(data(), QString::fromLatin1(c.ref), c.day, QStringLiteral("7"), c.daily);
        EXPECT_EQ(b.outcome, c.outcome) << c.ref << c.daily;
        // A name is expected only with Found; in the other outcomes it stays empty, so no
        // patient's name can be shown for a bill that was not settled on.
        EXPECT_EQ(b.name, QString::fromLatin1(c.name)) << c.ref;
        if (c.outcome == BillOfReport::Outcome::Cancelled)
            EXPECT_EQ(b.message, QStringLiteral("THIS BILL IS CANCELLED , YOU CAN NOT PRINT REPORT"));
    }
}

TEST_F(GeneralSave, AKeptReportOfAPurgedBillNeverShowsOnANewBillOfItsReferenceAndDay)
{
    const QDate d5(2024, 3, 5);
    Lines a = numbered(1);
    a[1] = line(QStringLiteral("END"));
    ASSERT_TRUE(save(header(QStringLiteral("5"), QStringLiteral("05/03/2024"), QStringLiteral("FIRST")), a).saved);
    // The number has to be read before the purge. Afterwards loadedFor would find no bill for this
    // reference and day and would add a new one.
    const qint64 first = loadedFor("5", "05/03/2024").bill.billNo;
    // The purge takes the bill out and keeps its report in the books.
    ASSERT_TRUE(billing::purgeBills(data(), d5, d5, QStringLiteral("SADM"), edition()).ok());
    const QStringList kept = stored();
    ASSERT_EQ(kept.size(), 1);

    // A new bill of that day given the same reference number starts from the template.
    addSale({.billNo = 900, .date = d5, .ref = "5", .item = "GENERAL", .tCode = "7"});
    // Reference, day and test all match the kept report; only the bill number, 900, tells them
    // apart, so the read must compare it as well.
    EXPECT_FALSE(readSavedReport(data(), 5, d5, 900, QStringLiteral("GENERAL"), blankLines()).has_value());
    // loadedFor now finds bill 900 for this reference and day, so the save belongs to the new
    // bill.
    ASSERT_TRUE(save(header(QStringLiteral("5"), QStringLiteral("05/03/2024"), QStringLiteral("SECOND")), a).saved);
    // Both reports stand side by side, which shows that the removal of old rows before a save goes
    // by bill number too and left the purged bill's report in place.
    EXPECT_EQ(column(QStringLiteral("SELECT BILL_NO || '|' || P_NAME FROM PERG_DT ORDER BY BILL_NO")),
              (QStringList{QStringLiteral("%1|FIRST").arg(first), QStringLiteral("900|SECOND")}));
}

}  // namespace
}  // namespace kesta::test
