// The dues list form driven by keys: the listing at opening and on Enter, the date editor,
// the grid, PRINT and QUIT.
#include "billing/DuesListFixture.h"
#include "billing/FRMDULIST.h"
#include "common/FormNames.h"
#include "platform/grid/FlexGrid.h"
#include "support/RecordingPrompter.h"

#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

QStringList gridRow(FlexGrid* g, int r)
{
    QStringList out;
    for (int c = 1; c <= DlColumns; ++c)
        out << g->TextMatrix(r, c);
    return out;
}

}  // namespace

class DuesListForm : public DeskTest {
protected:
    FRMDULIST* open()
    {
        auto* f = qobject_cast<FRMDULIST*>(Forms().show(forms::FRMDULIST));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    const QDate today = QDate::currentDate();
};

TEST_F(DuesListForm, OpensOnTodayAndEnterListsTheSameRowsAndTotals)
{
    QSqlDatabase db = programDb();
    storeDuesBill(db, {1, today, 1000, 0, 600});
    storeReceipt(db, 1, today.addDays(-3), 300);  // collected on another day: still lowers the due
    storeDuesBill(db, {2, today, 400, 0, 0});
    storeDuesBill(db, {3, today.addDays(-1), 900, 0, 0});

    FRMDULIST* f = open();
    ASSERT_TRUE(f);
    const QString t = dmySlash(today);
    EXPECT_EQ(f->TXTDT1->text(), t);
    EXPECT_EQ(f->txtdt2->text(), t);
    EXPECT_EQ(f->MF3->TextMatrix(0, DlDue), "Dues");
    EXPECT_EQ(f->MF3->TextMatrix(17, 0), " 17");

    const QStringList atOpen[] = {
        {"10", t, "PATIENT 1", "1000", "0", "0", "1000", "900", "100", "600", "", ""},
        {"20", t, "PATIENT 2", "400", "0", "0", "400", "0", "400", "0", "", ""},
        {"", "", "", "", "", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "0", "TOTAL", "", "", "600", "", ""},
        {"", "", "DUES COLLECTION", "", "", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "TOTAL", "", "500", "", "0", "600"},
        {"", "", "", "", "", "", "", "", "", "", "", ""},
    };
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(gridRow(f->MF3, r), atOpen[r - 1]) << "row " << r;
    // The grand total, the last figure written, is the current cell and the only red one.
    EXPECT_EQ(f->MF3->CellBackColor(7, DlGrand), QColor(255, 100, 100));
    EXPECT_EQ(f->MF3->CellBackColor(1, 1), QColor(Qt::white));

    f->txtdt2->setFocus();
    pressEnter(f->txtdt2);
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(gridRow(f->MF3, r), atOpen[r - 1]) << "row " << r << " after Enter";
    EXPECT_EQ(QApplication::focusWidget(), f->txtdt2);
}

// A bill's collection charge stands in its own column, between the discount and the net, so
// each bill's row reads gross - discount + charge = net; the bills' TOTAL row adds the charges.
TEST_F(DuesListForm, ABillsChargeHasItsColumnAndEveryRowAddsUp)
{
    QSqlDatabase db = programDb();
    storeDuesBill(db, {1, today, 550, 55, 100, {}, 20});
    storeDuesBill(db, {2, today, 300, 0, 0, {}, 30.5});
    storeDuesBill(db, {3, today, 400, 40, 360});  // no charge

    FRMDULIST* f = open();
    ASSERT_TRUE(f);
    int chargeColumn = 0;
    QHash<QString, int> at;
    for (int c = 1; c < f->MF3->Cols(); ++c)
        at.insert(f->MF3->TextMatrix(0, c), c);
    ASSERT_TRUE(at.contains("COLL. CHARGE")) << "the grid has no charge column";
    chargeColumn = at.value("COLL. CHARGE");
    EXPECT_EQ(chargeColumn, at.value("Discount") + 1);
    EXPECT_EQ(at.value("Net Amount"), chargeColumn + 1);
    const int gross = at.value("Gross_Amount"), discount = at.value("Discount"), net = at.value("Net Amount");
    const int paid = at.value("Payment"), dues = at.value("Dues");

    const auto amount = [f](int r, int c) { return f->MF3->TextMatrix(r, c).toDouble(); };
    for (const bool listedAgain : {false, true}) {
        SCOPED_TRACE(listedAgain ? "after Enter in the second date" : "at opening");
        if (listedAgain) {
            f->txtdt2->setFocus();
            pressKey(Qt::Key_Return);
        }
        const QStringList charges{f->MF3->TextMatrix(1, chargeColumn), f->MF3->TextMatrix(2, chargeColumn),
                                  f->MF3->TextMatrix(3, chargeColumn)};
        EXPECT_EQ(charges, (QStringList{"20", "30.5", "0"}));
        EXPECT_EQ(f->MF3->TextMatrix(1, net), "515");
        for (int r = 1; r <= 3; ++r) {
            SCOPED_TRACE(r);
            EXPECT_DOUBLE_EQ(amount(r, gross) - amount(r, discount) + amount(r, chargeColumn), amount(r, net));
            EXPECT_DOUBLE_EQ(amount(r, net) - amount(r, paid), amount(r, dues));
        }
        // The bills' TOTAL row (two free rows under the bills) adds the charges.
        ASSERT_EQ(f->MF3->TextMatrix(6, net), "TOTAL");
        EXPECT_EQ(f->MF3->TextMatrix(6, chargeColumn), "50.5");
    }
}

TEST_F(DuesListForm, DatesAreTypedThroughTheEditorAndOnlyEnterInTheSecondDateLists)
{
    QSqlDatabase db = programDb();
    for (int i = 1; i <= 6; ++i)
        storeDuesBill(db, {i, QDate(2024, 3, i + 5), 100.0 * i, 0, 0});

    FRMDULIST* f = open();
    ASSERT_TRUE(f);
    f->TXTDT1->setFocus();
    typeKeys("06/03/2024");
    EXPECT_TRUE(f->TXTRDTW->isVisible());
    EXPECT_FALSE(f->TXTDT1->isVisible());
    EXPECT_EQ(f->TXTDT1->text(), dmySlash(today));  // not changed until the entry is completed
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTDT1->text(), "06/03/2024");
    EXPECT_TRUE(f->TXTDT1->isVisible());
    EXPECT_FALSE(f->TXTRDTW->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TXTDT1);

    pressKey(Qt::Key_Return);  // Enter in the first date moves on and lists nothing
    EXPECT_EQ(QApplication::focusWidget(), f->txtdt2);
    EXPECT_EQ(f->MF3->TextMatrix(1, 1), "");

    typeKeys("31/04/2024");
    prompts.expect("DATE IS NOT CORRECT");
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDTW);
    EXPECT_EQ(f->TXTRDTW->text(), "31/04/2024");
    EXPECT_FALSE(f->txtdt2->isVisible());
    EXPECT_EQ(f->txtdt2->text(), dmySlash(today));

    f->TXTRDTW->clear();
    typeKeys("110324");
    pressKey(Qt::Key_Return);  // completes the date; does not list
    EXPECT_EQ(f->txtdt2->text(), "11/03/2024");
    EXPECT_EQ(f->MF3->TextMatrix(1, 1), "");

    pressKey(Qt::Key_Return);  // lists 6 to 11 March
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(f->MF3->TextMatrix(r, 1), QString::number(r * 10)) << "row " << r;
    EXPECT_EQ(f->MF3->TextMatrix(9, DlSale), "0");
    EXPECT_EQ(f->MF3->TextMatrix(11, DlDue), "2100");

    // A shorter range after a longer one leaves nothing of the longer one behind.
    f->TXTDT1->setFocus();
    typeKeys("11");
    EXPECT_EQ(f->TXTRDTW->text(), "11");
    f->TXTRDTW->setText("11/03/2024");
    pressKey(Qt::Key_Return);
    f->txtdt2->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(gridRow(f->MF3, 1).mid(0, 3), (QStringList{"60", "11/03/2024", "PATIENT 6"}));
    EXPECT_EQ(f->MF3->TextMatrix(6, DlDue), "600");  // final TOTAL of one bill: row 6
    for (int r : {2, 7, 8, 9, 10, 11})
        EXPECT_EQ(gridRow(f->MF3, r).join(""), "") << "row " << r;
}

// Ctrl+A, as a user selecting a box's text would press it, types nothing into the date: the
// date typed after it is read as it stands.
TEST_F(DuesListForm, ControlKeysNeverReachTheDateText)
{
    QSqlDatabase db = programDb();
    storeDuesBill(db, {1, QDate(2024, 3, 6), 100, 0, 0});
    FRMDULIST* f = open();
    ASSERT_TRUE(f);
    for (QLineEdit* box : {f->TXTDT1, f->txtdt2}) {
        box->setFocus();
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys("06/03/2024");
        EXPECT_EQ(f->TXTRDTW->text(), "06/03/2024") << box->objectName().toStdString();
        pressKey(Qt::Key_A, Qt::ControlModifier);  // in the editor: selects, as in any box
        typeKeys("06/03/2024");
        EXPECT_EQ(f->TXTRDTW->text(), "06/03/2024");
        pressKey(Qt::Key_Return);  // accepted: no "DATE IS NOT CORRECT"
        EXPECT_EQ(box->text(), "06/03/2024");
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    prompts.verifyDone();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(1, 1), "10");
}

TEST_F(DuesListForm, F10LeavesTheGridForQuitAndQuitGoesBackToTheMenu)
{
    standIns({forms::FRMUT});
    FRMDULIST* f = open();
    ASSERT_TRUE(f);
    f->MF3->setFocus();
    pressKey(Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), f->Command2);
    EXPECT_TRUE(Forms().isLoaded(forms::FRMDULIST));
    pressEnter(f->Command2);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMDULIST));
    EXPECT_TRUE(Forms().isLoaded(forms::FRMUT));
}

TEST_F(DuesListForm, WithoutAPrinterPrintGoesToAPdfAndTheUserIsToldWhere)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    storeDuesBill(programDb(), {1, today, 1000, 0, 600});
    FRMDULIST* f = open();
    ASSERT_TRUE(f);
    RecordingPrompter rec;
    Prompter::install(&rec);
    pressEnter(f->Command1);
    Prompter::install(&prompts);
    ASSERT_EQ(rec.shown.size(), 1) << rec.shown.join('/').toStdString();
    const QString prefix = QStringLiteral("NO PRINTER FOUND: THE PRINT IS SAVED AS ");
    ASSERT_TRUE(rec.shown.first().startsWith(prefix)) << rec.shown.first().toStdString();
    EXPECT_TRUE(QFileInfo(rec.shown.first().mid(prefix.size())).isFile());
}
