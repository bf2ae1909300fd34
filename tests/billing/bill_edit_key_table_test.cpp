// The bill edit form driven through its key table, a stored bill loaded, and what the keys
// lead to beyond where the focus goes: the line a test is taken on, the end mark below the
// loaded lines, the doctor box, the totals as they show, the texts and the prints.
#include "billing/StoredBillFixture.h"

#include "billing/BillPrint.h"
#include "billing/FRMDUECOL.h"
#include "common/AppPaths.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/ReportOutput.h"
#include "platform/widgets/TypeAhead.h"
#include "reports/ReportLoadState.h"
#include "support/BillKeyTable.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

using namespace kesta;
using namespace kesta::test;

namespace {

class FRMBILLEKeyTable : public StoredBillScreenTest {
protected:
    void SetUp() override
    {
        StoredBillScreenTest::SetUp();
        // A desk with a printer whose prints are caught.
        reportoutput::setSystemPrinters(reportoutput::SystemPrinters{{QStringLiteral("DESK")}, QStringLiteral("DESK")});
        reportoutput::setPrintSink([this](const PageModel& m, const QString&) {
            printed = m;
            PrintResult r;
            r.ok = true;
            r.pages = int(m.pages.size());
            return r;
        });
    }
    void TearDown() override
    {
        reportoutput::setPrintSink({});
        reportoutput::setSystemPrinters(std::nullopt);
        StoredBillScreenTest::TearDown();
    }
    PageModel printed;
    StoredBillScreen* openEdit() { return openModify(FRMBILLE::Name); }
    StoredBillScreen* openLoaded()
    {
        StoredBillScreen* f = openEdit();
        if (f)
            loadByKeys(f, QStringLiteral("17"));
        return f;
    }
    // The cursor on the first free line's test name and a test not on the bill yet typed: the
    // test list opens on it with the editor over the cell.
    static void openSearchOnFreeLine(BillScreen* f)
    {
        f->MF2->setFocus();
        f->MF2->setCell(4, ColName);
        QApplication::processEvents();
        typeKeys(QStringLiteral("hae"));
    }
};

// What a page shows of a control: its text, or nothing when the control is not printed.
QString printedText(const Page& page, const char* name)
{
    const auto* item = page.item(QLatin1String(name));
    return item ? item->text.trimmed() : QString();
}

}  // namespace

TEST_F(FRMBILLEKeyTable, EveryKeyOfTheTableDoesWhatItsRowSays)
{
    storeBill();
    KeyTableScreen screen;
    screen.open = [this]() -> BillScreen* { return openLoaded(); };
    screen.before = [](BillScreen* f, const KeyRow& row) {
        if (endsLinesOnEmptyName(row)) {
            // The line below the end mark, reached by the arrow key.
            f->MF2->setCell(4, ColName);
        } else if (row.place == QLatin1String("MF2:1") && row.key == Qt::Key_Return) {
            // The end mark the load wrote below the two lines.
            f->MF2->setCell(3, ColName);
        } else if (row.place == QLatin1String("TEXT2:1")) {
            openSearchOnFreeLine(f);
        } else if (row.place == QLatin1String("TEXT2")) {
            // The editor open over a quantity, a figure typed in it.
            f->MF2->setFocus();
            f->MF2->setCell(1, ColQty);
            typeKeys(QStringLiteral("3"));
        } else if (row.place == QLatin1String("TXTREF") && row.key == Qt::Key_Backtab) {
            // A reference no bill of the day has.
            f->TXTREF->selectAll();
            typeKeys(QStringLiteral("99"));
        } else if (row.place == QLatin1String("List1")) {
            openSearchOnFreeLine(f);
            pressKey(Qt::Key_Down);
        } else if (row.place == QLatin1String("TXTINV") && row.key == Qt::Key_Return) {
            f->TXTINV->end(false);
            pressKey(Qt::Key_Backspace);
        } else if (row.place == QLatin1String("SAMPLIST") || row.place == QLatin1String("DLIST")
                   || row.place == QLatin1String("List2")) {
            QListWidget* list = row.place == QLatin1String("SAMPLIST") ? f->SAMPLIST.get()
                                : row.place == QLatin1String("DLIST") ? f->DLIST.get() : f->List2;
            // Where Enter leads away from the line the cursor was on, it is not on the first.
            f->MF2->setCell(3, ColName);
            list->show();
            list->setCurrentRow(0);
            list->setFocus();
        } else if (row.place == QLatin1String("MF2") && row.key == Qt::Key_Escape) {
            f->MF2->setCell(1, ColQty);
        } else if (row.place == QLatin1String("MF2:1") && row.key == Qt::Key_Escape) {
            f->MF2->setCell(4, ColName);
        } else if (row.place == QLatin1String("TXTSAMP") && row.key == Qt::Key_Return) {
            // The centre box emptied.
            f->TXTSAMP->clear();
            G().SAMPLE_TXT.clear();
        } else if (row.place == QLatin1String("List5")) {
            // A profile with tests, the cursor away from the first line.
            f->MF2->setCell(3, ColName);
            f->List5->setFocus();
            f->List5->setCurrentRow(f->List5->count() - 1);
        }
        QApplication::processEvents();
    };
    screen.close = [](BillScreen*) { Forms().unload(FRMBILLE::Name); };
    driveKeyTable(prompts, billEditKeys(), screen);
}

TEST_F(FRMBILLEKeyTable, TheFormOpensOnTheReferenceWithTheCentresAndTheUhidBoxInSight)
{
    setSetting(QStringLiteral("D_OTH_FLD_RPT"), 0);
    StoredBillScreen* f = openEdit();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(focus(), f->TXTREF);
    EXPECT_EQ(f->TXTRDT->displayText(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(f->TXTREF->text().isEmpty());
    EXPECT_TRUE(f->txtkot->text().isEmpty());
    EXPECT_TRUE(f->SAMPLIST->isVisible());
    EXPECT_EQ(f->SAMPLIST->item(0)->text(), " ");
    EXPECT_TRUE(f->TXTUHID->isVisible());
    EXPECT_TRUE(f->LBL_EXFL->isVisible());
    EXPECT_EQ(f->LBL_EXFL->text(), "UHID");
    auto* frame = f->findChild<QGroupBox*>(QStringLiteral("Frame2"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->title(), "Previous Ref");
    auto* refpp = f->findChild<QLabel*>(QStringLiteral("lblrefpp"));
    ASSERT_NE(refpp, nullptr);
    EXPECT_TRUE(refpp->isVisible());
    // The payment box keeps its caption; the amount paid at billing is not an advance here.
    EXPECT_EQ(f->Label9->text(), "Amount Paid");
}

TEST_F(FRMBILLEKeyTable, ALoadMarksTheEndOfTheLinesAndGoesOnToTheCentre)
{
    storeBill();
    StoredBillScreen* f = openEdit();
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    EXPECT_EQ(focus(), f->TXTSAMP);
    EXPECT_FALSE(f->SAMPLIST->isVisible());
    EXPECT_EQ(f->MF2->TextMatrix(1, ColName), "ALKALINE PHOSPHATASE");
    EXPECT_EQ(f->MF2->TextMatrix(2, ColName), "BLOOD SUGAR");
    EXPECT_EQ(f->MF2->TextMatrix(3, ColName), "NO");
    for (int r = 4; r < f->MF2->Rows(); ++r)
        ASSERT_TRUE(f->MF2->TextMatrix(r, ColName).isEmpty()) << r;
    // The mark is not shown as a line wanting its amount.
    EXPECT_NE(f->MF2->CellBackColor(3, ColAmount), kFocusRed);
    // The mark is no change to the bill: Esc in the name box closes the form at once.
    EXPECT_FALSE(f->changedSinceLoad());
    // F7 takes a line out and the mark moves up with the lines below it.
    f->MF2->setFocus();
    f->MF2->setCell(1, ColName);
    pressKey(Qt::Key_F7);
    EXPECT_EQ(f->MF2->TextMatrix(1, ColName), "BLOOD SUGAR");
    EXPECT_EQ(f->MF2->TextMatrix(2, ColName), "NO");
    EXPECT_TRUE(f->MF2->TextMatrix(3, ColName).isEmpty());
    EXPECT_EQ(f->LBLTOT->text(), "60.00");
    // Loaded again (the change left), the bill and its mark are back whole.
    prompts.answer(QStringLiteral("THE CHANGES TO THE BILL ON THE SCREEN ARE NOT SAVED: LEAVE THEM AND LOAD ANOTHER BILL?"),
                   true);
    loadByKeys(f, QStringLiteral("17"));
    prompts.verifyDone();
    EXPECT_EQ(f->MF2->TextMatrix(1, ColName), "ALKALINE PHOSPHATASE");
    EXPECT_EQ(f->MF2->TextMatrix(3, ColName), "NO");

    // A letter on the mark is told nothing: the test search opens there, and the test taken
    // replaces the mark.
    f->MF2->setFocus();
    f->MF2->setCell(3, ColName);
    typeKeys(QStringLiteral("h"));
    EXPECT_EQ(focus(), f->TEXT2);
    EXPECT_TRUE(f->List1->isVisible());
    EXPECT_EQ(highlightedEntry(f->List1), "HAEMOGLOBIN");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(3, ColName), "HAEMOGLOBIN");
    EXPECT_EQ(f->MF2->Row(), 3);
    EXPECT_EQ(f->MF2->Col(), ColQty);
    EXPECT_EQ(focus(), f->MF2);

    // Saving writes the lines only: the mark is no line.
    f->MF2->setCell(4, ColName);
    f->MF2->setTextMatrix(4, ColName, QStringLiteral("NO"));
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT ITEM FROM SALES WHERE BILL_NO = 57 ORDER BY SL"),
              (QStringList{"ALKALINE PHOSPHATASE", "BLOOD SUGAR", "HAEMOGLOBIN"}));
}

TEST_F(FRMBILLEKeyTable, ATestTakenStaysOnItsLine)
{
    storeBill();
    StoredBillScreen* f = openLoaded();
    // From the list: the line's test name, the line filled.
    openSearchOnFreeLine(f);
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->List1.ifMade());
    const QString taken = currentEntry(f->List1);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(4, ColName), taken);
    EXPECT_EQ(f->MF2->Row(), 4);
    EXPECT_EQ(f->MF2->Col(), ColName);
    EXPECT_EQ(focus(), f->MF2);
    // Enter on it walks the line, and from the amount the next line's test name is next.
    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->Col(), ColAmount);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->Row(), 5);
    EXPECT_EQ(f->MF2->Col(), ColName);

    // From the editor: the quantity of the line.
    typeKeys(QStringLiteral("tsh"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(5, ColName), "TSH");
    EXPECT_EQ(f->MF2->Row(), 5);
    EXPECT_EQ(f->MF2->Col(), ColQty);
    EXPECT_EQ(focus(), f->MF2);
}

// A stored bill is changed line by line: a test already on it goes on the line it is typed on,
// with no question, as any other test does.
TEST_F(FRMBILLEKeyTable, ATestAlreadyOnTheBillIsTakenWithoutAQuestion)
{
    storeBill();
    StoredBillScreen* f = openLoaded();
    ASSERT_EQ(f->MF2->TextMatrix(1, ColName), "ALKALINE PHOSPHATASE");
    for (bool fromList : {false, true}) {
        SCOPED_TRACE(fromList ? "list" : "editor");
        f->MF2->setFocus();
        f->MF2->setCell(4, ColName);
        QApplication::processEvents();
        typeKeys(QStringLiteral("alk"));
        if (fromList) {
            pressKey(Qt::Key_Down);
            ASSERT_EQ(focus(), f->List1.ifMade());
        }
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        EXPECT_TRUE(prompts.askedDefaultNo.isEmpty());
        EXPECT_EQ(f->MF2->TextMatrix(4, ColName), "ALKALINE PHOSPHATASE");
        EXPECT_EQ(f->MF2->TextMatrix(1, ColName), "ALKALINE PHOSPHATASE");
        EXPECT_EQ(focus(), f->MF2);
    }
}

TEST_F(FRMBILLEKeyTable, EscInTheNameBoxClosesTheFormAskingOnlyWhenTheBillWasChanged)
{
    storeBill();
    // Unchanged: no question, the main screen shows.
    StoredBillScreen* f = openLoaded();
    QPointer<StoredBillScreen> alive = f;
    f->txtname->setFocus();
    pressKey(Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(!alive || !alive->isVisible());
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
    Forms().unload(QStringLiteral("FRMI"));

    // Changed: asked, with No kept, and nothing saved either way.
    f = openLoaded();
    alive = f;
    f->txtname->setFocus();
    f->txtname->end(false);
    typeKeys(QStringLiteral("X"));
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    ASSERT_TRUE(alive && alive->isVisible());
    EXPECT_EQ(f->txtname->text(), "RAVIX");
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    flushDeletes();
    EXPECT_TRUE(!alive || !alive->isVisible());
    EXPECT_EQ(column("SELECT DISTINCT WT_NAME FROM SALES WHERE BILL_NO = 57"), QStringList{"RAVI"});
}

TEST_F(FRMBILLEKeyTable, TheTotalsShowEveryFigureAndLeavingTheTotalLeadsToTheDiscount)
{
    storeBill();
    StoredBillScreen* f = openLoaded();
    // The bill of 210 with 100 paid at billing, no discount.
    EXPECT_EQ(f->lbldisamt->text(), ".00");
    f->txtpay->setFocus();
    f->txtpay->setText(QStringLiteral("0"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->lbldue->text(), "210.00");
    EXPECT_TRUE(f->lblrefund->text().isEmpty());
    EXPECT_EQ(focus(), f->Command6);
    f->txtdisp->setFocus();
    f->txtdisp->setText(QStringLiteral("10"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->lbldisamt->text(), "10.00");
    EXPECT_EQ(f->LBLDISTOT->text(), "200.00");
    EXPECT_EQ(f->lbldue->text(), "200.00");
    f->txtpay->setText(QStringLiteral("200"));
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->lbldue->text().isEmpty());
    EXPECT_TRUE(f->lblrefund->text().isEmpty());
    // Clicking away from the total box lands in the discount.
    f->LBLTOT->setFocus();
    f->LBLTOT->setText(QStringLiteral("210"));
    QTest::mouseClick(f->txtname, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(focus(), f->txtdisp);
    EXPECT_EQ(f->LBLTOT->text(), "210.00");
}

TEST_F(FRMBILLEKeyTable, AnEmptyFormSavesNothingAndTellsWhatToCheck)
{
    storeBill();
    StoredBillScreen* f = openEdit();
    prompts.expect(QStringLiteral("CHECK BILL NO, DATE, NAME, TOTAL AMOUNT"));
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES"), QStringList{"2"});
}

TEST_F(FRMBILLEKeyTable, ThePreviewNamesTheBillByNumberAndReferenceThePrintByNumber)
{
    storeBill();
    StoredBillScreen* f = openLoaded();
    f->Command3->click();
    prompts.verifyDone();
    ASSERT_FALSE(printed.pages.isEmpty());
    ASSERT_NE(printed.pages.first().item(QStringLiteral("lblref")), nullptr);
    EXPECT_EQ(printed.pages.first().item(QStringLiteral("lblref"))->text, "57");
    Forms().unload(FRMBILLE::Name);
    flushDeletes();

    f = openLoaded();
    f->Command6->click();
    prompts.verifyDone();
    ASSERT_EQ(previews().size(), 1);
    const PageModel& shown = previews().first()->model();
    ASSERT_FALSE(shown.pages.isEmpty());
    ASSERT_NE(shown.pages.first().item(QStringLiteral("lblref")), nullptr);
    EXPECT_EQ(shown.pages.first().item(QStringLiteral("lblref"))->text, "57/17");
}

TEST_F(FRMBILLEKeyTable, TheDoctorBoxOfTheEditAndDuesFormsSearchesNothing)
{
    storeBill();
    for (const QString& form : {FRMBILLE::Name, FRMDUECOL::Name}) {
        SCOPED_TRACE(form.toStdString());
        auto* f = qobject_cast<BillScreen*>(Forms().show(form));
        ASSERT_NE(f, nullptr);
        showActive(f);
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        f->TXTREF->setFocus();
        f->TXTREF->selectAll();
        typeKeys(QStringLiteral("17"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->TXTINV->text(), "Dr. RAMAN");
        f->TXTINV->setFocus();
        f->TXTINV->end(false);
        // Letters are typed as in any box: no list, no doctor chosen by them.
        typeKeys(QStringLiteral("xy"));
        EXPECT_EQ(f->TXTINV->text(), "Dr. RAMANxy");
        EXPECT_FALSE(f->DLIST->isVisible());
        // Backspace forgets the doctor taken: Enter opens the list on that doctor.
        pressKey(Qt::Key_Backspace);
        EXPECT_EQ(f->TXTINV->text(), "Dr. RAMANx");
        EXPECT_TRUE(f->SEL_TEXT.isEmpty());
        EXPECT_EQ(f->DLIST_FLAG, 0);
        f->SEL_DOCTOR = QStringLiteral("RAMAN");
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->DLIST.ifMade());
        EXPECT_EQ(currentEntry(f->DLIST), "RAMAN");
        EXPECT_EQ(f->TXTINV->text(), "Dr. RAMANx");
        // Enter in the list takes the doctor; Enter in the box then keeps it and goes on.
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
        f->TXTINV->setFocus();
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
        // (The dues screen locks the grid of a loaded bill.)
        if (f->MF2->isEnabled())
            EXPECT_EQ(focus(), f->MF2);
        EXPECT_EQ(f->BILL_DRCP, 12);
        Forms().unload(form);
        flushDeletes();
    }
}

// The bill is found by its reference on the day in the bill date box, whatever D_REF_DT says;
// leaving the reference box of the loaded bill, with its own reference or one no other bill
// of the day has, leads on to the collection centre, and another bill's is refused there.
TEST_F(FRMBILLEKeyTable, TheReferenceIsFoundOnTheBillDateAndLeavingItLeadsToTheCentre)
{
    storeBill();
    storeBill(QStringLiteral("59"), QStringLiteral("21"));
    setSetting(QStringLiteral("D_REF_DT"), 0);
    StoredBillScreen* f = openEdit();
    ASSERT_NE(f, nullptr);
    prompts.expect(QStringLiteral("REF NO NOT FOUND"));
    loadByKeys(f, QStringLiteral("17"), QStringLiteral("06/03/2024"));
    prompts.verifyDone();
    EXPECT_TRUE(f->txtkot->text().isEmpty());
    EXPECT_EQ(f->MF2->TextMatrix(1, ColName), "");
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    ASSERT_EQ(focus(), f->TXTSAMP);

    struct Leaving {
        const char* typed;
        bool byMouse;
    };
    // Changed to a free reference, the bill's own written with a leading zero, or left as it is.
    for (const Leaving& l : {Leaving{"99", true}, Leaving{"99", false}, Leaving{"017", false}, Leaving{"17", true}}) {
        SCOPED_TRACE(std::string(l.typed) + (l.byMouse ? " by mouse" : " by Shift+Tab"));
        f->TXTREF->setFocus();
        f->TXTREF->selectAll();
        typeKeys(QString::fromLatin1(l.typed));
        if (l.byMouse)
            QTest::mouseClick(f->txtname, Qt::LeftButton);
        else
            pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        QApplication::processEvents();
        prompts.verifyDone();
        EXPECT_EQ(focus(), f->TXTSAMP);
    }
    // Another bill's reference of the day: told, and the box keeps the focus.
    f->TXTREF->setFocus();
    f->TXTREF->selectAll();
    typeKeys(QStringLiteral("21"));
    prompts.expect(QStringLiteral("REF NO ALREADY EXSIST PLEASE ENTER ANOTHER REF NO"));
    QTest::mouseClick(f->txtname, Qt::LeftButton);
    QApplication::processEvents();
    prompts.verifyDone();
    EXPECT_EQ(focus(), f->TXTREF);
}

// Both prints carry the bill alone: the header, the lines and the amounts, without the
// letterhead, the pictures, the bar code, the age or the closing line, and on the layout's own
// margin whatever the settings say; the due shows as the screen shows it.
TEST_F(FRMBILLEKeyTable, ThePrintsCarryTheBillWithoutTheLetterheadOrTheSettings)
{
    storeBill();
    QImage logo(60, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(AppPaths::file(QStringLiteral("logo.png"))));
    setSetting(QStringLiteral("D_LOGO_FL"), QStringLiteral("logo.png"));
    setSetting(QStringLiteral("D_DIGIT_SIG_FL"), QStringLiteral("logo.png"));
    setSetting(QStringLiteral("D_LOGO_PRINT"), 1);
    setSetting(QStringLiteral("D_COMP_NAME"), QStringLiteral("CITY DIAGNOSTIC LABORATORY"));
    setSetting(QStringLiteral("D_COMP_AD1"), QStringLiteral("MAIN ROAD"));
    setSetting(QStringLiteral("D_BILL_LEFTM"), 1500);
    // The same bill on the shared layout as the patient's copy prints it, for the margin.
    const auto stored = readStoredBill(programDb(), 57);
    ASSERT_TRUE(stored);
    const auto copy = fillBill(*stored, BillLayout::Letterhead, edition());
    ASSERT_TRUE(copy);
    const PageModel asCopy = copy->pages();
    ASSERT_FALSE(asCopy.pages.isEmpty());
    ASSERT_TRUE(asCopy.pages.first().item("lbln"));
    ASSERT_EQ(printedText(asCopy.pages.first(), "LBLHD1"), "CITY DIAGNOSTIC LABORATORY");

    StoredBillScreen* f = openLoaded();
    ASSERT_NE(f, nullptr);
    f->Command3->click();
    prompts.verifyDone();
    ASSERT_FALSE(printed.pages.isEmpty());
    const PageModel atOnce = printed;

    // The payment made 0: the due the screen shows.
    f->txtpay->setFocus();
    f->txtpay->selectAll();
    typeKeys(QStringLiteral("0"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->lbldue->text(), "210.00");
    f->Command6->click();
    prompts.verifyDone();
    ASSERT_EQ(previews().size(), 1);
    const PageModel shown = previews().first()->model();
    ASSERT_FALSE(shown.pages.isEmpty());

    for (const PageModel* m : {&atOnce, &shown}) {
        const Page& page = m->pages.first();
        SCOPED_TRACE(m == &shown ? "preview" : "print");
        EXPECT_EQ(printedText(page, "lbln"), "RAVI");
        EXPECT_EQ(printedText(page, "lblinv"), "Dr. RAMAN");
        EXPECT_EQ(printedText(page, "lbldt"), "05/03/2024");
        EXPECT_EQ(printedText(page, "LBLAMT"), "210.00");
        EXPECT_EQ(printedText(page, "lbldr"), "Amount Due");
        for (const char* left : {"LBLHD1", "LBLHD2", "LBLAGE", "LBLFOR", "LBL_COL_CH_AMT"})
            EXPECT_EQ(printedText(page, left), "") << left;
        for (const char* picture : {"IMG1", "IMG2", "LBL_BARCODE"})
            EXPECT_FALSE(page.item(QLatin1String(picture))) << picture;
        ASSERT_TRUE(page.item("lbln"));
        EXPECT_EQ(page.item("lbln")->rect.left(), asCopy.pages.first().item("lbln")->rect.left() - (1500 - 300));
    }
    EXPECT_EQ(printedText(atOnce.pages.first(), "lbldrm"), "110.00");
    EXPECT_EQ(printedText(shown.pages.first(), "lbldrm"), "210.00");
    EXPECT_EQ(printedText(shown.pages.first(), "lblpay"), "0.00");
}

// The form shows what it works with under its own captions: no mobile number, medical date or
// amount paid so far (the save keeps the stored ones), and the open centre list covers no
// caption or box of the header.
TEST_F(FRMBILLEKeyTable, TheFormShowsItsOwnBoxesAndCaptionsAndTheCentreListCoversNone)
{
    storeBill();
    setSetting(QStringLiteral("D_MED_DT"), 1);
    setSetting(QStringLiteral("D_LIC_MOD"), 1);
    setSetting(QStringLiteral("D_DIS_PER"), 0);
    StoredBillScreen* f = openEdit();
    ASSERT_NE(f, nullptr);
    auto hidden = [f] {
        for (QWidget* w : std::initializer_list<QWidget*>{f->LBL_MED_DT, f->TXTMDT, f->LBL_MOB, f->txtmob,
                                                          f->LBL_TOT_AMT_PAID, f->Label23, f->Label24})
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString() << " " << w->property("text").toString().toStdString();
    };
    hidden();
    EXPECT_EQ(f->LBL_DT->text(), "DATE");
    EXPECT_EQ(f->Label17->text(), "Ref. No.");
    EXPECT_EQ(f->Label4->text(), "BILL NO.");
    EXPECT_EQ(f->Label16->text(), "Sample From");
    EXPECT_EQ(f->LBLDIS_C->text(), "DISCOUNT Rs.");
    EXPECT_EQ(f->Label7->text(), "Doctor Name");

    // The centre list stands open under its own "F3 TO ADD" and over nothing else shown.
    ASSERT_TRUE(f->SAMPLIST->isVisible());
    auto* hint = f->findChild<QLabel*>(QStringLiteral("LBLSAMPF3"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "F3 TO ADD");
    EXPECT_LE(hint->geometry().bottom(), f->SAMPLIST->geometry().top());
    const QRect list = f->SAMPLIST->geometry();
    EXPECT_LE(list.right(), f->rect().right());
    for (QWidget* w : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == f->SAMPLIST.ifMade() || !w->isVisible())
            continue;
        EXPECT_FALSE(w->geometry().intersects(list)) << w->objectName().toStdString() << " "
                                                     << w->property("text").toString().toStdString();
    }

    // A loaded bill shows none of them either, and a save keeps what the bill had there.
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    hidden();
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT DMBN FROM SALES WHERE BILL_NO = 57"), QStringList{"9876543210"});
    EXPECT_EQ(column("SELECT DISTINCT M_DT FROM SALES WHERE BILL_NO = 57").size(), 1);
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES WHERE BILL_NO = 57 AND M_DT IS NULL"), QStringList{"0"});
}

// Enter on a reference that no bill of the date has tells so and keeps the bill loaded: the
// number typed is the bill's new one, which leaving the box accepts and the save stores. With
// no bill loaded there is nothing to keep.
TEST_F(FRMBILLEKeyTable, EnterOnAnUnknownReferenceKeepsTheLoadedBillForItsNewNumber)
{
    storeBill();
    storeBill(QStringLiteral("59"), QStringLiteral("21"));
    StoredBillScreen* f = openLoaded();
    ASSERT_EQ(f->txtkot->text(), "57");
    // A change typed first is kept too: nothing is asked, since nothing would replace it.
    f->txtname->setFocus();
    f->txtname->end(false);
    typeKeys(QStringLiteral("X"));
    f->TXTREF->setFocus();
    f->TXTREF->selectAll();
    typeKeys(QStringLiteral("99"));
    prompts.expect(QStringLiteral("REF NO NOT FOUND"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(focus(), f->TXTREF);
    EXPECT_EQ(f->TXTREF->text(), "99");
    EXPECT_EQ(f->txtkot->text(), "57");
    EXPECT_EQ(f->txtname->text(), "RAVIX");
    EXPECT_EQ(f->MF2->TextMatrix(1, ColName), "ALKALINE PHOSPHATASE");
    EXPECT_TRUE(f->billLoaded());
    // Leaving the box accepts the free number and goes on to the centre.
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    QApplication::processEvents();
    prompts.verifyDone();
    EXPECT_EQ(focus(), f->TXTSAMP);
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT DREF || '|' || WT_NAME FROM SALES WHERE BILL_NO = 57"), QStringList{"99|RAVIX"});
    EXPECT_EQ(column("SELECT DISTINCT DREF FROM SALES WHERE BILL_NO = 59"), QStringList{"21"});

    // Another bill's reference is still taken up by Enter (asking first for the changes).
    f->txtname->setFocus();
    f->txtname->end(false);
    typeKeys(QStringLiteral("Y"));
    prompts.answer(QStringLiteral("THE CHANGES TO THE BILL ON THE SCREEN ARE NOT SAVED: LEAVE THEM AND LOAD ANOTHER BILL?"),
                   true);
    loadByKeys(f, QStringLiteral("21"));
    prompts.verifyDone();
    EXPECT_EQ(f->txtkot->text(), "59");
    Forms().unload(FRMBILLE::Name);
    flushDeletes();

    // No bill loaded: told, and nothing of an earlier try stays.
    f = openEdit();
    prompts.expect(QStringLiteral("REF NO NOT FOUND"));
    loadByKeys(f, QStringLiteral("98"));
    prompts.verifyDone();
    EXPECT_FALSE(f->billLoaded());
    EXPECT_TRUE(f->MF2->TextMatrix(1, ColName).isEmpty());
}

// Esc in the name box of a form reached from the report list takes the list and the menu
// under it along, and the main screen shows.
TEST_F(FRMBILLEKeyTable, EscInTheNameBoxClosesTheReportListItWasReachedFrom)
{
    for (const char* n : {"FRMRPL", "FRMUT"})
        Forms().add(QString::fromLatin1(n), [n] { return new ProbeForm(QString::fromLatin1(n)); });
    Forms().show(QStringLiteral("FRMRPL"));
    Forms().show(QStringLiteral("FRMUT"));
    RP().FROM_RPT_LIST = -1;
    StoredBillScreen* f = openEdit();
    ASSERT_NE(f, nullptr);
    QPointer<StoredBillScreen> alive = f;
    f->txtname->setFocus();
    pressKey(Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(!alive || !alive->isVisible());
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("FRMRPL")));
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("FRMUT")));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
    EXPECT_EQ(RP().FROM_RPT_LIST, 0);
}

// The doctor taken from the list and a profile chosen lead to the first line's test name,
// shown red with the editor hidden over it, whatever line is free.
TEST_F(FRMBILLEKeyTable, TheDoctorListAndTheProfileListLeadToTheFirstLine)
{
    storeBill();
    StoredBillScreen* f = openLoaded();
    struct Case {
        const char* what;
        std::function<void()> choose;
    };
    const QList<Case> cases = {
        {"doctor",
         [this, f] {
             f->TXTINV->setFocus();
             f->TXTINV->end(false);
             pressKey(Qt::Key_Backspace);
             pressKey(Qt::Key_Return);
             ASSERT_EQ(focus(), f->DLIST.ifMade());
             pressKey(Qt::Key_Return);
         }},
        {"profile",
         [this, f] {
             f->List5->setFocus();
             pressKey(Qt::Key_End);
             pressKey(Qt::Key_Return);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f->MF2->setCell(3, ColQty);
        c.choose();
        ASSERT_EQ(focus(), f->MF2);
        EXPECT_EQ(f->MF2->Row(), 1);
        EXPECT_EQ(f->MF2->Col(), ColName);
        EXPECT_EQ(f->MF2->CellBackColor(1, ColName), kFocusRed);
        EXPECT_FALSE(f->TEXT2->isVisible());
        EXPECT_EQ(f->TEXT2->geometry().topLeft(), f->MF2->cellRectInParent(1, ColName).topLeft());
    }
}

// The first Enter in the empty centre box only opens the centre list on its blank entry; the
// next one takes the list's entry and goes on to the title. Each clearing of the form starts
// this again.
TEST_F(FRMBILLEKeyTable, TheFirstEnterInTheEmptyCentreBoxOpensTheCentreList)
{
    sql("INSERT INTO SAMPS (UN_NO, UN_NAME) VALUES (1, 'CITY CENTRE')");
    storeBill();
    StoredBillScreen* f = openLoaded();
    f->TXTSAMP->setFocus();
    f->TXTSAMP->clear();
    G().SAMPLE_TXT.clear();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->TXTSAMP);
    ASSERT_TRUE(f->SAMPLIST->isVisible());
    EXPECT_EQ(currentEntry(f->SAMPLIST), " ");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->txtmr);
    EXPECT_FALSE(f->SAMPLIST->isVisible());
    EXPECT_TRUE(Trim(f->TXTSAMP->text()).isEmpty());
    // Once offered, the list is not offered again until the form is cleared: Enter goes on.
    f->TXTSAMP->setFocus();
    f->TXTSAMP->clear();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->txtmr);
    // A typed centre is taken by the first Enter (a save empties the centre typed last).
    f->CLEAR_FIELDS();
    G().SAMPLE_TXT.clear();
    f->TXTSAMP->setFocus();
    typeKeys(QStringLiteral("ci"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->txtmr);
    EXPECT_EQ(f->TXTSAMP->text(), "CITY CENTRE");
    // Cleared, the empty box offers the list again.
    f->CLEAR_FIELDS();
    G().SAMPLE_TXT.clear();
    f->TXTSAMP->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->TXTSAMP);
    EXPECT_TRUE(f->SAMPLIST->isVisible());
}

// Esc on a cell of a line past its test name types nothing into it: no editor, the cell as it
// was. The key table says which fault this mends.
TEST_F(FRMBILLEKeyTable, EscOnALineCellTypesNothingIntoIt)
{
    storeBill();
    StoredBillScreen* f = openLoaded();
    for (int col : {ColQty, ColRate, ColAmount}) {
        SCOPED_TRACE(col);
        f->MF2->setFocus();
        f->MF2->setCell(1, col);
        const QString before = f->MF2->TextMatrix(1, col);
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(f->TEXT2->isVisible());
        EXPECT_EQ(focus(), f->MF2);
        EXPECT_EQ(f->MF2->TextMatrix(1, col), before);
        const KeyRow* row = billEditKeys().find(QStringLiteral("MF2:%1").arg(col), Qt::Key_Escape);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->does, KeyDoes::Nothing);
        EXPECT_FALSE(row->mends.isEmpty());
    }
}

// Tab walks the form in its own order: from the centre through the patient (the UHID first),
// the doctor and the grid to the discount, the payment, the buttons and the profile list. The
// total box, which hands the focus to the discount whenever it is left, is passed by (Enter on
// the end mark reaches it): Shift+Tab from the discount goes back to the grid.
TEST_F(FRMBILLEKeyTable, TabWalksTheFormInItsOwnOrder)
{
    storeBill();
    StoredBillScreen* f = openLoaded();
    ASSERT_EQ(focus(), f->TXTSAMP);
    QList<QWidget*> expected;
    for (QWidget* w : std::initializer_list<QWidget*>{f->TXTUHID, f->txtmr, f->txtname, f->txtage, f->List2, f->txtyfm,
                                                      f->TXTINV, f->MF2, f->txtdisp, f->txtpay, f->Command6,
                                                      f->Command3, f->Command2, f->List5.ifMade()})
        if (w && w->isVisible() && w->isEnabled())
            expected << w;
    QList<QWidget*> walked;
    for (int i = 0; i < expected.size(); ++i) {
        pressKey(Qt::Key_Tab);
        QApplication::processEvents();
        walked << focus();
    }
    prompts.verifyDone();
    QStringList names, wanted;
    for (QWidget* w : walked)
        names << (w ? w->objectName() : QStringLiteral("(none)"));
    for (QWidget* w : expected)
        wanted << w->objectName();
    EXPECT_EQ(names, wanted);
    f->txtdisp->setFocus();
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(focus(), f->MF2);
}
