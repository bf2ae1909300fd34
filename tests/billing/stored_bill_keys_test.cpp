// The delete and cancellation screens take their keys as the other bill screens do: the header
// boxes and their pick lists, the supervisor password, the grid with its editor, test list,
// group list and line delete, the totals. What is typed changes only the screen; the stored
// bill changes only by DELETE or CANCEL.
#include "billing/BillFormFixture.h"

#include "billing/BillDelete.h"
#include "billing/FRMBILLD.h"
#include "billing/SampleDraft.h"
#include "billing/rm.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "data/Passwords.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class StoredBillKeys : public BillFormTest {
protected:
    void SetUp() override
    {
        BillFormTest::SetUp();
        // Bill 1 (reference 17) and bill 2 (reference 18), both of 05/03/2024: ALP 120 and
        // BS 180 on a CGS bill, doctor RAMAN, discount 10, paid 150.5.
        saveSampleBillsOneAndTwo();
        stored_ = storedRows();
    }
    // Every stored row of the bills, to show that typing on the screens saved nothing.
    QStringList storedRows()
    {
        return rows("SELECT * FROM SALES ORDER BY BILL_NO, SL") + rows("SELECT * FROM DSALE ORDER BY BILL_NO")
               + rows("SELECT * FROM DNMK ORDER BY DR_NAME") + rows("SELECT * FROM BNMK ORDER BY TEST_NAME");
    }
    void expectNothingSaved() { EXPECT_EQ(storedRows(), stored_); }

    // The delete screen showing bill 1.
    FRMBILLD* deleteScreenOnBill1()
    {
        FRMBILLD* f = openDelete();
        if (!f)
            return nullptr;
        f->TXTRDT->setFocus();
        f->TXTRDT->selectAll();
        typeKeys("05032024");
        pressKey(Qt::Key_Return);
        typeKeys("17");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->loadedBillNo(), 1);
        return f;
    }
    rm* openCancel()
    {
        auto* f = qobject_cast<rm*>(Forms().show(forms::rm));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    rm* cancelScreenOnBill1()
    {
        rm* f = openCancel();
        if (!f)
            return nullptr;
        typeKeys("1");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->loadedBillNo(), 1);
        return f;
    }
    // Puts the grid's current cell on a line and column with the grid focused. The delete
    // screen's total box, left by a click, hands the focus to the discount box first.
    static void gridAt(BillScreen* f, int row, int col)
    {
        if (f->LBLTOT->hasFocus())
            f->MF2->setFocus(Qt::MouseFocusReason);
        f->MF2->setFocus();
        f->MF2->setCell(row, col);
    }

    QStringList stored_;
};

}  // namespace

// ---- the delete screen -----------------------------------------------------------------------

TEST_F(StoredBillKeys, DeleteScreenHeaderAndTotalsWorkOnTheScreenOnly)
{
    FRMBILLD* f = deleteScreenOnBill1();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtname->text(), "RAVI");

    // The title list gives the sex mark, the age-unit list goes in front of it.
    f->txtyfm->clear();
    f->txtmr->setFocus();
    f->txtmr->selectAll();
    typeKeys("m");
    EXPECT_TRUE(f->List4->isVisible());
    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtmr->text(), "Miss ");  // the fixed titles end in a blank
    EXPECT_EQ(f->txtyfm->text(), "/F");  // an empty box gets the sex alone
    EXPECT_EQ(focus(), f->txtname);
    f->txtage->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->List2);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), "Months/F");

    // The gross total typed, then the discount and the amount paid: each Enter reckons the
    // totals and moves on, the last one to DELETE.
    f->LBLTOT->setFocus();
    typeKeys("500");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->txtdisp);
    EXPECT_EQ(f->BILL_GROSS, 500);
    f->txtdisp->selectAll();
    typeKeys("100");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->txtpay);
    EXPECT_EQ(f->LBLDISTOT->text().trimmed(), "450.00");  // the stored collection charge counts
    f->txtpay->selectAll();
    typeKeys("500");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->lblrefund->text().trimmed(), "50.00");
    EXPECT_EQ(f->lbldue->text().trimmed(), "");
    EXPECT_EQ(focus(), f->Command6);

    // F2 in the discount box is the bill screen's save key: here it saves nothing.
    f->txtdisp->setFocus();
    pressKey(Qt::Key_F2);
    expectNothingSaved();

    // DELETE still asks about the bill as stored, whatever the boxes now show.
    prompts.answer("DELETE BILL\n\nBILL NO 1, REF. NO 17 OF 05/03/2024\nRAVI\nMONEY TAKEN ON THE BILL: Rs.150.50\n\n"
                       + deletedAndKeptText(Edition::Barcode),
                   false);
    f->Command6->click();
    prompts.verifyDone();
    expectNothingSaved();
}

TEST_F(StoredBillKeys, DeleteScreenSupervisorPasswordLetsTheBillNumberShowAnotherBill)
{
    sql(QStringLiteral("UPDATE RPT SET DPASS = ?"), {makePasswordHash(QStringLiteral("Sup3r"))});
    FRMBILLD* f = deleteScreenOnBill1();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->txtkot->isReadOnly());
    EXPECT_FALSE(f->Frame1->isVisible());

    f->txtname->setFocus();
    pressKey(Qt::Key_F10);
    ASSERT_EQ(focus(), f->TXTPASS);
    typeKeys("super");
    prompts.expect("YOUR ARE NOT AUTHORISED");
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->txtkot->isReadOnly());
    typeKeys("Sup3r");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->txtkot) << (focus() ? focus()->objectName().toStdString() : std::string("none"));
    EXPECT_FALSE(f->txtkot->isReadOnly());
    EXPECT_FALSE(f->Frame1->isVisible());

    // A number typed turns DELETE off until Enter shows that bill; DELETE then acts on it.
    typeKeys("2");
    EXPECT_FALSE(f->Command6->isEnabled());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->loadedBillNo(), 2);
    EXPECT_EQ(f->txtname->text(), "SITA");
    EXPECT_EQ(focus(), f->Command6);
    EXPECT_TRUE(f->txtkot->isReadOnly());
    prompts.answer("DELETE BILL\n\nBILL NO 2, REF. NO 18 OF 05/03/2024\nSITA\nMONEY TAKEN ON THE BILL: Rs.150.50\n\n"
                       + deletedAndKeptText(Edition::Barcode),
                   false);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    expectNothingSaved();
}

TEST_F(StoredBillKeys, DeleteScreenGridTakesTestsAndDeletesLinesOnTheScreenOnly)
{
    FRMBILLD* f = deleteScreenOnBill1();
    ASSERT_TRUE(f);
    // The line after the bill's last one holds the end marker, which takes no key.
    EXPECT_EQ(f->MF2->TextMatrix(3, 1), "NO");
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Return}) {
        gridAt(f, 3, 1);
        prompts.expect("MF2 KEYPRESS");
        pressKey(key);
        prompts.verifyDone();
        EXPECT_EQ(focus(), f->LBLTOT);
        EXPECT_FALSE(f->TEXT2->isVisible());
        EXPECT_EQ(f->MF2->TextMatrix(3, 1), "NO");
    }
    // Esc in the grid leaves nothing.
    gridAt(f, 1, 1);
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(Forms().isLoaded(forms::FRMBILLD));

    // A test typed on the line after the marker: the editor and the test list work, the line
    // is filled at the test's general price and the total follows.
    gridAt(f, 4, 1);
    typeKeys("hae");
    ASSERT_EQ(focus(), f->TEXT2);
    EXPECT_TRUE(f->List1->isVisible());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(4, 1), "HAEMOGLOBIN");
    EXPECT_EQ(f->MF2->TextMatrix(4, 3), "62.5");  // not the CGS price of the bill's type
    // The line's amount is quantity times rate to the rupee, a half away from zero: 63.
    EXPECT_EQ(f->LBLTOT->text().trimmed(), "363.00");

    // F7 on line 1 moves the lines below up, the marker with them, and reckons the total.
    gridAt(f, 1, 1);
    pressKey(Qt::Key_F7);
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), "BS");
    EXPECT_EQ(f->MF2->TextMatrix(2, 1), "NO");
    EXPECT_EQ(f->MF2->TextMatrix(3, 1), "HAEMOGLOBIN");
    EXPECT_EQ(f->LBLTOT->text().trimmed(), "243.00");
    // F12 marks no commission on a stored bill's line.
    gridAt(f, 1, 1);
    pressKey(Qt::Key_F12);
    EXPECT_EQ(f->MF2->TextMatrix(1, 9), "12");
    expectNothingSaved();

    // The group list narrows the test list to the group's tests.
    ASSERT_TRUE(f->List5->isVisible());
    f->List5->setFocus();
    f->List5->setCurrentRow(f->List5->count() - 1);  // LIPID PROFILE
    pressKey(Qt::Key_Return);
    EXPECT_EQ(entries(f->List1), (QStringList{"CHOLESTEROL", "TRIGLYCERIDES"}));
    EXPECT_EQ(focus(), f->MF2);
}

TEST_F(StoredBillKeys, DeleteScreenDoctorBoxAndEscape)
{
    FRMBILLD* f = deleteScreenOnBill1();
    ASSERT_TRUE(f);
    // The doctor is picked from the list, which Enter opens once Backspace has forgotten the
    // bill's doctor; the grid follows.
    f->TXTINV->setFocus();
    f->TXTINV->selectAll();
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(f->DLIST->isVisible());
    const auto anil = f->DLIST->findItems("ANIL KUMAR", Qt::MatchExactly);
    ASSERT_FALSE(anil.isEmpty());
    f->DLIST->setCurrentItem(anil.first());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), "Dr. ANIL KUMAR");
    EXPECT_EQ(f->BILL_DRCP, 14);
    EXPECT_EQ(focus(), f->MF2);

    // Entered again, the collection-centre box shows the bill's own.
    f->TXTSAMP->setFocus();
    EXPECT_EQ(f->TXTSAMP->text(), "CGS");
    // F3 there opens the collection-centre master for an ADM user only.
    struct Case {
        const char* type;
        bool opens;
    };
    for (const Case& c : {Case{"SADM", false}, Case{"ADM", true}}) {
        SCOPED_TRACE(c.type);
        G().CUR_USER_TYPE = QString::fromLatin1(c.type);
        f->TXTSAMP->setFocus();
        if (!c.opens)
            prompts.expect("You  are not Authorised");
        pressKey(Qt::Key_F3);
        prompts.verifyDone();
        EXPECT_EQ(Forms().isLoaded(QStringLiteral("frmuna")), c.opens);
    }
    showActive(f);

    // Esc in the name box leaves at once, with no question, for the main screen.
    f->txtname->setFocus();
    pressKey(Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMBILLD));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
    expectNothingSaved();
}

// ---- the cancellation screen -----------------------------------------------------------------

TEST_F(StoredBillKeys, CancelScreenLoadsTheBillWhenTheNumberBoxIsLeftWithLinesInCodeOrder)
{
    sql("UPDATE SALES SET T_CODE = 9 WHERE BILL_NO = 1 AND ITEM = 'ALP'");
    sql("UPDATE SALES SET T_CODE = 3 WHERE BILL_NO = 1 AND ITEM = 'BS'");
    rm* f = openCancel();
    ASSERT_TRUE(f);
    ASSERT_EQ(focus(), f->txtkot);
    // Leaving the empty box names no bill.
    f->TXTRDT->setFocus();
    f->txtkot->setFocus();
    typeKeys("1");
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(f->loadedBillNo(), 1);
    EXPECT_EQ(f->txtname->text(), "RAVI");
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), "BS");
    EXPECT_EQ(f->MF2->TextMatrix(1, 8), "3");
    EXPECT_EQ(f->MF2->TextMatrix(2, 1), "ALP");
    EXPECT_EQ(f->MF2->TextMatrix(2, 8), "9");
    EXPECT_TRUE(f->Command3->isEnabled());

    // A number no bill has, left by a click elsewhere: told once.
    f->txtkot->setFocus();
    f->txtkot->selectAll();
    typeKeys("99");
    prompts.expect("BILL/REG. NO NOT FOUND");
    f->TXTRDT->setFocus();
    prompts.verifyDone();
    EXPECT_EQ(f->loadedBillNo(), 0);
    f->TXTRDT->setFocus();
    prompts.verifyDone();

    // Enter on a number shows its bill and moves to PRINT PREVIEW.
    f->txtkot->setFocus();
    f->txtkot->selectAll();
    typeKeys("2");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->loadedBillNo(), 2);
    EXPECT_EQ(focus(), f->Command6);

    // Esc in the box does nothing; QUIT leaves with a number typed and not looked up, and
    // nothing is looked up on the way out.
    f->txtkot->setFocus();
    f->txtkot->selectAll();
    typeKeys("77");
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(f->txtkot->text(), "77");
    EXPECT_EQ(focus(), f->txtkot);
    f->Command2->click();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::rm));
    EXPECT_TRUE(Forms().isLoaded(forms::FRMUT));
}

TEST_F(StoredBillKeys, CancelScreenDateBoxTakesATypedDate)
{
    rm* f = cancelScreenOnBill1();
    ASSERT_TRUE(f);
    const QDate today = QDate::currentDate();
    struct Case {
        QString typed;
        QString shown;  // empty: refused
    };
    const Case cases[] = {
        {"05", dmySlash(QDate(today.year(), today.month(), 5))},
        {"05/03", dmySlash(QDate(today.year(), 3, 5))},
        {"05/03/2024", "05/03/2024"},
        {"31/02/2024", {}},
        {"5/3/2024", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        f->TXTRDT->show();
        f->TXTRDTW->hide();
        f->TXTRDT->setText("01/01/2020");
        f->TXTRDT->setFocus();
        typeKeys(c.typed);
        ASSERT_EQ(focus(), f->TXTRDTW);
        EXPECT_FALSE(f->TXTRDT->isVisible());
        if (c.shown.isEmpty())
            prompts.expect("DATE IS NOT CORRECT");
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        if (c.shown.isEmpty()) {
            EXPECT_EQ(focus(), f->TXTRDTW);
            EXPECT_EQ(f->TXTRDTW->text(), c.typed);
            EXPECT_EQ(f->TXTRDT->text(), "01/01/2020");
        } else {
            EXPECT_EQ(f->TXTRDT->text(), c.shown);
            EXPECT_TRUE(f->TXTRDT->isVisible());
            EXPECT_EQ(focus(), f->txtname);
        }
    }
    // Enter in the date box itself only moves on.
    f->TXTRDT->show();
    f->TXTRDTW->hide();
    f->TXTRDT->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->txtname);
}

TEST_F(StoredBillKeys, CancelScreenHeaderGridAndTotalsChangeOnlyTheScreen)
{
    rm* f = cancelScreenOnBill1();
    ASSERT_TRUE(f);
    // Name, sample, doctor list, grid: the header's Enter chain.
    f->txtname->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTSAMP);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->DLIST);
    // Nothing fills the doctor list here, and F3 in it adds no doctor.
    EXPECT_EQ(f->DLIST->count(), 0);
    pressKey(Qt::Key_F3);
    EXPECT_EQ(focus(), f->DLIST);
    EXPECT_EQ(f->DLIST->count(), 0);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->MF2);

    // The grid: a quantity typed reckons the line and the total; F7 deletes a line.
    gridAt(f, 1, 2);
    typeKeys("2");
    ASSERT_EQ(focus(), f->TEXT2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(1, 4), "240");
    EXPECT_EQ(f->LBLTOT->text().trimmed(), "420.00");
    gridAt(f, 1, 1);
    pressKey(Qt::Key_F7);
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), "BS");
    EXPECT_EQ(f->LBLTOT->text().trimmed(), "180.00");
    // Esc in the grid leaves nothing.
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(Forms().isLoaded(forms::rm));

    // Discount and payment reckon the totals and lead to PRINT PREVIEW.
    f->txtdisp->setFocus();
    f->txtdisp->selectAll();
    typeKeys("20");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->txtpay);
    EXPECT_EQ(f->LBLDISTOT->text().trimmed(), "210.00");  // 180 less 20 and the stored collection charge 50
    f->txtpay->selectAll();
    typeKeys("100");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->lbldue->text().trimmed(), "110.00");
    EXPECT_EQ(focus(), f->Command6);
    // The total is only shown here.
    EXPECT_TRUE(f->LBLTOT->isReadOnly());
    expectNothingSaved();

    // CANCEL marks the stored bill only: its lines and amounts stay as stored.
    prompts.answer("CANCELLATION CONFIRMED\n\nBILL NO 1, REF. NO 17 OF 05/03/2024\nRAVI\nMONEY TAKEN ON THE BILL: Rs.150.50",
                   true);
    prompts.expect("BILL IS CANCELLED SUCCESSFULY");
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT ITEM || '/' || CAST(AMOUNT AS INTEGER) || '/' || RPT_REM FROM SALES WHERE BILL_NO = 1 "
                     "ORDER BY SL"),
              (QStringList{"ALP/120/CANCELLED", "BS/180/CANCELLED"}));
}

TEST_F(StoredBillKeys, CancelScreenPasswordAndEscape)
{
    sql(QStringLiteral("UPDATE RPT SET DPASS = ?"), {makePasswordHash(QStringLiteral("Sup3r"))});
    rm* f = cancelScreenOnBill1();
    ASSERT_TRUE(f);
    f->txtname->setFocus();
    pressKey(Qt::Key_F10);
    ASSERT_EQ(focus(), f->TXTPASS);
    EXPECT_TRUE(f->Frame1->isVisible());
    // A wrong password is told and stays typed, to be put right.
    typeKeys("Sup3");
    prompts.expect("YOUR ARE NOT AUTHORISED");
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(f->TXTPASS->text(), "Sup3");
    EXPECT_EQ(focus(), f->TXTPASS);
    typeKeys("r");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->txtkot);
    EXPECT_FALSE(f->Frame1->isVisible());

    f->txtname->setFocus();
    pressKey(Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::rm));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
    expectNothingSaved();
}
