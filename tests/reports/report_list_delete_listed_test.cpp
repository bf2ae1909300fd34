// DELETE DATA on the report list acts on the bill the list shows, names it in its question
// whatever number stands in the bill-number box, and leaves the list showing what remains.
#include "reports/report_list_fixture.h"

#include "billing/BillDelete.h"

using namespace kesta;
using namespace kesta::test;

class ReportListDeleteListed : public ReportListFixture {};

TEST_F(ReportListDeleteListed, TheQuestionNamesTheListedBillAndTheListDropsIt)
{
    G().LOGIN_USER_TYPE = QStringLiteral("SADM");
    addBill(5, QStringLiteral("21"), {2024, 3, 5}, QStringLiteral("ANITA DESAI"), QStringLiteral("9800000005"),
            {QStringLiteral("HB")});
    addBill(8, QStringLiteral("22"), {2024, 3, 5}, QStringLiteral("RAVI KUMAR"), QStringLiteral("9800000008"),
            {QStringLiteral("TSH")});
    addResult({.ref = 21, .billNo = 5, .name = QStringLiteral("ANITA DESAI"), .test = QStringLiteral("HB"),
               .tsCode = QStringLiteral("41"), .tCode = 1});
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    f->TXTKOT->setFocus();
    typeKeys(QStringLiteral("5"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF3->TextMatrix(2, 3), QStringLiteral("ANITA DESAI"));
    // Another number typed into the box, not looked up: the list still shows bill 5.
    f->TXTKOT->setFocus();
    f->TXTKOT->selectAll();
    typeKeys(QStringLiteral("8"));
    f->MF3->setFocus();
    pressKey(Qt::Key_Down);

    prompts.answer(QStringLiteral("ARE YOU SURE TO DELETE BILL NO 5 (ANITA DESAI)?\n") +
                       billing::deletedAndKeptText(Edition::Barcode),
                   true);
    prompts.expect(QStringLiteral("DATA DELETED SUCCESSFULLY\nBILL NO 5 - BILL LINES: 1, SAVED RESULT LINES: 1"));
    f->Command2->setFocus();
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES WHERE BILL_NO = 5")).value(0), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES WHERE BILL_NO = 8")).value(0), QStringLiteral("1"));
    // Nothing of the deleted bill is left on the list.
    for (int r = 1; r < 6; ++r)
        for (int c = 1; c <= 8; ++c)
            EXPECT_TRUE(f->MF3->TextMatrix(r, c).isEmpty()) << r << "," << c;
}
