/*
 * Runs exportPriceList against rows put in BNMK and reads the written workbook back cell by cell
 * to check its layout and contents. The fixture swaps the spreadsheet opener for one that records
 * each path, so a test sees both the file on disk and the attempt to open it. Tests cover a full
 * list, tables with nothing to list, repeated and failing exports, and the button on the test-name
 * form. Prompts are checked through the fixture's prompter or, for texts known only in part or
 * after the call, a recorder.
 */
#include "masters/FRMTADD.h"
#include "support/RecordingPrompter.h"
#include "masters/PriceList.h"
#include "platform/grid/FlexGrid.h"
#include "platform/workbook/XlsxReadBack.h"
#include "support/DeskTest.h"

#include "common/AppPaths.h"
#include "data/Settings.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>

using namespace kesta;
using namespace kesta::test;

namespace {

class PriceList : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        S().G_D_COMP_NAME = QStringLiteral("CITY DIAGNOSTIC LAB");
        // The lambda captures this and reads openerWorks at call time, so a test can change the
        // outcome between two exports. The path is recorded before the result is returned, so
        // refused openings count too.
        setSpreadsheetOpener([this](const QString& p) {
            opened << p;
            return openerWorks;
        });
    }
    void TearDown() override
    {
        // The opener refers to this fixture's members, so it must be gone before the fixture is
        // destroyed.
        setSpreadsheetOpener({});
        DeskTest::TearDown();
    }
    // Name and price are QVariant so that a row can hold Null: QVariant() as price is stored as
    // Null, not as 0.
    void addBill(const QVariant& name, int code, const QVariant& price, const QVariant& cgs = 0,
                 const QVariant& lab = 0)
    {
        sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, T_CODE, PRICE, PRICE_CGS, PRICE_LAB) VALUES (?, ?, ?, ?, ?)"),
            {name, code, price, cgs, lab});
    }
    QStringList exportsFiles() const
    {
        // Hidden files are included so that a leftover with a hidden name would also be counted.
        return QDir(AppPaths::exportsDir()).entryList(QDir::Files | QDir::Hidden);
    }
    QStringList opened;
    bool openerWorks = true;
};

}  // namespace

TEST_F(PriceList, WritesTheBillableTestsInNameOrderWithTheHeadingFonts)
{
    // Eight rows go in out of name order. ZINC (0), NEGATIVE (-5) and NO PRICE (Null) drop out,
    // which leaves five.
    addBill(QStringLiteral("urine routine"), 1, 80);
    addBill(QStringLiteral("ZINC"), 2, 0, 300, 200);  // only the other rates: not listed
    addBill(QStringLiteral("CBC"), 9, 250);
    addBill(QStringLiteral("NEGATIVE"), 3, -5);
    addBill(QStringLiteral("NO PRICE"), 4, QVariant());
    addBill(QStringLiteral("ESR"), 5, 60.5);
    addBill(QStringLiteral("CBC"), 6, 240);  // same name twice: both listed
    addBill(QStringLiteral("LIPID PROFILE"), 7, 900);

    QString path;
    // The fixed date makes the heading in B2 predictable: 7 March 2026 gives 07-03-2026, day
    // first.
    ASSERT_TRUE(exportPriceList(programDb(), &path, QDate(2026, 3, 7)));
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(AppPaths::exportsDir()).absoluteFilePath());

    QString error;
    const auto sheets = readXlsx(path, &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    ASSERT_EQ(sheets->size(), 1);
    const ReadSheet& s = sheets->first();

    const struct {
        const char* ref;
        QString text;
        double size;
    } headings[] = {
        {"B1", QStringLiteral("CITY DIAGNOSTIC LAB"), 14},
        {"B2", QStringLiteral("PRICE LIST  DATED   07-03-2026"), 12},
        {"B4", QStringLiteral("TEST NAME"), 14},
        {"C4", QStringLiteral("PRICE"), 14},
    };
    for (const auto& h : headings) {
        SCOPED_TRACE(h.ref);
        const ReadCell c = s.at(QString::fromLatin1(h.ref));
        EXPECT_EQ(c.value, QVariant(h.text));
        EXPECT_EQ(c.fontName.toLower(), QStringLiteral("arial"));
        EXPECT_DOUBLE_EQ(c.fontSize, h.size);
        EXPECT_TRUE(c.bold);
    }

    const QStringList names = {QStringLiteral("CBC"), QStringLiteral("CBC"), QStringLiteral("ESR"),
                               QStringLiteral("LIPID PROFILE"), QStringLiteral("urine routine")};
    QList<double> prices;
    for (int i = 0; i < names.size(); ++i) {
        // Tests start in row 6, below the column headings in row 4 and an empty row, so the fifth
        // one (i = 4) is in row 10.
        const int row = 6 + i;
        SCOPED_TRACE(row);
        const ReadCell name = s.at(QStringLiteral("B%1").arg(row));
        const ReadCell price = s.at(QStringLiteral("C%1").arg(row));
        EXPECT_EQ(name.value, QVariant(names[i]));
        EXPECT_FALSE(name.bold);
        ASSERT_EQ(price.value.typeId(), QMetaType::Double);  // a number, not a text
        prices << price.value.toDouble();
    }
    EXPECT_EQ(prices.mid(2), (QList<double>{60.5, 900, 80}));
    // Equal names leave the order of the two CBC rows open, so either order of their prices
    // passes.
    EXPECT_TRUE((prices.mid(0, 2) == QList<double>{250, 240}) || (prices.mid(0, 2) == QList<double>{240, 250}));

    // Rows 3 and 5, column A and anything after the last test stay empty: no total, no count.
    for (const QString& ref : s.cells.keys()) {
        EXPECT_FALSE(ref.startsWith(u'A')) << ref.toStdString();
        const int row = QStringView(ref).mid(1).toInt();
        EXPECT_TRUE(row != 3 && row != 5 && row <= 10) << ref.toStdString();
    }
    // Four headings plus a name and a price for five tests make 14 cells.
    EXPECT_EQ(s.cells.size(), 4 + 2 * 5);
}

TEST_F(PriceList, NoTestPricedAboveZeroWritesNothing)
{
    const QList<QList<QVariantList>> fixtures = {
        {},                                                     // no tests at all
        {{QStringLiteral("CBC"), 1, 0}, {QStringLiteral("ESR"), 2, 0}},
        {{QStringLiteral("ZINC"), 3, 0, 300, 200}, {QStringLiteral("LFT"), 4, QVariant(), 10, 10},
         {QStringLiteral("REFUND"), 5, -1}},
    };
    for (int i = 0; i < fixtures.size(); ++i) {
        SCOPED_TRACE(i);
        // The fixtures share one database, so rows of the previous round must go first.
        sql(QStringLiteral("DELETE FROM BNMK"));
        // Rows may stop after the price; value() then supplies 0 for the two other rates.
        for (const QVariantList& r : fixtures[i])
            addBill(r[0], r[1].toInt(), r[2], r.value(3, 0), r.value(4, 0));
        prompts.expect(QStringLiteral("NO DATA FOUND"));
        // A preset text shows that a refused export leaves the caller's path alone.
        QString path = QStringLiteral("unchanged");
        EXPECT_FALSE(exportPriceList(programDb(), &path));
        prompts.verifyDone();
        EXPECT_EQ(path, QStringLiteral("unchanged"));
    }
    EXPECT_TRUE(exportsFiles().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PriceList, EachExportIsANewFileAndFailuresAreTold)
{
    addBill(QStringLiteral("CBC"), 1, 250);
    QString first, second;
    ASSERT_TRUE(exportPriceList(programDb(), &first));
    ASSERT_TRUE(exportPriceList(programDb(), &second));
    EXPECT_NE(first, second);
    EXPECT_EQ(exportsFiles().size(), 2);

    RecordingPrompter recorder;
    Prompter::install(&recorder);
    // No program to open it: the list stays, and the user learns where.
    openerWorks = false;
    QString third;
    EXPECT_TRUE(exportPriceList(programDb(), &third));
    EXPECT_EQ(recorder.shown, QStringList{QStringLiteral("PRICE LIST SAVED AS ") + third});

    EXPECT_EQ(exportsFiles().size(), 3);

    // No folder to write into.
    recorder.shown.clear();
    ASSERT_TRUE(QDir(AppPaths::exportsDir()).removeRecursively());
    {
        // Opening for writing creates a plain file where the folder was, and it stays on disk
        // after the block closes it, so the folder's name is taken.
        QFile blocker(AppPaths::exportsDir());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(exportPriceList(programDb()));
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_TRUE(recorder.shown[0].startsWith(QStringLiteral("COULD NOT SAVE THE PRICE LIST: ")));

    // A table that cannot be read is reported, not taken for an empty one.
    recorder.shown.clear();
    // The plain file still blocks the folder, so getting the read message shows that the query
    // fails before saving is tried.
    sql(QStringLiteral("DROP TABLE BNMK"));
    EXPECT_FALSE(exportPriceList(programDb()));
    // The recorder is local to this test, so the fixture's prompter has to be back in place before
    // it ends.
    Prompter::install(&prompts);
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_TRUE(recorder.shown[0].startsWith(QStringLiteral("COULD NOT READ THE TESTS: ")));
    // Three openings: two that worked and the refused one. The two failed exports never reached
    // the opener.
    EXPECT_EQ(opened.size(), 3);
}

TEST_F(PriceList, ButtonOfTheTestNameMasterWritesItAndLeavesTheGridAlone)
{
    addBill(QStringLiteral("CBC"), 1, 250);
    Forms().add(QStringLiteral("FRMUT"), [] { return new VbForm(QStringLiteral("FRMUT"), VbForm::Kind::TopLevel); });
    auto* f = qobject_cast<FRMTADD*>(Forms().show(FRMTADD::Name));
    ASSERT_NE(f, nullptr);
    // An edit that exists only in the grid: reloading the form or its rows would lose it, which
    // the check after the button press would show.
    f->MF3->setTextMatrix(1, 2, QStringLiteral("TYPED, NOT SAVED"));
    pressEnter(f->Command3);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFileInfo(opened.first()).isFile());
    EXPECT_EQ(f->TEXTA->text(), QStringLiteral("BNMK"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("TYPED, NOT SAVED"));
    EXPECT_TRUE(Forms().isLoaded(FRMTADD::Name));
}
