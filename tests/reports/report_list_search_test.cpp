// The report list's look-ups as functions: which bills and saved tests each key finds, in
// which order, and that every statement is answered from an index.
#include "reports/report_list_fixture.h"
#include "support/TestServer.h"

using namespace kesta;
using namespace kesta::test;
using reports::list::ListedLine;
using reports::list::SearchKey;

namespace {

// "bill:test" per listed line, the way a test reads a listing at a glance.
QStringList lineKeys(const QList<ListedLine>& lines)
{
    QStringList out;
    for (const ListedLine& l : lines)
        out << QStringLiteral("%1:%2").arg(l.billNo).arg(l.test);
    return out;
}

class ReportListSearch : public ReportListFixture {
protected:
    void SetUp() override
    {
        ReportListFixture::SetUp();
        // One patient, three visits (saved out of date order), a second patient whose name
        // differs only in letter case, and names holding quotes and wildcard characters.
        addBill(3, QStringLiteral("9"), {2024, 3, 9}, QStringLiteral("ASHA RAO"), QStringLiteral("9876543210"),
                {QStringLiteral("LFT")});
        addBill(1, QStringLiteral("17"), {2024, 3, 5}, QStringLiteral("ASHA RAO"), QStringLiteral("9876543210"),
                {QStringLiteral("HB"), QStringLiteral("CBC")});
        addBill(2, QStringLiteral("17"), {2024, 3, 6}, QStringLiteral("asha rao"), QStringLiteral("9000000001"),
                {QStringLiteral("TSH")});
        addBill(4, QStringLiteral("4"), {2024, 3, 7}, QStringLiteral("D'SOUZA 50%_A"), QStringLiteral("9111111111"),
                {QStringLiteral("ESR")});
        addBill(5, QStringLiteral("5"), {2024, 3, 7}, QStringLiteral("D'SOUZA 50XXA"), QStringLiteral("9111111112"),
                {QStringLiteral("ESR")});
        addBill(6, QStringLiteral("6"), {2024, 3, 8}, QStringLiteral("ASHARANI"), QStringLiteral("9222222222"),
                {QStringLiteral("HB")});
        // A name going on with a character beyond the basic plane.
        addBill(7, QStringLiteral("7"), {2024, 3, 8}, QStringLiteral("ZEN \U0001F600"), QStringLiteral("9333333333"),
                {QStringLiteral("HB")});
        // Saved results: HB with three lines and CBC with two on bill 1, HB again on bill 3.
        for (int t = 1; t <= 3; ++t)
            addResult({.ref = 17, .billNo = 1, .test = QStringLiteral("HB"), .tsCode = QStringLiteral("41"), .tCode = t});
        for (int t = 1; t <= 2; ++t)
            addResult({.ref = 17, .billNo = 1, .test = QStringLiteral("CBC"), .tsCode = QStringLiteral("42"), .tCode = t});
        addResult({.ref = 9, .date = {2024, 3, 9}, .billNo = 3, .test = QStringLiteral("HB"), .tsCode = QStringLiteral("41")});
    }
};

TEST_F(ReportListSearch, EachKeyFindsItsBillsInDateOrderAndEachSavedTestOncePerBill)
{
    struct Case {
        const char* what;
        SearchKey key;
        QString typed;
        QStringList bills;
        QStringList reports;
    };
    const QList<Case> cases{
        {"reference shared by two days", SearchKey::Reference, "17", {"1:HB", "1:CBC", "2:TSH"}, {"1:HB", "1:CBC"}},
        {"reference typed with a leading zero", SearchKey::Reference, "017", {"1:HB", "1:CBC", "2:TSH"},
         {"1:HB", "1:CBC"}},
        {"bill number", SearchKey::BillNo, "3", {"3:LFT"}, {"3:HB"}},
        {"name in another letter case", SearchKey::Name, "Asha Rao", {"1:HB", "1:CBC", "2:TSH", "3:LFT"},
         {"1:HB", "1:CBC", "3:HB"}},
        {"name with blanks around it", SearchKey::Name, " asha rao ", {"1:HB", "1:CBC", "2:TSH", "3:LFT"},
         {"1:HB", "1:CBC", "3:HB"}},
        // A name is found whole: the beginning of one found ASHARANI and every ASHA too.
        {"beginning of a name", SearchKey::Name, "asha", {}, {}},
        {"quote, % and _ typed as characters", SearchKey::Name, "d'souza 50%_a", {"4:ESR"}, {}},
        {"beginning of a name holding a quote", SearchKey::Name, "d'souza 50%_", {}, {}},
        {"% alone matches no name", SearchKey::Name, "%", {}, {}},
        {"_ alone matches no name", SearchKey::Name, "_", {}, {}},
        {"name going on beyond the basic plane", SearchKey::Name, "zen \U0001F600", {"7:HB"}, {}},
        {"beginning of a name going on beyond the basic plane", SearchKey::Name, "zen", {}, {}},
        {"the whole name and more", SearchKey::Name, "zen \U0001F600!", {}, {}},
        // The mobile number lists bill lines only (it listed the saved tests 1:HB, 1:CBC, 3:HB).
        {"mobile number of two bills", SearchKey::Mobile, " 9876543210", {"1:HB", "1:CBC", "3:LFT"}, {}},
        {"mobile number of nobody", SearchKey::Mobile, "1234", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = reports::list::find(data(), c.key, c.typed);
        ASSERT_FALSE(found.failed) << found.error.toStdString();
        EXPECT_EQ(lineKeys(found.bills), c.bills);
        EXPECT_EQ(lineKeys(found.reports), c.reports);
    }
}

TEST_F(ReportListSearch, EveryLineCarriesItsOwnBillAndOnlyTheFirstLineOfABillHeadsIt)
{
    const auto found = reports::list::find(data(), SearchKey::Reference, QStringLiteral("17"));
    ASSERT_EQ(found.bills.size(), 3);
    const ListedLine& second = found.bills.at(1);
    const ListedLine& other = found.bills.at(2);
    EXPECT_TRUE(found.bills.at(0).firstOfBill);
    EXPECT_FALSE(second.firstOfBill);
    EXPECT_EQ(second.billNo, 1);
    EXPECT_EQ(second.ref, QStringLiteral("17"));
    EXPECT_EQ(second.billDate, QDate(2024, 3, 5));
    // The second bill of the same reference number is a bill of its own, with its own day.
    EXPECT_TRUE(other.firstOfBill);
    EXPECT_EQ(other.billNo, 2);
    EXPECT_EQ(other.billDate, QDate(2024, 3, 6));
    EXPECT_EQ(other.name, QStringLiteral("asha rao"));
    EXPECT_EQ(found.bills.at(0).description, QStringLiteral("100"));
    // A saved test opens on its bill's day.
    EXPECT_EQ(found.reports.at(0).billDate, QDate(2024, 3, 5));
    EXPECT_EQ(found.reports.at(0).description, QStringLiteral("CBC, LFT"));
}

// A saved test opens on its bill's day, whatever day it was saved on; one whose bill is gone
// keeps the day it was saved on.
TEST_F(ReportListSearch, ASavedTestOpensOnItsBillsDayOrOnItsOwnWhenTheBillIsGone)
{
    addBill(8, QStringLiteral("30"), {2024, 4, 1}, QStringLiteral("RAVI DAS"), QStringLiteral("9444444444"),
            {QStringLiteral("HB"), QStringLiteral("ESR")});
    addResult({.ref = 30, .date = {2024, 4, 3}, .billNo = 8, .name = QStringLiteral("RAVI DAS"),
               .test = QStringLiteral("HB"), .tsCode = QStringLiteral("41")});
    addResult({.ref = 31, .date = {2024, 4, 2}, .billNo = 9, .name = QStringLiteral("RAVI DAS"),
               .test = QStringLiteral("ESR"), .tsCode = QStringLiteral("43")});
    const auto found = reports::list::find(data(), SearchKey::Name, QStringLiteral("RAVI DAS"));
    ASSERT_FALSE(found.failed) << found.error.toStdString();
    ASSERT_EQ(found.reports.size(), 2);
    EXPECT_EQ(found.reports.at(0).billNo, 9);
    EXPECT_EQ(found.reports.at(0).date, QDate(2024, 4, 2));
    EXPECT_EQ(found.reports.at(0).billDate, QDate(2024, 4, 2));
    EXPECT_EQ(found.reports.at(1).billNo, 8);
    EXPECT_EQ(found.reports.at(1).date, QDate(2024, 4, 3));
    EXPECT_EQ(found.reports.at(1).billDate, QDate(2024, 4, 1));
}

TEST_F(ReportListSearch, SavedTestsGoInTheOrderOfTheirCodesAsNumbersAndABlankCodeComesFirst)
{
    // Codes read as numbers ("9" before "41"); a code that is no number (a blank, as older
    // saves left it) counts as nothing and breaks no look-up.
    addResult({.ref = 17, .billNo = 1, .test = QStringLiteral("ESR"), .tsCode = QStringLiteral("9")});
    addResult({.ref = 17, .billNo = 1, .test = QStringLiteral("NOTE"), .tsCode = QStringLiteral(" ")});
    for (const auto& [key, typed] : QList<std::pair<SearchKey, QString>>{{SearchKey::Reference, "17"},
                                                                        {SearchKey::Name, "asha rao"}}) {
        SCOPED_TRACE(typed.toStdString());
        const auto found = reports::list::find(data(), key, typed);
        ASSERT_FALSE(found.failed) << found.error.toStdString();
        QStringList expected{"1:NOTE", "1:ESR", "1:HB", "1:CBC"};
        if (key == SearchKey::Name)
            expected << "3:HB";
        EXPECT_EQ(lineKeys(found.reports), expected);
    }
}

TEST_F(ReportListSearch, ALookUpKeepsTheLinesItsRowsHoldAndSaysWhenThereWereMore)
{
    // "Asha Rao" finds 4 bill lines and 3 saved tests: 9 rows with the two headings.
    struct Case {
        int rows;
        QStringList bills, reports;
        bool more;
    };
    const QList<Case> cases{
        {0, {"1:HB", "1:CBC", "2:TSH", "3:LFT"}, {"1:HB", "1:CBC", "3:HB"}, false},
        {9, {"1:HB", "1:CBC", "2:TSH", "3:LFT"}, {"1:HB", "1:CBC", "3:HB"}, false},
        {8, {"1:HB", "1:CBC", "2:TSH", "3:LFT"}, {"1:HB", "1:CBC"}, true},
        // Room for the bills but for no report line under its heading.
        {6, {"1:HB", "1:CBC", "2:TSH", "3:LFT"}, {}, true},
        {5, {"1:HB", "1:CBC", "2:TSH", "3:LFT"}, {}, true},
        {3, {"1:HB", "1:CBC"}, {}, true},
        // No room for a line at all.
        {1, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const auto found = reports::list::find(data(), SearchKey::Name, QStringLiteral("Asha Rao"), c.rows);
        ASSERT_FALSE(found.failed) << found.error.toStdString();
        EXPECT_EQ(lineKeys(found.bills), c.bills);
        EXPECT_EQ(lineKeys(found.reports), c.reports);
        EXPECT_EQ(found.more, c.more);
    }
    const auto cut = reports::list::find(data(), SearchKey::Name, QStringLiteral("Asha Rao"), 3);
    EXPECT_EQ(reports::list::notListedText(cut),
              QStringLiteral("THE LIST SHOWS THE FIRST 2 LINES FOUND: SEARCH BY REF NO. OR BILL NO TO SEE THE REST"));
}

TEST_F(ReportListSearch, ALongListingKeepsEachLinesOwnAmountAndDayAndSaysMoreWereFound)
{
    // Eight lines of one name over three days, amounts repeating and one left empty; the
    // grid's rows hold five of them.
    struct Line {
        int billNo, sl;
        const char* day;
        QVariant amount;
    };
    const QList<Line> lines{{20, 1, "2024-05-01", 150.0}, {20, 2, "2024-05-01", 12.5}, {21, 1, "2024-05-01", 150.0},
                            {22, 1, "2024-05-02", QVariant()}, {22, 2, "2024-05-02", 0.0},
                            {23, 1, "2024-05-03", 12.5},  {23, 2, "2024-05-03", 99.75}, {24, 1, "2024-05-03", 1.0}};
    for (const Line& l : lines)
        sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, AMOUNT, DREF, USER_NAME, TIME) "
                           "VALUES (?, ?, 'MEERA IYER', ?, 'HB', ?, ?, 'DESK', '10:00:00')"),
            {l.billNo, QString::fromLatin1(l.day), l.sl, l.amount, QString::number(l.billNo)});
    // Saved tests: a code written with blanks around it is the same test; two blank codes
    // are told apart by their tests' names; one code on two bills is two tests.
    const QList<Result> results{
        {.ref = 20, .billNo = 20, .name = "MEERA IYER", .test = "HB", .tsCode = "41", .tCode = 1},
        {.ref = 20, .billNo = 20, .name = "MEERA IYER", .test = "HB", .tsCode = " 41 ", .tCode = 2},
        {.ref = 20, .billNo = 20, .name = "MEERA IYER", .test = "NOTE", .tsCode = "", .tCode = 3},
        {.ref = 20, .billNo = 20, .name = "MEERA IYER", .test = "REMARK", .tsCode = " ", .tCode = 4},
        {.ref = 21, .billNo = 21, .name = "MEERA IYER", .test = "HB", .tsCode = "41", .tCode = 1},
    };
    for (const Result& r : results)
        addResult(r);

    const auto all = reports::list::find(data(), SearchKey::Name, QStringLiteral("meera iyer"));
    ASSERT_FALSE(all.failed) << all.error.toStdString();
    ASSERT_EQ(all.bills.size(), 8);
    ASSERT_EQ(all.reports.size(), 4);

    const auto cut = reports::list::find(data(), SearchKey::Name, QStringLiteral("meera iyer"), 6);
    ASSERT_FALSE(cut.failed) << cut.error.toStdString();
    QStringList shown;
    for (const ListedLine& l : cut.bills)
        shown << QStringLiteral("%1 %2 %3").arg(l.billNo).arg(l.date.toString(Qt::ISODate), l.description);
    EXPECT_EQ(shown, (QStringList{"20 2024-05-01 150", "20 2024-05-01 12.5", "21 2024-05-01 150", "22 2024-05-02 ",
                                  "22 2024-05-02 0"}));
    EXPECT_TRUE(cut.reports.isEmpty());
    // Three bill lines and the saved tests are left out.
    EXPECT_TRUE(cut.more);
}

TEST_F(ReportListSearch, ALookUpReadInPartCountsWhatItHoldsAndGoesOnWhereItStopped)
{
    // Asha Rao's four bill lines and three saved tests; the first two lines read.
    const auto part = reports::list::find(data(), SearchKey::Name, QStringLiteral("Asha Rao"), 999, 2);
    ASSERT_FALSE(part.failed) << part.error.toStdString();
    EXPECT_EQ(lineKeys(part.bills), (QStringList{"1:HB", "1:CBC"}));
    EXPECT_EQ(part.billLines, 4);
    EXPECT_TRUE(part.billsInPart());
    EXPECT_EQ(lineKeys(part.reports), (QStringList{"1:HB", "1:CBC", "3:HB"}));
    EXPECT_FALSE(part.more);
    // Rows for three lines: the count says what the block holds and that the rest is left out.
    const auto cut = reports::list::find(data(), SearchKey::Name, QStringLiteral("Asha Rao"), 4, 1);
    EXPECT_EQ(cut.billLines, 3);
    EXPECT_TRUE(cut.billLinesCut);
    EXPECT_TRUE(cut.more);
    EXPECT_EQ(reports::list::notListedText(cut),
              QStringLiteral("THE LIST SHOWS THE FIRST 3 LINES FOUND: SEARCH BY REF NO. OR BILL NO TO SEE THE REST"));

    using Status = reports::list::BillLinesPage::Status;
    const auto rest = reports::list::readBillLines(data(), SearchKey::Name, QStringLiteral("Asha Rao"), 2, 2,
                                                   part.bills.last());
    ASSERT_EQ(rest.status, Status::Read) << rest.error.toStdString();
    EXPECT_EQ(lineKeys(rest.lines), (QStringList{"2:TSH", "3:LFT"}));
    EXPECT_FALSE(rest.follows);
    // A line read goes on heading its bill only when the bill changes from the line before.
    ASSERT_EQ(rest.lines.size(), 2);
    EXPECT_TRUE(rest.lines[0].firstOfBill);
    const auto sameBill = reports::list::readBillLines(data(), SearchKey::Name, QStringLiteral("Asha Rao"), 1, 1,
                                                       part.bills.first());
    ASSERT_EQ(sameBill.lines.size(), 1);
    EXPECT_FALSE(sameBill.lines[0].firstOfBill);
    EXPECT_TRUE(sameBill.follows);

    // A line saved before the ones to read, or fewer lines than asked: the listing changed.
    addBill(9, QStringLiteral("30"), {2024, 3, 1}, QStringLiteral("ASHA RAO"), QString(), {QStringLiteral("ESR")});
    EXPECT_EQ(reports::list::readBillLines(data(), SearchKey::Name, QStringLiteral("Asha Rao"), 2, 2, part.bills.last())
                  .status,
              Status::Changed);
    sql(QStringLiteral("DELETE FROM SALES WHERE BILL_NO IN (9, 3)"));
    EXPECT_EQ(reports::list::readBillLines(data(), SearchKey::Name, QStringLiteral("Asha Rao"), 2, 2, part.bills.last())
                  .status,
              Status::Changed);
}

TEST_F(ReportListSearch, NothingTypedOrNoNumberMakesNoLookUp)
{
    for (const auto& [key, typed] : QList<std::pair<SearchKey, QString>>{{SearchKey::Reference, "0"},
                                                                        {SearchKey::Reference, "abc"},
                                                                        {SearchKey::BillNo, ""}}) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_FALSE(reports::list::searchable(key, typed));
        EXPECT_TRUE(reports::list::find(data(), key, typed).empty());
    }
}

TEST_F(ReportListSearch, EveryLookUpIsAnsweredFromAnIndex)
{
    const bool server = db::engineOf(data()) == db::Engine::Postgres;
    for (SearchKey key : {SearchKey::Reference, SearchKey::BillNo, SearchKey::Name, SearchKey::Mobile}) {
        for (const QString& statement : {reports::list::billLinesQuery(key), reports::list::reportLinesQuery(key),
                                         reports::list::reportLinesExistQuery(key)}) {
            if (statement.isEmpty())
                continue;  // the mobile number reads no saved results
            SCOPED_TRACE(statement.toStdString());
            const QString steps = test::planOf(data(), statement, reports::list::boundValues(key, QStringLiteral("17")));
            ASSERT_FALSE(steps.isEmpty());
            for (const QString& step : steps.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QString s = step.trimmed();
                if (server)
                    EXPECT_FALSE(s.contains(QLatin1String("Seq Scan on sales")) ||
                                 s.contains(QLatin1String("Seq Scan on per_dt")))
                        << s.toStdString();
                else
                    EXPECT_FALSE(s.startsWith(QLatin1String("SCAN SALES")) || s.startsWith(QLatin1String("SCAN PER_DT")))
                        << s.toStdString();
            }
            EXPECT_TRUE(steps.contains(QLatin1String(server ? "Index" : "USING INDEX")) ||
                        steps.contains(QLatin1String("USING COVERING INDEX")))
                << steps.toStdString();
        }
    }
}

// A common name has thousands of bill lines over the years and the grid shows the first of
// them: those come from the name index alone and in its order, neither sorted nor looked up
// line by line in the table.
TEST_F(ReportListSearch, ANamesBillLinesAreReadFromTheNameIndexAloneInItsOrder)
{
    if (db::engineOf(data()) == db::Engine::Postgres)
        GTEST_SKIP() << "the file's planner names the covering index; the server's depends on its statistics";
    const QString steps = test::planOf(data(), reports::list::billLinesQuery(SearchKey::Name) + QStringLiteral(" LIMIT 999"),
                                       reports::list::boundValues(SearchKey::Name, QStringLiteral("RAVI KUMAR")));
    EXPECT_TRUE(steps.contains(QLatin1String("USING COVERING INDEX SALES_NAME_LINES"))) << steps.toStdString();
    EXPECT_FALSE(steps.contains(QLatin1String("TEMP B-TREE"))) << steps.toStdString();
}

}  // namespace
