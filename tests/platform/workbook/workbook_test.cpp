/*
 * Builds workbooks and checks them either by saving and reading the file back through readXlsx or
 * in memory through Worksheet::cells(). Further tests cover refused input, names for exports and
 * handing a file to the spreadsheet program. The fixture gives each test a temporary home folder.
 * The installed opener and PATH belong to the whole process, so the tests that change them also
 * reset them.
 */
#include "platform/workbook/Workbook.h"
#include "platform/workbook/XlsxReadBack.h"
#include "support/DeskTest.h"  // QString printing

#include "common/AppPaths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kesta;
using namespace kesta::test;

namespace {

// gtest makes a new fixture for every test, so no test sees files of another; QTemporaryDir
// deletes the folder along with the fixture.
class WorkbookWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(AppPaths::setHome(dir.path()));
    }
    // ASSERT macros cannot be used in a function that returns a value. A failed read is recorded
    // and gives an empty list, so callers assert the number of sheets before indexing.
    QList<ReadSheet> readBack(const QString& path)
    {
        QString error;
        const auto sheets = readXlsx(path, &error);
        EXPECT_TRUE(sheets.has_value()) << error.toStdString();
        return sheets.value_or(QList<ReadSheet>());
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(WorkbookWriter, CellsFontsAndWidthsComeBackAsWritten)
{
    Workbook wb;
    Worksheet* first = wb.addSheet(QStringLiteral("PRICE LIST"));
    Worksheet* second = wb.addSheet();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first sheet's address must survive the second addSheet.
    first->setCell(1, 2, QStringLiteral("Lab \"Ünïcode\" & <co>"));
    first->setFont(1, 2, {QStringLiteral("Arial"), 14, true});
    first->setCell(2, 2, QStringLiteral("TRAILING   "));
    first->setFont(2, 2, {QStringLiteral("Arial"), 12, true});
    first->setCell(6, 3, 120);
    first->setCell(7, 3, 99.5);
    first->setCell(7, 2, QStringLiteral("  lead"));
    first->setFont(7, 2, {QStringLiteral("Times New Roman"), 10, false});
    // An invalid value alone makes no cell, while a font alone does: D9 will be missing from the
    // file and A10 present without a value.
    first->setCell(9, 4, QVariant());  // nothing at all
    first->setFont(10, 1, {QStringLiteral("Arial"), 9, true});  // a formatted blank
    first->setColumnWidth(2, 45);
    first->setColumnWidth(3, 12);
    second->setCell(1, 1, QStringLiteral("second"));
    // Overwriting a value keeps the font set before.
    first->setCell(1, 2, QStringLiteral("LAB"));

    const QString path = QDir(dir.path()).filePath(QStringLiteral("out.xlsx"));
    QString error;
    ASSERT_TRUE(wb.save(path, &error)) << error.toStdString();

    const auto sheets = readBack(path);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].name, QStringLiteral("PRICE LIST"));
    EXPECT_EQ(sheets[1].name, QStringLiteral("Sheet2"));
    const ReadSheet& s = sheets[0];

    // Cells that were given no font come back as Calibri 11. The spaces at the end of TRAILING and
    // before lead must survive the XML.
    const struct {
        const char* ref;
        QVariant value;
        const char* font;
        double size;
        bool bold;
    } expected[] = {
        {"B1", QStringLiteral("LAB"), "Arial", 14, true},
        {"B2", QStringLiteral("TRAILING   "), "Arial", 12, true},
        {"C6", 120.0, "Calibri", 11, false},
        {"C7", 99.5, "Calibri", 11, false},
        {"B7", QStringLiteral("  lead"), "Times New Roman", 10, false},
        {"A10", QVariant(), "Arial", 9, true},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.ref);
        // at() gives a default cell for a missing reference, which for A10 would look like the
        // expected empty value.
        ASSERT_TRUE(s.cells.contains(QString::fromLatin1(e.ref)));
        const ReadCell c = s.at(QString::fromLatin1(e.ref));
        EXPECT_EQ(c.value, e.value);
        EXPECT_EQ(c.fontName, QString::fromLatin1(e.font));
        EXPECT_DOUBLE_EQ(c.fontSize, e.size);
        EXPECT_EQ(c.bold, e.bold);
    }
    // Number variants of different types can compare equal, so the type is checked apart from the
    // value.
    EXPECT_EQ(s.at(QStringLiteral("C6")).value.typeId(), QMetaType::Double);
    EXPECT_FALSE(s.cells.contains(QStringLiteral("D9")));
    EXPECT_EQ(s.cells.size(), 6);
    // The file format adds a little padding to a width.
    EXPECT_NEAR(s.widths.value(2), 45, 1);
    EXPECT_NEAR(s.widths.value(3), 12, 1);
    EXPECT_FALSE(s.widths.contains(1));
    EXPECT_EQ(sheets[1].at(QStringLiteral("A1")).value, QVariant(QStringLiteral("second")));
}

TEST_F(WorkbookWriter, RefusesWhatTheFileCannotHold)
{
    Workbook wb;
    Worksheet* s = wb.addSheet(QStringLiteral("One"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(wb.addSheet(QStringLiteral("ONE")), nullptr);  // names are unique ignoring case
    // A slash is not allowed in a sheet name, nor are more than 31 characters.
    EXPECT_EQ(wb.addSheet(QStringLiteral("a/b")), nullptr);
    EXPECT_EQ(wb.addSheet(QString(32, u'x')), nullptr);
    // Rows and columns count from 1 up to MaxRow and MaxColumn inclusive; the corner cell below is
    // the last that fits.
    EXPECT_FALSE(s->setCell(0, 1, 1));
    EXPECT_FALSE(s->setCell(1, 0, 1));
    EXPECT_FALSE(s->setCell(Worksheet::MaxRow + 1, 1, 1));
    EXPECT_FALSE(s->setFont(1, Worksheet::MaxColumn + 1, {}));
    EXPECT_TRUE(s->setCell(Worksheet::MaxRow, Worksheet::MaxColumn, QStringLiteral("corner")));
    // A refused setCell or setFont must not leave a half-made cell behind, so the corner is the
    // only one.
    EXPECT_EQ(s->cells().size(), 1);

    // A text longer than a cell holds fails the save, and nothing is left under the name.
    s->setCell(2, 1, QString(40000, u'a'));
    // An empty folder of its own, so the listing shows exactly what the failed save left, hidden
    // temporary files included.
    QDir out(dir.path());
    ASSERT_TRUE(out.mkpath(QStringLiteral("out")) && out.cd(QStringLiteral("out")));
    const QString path = out.filePath(QStringLiteral("long.xlsx"));
    QString error;
    // A cell holds at most 32767 characters. setCell takes the 40000, and it is save that refuses
    // them.
    EXPECT_FALSE(wb.save(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden), QStringList());

    // A folder that does not exist.
    s->setCell(2, 1, QStringLiteral("short"));
    // The long text has been replaced, so the missing folder is the only reason left to fail.
    EXPECT_FALSE(wb.save(QDir(dir.path()).filePath(QStringLiteral("no/such/dir/x.xlsx")), &error));
    EXPECT_FALSE(Workbook().save(path, &error));  // no sheet
}

TEST_F(WorkbookWriter, SaveReplacesAnExistingFile)
{
    const QString path = QDir(dir.path()).filePath(QStringLiteral("again.xlsx"));
    {
        // The old content is no workbook, so save must replace it without needing to read it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
    }
    Workbook wb;
    wb.addSheet()->setCell(1, 1, QStringLiteral("new"));
    ASSERT_TRUE(wb.save(path));
    const auto sheets = readBack(path);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].at(QStringLiteral("A1")).value, QVariant(QStringLiteral("new")));
}

TEST_F(WorkbookWriter, ExportNamesAreNewEachTime)
{
    QString error;
    // Two calls in the same moment with the same prefix could get equal names if only the time
    // went into them. The file is created along with its name, so the second call finds the first
    // one taken.
    const QString a = newExportPath(QStringLiteral("LIST"), QStringLiteral(".xlsx"), &error);
    const QString b = newExportPath(QStringLiteral("LIST"), QStringLiteral(".xlsx"), &error);
    ASSERT_FALSE(a.isEmpty()) << error.toStdString();
    ASSERT_FALSE(b.isEmpty()) << error.toStdString();
    EXPECT_NE(a, b);
    // Both sides are made absolute, so only the folder counts and not how its path is written.
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(AppPaths::exportsDir()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("LIST_")));
    EXPECT_TRUE(a.endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(QFile::exists(a));  // claimed
}

TEST_F(WorkbookWriter, OpeningGoesThroughTheInstalledOpener)
{
    QStringList opened;
    // The lambda refers to the local list, so it must be taken out again before the test ends.
    // What it returns is what openInSpreadsheetProgram reports.
    setSpreadsheetOpener([&](const QString& p) {
        opened << p;
        return p.endsWith(QStringLiteral("good.xlsx"));
    });
    EXPECT_TRUE(openInSpreadsheetProgram(QStringLiteral("/x/good.xlsx")));
    EXPECT_FALSE(openInSpreadsheetProgram(QStringLiteral("/x/bad.xlsx")));
    setSpreadsheetOpener({});
    EXPECT_EQ(opened, QStringList({QStringLiteral("/x/good.xlsx"), QStringLiteral("/x/bad.xlsx")}));
}

TEST_F(WorkbookWriter, DatesAreWrittenAsDatesShownDayMonthYear)
{
    Workbook wb;
    Worksheet* s = wb.addSheet();
    s->setCell(1, 1, QDate(2024, 12, 25));
    s->setFont(1, 1, {QStringLiteral("Arial"), 9, false});
    s->setCell(2, 1, QDate(1900, 3, 1));      // no font: the date format alone
    s->setCell(3, 1, QDate());               // not a date: nothing written
    s->setCell(4, 1, QStringLiteral("25/12/2024"));  // a text stays a text
    const QString path = QDir(dir.path()).filePath(QStringLiteral("dates.xlsx"));
    QString error;
    ASSERT_TRUE(wb.save(path, &error)) << error.toStdString();
    const QList<ReadSheet> sheets = readBack(path);
    ASSERT_EQ(sheets.size(), 1);
    const ReadSheet& r = sheets[0];
    // The sheet's serial day numbers: 1 March 1900 is 61, Christmas 2024 is 45651.
    EXPECT_EQ(r.at(QStringLiteral("A1")).value, QVariant(45651.0));
    EXPECT_EQ(r.at(QStringLiteral("A1")).numberFormat, QStringLiteral("dd/mm/yyyy"));
    // A1 has both a font and a date format, and its one cell style must carry the two together.
    EXPECT_DOUBLE_EQ(r.at(QStringLiteral("A1")).fontSize, 9);
    EXPECT_EQ(r.at(QStringLiteral("A2")).value, QVariant(61.0));
    EXPECT_EQ(r.at(QStringLiteral("A2")).numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_FALSE(r.cells.contains(QStringLiteral("A3")));
    EXPECT_EQ(r.at(QStringLiteral("A4")).value, QVariant(QStringLiteral("25/12/2024")));
    EXPECT_TRUE(r.at(QStringLiteral("A4")).numberFormat.isEmpty());
}

// The desktop's opener is started detached and cannot tell that nothing opened the file, so
// the desktop is asked first whether it has a program for workbooks; without one the
// caller hears so (and tells the user where the file is) and no opener is started.
TEST_F(WorkbookWriter, ADesktopWithoutAProgramForWorkbooksIsToldApart)
{
    // With no opener installed, the calls go to the desktop's own tools, which the scripts below
    // replace.
    setSpreadsheetOpener({});
    const QString bin = QDir(dir.path()).filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // The xdg-open script creates this file, so its absence at the end shows that no opener ran.
    const QString started = QDir(dir.path()).filePath(QStringLiteral("opener-started"));
    // Writes an executable script into bin, over an earlier one of the same name. The file is
    // closed before it is run, since Linux does not execute a file still open for writing. A
    // failed ASSERT in here leaves only the lambda, not the test.
    auto script = [&](const char* name, const QString& body) {
        QFile f(QDir(bin).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    script("xdg-open", QStringLiteral("touch '%1'").arg(started));
    const QByteArray oldPath = qgetenv("PATH");
    // bin comes first, so the scripts hide the real programs, while touch and others are still
    // found in the old path.
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    const QString path = QDir(dir.path()).filePath(QStringLiteral("register.xlsx"));

    // The desktop names a program only when asked about workbooks.
    script("xdg-mime", QStringLiteral("[ \"$3\" = application/vnd.openxmlformats-officedocument.spreadsheetml.sheet ] "
                                      "&& echo calc.desktop; exit 0"));
    // xdg-mime is run as "query default" plus the type, so the type is its third argument. The
    // script exits with 0 either way; only the printed name is the answer. Neither file exists, so
    // the type must come from the name.
    const bool known = desktopHasProgramFor(path);
    const bool knownForText = desktopHasProgramFor(QDir(dir.path()).filePath(QStringLiteral("notes.txt")));
    // It names none.
    script("xdg-mime", QStringLiteral("exit 0"));
    const bool unknown = desktopHasProgramFor(path);
    const bool opened = openInSpreadsheetProgram(path);
    QTest::qWait(300);  // a detached opener would have run by now
    // The results are kept in variables and checked only after PATH is restored for the tests that
    // follow.
    qputenv("PATH", oldPath);

    EXPECT_TRUE(known);
    EXPECT_FALSE(knownForText);
    EXPECT_FALSE(unknown);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(QFile::exists(started));
}

// A cell written with its font in one call is the cell setCell and setFont make, in whatever
// order the cells come: at the end of the sheet, before cells written already, over one.
TEST_F(WorkbookWriter, ValueAndFontTogetherMakeTheSameCellsInAnyOrder)
{
    const CellFont plain{QStringLiteral("Arial"), 9, false}, bold{QStringLiteral("Arial"), 12, true};
    // C1 is written before B1, E2 after row 3 has begun, and C1 a second time: 10.5 in bold gives
    // way to a plain text. An empty text and an invalid value get fonts too.
    const struct {
        int row, column;
        QVariant value;
        CellFont font;
    } writes[] = {{1, 1, QStringLiteral("A1"), plain}, {1, 3, 10.5, bold},   {1, 2, QDate(2024, 4, 1), plain},
                  {3, 1, 7, bold},                     {2, 5, QString(), plain}, {1, 3, QStringLiteral("again"), plain},
                  {3, 2, QVariant(), bold}};
    Workbook together, apart;
    Worksheet* t = together.addSheet(QStringLiteral("T"));
    Worksheet* a = apart.addSheet(QStringLiteral("T"));
    for (const auto& w : writes) {
        EXPECT_TRUE(t->setCell(w.row, w.column, w.value, w.font));
        a->setCell(w.row, w.column, w.value);
        a->setFont(w.row, w.column, w.font);
    }
    // Row 0 is refused as in the plain setCell, and the size check that follows shows nothing was
    // stored for it.
    EXPECT_FALSE(t->setCell(0, 1, 1, plain));
    ASSERT_EQ(t->cells().size(), a->cells().size());
    for (auto it = a->cells().cbegin(); it != a->cells().cend(); ++it) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(it.key().first).arg(it.key().second).toStdString());
        // value() gives a default for a missing key, so presence is asserted before the contents
        // are compared.
        ASSERT_TRUE(t->cells().contains(it.key()));
        EXPECT_EQ(t->cells().value(it.key()).value, it.value().value);
        EXPECT_EQ(t->cells().value(it.key()).font, it.value().font);
    }
    // Compares the order of the keys as well, which the loop does not see.
    EXPECT_EQ(t->cells().keys(), a->cells().keys());
}
