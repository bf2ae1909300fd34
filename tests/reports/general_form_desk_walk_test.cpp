// The general report form as the report list opens it on a bill, walked the way the desk
// goes through it: the day's list stays out of the header, Enter through the investigation
// box and the doctor list keeps the bill's referring doctor.
#include "load_fixture.h"

#include "common/FormNames.h"
#include "reports/OpensOnBill.h"
#include "reports/general/FRMGN.h"

#include <QApplication>

namespace kesta::test {
namespace {

class GeneralFormDeskWalk : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(forms::FRMGN, [] { return new FRMGN; });
        standIns({QStringLiteral("FRMI")}, VbForm::Kind::MdiChild);
        sql(QStringLiteral("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, DV, PV, RPT_TYPE) VALUES (7, 'S', "
                           "'SEMEN ANALYSIS', 'SEMINAL FLUID EXAMINATION', 'REPORT ON SEMEN ANALYSIS', "
                           "'Descriptive')"));
        addTemplate({.test = "SEMEN ANALYSIS", .tCode = 1, .description = "Volume", .style = " "});
        addTemplate({.test = "SEMEN ANALYSIS", .tCode = 2, .description = "END", .style = " "});
        // The bill keeps its doctor as the bill screen shows it: title, a blank, the name.
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN) VALUES ('MEHTA', 'Dr.')"));
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN) VALUES ('RAMAN', 'Dr.')"));
        addSale({.billNo = 11, .date = QDate::currentDate(), .ref = "5", .item = "SEMEN ANALYSIS", .tCode = "7",
                 .name = "RAVI KUMAR", .sex = "Yrs./M", .doctor = "Dr. RAMAN"});
        G().CUR_TEST_NAME = QStringLiteral("SEMEN ANALYSIS");
        RP().SEL_REF_NO.clear();
    }
    void TearDown() override
    {
        Forms().unload(forms::FRMGN);
        flushDeletes();
        ReportLoadFixture::TearDown();
    }
    // As the report list opens it: the form shown and handed the bill.
    FRMGN* openFromList()
    {
        auto* f = qobject_cast<FRMGN*>(Forms().show(forms::FRMGN));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        EXPECT_TRUE(f->openOnBill(QStringLiteral("5"), QDate::currentDate()));
        return f;
    }
};

// The bill is loaded: the day's list has nothing left to offer and must not lie over the
// collection date and the doctor's key hint.
TEST_F(GeneralFormDeskWalk, ABillOpenedFromTheListLeavesNoDayListOverTheHeader)
{
    FRMGN* f = openFromList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_FALSE(f->MF2->isVisible());
}

// Enter, Enter from the investigation box: the list opens on the bill's doctor and taking it
// keeps that doctor; the report stores the doctor's bare name as the doctor master holds it.
TEST_F(GeneralFormDeskWalk, EnterThroughTheDoctorListKeepsTheBillsDoctor)
{
    FRMGN* f = openFromList();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->TXTDR->text(), QStringLiteral("Dr. RAMAN"));
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    ASSERT_NE(f->DLIST->currentItem(), nullptr);
    EXPECT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("RAMAN"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTDR->text(), QStringLiteral("Dr. RAMAN"));
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);

    f->TXTSPECI->setText(QStringLiteral("SEMEN"));
    prompts.expect(QStringLiteral("REPORT SAVED"));
    f->Command2_Click();
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT Dr_NAME FROM PERG_DT WHERE REF_NO = '5'")),
              QStringList{QStringLiteral("Dr. RAMAN")});
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT DR_NAME2 FROM PERG_DT WHERE REF_NO = '5'")),
              QStringList{QStringLiteral("RAMAN")});

    // A report kept with the doctor as shown, loaded again: the list still opens on that doctor.
    sql(QStringLiteral("UPDATE PERG_DT SET DR_NAME2 = 'Dr. RAMAN' WHERE REF_NO = '5'"));
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate::currentDate()));
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_NE(f->DLIST->currentItem(), nullptr);
    EXPECT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("RAMAN"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTDR->text(), QStringLiteral("Dr. RAMAN"));
}

}  // namespace
}  // namespace kesta::test
