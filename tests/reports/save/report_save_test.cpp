// Saving a report: the working print rows of the desk, and the bill's saved results and note
// row, read back through the bill loader.
#include "reports/load_fixture.h"
#include "support/TestServer.h"
#include "common/Vb.h"
#include "reports/save/ReportSave.h"

#include <QSqlError>

using namespace kesta;
using namespace kesta::test;
using namespace kesta::reports;

namespace {

// Builds one grid row by column number. Text passed here surfaces in the print rows as DESCRIPTION
// (cell 1), TEST_V (3), N_V (4), D_UNIT (6), S_TYPE (7) and TS_CODE (8); cell 13 feeds D_BL_YN.
// Cell 9 is fixed at "2" and comes out as TEST_GROUP_SL, so a test that needs another group
// overwrites it afterwards. Cell 2, the method, stays null unless the test sets it.
GridRow line(const QString& desc, const QString& value, const QString& code, const QString& unit = {},
             const QString& normal = {}, const QString& tsCode = QStringLiteral("5"), const QString& tCode = {},
             const QString& bold = {})
{
    GridRow r;
    r.cells[1] = desc;
    r.cells[3] = value;
    r.cells[4] = normal;
    r.cells[6] = unit;
    r.cells[7] = code;
    r.cells[8] = tsCode;
    r.cells[9] = QStringLiteral("2");
    r.cells[10] = tCode;
    r.cells[13] = bold;
    return r;
}

// The end marker is recognised by its description, so the other cells stay null. buildWorkRows
// takes nothing from the rows after it, and its presence also decides how blank notes and bold
// rows are treated.
GridRow endRow()
{
    GridRow r;
    r.cells[1] = QStringLiteral("END");
    return r;
}

// Reference, bill number and date agree with loadedBill(), so a test that wants a mismatch changes
// just the field it is about. The card is left null on purpose: the saves hand it back as a single
// space.
ReportHeaderValues header()
{
    ReportHeaderValues h;
    h.title = QStringLiteral("Mrs. ");
    h.name = QStringLiteral("ASHA RAO");
    h.age = QStringLiteral("40");
    h.ageUnitSex = QStringLiteral("Yrs./F");
    h.card = QString();
    h.dateBox = QStringLiteral("05/03/2024");
    h.reportDate = QStringLiteral("06/03/2024");
    h.ref = QStringLiteral("17");
    h.billNo = QStringLiteral("1");
    h.specimen = QStringLiteral("BLOOD");
    h.investigation = QStringLiteral("CBC");
    h.doctor = QStringLiteral("DR. MEHTA");
    h.mobile = QStringLiteral("9876543210");
    return h;
}

// The bill the saves act on: the fixture's default bill line (bill 1, reference 17 of
// 05/03/2024), as the report form loaded it.
billing::LoadedBillKey loadedBill()
{
    // The three values must match the sale that addSale() writes by default. A save compares this
    // key with the stored bill and refuses when they differ, so a changed default in the fixture
    // would make the saving tests fail with kBillChangedElsewhere.
    return {1, QStringLiteral("17"), QDate(2024, 3, 5)};
}

// DESCRIPTION, TEST_V, N_V, D_UNIT, S_TYPE, S_CODE and D_BL_YN of each print row.
QStringList printed(const WorkRows& w)
{
    QStringList out;
    // The fields go through one arg() call with several strings, which fills all the places in a
    // single pass. Values here contain "%" signs, and chained calls could take such text for
    // another place marker. The bars keep a blank of one space distinct from an empty field.
    for (int r = 0; r < w.rows.rowCount(); ++r)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(w.rows.value(r, "DESCRIPTION").toString(), w.rows.value(r, "TEST_V").toString(),
                        w.rows.value(r, "N_V").toString(), w.rows.value(r, "D_UNIT").toString(),
                        w.rows.value(r, "S_TYPE").toString(), w.rows.value(r, "S_CODE").toString(),
                        w.rows.value(r, "D_BL_YN").toString());
    return out;
}

}  // namespace

TEST(ReportSaveReference, OnlyAWholeNumberBeforeTheCardIsAReference)
{
    const struct {
        const char* box;
        qint64 ref;  // 0: none
    } cases[] = {
        {"17", 17}, {" 17 ", 17}, {"1234/5678", 1234}, {"70000", 70000},  // wider than 16 bits
        {"12A", 0}, {"1.5", 0}, {"", 0}, {"  ", 0}, {"-3", 0}, {"0", 0}, {"/55", 0},
    };
    // A missing reference is folded to 0 so that one column can hold both outcomes. For
    // "1234/5678" the text before the slash is read, giving 1234, while "/55" has nothing before
    // the slash and gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(referenceNumber(QString::fromLatin1(c.box)).value_or(0), c.ref) << c.box;
}

TEST(ReportSaveWorkRows, WhichLinesPrintAndHow)
{
    WorkRowSettings s;
    s.valueWithUnit = true;
    // Each row stands for one printing rule. A heading waits for a filled line below it: COUNTS is
    // followed only by the empty WBC, so neither prints, and FIRST gives way to DIFFERENTIAL,
    // which comes out with Neutrophils. The row after END is filled and would print if the marker
    // did not stop the walk.
    const QList<GridRow> grid{
        line(" ", {}, QStringLiteral("SP"), {}, {}, {}),                          // test's separator row
        line(QStringLiteral("COUNTS"), {}, QStringLiteral("Y")),                // heading, nothing under it filled
        line(QStringLiteral("WBC"), {}, QStringLiteral("N")),
        line(QStringLiteral("FIRST"), {}, QStringLiteral("Y")),                 // two headings in a row:
        line(QStringLiteral("DIFFERENTIAL"), {}, QStringLiteral("Y")),          // only the second prints
        line(QStringLiteral("  1. Neutrophils "), QStringLiteral("60"), QStringLiteral("N"), QStringLiteral("%"),
             QStringLiteral("40 - 70")),
        line(QStringLiteral("10"), QStringLiteral("$"), QStringLiteral("N")),   // "$" without a heading: blank
        line(QStringLiteral("Pus cells"), QStringLiteral("ABSENT"), QStringLiteral("N"), QStringLiteral("/hpf")),
        line(QStringLiteral("Casts"), QStringLiteral("absent"), QStringLiteral("N"), QStringLiteral("/hpf")),
        line(QStringLiteral("Remark"), QStringLiteral("it's fine"), QStringLiteral("HBC")),  // free line
        line(QStringLiteral("Free empty"), QStringLiteral(" "), {}),
        line(QStringLiteral("Numbered code"), QStringLiteral("9"), QStringLiteral("3")),     // never printed
        endRow(),
        line(QStringLiteral("after end"), QStringLiteral("1"), QStringLiteral("N")),
    };
    const WorkRows w = buildWorkRows(grid, header(), s, {});
    // S_CODE counts printed rows, not grid rows, so it runs 1 to 7 without gaps although thirteen
    // rows stand before END. Descriptions lose their outer spaces. "ABSENT" in capitals is left
    // without its unit while "absent" gets "/hpf", so the comparison is case-sensitive. An empty
    // unit becomes five spaces on the N and HBC lines but one space on the separator and the
    // heading.
    EXPECT_EQ(printed(w), (QStringList{
                              " | | | |SP|1|1",
                              "DIFFERENTIAL| | | |Y|2|1",
                              "1. Neutrophils|60 %|40 - 70|%|N|3|0",
                              "10| | |     |N|4|0",
                              "Pus cells|ABSENT| |/hpf|N|5|0",
                              "Casts|absent /hpf| |/hpf|N|6|0",
                              "Remark|it's fine | |     |HBC|7|0",
                          }));
    EXPECT_TRUE(w.endMarkerSeen);

    // A value that carries its unit already gets it no second time.
    const struct { const char *value, *unit, *printed; } joined[] = {
        {"11.6  gm/dl    78.38 %", "gm/dl", "11.6  gm/dl    78.38 %"},
        {"96 MG/DL", "mg/dl", "96 MG/DL"},
        {"4.5mill/cumm", "mill/cumm", "4.5mill/cumm"},
        {"5.2 g", "gm/dl", "5.2 g gm/dl"},
        {"40 %", "%", "40 %"},
    };
    // The unit is looked for anywhere in the value, without regard to case or to a space before
    // it: "96 MG/DL" already holds "mg/dl" and "4.5mill/cumm" already holds "mill/cumm". Only the
    // whole unit counts, so "5.2 g" does not hold "gm/dl" and becomes "5.2 g gm/dl".
    for (const auto& j : joined)
        EXPECT_EQ(printedValue(QString::fromUtf8(j.value), QString::fromUtf8(j.unit), true), QString::fromUtf8(j.printed))
            << j.value;

    // With the setting off, the value is printed as typed. Rows count from 0 here, so row 2 is
    // Neutrophils (S_CODE 3), now "60" instead of "60 %". Row 3 is the "$" line, whose value is
    // now truly empty, where joining the unit left a space.
    s.valueWithUnit = false;
    const WorkRows bare = buildWorkRows(grid, header(), s, {});
    EXPECT_EQ(bare.rows.value(2, "TEST_V").toString(), QStringLiteral("60"));
    EXPECT_EQ(bare.rows.value(3, "TEST_V").toString(), QString());
}

TEST(ReportSaveWorkRows, HeaderCardReferenceAndNotes)
{
    WorkRowSettings s;
    // The card is trimmed and put after the reference with a slash: "1234" and " 5678 " give
    // "1234/5678". refNumber still holds only the 1234 before the slash.
    s.joinCardToRef = true;
    s.labName = QStringLiteral("   CITY LAB");
    ReportHeaderValues h = header();
    h.ref = QStringLiteral("1234");
    h.card = QStringLiteral(" 5678 ");
    // A negative bill number is not carried on; the header returned with the rows holds "0" in its
    // place.
    h.billNo = QStringLiteral("-4");
    std::array<QString, 10> boxes;
    boxes[0] = QStringLiteral("Fasting sample");
    const QList<GridRow> grid{line(QStringLiteral("Hb"), QStringLiteral("13"), QStringLiteral("N")), endRow()};
    WorkRows w = buildWorkRows(grid, h, s, boxes);
    ASSERT_EQ(w.rows.rowCount(), 1);
    EXPECT_EQ(w.rows.value(0, "DREF").toString(), QStringLiteral("1234/5678"));
    EXPECT_EQ(w.rows.value(0, "D_NAME").toString(), QStringLiteral("Mrs. ASHA RAO"));
    EXPECT_EQ(w.rows.value(0, "D_AGE").toString(), QStringLiteral("40 Yrs./F"));
    EXPECT_EQ(w.rows.value(0, "D_COMP_NAME").toString(), QStringLiteral("CITY LAB"));
    EXPECT_EQ(w.rows.value(0, "TEST_GROUP_SL").toInt(), 2);
    EXPECT_EQ(w.refNumber.value_or(0), 1234);
    EXPECT_EQ(w.header.billNo, QStringLiteral("0"));
    EXPECT_EQ(w.notes[0], QStringLiteral("Fasting sample"));
    // Only the first box was filled. Because the grid has its end marker, the untouched boxes come
    // back as a single space rather than null.
    EXPECT_EQ(w.notes[9], QStringLiteral(" "));
    // Saving again gives the same reference text and number.
    w = buildWorkRows(grid, w.header, s, boxes);
    // The header returned by the first call was fed back in, as happens when the same report is
    // saved twice. Joining must therefore be repeatable: adding the card blindly to an already
    // joined reference would give "1234/5678/5678".
    EXPECT_EQ(w.rows.value(0, "DREF").toString(), QStringLiteral("1234/5678"));
    EXPECT_EQ(w.refNumber.value_or(0), 1234);

    // Without an end marker the notes stay as they were and no row is made bold.
    const WorkRows open = buildWorkRows({line(QStringLiteral("X"), {}, QStringLiteral("SP"))}, header(), s, boxes);
    // The same kind of separator row gets D_BL_YN 1 in the grid that ends properly, so bold
    // depends on reaching the marker and not on the SP code alone.
    EXPECT_FALSE(open.endMarkerSeen);
    EXPECT_EQ(open.rows.value(0, "D_BL_YN").toInt(), 0);
    EXPECT_EQ(open.notes[9], QString());
}

// Adds nothing to the load fixture and only gives these tests a suite name. The tests that work on
// values alone use plain TEST under other names, since GoogleTest does not allow TEST and TEST_F
// in one suite.
class ReportSaveTest : public ReportLoadFixture {};

TEST_F(ReportSaveTest, PrintRowsAreEachDesksOwn)
{
    const QSqlDatabase desk1 = data();
    ensureReportWorkTables(desk1);
    // The second desk's own connection to the same database, on whichever engine it is.
    QSqlDatabase desk2 = QSqlDatabase::cloneDatabase(desk1, QStringLiteral("second-desk"));
    ASSERT_TRUE(desk2.open());
    ensureReportWorkTables(desk2);

    // The first desk gets one row and the second gets none, because a grid of just the end marker
    // builds an empty row set. Writing that empty set still clears the table it goes to, so shared
    // print rows would leave desk1 with 0 instead of 1.
    const QList<GridRow> grid{line(QStringLiteral("Hb"), QStringLiteral("13"), QStringLiteral("N")), endRow()};
    const WorkRows w = buildWorkRows(grid, header(), {}, {});
    QString err;
    ASSERT_TRUE(writeWorkRows(desk1, w.rows, &err)) << err.toStdString();
    ASSERT_TRUE(writeWorkRows(desk2, buildWorkRows({endRow()}, header(), {}, {}).rows, &err));
    // Returns -1 when the query gives no row, so a table that cannot be read is not mistaken for
    // an empty one. The query object lives only inside the lambda and is gone before the
    // connection is removed.
    auto count = [](const QSqlDatabase& d, const char* table) {
        QSqlQuery q(d);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
        return q.next() ? q.value(0).toInt() : -1;
    };
    EXPECT_EQ(count(desk1, "TEMP_DT"), 1);  // the second desk's save emptied only its own rows
    EXPECT_EQ(count(desk2, "TEMP_DT"), 0);
    // The order matters to Qt: the connection is closed, then the last handle to it is dropped by
    // assigning an empty one, and only then is the name removed. Removing it while desk2 still
    // referred to it would bring a warning that the connection is still in use.
    desk2.close();
    desk2 = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("second-desk"));
}

TEST_F(ReportSaveTest, GroupPrintNamesAreStampedByGroupCode)
{
    // Two groups, one with an order number and one without. The rows carry the group code in
    // TEST_GROUP_SL until they are stamped: code 2 becomes HAEMATOLOGY with order 7, while code 3
    // has a NULL order and its row keeps the blank name and the 3.
    sql(QStringLiteral("INSERT INTO TMGP (TEST_GROUP, TEST_GROUP_CODE, TEST_GROUP_SL, TEST_GROUP_PRINT_NAME) "
                       "VALUES ('HAEM', 2, 7, 'HAEMATOLOGY'), ('X', 3, NULL, 'NO ORDER')"));
    GridRow other = line(QStringLiteral("Urea"), QStringLiteral("30"), QStringLiteral("N"));
    other.cells[9] = QStringLiteral("3");
    const WorkRows w = buildWorkRows({line(QStringLiteral("Hb"), QStringLiteral("13"), QStringLiteral("N")), other,
                                      endRow()},
                                     header(), {}, {});
    ASSERT_TRUE(writeWorkRows(data(), w.rows));
    ASSERT_TRUE(stampGroupNames(data(), data()));
    // Joining with || gives NULL if either side is NULL, so " /3" also shows that an unstamped row
    // holds a space as its group name and not NULL.
    EXPECT_EQ(column(QStringLiteral("SELECT TEST_GROUP || '/' || TEST_GROUP_SL FROM TEMP_DT ORDER BY S_CODE")),
              (QStringList{"HAEMATOLOGY/7", " /3"}));
}

TEST_F(ReportSaveTest, SavedResultsLoadBackUnchanged)
{
    addSale({.item = QStringLiteral("CBC"), .tsCode = QStringLiteral("5")});
    addTemplate({.test = QStringLiteral("CBC"), .tsCode = QStringLiteral("5"), .tCode = 1,
                 .description = QStringLiteral("Haemoglobin"), .normal = QStringLiteral("12 - 16"),
                 .unit = QStringLiteral("g/dl")});
    addTemplate({.test = QStringLiteral("CBC"), .tsCode = QStringLiteral("5"), .tCode = 2,
                 .description = QStringLiteral("DIFFERENTIAL"), .type = QStringLiteral("Y"),
                 .style = QStringLiteral("Y")});
    addTemplate({.test = QStringLiteral("CBC"), .tsCode = QStringLiteral("5"), .tCode = 3,
                 .description = QStringLiteral("Neutrophils"), .unit = QStringLiteral("%")});
    addTemplate({.test = QStringLiteral("CBC"), .tsCode = QStringLiteral("5"), .tCode = 4,
                 .description = QStringLiteral("Lymphocytes"), .unit = QStringLiteral("%")});

    LoadedBill first = load(QStringLiteral("17"));
    ASSERT_EQ(first.outcome, LoadedBill::Outcome::Loaded);
    QList<GridRow> grid = first.grid.rows;
    // Type results the way the desk does: a value with an apostrophe, a method, a flag.
    int hb = -1, lymph = -1, neutro = -1;
    // The rows are found by description instead of fixed positions, because the loader decides how
    // many rows it puts around the template lines.
    for (int i = 0; i < grid.size(); ++i) {
        if (grid[i].cells[1] == QLatin1String("Haemoglobin"))
            hb = i;
        if (grid[i].cells[1] == QLatin1String("Lymphocytes"))
            lymph = i;
        if (grid[i].cells[1] == QLatin1String("Neutrophils"))
            neutro = i;
    }
    ASSERT_GE(hb, 0);
    ASSERT_GE(lymph, 0);
    grid[hb].cells[3] = QStringLiteral("9.5 o'clock");
    grid[hb].cells[2] = QStringLiteral("Cyanmeth'");
    grid[hb].cells[13] = QStringLiteral("1");
    grid[hb].marked = true;
    // Neutrophils is left empty between the sub-heading and a filled Lymphocytes. That line must
    // not be saved, yet the sub-heading must be, because a later line under it has a value.
    grid[neutro].cells[3] = QString();
    grid[lymph].cells[3] = QStringLiteral("30");

    std::array<QString, 10> notes;
    notes[0] = QStringLiteral("Repeat after a week");
    SaveContext ctx{.testName = QStringLiteral("CBC"), .userName = QStringLiteral("DESK"),
                    .userType = QStringLiteral("SADM")};
    // Saved twice: the second save replaces the first.
    for (int i = 0; i < 2; ++i) {
        const SaveOutcome o = saveResults(data(), loadedBill(), grid, header(), notes, ctx);
        ASSERT_EQ(o.status, SaveOutcome::Status::Saved) << o.message.toStdString();
        EXPECT_EQ(o.resultRows, 3);  // haemoglobin, the sub-heading, lymphocytes
        EXPECT_TRUE(o.noteRow);
        EXPECT_EQ(o.header.card, QStringLiteral(" "));
    }
    // GRID_ROW is the grid position counted from 1, hence hb + 1 for an index counted from 0. The
    // sub-heading is saved with T_CODE 3 although its template has 2. Neutrophils has 3 in its
    // template, so the next load must not take the saved sub-heading for that line's result.
    EXPECT_EQ(column(QStringLiteral("SELECT DESCRIPTION || '|' || TEST_V || '|' || GRID_ROW || '|' || T_CODE FROM "
                                    "PER_DT ORDER BY GRID_ROW")),
              (QStringList{QStringLiteral("Haemoglobin|9.5 o'clock|%1|1").arg(hb + 1),
                           QStringLiteral("DIFFERENTIAL| |%1|3").arg(hb + 2),
                           QStringLiteral("Lymphocytes|30|%1|4").arg(lymph + 1)}));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DNOTE_PER")), QStringList{"1"});

    const LoadedBill again = load(QStringLiteral("17"));
    ASSERT_EQ(again.outcome, LoadedBill::Outcome::Loaded);
    // What the loader does with a bill that has saved results: a line that was not saved
    // (no value) comes back as its template, although the sub-heading above it was saved
    // under its line number; the highlight column reads 0 where a saved line was not marked.
    QList<GridRow> expected = grid;
    expected[lymph].cells[13] = QStringLiteral("0");
    // A size mismatch stops the test here, before the loop uses one index for both lists.
    ASSERT_EQ(again.grid.rows.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cellsOf(again.grid.rows[i]), cellsOf(expected[i])) << "grid row " << i + 1;
        EXPECT_EQ(again.grid.rows[i].marked, expected[i].marked) << "grid row " << i + 1;
    }
    EXPECT_EQ(again.grid.notes[0], QStringLiteral("Repeat after a week"));
}

TEST_F(ReportSaveTest, EachSavedRowCarriesItsOwnTest)
{
    // A bill of a single test, a profile line and a test typed for a new patient (no code):
    // the current test after the load is the last one, and only the uncoded row takes it.
    addSale({.sl = 1, .item = QStringLiteral("CBC"), .tsCode = QStringLiteral("5")});
    addSale({.sl = 2, .item = QStringLiteral("SGPT"), .tsCode = QStringLiteral("21"), .tsType = QStringLiteral("Profile"),
             .tCode = QStringLiteral("3"), .group = 2});
    addTemplate({.test = QStringLiteral("CBC"), .tsCode = QStringLiteral("5"), .tCode = 1,
                 .description = QStringLiteral("Haemoglobin")});
    addTemplate({.test = QStringLiteral("LIVER FUNCTION TEST"), .tsCode = QStringLiteral("21"), .tCode = 3,
                 .description = QStringLiteral("SGPT"), .groupCode = QStringLiteral("2"),
                 .tsType = QStringLiteral("Profile")});
    const LoadedBill bill = load(QStringLiteral("17"));
    ASSERT_EQ(bill.outcome, LoadedBill::Outcome::Loaded);
    EXPECT_EQ(bill.grid.testName, QStringLiteral("LIVER FUNCTION TEST"));
    QList<GridRow> grid = bill.grid.rows;
    for (GridRow& r : grid) {
        if (r.cells[1] == QLatin1String("Haemoglobin"))
            r.cells[3] = QStringLiteral("13.5");
        if (r.cells[1] == QLatin1String("SGPT"))
            r.cells[3] = QStringLiteral("40");
    }
    // Inserted before the last row, which is the end marker; placed after it, the typed line would
    // not be saved. Its test code is a blank, so it has no test of its own and falls back on the
    // name in SaveContext.
    grid.insert(grid.size() - 1, line(QStringLiteral("Typed"), QStringLiteral("1"), QStringLiteral("N"), {}, {},
                                      QStringLiteral(" "), QStringLiteral("9")));

    const SaveOutcome o =
        saveResults(data(), loadedBill(), grid, header(), {}, SaveContext{.testName = bill.grid.testName});
    ASSERT_EQ(o.status, SaveOutcome::Status::Saved) << o.message.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT DESCRIPTION || '|' || TEST_NAME FROM PER_DT ORDER BY GRID_ROW")),
              (QStringList{"Haemoglobin|CBC", "SGPT|LIVER FUNCTION TEST", "Typed|LIVER FUNCTION TEST"}));
}

TEST_F(ReportSaveTest, RefusalsLeaveEarlierRowsAndSayWhy)
{
    addSale({.item = QStringLiteral("CBC"), .tsCode = QStringLiteral("5")});
    const QList<GridRow> grid{line(QStringLiteral("Hb"), QStringLiteral("13"), QStringLiteral("N"), {}, {},
                                   QStringLiteral("5"), QStringLiteral("1")),
                              endRow()};
    // Puts one good result in place first, so that the checks at the end can show the refused
    // saves neither removed nor replaced it.
    ASSERT_EQ(saveResults(data(), loadedBill(), grid, header(), {}, {}).status, SaveOutcome::Status::Saved);

    const struct {
        const char* ref;
        const char* date;
        const char* name;
        billing::LoadedBillKey bill;
        QString message;
    } cases[] = {
        {"", "05/03/2024", "ASHA", loadedBill(), kRefAndDateRequired},
        {"17", "  ", "ASHA", loadedBill(), kRefAndDateRequired},
        {"17", "05/03/2024", " ", loadedBill(), kNameRequired},
        {"17", "05/03/2024", "ASHA", {}, kNoBillLoaded},
        {"17A", "05/03/2024", "ASHA", {1, QStringLiteral("17A"), QDate(2024, 3, 5)}, kRefNotNumber},
        {"17", "05/03/2024", "ASHA", {1, QStringLiteral("17"), QDate()}, QStringLiteral("DATE IS NOT CORRECT")},
    };
    // Each case spoils one thing, and both kinds of save must refuse it with the same message.
    // "17A" stands in the box and in the key alike, so the number rule alone is what fails. In the
    // last case the box date is fine and the key's date is invalid, which shows that the key's
    // date is checked too.
    for (const auto& c : cases) {
        ReportHeaderValues h = header();
        h.ref = QString::fromLatin1(c.ref);
        h.dateBox = QString::fromLatin1(c.date);
        h.name = QString::fromLatin1(c.name);
        const SaveOutcome o = saveResults(data(), c.bill, {endRow()}, h, {}, {});
        EXPECT_EQ(o.status, SaveOutcome::Status::Refused) << c.message.toStdString();
        EXPECT_EQ(o.message, c.message);
        // Built afresh on every pass, since saveNotes takes the caller's array and may write
        // blanks into it.
        std::array<QString, 10> notes{QStringLiteral("a note")};
        EXPECT_EQ(saveNotes(data(), c.bill, h, notes).message, c.message);
    }
    EXPECT_EQ(column(QStringLiteral("SELECT TEST_V FROM PER_DT")), QStringList{"13"});
    // The single row comes from the first save, which writes a note row even when no note is
    // given. The refused note saves added none.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DNOTE_PER")), QStringList{"1"});
}

TEST_F(ReportSaveTest, TheLoadedBillIsCheckedAndItsOwnKeysWritten)
{
    addSale({.item = QStringLiteral("CBC"), .tsCode = QStringLiteral("5")});
    const QList<GridRow> grid{line(QStringLiteral("Hb"), QStringLiteral("13"), QStringLiteral("N")), endRow()};
    std::array<QString, 10> notes{QStringLiteral("a note")};

    // The boxes show another day, bill and reference: the rows go under the bill loaded.
    ReportHeaderValues shown = header();
    shown.dateBox = QStringLiteral("04/03/2024");
    shown.billNo = QStringLiteral("9");
    shown.ref = QStringLiteral("18");
    ASSERT_EQ(saveResults(data(), loadedBill(), grid, shown, notes, {}).status, SaveOutcome::Status::Saved);
    // The expected text has to show 1, 17 and 5 March from the key. Had the header boxes been
    // used, it would read 9, 18 and 4 March.
    const QString results = QStringLiteral("SELECT BILL_NO || '|' || REF_NO || '|' || REC_DT || '|' || TEST_V FROM PER_DT");
    const QString noteRows = QStringLiteral("SELECT BILL_NO || '|' || DREF || '|' || DNT1 FROM DNOTE_PER");
    EXPECT_EQ(column(results), QStringList{"1|17|2024-03-05|13"});
    EXPECT_EQ(column(noteRows), QStringList{"1|17|a note"});

    // Loaded before the bill was given another day: neither save writes anything.
    sql(QStringLiteral("UPDATE SALES SET BILL_DT = '2024-03-06'"));
    // The new value and the later new note exist to be seen if anything slips through. header()
    // matches the key here, so the refusal comes from the stored bill having moved on, not from
    // what the boxes show.
    QList<GridRow> changed = grid;
    changed[0].cells[3] = QStringLiteral("99");
    SaveOutcome o = saveResults(data(), loadedBill(), changed, header(), notes, {});
    EXPECT_EQ(o.status, SaveOutcome::Status::Refused);
    EXPECT_EQ(o.message, billing::kBillChangedElsewhere);
    notes[0] = QStringLiteral("another note");
    o = saveNotes(data(), loadedBill(), header(), notes);
    EXPECT_EQ(o.status, SaveOutcome::Status::Refused);
    EXPECT_EQ(o.message, billing::kBillChangedElsewhere);
    EXPECT_EQ(column(results), QStringList{"1|17|2024-03-05|13"});
    EXPECT_EQ(column(noteRows), QStringList{"1|17|a note"});
}

TEST_F(ReportSaveTest, AFailedStatementRollsBackTheWholeSave)
{
    addSale({.item = QStringLiteral("CBC"), .tsCode = QStringLiteral("5")});
    const QList<GridRow> grid{line(QStringLiteral("Hb"), QStringLiteral("13"), QStringLiteral("N")), endRow()};
    ASSERT_EQ(saveResults(data(), loadedBill(), grid, header(), {}, {}).status, SaveOutcome::Status::Saved);
    // The note table refuses rows: the results of the new save must not replace the old ones.
    test::refuseRows(programDb(), "no_notes", "INSERT", "DNOTE_PER", {}, "disk full");
    // The value 99 is accepted by the results table; only the note insert fails. If results and
    // notes were not in one transaction, PER_DT would now read 99. The old note row must survive
    // as well.
    QList<GridRow> changed = grid;
    changed[0].cells[3] = QStringLiteral("99");
    const SaveOutcome o = saveResults(data(), loadedBill(), changed, header(), {}, {});
    // Failed is kept apart from Refused: a refusal is decided by the checks and has a fixed
    // message, while a failure comes from the database and carries its text after the prefix.
    EXPECT_EQ(o.status, SaveOutcome::Status::Failed);
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("COULD NOT SAVE: "))) << o.message.toStdString();
    EXPECT_TRUE(o.message.contains(QStringLiteral("disk full")));
    EXPECT_EQ(column(QStringLiteral("SELECT TEST_V FROM PER_DT")), QStringList{"13"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DNOTE_PER")), QStringList{"1"});
}

TEST_F(ReportSaveTest, NotesAloneNeedAFirstLine)
{
    addSale({.item = QStringLiteral("CBC"), .tsCode = QStringLiteral("5")});
    std::array<QString, 10> notes;
    notes[0] = QStringLiteral("Line one");
    ASSERT_EQ(saveNotes(data(), loadedBill(), header(), notes).status, SaveOutcome::Status::Saved);
    // The save also changes the caller's array: unused lines are turned into single spaces, and
    // the stored DNT2 below shows the same blank.
    EXPECT_EQ(notes[5], QStringLiteral(" "));
    EXPECT_EQ(column(QStringLiteral("SELECT DNT1 || '|' || DNT2 || '|' || DREF FROM DNOTE_PER")),
              QStringList{"Line one| |17"});
    // A blank first line means there are no notes. The stored row is deleted and the outcome is
    // still Saved, unlike a save of results, which keeps a note row even with empty notes.
    notes[0] = QStringLiteral("  ");
    ASSERT_EQ(saveNotes(data(), loadedBill(), header(), notes).status, SaveOutcome::Status::Saved);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DNOTE_PER")), QStringList{"0"});
}

TEST(ReportSaveWorkRows, AHeadingRowKeepsItsOwnMethodAndFlag)
{
    // The heading comes out with the first filled line under it, but its row is its own:
    // no method, no out-of-range flag and no test code of the line that brought it out.
    GridRow heading = line(QStringLiteral("LIPID PROFILE"), {}, QStringLiteral("Y"), {}, {}, QStringLiteral("7"));
    heading.cells[2] = QStringLiteral(" ");
    GridRow cholesterol = line(QStringLiteral("Total Cholesterol"), QStringLiteral("262"), QStringLiteral("N"),
                               QStringLiteral("mg/dL"), QStringLiteral("< 200"), QStringLiteral("8"));
    cholesterol.cells[2] = QStringLiteral("CHOD-PAP");
    cholesterol.cells[13] = QStringLiteral("1");  // shown red: outside its range
    const WorkRows w = buildWorkRows({heading, cholesterol, endRow()}, header(), WorkRowSettings{}, {});
    ASSERT_EQ(w.rows.rowCount(), 2);
    EXPECT_EQ(w.rows.value(0, "DESCRIPTION").toString(), QStringLiteral("LIPID PROFILE"));
    // Trimmed before comparing, so the test accepts a blank stored as spaces as well as an empty
    // field; what matters is that neither CHOD-PAP nor the range "< 200" leaked into the heading.
    EXPECT_EQ(Trim(w.rows.value(0, "DMETHOD").toString()), QString());
    EXPECT_EQ(Trim(w.rows.value(0, "N_V").toString()), QString());
    EXPECT_EQ(w.rows.value(0, "TS_CODE").toString(), QStringLiteral("7"));
    EXPECT_EQ(w.rows.value(1, "DMETHOD").toString(), QStringLiteral("CHOD-PAP"));
    EXPECT_EQ(w.rows.value(1, "TS_CODE").toString(), QStringLiteral("8"));
    EXPECT_EQ(w.rows.value(1, "D_BL_YN").toInt(), 1);
}
