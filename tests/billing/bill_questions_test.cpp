// The questions of the bill screens whose Yes charges or removes something, the way the
// Down key enters a pick list, QUIT with a bill half typed, and the totals of a stored bill
// following every change of its lines.
#include "billing/StoredBillFixture.h"

#include "billing/BillDelete.h"
#include "billing/FRMBILLD.h"
#include "billing/FRMBILLed.h"
#include "common/FormNames.h"

#include <QPushButton>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {
const QString kAgain = QStringLiteral("ALKALINE PHOSPHATASE IS ALREADY ON THE BILL (LINE 1). ADD IT AGAIN");
const QString kQuit = QStringLiteral("DO WANT TO QUIT ");
}  // namespace

// An Enter pressed out of habit on "ADD IT AGAIN" must not bill the test twice.
TEST_F(BillFormTest, AddingATestAgainIsAskedWithNoAsTheDefault)
{
    FRMBILL* f = open();
    readyForTests(f);
    typeKeys(QStringLiteral("alk"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("alk"));
    prompts.answer(kAgain, false);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{kAgain});
    EXPECT_TRUE(f->MF2->TextMatrix(2, 1).isEmpty());
    EXPECT_EQ(f->LBLTOT->text(), QStringLiteral("150.00"));
}

// The Down key of a box enters its list on the entry the list shows, or on the first entry
// when it shows none; it never jumps past one, whatever another box of the screen matched.
TEST_F(BillFormTest, DownEntersThePickListOnTheEntryItShows)
{
    FRMBILL* f = open();
    readyForTests(f);

    // A letter typed and taken back leaves the test list open showing no entry: Down enters
    // it on the first.
    typeKeys(QStringLiteral("t"));
    pressKey(Qt::Key_Backspace);
    ASSERT_TRUE(f->List1->isVisible());
    ASSERT_EQ(highlightedEntry(f->List1), QString());
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->List1);
    EXPECT_EQ(f->List1->currentRow(), 0);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("ALKALINE PHOSPHATASE|1|150|150|0"));

    // A name typed highlights its test: Down lands on it and Enter there bills it.
    typeKeys(QStringLiteral("phor"));
    ASSERT_EQ(f->List1->currentItem()->text(), QStringLiteral("PHOSPHORUS"));
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->List1);
    EXPECT_EQ(f->List1->currentItem()->text(), QStringLiteral("PHOSPHORUS"));
    // From there the list's own Down moves one entry.
    pressKey(Qt::Key_Down);
    EXPECT_EQ(f->List1->currentItem()->text(), QStringLiteral("TRIGLYCERIDES"));
    pressKey(Qt::Key_Up);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 2), QStringLiteral("PHOSPHORUS|1|200|200|0"));

    // The doctor list, closed, opens on " SELF" though the test list matched its fourth entry.
    ASSERT_GT(f->I1, 1);
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->DLIST);
    EXPECT_EQ(f->DLIST->currentRow(), 0);
    // The sales-person box opens the same list the same way.
    f->DLIST->hide();
    f->TXT_SALES_PER->setFocus();
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->DLIST);
    EXPECT_EQ(f->DLIST->currentRow(), 0);
    f->DLIST->hide();

    // A doctor typed: Down lands on the one highlighted.
    f->SEL_TEXT.clear();
    f->TXTINV->setFocus();
    typeKeys(QStringLiteral("anil"));
    ASSERT_NE(f->DLIST->currentItem(), nullptr);
    ASSERT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("ANIL KUMAR"));
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->DLIST);
    EXPECT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("ANIL KUMAR"));
}

// QUIT drops what is typed only when the user says so, as the window's X does.
TEST_F(BillFormTest, QuitAsksBeforeDroppingABillBeingTyped)
{
    FRMBILL* f = open();
    readyForTests(f);
    typeKeys(QStringLiteral("alk"));
    pressKey(Qt::Key_Return);

    f->Command2->setFocus();
    prompts.answer(kQuit, false);
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    // Yes throws the bill away: Enter alone keeps it.
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{kQuit});
    flushDeletes();
    ASSERT_TRUE(Forms().isLoaded(FRMBILL::Name));
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("ALKALINE PHOSPHATASE|1|150|150|0"));
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("FRMUT")));

    prompts.answer(kQuit, true);
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMBILL::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMUT")));
}

// Removing or adding a line of a stored bill shows the new total, discount, net and the due
// or refund at once, not only after the discount box is passed.
TEST_F(StoredBillScreenTest, TheTotalsFollowEveryLineChangeOfAStoredBill)
{
    storeBill();
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->LBLTOT->text(), "210.00");
    ASSERT_EQ(f->lbldue->text(), "110.00");
    // A discount typed without Enter counts with the next line change too.
    f->txtdisp->setText(QStringLiteral("10"));

    // ALP goes: 60 less 10 is 50, of which 100 was paid: 50 to give back.
    f->MF2->setFocus();
    f->MF2->setCell(1, 1);
    pressKey(Qt::Key_F7);
    EXPECT_EQ(f->LBLTOT->text(), "60.00");
    EXPECT_EQ(f->LBLDISTOT->text(), "50.00");
    EXPECT_EQ(f->lblrefund->text(), "50.00");
    EXPECT_EQ(f->lbldue->text(), "");

    // TSH comes: 460 less 10, 350 still due.
    f->MF2->setCell(2, 1);
    typeKeys(QStringLiteral("tsh"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->LBLTOT->text(), "460.00");
    EXPECT_EQ(f->LBLDISTOT->text(), "450.00");
    EXPECT_EQ(f->lbldue->text(), "350.00");
    EXPECT_EQ(f->lblrefund->text(), "");

    // A quantity changed: two TSH make 860 less 10.
    f->MF2->setCell(2, 2);
    typeKeys(QStringLiteral("2"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->LBLTOT->text(), "860.00");
    EXPECT_EQ(f->lbldue->text(), "750.00");
}

class DeleteQuestions : public StoredBillScreenTest {};

// On the delete screen Enter walks from the amount paid onto DELETE, so one Enter more must
// not delete the bill.
TEST_F(DeleteQuestions, DeletingABillIsAskedWithNoAsTheDefault)
{
    storeBill();
    auto* f = qobject_cast<FRMBILLD*>(Forms().show(forms::FRMBILLD));
    ASSERT_TRUE(f);
    showActive(f);
    f->TXTRDT->setText(QStringLiteral("05/03/2024"));
    f->TXTREF->setFocus();
    typeKeys(QStringLiteral("17"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->Command6);
    const QString question = QStringLiteral("DELETE BILL\n\nBILL NO 57, REF. NO 17 OF 05/03/2024\nRAVI\n"
                                            "MONEY TAKEN ON THE BILL: Rs.100.00\n\n") +
                             deletedAndKeptText(Edition::Barcode);
    prompts.answer(question, false);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{question});
    EXPECT_EQ(storedLines().size(), 2);
}

class OlderEditionModify : public StoredBillScreenTest {
protected:
    Edition edition() const override { return Edition::Sms; }
};

// The older edition's modification screen deletes the loaded bill from its button.
TEST_F(OlderEditionModify, DeletingTheLoadedBillIsAskedWithNoAsTheDefault)
{
    storeBill();
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_TRUE(f->CMDDEL);
    f->CMDDEL->setFocus();
    const QString question = QStringLiteral("ARE YOU SURE TO DELETE THIS BILL\nMONEY TAKEN ON THE BILL: Rs.100.00");
    prompts.answer(question, false);
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{question});
    EXPECT_EQ(storedLines().size(), 2);
}
