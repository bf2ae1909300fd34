// The cancellation screen driven through its key table with a bill shown, and what its keys
// do that the table's outcomes do not show: what CANCEL tells, what PRINT PREVIEW prints, and
// the test list that nothing on this screen fills.
#include "billing/BillFormFixture.h"
#include "billing/PrintedTotals.h"

#include "billing/BillCancel.h"
#include "billing/SampleDraft.h"
#include "billing/rm.h"
#include "common/AppPaths.h"
#include "common/FormNames.h"
#include "common/NumberBox.h"
#include "data/Users.h"
#include "platform/report/Report.h"
#include "platform/widgets/TypeAhead.h"

#include "support/BillKeyTable.h"

#include <QImage>
#include <QListWidget>
#include <QTest>

#include <functional>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class rmKeyTable : public BillFormTest {
protected:
    void SetUp() override
    {
        BillFormTest::SetUp();
        // Bill 1, reference 17 of 05/03/2024: ALP 120 and BS 180, collection charge 50, a
        // UHID; bill 2, reference 18, the same for SITA.
        for (int n : {1, 2}) {
            BillDraft d = sampleDraft();
            d.billNo = QString::number(n);
            d.ref = QString::number(16 + n);
            d.name = n == 1 ? QStringLiteral("RAVI") : QStringLiteral("SITA");
            d.uhid = QStringLiteral("U%1").arg(n);
            const SaveResult r = saveBill(programDb(), d, SaveOptions{});
            ASSERT_TRUE(r.ok()) << r.error.toStdString();
        }
    }
    rm* onBill(const QString& number)
    {
        auto* f = qobject_cast<rm*>(Forms().show(forms::rm));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        typeKeys(number);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->loadedBillNo(), number.toLongLong());
        return f;
    }
    QStringList remarks(qint64 billNo)
    {
        return column("SELECT RPT_REM FROM SALES WHERE BILL_NO = ? ORDER BY SL", {billNo});
    }
};

// What a page shows of a control: its text, or nothing when the control is not printed.
QString printed(const Page& page, const char* name)
{
    const auto* item = page.item(QLatin1String(name));
    return item ? item->text.trimmed() : QString();
}

}  // namespace

TEST_F(rmKeyTable, EveryKeyOfTheTableDoesWhatItsRowSays)
{
    KeyTableScreen screen;
    screen.open = [this]() -> BillScreen* { return onBill(QStringLiteral("1")); };
    screen.before = [](BillScreen* f, const KeyRow& row) {
        // Backspace in the doctor box only deletes: the Enter after it keeps the bill's doctor.
        if (row.place == QLatin1String("TXTINV") && row.key == Qt::Key_Return) {
            f->TXTINV->end(false);
            pressKey(Qt::Key_Backspace);
        }
        // The line after the bill's two, nothing typed on it.
        if (endsLinesOnEmptyName(row)) {
            f->MF2->setFocus();
            f->MF2->setCell(3, 1);
        }
        // The doctor list is entered from the sample box; here it is opened with the focus.
        if (row.place == QLatin1String("DLIST")) {
            f->DLIST->show();
            f->DLIST->setFocus();
        }
    };
    screen.close = [](BillScreen*) { Forms().unload(forms::rm); };
    driveKeyTable(prompts, cancellationKeys(), screen);
}

TEST_F(rmKeyTable, CancelTellsTheBillCancelledWithWhatWasDoneOnItsOwnLine)
{
    rm* f = onBill(QStringLiteral("1"));
    ASSERT_TRUE(f);
    // The question names the money taken on the bill: 150.50 paid at billing.
    const QString question =
        "CANCELLATION CONFIRMED\n\nBILL NO 1, REF. NO 17 OF 05/03/2024\nRAVI\nMONEY TAKEN ON THE BILL: Rs.150.50";

    // A user without the right is told so, and nothing is marked.
    G().LOGIN_USER_TYPE = users::SUADM;
    prompts.expect(users::NOT_AUTHORISED);
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(remarks(1), (QStringList{" ", " "}));

    G().LOGIN_USER_TYPE = users::SADM;
    prompts.answer(question, true);
    prompts.expect("BILL IS CANCELLED SUCCESSFULY");
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(remarks(1), (QStringList{"CANCELLED", "CANCELLED"}));
    EXPECT_EQ(remarks(2), (QStringList{" ", " "}));

    // Cancelled again: the bill stands cancelled, told in the same words.
    prompts.answer(question, true);
    prompts.expect("BILL IS CANCELLED SUCCESSFULY");
    f->Command3->click();
    prompts.verifyDone();

    // The bill gone from under the screen (another desk deleted it): nothing is asked about
    // it and no success is told.
    sql("DELETE FROM SALES WHERE BILL_NO = 1");
    prompts.expect("BILL NO 1 NOT FOUND: NOTHING CANCELLED");
    f->Command3->click();
    prompts.verifyDone();
}

TEST_F(rmKeyTable, ThePrintShowsTheBillNumberAndTheRemarkWithoutTheLetterhead)
{
    QImage logo(60, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(AppPaths::file(QStringLiteral("logo.png"))));
    setSetting(QStringLiteral("D_LOGO_FL"), QStringLiteral("logo.png"));
    setSetting(QStringLiteral("D_DIGIT_SIG_FL"), QStringLiteral("logo.png"));
    setSetting(QStringLiteral("D_COMP_NAME"), QStringLiteral("CITY DIAGNOSTIC LABORATORY"));
    setSetting(QStringLiteral("D_COMP_AD1"), QStringLiteral("MAIN ROAD"));
    ASSERT_TRUE(cancelBill(programDb(), 1, users::SADM).ok());

    rm* f = onBill(QStringLiteral("1"));
    ASSERT_TRUE(f);
    f->Command6->click();
    ASSERT_EQ(previews().size(), 1);
    const Page& page = previews().first()->model().pages.first();
    // The bill's number where the bill carries its reference, the remark, the stored bill.
    EXPECT_EQ(printed(page, "lblref"), "1");
    EXPECT_EQ(printed(page, "BILLREM"), "CANCELLED");
    EXPECT_EQ(printed(page, "lbln"), "RAVI");
    EXPECT_EQ(printed(page, "lbldt"), "05/03/2024");
    EXPECT_EQ(printed(page, "LBLAMT"), "300.00");
    // The figures whole, the charge with its amount, so that they add up.
    EXPECT_TRUE(printedTotals(page).contains(QStringLiteral("Collection Charge 50.00")))
        << printedTotals(page).join(QStringLiteral(" | ")).toStdString();
    // No letterhead, pictures, bar code, age or closing line.
    for (const char* left : {"LBLHD1", "LBLHD2", "IMG1", "IMG2", "LBL_BARCODE", "LBLAGE", "LBLFOR"})
        EXPECT_EQ(printed(page, left), "") << left;
    EXPECT_FALSE(page.item("IMG1"));
    EXPECT_FALSE(page.item("LBL_BARCODE"));
}

TEST_F(rmKeyTable, NothingFillsTheTestListSoNoTestIsTakenOnTheGrid)
{
    rm* f = onBill(QStringLiteral("1"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Label16->text(), "Sample From");
    EXPECT_EQ(f->List1->count(), 0);
    EXPECT_FALSE(f->List1->isEnabled());
    // Nor does the doctor list.
    EXPECT_EQ(f->DLIST->count(), 0);

    // A letter on a test-name cell is refused: there is no test to search. Nothing stands
    // typed, so Enter there bills nothing and ends the lines in the total box.
    f->MF2->setFocus();
    f->MF2->setCell(3, 1);
    typeKeys(QStringLiteral("h"));
    EXPECT_EQ(f->TEXT2->text(), "");
    EXPECT_EQ(f->MF2->TextMatrix(3, 1), "");
    ASSERT_EQ(focus(), f->TEXT2);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(f->MF2->TextMatrix(3, 1), "");
    EXPECT_EQ(focus(), f->LBLTOT);
    // The print shows the bill as stored.
    f->Command6->click();
    ASSERT_EQ(previews().size(), 1);
    const Page& page = previews().first()->model().pages.first();
    EXPECT_EQ(printed(page, "lblinv"), "Dr. RAMAN");
    EXPECT_EQ(printed(page, "LBLAMT"), "300.00");
}

// The doctor list holds no doctor here and Enter in the doctor box shows the bill's doctor
// again, so nothing typed there could ever stand: a letter or digit, whether the box is
// reached by Tab or by the mouse, is refused as it is typed, each with a beep and a note under
// the box, and the bill's doctor stays as shown.
TEST_F(rmKeyTable, TheDoctorBoxRefusesTypingWithASignAndBackspaceThereOnlyDeletes)
{
    sql("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('MEERA', 'Dr.', 8)");
    rm* f = onBill(QStringLiteral("1"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->TXTINV->text(), "Dr. RAMAN");
    struct Way {
        const char* what;
        std::function<void()> enter;
    };
    const Way ways[] = {
        {"Tab from the name box",
         [f] {
             f->txtname->setFocus();
             pressKey(Qt::Key_Tab);
         }},
        {"click at the end",
         [f] {
             QTest::mouseClick(f->TXTINV, Qt::LeftButton, {}, QPoint(f->TXTINV->width() - 4, f->TXTINV->height() / 2));
             QApplication::processEvents();
         }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        w.enter();
        ASSERT_EQ(focus(), f->TXTINV);
        const int before = signalledKeyCount();
        typeKeys(QStringLiteral("ME"));
        EXPECT_EQ(signalledKeyCount(), before + 2);
        EXPECT_EQ(refusalShown(f->TXTINV), "\"E\" IS NOT TAKEN: THE BILL'S DOCTOR IS NOT CHANGED ON THIS SCREEN");
        EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
        EXPECT_FALSE(f->DLIST->isVisible());
        typeKeys(QStringLiteral("7 "));
        EXPECT_EQ(signalledKeyCount(), before + 4);
        EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
        EXPECT_TRUE(refusalShown(f->TXTINV).isEmpty());
        ASSERT_EQ(focus(), f->MF2);
        EXPECT_EQ(f->MF2->Row(), 1);
        EXPECT_EQ(f->MF2->Col(), 1);
    }
    f->TXTINV->setFocus();
    f->TXTINV->end(false);
    // Backspace deletes and nothing more: Enter shows the bill's doctor again and goes to the
    // first line.
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->TXTINV->text(), "Dr. RAMA");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
    EXPECT_FALSE(f->DLIST->isVisible());
    ASSERT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 1);
    EXPECT_EQ(f->MF2->Col(), 1);

    // The sample box opens the doctor list, which holds nothing; Enter there leads to the
    // first line, and the bill still prints with its own doctor.
    f->TXTSAMP->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->DLIST.ifMade());
    EXPECT_EQ(f->DLIST->count(), 0);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 1);
    EXPECT_EQ(f->MF2->Col(), 1);
    f->Command6->click();
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(printed(previews().first()->model().pages.first(), "lblinv"), "Dr. RAMAN");
}

// The total shown is the plain sum of the bill's lines, as every reader of the bill reckons
// it, and the figures under it follow from it: two lines of 10.50 make 21.00, not the 20.00 a
// rounding to the rupee after each line would give.
TEST_F(rmKeyTable, TheTotalShownIsThePlainSumOfTheStoredLines)
{
    sql("UPDATE SALES SET AMOUNT = 10.5, RATE = 10.5, DISCP = '0', DISCOUNT = 0 WHERE BILL_NO = 1");
    rm* f = onBill(QStringLiteral("1"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->LBLTOT->text(), "21.00");
    EXPECT_EQ(f->BILL_GROSS, 21);
    EXPECT_EQ(f->txtpay->text(), "150.50");
    // Gross 21 and the collection charge of 50: 71.00, with 79.50 paid over it.
    EXPECT_EQ(f->LBLDISTOT->text(), "71.00");
    EXPECT_TRUE(f->lbldue->text().isEmpty());
    EXPECT_EQ(f->lblrefund->text(), "79.50");

    // The bill of whole amounts shows its own total.
    sql("UPDATE SALES SET AMOUNT = 120, RATE = 120 WHERE BILL_NO = 2 AND ITEM = 'ALP'");
    f->txtkot->setFocus();
    f->txtkot->selectAll();
    typeKeys(QStringLiteral("2"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->loadedBillNo(), 2);
    EXPECT_EQ(f->LBLTOT->text(), "300.00");
}
