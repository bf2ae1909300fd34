// The keys of the new-bill form's entry: the type-ahead boxes keep what they hold when they
// are entered again, Tab walks the form in its design order, and Esc on a bill begun asks
// with No as its default.
#include "billing/BillFormFixture.h"

#include "platform/widgets/TypeAhead.h"

#include <QTest>

#include <functional>

namespace kesta::test {
namespace {

const QString kQuit = QStringLiteral("DO WANT TO QUIT ");

// The box has the focus, shows the text with the caret at its end, and nothing is selected.
void expectEnteredWith(QLineEdit* box, const QString& text)
{
    EXPECT_EQ(QApplication::focusWidget(), box) << box->objectName().toStdString();
    EXPECT_EQ(box->text(), text) << box->objectName().toStdString();
    EXPECT_FALSE(box->hasSelectedText()) << box->objectName().toStdString();
    EXPECT_EQ(box->cursorPosition(), text.size()) << box->objectName().toStdString();
}

}  // namespace

// ---- type-ahead boxes ------------------------------------------------------------------------

// A type-ahead box entered again shows what it held with the caret at the end: the next key
// extends that text, and a key that nothing continues is refused, the box and what Enter
// takes as they were. A key never silently starts a new search over what the box shows: only
// the doctor and the sales person taken are entered selected, so that a name typed over them
// starts one, and a key no entry answers leaves them as they were.
TEST_F(BillFormTest, TypeAheadBoxesEnteredAgainKeepTheirTextAndTheNextKeyExtendsIt)
{
    setSetting(QStringLiteral("D_TEST_GP"), 1);
    setSetting(QStringLiteral("D_LIC_MOD"), 1);
    FRMBILL* f = open();

    // Patient type: "l", away with Tab and back with Shift+Tab; "a" makes "la".
    f->txtmob->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTSAMP);
    typeKeys(QStringLiteral("l"));
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(focus(), f->txtmr);
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    expectEnteredWith(f->TXTSAMP, QStringLiteral("l"));
    typeKeys(QStringLiteral("ax"));
    EXPECT_EQ(f->TXTSAMP->text(), QStringLiteral("la"));
    EXPECT_EQ(currentEntry(f->SAMPLIST), QStringLiteral("LAB"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTSAMP->text(), QStringLiteral("LAB"));
    ASSERT_EQ(focus(), f->txtmr);

    // Test group "ha", then the doctor "ra", which the list answers with its third entry,
    // RAMAN; back in the group box, "o" is refused after "ha", and Enter takes HAEMATOLOGY,
    // the group the box holds, not the third group.
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(focus(), f->TXTGP);
    typeKeys(QStringLiteral("ha"));
    ASSERT_EQ(currentEntry(f->List6), QStringLiteral("HAEMATOLOGY"));
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), f->TXTINV);
    typeKeys(QStringLiteral("ra"));
    ASSERT_EQ(currentEntry(f->DLIST), QStringLiteral("RAMAN"));
    pressKey(Qt::Key_Tab);
    expectEnteredWith(f->TXTGP, QStringLiteral("ha"));
    typeKeys(QStringLiteral("o"));
    EXPECT_EQ(f->TXTGP->text(), QStringLiteral("ha"));
    EXPECT_EQ(currentEntry(f->List6), QStringLiteral("HAEMATOLOGY"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTGP->text(), QStringLiteral("HAEMATOLOGY"));
    EXPECT_EQ(entries(f->List1), QStringList{"HAEMOGLOBIN"});
    ASSERT_EQ(focus(), f->MF2);

    // The doctor box kept "ra" (no doctor was taken yet): "m" makes "ram", not a new search
    // on "m", which ANIL KUMAR would answer first.
    f->TXTINV->setFocus();
    expectEnteredWith(f->TXTINV, QStringLiteral("ra"));
    typeKeys(QStringLiteral("m"));
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("ram"));
    EXPECT_EQ(currentEntry(f->DLIST), QStringLiteral("RAMAN"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->TXTINV->text(), QStringLiteral("Dr. RAMAN"));
    ASSERT_EQ(focus(), f->MF2);
    // The doctor taken stands selected: a key no doctor answers is refused and leaves it, and
    // Enter keeps the doctor.
    f->TXTINV->setFocus();
    ASSERT_EQ(focus(), f->TXTINV);
    EXPECT_EQ(f->TXTINV->selectedText(), QStringLiteral("Dr. RAMAN"));
    typeKeys(QStringLiteral("x"));
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. RAMAN"));
    EXPECT_EQ(f->TXTINV->selectedText(), QStringLiteral("Dr. RAMAN"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. RAMAN"));
    EXPECT_EQ(f->SEL_DOCTOR, QStringLiteral("RAMAN"));
    EXPECT_EQ(f->BILL_DRCP, 12);
    ASSERT_EQ(focus(), f->MF2);

    // Back in the group box the group shows; Backspace down to "H" and "o" make "Ho", which
    // HORMONES answers.
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Tab);
    expectEnteredWith(f->TXTGP, QStringLiteral("HAEMATOLOGY"));
    for (int i = 0; i < 10; ++i)
        pressKey(Qt::Key_Backspace);
    typeKeys(QStringLiteral("o"));
    EXPECT_EQ(f->TXTGP->text(), QStringLiteral("Ho"));
    EXPECT_EQ(currentEntry(f->List6), QStringLiteral("HORMONES"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(entries(f->List1), QStringList{"TSH"});
    ASSERT_EQ(focus(), f->MF2);

    // Sales person: "ee" takes SEEMA; entered again from the grid (F2) it stands selected, a
    // key no entry answers is refused and Enter keeps SEEMA rather than giving SELF.
    pressKey(Qt::Key_F2);
    ASSERT_EQ(focus(), f->TXT_SALES_PER);
    typeKeys(QStringLiteral("ee"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("SEEMA"));
    ASSERT_EQ(focus(), f->txtdisp);
    f->MF2->setFocus();
    pressKey(Qt::Key_F2);
    ASSERT_EQ(focus(), f->TXT_SALES_PER);
    EXPECT_EQ(f->TXT_SALES_PER->selectedText(), QStringLiteral("SEEMA"));
    typeKeys(QStringLiteral("x"));
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("SEEMA"));
    EXPECT_EQ(f->TXT_SALES_PER->selectedText(), QStringLiteral("SEEMA"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("SEEMA"));
    EXPECT_EQ(focus(), f->txtdisp);

    // A text the user selects whole still gives way to the key typed over it.
    f->TXTINV->setFocus();
    f->TXTINV->selectAll();
    typeKeys(QStringLiteral("kum"));
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("kum"));
    EXPECT_EQ(currentEntry(f->DLIST), QStringLiteral("ANIL KUMAR"));
}

// The doctor and the sales person taken on a new bill stand selected when their box is
// entered again, by Shift+Tab, Tab, F2 or the mouse: the letters typed start a new search
// instead of being added to the name shown, where no entry would hold them and every key
// would be refused without a sign. Enter takes what the new search shows.
TEST_F(BillFormTest, TypingOverTheDoctorOrSalesPersonTakenOnANewBillSearchesAfresh)
{
    setSetting(QStringLiteral("D_TEST_GP"), 1);
    setSetting(QStringLiteral("D_LIC_MOD"), 1);
    sql("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('MEERA', 'Dr.', 8)");
    struct Case {
        const char* what;
        bool salesPerson;
        std::function<void(FRMBILL*)> enter;
    };
    const Case cases[] = {
        {"doctor, Shift+Tab from the group box", false,
         [](FRMBILL* f) {
             f->TXTGP->setFocus();
             pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
         }},
        {"doctor, click", false,
         [](FRMBILL* f) {
             QTest::mouseClick(f->TXTINV, Qt::LeftButton, {}, QPoint(4, f->TXTINV->height() / 2));
             QApplication::processEvents();
         }},
        {"sales person, F2 in the grid", true,
         [](FRMBILL* f) {
             f->MF2->setFocus();
             pressKey(Qt::Key_F2);
         }},
        {"sales person, Tab from the group box", true,
         [](FRMBILL* f) {
             f->TXTGP->setFocus();
             pressKey(Qt::Key_Tab);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FRMBILL* f = open();
        QLineEdit* box = c.salesPerson ? f->TXT_SALES_PER : f->TXTINV;
        // The doctor, then the sales person, taken from the lists by typing.
        f->TXTINV->setFocus();
        typeKeys(QStringLiteral("ram"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->TXTINV->text(), "Dr. RAMAN");
        ASSERT_EQ(focus(), f->MF2);
        pressKey(Qt::Key_F2);
        ASSERT_EQ(focus(), f->TXT_SALES_PER);
        f->TXT_SALES_PER->selectAll();
        typeKeys(QStringLiteral("see"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->TXT_SALES_PER->text(), "SEEMA");
        const QString taken = box->text();

        c.enter(f);
        ASSERT_EQ(focus(), box);
        EXPECT_EQ(box->selectedText(), taken);
        typeKeys(QStringLiteral("ME"));
        EXPECT_EQ(box->text(), "ME");
        EXPECT_TRUE(f->DLIST->isVisible());
        EXPECT_EQ(highlightedEntry(f->DLIST), "MEERA");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(box->text(), "Dr. MEERA");
        EXPECT_NE(focus(), box);
        EXPECT_EQ(f->TXTINV->text(), c.salesPerson ? "Dr. RAMAN" : "Dr. MEERA");
        EXPECT_EQ(f->BILL_DRCP, c.salesPerson ? 12 : 8);
        Forms().unload(FRMBILL::Name);
        flushDeletes();
    }
}

// ---- tab order -------------------------------------------------------------------------------

// Tab walks the form in its design order, not along the Enter chain; Shift+Tab walks it back.
TEST_F(BillFormTest, TabWalksTheFormInItsDesignOrder)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the bill and reference number boxes are shown on a single PC only";
    for (const char* s : {"D_TEST_GP", "D_OTH_FLD_RPT", "D_MED_DT", "D_LIC_MOD"})
        setSetting(QString::fromLatin1(s), 1);
    FRMBILL* f = open();
    const QList<QWidget*> order{f->TXTRDT,  f->TXTMDT,   f->TXTREF,   f->TXTCOL_CH, f->txtmob,        f->TXTSAMP,
                                f->txtmr,   f->txtname,  f->txtage,   f->List2,     f->txtyfm,        f->TXTUHID,
                                f->MF2,     f->txtdisp,  f->txtpay,   f->Command6,  f->Command3,      f->Command2,
                                f->LBLTOT,  f->TXTINVD,  f->TXTINV,   f->TXTGP,     f->TXT_SALES_PER, f->cmd_clear,
                                f->SEND,    f->TXT_MSG};
    auto name = [](QWidget* w) {
        return !w ? QStringLiteral("nothing") : w->objectName().isEmpty() ? QString(w->metaObject()->className())
                                                                           : w->objectName();
    };
    f->TXTRDT->setFocus();
    ASSERT_EQ(focus(), f->TXTRDT);
    for (int i = 1; i <= order.size(); ++i) {
        pressKey(Qt::Key_Tab);
        // After the message box Tab comes round to the bill date (the bill number is locked).
        QWidget* expected = i < order.size() ? order.at(i) : order.first();
        ASSERT_EQ(focus(), expected) << "Tab from " << name(order.at(i - 1)).toStdString() << " reached "
                                     << name(focus()).toStdString();
    }
    ASSERT_EQ(focus(), f->TXTRDT);
    for (int i = order.size() - 1; i >= 0; --i) {
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(focus(), order.at(i)) << "Shift+Tab from " << name(order.at((i + 1) % order.size())).toStdString()
                                        << " reached " << name(focus()).toStdString();
    }

    // Tab out of the open cell editor goes on from the grid, not back to the top.
    f->MF2->setFocus();
    f->MF2->setCell(1, 1);
    typeKeys(QStringLiteral("b"));  // a test name begun: the editor opens over the cell
    ASSERT_EQ(focus(), f->TEXT2);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focus(), f->txtdisp);
    EXPECT_FALSE(f->TEXT2->isVisible());

    // Without the optional boxes Tab passes their places by.
    Forms().unload(FRMBILL::Name);
    flushDeletes();
    for (const char* s : {"D_TEST_GP", "D_OTH_FLD_RPT", "D_MED_DT"})
        setSetting(QString::fromLatin1(s), 0);
    f = open();
    f->TXTRDT->setFocus();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focus(), f->TXTREF);
    f->txtyfm->setFocus();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focus(), f->MF2);
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focus(), f->TXT_SALES_PER);
}

// ---- the quit question -----------------------------------------------------------------------

// Esc on a new bill asks "DO WANT TO QUIT ". Once anything of the patient or the doctor is
// typed, even with no test on the bill yet, Yes throws that typing away: No is the default,
// so an Enter out of habit keeps it. A screen with nothing typed keeps Yes as its default.
TEST_F(BillFormTest, EscOnABillWithOnlyItsHeaderTypedAsksWithNoAsTheDefault)
{
    struct Case {
        const char* what;
        std::function<QLineEdit*(FRMBILL*)> type;  // types by keys; the box that must keep it
    };
    const std::vector<Case> cases{
        {"mobile number",
         [](FRMBILL* f) {
             f->txtmob->setFocus();
             typeKeys(QStringLiteral("9876543210"));
             return f->txtmob;
         }},
        {"patient type",
         [](FRMBILL* f) {
             f->txtmob->setFocus();
             pressKey(Qt::Key_Return);
             typeKeys(QStringLiteral("c"));
             pressKey(Qt::Key_Return);  // CGS; on to the title, where Esc asks
             return f->TXTSAMP;
         }},
        {"age",
         [](FRMBILL* f) {
             f->txtage->setFocus();
             typeKeys(QStringLiteral("35"));
             return f->txtage;
         }},
        {"doctor",
         [](FRMBILL* f) {
             f->TXTINV->setFocus();
             typeKeys(QStringLiteral("ram"));
             pressKey(Qt::Key_Return);  // Dr. RAMAN; on to the grid, where Esc asks
             return f->TXTINV;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FRMBILL* f = open();
        QLineEdit* box = c.type(f);
        const QString typed = box->text();
        ASSERT_FALSE(typed.isEmpty());
        QWidget* at = focus();

        prompts.askedDefaultNo.clear();
        prompts.answer(kQuit, false);
        pressKey(Qt::Key_Escape);
        prompts.verifyDone();
        EXPECT_EQ(prompts.askedDefaultNo, QStringList{kQuit});
        ASSERT_TRUE(Forms().isLoaded(FRMBILL::Name));
        EXPECT_EQ(box->text(), typed);

        // Yes leaves, dropping the bill, for the main screen.
        at->setFocus();
        prompts.answer(kQuit, true);
        pressKey(Qt::Key_Escape);
        prompts.verifyDone();
        flushDeletes();
        EXPECT_FALSE(Forms().isLoaded(FRMBILL::Name));
        EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
        Forms().unload(QStringLiteral("FRMI"));
        flushDeletes();
    }

    // Nothing typed: nothing to lose, and Yes stays the default.
    FRMBILL* f = open();
    f->txtmob->setFocus();
    prompts.askedDefaultNo.clear();
    prompts.answer(kQuit, true);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    EXPECT_TRUE(prompts.askedDefaultNo.isEmpty());
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMBILL::Name));
}

}  // namespace kesta::test
