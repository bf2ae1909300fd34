// The doctor, the sales person and the title of a bill are the ones the user took or typed:
// a list entry the user never reached, a fragment left in a box, or a sex the title does not
// give never reaches the stored bill.
#include "billing/StoredBillFixture.h"

#include "billing/FRMDUECOL.h"

#include <QPrinterInfo>
#include <QTest>

namespace kesta::test {
namespace {

// Saves with the save key of the discount box; every question is answered No and recorded.
QStringList saveKey(BillScreen* f)
{
    RecordingPrompter recorded(false);
    Prompter::install(&recorded);
    f->txtdisp->setFocus();
    pressKey(Qt::Key_F2);
    return recorded.shown;
}

// A click at the end of a box: the caret goes there and nothing is selected, as with the mouse.
void clickAtEnd(QLineEdit* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
}

const QString kNotADoctor = QStringLiteral(
    "DOCTOR NAME \"%1\" IS NOT A DOCTOR OF THE LIST: TAKE THE DOCTOR FROM THE LIST (OR SELF) WITH ENTER");

}  // namespace

// ---- sales person ----------------------------------------------------------------------------

TEST_F(StoredBillScreenTest, EnterInTheSalesPersonBoxKeepsItsTextUnlessAnEntryIsTaken)
{
    storeBill();
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->TXT_SALES_PER->text(), "AGENT ONE");
    // The doctor retyped over the one shown moves the shared list onto RAMAN.
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Home, Qt::ShiftModifier);
    typeKeys(QStringLiteral("ram"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->TXTINV->text(), "Dr. RAMAN");
    ASSERT_EQ(focus(), f->MF2);
    // Passing the sales-person box with Enter keeps the bill's sales person.
    f->TXT_SALES_PER->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_SALES_PER->text(), "AGENT ONE");
    EXPECT_EQ(focus(), f->txtdisp);
    saveKey(f);
    Prompter::install(&prompts);
    EXPECT_EQ(column("SELECT DISTINCT D_SALES_PER FROM SALES WHERE BILL_NO = 57"), QStringList{"AGENT ONE"});
    EXPECT_EQ(column("SELECT D_SALES_PER FROM DSALE WHERE BILL_NO = 57"), QStringList{"AGENT ONE"});
    EXPECT_EQ(column("SELECT DISTINCT DR_NAME FROM SALES WHERE BILL_NO = 57"), QStringList{"Dr. RAMAN"});

    // An entry the box's own typing reached, or one taken in the list, replaces it.
    loadByKeys(f, QStringLiteral("17"));
    f->TXT_SALES_PER->setFocus();
    pressKey(Qt::Key_Home, Qt::ShiftModifier);
    typeKeys(QStringLiteral("ani"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_SALES_PER->text(), "Dr. ANIL KUMAR");
    EXPECT_EQ(focus(), f->txtdisp);
    f->TXT_SALES_PER->setFocus();
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->DLIST);
    f->DLIST->setCurrentRow(3);  // SEEMA
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_SALES_PER->text(), "SEEMA");
    EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
}

// With no doctor of the master highlighted in the list, Enter still moves on from a filled box.
TEST_F(BillFormTest, EnterInAFilledSalesPersonBoxMovesOnWithoutADoctorPicked)
{
    setSetting(QStringLiteral("D_LIC_MOD"), 1);
    FRMBILL* f = open();
    f->TXT_SALES_PER->setFocus();
    typeKeys(QStringLiteral("ani"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("Dr. ANIL KUMAR"));
    readyForTests(f);  // the doctor " SELF": the list highlights it
    pressKey(Qt::Key_F2);
    ASSERT_EQ(focus(), f->TXT_SALES_PER);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("Dr. ANIL KUMAR"));
    EXPECT_EQ(focus(), f->txtdisp);
    EXPECT_FALSE(f->DLIST->isVisible());
}

// ---- doctor: refused keys and leaving the box --------------------------------------------------

// Keys no doctor answers leave the bill's doctor. Entered by the mouse the doctor stands
// selected, so the next key would start a new search; a key no doctor holds is refused and
// leaves it so. With the caret put after the name, what is typed extends it, and no doctor
// holds "Dr. RAMANan". The edit form's doctor box searches nothing: the keys are typed as in
// any box, Enter opens the list on the bill's doctor, since they name none, and leaving the
// list keeps that doctor.
TEST_F(StoredBillScreenTest, RefusedKeysInTheDoctorBoxLeaveTheBillsDoctor)
{
    storeBill();
    for (const QString& form : {FRMBILLed::Name, FRMBILLE::Name}) {
        SCOPED_TRACE(form.toStdString());
        const bool edit = form == FRMBILLE::Name;
        auto* f = openModify(form);
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->TXTINV->text(), "Dr. RAMAN");
        clickAtEnd(f->TXTINV);
        ASSERT_EQ(focus(), f->TXTINV);
        ASSERT_EQ(f->TXTINV->selectedText(), "Dr. RAMAN");
        if (!edit) {
            typeKeys(QStringLiteral("qz"));
            EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
            EXPECT_EQ(f->TXTINV->selectedText(), "Dr. RAMAN");
            // The list highlights no doctor the box does not hold.
            EXPECT_TRUE(highlightedEntry(f->DLIST).isEmpty()) << highlightedEntry(f->DLIST).toStdString();
        }
        pressKey(Qt::Key_End);
        ASSERT_FALSE(f->TXTINV->hasSelectedText());
        typeKeys(QStringLiteral("an"));
        if (edit) {
            EXPECT_EQ(f->TXTINV->text(), "Dr. RAMANan");
            pressKey(Qt::Key_Return);
            ASSERT_EQ(focus(), f->DLIST.ifMade());
            EXPECT_EQ(highlightedEntry(f->DLIST), "RAMAN");
            f->MF2->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
        } else {
            EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
            EXPECT_TRUE(highlightedEntry(f->DLIST).isEmpty()) << highlightedEntry(f->DLIST).toStdString();
            pressKey(Qt::Key_Return);
        }
        EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
        EXPECT_EQ(focus(), f->MF2);
        EXPECT_EQ(f->BILL_DRCP, 12);
        saveKey(f);
        Prompter::install(&prompts);
        EXPECT_EQ(rows("SELECT DISTINCT DR_NAME, CPER FROM SALES WHERE BILL_NO = 57"), QStringList{"Dr. RAMAN|12"});
        Forms().unload(form);
        flushDeletes();
    }
    // The dues screen's doctor box searches nothing either, as the edit form's: keys typed
    // after the name name no doctor, so Enter opens the list on the bill's doctor, and leaving
    // the list keeps that doctor.
    auto* dues = qobject_cast<FRMDUECOL*>(Forms().show(FRMDUECOL::Name));
    ASSERT_NE(dues, nullptr);
    showActive(dues);
    dues->TXTRDT->setFocus();
    dues->TXTRDT->setText(QStringLiteral("05/03/2024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), dues->TXTREF);
    typeKeys(QStringLiteral("17"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(dues->TXTINV->text(), "Dr. RAMAN");
    clickAtEnd(dues->TXTINV);
    ASSERT_EQ(dues->TXTINV->selectedText(), "Dr. RAMAN");
    pressKey(Qt::Key_End);
    typeKeys(QStringLiteral("an"));
    EXPECT_EQ(dues->TXTINV->text(), "Dr. RAMANan");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), dues->DLIST.ifMade());
    EXPECT_EQ(highlightedEntry(dues->DLIST), "RAMAN");
    dues->TXTRDT1->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(dues->TXTINV->text(), "Dr. RAMAN");
}

// The dues and delete screens show a loaded bill's doctor in a box that searches nothing.
// Entered by Enter from the unit box, by Tab or by the mouse, the doctor stands selected:
// the letters typed take its place, Enter opens the doctor list on the first doctor they name
// and Enter there takes her, with the commission lines added afterwards carry. Typed over the
// doctor, the letters are never dropped at Enter for the bill's doctor without a word.
TEST_F(StoredBillScreenTest, TypingOverTheLoadedDoctorOnTheDuesAndDeleteScreensChoosesTheDoctorTyped)
{
    storeBill();
    sql("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('MEERA', 'Dr.', 8)");
    struct Way {
        const char* what;
        std::function<void(BillScreen*)> enter;
    };
    const Way ways[] = {
        {"Enter in the unit box",
         [](BillScreen* f) {
             f->txtyfm->setFocus();
             pressKey(Qt::Key_Return);
         }},
        {"Shift+Tab out of the box and Tab back",
         [](BillScreen* f) {
             f->TXTINV->setFocus();
             pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
             pressKey(Qt::Key_Tab);
         }},
        {"click",
         [](BillScreen* f) {
             QTest::mouseClick(f->TXTINV, Qt::LeftButton, {}, QPoint(4, f->TXTINV->height() / 2));
             QApplication::processEvents();
         }},
    };
    for (const QString& form : {FRMDUECOL::Name, forms::FRMBILLD}) {
        for (const Way& w : ways) {
            SCOPED_TRACE(form.toStdString() + ", " + w.what);
            auto* f = qobject_cast<BillScreen*>(Forms().show(form));
            ASSERT_NE(f, nullptr);
            showActive(f);
            f->TXTRDT->setText(QStringLiteral("05/03/2024"));
            f->TXTREF->setFocus();
            f->TXTREF->selectAll();
            typeKeys(QStringLiteral("17"));
            pressKey(Qt::Key_Return);
            ASSERT_EQ(f->TXTINV->text(), "Dr. RAMAN");
            w.enter(f);
            ASSERT_EQ(focus(), f->TXTINV);
            EXPECT_EQ(f->TXTINV->selectedText(), "Dr. RAMAN");
            typeKeys(QStringLiteral("ME"));
            EXPECT_EQ(f->TXTINV->text(), "ME");
            pressKey(Qt::Key_Return);
            ASSERT_EQ(focus(), f->DLIST.ifMade());
            EXPECT_EQ(highlightedEntry(f->DLIST), "MEERA");
            pressKey(Qt::Key_Return);
            EXPECT_EQ(f->TXTINV->text(), "Dr. MEERA");
            EXPECT_FALSE(f->DLIST->isVisible());
            EXPECT_EQ(f->BILL_DRCP, 8);
            Forms().unload(form);
            flushDeletes();
        }
    }
}

TEST_F(BillFormTest, LeavingTheDoctorBoxKeepsTheDoctorTakenAndAFragmentIsNeverSaved)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the bill numbers shown are drawn on opening on a single PC only";
    FRMBILL* f = open();
    f->txtname->setText(QStringLiteral("RAVI"));
    f->TXTSAMP->setFocus();
    pressKey(Qt::Key_Return);  // GENERAL
    // "ram" typed, RAMAN highlighted, and the grid clicked instead of Enter.
    f->TXTINV->setFocus();
    typeKeys(QStringLiteral("ram"));
    ASSERT_EQ(currentEntry(f->DLIST), QStringLiteral("RAMAN"));
    f->MF2->setFocus(Qt::MouseFocusReason);
    typeKeys(QStringLiteral("tsh"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF2->TextMatrix(1, 1), QStringLiteral("TSH"));
    // No doctor was taken on this bill: the save is refused and names the box.
    EXPECT_EQ(saveRecorded(f), QStringList{kNotADoctor.arg(QStringLiteral("ram"))});
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES"), QStringList{"0"});
    EXPECT_EQ(focus(), f->TXTINV);
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), QStringLiteral("TSH"));

    // Once a doctor is taken, leaving the box with another half typed over it keeps the one
    // taken.
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->TXTINV->text(), QStringLiteral("Dr. RAMAN"));
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Home, Qt::ShiftModifier);
    typeKeys(QStringLiteral("kum"));
    ASSERT_EQ(currentEntry(f->DLIST), QStringLiteral("ANIL KUMAR"));
    f->txtname->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. RAMAN"));
    EXPECT_EQ(f->BILL_DRCP, 12);
    // So does Backspace left unconfirmed.
    f->TXTINV->setFocus();
    f->TXTINV->end(false);
    pressKey(Qt::Key_Backspace);
    ASSERT_EQ(f->TXTINV->text(), QStringLiteral("Dr. RAMA"));
    f->MF2->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. RAMAN"));

    // The sales-person box alike: a fragment left unconfirmed gives way to the one taken.
    f->TXT_SALES_PER->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->TXT_SALES_PER->text(), QStringLiteral(" SELF"));
    f->TXT_SALES_PER->setFocus();
    pressKey(Qt::Key_Home, Qt::ShiftModifier);
    typeKeys(QStringLiteral("see"));
    ASSERT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("see"));
    f->MF2->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral(" SELF"));

    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    EXPECT_EQ(rows("SELECT ITEM, DR_NAME, D_SALES_PER FROM SALES"), QStringList{"TSH|Dr. RAMAN| SELF"});
}

// PRINT on a stored bill's screen leaves the bill there, and its doctor box still shows the
// doctor saved: entering the box does not empty it, so Enter cannot turn it into SELF.
TEST_F(StoredBillScreenTest, AfterPrintTheBillOnTheScreenKeepsItsDoctor)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed: the print would go to it";
    storeBill();
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    RecordingPrompter recorder(true);
    Prompter::install(&recorder);
    f->Command3->click();
    Prompter::install(&prompts);
    ASSERT_EQ(f->txtkot->text(), "57");
    f->TXTINV->setFocus();
    EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
    EXPECT_EQ(f->SEL_TEXT, "Dr. RAMAN");
}

// The doctor the stored bill names stands on its screens, also when the master no longer
// holds it; and a doctor added through the dialog is one of the master.
TEST_F(StoredBillScreenTest, AStoredBillsOwnDoctorIsSavedAgain)
{
    storeBill();
    sql("UPDATE SALES SET DR_NAME = 'Dr. GONE' WHERE BILL_NO = 57");
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->TXTINV->text(), "Dr. GONE");
    f->txtname->setText(QStringLiteral("RAVI KUMAR"));
    const QStringList shown = saveKey(f);
    Prompter::install(&prompts);
    EXPECT_FALSE(shown.contains(kNotADoctor.arg(QStringLiteral("Dr. GONE")))) << shown.join(" | ").toStdString();
    EXPECT_EQ(column("SELECT DISTINCT DR_NAME || '|' || WT_NAME FROM SALES WHERE BILL_NO = 57"),
              QStringList{"Dr. GONE|RAVI KUMAR"});
}

// ---- title and sex -----------------------------------------------------------------------------

TEST_F(BillFormTest, TheTitleIsTypedOrTakenFromItsListAndGivesTheSexOfItsSixTitles)
{
    FRMBILL* f = open();
    f->txtyfm->setText(QStringLiteral("Yrs./M"));
    // Any key opens the title list on its first entry with the focus; the key is the
    // title's first letter, and the letters after it go on into the box.
    f->txtmr->setFocus();
    typeKeys(QStringLiteral("S"));
    ASSERT_EQ(focus(), f->List4);
    EXPECT_TRUE(f->List4->isVisible());
    EXPECT_EQ(f->List4->currentRow(), 0);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("S"));
    typeKeys(QStringLiteral("mt."));
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Smt."));
    EXPECT_EQ(f->List4->currentRow(), 0);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Smt."));
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./M"));  // not one of the titles that give a sex
    EXPECT_FALSE(f->List4->isVisible());
    EXPECT_EQ(focus(), f->txtname);

    // Down moves one entry from the one highlighted: M, Down, Down reaches "Mrs.".
    f->txtmr->setFocus();
    typeKeys(QStringLiteral("M"));
    ASSERT_EQ(focus(), f->List4);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(currentEntry(f->List4), QStringLiteral("Mr."));
    pressKey(Qt::Key_Down);
    EXPECT_EQ(currentEntry(f->List4), QStringLiteral("Mrs."));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Mrs."));
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./F"));  // the unit stays with the new sex
    // Also from the box, when the list stands open beside it.
    f->txtmr->setFocus();
    typeKeys(QStringLiteral("B"));
    ASSERT_EQ(focus(), f->List4);
    f->txtmr->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(f->List4->isVisible());
    pressKey(Qt::Key_Down);
    EXPECT_EQ(focus(), f->List4);
    EXPECT_EQ(f->List4->currentRow(), 1);
    // Backspace in the list takes back what was typed; Enter on the first entry keeps it.
    typeKeys(QStringLiteral("abyx"));
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->List4->currentRow(), 0);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Baby"));
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./F"));

    // Enter in the box gives the sex of the title's own row of the title master, written as
    // the row writes it, and keeps the unit; a title the master lacks gives none.
    struct Case {
        const char* title;
        const char* before;
        const char* after;
    };
    for (const Case& c : std::initializer_list<Case>{{"Mr.", "Yrs./F", "Yrs./M"},
                                                     {"Master", "Yrs./F", "Yrs./M"},
                                                     {"Md. ", "Months/F", "Months/F"},
                                                     {"Mrs. ", "Yrs./M", "Yrs./F"},
                                                     {"Miss", "Yrs./M", "Yrs./F"},
                                                     {"Baby", "Day/M", "Day/F"},
                                                     {"baby", "Day/M", "Day/M"},
                                                     {"Dr.", "Yrs./F", "Yrs./M"},
                                                     {"Smt.", "Yrs./M", "Yrs./M"},
                                                     {"Mr.", "", "/M"}}) {
        f->txtmr->setText(QString::fromLatin1(c.title));
        f->txtyfm->setText(QString::fromLatin1(c.before));
        f->txtmr->setFocus();
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->txtyfm->text(), QString::fromLatin1(c.after)) << c.title;
        EXPECT_EQ(focus(), f->txtname) << c.title;
        EXPECT_FALSE(f->List4->isVisible()) << c.title;
    }
}

}  // namespace kesta::test
