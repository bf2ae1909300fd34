// The screens that work on a stored bill, driven with keys: how PRINT and PRINT PREVIEW print
// a bill taken up again, the name in capitals, the dues screen's lists and line amounts before
// a bill is loaded, the edit form's test search, and who may cancel or delete bills.
#include "billing/StoredBillFixture.h"

#include "billing/BillCancel.h"
#include "billing/BillDelete.h"
#include "billing/BillLine.h"
#include "billing/FRMDUECOL.h"
#include "common/Vb.h"
#include "platform/report/ReportOutput.h"
#include "reports/list/ReportList.h"
#include "shell/MenuRoutes.h"
#include "data/Users.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class StoredScreenKeys : public StoredBillScreenTest {
protected:
    void SetUp() override
    {
        StoredBillScreenTest::SetUp();
        // A desk with a printer whose prints are caught: each one is counted here.
        reportoutput::setSystemPrinters(reportoutput::SystemPrinters{{QStringLiteral("BILL-Q")}, QStringLiteral("BILL-Q")});
        reportoutput::setPrintSink([this](const PageModel& m, const QString&) {
            ++printed;
            PrintResult r;
            r.ok = !m.pages.isEmpty();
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
    void closeAll()
    {
        for (ReportPreview* p : previews())
            p->close();
        for (const QString& n : {FRMBILLed::Name, FRMBILLE::Name, FRMDUECOL::Name})
            Forms().unload(n);
        flushDeletes();
    }
    // Types into a grid cell through the cell editor and ends with Enter.
    static void typeIntoCell(BillScreen* f, int row, int col, const QString& text)
    {
        f->MF2->setFocus();
        f->MF2->setCell(row, col);
        typeKeys(text);
        pressKey(Qt::Key_Return);
    }
    int printed = 0;
};

}  // namespace

TEST_F(StoredScreenKeys, TheModificationScreenPreviewsTheReprintWhateverThePrintSetting)
{
    storeBill();
    const struct {
        const char* what;
        int previewSetting;  // D_BILL_PP
        bool saveKey;        // F2 in the discount box instead of PRINT PREVIEW
    } cases[] = {
        {"PRINT PREVIEW, direct printing set", 0, false},
        {"PRINT PREVIEW, preview set", 1, false},
        {"F2 in the discount box, direct printing set", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setSetting(QStringLiteral("D_BILL_PP"), c.previewSetting);
        printed = 0;
        auto* f = openModify();
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        f->txtname->setText(QStringLiteral("RAVI KUMAR"));
        prompts.answer(QStringLiteral("PRINT BILL"), true);
        if (c.saveKey) {
            f->txtdisp->setFocus();
            pressKey(Qt::Key_F2);
        } else {
            f->Command6->click();
        }
        prompts.verifyDone();
        EXPECT_EQ(column("SELECT DISTINCT WT_NAME FROM SALES WHERE BILL_NO = 57"), QStringList{"RAVI KUMAR"});
        EXPECT_EQ(printed, 0);
        EXPECT_EQ(previews().size(), 1);
        // The screen is ready for the next bill, the next bill number offered.
        EXPECT_EQ(f->txtkot->text(), "58");
        EXPECT_TRUE(f->txtname->text().isEmpty());
        closeAll();
    }
}

TEST_F(StoredScreenKeys, PrintAsksNothingPrintsAtOnceAndLeavesTheBillOnTheScreen)
{
    storeBill();
    storeBill(QStringLiteral("58"), QStringLiteral("30"));
    // The settings that would have PRINT ask or preview.
    setSetting(QStringLiteral("D_BILL_PP"), 1);
    setSetting(QStringLiteral("D_REQ_P"), 1);
    for (const QString& form : {FRMBILLed::Name, FRMBILLE::Name}) {
        SCOPED_TRACE(form.toStdString());
        printed = 0;
        auto* f = openModify(form);
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        f->txtname->setText(form);
        f->Command3->click();  // no question: the scripted prompter fails on any
        prompts.verifyDone();
        EXPECT_EQ(printed, 1);
        EXPECT_TRUE(previews().isEmpty());
        EXPECT_EQ(column("SELECT DISTINCT WT_NAME FROM SALES WHERE BILL_NO = 57"), QStringList{form});
        EXPECT_EQ(f->txtkot->text(), "57");
        EXPECT_EQ(f->txtname->text(), form);
        EXPECT_EQ(lineOf(f, 1), "ALKALINE PHOSPHATASE|1|150|150|12");
        EXPECT_FALSE(f->MF2->isEnabled());
        // The next bill loaded can be changed again.
        loadByKeys(f, QStringLiteral("30"));
        ASSERT_EQ(f->txtkot->text(), "58");
        EXPECT_TRUE(f->MF2->isEnabled());
        closeAll();
    }
}

TEST_F(StoredScreenKeys, TheEditFormsPrintPreviewShowsTheBillWithoutAQuestion)
{
    storeBill();
    // Neither the slip setting, the heading picture nor direct printing plays a part.
    setSetting(QStringLiteral("D_REQ_P"), 1);
    setSetting(QStringLiteral("D_BILL_IMG"), 1);
    setSetting(QStringLiteral("D_BILL_PP"), 0);
    auto* f = openModify(FRMBILLE::Name);
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    f->txtname->setText(QStringLiteral("RAVI KUMAR"));
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT WT_NAME FROM SALES WHERE BILL_NO = 57"), QStringList{"RAVI KUMAR"});
    EXPECT_EQ(printed, 0);
    ASSERT_EQ(previews().size(), 1);
    EXPECT_TRUE(f->txtkot->text().isEmpty());
    EXPECT_TRUE(f->txtname->text().isEmpty());
    EXPECT_TRUE(f->TXTREF->text().isEmpty());
    EXPECT_TRUE(f->MF2->isEnabled());

    // A date that is no date: nothing saved, nothing shown.
    closeAll();
    f = openModify(FRMBILLE::Name);
    loadByKeys(f, QStringLiteral("17"));
    f->txtname->setText(QStringLiteral("NOT SAVED"));
    f->TXTRDT->setText(QStringLiteral("31/02/2024"));
    prompts.expect(QStringLiteral("DATE IS NOT CORRECT"));
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT WT_NAME FROM SALES WHERE BILL_NO = 57"), QStringList{"RAVI KUMAR"});
    EXPECT_TRUE(previews().isEmpty());
    EXPECT_EQ(focus(), f->TXTRDT);
}

TEST_F(StoredScreenKeys, TheDuesScreenAndTheEditFormTakeNamesInCapitalsWhateverTheSetting)
{
    setSetting(QStringLiteral("D_NM_CP"), 0);
    const struct {
        QString form;
        const char* shown;
    } cases[] = {
        {FRMDUECOL::Name, "RAVI k"},
        {FRMBILLE::Name, "RAVI k"},
        {FRMBILLed::Name, "ravi k"},  // follows the setting
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        auto* f = qobject_cast<BillScreen*>(Forms().show(c.form));
        ASSERT_NE(f, nullptr);
        showActive(f);
        f->txtname->setFocus();
        f->txtname->clear();
        typeKeys(QStringLiteral("ravi "));
        // Text put into the box otherwise keeps its case.
        f->txtname->insert(QStringLiteral("k"));
        EXPECT_EQ(f->txtname->text(), QString::fromLatin1(c.shown));
        closeAll();
    }
}

TEST_F(StoredScreenKeys, BeforeABillIsLoadedTheDuesScreenOffersTheCentresAndBillsTheGeneralPrice)
{
    sql("INSERT INTO SAMPS (UN_NO, UN_NAME) VALUES (1, 'RURAL CAMP  '), (2, 'CITY CENTRE')");
    auto* f = openDues();
    EXPECT_EQ(f->Label16->text(), "Sample From");
    EXPECT_EQ(entries(f->SAMPLIST), (QStringList{" ", "CITY CENTRE", "RURAL CAMP"}));
    // The centre box takes a centre; a test typed then is billed at its general price.
    f->TXTSAMP->setFocus();
    typeKeys(QStringLiteral("r"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTSAMP->text(), "RURAL CAMP");
    typeIntoCell(f, 1, 1, QStringLiteral("hae"));
    // The amount is quantity times rate to the rupee, a half away from zero.
    EXPECT_EQ(lineOf(f, 1), "HAEMOGLOBIN|1|62.5|63|0");
    // With no centre chosen the general price still applies.
    typeIntoCell(f, 2, 1, QStringLiteral("alk"));
    EXPECT_EQ(f->MF2->TextMatrix(2, 3), "150");
}

// The dues screen makes a line's amount by the one rule of every bill screen: quantity times
// rate, to the nearest whole, a half away from zero, whatever the parity of the whole part.
TEST_F(StoredScreenKeys, TheDuesScreensLineAmountIsQuantityTimesRateMadeWholeAsOnEveryBillScreen)
{
    auto* f = openDues();
    typeIntoCell(f, 1, 1, QStringLiteral("alk"));
    ASSERT_EQ(f->MF2->TextMatrix(1, 1), "ALKALINE PHOSPHATASE");
    const struct {
        const char* quantity;
        const char* rate;
        const char* amount;
    } cases[] = {
        {"1", "34.4", "34"},
        {"1", "35.4", "35"},    // not 36 for an odd whole part
        {"2", "17.7", "35"},    // 35.4
        {"3", "45.5", "137"},   // 136.5: the half away from zero
        {"1", "34.5", "35"},
        {"1", "12.5", "13"},
        {"1", "150.45", "150"},
        {"1.5", "99", "149"},   // 148.5
        {"3", "33.3", "100"},   // 99.9 however the product is held
        {"2", "0.2", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " x " + c.rate);
        typeIntoCell(f, 1, 3, QString::fromLatin1(c.rate));
        typeIntoCell(f, 1, 2, QString::fromLatin1(c.quantity));
        EXPECT_EQ(f->MF2->TextMatrix(1, 4), QString::fromLatin1(c.amount));
        EXPECT_EQ(f->MF2->TextMatrix(1, 4), lineAmount(QString::fromLatin1(c.quantity), QString::fromLatin1(c.rate)));
        EXPECT_EQ(Val(f->LBLTOT->text()), Val(QString::fromLatin1(c.amount)));
    }
}

TEST_F(StoredScreenKeys, TheEditFormsTestSearchMatchesTheStartOfTheNameAndStopsAtTheEndMark)
{
    storeBill();
    price("NO", "", 0, 0, 0, "99", "NONE", "9", "NO");
    const struct {
        QString form;
        const char* keys;
        const char* test;  // the test the line takes (a name holding "ho" would be ALKALINE PHOSPHATASE)
    } cases[] = {
        // "ho" begins no name: the o is refused and the h's match stands.
        {FRMBILLE::Name, "ho", "HAEMOGLOBIN"},
        {FRMBILLE::Name, "hae", "HAEMOGLOBIN"},
        {FRMBILLE::Name, "tr", "TRIGLYCERIDES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form.toStdString() + " " + c.keys);
        auto* f = openModify(c.form);
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        typeIntoCell(f, 3, 1, QString::fromLatin1(c.keys));
        EXPECT_EQ(f->MF2->TextMatrix(3, 1), QString::fromLatin1(c.test));
        closeAll();
    }

    // The end mark taken from the list; Enter on it leads to the total box and no further.
    auto* f = openModify(FRMBILLE::Name);
    loadByKeys(f, QStringLiteral("17"));
    typeIntoCell(f, 3, 1, QStringLiteral("no"));
    ASSERT_EQ(f->MF2->TextMatrix(3, 1), "NO");
    EXPECT_FALSE(f->List1->isVisible());
    EXPECT_FALSE(f->TEXT2->isVisible());
    f->MF2->setFocus();
    f->MF2->setCell(3, 1);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->LBLTOT);
    EXPECT_EQ(f->MF2->Row(), 3);
    EXPECT_EQ(f->MF2->Col(), 1);
    EXPECT_FALSE(f->List1->isVisible());
    EXPECT_FALSE(f->TEXT2->isVisible());
}

TEST_F(StoredScreenKeys, OnlyTheSupervisorCancelsOrDeletesBillsAsTheMenuOpensTheirScreensForHimOnly)
{
    storeBill();
    // Each screen that cancels or deletes bills opens for the types its rule admits, no more
    // and no fewer.
    for (const char* name : {"BILL EDIT/MODIFY", "BILL CANCILLATION", "BILL DELETE", "DELETE RECORDS", "CANCEL BILL"}) {
        const MenuRoute* r = findRoute(utilityRoutes(), QString::fromLatin1(name));
        ASSERT_NE(r, nullptr) << name;
        for (const QString& type : {users::ADM, users::SADM, users::SUADM, QString()})
            EXPECT_EQ(r->types.contains(type), mayCancelBills(type)) << name << " " << type.toStdString();
    }
    const QString before = column("SELECT group_concat(RPT_REM, '/') FROM SALES WHERE BILL_NO = 57").join(QString());
    for (const QString& type : {users::SUADM, users::ADM}) {
        SCOPED_TRACE(type.toStdString());
        EXPECT_EQ(cancelBill(programDb(), 57, type).status, CancelResult::Status::NotAllowed);
        EXPECT_EQ(deleteBill(programDb(), 57, type, edition()).status, DeleteResult::Status::NotAllowed);
        EXPECT_EQ(purgeBills(programDb(), QDate(2024, 1, 1), QDate(2024, 12, 31), type, edition()).status,
                  DeleteResult::Status::NotAllowed);
        EXPECT_EQ(column("SELECT group_concat(RPT_REM, '/') FROM SALES WHERE BILL_NO = 57").join(QString()), before);
    }
    // The report list's delete stays open to both supervisor types.
    EXPECT_TRUE(mayDeleteBillData(users::SUADM));
    EXPECT_TRUE(mayDeleteBillData(users::SADM));
    EXPECT_FALSE(mayDeleteBillData(users::ADM));
    EXPECT_EQ(cancelBill(programDb(), 57, users::SADM).status, CancelResult::Status::Cancelled);
}
