// The dues screen driven through its key table, and what its keys lead to that the table's
// outcomes do not show: how it opens, the line a test look-up writes, leaving the screen.
#include "billing/BillFormFixture.h"

#include "billing/FRMDUECOL.h"
#include "common/Vb.h"
#include "platform/forms/VbEvents.h"
#include "reports/ReportLoadState.h"
#include "support/BillKeyTable.h"

#include <QGroupBox>
#include <QLabel>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

const QString kQuit = QStringLiteral("DO WANT TO QUIT ");
const QString kPaymentNotSaved = QStringLiteral("THE PAYMENT TYPED IS NOT SAVED: QUIT WITHOUT SAVING IT?");

class FRMDUECOLKeyTable : public BillFormTest {
protected:
    void SetUp() override
    {
        BillFormTest::SetUp();
        saveSampleBill();  // bill 57, reference 17 of 05/03/2024: 189.50 due
    }
    // The bill date and the reference typed, then Enter: the bill on the screen.
    static void load(FRMDUECOL* f)
    {
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        f->TXTREF->setFocus();
        f->TXTREF->selectAll();
        typeKeys(QStringLiteral("17"));
        pressKey(Qt::Key_Return);
    }
    // A test typed by its name on a line of the grid and taken with Enter.
    static void lineByKeys(FRMDUECOL* f, int row, const QString& typed)
    {
        f->MF2->setFocus();
        f->MF2->setCell(row, 1);
        typeKeys(typed);
        pressKey(Qt::Key_Return);
    }
    // The screen as a key table row needs it before its key.
    static void ready(FRMDUECOL* f, const KeyRow& row)
    {
        const QString& p = row.place;
        const int column = p.section(QLatin1Char(':'), 1).toInt();
        if (p == QLatin1String("TXTINV") && !row.mends.isEmpty()) {
            // A letter typed over the loaded bill's doctor.
            load(f);
            f->TXTINV->setFocus();
            typeKeys(QStringLiteral("r"));
        } else if ((p == QLatin1String("TXTREF") && row.key == Qt::Key_Return)) {
            f->TXTRDT->setText(QStringLiteral("05/03/2024"));
            typeKeys(QStringLiteral("17"));
        } else if (p == QLatin1String("TXTRDT1") || p == QLatin1String("txtpay")) {
            load(f);
            f->focusPlace(p);
        } else if (p == QLatin1String("MF2") && row.key == Qt::Key_Escape) {
            // Any column but the test name.
            f->MF2->setCell(1, 3);
        } else if (endsLinesOnEmptyName(row)) {
            // The line after a test taken, nothing typed on it.
            lineByKeys(f, 1, QStringLiteral("alk"));
            f->MF2->setFocus();
            f->MF2->setCell(2, 1);
        } else if (p.startsWith(QLatin1String("MF2:"))) {
            if (column > 1 || row.key == Qt::Key_Return)
                lineByKeys(f, 1, QStringLiteral("alk"));
            f->MF2->setFocus();
            f->MF2->setCell(1, column);
        } else if (p.startsWith(QLatin1String("TEXT2:")) || p == QLatin1String("TEXT2") || p == QLatin1String("List1")) {
            f->MF2->setFocus();
            f->MF2->setCell(1, 1);
            if (column > 1) {
                lineByKeys(f, 1, QStringLiteral("alk"));
                f->MF2->setCell(1, column);
                typeKeys(QStringLiteral("2"));  // the editor opens on the cell
            } else {
                typeKeys(QStringLiteral("alk"));
                if (p == QLatin1String("List1"))
                    pressKey(Qt::Key_Down);
            }
        } else if (QListWidget* list = p == QLatin1String("SAMPLIST") ? f->SAMPLIST.get()
                                       : p == QLatin1String("DLIST")  ? f->DLIST.get()
                                                                      : f->findChild<QListWidget*>(p)) {
            list->show();
            list->setFocus();
        }
    }
};

}  // namespace

TEST_F(FRMDUECOLKeyTable, EveryKeyOfTheTableDoesWhatItsRowSays)
{
    KeyTableScreen screen;
    screen.open = [this]() -> BillScreen* { return openDues(); };
    screen.before = [](BillScreen* f, const KeyRow& row) { ready(static_cast<FRMDUECOL*>(f), row); };
    screen.close = [](BillScreen*) { Forms().unload(FRMDUECOL::Name); };
    // The lists the grid rows open and the doctor list exist from the start.
    driveKeyTable(prompts, duesKeys(), screen);
}

// The screen opens with no collection date, the next receipt's number, no collection charge
// and the paid line under its caption; a loaded bill with a charge shows it, and clearing
// after the receipt gives back the opening caption and hides it again.
TEST_F(FRMDUECOLKeyTable, OpensWithoutACollectionDateOrChargeAndTheNumberAfterTheLastReceipt)
{
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    EXPECT_EQ(Trim(f->TXTRDT1->displayText().remove(QLatin1Char('/'))), "");
    EXPECT_EQ(f->txtkot->text(), "1");  // the bill rows carry no receipt number
    EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), "TOTAL AMOUNT PAID");
    EXPECT_FALSE(f->TXTCOL_CH->isVisible());
    EXPECT_EQ(f->LBL_DT->text(), "DATE");
    EXPECT_EQ(focus(), f->TXTRDT);
    // The centre list stands open until a bill is loaded.
    EXPECT_TRUE(f->SAMPLIST->isVisible());

    load(f);
    EXPECT_FALSE(f->SAMPLIST->isVisible());
    EXPECT_EQ(f->txtkot->text(), "57");
    EXPECT_TRUE(f->TXTCOL_CH->isVisible());  // the sample bill's charge of 50 is in its net
    EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), "TOTAL AMOUNT PAID  Rs.150.50+0.00");
    ASSERT_EQ(focus(), f->TXTRDT1);
    typeKeys(QStringLiteral("09032024"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("100"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->Command6);
    pressKey(Qt::Key_Space);
    ASSERT_FALSE(f->loadedBill());
    // Cleared for the next collection: the number, name and figures go; the paid line and the
    // title, age and sex stand until the next bill is loaded.
    EXPECT_EQ(f->txtkot->text(), "0");
    EXPECT_TRUE(f->txtname->text().isEmpty());
    EXPECT_EQ(f->LBL_TOT_AMT_PAID->text(), "TOTAL AMOUNT PAID  Rs.150.50+100.00");
    EXPECT_FALSE(f->txtage->text().isEmpty());
    EXPECT_FALSE(f->TXTCOL_CH->isVisible());
    EXPECT_EQ(f->TXTRDT1->displayText(), "09/03/2024");  // the day's collections go on
    Forms().unload(FRMDUECOL::Name);
    flushDeletes();

    // Bill rows that carry receipt numbers: the one after the highest.
    sql("ALTER TABLE SALES ADD COLUMN DREC_NO INTEGER");
    sql("UPDATE SALES SET DREC_NO = 41");
    f = openDues();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtkot->text(), "42");
}

// A test looked up in the grid is written on the line being typed, with the cursor left on
// that line; no total is made and a test already on the grid is taken again unasked. The
// quantity and the rate make the amount and the total and lead on to the rate and the amount.
TEST_F(FRMDUECOLKeyTable, ATestLookedUpStaysOnItsLineUntilItsQuantityAndRateAreTaken)
{
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    lineByKeys(f, 1, QStringLiteral("alk"));
    EXPECT_EQ(lineOf(f, 1), "ALKALINE PHOSPHATASE|1|150|150|0");
    EXPECT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 1);
    EXPECT_EQ(f->MF2->Col(), 2);
    EXPECT_EQ(Val(f->LBLTOT->text()), 0);

    // The quantity: the amount and the total, then the rate.
    typeKeys(QStringLiteral("3"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), "ALKALINE PHOSPHATASE|3|150|450|0");
    EXPECT_EQ(Val(f->LBLTOT->text()), 450);
    EXPECT_EQ(f->MF2->Col(), 3);
    // Only the cursor is red: the totals mark no cell of the next line.
    EXPECT_NE(f->MF2->CellBackColor(2, 4), kFocusRed);
    // The rate: the amount and the total, then the amount.
    typeKeys(QStringLiteral("100"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), "ALKALINE PHOSPHATASE|3|100|300|0");
    EXPECT_EQ(Val(f->LBLTOT->text()), 300);
    EXPECT_EQ(f->MF2->Row(), 1);
    EXPECT_EQ(f->MF2->Col(), 4);
    // Enter on the amount ends the line.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->Row(), 2);
    EXPECT_EQ(f->MF2->Col(), 1);

    // The same test again, from the list: no question, the cursor on the new line's name.
    typeKeys(QStringLiteral("alk"));
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->List1.get());
    f->List1->setCurrentRow(0);  // ALKALINE PHOSPHATASE
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 2), "ALKALINE PHOSPHATASE|1|150|150|0");
    EXPECT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 2);
    EXPECT_EQ(f->MF2->Col(), 1);
    EXPECT_EQ(Val(f->LBLTOT->text()), 300);

    // A look-up over a line that holds a test writes the new test on it, quantity 1.
    lineByKeys(f, 1, QStringLiteral("blo"));
    EXPECT_EQ(lineOf(f, 1), "BLOOD SUGAR|1|60|60|0");
    EXPECT_EQ(f->MF2->Row(), 1);
    EXPECT_EQ(f->MF2->Col(), 2);
    prompts.verifyDone();
}

// QUIT (clicked, or pressed with Enter or Space) and Esc in the name box leave the screen
// without a question, unless a payment was typed for the loaded bill and not recorded; then
// No keeps the screen and the payment.
TEST_F(FRMDUECOLKeyTable, LeavingAsksOnlyWhenAPaymentTypedIsNotRecorded)
{
    struct Way {
        const char* what;
        std::function<void(FRMDUECOL*)> leave;
        QString shows;
    };
    const auto keyOnQuit = [](Qt::Key key) {
        return [key](FRMDUECOL* f) {
            f->Command3->setFocus();
            pressKey(Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), f->Command2);
            pressKey(key);
            QApplication::processEvents();
        };
    };
    const Way ways[] = {
        {"QUIT", [](FRMDUECOL* f) { f->Command2->click(); }, QStringLiteral("FRMUT")},
        {"Enter on QUIT", keyOnQuit(Qt::Key_Return), QStringLiteral("FRMUT")},
        {"Space on QUIT", keyOnQuit(Qt::Key_Space), QStringLiteral("FRMUT")},
        {"Esc in the name box",
         [](FRMDUECOL* f) {
             f->txtname->setFocus();
             pressKey(Qt::Key_Escape);
         },
         QStringLiteral("FRMI")},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        for (const char* other : {"FRMUT", "FRMI"})
            Forms().unload(QString::fromLatin1(other));
        // A bill loaded, nothing typed: closes at once.
        QPointer<FRMDUECOL> f = openDues();
        ASSERT_TRUE(f);
        load(f);
        w.leave(f);
        QApplication::processEvents();
        EXPECT_TRUE(!f || !f->isVisible());
        EXPECT_TRUE(Forms().isLoaded(w.shows));
        prompts.verifyDone();
        Forms().unload(w.shows);
        flushDeletes();

        // A payment typed: asked; No keeps it.
        f = openDues();
        load(f);
        f->txtpay->setFocus();
        typeKeys(QStringLiteral("10"));
        prompts.answer(kPaymentNotSaved, false);
        w.leave(f);
        QApplication::processEvents();
        prompts.verifyDone();
        ASSERT_TRUE(f && f->isVisible());
        EXPECT_EQ(f->txtpay->text(), "10");
        // Recorded, it no longer holds the screen.
        f->TXTRDT1->setText(QStringLiteral("09/03/2024"));
        ASSERT_TRUE(f->SAVE());
        w.leave(f);
        QApplication::processEvents();
        prompts.verifyDone();
        EXPECT_TRUE(!f || !f->isVisible());
        flushDeletes();
    }
    EXPECT_EQ(column("SELECT COUNT(*) FROM RECEIVE"), QStringList{"4"});
}

// The keyboard walking past QUIT leaves the screen as it stands: Tab from PRINT, or Shift+Tab
// back from the box after it, puts the focus on QUIT and asks nothing, and the payment and
// collection date typed are still there to be recorded.
TEST_F(FRMDUECOLKeyTable, TheFocusOnQuitClosesNothing)
{
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    load(f);
    ASSERT_EQ(focus(), f->TXTRDT1);
    typeKeys(QStringLiteral("09032024"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("100"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->Command6);
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(focus(), f->Command3);
    pressKey(Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(focus(), f->Command2);
    ASSERT_TRUE(f->isVisible());
    pressKey(Qt::Key_Tab);
    QWidget* after = focus();
    ASSERT_NE(after, f->Command2);
    pressKey(Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_EQ(focus(), f->Command2);
    ASSERT_TRUE(f->isVisible());
    EXPECT_TRUE(f->loadedBill());
    EXPECT_EQ(f->txtpay->text(), "100");
    EXPECT_EQ(f->TXTRDT1->displayText(), "09/03/2024");
    prompts.verifyDone();
    // The receipt is recorded from there as usual.
    f->Command6->setFocus();
    pressKey(Qt::Key_Space);
    EXPECT_EQ(column("SELECT COUNT(*) FROM RECEIVE"), QStringList{"1"});
}

// Esc in the name box of a screen reached from the report list takes the list and the
// menu under it along.
TEST_F(FRMDUECOLKeyTable, EscInTheNameBoxClosesTheReportListItWasReachedFrom)
{
    for (const char* n : {"FRMRPL", "FRMUT"})
        Forms().add(QString::fromLatin1(n), [n] { return new ProbeForm(QString::fromLatin1(n)); });
    Forms().show(QStringLiteral("FRMRPL"));
    Forms().show(QStringLiteral("FRMUT"));
    RP().FROM_RPT_LIST = -1;
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    f->txtname->setFocus();
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("FRMRPL")));
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("FRMUT")));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
    EXPECT_EQ(RP().FROM_RPT_LIST, 0);
}

// A collection date left blank, or one that does not exist, is refused with the date named
// and the focus in that box; nothing is stored.
TEST_F(FRMDUECOLKeyTable, ABlankOrImpossibleCollectionDateIsRefusedInItsOwnBox)
{
    for (const char* typed : {"", "31022025"}) {
        SCOPED_TRACE(typed);
        FRMDUECOL* f = openDues();
        ASSERT_TRUE(f);
        load(f);
        ASSERT_EQ(focus(), f->TXTRDT1);
        f->TXTRDT1->clear();
        typeKeys(QString::fromLatin1(typed));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("100"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->Command6);
        prompts.expect(QStringLiteral("DATE IS NOT CORRECT"));
        pressKey(Qt::Key_Space);
        prompts.verifyDone();
        EXPECT_EQ(focus(), f->TXTRDT1);
        EXPECT_TRUE(f->loadedBill());
        EXPECT_TRUE(previews().isEmpty());
        Forms().unload(FRMDUECOL::Name);
        flushDeletes();
    }
    EXPECT_EQ(column("SELECT COUNT(*) FROM RECEIVE"), QStringList{"0"});
}

TEST_F(FRMDUECOLKeyTable, TheScreenCarriesThePreviousRefFrameThatNothingWritesIn)
{
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    auto* frame = f->findChild<QGroupBox*>(QStringLiteral("Frame2"));
    ASSERT_NE(frame, nullptr);
    auto* refpp = frame->findChild<QLabel*>(QStringLiteral("lblrefpp"));
    ASSERT_NE(refpp, nullptr);
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "a bill loaded" : "at opening");
        if (loaded)
            load(f);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->title(), "Previous Ref");
        EXPECT_TRUE(refpp->isVisible());
        EXPECT_EQ(refpp->text(), "Age/Serx");
        // Beside the age unit and sex, over nothing the screen shows.
        for (QWidget* w : f->findChildren<QWidget*>()) {
            if (w == frame || !w->isVisible() || w->parentWidget() != f)
                continue;
            EXPECT_FALSE(w->geometry().intersects(frame->geometry())) << w->objectName().toStdString();
        }
    }
}

// The discount box takes no focus colour of its own on this screen (only F2 from the grid
// paints it red, and its first key white); the payment box turns red with the focus and white
// again at the first key that changes it.
TEST_F(FRMDUECOLKeyTable, OnlyThePaymentBoxTakesTheFocusColour)
{
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    // Before a bill is loaded the discount box is reached from the grid.
    f->MF2->setFocus();
    pressKey(Qt::Key_F2);
    ASSERT_EQ(focus(), f->txtdisp);
    EXPECT_EQ(backColor(f->txtdisp), kFocusRed);
    typeKeys(QStringLiteral("5"));
    EXPECT_EQ(backColor(f->txtdisp), kWhite);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->txtpay);
    EXPECT_EQ(backColor(f->txtdisp), kWhite);
    EXPECT_EQ(backColor(f->txtpay), kFocusRed);

    // A loaded bill: from the collection date into the payment, red until it is typed in.
    load(f);
    ASSERT_EQ(focus(), f->TXTRDT1);
    typeKeys(QStringLiteral("09032024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->txtpay);
    EXPECT_EQ(backColor(f->txtpay), kFocusRed);
    typeKeys(QStringLiteral("1"));
    EXPECT_EQ(backColor(f->txtpay), kWhite);
}

// The reference box turns red when entered, white at the first key that changes it, and
// stays as it is when left.
TEST_F(FRMDUECOLKeyTable, TheReferenceBoxStaysRedWhenLeftWithoutTyping)
{
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    f->TXTREF->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(focus(), f->TXTREF);
    EXPECT_EQ(backColor(f->TXTREF), kFocusRed);
    f->TXTRDT->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(backColor(f->TXTREF), kFocusRed);
    f->TXTREF->setFocus();
    typeKeys(QStringLiteral("1"));
    EXPECT_EQ(backColor(f->TXTREF), kWhite);
    f->TXTRDT->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(backColor(f->TXTREF), kWhite);
}
