// The report desk's bill load without a window: dates, the day's bills, the bill by its
// reference number, and the result grid rows built from templates and saved results.
#include "reports/load_expect.h"
#include "reports/load_fixture.h"

using namespace kesta;
using namespace kesta::test;
using reports::LoadedBill;

namespace {

QList<QStringList> rowsOf(const LoadedBill& b)
{
    QList<QStringList> out;
    for (const reports::GridRow& r : b.grid.rows)
        out << cellsOf(r);
    return out;
}

QList<QStringList> expected(const QList<Row>& rows)
{
    QList<QStringList> out;
    for (const Row& r : rows)
        out << r.full();
    return out;
}

QList<int> markedRows(const LoadedBill& b)
{
    QList<int> out;
    for (int i = 0; i < b.grid.rows.size(); ++i)
        if (b.grid.rows.at(i).marked)
            out << i + 1;
    return out;
}

}  // namespace

// ---- dates ----------------------------------------------------------------------------------

TEST(ReportLoadDates, ReportDateIsReadByPositionFromTheDateBox)
{
    const struct {
        const char* box;
        QDate date;
    } cases[] = {
        {"05/03/2024", {2024, 3, 5}},
        {"5 /3 /2024", {2024, 3, 5}},
        {"29/02/2024", {2024, 2, 29}},
        {"29/02/2023", {}},  // no such day
        {"  /  /    ", {}},  // the box emptied by F7
        {"", {}},
        {"31/12/99  ", {1999, 12, 31}},
        {"01/01/26  ", {2026, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto d = readReportBoxDate(QString::fromLatin1(c.box));
        EXPECT_EQ(d.value_or(QDate()), c.date) << c.box;
    }
}

TEST(ReportLoadDates, ShortFormReportingDates)
{
    const QDate today(2025, 7, 20);
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {
        {"15", {2025, 7, 15}},         // the day of this month
        {"7", {2025, 7, 7}},
        {"153", {2025, 3, 15}},        // day and one-digit month
        {"5/3", {2025, 3, 5}},         // a day of one digit and a slash
        {"15/3", {2025, 3, 15}},
        {"15/03", {2025, 3, 15}},
        {"15/03/2026", {2026, 3, 15}},
        {"15/03/26", {2026, 3, 15}},   // a two-digit year is widened
        {"150326", {2026, 3, 15}},     // six characters: day, month, two-digit year
        {"5/3/26", {2026, 3, 5}},
        {"15/3/2026", {}},             // the month read from characters 4 and 5 is "3/"
        {"31/02", {}},                 // no such day
        {"15/ab", {}},                 // the month is no number
        {"32", {}},
        {"0", {}},
        {"", {}},
        {"15/13", {}},
        {"1503xx", {}},
    };
    for (const auto& c : cases) {
        const auto d = readReportShortDate(QString::fromLatin1(c.typed), today);
        EXPECT_EQ(d.value_or(QDate()), c.date) << c.typed;
    }
}

// ---- small rules ----------------------------------------------------------------------------

TEST(ReportLoadRules, DueKeepsItsPaise)
{
    const struct {
        QVariant due;
        billing::Paise paise;
        const char* shown;
    } cases[] = {
        {12.5, 1250, "12.50"}, {13.5, 1350, "13.50"}, {QVariant(), 0, "0"}, {0.0, 0, "0"}, {0.4, 40, "0.40"},
        {1149.25, 114925, "1149.25"}, {250.0, 25000, "250"}, {40000.0, 4000000, "40000"},
        {-2.5, 0, "0"},  // paid beyond the amount: nothing owed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reports::dueWritten(c.due), c.paise) << c.due.toString().toStdString();
        EXPECT_EQ(reports::dueText(reports::dueWritten(c.due)), QString::fromLatin1(c.shown))
            << c.due.toString().toStdString();
    }
}

TEST(ReportLoadRules, FemaleByACapitalFAnywhere)
{
    const struct {
        const char* text;
        bool female;
    } cases[] = {
        {"Yrs./F", true}, {"Yrs./M", false}, {"Months", false}, {"Yrs./f", false},
        {" /F", true},  // a blank age unit before the sex mark
        {"", false},    // an empty box is not female, whoever came before
        {"   ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reports::isFemale(QString::fromLatin1(c.text)), c.female) << c.text;
}

TEST(ReportLoadRules, ReportReadyMessage)
{
    EXPECT_EQ(reports::reportReadyMessage(QStringLiteral("ASHA RAO"), QStringLiteral("17")),
              QStringLiteral("Hi ASHA RAO Your Final Pathology Report with Lab No./Ref. No. 17  is Ready Please "
                             "Collect Your Report"));
}

// ---- the day's bills and the bill ---------------------------------------------------------------

class ReportLoadBills : public ReportLoadFixture {};

TEST_F(ReportLoadBills, DayListShowsEachBillOnceInBillOrder)
{
    // Three bills of 2, 1 and 3 lines, stored interleaved and out of order; one bill of
    // another day.
    const QDate day(2024, 3, 5);
    addSale({.billNo = 12, .ref = "3", .sl = 2, .item = "B", .name = "C PATIENT"});
    addSale({.billNo = 10, .ref = "1", .sl = 1, .item = "A", .name = "A PATIENT"});
    addSale({.billNo = 12, .ref = "3", .sl = 1, .item = "A", .name = "C PATIENT"});
    addSale({.billNo = 11, .ref = "2", .sl = 1, .item = "A", .name = "B PATIENT"});
    addSale({.billNo = 10, .ref = "1", .sl = 2, .item = "B", .name = "A PATIENT"});
    addSale({.billNo = 12, .ref = "3", .sl = 3, .item = "C", .name = "C PATIENT"});
    addSale({.billNo = 9, .date = {2024, 3, 4}, .ref = "9", .name = "YESTERDAY"});

    const QList<reports::DayBill> bills = reports::dayBills(data(), day);
    QStringList shown;
    for (const auto& b : bills)
        shown << QStringLiteral("%1 %2 %3 %4").arg(b.billNo).arg(b.ref, dmySlash(b.date), b.name);
    EXPECT_EQ(shown, (QStringList{"10 1 05/03/2024 A PATIENT", "11 2 05/03/2024 B PATIENT",
                                  "12 3 05/03/2024 C PATIENT"}));
    EXPECT_TRUE(reports::dayBills(data(), QDate(2024, 3, 6)).isEmpty());
    EXPECT_TRUE(reports::dayBills(data(), QDate()).isEmpty());
}

TEST_F(ReportLoadBills, TheReportDateChoosesTheBillAndTheWorkCopyMarksSingleTests)
{
    addSale({.billNo = 1, .date = {2024, 3, 5}, .ref = "17", .item = "HB", .tsCode = "1", .name = "FIRST"});
    addSale({.billNo = 2, .date = {2024, 3, 6}, .ref = "17", .item = "HB", .tsCode = "1", .name = "SECOND"});

    LoadedBill b = load("17", "05/03/2024");
    ASSERT_EQ(b.outcome, LoadedBill::Outcome::Loaded);
    EXPECT_EQ(b.first.patientName, "FIRST");
    EXPECT_EQ(b.first.tsType, " Single");
    b = load("17", "06/03/2024");
    ASSERT_EQ(b.outcome, LoadedBill::Outcome::Loaded);
    EXPECT_EQ(b.first.patientName, "SECOND");
    // The bill table itself is never changed by a load.
    EXPECT_EQ(column("SELECT DISTINCT TS_TYPE FROM SALES"), QStringList{"Single"});
    EXPECT_EQ(column("SELECT TS_TYPE FROM temp_BILL"), QStringList{" Single"});

    EXPECT_EQ(load("18").outcome, LoadedBill::Outcome::NotFound);
    EXPECT_EQ(load("17", "07/03/2024").outcome, LoadedBill::Outcome::NotFound);
    EXPECT_EQ(load("17", "  /  /    ").outcome, LoadedBill::Outcome::NotFound);
    for (const char* ref : {"", "0", "abc", "-3"})
        EXPECT_EQ(load(QString::fromLatin1(ref)).outcome, LoadedBill::Outcome::NoReference) << ref;
}

TEST_F(ReportLoadBills, CancelledAndSharedReferenceNumbers)
{
    // Bill 1: its second line was cancelled; bill 2 and 3 share reference 20; bill 4 was
    // cancelled and its reference number given again to bill 5.
    addSale({.billNo = 1, .ref = "17", .sl = 1, .item = "HB", .tsCode = "1", .group = 1});
    addSale({.billNo = 1, .ref = "17", .sl = 2, .item = "SUGAR", .tsCode = "2", .group = 2, .remark = "CANCELLED"});
    addSale({.billNo = 2, .ref = "20", .item = "HB", .tsCode = "1"});
    addSale({.billNo = 3, .ref = "20", .item = "SUGAR", .tsCode = "2"});
    addSale({.billNo = 4, .ref = "30", .item = "HB", .tsCode = "1", .remark = "CANCELLED", .name = "OLD"});
    addSale({.billNo = 5, .ref = "30", .item = "HB", .tsCode = "1", .name = "NEW"});

    EXPECT_EQ(load("17").outcome, LoadedBill::Outcome::Cancelled);
    const LoadedBill shared = load("20");
    EXPECT_EQ(shared.outcome, LoadedBill::Outcome::SharedReference);
    EXPECT_EQ(shared.billNos, (QList<qint64>{2, 3}));
    EXPECT_EQ(reports::sharedReferenceMessage("20", shared.day, shared.billNos),
              "REF NO 20 OF 05/03/2024 IS GIVEN TO MORE THAN ONE BILL (BILL NO 2, 3), CORRECT THE BILLS FIRST");
    const LoadedBill again = load("30");
    ASSERT_EQ(again.outcome, LoadedBill::Outcome::Loaded);
    EXPECT_EQ(again.first.patientName, "NEW");
}

TEST_F(ReportLoadBills, TwoDesksLoadingDifferentDaysKeepTheirOwnWorkCopies)
{
    addSale({.billNo = 1, .date = {2024, 3, 5}, .ref = "17", .item = "HB", .tsCode = "1", .name = "MONDAY"});
    addSale({.billNo = 2, .date = {2024, 3, 6}, .ref = "17", .item = "HB", .tsCode = "1", .name = "TUESDAY"});
    addSale({.billNo = 3, .date = {2024, 3, 6}, .ref = "18", .item = "HB", .tsCode = "1", .name = "TUESDAY 2"});

    // A second desk: its own physical connection to the same file, with its own work tables.
    const QString desk2Name = QStringLiteral("desk2");
    {
        QSqlDatabase desk2 = QSqlDatabase::cloneDatabase(data(), desk2Name);
        ASSERT_TRUE(desk2.open());
        schema::createWorkingTables(desk2, G().edition);

        ASSERT_TRUE(reports::copyBillToWorkTable(data(), QDate(2024, 3, 5), "17"));
        ASSERT_TRUE(reports::copyBillToWorkTable(desk2, QDate(2024, 3, 6), "17"));
        // Each desk still finds the bill of its own day, after the other desk emptied and
        // refilled its copy.
        const auto mine = reports::billByReference(data(), "17");
        const auto theirs = reports::billByReference(desk2, "17");
        ASSERT_EQ(mine.status, reports::BillFound::Found);
        ASSERT_EQ(theirs.status, reports::BillFound::Found);
        EXPECT_EQ(mine.lines.first().patientName, "MONDAY");
        EXPECT_EQ(theirs.lines.first().patientName, "TUESDAY");
        EXPECT_EQ(reports::billByReference(data(), "18").status, reports::BillFound::NotFound);

        // A whole load on one desk between the other's copy and its reading changes nothing.
        ASSERT_TRUE(reports::copyBillToWorkTable(desk2, QDate(2024, 3, 6), "18"));
        EXPECT_EQ(load("17", "05/03/2024").outcome, LoadedBill::Outcome::Loaded);
        EXPECT_EQ(reports::billByReference(desk2, "18").lines.value(0).patientName, "TUESDAY 2");
        desk2.close();
    }
    QSqlDatabase::removeDatabase(desk2Name);
}

// ---- the grid rows --------------------------------------------------------------------------

class ReportLoadRows : public ReportLoadFixture {
protected:
    // A single test with three template lines.
    void singleTest(const QString& name, const QString& code, const QString& pv, const QString& group = "1")
    {
        addPrintValue(name, pv);
        for (int i = 1; i <= 3; ++i)
            addTemplate({.test = name, .tsCode = code, .tCode = i,
                         .description = QStringLiteral("%1 LINE %2").arg(name).arg(i), .value = "V" + QString::number(i),
                         .normal = "N" + QString::number(i), .groupCode = group, .reportName = name + " RPT"});
    }
    // A value-based test whose template lines are priced one by one.
    void valueTest(const QString& name, const QString& code, const QString& pv, int lines, const QString& group = "2")
    {
        addPrintValue(name, pv);
        for (int i = 1; i <= lines; ++i)
            addTemplate({.test = name, .tsCode = code, .tCode = i,
                         .description = QStringLiteral("%1 P%2").arg(name).arg(i), .groupCode = group,
                         .tsType = "Profile", .reportName = name + " RPT"});
    }
    Row tmpl(const QString& name, int i, const QString& code, const QString& group, const QString& dline,
             const QString& tsType = "Single")
    {
        return line(QStringLiteral("%1 LINE %2").arg(name).arg(i), " ", "V" + QString::number(i),
                    "N" + QString::number(i), "N", " ", "N", code, group, QString::number(i), tsType, dline, "",
                    name + " RPT");
    }
    Row value(const QString& name, int i, const QString& code, const QString& group)
    {
        return line(QStringLiteral("%1 P%2").arg(name).arg(i), " ", "", "", "N", " ", "N", code, group,
                    QString::number(i), "Profile", "", "", name + " RPT");
    }
};

TEST_F(ReportLoadRows, SingleTestsHeadingsSpacersAndEndRows)
{
    // Two single tests with the same print value; the second starts in the first's end row.
    singleTest("HAEMOGRAM", "11", "HAEMATOLOGY");
    singleTest("ESR", "12", "HAEMATOLOGY", "3");
    addSale({.sl = 1, .item = "HAEMOGRAM", .tsCode = "11", .tCode = "4", .group = 1, .dline = 6});
    addSale({.sl = 2, .item = "ESR", .tsCode = "12", .tCode = "5", .group = 3, .dline = 7});

    const LoadedBill b = load("17");
    ASSERT_EQ(b.outcome, LoadedBill::Outcome::Loaded);
    EXPECT_EQ(rowsOf(b), expected({
                             {{1, "HAEMATOLOGY"}, {7, "SP"}, {9, "1"}, {11, "6"}},
                             {{7, "SP"}, {9, "1"}, {11, "6"}},
                             tmpl("HAEMOGRAM", 1, "11", "1", "6"),
                             tmpl("HAEMOGRAM", 2, "11", "1", "6"),
                             tmpl("HAEMOGRAM", 3, "11", "1", "6"),
                             {{7, "SP"}, {9, "1"}},
                             // the first test's end row, where the second test's spacer goes
                             {{7, "SP"}, {9, "3"}, {10, "END"}, {11, "6"}},
                             {{1, " "}, {7, "SP"}, {9, "3"}, {11, "7"}},  // the same print value again
                             {{7, "SP"}, {9, "3"}, {11, "7"}},
                             tmpl("ESR", 1, "12", "3", "7"),
                             tmpl("ESR", 2, "12", "3", "7"),
                             tmpl("ESR", 3, "12", "3", "7"),
                             {{7, "SP"}, {9, "3"}},
                             {{10, "END"}, {11, "7"}},
                             {{1, "END"}},
                         }));
    EXPECT_EQ(b.grid.printChoices, (QStringList{"HAEMOGRAM :   1 11", "ESR :   3 12"}));
    EXPECT_EQ(b.grid.testName, "ESR");
    EXPECT_TRUE(markedRows(b).isEmpty());
}

TEST_F(ReportLoadRows, ValueBasedTestsOfOneAndOfAnotherCode)
{
    valueTest("LFT", "21", "BIOCHEMISTRY", 3);
    valueTest("KFT", "22", "RENAL", 2, "4");
    // Two lines of one code, then a line of another code, which is the bill's last line.
    addSale({.sl = 1, .item = "BILIRUBIN", .tsCode = "21", .tsType = "Profile", .tCode = "1", .group = 2, .dline = 4});
    addSale({.sl = 2, .item = "SGPT", .tsCode = "21", .tsType = "Profile", .tCode = "3", .group = 2, .dline = 4});
    addSale({.sl = 3, .item = "UREA", .tsCode = "22", .tsType = "Profile", .tCode = "2", .group = 4, .dline = 8});

    const LoadedBill b = load("17");
    ASSERT_EQ(b.outcome, LoadedBill::Outcome::Loaded);
    EXPECT_EQ(rowsOf(b), expected({
                             {{1, "BIOCHEMISTRY"}, {7, "SP"}, {9, "2"}},
                             value("LFT", 1, "21", "2"),
                             value("LFT", 3, "21", "2"),  // no heading or spacer between lines of one code
                             {},                          // the row after a value-based test stays empty
                             {{7, "SP"}, {9, "4"}, {11, "4"}},
                             {{1, "RENAL"}, {7, "SP"}, {9, "4"}, {11, "4"}},
                             {{7, "SP"}, {9, "4"}, {11, "4"}, {14, "LFT RPT"}},
                             value("KFT", 2, "22", "4"),
                             {},
                             {{1, "END"}},  // one row below the last line's rows
                         }));
}

TEST_F(ReportLoadRows, GroupLinesOfAValueBasedLine)
{
    addPrintValue("LIPID PROFILE", "BIOCHEMISTRY");
    const auto add = [&](int t, const char* d, const QVariant& gs) {
        addTemplate({.test = "LIPID PROFILE", .tsCode = "31", .tCode = t, .description = QString::fromLatin1(d),
                     .gsCode = gs, .groupCode = "3", .tsType = "Group"});
    };
    add(4, "LIPID PROFILE", QVariant());
    add(5, "CHOLESTEROL", "4");
    add(6, "TRIGLYCERIDES", " 4 ");
    add(7, "lipid profile", "4");  // the line's own description: not loaded twice
    add(8, "HDL", "5");            // another group
    addSale({.item = "LIPID PROFILE", .tsCode = "31", .tsType = "Group", .tCode = "4", .group = 3, .gsCode = "G"});

    const LoadedBill b = load("17");
    QStringList descriptions;
    for (const reports::GridRow& r : b.grid.rows)
        descriptions << r.cells[1];
    EXPECT_EQ(descriptions, (QStringList{"BIOCHEMISTRY", "LIPID PROFILE", "CHOLESTEROL", "TRIGLYCERIDES", "", "END"}));

    // Without a group code on the bill line only the line's own template line loads.
    sql("UPDATE SALES SET GS_CODE = ' '");
    EXPECT_EQ(load("17").grid.rows.size(), 4);
}

TEST_F(ReportLoadRows, TemplateCellsMissingColumnsEndLinesAndSavedResults)
{
    addPrintValue("HAEMOGRAM", "HAEMATOLOGY");
    addTemplate({.test = "HAEMOGRAM", .tsCode = "11", .tCode = 1, .description = "HAEMOGLOBIN", .value = "12",
                 .normal = "13-17", .type = QVariant(), .unit = "gm/dl", .style = QVariant(), .groupCode = QVariant(),
                 .tsType = QVariant(), .method = QVariant(), .reportName = QVariant()});
    addTemplate({.test = "HAEMOGRAM", .tsCode = "11", .tCode = 2, .description = " END", .value = QVariant(),
                 .normal = QVariant()});
    addTemplate({.test = "HAEMOGRAM", .tsCode = "11", .tCode = 3, .description = "PCV", .value = "40",
                 .method = "Auto"});
    addSale({.item = "HAEMOGRAM", .tsCode = "11", .dline = 2});
    // Line 1 saved flagged, line 3 saved without flag or method; results of another day and
    // of another bill with the same reference number are not this bill's.
    addSaved({.tsCode = "11", .tCode = 1, .value = "12.4", .method = "Cyanmeth", .flag = 1});
    addSaved({.tsCode = "11", .tCode = 3, .value = "38", .method = QVariant(), .flag = QVariant()});
    addSaved({.date = {2024, 3, 4}, .tsCode = "11", .tCode = 2, .value = "OLD", .flag = 1});
    addSaved({.tsCode = "11", .tCode = 2, .value = "OTHER BILL", .billNo = 9});

    const LoadedBill b = load("17");
    ASSERT_EQ(b.grid.rows.size(), 8);
    EXPECT_EQ(cellsOf(b.grid.rows[2]),
              line("HAEMOGLOBIN", "Cyanmeth", "12.4", "13-17", " ", "gm/dl", " ", "11", " ", "1", " ", "2", "1", " ")
                  .full());
    // The closing line takes no result: no line type and no value, not even its saved one.
    EXPECT_EQ(cellsOf(b.grid.rows[3]),
              line("", " ", "", "", "", " ", "N", "11", "1", "2", "Single", "2", "", " ").full());
    EXPECT_EQ(cellsOf(b.grid.rows[4]),
              line("PCV", "", "38", "", "N", " ", "N", "11", "1", "3", "Single", "2", "0", " ").full());
    EXPECT_EQ(markedRows(b), QList<int>{3});

    // A flag of 0 or none marks nothing; the report date of the saved rows is the bill's.
    EXPECT_EQ(b.grid.header.reportDate.value_or(QDate()), QDate(2024, 3, 5));
}

TEST_F(ReportLoadRows, SavedHeaderNotesAndTheLastLinesTest)
{
    singleTest("HAEMOGRAM", "11", "HAEMATOLOGY");
    valueTest("LFT", "21", "BIOCHEMISTRY", 2);
    addSale({.sl = 1, .item = "HAEMOGRAM", .tsCode = "11", .group = 1});
    addSale({.sl = 2, .item = "BILIRUBIN", .tsCode = "21", .tsType = "Profile", .tCode = "2", .group = 2});
    addNotes("DNOTE", "TS_CODE", "11", "haemogram note");
    addNotes("DNOTE", "TS_CODE", "21", "lft note");
    // The single test's header comes from its first saved row; an empty or blank saved value
    // leaves the bill's own; the later line's saved card number replaces the earlier one.
    addSaved({.tsCode = "11", .tCode = 2, .value = "7", .specimen = "BLOOD", .title = " ", .age = "41",
              .ageUnitSex = QVariant(), .card = "CARD-1"});
    addSaved({.tsCode = "21", .tCode = 2, .value = "0.9", .card = "UH-9"});

    LoadedBill b = load("17");
    const reports::SavedHeader& h = b.grid.header;
    EXPECT_EQ(h.specimen.value_or("-"), "BLOOD");
    EXPECT_FALSE(h.title.has_value());
    EXPECT_EQ(h.age.value_or("-"), "41");
    EXPECT_FALSE(h.ageUnitSex.has_value());
    EXPECT_EQ(h.card.value_or("-"), "UH-9");
    // The notes of the last line's test win...
    EXPECT_EQ(b.grid.notes[0], "lft note");
    EXPECT_EQ(b.grid.notes[1], "second line");
    EXPECT_EQ(b.grid.testName, "LFT");
    // ... unless the bill has notes of its own.
    addNotes("DNOTE_PER", "BILL_NO", 1, "bill note");
    b = load("17");
    EXPECT_EQ(b.grid.notes[0], "bill note");
    EXPECT_EQ(b.grid.notes[2], "");
}

TEST_F(ReportLoadRows, ASingleTestWithoutTemplateGetsOnlyItsMarkerRows)
{
    // The test named before the load has a template; a test without one must not borrow it.
    singleTest("HAEMOGRAM", "11", "HAEMATOLOGY");
    addSale({.item = "URINE CULTURE", .tsCode = "99", .group = 5, .dline = 3});

    const LoadedBill b = load("17", "05/03/2024", "HAEMOGRAM");
    EXPECT_EQ(rowsOf(b), expected({
                             {{7, "SP"}, {9, "5"}},
                             {{10, "END"}, {11, "3"}},
                             {{1, "END"}},
                         }));
}

TEST_F(ReportLoadRows, LinesComeByGroupCodeThenLineNumber)
{
    valueTest("CBC", "41", "HAEMATOLOGY", 12, "1");
    for (const char* t : {"10", "2", "9", "12"})
        addSale({.item = "P", .tsCode = "41", .tsType = "Profile", .tCode = t, .group = 1});
    addSale({.item = "HB", .tsCode = "41", .tsType = "Profile", .tCode = "1", .group = 0});

    QStringList order;
    for (const reports::GridRow& r : load("17").grid.rows)
        if (!r.cells[10].isEmpty())
            order << r.cells[10];
    EXPECT_EQ(order, (QStringList{"1", "2", "9", "10", "12"}));
}
