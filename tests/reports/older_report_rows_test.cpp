// The older report form's print rows as functions: the printed text of a line, headings
// written before the first line under them that has a value, the end marker, and the
// received date typed as a day.
#include <gtest/gtest.h>

#include "reports/older/OlderReport.h"
#include "support/DeskTest.h"

using namespace kesta;
using reports::older::GridLine;
using reports::older::PrintRow;

namespace {

// The flag comes third here because nearly every case needs one, while range and unit can be left
// out. The kind is one blank in every line built this way, so no case here depends on it.
GridLine line(const char* d, const char* v, const char* flag, const char* normal = "", const char* unit = " ")
{
    // The order here is description, value, range, kind, unit, flag, so the third argument lands
    // last.
    return {QString::fromLatin1(d), QString::fromLatin1(v), QString::fromLatin1(normal), QStringLiteral(" "),
            QString::fromLatin1(unit), QString::fromLatin1(flag)};
}

// "serial:text" of each row, the line texts cut before the run of blanks ahead of the range.
QStringList brief(const QList<PrintRow>& rows)
{
    QStringList out;
    // Cells are joined by four blanks, so cutting at the first run of five keeps "RBC    4.5"
    // whole and drops the padding and range behind it.
    for (const PrintRow& r : rows)
        out << QStringLiteral("%1:%2").arg(r.serial).arg(r.text.section(QString(5, QLatin1Char(' ')), 0, 0));
    return out;
}

TEST(OlderReportRows, LineTextJoinsTheCellsWithFixedRunsOfBlanks)
{
    // The blanks around the cells are trimmed first, so the expected length is 67, counted from
    // the bare texts.
    const QString text = reports::older::lineText(line(" Hb ", " 12 ", "N", "  1-3", " g "));
    EXPECT_EQ(text, QStringLiteral("Hb    12    g") + QString(51, QLatin1Char(' ')) + QStringLiteral("1-3"));
    EXPECT_EQ(text.size(), 2 + 4 + 2 + 4 + 1 + 51 + 3);
}

TEST(OlderReportRows, WhichLinesPrintAndInWhatOrder)
{
    struct Case {
        const char* what;
        QList<GridLine> lines;
        QStringList printed;
    };
    // A serial is the line's place counted from 1, plus one: RBC on the second line gets 3. A line
    // that prints nothing still uses its number up, and a heading takes the number of the line
    // that releases it.
    const QList<Case> cases{
        {"heading before its first line with a value, sharing its serial",
         {line("BLOOD", " ", "Y"), line("RBC", "4.5", "N"), line("WBC", "7000", "N")},
         {"3:BLOOD", "3:RBC    4.5", "4:WBC    7000"}},
        {"a heading waits past lines without a value and lines without a flag",
         {line("BLOOD", "", "Y"), line("RBC", " ", "N"), line("NOTE", "seen", ""), line("WBC", "7000", "n")},
         {"4:NOTE    seen", "5:BLOOD", "5:WBC    7000"}},
        {"another flag prints nothing but still counts",
         {line("X", "1", "J"), line("HB", "12", " ")},
         {"3:HB    12"}},
        {"a blank description keeps the serial of the line above",
         {line("HB", "12", ""), line(" ", "more", "")},
         {"2:HB    12", "2:    more"}},
        {"the end marker stops the save", {line("HB", "12", ""), line(" End ", "1", ""), line("ESR", "9", "")},
         {"2:HB    12"}},
        {"only END, End and end are end markers", {line("eNd", "1", ""), line("ESR", "9", "")},
         {"2:eNd    1", "3:ESR    9"}},
        {"an end marker first leaves nothing to print", {line("END", "", ""), line("ESR", "9", "")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<PrintRow> rows = reports::older::printRows(c.lines, QStringLiteral("BLOOD"));
        EXPECT_EQ(brief(rows), c.printed);
        for (const PrintRow& r : rows)
            EXPECT_EQ(r.specimen, QStringLiteral("BLOOD"));
    }
}

TEST(OlderReportRows, AHeadingLeftWaitingIsNotCarriedIntoTheNextSave)
{
    // The first call ends with BLOOD still waiting and its result is dropped. The second must
    // neither print that heading nor count on from it, so WBC starts at 2 again.
    reports::older::printRows({line("BLOOD", "", "Y")}, QStringLiteral("BLOOD"));
    EXPECT_EQ(brief(reports::older::printRows({line("WBC", "7000", "N")}, QStringLiteral("BLOOD"))),
              (QStringList{"2:WBC    7000"}));
}

TEST(OlderReportRows, TheReceivedDayIsADayOfThisMonth)
{
    const QDate today(2024, 2, 17);
    struct Case {
        const char* typed;
        QDate expected;
    };
    // February 2024 has 29 days, so 29 is accepted and 30 is not. Leading digits are enough
    // ("12abc" gives 12), but a text that starts with a letter gives no date.
    for (const Case& c : {Case{"7", {2024, 2, 7}}, Case{"29", {2024, 2, 29}}, Case{"12abc", {2024, 2, 12}},
                          Case{"30", {}}, Case{"0", {}}, Case{"x1", {}}, Case{"", {}}}) {
        SCOPED_TRACE(c.typed);
        // No day comes back as an empty optional, which value_or turns into the null date that {}
        // stands for in the cases.
        EXPECT_EQ(reports::older::dayOfThisMonth(QString::fromLatin1(c.typed), today).value_or(QDate()), c.expected);
    }
}

}  // namespace
