// The general report form's keys around the reference box, the day's list and the header:
// a reference that finds nothing is told once and lets the user go on, the day's list paints
// its current cell and closes once a reference is taken, and the small moves of the header
// and doctor boxes.
#include "load_fixture.h"

#include "common/FormNames.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "reports/general/FRMGN.h"

#include <QApplication>
#include <QLabel>

namespace kesta::test {
namespace {

class GeneralFormKeys : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(forms::FRMGN, [] { return new FRMGN; });
        standIns({QStringLiteral("FRMI")}, VbForm::Kind::MdiChild);
        sql(QStringLiteral("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, DV, PV, RPT_TYPE) VALUES (7, 'G', 'GENERAL', "
                           "'GENERAL EXAMINATION', 'GENERAL', 'Descriptive')"));
        addTemplate({.test = "GENERAL", .tCode = 1, .description = "Colour", .style = " "});
        addTemplate({.test = "GENERAL", .tCode = 2, .description = "END", .style = " "});
        addSale({.billNo = 11, .date = {2024, 3, 5}, .ref = "5", .item = "GENERAL", .tCode = "7",
                 .name = "RAVI KUMAR", .sex = "Yrs./M", .doctor = "DR. MEHTA"});
        addSale({.billNo = 12, .date = {2024, 3, 5}, .ref = "6", .item = "GENERAL", .tCode = "7",
                 .name = "SITA DEVI", .sex = "Yrs./F"});
        addSale({.billNo = 13, .date = {2024, 3, 6}, .ref = "8", .item = "GENERAL", .tCode = "7",
                 .name = "NEXT DAY", .sex = "Yrs./F"});
        // Reference numbers start again each day: a bill is found on the date shown.
        setSetting(QStringLiteral("D_REF_DT"), 1);
        G().CUR_TEST_NAME = QStringLiteral("GENERAL");
        RP().SEL_REF_NO.clear();
    }
    void TearDown() override
    {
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
    // The date typed over today's and Enter: the day's list has the focus.
    FRMGN* openOnDay(const QString& ddmmyyyy)
    {
        FRMGN* f = open();
        if (!f)
            return nullptr;
        EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
        pressKey(Qt::Key_Home);
        typeKeys(ddmmyyyy);
        pressKey(Qt::Key_Return);
        return f;
    }
};

// A reference without a bill of the form's test on the date shown is told once; then every
// way out of the box goes where the user went, without the message again, until the
// reference or the date changes.
TEST_F(GeneralFormKeys, AReferenceThatFindsNothingIsToldOnceAndLetsTheFocusGo)
{
    FRMGN* f = openOnDay(QStringLiteral("05032024"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->MF2);
    f->TXTREF->setFocus();
    f->TXTREF->selectAll();
    typeKeys(QStringLiteral("8"));
    // The shared reference follows the box at every keystroke.
    EXPECT_EQ(RP().SEL_REF_NO, QStringLiteral("8"));
    prompts.expect(reports::general::kTestNotFound);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);

    QList<WayBack> ways = waysBackTo(f->TXTRDT);
    ways.append({"click on the grid", [f] { f->MF3->setFocus(Qt::MouseFocusReason); }});
    for (const WayBack& w : ways) {
        SCOPED_TRACE(w.how);
        // A click from the date box ends on the day's list; from there a click reaches the
        // reference box.
        if (QApplication::focusWidget() == f->TXTRDT)
            f->TXTREF->setFocus(Qt::MouseFocusReason);
        if (QApplication::focusWidget() != f->TXTREF)
            f->TXTREF->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
        w.back();
        EXPECT_NE(QApplication::focusWidget(), f->TXTREF);
        EXPECT_EQ(prompts.shown.size(), 1) << prompts.shown.join('|').toStdString();
    }
    EXPECT_EQ(f->TXTREF->text(), QStringLiteral("8"));

    // The date of the bill typed, the reference left again: it loads.
    f->TXTRDT->setFocus();
    pressKey(Qt::Key_Home);
    typeKeys(QStringLiteral("06032024"));
    f->TXTREF->setFocus();
    f->MF3->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f->txtname->text(), QStringLiteral("NEXT DAY"));
    EXPECT_EQ(prompts.shown.size(), 1);

    // Another reference that finds nothing, left by a click on the date box: told once, and
    // the focus is in the date box, where the date can be corrected.
    f->TXTREF->setFocus();
    f->TXTREF->selectAll();
    typeKeys(QStringLiteral("9"));
    prompts.expect(reports::general::kTestNotFound);
    f->TXTRDT->setFocus(Qt::MouseFocusReason);
    prompts.verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
    EXPECT_EQ(prompts.shown.size(), 2);
}

// The day's list paints the cell under the cursor; Enter on a row, the first one too, takes
// its reference, and the list closes over the report.
TEST_F(GeneralFormKeys, TheDayListPaintsItsCellAndClosesOnceARowIsTaken)
{
    for (const int downs : {0, 1}) {
        SCOPED_TRACE(downs);
        FRMGN* f = openOnDay(QStringLiteral("05032024"));
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), f->MF2);
        ASSERT_TRUE(f->MF2->isVisible());
        for (int i = 0; i < downs; ++i)
            pressKey(Qt::Key_Down);
        const int row = 1 + downs;
        EXPECT_EQ(f->MF2->CellBackColor(row, 1), kFocusRed);
        pressKey(Qt::Key_Right);
        EXPECT_EQ(f->MF2->CellBackColor(row, 2), kFocusRed);
        EXPECT_EQ(f->MF2->CellBackColor(row, 1), kWhite);
        pressKey(Qt::Key_Return);
        const QString ref = downs == 0 ? QStringLiteral("5") : QStringLiteral("6");
        EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
        EXPECT_EQ(f->TXTREF->text(), ref);
        EXPECT_EQ(RP().SEL_REF_NO, ref);
        EXPECT_FALSE(f->MF2->isVisible());
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->txtname->text(), downs == 0 ? QStringLiteral("RAVI KUMAR") : QStringLiteral("SITA DEVI"));
        Forms().unload(forms::FRMGN);
        flushDeletes();
    }
}

// A box typed in turns white at once, as every box of the desk does; the focus colour comes
// back when it is entered again.
TEST_F(GeneralFormKeys, BoxesTurnWhiteWhenTypedIn)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(backColor(f->TXTRDT), kFocusRed);
    pressKey(Qt::Key_F7);  // the date emptied
    EXPECT_EQ(backColor(f->TXTRDT), kWhite);
    pressKey(Qt::Key_Return);  // on to the day's list, from where the boxes are clicked
    // The reference box last: leaving it loads what it holds.
    for (QLineEdit* b : {f->txtname, f->txtage, f->TXTSPECI, f->TXTINV, f->TXTREF}) {
        SCOPED_TRACE(b->objectName().toStdString());
        b->setFocus();
        ASSERT_EQ(backColor(b), kFocusRed);
        pressKey(Qt::Key_End);
        typeKeys(QStringLiteral("4"));
        EXPECT_EQ(backColor(b), kWhite);
    }
    for (QLineEdit* b : {f->txtmr, f->txtyfm}) {
        SCOPED_TRACE(b->objectName().toStdString());
        b->setFocus();
        ASSERT_EQ(backColor(b), kFocusRed);
        b->setText(b == f->txtmr ? QStringLiteral("Mr. ") : QStringLiteral("/M"));
        EXPECT_EQ(backColor(b), kWhite);
    }
}

// Up in the unit list goes back to the unit-and-sex box and leaves the list open; Enter in
// the specimen box starts the investigation at its first character.
TEST_F(GeneralFormKeys, UnitListUpAndSpecimenEnter)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    pressKey(Qt::Key_Return);  // out of the date box to the day's list
    f->txtage->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->List2);
    pressKey(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), f->txtyfm);
    EXPECT_TRUE(f->List2->isVisible());

    f->TXTINV->setText(QStringLiteral("GENERAL EXAMINATION"));
    f->TXTINV->setCursorPosition(7);
    f->TXTSPECI->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    EXPECT_EQ(f->TXTINV->cursorPosition(), 0);
    // Typing there types over from the start.
    typeKeys(QStringLiteral("X"));
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("XENERAL EXAMINATION"));
}

// Enter in the doctor box on a name the master does not hold keeps the doctor chosen before:
// the report is stored with the bill's doctor, and the box shows what was typed.
TEST_F(GeneralFormKeys, EnterOnADoctorTheMasterLacksKeepsTheChosenDoctor)
{
    sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN) VALUES ('MEHTA', 'Dr.')"));
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    f->TXTRDT->setText(QStringLiteral("05/03/2024"));
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);  // the doctor list
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    f->DLIST->setCurrentRow(f->DLIST->count() - 1);
    ASSERT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("MEHTA"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->TXTDR->text(), QStringLiteral("Dr. MEHTA"));
    ASSERT_EQ(f->header().doctorName, QStringLiteral("MEHTA"));

    f->TXTDR->setFocus();
    f->TXTDR->setText(QStringLiteral("Q"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->TXTDR->text(), QStringLiteral("Q"));
    EXPECT_EQ(f->header().doctorName, QStringLiteral("MEHTA"));
}

// The key hint of the doctor list stands beside the doctor box, and each activation puts the
// form back in the corner of the desk.
TEST_F(GeneralFormKeys, AddDoctorHintAndPlaceOnActivation)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    QLabel* hint = nullptr;
    for (QLabel* l : f->findChildren<QLabel*>())
        if (l->text() == QLatin1String("F3 ADD DOCTOR"))
            hint = l;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->geometry().topLeft(), QPoint(tw(8160), tw(1800)));
    EXPECT_LT(hint->geometry().top(), f->MF3->geometry().top());

    QWidget* outer = f->outerWindow();
    const QPoint corner = outer->pos();
    outer->move(corner + QPoint(200, 150));
    ASSERT_NE(outer->pos(), corner);
    f->Form_Activate();
    EXPECT_EQ(outer->pos(), corner);
}

}  // namespace
}  // namespace kesta::test
