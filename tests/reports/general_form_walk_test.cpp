// The general report form walked through the keys: where Tab goes after the buttons, the
// day's list of a day without bills, the collection date as typed, a doctor added through F3
// taken by Enter in the investigation box, and the editing keys of the cell editor.
#include "load_fixture.h"

#include "billing/FRMDA.h"
#include "common/FormNames.h"
#include "reports/general/FRMGN.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>

namespace kesta::test {
namespace {

class GeneralFormWalk : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(forms::FRMGN, [] { return new FRMGN; });
        Forms().add(forms::FRMDA, [] { return new FRMDA; });
        standIns({QStringLiteral("FRMI")}, VbForm::Kind::MdiChild);
        sql(QStringLiteral("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, DV, PV, RPT_TYPE) VALUES (7, 'G', 'GENERAL', "
                           "'GENERAL EXAMINATION', 'GENERAL', 'Descriptive')"));
        addTemplate({.test = "GENERAL", .tCode = 1, .description = "Received", .value = " ", .style = " "});
        addTemplate({.test = "GENERAL", .tCode = 2, .description = "Colour", .value = "Pale yellow", .style = " "});
        addTemplate({.test = "GENERAL", .tCode = 3, .description = "END", .style = " "});
        addSale({.billNo = 11, .date = {2024, 3, 5}, .ref = "5", .item = "GENERAL", .tCode = "7",
                 .name = "RAVI KUMAR", .title = "Mr. ", .sex = "Yrs./M", .doctor = "DR. MEHTA"});
        setSetting(QStringLiteral("D_REF_DT"), 1);
        setSetting(QStringLiteral("D_DUE_RPT"), 1);
        G().CUR_TEST_NAME = QStringLiteral("GENERAL");
        G().CUR_USER_TYPE = QStringLiteral("ADM");
        RP().SEL_REF_NO.clear();
    }
    void TearDown() override
    {
        Forms().unload(forms::FRMDA);
        Forms().unload(forms::FRMGN);
        flushDeletes();
        ReportLoadFixture::TearDown();
    }
    FRMGN* open()
    {
        auto* f = qobject_cast<FRMGN*>(Forms().show(forms::FRMGN));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    // The bill of 05/03/2024 loaded by the keys: the date typed, Enter to the day's list,
    // Enter on its bill, Enter in the reference box.
    FRMGN* openOnBill()
    {
        FRMGN* f = open();
        if (!f)
            return nullptr;
        EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
        pressKey(Qt::Key_Home);
        typeKeys(QStringLiteral("05032024"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->MF2);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
        EXPECT_EQ(f->TXTREF->text(), QStringLiteral("5"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
        return f;
    }
    QStringList saved(const char* column)
    {
        return this->column(QStringLiteral("SELECT %1 FROM PERG_DT WHERE REF_NO = '5' ORDER BY S_CODE")
                                .arg(QLatin1String(column)));
    }
};

// Tab from CHANGE lands on QUIT, which leaves the form; kept because of a typed report, Tab
// goes on to the report lines, the findings line and the collection date, and back round.
TEST_F(GeneralFormWalk, TabAfterTheButtonsGoesToQuitThenTheLinesFindingsAndCollectionDate)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    pressKey(Qt::Key_Return);  // out of the date box to the day's list
    f->Command5->setFocus();
    pressKey(Qt::Key_Tab);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMGN));

    f = openOnBill();
    ASSERT_NE(f, nullptr);
    f->TXTSPECI->setText(QStringLiteral("URINE"));
    f->Command5->setFocus();
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    pressKey(Qt::Key_Tab);
    prompts.verifyDone();
    ASSERT_TRUE(Forms().isLoaded(forms::FRMGN));
    EXPECT_EQ(QApplication::focusWidget(), f->Command4);
    const QList<QWidget*> next{f->MF3, f->Text1, f->txtcdt, f->TXTRDT};
    for (QWidget* w : next) {
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
    }
}

// A day without bills shows the day's list empty, headings too, with the focus in it; Enter
// on its empty row empties the reference box and goes there.
TEST_F(GeneralFormWalk, EnterOnADayWithoutBillsShowsTheEmptyList)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTRDT);
    pressKey(Qt::Key_Home);
    typeKeys(QStringLiteral("06032024"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF2);
    EXPECT_TRUE(f->MF2->isVisible());
    for (int c = 0; c < f->MF2->Cols(); ++c)
        EXPECT_EQ(f->MF2->TextMatrix(0, c), QString()) << c;
    f->TXTREF->setText(QStringLiteral("5"));
    f->MF2->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
    EXPECT_EQ(f->TXTREF->text(), QString());

    // The day of a bill lists it, under its headings.
    f->TXTRDT->setFocus();
    pressKey(Qt::Key_Home);
    typeKeys(QStringLiteral("05032024"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF2);
    EXPECT_EQ(f->MF2->TextMatrix(0, 1), QStringLiteral("REF. NO"));
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), QStringLiteral("5"));

    // The headings stand on the list's green, the bills on white.
    QHeaderView* headings = f->MF2->horizontalHeader();
    const QImage shownHeadings = headings->grab().toImage();
    const int x = headings->sectionViewportPosition(2) + headings->sectionSize(2) - 3;
    EXPECT_EQ(shownHeadings.pixelColor(x, 3), QColor(0, 255, 0));
    const QRect bill = f->MF2->cellRectInParent(1, 3).translated(-f->MF2->pos());
    ASSERT_TRUE(bill.isValid());
    EXPECT_EQ(f->MF2->grab().toImage().pixelColor(bill.right() - 2, bill.top() + 2), QColor(255, 255, 255));
}

// Loading the bill writes no collection date: the box keeps what was typed, empty on a fresh
// form, and the report prints and stores that.
TEST_F(GeneralFormWalk, TheCollectionDateStaysAsTyped)
{
    FRMGN* f = openOnBill();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtcdt->text(), QString());
    EXPECT_EQ(f->header().collectionDate, QString());

    f->txtcdt->setFocus();
    typeKeys(QStringLiteral("04/03/2024"));
    f->TXTREF->setFocus();
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    pressKey(Qt::Key_Return);  // the same bill again
    prompts.verifyDone();
    EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(f->txtcdt->text(), QStringLiteral("04/03/2024"));
}

// F3 in the doctor list adds a doctor; Enter in the investigation box then takes him and goes
// to the first line's value, and the report is saved under him, not under " SELF".
TEST_F(GeneralFormWalk, ADoctorAddedThroughF3IsTakenByEnterInTheInvestigationBox)
{
    FRMGN* f = openOnBill();
    ASSERT_NE(f, nullptr);
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    pressKey(Qt::Key_F3);
    auto* da = Forms().form<FRMDA>(FRMDA::Name);
    ASSERT_NE(da, nullptr);
    showActive(da);
    da->TXTD->setFocus();
    typeKeys(QStringLiteral("VIKRAM"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), da->List1);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), da->txtsn);
    pressKey(Qt::Key_Return);
    flushDeletes();
    ASSERT_FALSE(Forms().isLoaded(FRMDA::Name));
    EXPECT_EQ(column(QStringLiteral("SELECT SN FROM DNMK WHERE DR_NAME = 'VIKRAM'")), QStringList{"Dr."});

    showActive(f);
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_FALSE(f->DLIST->isVisible());
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 2);
    EXPECT_EQ(f->TXTDR->text(), QStringLiteral("Dr. VIKRAM"));

    prompts.expect(QStringLiteral("REPORT SAVED"));
    f->Command2_Click();
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT Dr_NAME FROM PERG_DT WHERE REF_NO = '5'")),
              QStringList{"Dr. VIKRAM"});
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT DR_NAME2 FROM PERG_DT WHERE REF_NO = '5'")),
              QStringList{"VIKRAM"});

    // Once taken, the next Enter opens the doctor list as usual.
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->DLIST);
}

// Every editing key works in the cell editor as in any text box: Home, Delete, Left,
// Backspace, End; Shift+Enter writes nothing and keeps the sentence in its cell.
TEST_F(GeneralFormWalk, TheCellEditorTakesEveryEditingKey)
{
    FRMGN* f = openOnBill();
    ASSERT_NE(f, nullptr);
    f->MF3->setFocus();
    f->MF3->setCell(1, 1);
    typeKeys(QStringLiteral("X"));
    ASSERT_TRUE(f->TEXT2->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), f->TEXT2);
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("ReceivedX"));
    pressKey(Qt::Key_Home);
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("eceivedX"));
    pressKey(Qt::Key_End);
    pressKey(Qt::Key_Left);
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("eceiveX"));
    pressKey(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TEXT2);
    typeKeys(QStringLiteral(" in the lab"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(1, 1), QStringLiteral("eceive in the labX"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral(" "));

    // A value typed into a cell the template keeps blank is stored as typed.
    f->MF3->setCell(1, 2);
    typeKeys(QStringLiteral("Left breast"));
    pressKey(Qt::Key_Return);
    prompts.expect(QStringLiteral("REPORT SAVED"));
    f->Command2_Click();
    prompts.verifyDone();
    EXPECT_EQ(saved("TEST_V").value(0), QStringLiteral("Left breast"));
}

// The header in its usual order of entry: a key in the title box opens the title list, Enter
// takes the title and sets the sex from it; Enter in the age box opens the unit list, whose
// Enter puts the unit before the sex; Enter in the unit-and-sex box goes on to the specimen.
// A unit chosen again replaces the first, and every title of the list that names a sex sets
// it, "Master " and "Mohd. " too.
TEST_F(GeneralFormWalk, TheTitleAndUnitListsFillTheUnitAndSexBox)
{
    FRMGN* f = openOnBill();
    ASSERT_NE(f, nullptr);
    // Esc opens a list and adds nothing to the box (a typed character would stay in it).
    auto pick = [&](QLineEdit* box, QListWidget* list, int downs) {
        box->setFocus();
        pressKey(Qt::Key_Escape);
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), list);
        EXPECT_EQ(list->currentRow(), 0);
        for (int i = 0; i < downs; ++i)
            pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
    };

    pick(f->txtmr, f->List1, 2);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Mrs. "));
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("/F"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->txtage);
    f->txtage->selectAll();
    typeKeys(QStringLiteral("30"));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(f->List2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->List2);
    EXPECT_EQ(f->List2->currentRow(), 0);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./F"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtyfm);

    pick(f->txtyfm, f->List2, 1);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Months/F"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtyfm);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTSPECI);

    struct Title {
        int downs;
        const char* title;
        const char* unitSex;
    };
    for (const Title& t : {Title{6, "Master ", "/M"}, Title{3, "Miss ", "/F"}, Title{4, "Mohd. ", "/M"},
                           Title{7, "Sister ", "/M"}, Title{0, " ", "/M"}}) {
        SCOPED_TRACE(t.title);
        pick(f->txtmr, f->List1, t.downs);
        EXPECT_EQ(f->txtmr->text(), QLatin1String(t.title));
        EXPECT_EQ(f->txtyfm->text(), QLatin1String(t.unitSex));
    }
}

// A title taken from the title list or a unit from the unit list hands the focus straight to
// the box the header goes on with: it never passes through the date box, so the day's list
// does not open over the collection date and the doctor hint.
TEST_F(GeneralFormWalk, TakingATitleOrAUnitLeavesTheDayListClosed)
{
    FRMGN* f = openOnBill();
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(f->MF2->isVisible());

    // In the age box: Enter, Down, Enter.
    f->txtage->setFocus(Qt::MouseFocusReason);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->List2);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Months/M"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtyfm);
    EXPECT_FALSE(f->List2->isVisible());
    EXPECT_FALSE(f->MF2->isVisible());

    // A key in the unit-and-sex box opens the unit list again; Enter there, the same.
    pressKey(Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), f->List2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./M"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtyfm);
    EXPECT_FALSE(f->MF2->isVisible());

    // A key in the title box, Down, Enter: "Mr. " taken, on to the name.
    f->txtmr->setFocus(Qt::MouseFocusReason);
    pressKey(Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), f->List1);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Mr. "));
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
    EXPECT_FALSE(f->List1->isVisible());
    EXPECT_FALSE(f->MF2->isVisible());

    // The header walk goes on from there as usual, with the list still closed.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->txtage);
    EXPECT_FALSE(f->MF2->isVisible());
}

}  // namespace
}  // namespace kesta::test
