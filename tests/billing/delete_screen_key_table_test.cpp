// The bill-delete screen driven through its key table with a stored bill shown, and what its
// keys do that the table's outcomes do not show: where the focus opens, what an unknown
// reference tells, the collection-centre box and its list, the price of a test added, and
// the total box handing the focus on however it is left.
#include "billing/BillFormFixture.h"

#include "billing/FRMBILLD.h"
#include "billing/SampleDraft.h"
#include "common/FormNames.h"
#include "common/HandOver.h"
#include "platform/widgets/TypeAhead.h"

#include "support/BillKeyTable.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include <functional>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class FRMBILLDKeyTable : public BillFormTest {
protected:
    void SetUp() override
    {
        BillFormTest::SetUp();
        // Bill 1, reference 17 of 05/03/2024: ALP 120 and BS 180 on a CGS bill.
        BillDraft d = sampleDraft();
        d.billNo = QStringLiteral("1");
        const SaveResult r = saveBill(programDb(), d, SaveOptions{});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        sql("INSERT INTO SAMPS (UN_NO, UN_NAME) VALUES (1, 'RURAL CAMP  '), (2, 'CITY CENTRE'), (3, 'CITY NORTH')");
    }
    // The screen showing bill 1, found by its reference and date.
    FRMBILLD* onBill1()
    {
        FRMBILLD* f = openDelete();
        if (!f)
            return nullptr;
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        f->TXTREF->setFocus();
        f->TXTREF->selectAll();
        typeKeys(QStringLiteral("17"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->loadedBillNo(), 1);
        return f;
    }
};

}  // namespace

TEST_F(FRMBILLDKeyTable, EveryKeyOfTheTableDoesWhatItsRowSays)
{
    KeyTableScreen screen;
    screen.open = [this]() -> BillScreen* { return onBill1(); };
    screen.before = [](BillScreen* f, const KeyRow& row) {
        // The first Enter in the empty centre box is the one that shows the list.
        if (row.place == QLatin1String("TXTSAMP") && row.key == Qt::Key_Return) {
            G().SAMPLE_TXT.clear();
            f->TXTSAMP->clear();
        }
        // Backspace forgets the bill's doctor: the next Enter opens the doctor list.
        if (row.place == QLatin1String("TXTINV") && row.does == KeyDoes::OpensList && row.mends.isEmpty()) {
            f->TXTINV->end(false);
            pressKey(Qt::Key_Backspace);
        }
        // A letter typed over the bill's doctor, which the box is entered with selected.
        if (row.place == QLatin1String("TXTINV") && row.does == KeyDoes::OpensList && !row.mends.isEmpty())
            typeKeys(QStringLiteral("r"));
        // The first free line, below the end mark, nothing typed on it.
        if (endsLinesOnEmptyName(row)) {
            f->MF2->setFocus();
            f->MF2->setCell(4, 1);
        }
        // A test not on the bill searched on the first free line, below the end mark.
        if (row.place == QLatin1String("TEXT2:1") || row.place == QLatin1String("List1")) {
            f->MF2->setFocus();
            f->MF2->setCell(4, 1);
            typeKeys(QStringLiteral("hae"));
            if (row.place == QLatin1String("List1")) {
                pressKey(Qt::Key_Down);
                const auto found = f->List1->findItems(QStringLiteral("HAEMOGLOBIN"), Qt::MatchExactly);
                if (!found.isEmpty())
                    f->List1->setCurrentItem(found.first());
            }
        }
        // A pick list is entered from its box; here it is opened with the focus.
        for (QListWidget* list : {f->SAMPLIST.get(), f->DLIST.get(), f->List2})
            if (row.place == list->objectName()) {
                list->show();
                list->setFocus();
            }
    };
    screen.close = [](BillScreen*) { Forms().unload(forms::FRMBILLD); };
    driveKeyTable(prompts, deleteScreenKeys(), screen);
}

TEST_F(FRMBILLDKeyTable, OpensInTheReferenceBoxAndTellsAReferenceThatNamesNoBill)
{
    FRMBILLD* f = openDelete();
    ASSERT_TRUE(f);
    EXPECT_EQ(focus(), f->TXTREF);
    // The date box is one Up arrow away, and Enter there leads back to the reference.
    pressKey(Qt::Key_Up);
    ASSERT_EQ(focus(), f->TXTRDT);
    f->TXTRDT->selectAll();
    typeKeys(QStringLiteral("05032024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTREF);

    // A reference no bill of the day has, and an empty box: the same message, the focus back
    // in the reference box, and DELETE has nothing to act on.
    for (const QString typed : {QStringLiteral("99"), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        f->TXTREF->selectAll();
        typeKeys(typed);
        if (typed.isEmpty())
            f->TXTREF->clear();
        prompts.expect(QStringLiteral("REF NO NOT FOUND"));
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        EXPECT_EQ(focus(), f->TXTREF);
        EXPECT_EQ(f->loadedBillNo(), 0);
        EXPECT_FALSE(f->Command6->isEnabled());
    }
    // The reference of the day's bill shows it.
    typeKeys(QStringLiteral("17"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->loadedBillNo(), 1);
    EXPECT_EQ(focus(), f->Command6);
    // The name box turns every letter typed into a capital, whatever the capitals setting.
    setSetting(QStringLiteral("D_NM_CP"), 0);
    f->txtname->setFocus();
    f->txtname->selectAll();
    typeKeys(QStringLiteral("sita k"));
    EXPECT_EQ(f->txtname->text(), "SITA K");
}

TEST_F(FRMBILLDKeyTable, TheCentreBoxOffersTheCentresAndATestAddedTakesItsGeneralPrice)
{
    FRMBILLD* f = onBill1();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Label16->text(), "Sample From");
    EXPECT_EQ(entries(f->SAMPLIST), (QStringList{" ", "CITY CENTRE", "CITY NORTH", "RURAL CAMP"}));

    // The box emptied: the first Enter shows the list on its first entry and stays in the box.
    f->TXTSAMP->setFocus();
    f->TXTSAMP->selectAll();
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Backspace);
    ASSERT_EQ(f->TXTSAMP->text(), "");
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->SAMPLIST->isVisible());
    EXPECT_EQ(f->SAMPLIST->currentRow(), 0);
    ASSERT_EQ(focus(), f->TXTSAMP);

    // Typing looks through the centres; a letter no centre goes on with is refused.
    typeKeys(QStringLiteral("city n"));
    EXPECT_EQ(f->TXTSAMP->text(), "city n");
    EXPECT_EQ(f->SAMPLIST->currentRow(), 2);
    typeKeys(QStringLiteral("x"));
    EXPECT_EQ(f->TXTSAMP->text(), "city n");
    EXPECT_EQ(f->SAMPLIST->currentRow(), 2);
    // Backspace takes the last letter off the text without its trailing blank.
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->TXTSAMP->text(), "cit");
    // Enter takes the centre the list shows, as the centre master holds it.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTSAMP->text(), "CITY NORTH");
    EXPECT_FALSE(f->SAMPLIST->isVisible());
    EXPECT_EQ(focus(), f->txtmr);

    // Enter in the empty box once more goes on without a centre: the list opens by Enter only
    // the first time, and a centre it no longer shows is not taken.
    f->TXTSAMP->setFocus();
    G().SAMPLE_TXT.clear();
    f->TXTSAMP->clear();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTSAMP->text(), "");
    EXPECT_EQ(focus(), f->txtmr);

    // The bill is a CGS bill; a test added to it is billed at its general price.
    f->MF2->setFocus();
    f->MF2->setCell(4, 1);
    typeKeys(QStringLiteral("hae"));
    ASSERT_EQ(focus(), f->TEXT2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(4, 1), "HAEMOGLOBIN");
    EXPECT_EQ(f->MF2->TextMatrix(4, 3), "62.5");
    // The amount is quantity times rate to the rupee, a half away from zero.
    EXPECT_EQ(f->MF2->TextMatrix(4, 4), "63");
}

TEST_F(FRMBILLDKeyTable, TheTotalBoxTakesTheGrossAndHandsTheFocusToTheDiscountHoweverItIsLeft)
{
    FRMBILLD* f = onBill1();
    ASSERT_TRUE(f);
    // A click on the grid, or Tab, from the total box: the gross typed is taken and the
    // discount box is next.
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"click on the grid", [f] { f->MF2->setFocus(Qt::MouseFocusReason); }},
        {"Tab", [] { pressKey(Qt::Key_Tab); }},
        {"Shift+Tab", [] { pressKey(Qt::Key_Tab, Qt::ShiftModifier); }},
    };
    int gross = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        f->LBLTOT->setFocus();
        f->LBLTOT->selectAll();
        typeKeys(QString::number(++gross));
        c.leave();
        QApplication::processEvents();
        EXPECT_EQ(focus(), f->txtdisp);
        EXPECT_EQ(f->BILL_GROSS, gross);
        EXPECT_EQ(f->LBLTOT->text().trimmed(), QString::number(gross) + ".00");
    }
    // The screen closing from the total box closes: nothing holds it back.
    f->LBLTOT->setFocus();
    f->Command2->click();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMBILLD));
}

TEST_F(FRMBILLDKeyTable, TheDoctorBoxSearchesNothingAndLeadsToTheFirstLine)
{
    FRMBILLD* f = onBill1();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->TXTINV->text(), "Dr. RAMAN");
    f->TXTINV->setFocus();
    f->TXTINV->end(false);
    // Letters are typed as in any box: no list opens and no doctor is chosen by them.
    typeKeys(QStringLiteral("xy"));
    EXPECT_EQ(f->TXTINV->text(), "Dr. RAMANxy");
    EXPECT_FALSE(f->DLIST->isVisible());
    // Backspace deletes as usual and forgets the doctor: Enter opens the list, on the bill's
    // doctor since what the box holds names none, and the box keeps what was typed until one
    // is taken.
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->TXTINV->text(), "Dr. RAMANx");
    EXPECT_TRUE(f->SEL_TEXT.isEmpty());
    EXPECT_EQ(f->DLIST_FLAG, 0);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->DLIST.ifMade());
    EXPECT_EQ(currentEntry(f->DLIST), "RAMAN");
    EXPECT_EQ(f->TXTINV->text(), "Dr. RAMANx");
    // Enter in the list takes the doctor with the commission new lines carry, and the cursor
    // goes to the first line's test name.
    f->DLIST->setCurrentRow(f->DLIST->row(f->DLIST->findItems(QStringLiteral("ANIL KUMAR"), Qt::MatchExactly).first()));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), "Dr. ANIL KUMAR");
    EXPECT_EQ(f->BILL_DRCP, 14);
    EXPECT_FALSE(f->DLIST->isVisible());
    ASSERT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 1);
    EXPECT_EQ(f->MF2->Col(), 1);
    // Enter in the box keeps that doctor and goes to the first line again.
    f->MF2->setCell(3, 2);
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), "Dr. ANIL KUMAR");
    EXPECT_EQ(f->BILL_DRCP, 14);
    ASSERT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 1);
    EXPECT_EQ(f->MF2->Col(), 1);
    // Backspace, then Enter: the list opens on the doctor taken last.
    f->TXTINV->setFocus();
    f->TXTINV->end(false);
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->DLIST.ifMade());
    EXPECT_EQ(currentEntry(f->DLIST), "ANIL KUMAR");

    // With overtype switched on (by the report forms), a character typed replaces the one
    // after the caret; a blank, and a key at the end of the text, are inserted.
    H().KEY_FLAG = -1;
    f->DLIST->hide();
    f->TXTINV->setFocus();
    f->TXTINV->setText(QStringLiteral("Dr. ANIL"));
    f->TXTINV->setCursorPosition(4);
    typeKeys(QStringLiteral("E"));
    EXPECT_EQ(f->TXTINV->text(), "Dr. ENIL");
    typeKeys(QStringLiteral(" "));
    EXPECT_EQ(f->TXTINV->text(), "Dr. E NIL");
    f->TXTINV->end(false);
    typeKeys(QStringLiteral("A"));
    EXPECT_EQ(f->TXTINV->text(), "Dr. E NILA");
    H().KEY_FLAG = 0;
    f->TXTINV->setCursorPosition(4);
    typeKeys(QStringLiteral("X"));
    EXPECT_EQ(f->TXTINV->text(), "Dr. XE NILA");
}

TEST_F(FRMBILLDKeyTable, TheScreenCarriesThePreviousRefFrameThatNothingWritesIn)
{
    FRMBILLD* f = onBill1();
    ASSERT_TRUE(f);
    auto* frame = f->findChild<QGroupBox*>(QStringLiteral("Frame2"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->title(), "Previous Ref");
    auto* refpp = frame->findChild<QLabel*>(QStringLiteral("lblrefpp"));
    ASSERT_NE(refpp, nullptr);
    EXPECT_TRUE(refpp->isVisible());
    // Its designed caption stands after a look-up too.
    EXPECT_EQ(refpp->text(), "Age/Serx");
    // At the top right, over nothing the screen shows.
    for (QWidget* w : f->findChildren<QWidget*>()) {
        if (w == frame || w == refpp || !w->isVisible() || w->parentWidget() != f)
            continue;
        EXPECT_FALSE(w->geometry().intersects(frame->geometry())) << w->objectName().toStdString();
    }
}

// Tab walks the screen in its own order: the header from the collection centre on, the grid
// with the profile list beside it, the date and the reference, the discount and the amount
// paid, DELETE and QUIT, and round again. The boxes that only show the stored bill are passed
// by, and so is the total box, which leads into the discount however it is left (Shift+Tab
// from the discount would bounce straight back); QUIT takes the focus without closing.
TEST_F(FRMBILLDKeyTable, TabWalksTheScreenInItsOwnOrder)
{
    FRMBILLD* f = onBill1();
    ASSERT_TRUE(f);
    ASSERT_EQ(focus(), f->Command6);
    const QList<QWidget*> order{f->Command2, f->TXTSAMP, f->txtmr,   f->txtname, f->TXTINV,
                                f->txtage,   f->txtyfm,  f->MF2,     f->List5.get(), f->TXTRDT,
                                f->TXTREF,   f->txtdisp, f->txtpay,  f->Command6, f->Command2};
    QStringList walked, expected;
    for (QWidget* w : order)
        expected << w->objectName();
    for (qsizetype i = 0; i < order.size(); ++i) {
        pressKey(Qt::Key_Tab);
        QApplication::processEvents();
        if (!Forms().isLoaded(forms::FRMBILLD)) {
            walked << QStringLiteral("(closed)");
            break;
        }
        walked << (focus() ? focus()->objectName() : QStringLiteral("(none)"));
        // A list a box opened on the way is left by its Esc-less way: the box takes Tab on.
        if (focus() == f->List4.ifMade())
            f->txtmr->setFocus();
    }
    EXPECT_EQ(walked, expected);
    // Backwards from the discount the total box is passed by as well.
    f->txtdisp->setFocus();
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focus(), f->TXTREF);
}
